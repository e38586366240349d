#pragma once
// A test's own version of a generated asset: read the build's file, change its text, and put the
// result in a folder searched before the build's assets.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/testing/BrokenAssets.h"
#include "engine/base/files.h"

inline void overrideAsset(const std::string& dir, const std::string& file,
                          const std::function<std::string(std::string)>& change) {
    std::ifstream in(eng::FileUtils::get().fullPathForFilename(file), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::create_directories(dir);
    std::ofstream(std::filesystem::path(dir) / file, std::ios::binary) << change(text.str());
    auto paths = eng::FileUtils::get().getSearchPaths();
    if (paths.empty() || paths.front() != dir) {
        paths.insert(paths.begin(), dir);
        eng::FileUtils::get().setSearchPaths(paths);
    }
}

// A particle file that ends by itself after `seconds`, as a valid file may.
inline std::string withDuration(std::string plist, float seconds) {
    return withParticleDuration(std::move(plist), seconds);
}
