#include "app/testing/BrokenAssets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace fs = std::filesystem;

namespace {

// Enough of a file's start for its decoder to take it for what it claims to be (a PNG's signature
// and header chunk, a JPEG's first segments, a plist's prologue) before the garbage begins.
constexpr std::size_t kHeaderBytes = 64;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool isParticleFile(const std::string& name) { return fs::path(name).extension() == ".plist"; }

// Files that give the names of others: atlases their pages, skeletons their atlases, particle
// files their pictures.
bool namesOthers(const std::string& name) {
    std::string ext = fs::path(name).extension().string();
    return ext == ".atlas" || ext == ".json" || ext == ".plist";
}

}  // namespace

const char* BrokenAssets::kindName(Kind k) {
    switch (k) {
    case Kind::Empty: return "empty";
    case Kind::Truncated: return "truncated";
    case Kind::Garbage: return "garbage";
    case Kind::GarbageAfterHeader: return "garbage after its header";
    case Kind::FiniteParticles: return "particles that end";
    }
    return "?";
}

BrokenAssets::BrokenAssets(std::string dir) : dir_(std::move(dir)) {
    if (!dir_.empty() && dir_.back() != '/') dir_ += '/';
}

BrokenAssets::~BrokenAssets() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string withParticleDuration(std::string plist, float seconds) {
    const std::string key = "<key>duration</key><real>";
    auto at = plist.find(key);
    if (at == std::string::npos) return plist;
    at += key.size();
    return plist.replace(at, plist.find('<', at) - at, std::to_string(seconds));
}

bool BrokenAssets::namedByBroken(const std::string& file) const {
    if (file.empty()) return false;
    // Named by its base name, or by a path beside the broken file.
    std::string base = fs::path(file).filename().string();
    return std::any_of(brokenTexts_.begin(), brokenTexts_.end(),
                       [&](const std::string& text) { return text.find(base) != std::string::npos; });
}

void BrokenAssets::breakShare(const std::string& assetDir, uint64_t seed, double share) {
    listAssets(assetDir);
    breakFiles(assetDir, seed, share);
    searchFirst();
}

void BrokenAssets::listAssets(const std::string& assetDir) {
    if (assetDir == listedDir_) return;
    listedDir_ = assetDir;
    assets_.clear();
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(assetDir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec)) assets_.push_back(fs::relative(it->path(), assetDir, ec).generic_string());
    std::sort(assets_.begin(), assets_.end());  // the same seed breaks the same files on any file system
}

void BrokenAssets::breakFiles(const std::string& assetDir, uint64_t seed, double share) {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    fs::create_directories(dir_, ec);
    if (ec) eng::logError("broken assets: cannot make %s: %s", dir_.c_str(), ec.message().c_str());
    broken_.clear();
    brokenTexts_.clear();

    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    auto below = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    for (const std::string& name : assets_) {
        if (unit(rng) >= share) continue;
        // A particle file ends by itself as often as it is broken: that is the case a scene
        // holding an emitter has to live with.
        bool particles = isParticleFile(name);
        Kind kind = particles && unit(rng) < 0.5 ? Kind::FiniteParticles : static_cast<Kind>(below(4));
        std::string bytes = readAll(fs::path(assetDir) / name);
        switch (kind) {
        case Kind::Empty: bytes.clear(); break;
        case Kind::Truncated: bytes.resize(bytes.size() > 1 ? below(bytes.size() - 1) + 1 : 0); break;
        case Kind::Garbage:
        case Kind::GarbageAfterHeader:
            for (std::size_t i = kind == Kind::Garbage ? 0 : std::min(kHeaderBytes, bytes.size() / 2); i < bytes.size();
                 ++i)
                bytes[i] = static_cast<char>(below(256));
            break;
        case Kind::FiniteParticles:
            bytes = withParticleDuration(bytes, 0.05f + static_cast<float>(unit(rng)) * 1.5f);
            break;
        }
        fs::path out = fs::path(dir_) / name;
        fs::create_directories(out.parent_path(), ec);
        std::ofstream(out, std::ios::binary) << bytes;
        broken_[name] = kind;
        if (namesOthers(name) && kind != Kind::Empty) brokenTexts_.push_back(std::move(bytes));
    }
}

void BrokenAssets::searchFirst() {
    auto& files = eng::FileUtils::get();
    std::vector<std::string> paths = files.getSearchPaths();
    paths.erase(std::remove(paths.begin(), paths.end(), dir_), paths.end());
    paths.insert(paths.begin(), dir_);
    files.setSearchPaths(paths);
}
