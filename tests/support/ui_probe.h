#pragma once
// Test helpers for the UI: a component with bindable methods of every argument kind that
// records its calls, and a loader that fills components from JSON as the scene loader would.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace dovo {
class World;
class GameObject;
}  // namespace dovo

namespace dovo_test {

class UiProbe : public dovo::Behaviour {
    DOVO_COMPONENT(UiProbe)
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Level(int n) { calls.push_back("Level " + std::to_string(n)); }
    void Speed(float f);
    void Panel(std::string name) { calls.push_back("Panel " + name); }
};

/// Fills a component's fields from a JSON object, then resolves references by path, like the
/// scene loader. Errors (FieldError messages and failed resolutions) are collected.
class FieldLoader : public dovo::LoadContext {
public:
    explicit FieldLoader(dovo::World& world) : world_(world) {}
    /// Loads every key of `data` into `component`; returns the errors ("" when none).
    std::string Load(dovo::Component& component, const nlohmann::json& data);

    void ResolveObject(const std::string& path,
                       std::function<std::string(dovo::GameObject&)> assign) override {
        pending_.emplace_back(path, std::move(assign));
    }
    std::shared_ptr<const dovo::Template> FindTemplate(const std::string&) override {
        return nullptr;
    }

private:
    dovo::World& world_;
    std::vector<std::pair<std::string, std::function<std::string(dovo::GameObject&)>>> pending_;
};

}  // namespace dovo_test
