#pragma once
// One headless run of the game shared by every input of a fuzz target: started once (the
// store in a fresh temporary directory, log echo off), then fed input after input.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/app/app.h"
#include "support/temp_dir.h"

namespace dovo::fuzz {

inline App& SharedApp(const std::string& assetsDir) {
    // Made first, so it goes after the run that writes into it.
    static const test::TempDir dir("fuzz");
    static std::unique_ptr<App> app = [&] {
        AppOptions options;
        options.headless = true;
        options.quiet = true;
        options.dataDir = dir.path().string();
        options.assetsDir = assetsDir;
        auto made = std::make_unique<App>(options);
        std::string error;
        if (made->Start(error) != 0) {
            std::fprintf(stderr, "fuzz: the game does not start: %s\n", error.c_str());
            ::abort();
        }
        return made;
    }();
    return *app;
}

}  // namespace dovo::fuzz
