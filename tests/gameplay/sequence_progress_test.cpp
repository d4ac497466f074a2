// The ring on the real scene's HUD that shows a pickup or dropoff running: hidden while the
// vehicle drives and while it waits for the press, filling from the press to the end of the
// sequence, hidden again once the sequence is over. Its length is the sum of the sequence's own
// waits, so each kind of sequence, for each vehicle, must fill it exactly once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/physics/rigidbody.h"
#include "gameplay_run.h"

namespace {

class SequenceRing : public GameplayTest {
protected:
    bool shown() { return run_->Q("SequenceProgress.panel") == "active"; }
    float fill() { return std::stof(run_->Q("SequenceProgress.ring")); }
    bool frozen() {
        return run_->manager()
            .SelectedVehicleObject()
            ->GetComponent<dovo::Rigidbody>()
            ->isKinematic;
    }

    std::unique_ptr<GameplayRun> run_;
};

TEST_F(SequenceRing, FillsFromThePressToTheEndOfEverySequence) {
    // The open world's meter filled by hand, and its dropoff point 3 s of real time later.
    const std::string fullOpenWorld =
        "pref CurrentMode 2\nload DovovOzuzuGameplay\nframes 2\n"
        "call OpenWorldModeManager.UpdateTrashWeight\ncall OpenWorldModeManager.UpdateTrashWeight\n"
        "call OpenWorldModeManager.UpdateTrashWeight\ncall OpenWorldModeManager.UpdateTrashWeight\n"
        "call OpenWorldModeManager.UpdateTrashWeight\nwait 3.2\n";
    const struct {
        const char* name;
        int vehicle;
        std::string stage;  // script lines up to the vehicle's arrival
        bool lastBasket;    // the level's target is one basket away
        const char* zone;
        const char* button;
        float length;   // seconds from the press to the end
        bool drivesOn;  // the vehicle is free again at the end
    } cases[] = {
        {"truck's open-world pickup", 0, "pref CurrentMode 2\nload DovovOzuzuGameplay\nframes 2",
         false, "TrashPickupPoint", "PickupTrash", 21.1f, true},
        {"rickshaw's open-world pickup", 1, "pref CurrentMode 2\nload DovovOzuzuGameplay\nframes 2",
         false, "TrashPickupPoint", "PickupTrash", 17, true},
        // Level 2 asks for two bins; the first counts as picked.
        {"truck's last basket", 0, "pref CurrentMode 1\npref SelectedLevel 2\n", true,
         "TrashPickupPoint", "PickupTrash", 19.1f, false},
        {"rickshaw's last basket", 1, "pref CurrentMode 1\npref SelectedLevel 2\n", true,
         "TrashPickupPoint", "PickupTrash", 15, false},
        // Level 4 is won at its dropoff point.
        {"truck's level dropoff", 0, "pref CurrentMode 1\npref SelectedLevel 4\n", false,
         "TrashDropoffPoint", "DropTrash", 7, false},
        {"rickshaw's level dropoff", 1, "pref CurrentMode 1\npref SelectedLevel 4\n", false,
         "TrashDropoffPoint", "DropTrash", 6, false},
        {"truck's open-world dropoff", 0, fullOpenWorld, false, "TrashDropoffPoint", "DropTrash",
         12, true},
        {"rickshaw's open-world dropoff", 1, fullOpenWorld, false, "TrashDropoffPoint", "DropTrash",
         9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run_ = std::make_unique<GameplayRun>(dir_ / std::to_string(&c - cases), "", 20);
        run_->Do("pref SelectedVehicle " + std::to_string(c.vehicle) + "\n" + c.stage);
        if (run_->Q("pref CurrentMode") == "1") {
            run_->Do(
                "load DovovOzuzuGameplay\n"
                "wait-until 30 DovovOzuzuGameManager.OkButton == active\n"
                "press DovovOzuzuGameManager.OK\nframes 2");
            if (c.lastBasket) run_->handler().trashPicked = run_->handler().trashToPick - 1;
        }
        EXPECT_FALSE(shown()) << "while driving";
        run_->Do(std::string("goto ") + c.zone + "\nframes 3");
        ASSERT_TRUE(frozen());
        EXPECT_FALSE(shown()) << "while the button waits for the press";

        run_->Do(std::string("press DovovOzuzuGameManager.") + c.button + "\nframes 1");
        EXPECT_TRUE(shown());
        EXPECT_LT(fill(), 0.02f);
        // A quarter of a second short of halfway: the seconds left are never a whole number.
        const float half = c.length / 2 - 0.25f;
        run_->Do("wait " + std::to_string(half));
        EXPECT_TRUE(shown());
        EXPECT_NEAR(fill(), half / c.length, 0.01f);
        EXPECT_EQ(run_->Q("SequenceProgress.secondsText"),
                  "\"" + std::to_string(static_cast<int>(std::ceil(c.length - half))) + " s\"");
        run_->Do("wait " + std::to_string(c.length - half - 0.2f));
        EXPECT_TRUE(shown());
        EXPECT_GT(fill(), 1 - 0.25f / c.length);
        run_->Do("wait 0.4");
        EXPECT_FALSE(shown()) << "after the sequence's end";
        EXPECT_EQ(frozen(), !c.drivesOn);
        run_.reset();
    }
}

}  // namespace
