/*
 * Checks that components can be found in the registry by name and that their fields are there
 * under the names listed for them. Each Registered entry is one run of the test: it looks up the
 * type, checks the data fields on the type alone, then adds the component to an object in a world
 * and reads its query fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/audio/audio_source.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace dovo {
namespace {

// Data fields are filled from scene data, query fields are read from a live component. A new field
// goes in the list that matches its fromData flag.
struct Registered {
    const char* name;
    const TypeInfo& (*type)();
    std::vector<std::string> dataFields;
    std::vector<std::string> queryFields;
};

class RegistrationTest : public ::testing::TestWithParam<Registered> {};

// Scene files name these types and fields; renaming one breaks every scene that uses it.
TEST_P(RegistrationTest, SceneDataAndQueriesReachTheComponentByName) {
    const Registered& r = GetParam();
    const TypeInfo* info = Registry::Get().Find(r.name);
    // Compares addresses, so the registry must hold the very TypeInfo that StaticType returns. It
    // is an ASSERT because the lines below dereference info.
    ASSERT_EQ(info, &r.type());
    ASSERT_TRUE(info->create);
    EXPECT_TRUE(info->IsA(Behaviour::StaticType()));
    for (const auto& f : r.dataFields) {
        const FieldInfo* field = info->FindField(f);
        EXPECT_TRUE(field && field->fromData) << f;
    }
    World world;
    Component* c = world.CreateObject("Host").AddComponent(*info);
    for (const auto& f : r.queryFields) {
        const FieldInfo* field = info->FindField(f);
        ASSERT_TRUE(field && !field->fromData) << f;
        // monostate means that the getter gave no value. A component that was just added must
        // already answer each query.
        EXPECT_FALSE(std::holds_alternative<std::monostate>(field->get(c).value)) << f;
    }
}

// The last argument names each run after its type, so a failure shows which component broke.
INSTANTIATE_TEST_SUITE_P(
    Types, RegistrationTest,
    ::testing::Values(Registered{"Animator",
                                 &Animator::StaticType,
                                 {"enabled", "parameters", "states", "transitions", "initialState",
                                  "unscaledTime"},
                                 {"state", "values"}},
                      Registered{
                          "ParticleSystem",
                          &ParticleSystem::StaticType,
                          {"playOnAwake", "emissionRate", "lifetime", "startSpeed", "startSize",
                           "startColor", "shape", "radius", "boxSize", "maxParticles", "seed"},
                          {"isPlaying", "particleCount"}},
                      Registered{"AudioSource",
                                 &AudioSource::StaticType,
                                 {"clip", "volume", "pitch", "loop", "playOnAwake"},
                                 {"isPlaying", "time"}}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace dovo
