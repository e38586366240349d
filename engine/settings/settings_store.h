#pragma once
// The game's persistent key-value store: bools and ints by key, kept in one JSON file in the
// writable directory.
//
// Durability: every write replaces the whole file at once (temporary file, fsync, rename, fsync
// of the directory), so a crash or power cut leaves either the old store or the new one, never a
// half-written one. There is no explicit flush to forget.
//
// Bad files: a missing file is a fresh install. A file that is not a plain file of a sane size, or
// is no JSON object, is logged and read as a fresh install; a value that cannot be read costs only
// that value. Either way the file stays on disk untouched until the next write, which first keeps
// it aside as "<file>.corrupt" (then ".corrupt.2" ...), so nothing the player had is silently
// destroyed. Keys the game does not read as bools or 32-bit ints are logged and written back as
// they were.
//
// Threads: reads and writes may come from any thread (the host's callbacks write while the frame
// thread reads). Reads take a short lock and never wait for disk I/O.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace eng {

class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.json";

    static SettingsStore& get();

    // Absent keys read false and 0; a key stored with the other type reads as absent.
    bool getBoolForKey(const std::string& key);
    bool getBoolForKey(const std::string& key, bool fallback);
    int getIntegerForKey(const std::string& key);
    int getIntegerForKey(const std::string& key, int fallback);
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);
    // Every write is already on disk; kept so callers used to flushing have something to call.
    void flush() {}

    // Full path of the file (in the writable directory at first use); "" while waiting for one.
    std::string filePath();
    // Forgets what is in memory; the next access reads the file again (a restart, for tests).
    void reload();
    // Uses `path` instead of the writable directory's file from now on, read afresh. What was
    // written while the store waited for its file is written into it, over what it holds.
    void setFilePath(const std::string& path);
    // No file until setFilePath: for a platform whose folder comes with its start-up, after the
    // host may already have called back. Meanwhile writes stay in memory, and reads see them.
    void waitForFilePath();
    // How many writes reached the disk, and how many failed (logged).
    long writeCount() const;
    long failedWriteCount() const;

private:
    SettingsStore() = default;
    using Value = std::variant<bool, int>;
    void loadLocked();
    void store(const std::string& key, Value value);
    void write(std::string text, uint64_t generation);
    std::string serializeLocked() const;
    const Value* findLocked(const std::string& key);
    static std::filesystem::path asideName(const std::filesystem::path& path);

    mutable std::mutex mutex_;  // guards everything below except the file write itself
    std::map<std::string, Value> values_;
    // Keys of the file the game does not read (another type, an int past 32 bits), kept as written.
    std::map<std::string, std::string> kept_;
    bool loaded_ = false;
    bool keepCorrupt_ = false;  // the file on disk was unreadable: keep a copy before replacing it
    std::string path_;
    bool waiting_ = false;                // waitForFilePath: no file yet
    std::map<std::string, Value> early_;  // written while waiting
    uint64_t generation_ = 0;

    std::mutex fileMutex_;  // one writer at a time; a newer snapshot always lands last
    uint64_t writtenGeneration_ = 0;
    std::atomic<long> writes_{0}, failedWrites_{0};
};

}  // namespace eng
