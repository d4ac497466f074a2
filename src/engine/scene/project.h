#pragma once
// assets/project.json: the scene list in build order, the app's package identifier, the maker's
// web server (catalogueHost), the tags objects may carry and the quality levels.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphics/quality_profile.h"

namespace dovo {

struct QualityLevel {
    std::string name;
    QualityProfile profile;
};

struct Project {
    std::string identifier;           // the app's package identifier
    std::string catalogueHost;        // scheme and host of the maker's web server
    std::vector<std::string> scenes;  // build order: index 0 is the first scene
    std::vector<std::string> tags;    // "Untagged" is always allowed
    std::vector<QualityLevel> qualityLevels;
    int defaultQuality = 0;

    /// Build index of a scene name, or -1.
    int SceneIndex(const std::string& name) const;
    bool HasTag(const std::string& tag) const;
};

/// Reads project.json; on failure returns false and a message naming the file and the place.
bool LoadProject(const std::filesystem::path& file, Project& out, std::string& error);

}  // namespace dovo
