#pragma once
// Fills a component's registered fields from JSON the way the scene loader does, so tests can
// write component data in the same form as scene files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/reflect.h"

namespace dovo::test {

class NoReferences final : public LoadContext {
public:
    void ResolveObject(const std::string& path, std::function<std::string(GameObject&)>) override {
        ADD_FAILURE() << "unexpected reference " << path;
    }
    std::shared_ptr<const Template> FindTemplate(const std::string&) override { return nullptr; }
};

/// Loads every key of `data` into the field of that name; fails the test on an unknown field
/// or a value of the wrong shape.
inline void LoadFields(Component& component, const nlohmann::json& data) {
    NoReferences context;
    for (const auto& [key, value] : data.items()) {
        const FieldInfo* field = component.Type().FindField(key);
        ASSERT_TRUE(field && field->fromData) << "no data field " << key;
        try {
            field->load(static_cast<Component*>(&component), value, context);
        } catch (const FieldError& e) {
            FAIL() << key << ": " << e.message;
        }
    }
}

}  // namespace dovo::test
