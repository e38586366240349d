/*
 * Reads files whole under a size bound, finds assets along an ordered list of directories, and
 * settles on one writable directory. readRegularFile stands alone and keeps no state. The rest
 * works on a single FileUtils object, whose lookups use the current search paths and whose list of
 * missing assets grows only when a caller reports one. The writable directory is worked out on
 * first request and then remembered, unless a caller has set one before.
 */
#include "engine/base/files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/journal.h"
#include "engine/base/log.h"
#include "engine/base/reset.h"

namespace fs = std::filesystem;

namespace eng {

namespace {
std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "not a regular file";
}
}  // namespace

// An early refusal leaves `out` as it was; a failure during or after reading empties it, so a
// partial file is never handed back. `why` may be null and is written only on failure.
bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string* why,
                     ReadLinks links) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer that never comes.
    // Whatever was opened is judged by what it is, not by what the name pointed at a moment before.
    int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    // This refuses a link only as the last part of the path; links among the directories leading
    // to it are still followed.
    if (links == ReadLinks::Refuse) flags |= O_NOFOLLOW;
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        // Saved first because the lstat below may overwrite errno. ELOOP can also come from a
        // chain of links among the directories, so lstat confirms that the name itself is a link.
        const int err = errno;
        struct stat st;
        if (err == ELOOP && links == ReadLinks::Refuse && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            return fail("it is a symbolic link");
        return fail(std::strerror(err));
    }
    struct stat st;
    std::string reason;
    if (::fstat(fd, &st) != 0) reason = std::strerror(errno);
    else if (!S_ISREG(st.st_mode)) reason = "it is " + kindOf(st.st_mode);
    else if (static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        reason = "it is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) +
                 " it may have";
    if (!reason.empty()) {
        ::close(fd);
        return fail(reason);
    }
    out.clear();
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // Up to one byte past the bound, so a file that grows while it is read is caught too.
    const std::size_t cap = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    // The size from fstat is only a first guess. With a 10-byte file and a bound of 100, the first
    // read fills 10 bytes, the buffer grows to 101, and the next read returns 0 and ends the loop.
    // If the file grows meanwhile, reading stops at 101 bytes, which the check below rejects.
    for (;;) {
        if (got == out.size()) out.resize(std::min(cap, std::max<std::size_t>(out.size() * 2, 4096)));
        if (got == out.size()) break;
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) reason = std::strerror(errno);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    if (reason.empty() && got > maxBytes)
        reason = "it grew past the " + std::to_string(maxBytes) + " bytes it may have";
    if (!reason.empty()) {
        out.clear();
        return fail(reason);
    }
    return true;
}

FileUtils& FileUtils::get() {
    // Never deleted, so the pointer held by the reset hook stays valid until the process ends. The
    // static initializer registers that hook just once.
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
    // With an error code, a path that cannot be examined counts as not found instead of throwing.
    std::error_code ec;
    if (file[0] == '/') return fs::exists(file, ec) ? file : "";
    // The first directory holding the file wins, so the order of the search paths decides between
    // files of the same name.
    for (const auto& dir : searchPaths_) {
        fs::path p = fs::path(dir) / file;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& file) const { return !fullPathForFilename(file).empty(); }

std::string FileUtils::defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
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
        // Only the parents are made here; the last directory is left to mkdir, which can set its
        // mode.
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
    // An empty path stays empty rather than becoming "/", and makes getWritablePath choose the
    // default again.
    writable_ = dir.empty() || dir.back() == '/' ? dir : dir + "/";
}

void FileUtils::reportMissingAsset(const std::string& file) {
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

// The writable directory is left alone, so it carries over a reset.
void FileUtils::reset() {
    missing_.clear();
    searchPaths_ = defaultSearchPaths_;
}

}  // namespace eng
