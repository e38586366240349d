/*
 * Writes files either whole or as a stream, after refusing a path where something other than a
 * regular file stands. A whole file is filled through a descriptor on a temp file beside the
 * target, synced, closed and renamed over it; a failure on the way removes the temp file and
 * leaves the target as it was. Failures are logged under the caller's name for the file.
 */
#include "engine/base/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/base/log.h"

namespace fs = std::filesystem;

namespace eng {
namespace {

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        // A signal may interrupt the call before anything is written, so it is tried again. A
        // short write just advances: 4 of 10 bytes written leaves 6 for the next round.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the rename itself durable: without it a power cut can bring back the old directory entry.
void syncDirectory(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Uses lstat, not stat, so a link is judged as itself and not by what it points to.
std::string unwritableTarget(const std::string& path) {
    struct stat st;
    // Whatever else stops the write (a missing or unreadable directory) is for the write to report.
    if (::lstat(path.c_str(), &st) != 0) return "";
    if (S_ISREG(st.st_mode)) return "";
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link";
    if (S_ISDIR(st.st_mode)) return "it is a directory";
    return "it is not a regular file";
}

bool writeFileSafely(const std::string& path, const std::function<bool(int fd)>& fill, const char* what) {
    if (std::string why = unwritableTarget(path); !why.empty()) {
        logError("%s: will not write %s: %s", what, path.c_str(), why.c_str());
        return false;
    }
    const fs::path target(path);
    std::error_code ec;
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);

    // A fresh name each try, created exclusively: a file or link already there is never opened.
    static std::atomic<unsigned> serial{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(serial++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name already taken is worth another try; other errors would repeat.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        logError("%s: cannot write %s (no temp file beside it): %s", what, path.c_str(), std::strerror(errno));
        return false;
    }
    // Synced before the rename, so the target's name never refers to contents that have not been
    // flushed.
    bool ok = fill(fd) && ::fsync(fd) == 0;
    // Kept because close may overwrite errno before the error is logged.
    int err = errno;
    // close stands first in the expression, so the descriptor is closed even when filling failed.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        logError("%s: cannot write %s: %s", what, path.c_str(), std::strerror(ok ? errno : err));
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectory(target.parent_path());
    return true;
}

bool writeFileSafely(const std::string& path, const std::string& bytes, const char* what) {
    return writeFileSafely(
        path, [&](int fd) { return writeAll(fd, bytes); }, what);
}

std::FILE* openForStreaming(const std::string& path, const char* what) {
    if (std::string why = unwritableTarget(path); !why.empty()) {
        logError("%s: will not write %s: %s", what, path.c_str(), why.c_str());
        return nullptr;
    }
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no reader.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    std::FILE* f = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (!f) {
        logError("cannot open the %s %s: %s", what, path.c_str(), std::strerror(errno));
        // Without a stream nothing else owns the descriptor; with one, fclose closes it.
        if (fd >= 0) ::close(fd);
    }
    return f;
}

}  // namespace eng
