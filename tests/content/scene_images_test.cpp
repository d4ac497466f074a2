// The rounded panels, buttons and pills of the shipped scenes keep crisp corners at every window
// size: each image whose sprite keeps its corners in a border (builtin:rounded, rounded-frame,
// and any bordered sprite added later) is Sliced. Stretched whole, its corners would smear into
// ovals as the canvas scales. Images are read as the game loads them, inactive ones included.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "support/temp_dir.h"

namespace {

TEST(SceneImages, EveryImageOfABorderedSpriteIsSliced) {
    dovo::Log::Get().SetEcho(false);
    dovo::test::TempDir temp{"scene-images"};
    dovo::AppOptions options;
    options.headless = true;
    options.quiet = true;
    options.dataDir = (temp / "data").string();
    options.catalogueHost = "http://127.0.0.1:9";  // nothing served: no download leaves the host
    dovo::App app(options);
    std::string error;
    ASSERT_EQ(app.Start(error), 0) << error;
    for (const char* scene : {"DovovOzuzuMainMenu", "DovovOzuzuGameplay"}) {
        SCOPED_TRACE(scene);
        ASSERT_EQ(app.scenes().LoadNow(scene), "");
        int bordered = 0;
        std::vector<std::string> stretched;
        app.world().ForEachObject([&](dovo::GameObject& go) {
            for (const dovo::Image* image : go.GetComponents<dovo::Image>()) {
                if (!image->sprite || !image->sprite->border().any()) continue;
                ++bordered;
                if (image->type != dovo::ImageType::Sliced)
                    stretched.push_back(go.transform().Path() + " (" + image->sprite->name() + ")");
            }
        });
        EXPECT_GT(bordered, 10) << "the scene's panels and buttons are rounded";
        EXPECT_EQ(stretched, std::vector<std::string>{}) << "rounded images that are not Sliced";
    }
    dovo::Log::Get().TakeCaptured();
}

}  // namespace
