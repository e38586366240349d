#include "engine/settings/settings_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/files.h"
#include "engine/base/journal.h"
#include "engine/base/log.h"
#include "engine/base/safe_write.h"
#include "engine/base/reset.h"

namespace fs = std::filesystem;

namespace eng {


SettingsStore& SettingsStore::get() {
    static SettingsStore* s = [] {
        auto* store = new SettingsStore;
        // Tests start from a store that knows nothing and reads its file again.
        addResetHook([store] {
            std::lock_guard<std::mutex> lock(store->mutex_);
            store->values_.clear();
            store->loaded_ = false;
            store->keepCorrupt_ = false;
            store->path_.clear();
        });
        return store;
    }();
    return *s;
}

std::string SettingsStore::filePath() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (path_.empty()) path_ = FileUtils::get().getWritablePath() + kFileName;
    return path_;
}

void SettingsStore::setFilePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    path_ = path;
    values_.clear();
    loaded_ = false;
    keepCorrupt_ = false;
}

void SettingsStore::reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    values_.clear();
    loaded_ = false;
    keepCorrupt_ = false;
}

long SettingsStore::writeCount() const { return writes_; }
long SettingsStore::failedWriteCount() const { return failedWrites_; }

void SettingsStore::loadLocked() {
    if (loaded_) return;
    loaded_ = true;
    values_.clear();
    if (path_.empty()) path_ = FileUtils::get().getWritablePath() + kFileName;

    std::error_code ec;
    if (!fs::exists(path_, ec)) {
        log("settings: no file at %s yet, starting as a fresh install", path_.c_str());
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
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        logError("settings: %s is not a settings file (malformed JSON); starting as a fresh install",
                 path_.c_str());
        keepCorrupt_ = true;
        return;
    }
    for (auto& [key, v] : doc.items()) {
        if (v.is_boolean())
            values_[key] = v.get<bool>();
        else if (v.is_number_integer())
            values_[key] = static_cast<int>(v.get<long long>());
        else
            logError("settings: ignoring \"%s\" in %s: not a bool or an int", key.c_str(), path_.c_str());
    }
}

const SettingsStore::Value* SettingsStore::findLocked(const std::string& key) {
    loadLocked();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool SettingsStore::getBoolForKey(const std::string& key) { return getBoolForKey(key, false); }

bool SettingsStore::getBoolForKey(const std::string& key, bool fallback) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = findLocked(key);
    return v && std::holds_alternative<bool>(*v) ? std::get<bool>(*v) : fallback;
}

int SettingsStore::getIntegerForKey(const std::string& key) { return getIntegerForKey(key, 0); }

int SettingsStore::getIntegerForKey(const std::string& key, int fallback) {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = findLocked(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : fallback;
}

bool SettingsStore::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    return findLocked(key) != nullptr;
}

std::string SettingsStore::serializeLocked() const {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, v] : values_) {
        if (std::holds_alternative<bool>(v))
            doc[key] = std::get<bool>(v);
        else
            doc[key] = std::get<int>(v);
    }
    return doc.dump(1) + "\n";
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) { store(key, value); }

void SettingsStore::setIntegerForKey(const std::string& key, int value) { store(key, value); }

void SettingsStore::store(const std::string& key, Value value) {
    std::string text;
    uint64_t gen;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        loadLocked();
        values_[key] = value;
        text = serializeLocked();
        gen = ++generation_;
    }
    Journal::get().record("setting", {{"key", key}, {"value", std::holds_alternative<bool>(value)
                                                               ? Json(std::get<bool>(value))
                                                               : Json(std::get<int>(value))}});
    write(std::move(text), gen);
}

void SettingsStore::deleteValueForKey(const std::string& key) {
    std::string text;
    uint64_t gen;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        loadLocked();
        if (!values_.erase(key)) return;
        text = serializeLocked();
        gen = ++generation_;
    }
    write(std::move(text), gen);
}

void SettingsStore::write(std::string text, uint64_t generation) {
    std::lock_guard<std::mutex> fileLock(fileMutex_);
    // Two threads may reach here out of order; the older snapshot must not win.
    if (generation <= writtenGeneration_) return;
    writtenGeneration_ = generation;

    fs::path path, keepAside;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        path = path_;
        if (keepCorrupt_) keepAside = path_ + ".corrupt", keepCorrupt_ = false;
    }
    std::error_code ec;
    if (!keepAside.empty()) {
        fs::rename(path, keepAside, ec);
        if (ec)
            logError("settings: cannot keep the unreadable %s aside: %s", path.c_str(), ec.message().c_str());
        else
            log("settings: kept the unreadable file as %s", keepAside.c_str());
    }
    if (!writeFileSafely(path, text, "settings")) {
        ++failedWrites_;
        return;
    }
    ++writes_;
}

}  // namespace eng
