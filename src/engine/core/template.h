#pragma once
// An object template: a tree of object data that code or scene data copies into a scene.
// Fields of type Template are filled from data with "@Name" (assets/templates/Name.json); the
// scene module instantiates them (engine/scene/instantiate.h).
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace dovo {

class Template {
public:
    Template(std::string name, std::string file, nlohmann::json data)
        : name_(std::move(name)), file_(std::move(file)), data_(std::move(data)) {}
    const std::string& name() const { return name_; }
    const std::string& file() const { return file_; }
    const nlohmann::json& data() const { return data_; }

private:
    std::string name_;
    std::string file_;
    nlohmann::json data_;
};

/// A field that names a template; empty when unset.
using TemplateRef = std::shared_ptr<const Template>;

}  // namespace dovo
