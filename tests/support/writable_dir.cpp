// Every test process gets its own empty writable directory, wiped at each engine reset, so tests
// never touch the player's real settings or pictures and never see each other's files (ctest runs
// many test processes at once).
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/base/files.h"
#include "engine/base/reset.h"

namespace {

namespace fs = std::filesystem;

struct TestWritableDir {
    std::string dir;
    TestWritableDir() {
        std::string pattern = (fs::temp_directory_path() / "twins-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        if (dir.empty()) return;
        eng::FileUtils::get().setWritablePath(dir);
        std::string d = dir;
        eng::addResetHook([d] {
            std::error_code ec;
            for (auto& entry : fs::directory_iterator(d, ec)) fs::remove_all(entry.path(), ec);
            eng::FileUtils::get().setWritablePath(d);
        });
    }
    ~TestWritableDir() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

TestWritableDir g_dir;

}  // namespace
