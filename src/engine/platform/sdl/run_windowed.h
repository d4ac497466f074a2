#pragma once
// The entry of the windowed game: a window backend for the frame loop (frame_loop.h), which
// is the same loop the headless run goes through.
//
//   dovo::WindowOptions options;                       // --screenshot, --frames, ...
//   if (!dovo::FindDisplay(error)) { ... }             // before loading anything
//   auto backend = dovo::OpenWindow(world, options, error);
//   if (!backend) { ... }                              // no display, no OpenGL ES 3.0
//   return app.Run(*backend, error);                   // or RunFrameLoop(*backend, frames)
//
// The backend owns events, timing, drawing, sound, the screenshot; the loop the orderly quit.
#include <memory>
#include <string>

#include "engine/app/backend.h"
#include "engine/app/frame_loop.h"
#include "engine/platform/window_options.h"

namespace dovo {

class World;

/// Whether there is a display to open the window on; else false, with `error` saying so and
/// naming --headless. Looks at the environment only, so it answers at once and quietly.
bool FindDisplay(std::string& error);

/// Opens the window for `world` (which must outlive it); null, with `error` set, when there is
/// no display or no OpenGL ES 3.0.
std::unique_ptr<Backend> OpenWindow(World& world, const WindowOptions& options, std::string& error);

/// Opens the window and runs `app` in it until the player closes it, the game quits or the
/// screenshot is written; app.onQuit runs once at the end. Returns the process exit code:
/// 0, 1 when the window or GL could not be set up (app.onQuit still runs) or the screenshot
/// was not written, 2 when a scene could not be loaded.
int RunWindowed(World& world, const FrameApp& app, const WindowOptions& options);

}  // namespace dovo
