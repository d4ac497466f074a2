/*
 * Turns JSON values from game data into strings, vectors, colours and template references, and
 * names JSON kinds for error messages. Each loader checks the shape of the value first and throws
 * FieldError on a mismatch. Numbers bound for a float pass through JsonFitsFloat before they are
 * narrowed. Vectors and colours are built in a local and copied out at the end, so a throw leaves
 * the target as it was.
 */
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/reflect.h"

namespace dovo {

std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unknown value";
    }
}

// The range is tested as a double, before narrowing: 1e39 is finite there but above float's
// maximum of about 3.4e38, so it is refused. A value that is not a number gives false rather than
// an exception.
bool JsonFitsFloat(const Json& j) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    return std::isfinite(d) &&
           std::abs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

namespace {

template <int N>
glm::vec<N, float> LoadVector(const Json& j) {
    if (!j.is_array() || j.size() != N)
        throw FieldError{
            "expected a list of " + std::to_string(N) + " numbers, got " +
            (j.is_array() ? "a list of " + std::to_string(j.size()) : JsonTypeName(j))};
    glm::vec<N, float> out{};
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number())
            throw FieldError{"expected numbers in the list, got " + JsonTypeName(j[i])};
        if (!JsonFitsFloat(j[i])) throw FieldError{"number " + j[i].dump() + " is out of range"};
        out[i] = j[i].get<float>();
    }
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void Codec<std::string>::Load(std::string& out, const Json& j, LoadContext&) {
    if (!j.is_string()) throw FieldError{"expected a string, got " + JsonTypeName(j)};
    out = j.get<std::string>();
}
void Codec<Vec2>::Load(Vec2& out, const Json& j, LoadContext&) { out = LoadVector<2>(j); }
void Codec<Vec3>::Load(Vec3& out, const Json& j, LoadContext&) { out = LoadVector<3>(j); }
void Codec<Vec4>::Load(Vec4& out, const Json& j, LoadContext&) { out = LoadVector<4>(j); }

void Codec<Color>::Load(Color& out, const Json& j, LoadContext&) {
    if (j.is_string()) {
        // "#RRGGBB" or "#RRGGBBAA"
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            bool ok = true;
            // Each step reads the two digits after position i, which skips the '#'. "#FF8000" has
            // size 7, so i is 0, 2 and 4 and fills c[0] = 1, c[1] = 128/255 and c[2] = 0, while
            // alpha keeps its 1. Eight digits add a step at i = 6 that sets alpha.
            for (std::size_t i = 0; i + 1 < s.size() && ok; i += 2) {
                const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
                ok = hi >= 0 && lo >= 0;
                c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = {c[0], c[1], c[2], c[3]};
                return;
            }
        }
        throw FieldError{"expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\""};
    }
    // List components are taken as given, without scaling or clamping, so values above 1 pass.
    // Three numbers leave alpha at 1.
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) throw FieldError{"expected numbers in the colour"};
            if (!JsonFitsFloat(j[i]))
                throw FieldError{"number " + j[i].dump() + " is out of range"};
            c[i] = j[i].get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
        return;
    }
    throw FieldError{"expected a colour ([r, g, b, a] or \"#RRGGBB\"), got " + JsonTypeName(j)};
}

void Codec<TemplateRef>::Load(TemplateRef& out, const Json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    // The type test must come first: reading another kind as a string would throw the JSON
    // library's own exception instead of a FieldError.
    if (!j.is_string() || j.get<std::string>().empty() || j.get<std::string>()[0] != '@')
        throw FieldError{"expected a template name such as \"@PickupPoint\", got " +
                         JsonTypeName(j)};
    // The '@' only marks the reference in data: "@PickupPoint" is looked up as "PickupPoint".
    out = ctx.FindTemplate(j.get<std::string>().substr(1));
    if (!out) throw FieldError{"no template named \"" + j.get<std::string>().substr(1) + "\""};
}

}  // namespace dovo
