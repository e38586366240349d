/*
 * Plants obstacles and leftovers in a scratch folder, runs the file writers and the clean-up on
 * them, and judges the result by return value and by what is then on disk. A victim file with
 * known text shows whether a write went through a link, since its content would change. The
 * refusal test pairs each obstacle with each writer, so one path is planted, written and cleared
 * again and again. The last test changes the process environment and puts it back before it checks
 * anything.
 */
#include "engine/base/safe_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/journal.h"
#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/settings/settings_store.h"
#include "support/engine_test.h"

namespace fs = std::filesystem;
using namespace eng;

namespace {
// A file that cannot be opened gives an empty string, so a victim that was deleted fails the
// comparison just as an overwritten one does.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class SafeWrites : public EngineTest {
protected:
    fs::path dir() const { return writableDir; }
    // A file that must survive whatever the game writes next to it.
    fs::path victim() {
        fs::path v = dir() / "victim.txt";
        // The unnamed stream is destroyed at the end of the statement, so the text is written and
        // closed before the path is returned. Each call truncates and rewrites the file.
        std::ofstream(v) << "precious";
        return v;
    }
};
}  // namespace

// What stands where the file should go, and each of the game's writers in turn.
TEST_F(SafeWrites, WhatIsNotARegularFileIsNeverReplacedOrWrittenThrough) {
    struct Target {
        const char* what;
        // Gets the path to block and the victim's path; only the link uses the second.
        std::function<void(const fs::path&, const fs::path& victim)> plant;
    };
    const Target targets[] = {
        {"a link to another file", [](const fs::path& p, const fs::path& v) { fs::create_symlink(v, p); }},
        {"a FIFO", [](const fs::path& p, const fs::path&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"a directory", [](const fs::path& p, const fs::path&) { fs::create_directory(p); }},
    };
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    const std::pair<const char*, std::function<bool(const std::string&)>> writers[] = {
        {"bytes", [](const std::string& p) { return writeFileSafely(p, std::string("new"), "test"); }},
        {"a picture", [&](const std::string& p) { return writeImageFile(pixels, p, false); }},
        {"the journal",
         [](const std::string& p) {
             // The result is kept across close(), so the shared journal is closed whichever way
             // the open went, before the next round reuses the path.
             bool ok = Journal::get().openFile(p);
             Journal::get().close();
             return ok;
         }},
    };
    for (const Target& t : targets)
        for (const auto& [writer, write] : writers) {
            SCOPED_TRACE(std::string(t.what) + ", " + writer);
            fs::path v = victim();
            fs::path p = dir() / "out";
            t.plant(p, v);
            // symlink_status looks at the link itself. A status call that follows links would
            // report the victim's type, a regular file.
            const auto type = fs::symlink_status(p).type();
            // A new capture for each pair, so a message from an earlier round cannot satisfy the
            // check.
            LogCapture log;
            // For the FIFO this call must also return at all: a plain blocking open for writing
            // waits until some reader opens the other end.
            EXPECT_FALSE(write(p.string()));
            EXPECT_TRUE(log.contains("will not write")) << "a clear logged reason";
            EXPECT_EQ(fs::symlink_status(p).type(), type) << "left as it was";
            EXPECT_EQ(slurp(v), "precious");
            // Removes the link and not its target, and clears the path for the next round, since
            // neither a link, a FIFO nor a directory can be planted where something already
            // stands.
            fs::remove_all(p);
        }
    SDL_FreeSurface(pixels);
}

TEST_F(SafeWrites, AWholeFileReplacesTheOldOneAndLeavesNoTempFile) {
    // The test does not create "sub" itself, so the first write has to cope with a missing parent
    // folder.
    fs::path p = dir() / "sub" / "file.txt";
    ASSERT_TRUE(writeFileSafely(p.string(), std::string("one"), "test"));
    ASSERT_TRUE(writeFileSafely(p.string(), std::string("two"), "test"));
    EXPECT_EQ(slurp(p), "two");
    for (const auto& e : fs::directory_iterator(p.parent_path())) EXPECT_EQ(e.path(), p) << "temp file left behind";
}

// What killed writes left: only the game's own temp names of a process that is gone, and only
// regular files, are taken away; a live process's write and everything else stay.
TEST_F(SafeWrites, StaleTempFilesOfDeadProcessesAreRemovedAndNothingElse) {
    // Yields a pid that belongs to no process. The child must be reaped with waitpid, because a
    // zombie still holds its pid, and it leaves through _exit so that it does not run the parent's
    // exit handlers.
    pid_t dead = fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) _exit(0);
    ASSERT_EQ(waitpid(dead, nullptr, 0), dead);
    const std::string gone = std::to_string(dead), live = std::to_string(getppid()), self = std::to_string(getpid());
    const std::vector<std::string> stale = {"settings.json.tmp." + gone + ".0", "RenderedImage.jpg.tmp." + gone + ".17",
                                            "settings.json.tmp." + self + ".3"};  // an earlier process with our pid
    // Each name misses the pattern name.tmp.pid.number of a dead process in one way: a live pid,
    // no number, a number that is not one, nothing before ".tmp.", no pid, or no temp suffix.
    const std::vector<std::string> kept = {"settings.json.tmp." + live + ".0",
                                           "settings.json.tmp." + gone,
                                           "settings.json.tmp." + gone + ".x",
                                           ".tmp." + gone + ".1",
                                           "notes.tmp",
                                           "settings.json"};
    for (const auto& f : stale) std::ofstream(dir() / f) << "half";
    for (const auto& f : kept) std::ofstream(dir() / f) << "mine";
    // This folder and the link below have matching names with a dead pid, so only their file type
    // can save them. Neither is in the expected count of 3.
    fs::create_directory(dir() / ("folder.tmp." + gone + ".2"));
    fs::create_symlink(victim(), dir() / ("link.tmp." + gone + ".4"));
    EXPECT_EQ(removeStaleTempFiles(dir().string()), int(stale.size()));
    for (const auto& f : stale) EXPECT_FALSE(fs::exists(dir() / f)) << f;
    for (const auto& f : kept) EXPECT_TRUE(fs::exists(dir() / f)) << f;
    EXPECT_TRUE(fs::is_directory(dir() / ("folder.tmp." + gone + ".2")));
    EXPECT_TRUE(fs::is_symlink(dir() / ("link.tmp." + gone + ".4")));
    EXPECT_EQ(slurp(dir() / "victim.txt"), "precious");
}

// A link planted where an older store put its temp file must not lead the write elsewhere.
TEST_F(SafeWrites, TheSettingsStoreWritesThroughNoPlantedLink) {
    fs::path v = victim();
    const std::string file = SettingsStore::get().filePath();
    fs::create_directories(fs::path(file).parent_path());
    fs::create_symlink(v, file + ".tmp");
    SettingsStore::get().setBoolForKey("isSound", true);
    SettingsStore::get().flush();
    EXPECT_EQ(slurp(v), "precious");
    EXPECT_NE(slurp(file).find("isSound"), std::string::npos);
}

// Without HOME the game's folder must not land in a shared place such as /tmp, and it is the
// player's alone.
TEST_F(SafeWrites, TheWritableFolderIsPrivateAndNeverInASharedPlaceWithoutHome) {
    // "had" tells a variable that was unset from one set to an empty value, so each is restored as
    // it was found.
    struct Env {
        const char* name;
        std::string saved;
        bool had;
    } env[] = {{"HOME", "", false}, {"XDG_DATA_HOME", "", false}};
    // The value is copied because later setenv and unsetenv calls may invalidate the pointer
    // getenv returned.
    for (Env& e : env)
        if (const char* v = std::getenv(e.name)) e.saved = v, e.had = true;
    ::unsetenv("HOME");
    ::unsetenv("XDG_DATA_HOME");
    const std::string fallback = FileUtils::defaultWritablePath();
    ::setenv("XDG_DATA_HOME", writableDir.c_str(), 1);
    FileUtils::get().setWritablePath("");
    const std::string made = FileUtils::get().getWritablePath();
    // Restored before the checks, since a failing ASSERT leaves the test at once and would carry
    // the changed environment into later tests.
    for (Env& e : env)
        if (e.had) ::setenv(e.name, e.saved.c_str(), 1);
        else ::unsetenv(e.name);
    FileUtils::get().setWritablePath(writableDir);

    // rfind with position 0 matches only a prefix: "/tmp/x" gives 0, "/home/tmp" gives npos.
    EXPECT_NE(fallback.rfind("/tmp", 0), 0u) << fallback;
    EXPECT_NE(fallback.find("twins-care"), std::string::npos);
    struct stat st;
    ASSERT_EQ(::stat(made.c_str(), &st), 0) << made;
    // The mask drops the file type bits: a directory's 040700 becomes 0700, which is access for
    // the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}
