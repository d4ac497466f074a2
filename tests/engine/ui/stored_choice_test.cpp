/*
 * Checks that a component shows the mark paired with an integer kept in the store, and turns the
 * other marks off. The fixture opens a store in a temporary directory, installs it in the world
 * and wires two child objects as marks for the values 1 and 2. Tests then write the key, trigger a
 * read by Refresh or by enabling the panel, and compare the marks' own active flags.
 */
#include "engine/ui/stored_choice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "engine/store/store.h"
#include "support/temp_dir.h"

namespace {

class StoredChoiceTest : public ::testing::Test {
protected:
    StoredChoiceTest() {
        dovo::Log::Get().SetEcho(false);
        std::string error;
        // If opening fails, store_ stays null, which is why the tests assert on it before using
        // it.
        if (auto store = dovo::Store::Open(dir_.path(), error))
            store_ = &dovo::Store::Install(world_, std::move(store));
        choice_ = panel_.AddComponent<dovo::StoredChoice>();
        choice_->key = "CurrentMode";
        choice_->values = {1, 2};
        choice_->marks = {&first_, &second_};
    }
    ~StoredChoiceTest() override { dovo::Log::Get().TakeCaptured(); }
    std::pair<bool, bool> Marks() const { return {first_.activeSelf(), second_.activeSelf()}; }

    dovo::test::TempDir dir_{"choice"};
    dovo::World world_;
    dovo::Store* store_ = nullptr;
    dovo::GameObject& panel_ = world_.CreateObject("Panel");
    dovo::GameObject& first_ = world_.CreateObject("First", &panel_.transform());
    dovo::GameObject& second_ = world_.CreateObject("Second", &panel_.transform());
    dovo::StoredChoice* choice_ = nullptr;
};

TEST_F(StoredChoiceTest, ShowsTheMarkOfTheStoredValueOnly) {
    ASSERT_NE(store_, nullptr);
    struct Case {
        const char* what;
        bool stored;
        int value;
        std::pair<bool, bool> marks;
    };
    // The order matters: the absent case must run before a value is written, and the last case
    // starts with the second mark on, so it also proves that an unmatched value clears it.
    for (const Case& c :
         {Case{"absent", false, 0, {false, false}}, Case{"first", true, 1, {true, false}},
          Case{"second", true, 2, {false, true}},
          Case{"no option's value", true, 0, {false, false}}}) {
        SCOPED_TRACE(c.what);
        if (c.stored) store_->SetInt("CurrentMode", c.value);
        choice_->Refresh();
        EXPECT_EQ(Marks(), c.marks);
    }
}

TEST_F(StoredChoiceTest, ReadsTheKeyWhenEnabledAndSkipsUnsetMarks) {
    ASSERT_NE(store_, nullptr);
    store_->SetInt("CurrentMode", 2);
    choice_->marks[0] = nullptr;
    first_.SetActive(true);
    panel_.SetActive(false);
    panel_.SetActive(true);  // enabling reads the key
    EXPECT_EQ(Marks(), std::make_pair(true, true)) << "an unset mark's object is left alone";
    store_->SetInt("CurrentMode", 1);
    choice_->Refresh();
    EXPECT_EQ(Marks(), std::make_pair(true, false));
}

}  // namespace
