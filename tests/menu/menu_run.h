#pragma once
// One headless run of the menu fixture (tests/fixtures/menu), driven through scripted play. The
// fixture's showroom: TrashTruck (0, owned from the start), TrashRickshaw (1, 500 coins),
// BigTruck (2, 1000 coins); its grid: Level1..Level4; its gameplay scene holds only a manager,
// so loading it marks a return from gameplay. Banner slot 0 is "banner/top", 1 "banner/bottom".
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "gameplay/gameplay_run.h"
#include "menu/dovov_ozuzu_main_manager.h"
#include "state/run_flags.h"

inline constexpr const char* kTopBanner = "banner/top";
inline constexpr const char* kBanner1 = "banner/bottom";

class MenuRun : public GameplayRun {
public:
    /// A new run of the app: the run flags start afresh too.
    explicit MenuRun(const std::filesystem::path& dataDir) : GameplayRun(dataDir, "menu") {
        game::RunFlags::Reset();
    }

    /// Runs frames until `print query` gives `value` (at most `seconds` of real time) and
    /// returns the real time then.
    double Until(const std::string& query, const std::string& value, double seconds = 30) {
        Do("wait-until " + std::to_string(seconds) + " " + query + " == " + value);
        return realtime();
    }
    /// Runs frames until `done` holds (at most `seconds` of real time; then a test failure) and
    /// returns the real time then.
    double FramesUntil(const std::function<bool()>& done, double seconds = 30) {
        const double end = realtime() + seconds;
        while (!done()) {
            if (realtime() > end) {
                ADD_FAILURE() << "still waiting after " << seconds << " s";
                break;
            }
            Frames(1);
        }
        return realtime();
    }
    /// Runs the loading sequence of a visit without an interstitial to its end.
    void UntilTitle() { Until("DovovOzuzuMainManager.mainPanel", "active"); }
    /// A return from the gameplay scene: loads it, then the menu again.
    void ReturnFromGameplay() { Do("load DovovOzuzuGameplay\nload DovovOzuzuMainMenu"); }

    game::DovovOzuzuMainManager& menu() { return *game::DovovOzuzuMainManager::Instance; }
    /// The object at `path` of the scene; a test failure and null when there is none.
    dovo::GameObject* Object(const std::string& path) {
        dovo::GameObject* go = world().FindByPath(path);
        if (!go) ADD_FAILURE() << "no object at " << path;
        return go;
    }
    /// Whether the object at `path` (or its direct child `child`) is itself active.
    bool Shown(const std::string& path, const std::string& child = "") {
        const dovo::GameObject* go = Object(path);
        if (go && !child.empty()) {
            const dovo::Transform* t = go->transform().Find(child);
            go = t && t->parent() == &go->transform() ? &t->gameObject() : nullptr;
        }
        return go && go->activeSelf();
    }
};

/// A fresh data directory per test.
using MenuTest = GameplayTest;
