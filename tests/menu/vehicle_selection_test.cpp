// The showroom: set-up on a fresh install, the arrows' wrap-around and what each shown vehicle
// selects, purchases at and below the price, and the notifications' shared hide.
#include <gtest/gtest.h>

#include <string>

#include "menu_run.h"

namespace {

using Showroom = MenuTest;

// Opens the showroom once the title is up.
void OpenShowroom(MenuRun& run) {
    // Preferences such as coins and owned vehicles are stored by the tests before this call, so
    // the showroom finds them when it opens.
    run.UntilTitle();
    run.Do("press DovovOzuzuMainManager.StartGame\nframes 1");
}

TEST_F(Showroom, AFreshInstallShowsTheFirstVehicleOwnedAndSelected) {
    MenuRun run(dir_);
    OpenShowroom(run);
    EXPECT_EQ(run.Q("pref Coins"), "0");
    // As with the level keys, 1 means the vehicle is owned, despite the name.
    EXPECT_EQ(run.Q("pref TrashTruckIsLocked"), "1");
    EXPECT_EQ(run.Q("pref SelectedVehicle"), "0");
    EXPECT_EQ(run.Q("VehicleSelection.SelectedVehicleIndex"), "0");
    EXPECT_TRUE(run.Shown("Showroom/TrashTruck"));
    EXPECT_FALSE(run.Shown("Showroom/TrashRickshaw"));
    EXPECT_FALSE(run.Shown("Showroom/BigTruck"));
    EXPECT_TRUE(run.Shown("Canvas/VehicleSelectionPanel/Stats0"));
    EXPECT_EQ(run.Q("VehicleSelection.NextButton"), "active");
    EXPECT_EQ(run.Q("VehicleSelection.BuyButton"), "inactive");
}

TEST_F(Showroom, TheArrowsWrapRoundAndOnlyOwnedVehiclesBecomeTheSelection) {
    MenuRun run(dir_);
    run.Do("pref TrashRickshawIsLocked 1");  // 0 and 1 owned, 2 for sale
    OpenShowroom(run);
    struct Step {
        const char* arrow;
        int index;
        const char* selected;  // "SelectedVehicle" afterwards
        const char* price;     // the price text, or nullptr for an owned vehicle
    };
    // The shown index and the stored selection part ways at the vehicle for sale: going right from
    // 1 to 2 shows BigTruck but keeps 1 selected. Right from 2 wraps to 0, and left from 0 wraps
    // to 2, where 0 stays selected.
    const Step steps[] = {
        {"Right", 1, "1", nullptr},   {"Right", 2, "1", "\"1000\""}, {"Right", 0, "0", nullptr},
        {"Left", 2, "0", "\"1000\""}, {"Left", 1, "1", nullptr},
    };
    const char* names[] = {"TrashTruck", "TrashRickshaw", "BigTruck"};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.arrow) + " to " + std::to_string(s.index));
        run.Do(std::string("press VehicleSelection.On") + s.arrow + "ArrowButtonClicked");
        EXPECT_EQ(run.Q("VehicleSelection.SelectedVehicleIndex"), std::to_string(s.index));
        EXPECT_EQ(run.Q("pref SelectedVehicle"), s.selected);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(run.Shown(std::string("Showroom/") + names[i]), i == s.index) << i;
            EXPECT_EQ(run.Shown("Canvas/VehicleSelectionPanel/Stats" + std::to_string(i)),
                      i == s.index)
                << i;
        }
        // Exactly one of the two buttons is up: Next for an owned vehicle, Buy for one with a
        // price. That keeps the player from going on with a vehicle not yet bought.
        EXPECT_EQ(run.Q("VehicleSelection.NextButton"), s.price ? "inactive" : "active");
        EXPECT_EQ(run.Q("VehicleSelection.BuyButton"), s.price ? "active" : "inactive");
        if (s.price) {
            EXPECT_EQ(run.Q("VehicleSelection.VehiclePrice"), s.price);
        }
    }
}

TEST_F(Showroom, APurchaseNeedsTheWholePriceAndTakesExactlyIt) {
    struct Case {
        int coins;
        bool bought;
    };
    // The price is 500, so the cases are the exact amount, one coin short, and more than enough,
    // where 2000 must leave 1500.
    for (const Case c : {Case{500, true}, Case{499, false}, Case{2000, true}}) {
        SCOPED_TRACE(c.coins);
        std::filesystem::remove_all(dir_);
        MenuRun run(dir_);
        run.Do("pref Coins " + std::to_string(c.coins));
        OpenShowroom(run);
        // One step right from the first vehicle shows TrashRickshaw, the one that costs 500.
        run.Do(
            "press VehicleSelection.OnRightArrowButtonClicked\npress "
            "VehicleSelection.OnBuyVehicleButtonClicked");
        const int left = c.bought ? c.coins - 500 : c.coins;
        EXPECT_EQ(run.Q("pref Coins"), std::to_string(left));
        // A refused purchase must leave the key unwritten, which differs from storing 0.
        EXPECT_EQ(run.Q("pref TrashRickshawIsLocked"), c.bought ? "1" : "absent");
        EXPECT_EQ(run.Q("pref SelectedVehicle"), c.bought ? "1" : "0");
        EXPECT_EQ(run.Q("VehicleSelection.NextButton"), c.bought ? "active" : "inactive");
        EXPECT_EQ(run.Q("VehicleSelection.BuyButton"), c.bought ? "inactive" : "active");
        EXPECT_EQ(run.Q("VehicleSelection.NewVehicleUnlockedMsg"),
                  c.bought ? "active" : "inactive");
        EXPECT_EQ(run.Q("VehicleSelection.LessCoinsNotification"),
                  c.bought ? "inactive" : "active");
        EXPECT_EQ(run.Q("VehicleSelection.PopUpPanel"), "active");
        EXPECT_EQ(run.BannerState(kBanner1), "shown");
        const std::string text = "\"" + std::to_string(c.bought ? left : c.coins) + "\"";
        // The query lists two coin texts, and both have to follow the store: after buying with
        // 2000 coins each reads 1500.
        EXPECT_EQ(run.Q("CoinsManager.coinsText"), "[" + text + "," + text + "]");

        // A second press on the vehicle now owned changes nothing.
        run.Do("call VehicleSelection.OnBuyVehicleButtonClicked");
        EXPECT_EQ(run.Q("pref Coins"), std::to_string(left));
        // Just longer than the 3 s after which a notification is hidden, counted from the latest
        // press.
        run.Do("wait 3.1");
        EXPECT_EQ(run.Q("VehicleSelection.PopUpPanel"), "inactive");
        EXPECT_EQ(run.Q("VehicleSelection.NewVehicleUnlockedMsg"), "inactive");
        EXPECT_EQ(run.Q("VehicleSelection.LessCoinsNotification"), "inactive");
        EXPECT_EQ(run.BannerState(kBanner1), "shown");  // the hide leaves the banner
    }
}

TEST_F(Showroom, TheFirstNotificationsHideRemovesASecondShownTwoSecondsLater) {
    MenuRun run(dir_);
    run.Do("pref Coins 500");
    OpenShowroom(run);
    // Left from the first vehicle wraps round to BigTruck, so 500 coins are too few and the first
    // notification starts its 3 s.
    run.Do(
        "press VehicleSelection.OnLeftArrowButtonClicked\n"  // BigTruck, 1000: too few coins
        "press VehicleSelection.OnBuyVehicleButtonClicked");
    const double first = run.realtime();
    EXPECT_EQ(run.Q("VehicleSelection.LessCoinsNotification"), "active");
    // One more step left reaches TrashRickshaw, which the untouched 500 coins pay for exactly. The
    // second notification thus appears while the first one's hide is still pending.
    run.Do(
        "wait 2\npress VehicleSelection.OnLeftArrowButtonClicked\n"  // TrashRickshaw, 500
        "press VehicleSelection.OnBuyVehicleButtonClicked");
    EXPECT_EQ(run.Q("VehicleSelection.NewVehicleUnlockedMsg"), "active");
    const double hidden = run.Until("VehicleSelection.NewVehicleUnlockedMsg", "inactive");
    // Measured from the first notification, not the second: the unlock message shown at about 2 s
    // goes at 3 s, after only about 1 s on screen. A hide of its own would have come at about 5 s.
    EXPECT_NEAR(hidden - first, 3, 2.0 / 60);
    EXPECT_EQ(run.Q("VehicleSelection.LessCoinsNotification"), "inactive");
    EXPECT_EQ(run.Q("VehicleSelection.PopUpPanel"), "inactive");
    run.Do("wait 2");  // the second hide finds nothing left to hide
    EXPECT_EQ(run.Q("VehicleSelection.PopUpPanel"), "inactive");
}

}  // namespace
