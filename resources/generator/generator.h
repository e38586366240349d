#pragma once
// The asset generator's shared pieces. Every manifest line becomes an Entry; the writer registered
// for the file's extension makes the file. A new kind of asset is one more .cpp in this folder that
// registers its writer:
//   static gen::WriterRegistration reg({"plist"}, [](const gen::Entry& e, const std::string& path) { ... });
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace gen {

struct Entry {
    std::string file;                           // name as the game loads it
    int width = 0, height = 0;                  // from "WxH"
    float seconds = 0;                          // from "1.5s"
    std::vector<std::string> flags;             // bare words: transparent, overlay, light ...
    std::map<std::string, std::string> values;  // key=value pairs
    std::string line;                           // the manifest line, which decides when to remake it
    std::string source;                         // manifest file and line number, for messages

    bool has(const std::string& flag) const;
    std::string value(const std::string& key, const std::string& fallback = "") const;
    std::string extension() const;  // lower case, without the dot
};

// Writes the asset to `path`; false (with a message on stderr) when it cannot.
using Writer = std::function<bool(const Entry&, const std::string& path)>;

struct WriterRegistration {
    WriterRegistration(std::initializer_list<const char*> extensions, Writer writer);
};

const Writer* writerFor(const std::string& extension);

// A stable 32-bit hash of a name, so colours and tones stay the same from build to build.
uint32_t stableHash(const std::string& s);

}  // namespace gen
