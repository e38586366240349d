#pragma once
// The game's persistent key-value store: bools and ints by key, kept in one JSON file in the
// writable directory.
//
// Durability: every write replaces the whole file at once (temporary file, fsync, rename, fsync
// of the directory), so a crash or power cut leaves either the old store or the new one, never a
// half-written one. There is no explicit flush to forget.
//
// Bad files: a missing file is a fresh install; an unreadable or malformed one is logged and also
// read as a fresh install, but it stays on disk untouched until the next write, which first keeps
// it aside as "<file>.corrupt" so nothing the player had is silently destroyed.
//
// Threads: reads and writes may come from any thread (the host's callbacks write while the frame
// thread reads). Reads take a short lock and never wait for disk I/O.
#include <atomic>
#include <cstdint>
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

    // Full path of the file (in the writable directory at first use).
    std::string filePath();
    // Forgets what is in memory; the next access reads the file again (a restart, for tests).
    void reload();
    // Uses `path` instead of the writable directory's file from now on (tools, tests).
    void setFilePath(const std::string& path);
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

    mutable std::mutex mutex_;  // guards everything below except the file write itself
    std::map<std::string, Value> values_;
    bool loaded_ = false;
    bool keepCorrupt_ = false;  // the file on disk was unreadable: keep a copy before replacing it
    std::string path_;
    uint64_t generation_ = 0;

    std::mutex fileMutex_;  // one writer at a time; a newer snapshot always lands last
    uint64_t writtenGeneration_ = 0;
    std::atomic<long> writes_{0}, failedWrites_{0};
};

}  // namespace eng
