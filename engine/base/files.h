#pragma once
// Where files come from and go to: read-only resources found along search paths, and one
// writable directory for what the game saves.
#include <cstddef>
#include <string>
#include <vector>

namespace eng {

// Whether a symbolic link standing where a file is read may be followed.
enum class ReadLinks { Follow, Refuse };

// Reads a whole file without ever waiting on it: anything but a regular file (a FIFO, a device, a
// directory) is refused, and so is one of more than `maxBytes`, before anything is read. False
// with the reason in `why` ("it is a FIFO", "it is 52428800 bytes, more than ..."); the caller
// logs it.
bool readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string* why,
                     ReadLinks links = ReadLinks::Follow);

class FileUtils {
public:
    static FileUtils& get();

    void setSearchPaths(std::vector<std::string> paths) { searchPaths_ = std::move(paths); }
    void addSearchPath(const std::string& path) { searchPaths_.push_back(path); }
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Absolute path of a resource, an absolute path as given, or "" when no search path holds it.
    std::string fullPathForFilename(const std::string& file) const;
    bool isFileExist(const std::string& file) const;
    // Ends with '/'. Created on first use, private to the user (0700).
    std::string getWritablePath();
    // Where getWritablePath puts it unless told otherwise: under XDG_DATA_HOME, else the user's
    // home (from the account when HOME is unset).
    static std::string defaultWritablePath();
    void setWritablePath(const std::string& dir);

    // Every asset that was asked for and not found, once each; tests fail on any.
    void reportMissingAsset(const std::string& file);
    const std::vector<std::string>& missingAssets() const { return missing_; }
    void clearMissingAssets() { missing_.clear(); }
    // Takes one file off the list (a test that asked for it on purpose); whether it was there.
    bool forgetMissingAsset(const std::string& file);

    // Back to the build's asset folder as the one search path; the missing list is emptied.
    void reset();

private:
    FileUtils();
    std::vector<std::string> defaultSearchPaths_;
    std::vector<std::string> searchPaths_;
    std::string writable_;
    std::vector<std::string> missing_;
};

}  // namespace eng
