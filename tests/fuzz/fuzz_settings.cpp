// A settings file of any content is read, written over and read again.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/settings/settings_store.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::engine();
    static const std::string dir = [] {
        std::string p =
            (std::filesystem::temp_directory_path() / ("twins-fuzz-settings-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(p);
        return p;
    }();
    const std::string path = dir + "/settings.json";
    std::filesystem::remove(path + ".corrupt");
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    eng::SettingsStore& store = eng::SettingsStore::get();
    store.setFilePath(path);
    bool sound = store.getBoolForKey("isSound");
    int turn = store.getIntegerForKey("getPosterTurnIndex");
    store.setBoolForKey("isSound", !sound);
    store.reload();
    // What was written is what comes back, whatever the file held before.
    if (store.getBoolForKey("isSound") == sound) __builtin_trap();
    if (store.getIntegerForKey("getPosterTurnIndex") != turn) __builtin_trap();
    return 0;
}
