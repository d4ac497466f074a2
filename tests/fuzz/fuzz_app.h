#pragma once
// One headless run of the game shared by every input of a fuzz target: started once (the
// store in a fresh temporary directory, log echo off), then fed input after input.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/app.h"

namespace dovo::fuzz {

inline App& SharedApp(const std::string& assetsDir) {
    static std::unique_ptr<App> app = [&] {
        std::string dir = (std::filesystem::temp_directory_path() / "dovo-fuzz-XXXXXX").string();
        if (!::mkdtemp(dir.data())) ::abort();
        AppOptions options;
        options.headless = true;
        options.quiet = true;
        options.dataDir = dir;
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
