// Writes every asset listed in the manifests into the output folder. Runs in every build, so it is
// incremental: an asset is made again only when its file is gone or its manifest line changed
// (the lines of the last run are kept in a state file beside the assets).
//
//   asset_gen OUT_DIR MANIFEST...
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "generator.h"

namespace fs = std::filesystem;

namespace gen {
namespace {
// Bumped when a writer changes what it makes, so every asset is made again.
constexpr const char* kGeneratorVersion = "6";
constexpr const char* kStateFile = ".asset_state";

// Writers register from constructors of static objects in other source files, and the order in
// which those files initialise is not fixed. Keeping the map inside a function means it is built
// on the first call, so it exists whichever registration runs first.
std::map<std::string, Writer>& writers() {
    static std::map<std::string, Writer> w;
    return w;
}

// Takes only digits on both sides of the first x: "64x32" gives w 64 and h 32, while "x32", "64x"
// and "64x32x8" are refused and end up as flags.
bool parseSize(const std::string& tok, int& w, int& h) {
    auto x = tok.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= tok.size()) return false;
    for (std::size_t i = 0; i < tok.size(); ++i)
        if (i != x && !std::isdigit(static_cast<unsigned char>(tok[i]))) return false;
    w = std::stoi(tok.substr(0, x));
    h = std::stoi(tok.substr(x + 1));
    return w > 0 && h > 0;
}

// A word like "0.5s"; anything else (such as "style=stars") leaves `s` as it was.
bool parseSeconds(const std::string& tok, float& s) {
    if (tok.size() < 2 || tok.back() != 's') return false;
    char* end = nullptr;
    std::string num = tok.substr(0, tok.size() - 1);
    float v = std::strtof(num.c_str(), &end);
    // For "style=stars" the number stops at the first letter, so end is not at the terminator and
    // the word is refused. Writing the test as !(v > 0) turns away NaN as well as zero and
    // negatives.
    if (!end || *end != 0 || !(v > 0)) return false;
    s = v;
    return true;
}

bool readManifest(const std::string& path, std::vector<Entry>& out) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "asset_gen: cannot read manifest %s\n", path.c_str());
        return false;
    }
    std::string line;
    int number = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        ++number;
        // A # starts a comment anywhere on the line, even inside a word, so no value can contain
        // one; colours are therefore written as bare hex digits.
        auto hash = line.find('#');
        std::string body = hash == std::string::npos ? line : line.substr(0, hash);
        std::istringstream words(body);
        Entry e;
        if (!(words >> e.file)) continue;
        e.source = path + ":" + std::to_string(number);
        std::string tok;
        while (words >> tok) {
            if (parseSize(tok, e.width, e.height) || parseSeconds(tok, e.seconds)) continue;
            // Splits at the first =, so a value may itself contain =. A key given twice keeps its
            // last value.
            if (auto eq = tok.find('='); eq != std::string::npos) e.values[tok.substr(0, eq)] = tok.substr(eq + 1);
            else e.flags.push_back(tok);
        }
        // The line is rebuilt from its parsed parts, so changing spacing, comments or the order of
        // key=value pairs does not remake an asset; reordering flags does. For example, "a.png
        // 64x32 light color=ff0000 # x" becomes "a.png 64x32 0 light color=ff0000".
        std::ostringstream norm;
        norm << e.file << ' ' << e.width << 'x' << e.height << ' ' << e.seconds;
        for (auto& f : e.flags) norm << ' ' << f;
        for (auto& [k, v] : e.values) norm << ' ' << k << '=' << v;
        e.line = norm.str();
        // Entries without a writer stop here, which is why the workers in main can dereference
        // writerFor's result without checking it.
        if (!writerFor(e.extension())) {
            std::fprintf(stderr, "%s: no writer for .%s files (%s)\n", e.source.c_str(), e.extension().c_str(),
                         e.file.c_str());
            ok = false;
            continue;
        }
        out.push_back(std::move(e));
    }
    return ok;
}

std::map<std::string, std::string> readState(const fs::path& file) {
    std::map<std::string, std::string> state;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        auto tab = line.find('\t');
        if (tab != std::string::npos) state[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return state;
}
}  // namespace

bool Entry::has(const std::string& flag) const { return std::find(flags.begin(), flags.end(), flag) != flags.end(); }

std::string Entry::value(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

std::string Entry::extension() const {
    auto dot = file.rfind('.');
    std::string ext = dot == std::string::npos ? "" : file.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

WriterRegistration::WriterRegistration(std::initializer_list<const char*> extensions, Writer writer) {
    for (const char* ext : extensions) writers()[ext] = writer;
}

const Writer* writerFor(const std::string& extension) {
    auto it = writers().find(extension);
    // The pointer leads into the map itself; std::map does not move its elements, so it stays good
    // when more writers are added.
    return it == writers().end() ? nullptr : &it->second;
}

uint32_t stableHash(const std::string& s) {
    uint32_t h = 2166136261u;  // FNV-1a
    // The bytes are read as unsigned char so that those above 127 hash alike whether or not plain
    // char is signed. The multiplication is meant to wrap at 32 bits.
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace gen

int main(int argc, char** argv) {
    using namespace gen;
    if (argc < 3) {
        std::fprintf(stderr, "usage: asset_gen OUT_DIR MANIFEST...\n");
        return 2;
    }
    fs::path out = argv[1];
    std::error_code ec;
    fs::create_directories(out, ec);

    std::vector<Entry> entries;
    bool ok = true;
    // readManifest stands before && ok so that later manifests are still read after one fails, and
    // all their messages appear in one run.
    for (int i = 2; i < argc; ++i) ok = readManifest(argv[i], entries) && ok;
    // Holds pointers into entries, so that vector must not grow from here on. One entry per name
    // also keeps two workers from writing the same file.
    std::map<std::string, const Entry*> byName;
    for (const Entry& e : entries) {
        // The first listing wins. An identical repeat passes silently; a different one fails the
        // run, though the first is still made.
        auto [it, fresh] = byName.emplace(e.file, &e);
        if (!fresh && it->second->line != e.line) {
            std::fprintf(stderr, "%s: %s is listed again, differently, at %s\n", e.source.c_str(), e.file.c_str(),
                         it->second->source.c_str());
            ok = false;
        }
    }

    auto state = readState(out / kStateFile);
    std::vector<const Entry*> todo;
    for (auto& [name, e] : byName) {
        auto it = state.find(name);
        std::string sig = std::string(kGeneratorVersion) + " " + e->line;
        if (it == state.end() || it->second != sig || !fs::exists(out / name, ec)) todo.push_back(e);
    }

    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex doneMutex;
    std::vector<std::string> done;
    auto work = [&] {
        for (std::size_t i; (i = next++) < todo.size();) {
            const Entry& e = *todo[i];
            fs::path target = out / e.file;
            fs::create_directories(target.parent_path(), ec);
            // Written beside and renamed, so a build stopped half way leaves no broken asset.
            std::string tmp = target.string() + ".part";
            if ((*writerFor(e.extension()))(e, tmp)) {
                fs::rename(tmp, target);
                std::lock_guard<std::mutex> lock(doneMutex);
                done.push_back(e.file);
            } else {
                std::fprintf(stderr, "%s: cannot make %s\n", e.source.c_str(), e.file.c_str());
                fs::remove(tmp);
                failed = true;
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1.
    unsigned threads = std::max(1u, std::min(std::thread::hardware_concurrency(), 16u));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads && t < todo.size(); ++t) pool.emplace_back(work);
    // After the joins no worker is left, so done can be read below without the mutex.
    for (auto& t : pool) t.join();

    // The state lists what exists now and from which line; entries that failed are left out so the
    // next build tries them again.
    for (const std::string& name : done) state[name] = std::string(kGeneratorVersion) + " " + byName[name]->line;
    std::ofstream st(out / kStateFile, std::ios::trunc);
    // Names no longer in a manifest drop out of the state, but their files stay on disk.
    for (auto& [name, sig] : state)
        if (byName.count(name)) st << name << '\t' << sig << '\n';
    if (!todo.empty())
        std::printf("asset_gen: made %zu of %zu assets in %s\n", done.size(), byName.size(), out.c_str());
    return ok && !failed ? 0 : 1;
}
