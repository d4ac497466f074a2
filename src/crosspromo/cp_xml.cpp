#include "crosspromo/cp_xml.h"

#include <cctype>
#include <cstdint>
#include <string_view>
#include <unordered_set>

namespace game {
namespace {

// XML 1.0's Char: what a document may hold, raw or by reference.
bool IsXmlChar(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Close enough to XML's NameChar for telling an entity name from a stray '&': every character
// beyond ASCII counts, as most of them do.
bool IsNameChar(unsigned char c) {
    return std::isalnum(c) || c == '_' || c == ':' || c == '-' || c == '.' || c >= 0x80;
}

std::string Hex(unsigned value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), kDigits[value & 0xf]);
        value >>= 4;
    } while (value);
    return out;
}

// No control character but tab, line feed and carriage return (checked on the UTF-8 that
// pugixml hands back; the characters above ASCII are left to the decoder).
std::string CheckChars(std::string_view text) {
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 && !IsXmlChar(c))
            return "the control character 0x" + Hex(c) + ", which XML does not allow";
    }
    return {};
}

// Every '&' of character data starts a reference to one of XML's five entities, or a character
// reference to a character XML allows, and ends with ';'. One pass: a document of a million
// '&' costs a million steps.
std::string CheckReferences(std::string_view text, bool declarations) {
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (text[i] != '&') continue;
        std::size_t j = i + 1;
        if (j < n && text[j] == '#') {
            const bool hex = ++j < n && text[j] == 'x';
            if (hex) ++j;
            const std::size_t start = j;
            std::uint32_t code = 0;
            bool overflow = false;
            for (; j < n && (hex ? std::isxdigit(static_cast<unsigned char>(text[j]))
                                 : std::isdigit(static_cast<unsigned char>(text[j])));
                 ++j) {
                const auto c = static_cast<unsigned char>(text[j]);
                const std::uint32_t digit =
                    std::isdigit(c) ? c - '0' : (std::tolower(c) - 'a' + 10);
                overflow = overflow || code > 0x10FFFF;
                code = code * (hex ? 16 : 10) + digit;
            }
            if (j == start || j >= n || text[j] != ';') return "a malformed character reference";
            if (overflow || !IsXmlChar(code))
                return "a character reference &" + std::string(text.substr(i + 1, j - i - 1)) +
                       "; to no character XML allows";
        } else {
            const std::size_t start = j;
            while (j < n && IsNameChar(static_cast<unsigned char>(text[j]))) ++j;
            if (j == start || j >= n || text[j] != ';') return "a bare '&'";
            const std::string_view name = text.substr(start, j - start);
            if (name != "amp" && name != "lt" && name != "gt" && name != "quot" && name != "apos")
                return declarations ? "the entity &" + std::string(name) +
                                          "; (declared entities are never expanded)"
                                    : "the undefined entity &" + std::string(name) + ";";
        }
        i = j;
    }
    return {};
}

std::string Join(std::string first, const std::string& second) {
    return first.empty() ? second : first;
}

// What is wrong with one node as it stands in the file, or "". `declarations`: the document
// has a DOCTYPE, which may declare entities.
std::string CheckNode(pugi::xml_node node, bool declarations) {
    const std::string_view value = node.value();
    switch (node.type()) {
        case pugi::node_pcdata:
            if (value.find("]]>") != std::string_view::npos) return "\"]]>\" in text";
            return Join(CheckChars(value), CheckReferences(value, declarations));
        case pugi::node_cdata:
            return CheckChars(value);
        case pugi::node_comment:
            if (value.find("--") != std::string_view::npos || value.ends_with('-'))
                return "\"--\" inside a comment";
            return CheckChars(value);
        case pugi::node_declaration:
            if (node != node.root().first_child())
                return "an XML declaration that is not at the very start";
            return {};
        case pugi::node_pi: {
            const std::string_view target = node.name();
            if (target.size() == 3 && std::tolower(static_cast<unsigned char>(target[0])) == 'x' &&
                std::tolower(static_cast<unsigned char>(target[1])) == 'm' &&
                std::tolower(static_cast<unsigned char>(target[2])) == 'l')
                return "an XML declaration that is not at the very start";
            return CheckChars(value);
        }
        case pugi::node_element: {
            std::unordered_set<std::string_view> names;
            for (const pugi::xml_attribute attribute : node.attributes()) {
                const std::string_view attributeValue = attribute.value();
                if (!names.insert(attribute.name()).second)
                    return "the duplicate attribute \"" + std::string(attribute.name()) + "\"";
                if (attributeValue.find('<') != std::string_view::npos)
                    return "'<' in the value of attribute \"" + std::string(attribute.name()) +
                           "\"";
                if (std::string why = Join(CheckChars(attributeValue),
                                           CheckReferences(attributeValue, declarations));
                    !why.empty())
                    return why + " in attribute \"" + std::string(attribute.name()) + "\"";
            }
            return {};
        }
        default:
            return {};
    }
}

// The document's own level: an optional declaration first of all, comments, processing
// instructions, white space and at most one DOCTYPE around exactly one root element.
std::string CheckTopLevel(const pugi::xml_document& raw) {
    bool element = false, doctype = false, first = true;
    for (const pugi::xml_node node : raw.children()) {
        const std::string_view value = node.value();
        switch (node.type()) {
            case pugi::node_declaration:
                if (!first) return "an XML declaration that is not at the very start";
                break;
            case pugi::node_doctype:
                if (doctype || element) return "a DOCTYPE that is not before the root element";
                doctype = true;
                break;
            case pugi::node_element:
                if (element) return "a second root element <" + std::string(node.name()) + ">";
                element = true;
                break;
            case pugi::node_pcdata:
                if (value.find_first_not_of(" \t\r\n") != std::string_view::npos)
                    return "text outside the root element";
                break;
            case pugi::node_cdata:
                return "text outside the root element";
            default:
                break;
        }
        first = false;
    }
    return element ? std::string() : "no root element";
}

std::string At(pugi::xml_node node) {
    const std::ptrdiff_t at = node.offset_debug();
    return at >= 0 ? " at byte " + std::to_string(at) : "";
}

}  // namespace

bool ParseWellFormed(const std::string& text, unsigned options, pugi::xml_document& document,
                     std::string& why) {
    document.reset();
    // Read once as it stands: references unexpanded, every node kept, and the top level
    // whatever it holds, so that the check sees what the file says.
    pugi::xml_document raw;
    const unsigned asWritten = (options & ~pugi::parse_escapes) | pugi::parse_fragment |
                               pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi |
                               pugi::parse_declaration | pugi::parse_doctype | pugi::parse_cdata;
    const pugi::xml_parse_result parsed =
        raw.load_buffer(text.data(), text.size(), asWritten, pugi::encoding_auto);
    if (!parsed) {
        why = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
        return false;
    }
    if (why = CheckTopLevel(raw); !why.empty()) return false;
    bool declarations = false;
    for (const pugi::xml_node node : raw.children())
        declarations = declarations || node.type() == pugi::node_doctype;
    for (pugi::xml_node node = raw.first_child(); node;) {
        if (why = CheckNode(node, declarations); !why.empty()) {
            why += At(node);
            return false;
        }
        if (const pugi::xml_node child = node.first_child()) {
            node = child;
            continue;
        }
        while (node && node != raw && !node.next_sibling()) node = node.parent();
        node = node && node != raw ? node.next_sibling() : pugi::xml_node();
    }
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), options, pugi::encoding_auto);
    if (result) return true;
    why = std::string(result.description()) + " at byte " + std::to_string(result.offset);
    document.reset();
    return false;
}

}  // namespace game
