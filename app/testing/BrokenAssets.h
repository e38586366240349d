#pragma once
// Broken copies of some of the build's assets, for a soak that asks whether the game survives files
// a damaged install or a careless patch would give it: each chosen file is replaced, in a folder
// searched before the build's own, by an empty, truncated or garbage version, and a particle file
// also by a valid one that ends by itself. The game must log, play on and leak nothing.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class BrokenAssets {
public:
    enum class Kind { Empty, Truncated, Garbage, GarbageAfterHeader, FiniteParticles };
    static const char* kindName(Kind k);

    // `dir` is made and emptied here, and removed with this object.
    explicit BrokenAssets(std::string dir);
    ~BrokenAssets();
    BrokenAssets(const BrokenAssets&) = delete;
    BrokenAssets& operator=(const BrokenAssets&) = delete;

    // Replaces `share` of the files of `assetDir`, chosen from `seed`, throwing away the last
    // choice, and puts the folder first in the search paths (after the engine's reset, which
    // drops it).
    void breakShare(const std::string& assetDir, uint64_t seed, double share);

    // The files broken now (names as the game asks for them) and how.
    const std::map<std::string, Kind>& broken() const { return broken_; }
    bool isBroken(const std::string& file) const { return broken_.count(file) != 0; }
    // A file a broken one names (an atlas cut short in its page's name asks for a picture called
    // "Boy_Sw"): its absence is the broken file's doing, not the game's.
    bool namedByBroken(const std::string& file) const;
    const std::string& dir() const { return dir_; }

private:
    void listAssets(const std::string& assetDir);  // once per folder
    void breakFiles(const std::string& assetDir, uint64_t seed, double share);
    void searchFirst();  // the broken folder before every other

    std::string dir_;
    std::string listedDir_;
    std::vector<std::string> assets_;  // every file of the build's folder, relative to it
    std::map<std::string, Kind> broken_;
    std::vector<std::string> brokenTexts_;  // what the broken files that name others now hold
};

// A particle file that ends by itself after `seconds`, as a valid file may.
std::string withParticleDuration(std::string plist, float seconds);
