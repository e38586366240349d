/*
 * Finds assets along a list of search directories, picks and creates the folder for the game's own
 * data, and remembers which assets were missing. The writable folder is chosen on first request
 * unless setWritablePath was called earlier. A reset restores the default search paths and empties
 * the missing list but leaves the writable folder as it is.
 */
#include "engine/base/files.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/journal.h"
#include "engine/base/log.h"
#include "engine/base/reset.h"

namespace fs = std::filesystem;

namespace eng {

FileUtils& FileUtils::get() {
    static FileUtils* f = [] {
        auto* u = new FileUtils;
        addResetHook([u] { u->reset(); });
        return u;
    }();
    return *f;
}

FileUtils::FileUtils() {
#ifdef ENG_ASSET_DIR
    // The build writes every asset here; a runner or test may add or replace search paths.
    defaultSearchPaths_.push_back(ENG_ASSET_DIR);
#endif
    searchPaths_ = defaultSearchPaths_;
}

std::string FileUtils::fullPathForFilename(const std::string& file) const {
    if (file.empty()) return "";
    std::error_code ec;
    if (file[0] == '/') return fs::exists(file, ec) ? file : "";
    // Directories are tried in order and the first match wins, so an earlier one overrides a file
    // of the same name in a later one. With the error_code, a failed check counts as not found
    // instead of throwing.
    for (const auto& dir : searchPaths_) {
        fs::path p = fs::path(dir) / file;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& file) const { return !fullPathForFilename(file).empty(); }

std::string FileUtils::defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A variable that is set but empty counts as unset.
    if (xdg && *xdg) return (fs::path(xdg) / "twins-care").string();
    const char* home = std::getenv("HOME");
    // Without HOME, the account's own home; never a shared folder where others could plant files.
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw && pw->pw_dir && *pw->pw_dir ? pw->pw_dir : nullptr;
    }
    if (home) return (fs::path(home) / ".local/share/twins-care").string();
    return "/tmp/twins-care-" + std::to_string(::getuid());
}

std::string FileUtils::getWritablePath() {
    if (writable_.empty()) {
        std::string dir = defaultWritablePath();
        std::error_code ec;
        // Only the parents are made here, since create_directories takes no mode; the mkdir below
        // creates the last folder with 0700.
        fs::create_directories(fs::path(dir).parent_path(), ec);
        // The game's own folder is the player's alone.
        if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            logError("cannot create writable directory %s: %s", dir.c_str(), std::strerror(errno));
        setWritablePath(dir);
    }
    return writable_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) logError("cannot create writable directory %s: %s", dir.c_str(), ec.message().c_str());
    // The added slash lets a file name be appended directly: /data/save becomes /data/save/. An
    // empty dir stays empty, which makes the next getWritablePath choose the default.
    writable_ = dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

void FileUtils::reportMissingAsset(const std::string& file) {
    // A name is reported once, until forgetMissingAsset or reset takes it off the list.
    if (std::find(missing_.begin(), missing_.end(), file) != missing_.end()) return;
    missing_.push_back(file);
    logError("missing asset: %s", file.c_str());
    Journal::get().record("missing_asset", {{"file", file}});
}

bool FileUtils::forgetMissingAsset(const std::string& file) {
    auto it = std::find(missing_.begin(), missing_.end(), file);
    if (it == missing_.end()) return false;
    missing_.erase(it);
    return true;
}

void FileUtils::reset() {
    missing_.clear();
    searchPaths_ = defaultSearchPaths_;
}

}  // namespace eng
