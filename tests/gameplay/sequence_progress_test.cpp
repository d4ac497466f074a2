// The ring on the real scene's HUD that shows a pickup or dropoff running: hidden while the
// vehicle drives and while it waits for the press, filling from the press to the end of the
// sequence, hidden again once the vehicle drives on.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/rigidbody.h"
#include "gameplay_run.h"

namespace {

class SequenceRing : public GameplayTest {
protected:
    bool shown() { return run_->Q("SequenceProgress.panel") == "active"; }
    float fill() { return std::stof(run_->Q("SequenceProgress.ring")); }
    bool frozen() {
        return run_->manager().SelectedVehicleObject()->GetComponent<dovo::Rigidbody>()->isKinematic;
    }

    std::unique_ptr<GameplayRun> run_;
};

TEST_F(SequenceRing, FillsOverThePickupFromThePressToTheEnd) {
    const struct {
        const char* name;
        int vehicle;
        float length;  // seconds from the press to driving on
    } cases[] = {{"truck", 0, 21.1f}, {"rickshaw", 1, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run_ = std::make_unique<GameplayRun>(dir_ / c.name, "", 20);
        run_->Do("pref CurrentMode 2\npref SelectedVehicle " + std::to_string(c.vehicle) +
                 "\nload DovovOzuzuGameplay\nframes 2");
        EXPECT_FALSE(shown()) << "while driving";
        run_->Do("goto TrashPickupPoint\nframes 3");
        ASSERT_EQ(run_->Q("DovovOzuzuGameManager.pickupTrashButton"), "active");
        EXPECT_FALSE(shown()) << "while the button waits for the press";

        run_->Do("press DovovOzuzuGameManager.PickupTrash\nframes 1");
        EXPECT_TRUE(shown());
        EXPECT_LT(fill(), 0.02f);
        run_->Do("wait " + std::to_string(c.length / 2));
        EXPECT_TRUE(shown());
        EXPECT_NEAR(fill(), 0.5f, 0.02f);
        EXPECT_EQ(run_->Q("SequenceProgress.secondsText"),
                  "\"" + std::to_string(static_cast<int>(c.length / 2) + 1) + " s\"");
        run_->Do("wait " + std::to_string(c.length / 2 - 0.2f));
        EXPECT_TRUE(shown());
        EXPECT_GT(fill(), 0.97f);
        run_->Do("wait 0.4");
        EXPECT_FALSE(shown()) << "after the vehicle drives on";
        EXPECT_FALSE(frozen());
        run_.reset();
    }
}

}  // namespace
