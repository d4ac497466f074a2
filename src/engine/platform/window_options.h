#pragma once
// How the windowed run is set up. The command line fills it (--screenshot FILE, --frames N,
// --fullscreen, --window WxH, --fps-cap N; see the README).
#include <functional>
#include <string>

#include "engine/graphics/quality_profile.h"

namespace dovo {

struct WindowOptions {
    std::string title = "DovovOzuzu";
    /// The game's data folder; material textures not builtin are read from its textures/.
    std::string assetRoot = DOVO_SOURCE_DIR "/assets";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Frames are paced: by vsync where the display offers it, else by sleeping up to the
    /// display's refresh (60 when it does not say). false: frames as fast as they come (tests,
    /// benchmarks).
    bool vsync = true;
    /// --fps-cap N: at most N frames a second, by sleeping, without vsync; 0: no cap at all.
    /// Below 0 (the default): paced as `vsync` says.
    int fpsCap = -1;
    /// While the window is away (minimised, unfocused), PollEvents waits inside for it to come
    /// back. false: it returns at once and the backend reads holding() until then (the
    /// browser, whose frames are callbacks that must not block).
    bool waitWhileHeld = true;
    /// Non-empty: write a PNG there after screenshotFrames frames, then end the run. Each of
    /// those frames covers 1/60 s, so a picture shows the same moment on any machine.
    std::string screenshotPath;
    int screenshotFrames = 10;
    /// Without a screenshot: the run ends after this many frames (-1: when the player quits).
    int maxFrames = -1;
    /// What the quality level in use asks of the renderer, asked every frame so that a change
    /// shows in the next one; unset: the default profile.
    std::function<QualityProfile()> quality;
};

/// Smallest and largest window side in pixels that --window accepts.
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 16384;

/// Reads a window size like "1280x720" with both sides in [kMinWindowSide, kMaxWindowSide].
bool ParseWindowSize(const std::string& text, int& width, int& height);

}  // namespace dovo
