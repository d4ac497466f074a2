// The process-wide manager pattern: one live copy, reached from anywhere, kept across loads.
#include "engine/app/process_manager.h"

#include <gtest/gtest.h>

#include "engine/app/process_world.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace {

class TallyManager : public dovo::Behaviour, public dovo::ProcessManager<TallyManager> {
    DOVO_COMPONENT(TallyManager)
    int tally = 0;
    int wakes = 0;

protected:
    void Awake() override {
        if (!ClaimInstance(*this)) return;
        ++wakes;
    }
};

}  // namespace

DOVO_REFLECT(TallyManager, type) {
    type.Base<dovo::Behaviour>().Static("instance", &TallyManager::instance);
}

namespace {

TEST(ProcessManager, IsMadeOnFirstAccessKeptAcrossLoadsAndASecondCopyGoes) {
    dovo::World world;
    const dovo::ProcessWorld held(world);
    EXPECT_FALSE(TallyManager::instance);
    TallyManager& first = TallyManager::Instance();
    EXPECT_EQ(first.gameObject().name(), "TallyManager");
    EXPECT_EQ(first.wakes, 1);
    EXPECT_EQ(&TallyManager::Instance(), &first);
    first.tally = 7;

    world.UnloadScene();  // a scene load
    ASSERT_TRUE(TallyManager::instance);
    EXPECT_EQ(TallyManager::Instance().tally, 7);

    // The next scene brings its own copy: it destroys its own object, the first stays.
    dovo::GameObject& second = world.CreateObject("FromTheNextScene");
    const dovo::Ref<dovo::GameObject> secondRef(&second);
    second.AddComponent<TallyManager>();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(&TallyManager::Instance(), &first);
    EXPECT_EQ(first.wakes, 1);

    world.DestroyImmediate(first.gameObject());
    EXPECT_FALSE(TallyManager::instance);
    EXPECT_EQ(TallyManager::Instance().tally, 0) << "a fresh manager after the first went";
}

}  // namespace
