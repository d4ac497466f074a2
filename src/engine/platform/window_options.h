#pragma once
// How the windowed run is set up, and the command-line options that set it:
//   --screenshot FILE   after the frames below, write the window's picture to FILE (PNG), quit
//   --frames N          frames before the screenshot (default 10); each covers 1/60 s, so a
//                       picture shows the same moment of the game on any machine
//   --fullscreen        start in fullscreen (F11 toggles at any time)
//   --window WxH        window size in pixels (default 1280x720)
#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/quality_profile.h"

namespace dovo {

struct WindowOptions {
    std::string title = "DovovOzuzu";
    /// The game's data folder; material textures not builtin are read from its textures/.
    std::string assetRoot = DOVO_SOURCE_DIR "/assets";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    /// Non-empty: write a PNG there after screenshotFrames frames, then end the run.
    std::string screenshotPath;
    int screenshotFrames = 10;
    /// What the quality level in use asks of the renderer, asked every frame so that a change
    /// shows in the next one; unset: the default profile.
    std::function<QualityProfile()> quality;
};

/// Removes the options above from `args` (program arguments without the program name) and
/// applies them to `options`; other arguments stay in order. Returns an error message for a
/// missing or bad value (then `options` is unspecified), else an empty string.
std::string TakeWindowArgs(std::vector<std::string>& args, WindowOptions& options);

}  // namespace dovo
