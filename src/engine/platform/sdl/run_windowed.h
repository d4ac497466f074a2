#pragma once
// The entry of the windowed game:
//
//   dovo::WindowOptions options;                       // --screenshot, --frames, ...
//   if (auto err = dovo::TakeWindowArgs(args, options); !err.empty()) { ... }
//   dovo::FrameApp app;
//   app.step = [&](double dt) { world.Step(dt); };     // and the scene work of a frame
//   app.quitRequested = [&] { return quitAsked; };     // the game's own quit
//   app.onQuit = [&] { store.Flush(); };               // closing the window ends up here
//   return dovo::RunWindowed(world, app, options);
//
// The loop owns events, timing, drawing, sound, the screenshot and the orderly quit.
#include "engine/platform/frame_loop.h"
#include "engine/platform/window_options.h"

namespace dovo {

class World;

/// Opens the window and runs `app` in it until the player closes it, the game quits or the
/// screenshot is written; app.onQuit runs once at the end. Returns the process exit code:
/// 0, or 1 when the window or GL could not be set up (app.onQuit still runs) or the
/// screenshot was not written.
int RunWindowed(World& world, const FrameApp& app, const WindowOptions& options);

}  // namespace dovo
