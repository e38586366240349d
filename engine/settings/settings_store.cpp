/*
 * Keeps bool and int settings in memory, loads them from one JSON file on first access, and has
 * the setters rewrite that file whole. Under mutex_, a setter updates the maps and takes a text
 * snapshot with a generation number; once that lock is released, write() puts the snapshot on disk
 * under fileMutex_. Values that parse but fit neither type travel through kept_ as raw text.
 * Between waitForFilePath() and setFilePath() nothing is read or written: early_ collects what is
 * set and is then laid over the file's contents. Methods whose names end in Locked expect the
 * caller to hold mutex_.
 */
#include "engine/settings/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/journal.h"
#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/base/safe_write.h"

namespace fs = std::filesystem;

namespace eng {

SettingsStore& SettingsStore::get() {
    // The store is never deleted, so the pointer captured by the reset hook stays valid for the
    // life of the program.
    static SettingsStore* s = [] {
        auto* store = new SettingsStore;
        // Tests start from a store that knows nothing and reads its file again.
        addResetHook([store] {
            // The generation counters are not reset: if generation_ alone went back, write() would
            // take new snapshots for old ones and drop them.
            std::lock_guard<std::mutex> lock(store->mutex_);
            store->values_.clear();
            store->kept_.clear();
            store->loaded_ = false;
            store->keepCorrupt_ = false;
            store->path_.clear();
            store->waiting_ = false;
            store->early_.clear();
        });
        return store;
    }();
    return *s;
}

std::string SettingsStore::filePath() {
    std::lock_guard<std::mutex> lock(mutex_);
    // While the store waits for its path this returns an empty string instead of settling on the
    // default location.
    if (path_.empty() && !waiting_) path_ = FileUtils::get().getWritablePath() + kFileName;
    return path_;
}

// Values set during the wait win over those in the file, and keys found only in the file survive.
// With a file holding a=1 and b=2 and an early b=5, the text written is a=1, b=5. With nothing set
// early, the file is read only at the next access.
void SettingsStore::setFilePath(const std::string& path) {
    std::string text;
    uint64_t gen = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        path_ = path;
        waiting_ = false;
        loaded_ = false;
        keepCorrupt_ = false;
        if (early_.empty()) return;
        // Loading clears values_, which still holds the early settings, so they are put back from
        // early_ afterwards.
        loadLocked();
        for (auto& [key, value] : early_) values_[key] = value, kept_.erase(key);
        early_.clear();
        text = serializeLocked();
        gen = ++generation_;
    }
    log("settings: what was written before the start goes into %s", path.c_str());
    // This must run after the lock above is released, because write() takes mutex_ itself and the
    // mutex is not recursive.
    write(std::move(text), gen);
}

void SettingsStore::waitForFilePath() {
    std::lock_guard<std::mutex> lock(mutex_);
    path_.clear();
    waiting_ = true;
    values_.clear();
    kept_.clear();
    early_.clear();
    // Marking the store as loaded makes loadLocked() return at once, so no getter or setter picks
    // a default path during the wait.
    loaded_ = true;  // nothing to read yet
    keepCorrupt_ = false;
}

// Only forgets what is in memory; the next access reads the file again through loadLocked().
void SettingsStore::reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (waiting_) return;  // nothing on disk: what is in memory is all there is
    values_.clear();
    kept_.clear();
    loaded_ = false;
    keepCorrupt_ = false;
}

long SettingsStore::writeCount() const { return writes_; }
long SettingsStore::failedWriteCount() const { return failedWrites_; }

namespace {

constexpr std::uintmax_t kMaxStoreBytes = 1u << 20;  // a real store is a few hundred bytes

std::size_t skipSpace(const std::string& s, std::size_t i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return i;
}

// The end of the JSON string starting at s[i] ('"'), one past its closing quote; npos if open.
std::size_t stringEnd(const std::string& s, std::size_t i) {
    for (++i; i < s.size(); ++i) {
        // Steps over the escaped character, so the quote in \" does not end the string.
        if (s[i] == '\\') ++i;
        else if (s[i] == '"') return i + 1;
    }
    return std::string::npos;
}

// Splits a top-level JSON object into its members' raw texts, so that one value the parser
// cannot take (a number past any double, say) does not cost the others. False when the text is
// not an object at all.
bool splitMembers(const std::string& s, std::vector<std::pair<std::string, std::string>>& out) {
    // As an example, {"a": 1e999, "b": true} gives the pairs a, 1e999 and b, true. Only keys are
    // parsed here; each value is cut out as text and judged later by loadLocked().
    std::size_t i = skipSpace(s, 0);
    if (i >= s.size() || s[i] != '{') return false;
    i = skipSpace(s, i + 1);
    if (i < s.size() && s[i] == '}') return skipSpace(s, i + 1) == s.size();
    while (i < s.size()) {
        if (s[i] != '"') return false;
        std::size_t keyEnd = stringEnd(s, i);
        if (keyEnd == std::string::npos) return false;
        // Parsing the key decodes its escapes, so it matches the plain strings callers pass in.
        nlohmann::json key = nlohmann::json::parse(s.substr(i, keyEnd - i), nullptr, false);
        if (!key.is_string()) return false;
        i = skipSpace(s, keyEnd);
        if (i >= s.size() || s[i] != ':') return false;
        std::size_t start = i = skipSpace(s, i + 1);
        // Commas and closing braces end a value only at depth 0, so [1,2] or {"x":1} stays in one
        // piece.
        int depth = 0;
        for (; i < s.size(); ++i) {
            char c = s[i];
            if (c == '"') {
                i = stringEnd(s, i);
                if (i == std::string::npos) return false;
                // Steps back onto the closing quote because the loop's own increment then moves
                // past it. Skipping whole strings keeps brackets and commas inside them from being
                // counted.
                --i;
            } else if (c == '{' || c == '[') {
                ++depth;
            } else if ((c == '}' || c == ']') && depth > 0) {
                --depth;
            } else if ((c == ',' || c == '}') && depth == 0) {
                break;
            }
        }
        if (i >= s.size()) return false;
        std::string value = s.substr(start, i - start);
        while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.pop_back();
        out.emplace_back(key.get<std::string>(), value);
        // Only white space may follow the closing brace; anything else makes the whole text
        // malformed.
        if (s[i] == '}') return skipSpace(s, i + 1) == s.size();
        i = skipSpace(s, i + 1);
    }
    // Reached when the text ends right after the opening brace or after a comma.
    return false;
}

}  // namespace

void SettingsStore::loadLocked() {
    if (loaded_) return;
    // Set before reading, so a missing or unreadable file is not tried again on every access;
    // reload() or setFilePath() allows another attempt.
    loaded_ = true;
    values_.clear();
    kept_.clear();
    if (path_.empty()) path_ = FileUtils::get().getWritablePath() + kFileName;

    // Never opened unless it is a plain file of a sane size: a FIFO would block the start for good.
    std::error_code ec;
    // The link itself is examined, not its target, so a symbolic link fails the plain file test
    // below.
    const auto status = fs::symlink_status(path_, ec);
    if (ec || !fs::exists(status)) {
        log("settings: no file at %s yet, starting as a fresh install", path_.c_str());
        return;
    }
    if (!fs::is_regular_file(status) || fs::file_size(path_, ec) > kMaxStoreBytes || ec) {
        logError("settings: %s is not a plain settings file of a sane size; starting as a fresh install",
                 path_.c_str());
        // Nothing is moved yet: the flag tells the next write() to rename this file before putting
        // a new one in its place.
        keepCorrupt_ = true;
        return;
    }
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        logError("settings: cannot read %s; starting as a fresh install", path_.c_str());
        keepCorrupt_ = true;
        return;
    }
    std::vector<std::pair<std::string, std::string>> members;
    // An empty file fails here too, since it holds no object.
    if (!splitMembers(text.str(), members)) {
        logError("settings: %s is not a settings file (malformed JSON); starting as a fresh install", path_.c_str());
        keepCorrupt_ = true;
        return;
    }
    for (auto& [key, raw] : members) {
        nlohmann::json v = nlohmann::json::parse(raw, nullptr, /*allow_exceptions=*/false);
        if (v.is_discarded()) {
            // The original goes aside at the next write, with this value as it was.
            logError("settings: cannot read the value of \"%s\" in %s; the file will be kept aside", key.c_str(),
                     path_.c_str());
            keepCorrupt_ = true;
        } else if (v.is_boolean()) {
            values_[key] = v.get<bool>();
        } else if (v.is_number_integer() && v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX &&
                   !(v.is_number_unsigned() && v.get<unsigned long long>() > INT32_MAX)) {
            // The unsigned test above is needed because 18446744073709551615 turns into -1 as a
            // long long and would pass the range check. 2147483648 is one past the largest int and
            // goes to kept_ instead.
            values_[key] = static_cast<int>(v.get<long long>());
        } else {
            // Not ours to read, but not ours to lose either: written back as it stands.
            logError("settings: \"%s\" in %s is not a bool or an int the game reads; kept as it is", key.c_str(),
                     path_.c_str());
            kept_[key] = raw;
        }
    }
}

// The pointer leads into values_, so it may be used only while the caller still holds mutex_.
const SettingsStore::Value* SettingsStore::findLocked(const std::string& key) {
    loadLocked();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool SettingsStore::getBoolForKey(const std::string& key) { return getBoolForKey(key, false); }

bool SettingsStore::getBoolForKey(const std::string& key, bool fallback) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = findLocked(key);
    // Types are not converted: a key stored as the int 1 gives the fallback here, not true.
    return v && std::holds_alternative<bool>(*v) ? std::get<bool>(*v) : fallback;
}

int SettingsStore::getIntegerForKey(const std::string& key) { return getIntegerForKey(key, 0); }

int SettingsStore::getIntegerForKey(const std::string& key, int fallback) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = findLocked(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : fallback;
}

// A key whose value sits only in kept_ counts as absent, as it does for the getters.
bool SettingsStore::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return findLocked(key) != nullptr;
}

std::string SettingsStore::serializeLocked() const {
    // Written by hand, not through a JSON document, so kept values go back exactly as they were.
    std::map<std::string, std::string> members(kept_.begin(), kept_.end());
    // Typed values go in after the kept texts, so they win when a key is in both maps. The ordered
    // map also makes the output sorted by key, whatever order the settings were made in.
    for (auto& [key, v] : values_)
        members[key] =
            std::holds_alternative<bool>(v) ? (std::get<bool>(v) ? "true" : "false") : std::to_string(std::get<int>(v));
    if (members.empty()) return "{}\n";
    // Starting with the single brace lets the loop tell the first member, which gets no comma, by
    // the length of the text.
    std::string out = "{";
    for (auto& [key, value] : members)
        out += (out.size() > 1 ? ",\n " : "\n ") + nlohmann::json(key).dump() + ": " + value;
    return out + "\n}\n";
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) { store(key, value); }

void SettingsStore::setIntegerForKey(const std::string& key, int value) { store(key, value); }

void SettingsStore::store(const std::string& key, Value value) {
    std::string text;
    uint64_t gen = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        loadLocked();
        values_[key] = value;
        // A new typed value replaces any raw text held under the same key.
        kept_.erase(key);
        // values_ already has the value, so getters see it during the wait; early_ remembers it
        // for setFilePath().
        if (waiting_) early_[key] = value;
        else text = serializeLocked(), gen = ++generation_;
    }
    Journal::get().record("setting", {{"key", key},
                                      {"value", std::holds_alternative<bool>(value) ? Json(std::get<bool>(value))
                                                                                    : Json(std::get<int>(value))}});
    // gen is still 0 when the value only went into early_, and then there is nothing to write.
    if (gen) write(std::move(text), gen);
}

void SettingsStore::deleteValueForKey(const std::string& key) {
    std::string text;
    uint64_t gen;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        loadLocked();
        if (!values_.erase(key) + kept_.erase(key)) return;
        if (waiting_) {
            // Without this, setFilePath() would bring the deleted value back.
            early_.erase(key);
            return;
        }
        // Text and number are taken under one lock, so a higher generation always means a later
        // state of the store.
        text = serializeLocked();
        gen = ++generation_;
    }
    write(std::move(text), gen);
}

// "<file>.corrupt", then "<file>.corrupt.2" and on: an earlier bad file is never replaced by a
// later one. Past the last number the last one is reused.
fs::path SettingsStore::asideName(const fs::path& path) {
    constexpr int kMaxKept = 99;
    std::error_code ec;
    for (int n = 1; n <= kMaxKept; ++n) {
        fs::path candidate = path.string() + ".corrupt" + (n == 1 ? "" : "." + std::to_string(n));
        // If .corrupt and .corrupt.2 exist, .corrupt.3 is returned. A dangling link counts as
        // taken, because links are not followed.
        if (!fs::exists(fs::symlink_status(candidate, ec)) || n == kMaxKept) return candidate;
    }
    return path.string() + ".corrupt";
}

// Call this without holding mutex_. The lock order is fileMutex_ first, then mutex_ briefly, so
// getters need not wait for the disk.
void SettingsStore::write(std::string text, uint64_t generation) {
    std::lock_guard<std::mutex> fileLock(fileMutex_);
    // Two threads may reach here out of order; the older snapshot must not win.
    if (generation <= writtenGeneration_) return;
    // Recorded before the attempt, so a failed write is not repeated; the next change writes the
    // full store under a new number.
    writtenGeneration_ = generation;

    fs::path path, keepAside;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        path = path_;
        // The flag is cleared as it is read, so later writes replace the file without setting
        // another copy aside.
        if (keepCorrupt_) keepAside = asideName(path_), keepCorrupt_ = false;
    }
    std::error_code ec;
    if (!keepAside.empty()) {
        // The rename has to come before the write below, which puts the new text at the same path.
        fs::rename(path, keepAside, ec);
        if (ec) logError("settings: cannot keep the unreadable %s aside: %s", path.c_str(), ec.message().c_str());
        else log("settings: kept the unreadable file as %s", keepAside.c_str());
    }
    if (!writeFileSafely(path, text, "settings")) {
        ++failedWrites_;
        return;
    }
    ++writes_;
}

}  // namespace eng
