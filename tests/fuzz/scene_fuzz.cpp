// The scene and template reader: any bytes as a scene file of the real game, whose templates
// and components it may name. A load either builds the scene or returns its error; nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    dovo::App& app = dovo::fuzz::SharedApp(DOVO_SOURCE_DIR "/assets");
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string error = app.scenes().LoadFromText("Fuzz", text, "fuzz.json");
    if (error.empty()) app.Frame(1.0 / 60);  // what was built wakes, starts and runs once
    return 0;
}
