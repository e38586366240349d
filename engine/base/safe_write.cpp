#include "engine/base/safe_write.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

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

// Whole-file writes of this process under way, so a sweep never takes the temp file of one.
std::atomic<int> g_writesUnderWay{0};

// The temp name of a write: "<target>" + kTempMark + "<pid>.<serial>".
constexpr const char* kTempMark = ".tmp.";

std::string tempName(const std::string& path, unsigned serial) {
    return path + kTempMark + std::to_string(::getpid()) + "." + std::to_string(serial);
}

bool allDigits(const std::string& s) {
    return !s.empty() && s.size() < 12 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The pid of a temp name of ours, or 0 when `name` is no such name.
pid_t tempOwner(const std::string& name) {
    const std::size_t mark = name.rfind(kTempMark);
    if (mark == std::string::npos || mark == 0) return 0;
    const std::string rest = name.substr(mark + std::strlen(kTempMark));
    const std::size_t dot = rest.find('.');
    if (dot == std::string::npos || !allDigits(rest.substr(0, dot)) || !allDigits(rest.substr(dot + 1))) return 0;
    const long pid = std::stol(rest.substr(0, dot));
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(pid) : 0;
}

}  // namespace

int removeStaleTempFiles(const std::string& dir) {
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t owner = tempOwner(name);
        if (owner == 0) continue;
        // Another process that answers (or that we may not signal) is alive: its write may be under
        // way. Our own pid may be an earlier process's too (pids start again in a fresh container).
        if (owner == ::getpid() ? g_writesUnderWay > 0 : (::kill(owner, 0) == 0 || errno != ESRCH)) continue;
        struct stat st;
        if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    if (removed > 0) log("removed %d unfinished write%s from %s", removed, removed == 1 ? "" : "s", dir.c_str());
    return removed;
}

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

    struct UnderWay {
        UnderWay() { ++g_writesUnderWay; }
        ~UnderWay() { --g_writesUnderWay; }
    } underWay;
    // A fresh name each try, created exclusively: a file or link already there is never opened.
    static std::atomic<unsigned> serial{0};
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = tempName(path, serial++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        logError("%s: cannot write %s (no temp file beside it): %s", what, path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = fill(fd) && ::fsync(fd) == 0;
    int err = errno;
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
