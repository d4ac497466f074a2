/*
 * Turns the project's JSON text into a Project and answers lookups of scene and tag names on it.
 * LoadProject reads the file under a size limit, parses it with the parser scenes use, checks each
 * top-level key as it comes and hands each quality level to ReadQualityProfile. Checks that depend
 * on the whole file wait until that loop is done. The first fault ends the load, and an unknown
 * key is a fault too. The result grows in a local Project, so the caller's object is replaced only
 * on success.
 */
#include "engine/scene/project.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/file_read.h"
#include "engine/core/reflect.h"
#include "engine/scene/builder.h"

namespace dovo {

// The match is exact, case included. LoadProject refuses a scene listed twice, so a name it loaded
// has one index.
int Project::SceneIndex(const std::string& name) const {
    auto it = std::find(scenes.begin(), scenes.end(), name);
    return it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
}

bool Project::HasTag(const std::string& tag) const {
    return tag == "Untagged" || std::find(tags.begin(), tags.end(), tag) != tags.end();
}

namespace {

// The keys of one quality level besides its name; each left out keeps QualityProfile's default.
bool ReadQualityProfile(const nlohmann::json& level, QualityProfile& out, std::string& why) {
    auto bad = [&why](std::string message) {
        why = std::move(message);
        return false;
    };
    // A failure can leave `out` partly filled; LoadProject then drops the level along with its
    // local Project.
    for (auto it = level.begin(); it != level.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        if (key == "name") continue;
        if (key == "shadows" || key == "blendMipmaps") {
            if (!v.is_boolean()) return bad(key + " must be true or false");
            (key == "shadows" ? out.shadows : out.blendMipmaps) = v.get<bool>();
        } else if (key == "shadowMapSize") {
            // Tested as long long before the narrowing to int below. 4096.0 is refused because
            // JSON reads it as a float, and an unsigned value too big for long long, such as
            // 18446744073709551615, turns negative and fails the lower bound.
            if (!v.is_number_integer() || v.get<long long>() < 256 || v.get<long long>() > 8192)
                return bad("shadowMapSize must be a whole number from 256 to 8192");
            out.shadowMapSize = v.get<int>();
        } else if (key == "renderScale" || key == "shadowDistance" || key == "drawDistance") {
            if (!v.is_number()) return bad(key + " must be a number");
            // Checked before the cast: a float cannot hold every number a file can write.
            if (!JsonFitsFloat(v)) return bad(key + " " + v.dump() + " is out of range");
            const float value = v.get<float>();
            if (key == "renderScale") {
                if (!(value > 0 && value <= 2)) return bad("renderScale must lie in (0, 2]");
                out.renderScale = value;
            } else if (key == "shadowDistance") {
                if (!(value > 0)) return bad("shadowDistance must be more than 0");
                out.shadowDistance = value;
            } else {
                // Unlike shadowDistance, 0 is accepted here.
                if (!(value >= 0)) return bad("drawDistance must be 0 or more");
                out.drawDistance = value;
            }
        } else {
            return bad(key + ": unknown key");
        }
    }
    return true;
}

}  // namespace

bool LoadProject(const std::filesystem::path& file, Project& out, std::string& error) {
    std::string text;
    if (!ReadRegularFile(file, kMaxProjectFileBytes, text, error)) return false;
    nlohmann::json j;
    try {
        j = ParseSceneText(text, file.string());
    } catch (const SceneError& e) {
        error = e.message;
        return false;
    }
    // Sets the message and yields false, so a check can report and leave in one statement, as in
    // "FILE: tags: expected names".
    auto fail = [&](const std::string& where, const std::string& why) {
        error = file.string() + ": " + where + ": " + why;
        return false;
    };
    if (!j.is_object()) return fail("top level", "expected an object");
    Project p;
    bool hasDefaultQuality = false;
    // nlohmann::json keeps object keys sorted, so they arrive in alphabetical order, not file
    // order: defaultQuality comes before qualityLevels and can't be compared with the number of
    // levels yet.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        if (key == "identifier" || key == "catalogueHost") {
            if (!v.is_string()) return fail(key, "expected a string");
            (key == "identifier" ? p.identifier : p.catalogueHost) = v.get<std::string>();
        } else if (key == "scenes" || key == "tags") {
            if (!v.is_array()) return fail(key, "expected a list of names");
            auto& list = key == "scenes" ? p.scenes : p.tags;
            for (const auto& e : v) {
                if (!e.is_string() || e.get<std::string>().empty())
                    return fail(key, "expected names");
                const std::string name = e.get<std::string>();
                // JSON can write a NUL as an escape and std::string keeps it, but a C string made
                // from the name would end there.
                if (name.find('\0') != std::string::npos)
                    return fail(key, "a name contains a NUL character");
                // A second entry of one name could never be loaded by its index's name.
                if (key == "scenes" && std::find(list.begin(), list.end(), name) != list.end())
                    return fail(key, "scene \"" + name + "\" is listed twice");
                list.push_back(name);
            }
        } else if (key == "qualityLevels") {
            if (!v.is_array()) return fail(key, "expected a list");
            for (const auto& e : v) {
                // The contains test must come first: on a const json, operator[] with a missing
                // key is undefined behaviour.
                if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
                    return fail(key, "each level needs a name");
                QualityLevel q;
                q.name = e["name"].get<std::string>();
                std::string why;
                if (!ReadQualityProfile(e, q.profile, why)) return fail(key + ": " + q.name, why);
                p.qualityLevels.push_back(q);
            }
        } else if (key == "defaultQuality") {
            if (!v.is_number_integer()) return fail(key, "expected a whole number");
            // Bounded before the narrowing to int, where 4294967296 could turn into 0 and pass the
            // later check against the level count.
            if (v.get<long long>() < 0 || v.get<long long>() > 1000000)
                return fail(key, "is out of range");
            p.defaultQuality = v.get<int>();
            hasDefaultQuality = true;
        } else {
            return fail(key, "unknown key");
        }
    }
    if (p.scenes.empty()) return fail("scenes", "the project needs at least one scene");
    // Guarantees at least one level, so index 0 is valid and the clamp below gets a proper range.
    // With three levels, a defaultQuality of 3 fails with "3 is out of range (0 to 2)".
    if (p.qualityLevels.empty()) p.qualityLevels.push_back({"Default", {}});
    const int levels = static_cast<int>(p.qualityLevels.size());
    if (hasDefaultQuality && p.defaultQuality >= levels)
        return fail("defaultQuality", std::to_string(p.defaultQuality) + " is out of range (0 to " +
                                          std::to_string(levels - 1) + ")");
    p.defaultQuality = std::clamp(p.defaultQuality, 0, levels - 1);
    out = std::move(p);
    return true;
}

}  // namespace dovo
