/*
 * Turns a skeleton's JSON text and its atlas text into one SkeletonData that playing skeletons
 * share through a mutex-guarded cache. A load looks in the cache first, then parses the atlas,
 * then the JSON, and last fetches the page texture. The order matters: attachments copy their
 * rectangles from the parsed atlas, slots refer to bones by index, and animations refer to both by
 * index. Bad input is mostly logged and replaced by a default or left out, so a load still ends
 * with at least one bone. Cached entries go when nothing else holds them or when the whole cache
 * is cleared.
 */
#include "engine/skeleton/skeleton_data.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/render/texture.h"

namespace eng {

namespace {

using nlohmann::json;

// Gives the fallback for a missing key, for a value that is no number (a string "5" or null) and
// when j itself is no object, so callers may pass any JSON value without checking it first.
float num(const json& j, const char* key, float fallback) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

// Works as num() does for strings: an explicit null or a number reads as the fallback, just like
// an absent key.
std::string str(const json& j, const char* key, const std::string& fallback = "") {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Takes eight hex digits in the order red, green, blue, alpha: "ff8000ff" becomes 255, 128, 0,
// 255, each cast to uint8_t keeping the low byte of its shift. Text of another length gives the
// default Color4B.
Color4B parseColor(const std::string& hex) {
    if (hex.size() != 8) return {};
    unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
    return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

bool readText(const std::string& file, std::string& out) {
    std::string path = FileUtils::get().fullPathForFilename(file);
    if (path.empty()) {
        FileUtils::get().reportMissingAsset(file);
        return false;
    }
    // A skeleton or atlas is tens of kilobytes; past this it is no file of ours.
    constexpr std::size_t kMaxTextBytes = 4u << 20;
    std::string why;
    if (!readRegularFile(path, kMaxTextBytes, out, &why)) {
        logError("skeleton: cannot read %s: %s", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

// Appends bones in file order, so a bone's place in d.bones is the index that slots and timelines
// store later.
void readBones(SkeletonData& d, const json& bones, const std::string& name, float scale) {
    if (!bones.is_array()) return;
    for (const json& b : bones) {
        BoneData bone;
        bone.name = str(b, "name");
        std::string parent = str(b, "parent");
        if (!parent.empty()) {
            // Only the bones read so far are in d.bones, so a parent listed after its child counts
            // as unknown here.
            bone.parent = d.findBone(parent);
            if (bone.parent < 0) {
                logError("skeleton %s: bone %s names the unknown parent %s (put under the root)", name.c_str(),
                         bone.name.c_str(), parent.c_str());
                bone.parent = 0;
            }
        } else if (!d.bones.empty()) {
            bone.parent = 0;  // only the first bone may stand alone
        }
        // Lengths take the load scale here, once; the rotation and the bone's own scale factors
        // are no lengths and stay as written.
        bone.x = num(b, "x", 0) * scale;
        bone.y = num(b, "y", 0) * scale;
        bone.rotation = num(b, "rotation", 0);
        bone.scaleX = num(b, "scaleX", 1);
        bone.scaleY = num(b, "scaleY", 1);
        d.bones.push_back(bone);
    }
}

void readSlots(SkeletonData& d, const json& root, const std::string& name, float scale) {
    // When the key is absent the reference binds to a temporary null value, which lives as long as
    // the reference does; the is_array test then ends the function quietly.
    const json& slots = root.contains("slots") ? root["slots"] : json();
    const json& atts = root.contains("attachments") ? root["attachments"] : json();
    if (!slots.is_array()) return;
    for (const json& s : slots) {
        SlotData slot;
        slot.name = str(s, "name");
        std::string bone = str(s, "bone");
        slot.bone = d.findBone(bone);
        if (slot.bone < 0) {
            logError("skeleton %s: slot %s names the unknown bone %s (left out)", name.c_str(), slot.name.c_str(),
                     bone.c_str());
            // A slot left out takes no index, so positions in d.slots can differ from those in the
            // file. Timelines therefore look slots up by name, and one that moves this slot is
            // logged as unknown too.
            continue;
        }
        slot.attachment = str(s, "attachment");
        slot.color = parseColor(str(s, "color", "ffffffff"));
        if (atts.is_object() && atts.contains(slot.name) && atts[slot.name].is_object()) {
            for (auto& [attName, a] : atts[slot.name].items()) {
                AttachmentData att;
                att.name = attName;
                // Without a "region" the attachment's own name is looked up in the atlas, so the
                // two need spelling out only when they differ.
                att.region = str(a, "region", attName);
                att.x = num(a, "x", 0) * scale;
                att.y = num(a, "y", 0) * scale;
                att.width = num(a, "width", 0) * scale;
                att.height = num(a, "height", 0) * scale;
                att.rotation = num(a, "rotation", 0);
                auto r = d.atlas.regions.find(att.region);
                // The rectangle stays in page pixels while width and height above were scaled: at
                // load scale 0.5 a 300 x 280 picture is drawn at 150 x 140 but still cut from 300
                // x 280 pixels.
                if (r != d.atlas.regions.end()) att.regionRect = r->second.rect;
                else
                    logError("skeleton %s: the atlas has no region %s (attachment %s not drawn)", name.c_str(),
                             att.region.c_str(), attName.c_str());
                slot.attachments[attName] = att;
            }
        }
        d.slots.push_back(std::move(slot));
    }
}

std::vector<BoneKey> readKeys(const json& keys, BoneTimeline::Kind kind, float scale) {
    std::vector<BoneKey> out;
    if (!keys.is_array()) return out;
    for (const json& k : keys) {
        BoneKey key;
        key.time = num(k, "time", 0);
        if (kind == BoneTimeline::Kind::Rotate) {
            // A rotate key keeps its angle in x and leaves y at 0; angles are not lengths, so the
            // load scale does not touch them.
            key.x = num(k, "angle", 0);
        } else {
            // An axis the key leaves out must change nothing: scale keys multiply the setup pose,
            // so theirs is 1, while translate keys are added, so theirs is 0. At load scale 0.5, a
            // translate key with only x = 20 gives (10, 0), and a scale key with only x = 1.2
            // gives (1.2, 1).
            float fallback = kind == BoneTimeline::Kind::Scale ? 1 : 0;
            float s = kind == BoneTimeline::Kind::Translate ? scale : 1;
            key.x = num(k, "x", fallback) * s;
            key.y = num(k, "y", fallback) * s;
        }
        out.push_back(key);
    }
    // Files may list keys in any order, but timelines promise them sorted by time. The stable sort
    // keeps keys of equal time in file order.
    std::stable_sort(out.begin(), out.end(), [](const BoneKey& a, const BoneKey& b) { return a.time < b.time; });
    return out;
}

void readAnimations(SkeletonData& d, const json& anims, const std::string& name, float scale) {
    if (!anims.is_object()) return;
    for (auto& [animName, a] : anims.items()) {
        AnimationData anim;
        anim.name = animName;
        // Collects the latest key time over all kept bone and slot timelines. With rotate keys
        // ending at 0.5 and slot keys ending at 0.9 it is 0.9, which becomes the duration when the
        // file gives none.
        float last = 0;
        if (a.contains("bones") && a["bones"].is_object()) {
            for (auto& [boneName, tl] : a["bones"].items()) {
                int bone = d.findBone(boneName);
                if (bone < 0) {
                    logError("skeleton %s: animation %s moves the unknown bone %s", name.c_str(), animName.c_str(),
                             boneName.c_str());
                    continue;
                }
                const std::pair<const char*, BoneTimeline::Kind> kinds[] = {
                    {"rotate", BoneTimeline::Kind::Rotate},
                    {"translate", BoneTimeline::Kind::Translate},
                    {"scale", BoneTimeline::Kind::Scale},
                };
                for (auto& [key, kind] : kinds) {
                    if (!tl.is_object() || !tl.contains(key)) continue;
                    BoneTimeline t{kind, bone, readKeys(tl[key], kind, scale)};
                    // Empty timelines are dropped here, which also makes the back() below valid.
                    if (t.keys.empty()) continue;
                    last = std::max(last, t.keys.back().time);
                    anim.bones.push_back(std::move(t));
                }
            }
        }
        if (a.contains("slots") && a["slots"].is_object()) {
            for (auto& [slotName, keys] : a["slots"].items()) {
                int slot = d.findSlot(slotName);
                if (slot < 0 || !keys.is_array()) {
                    logError("skeleton %s: animation %s switches the unknown slot %s", name.c_str(), animName.c_str(),
                             slotName.c_str());
                    continue;
                }
                // A key whose attachment is null, missing or no string is stored as "", which
                // hides the slot from that time on.
                SlotTimeline t{slot, {}};
                for (const json& k : keys)
                    t.keys.push_back(
                        {num(k, "time", 0), k.is_object() && k.contains("attachment") && k["attachment"].is_string()
                                                ? k["attachment"].get<std::string>()
                                                : ""});
                std::stable_sort(t.keys.begin(), t.keys.end(),
                                 [](const SlotKey& x, const SlotKey& y) { return x.time < y.time; });
                if (t.keys.empty()) continue;
                last = std::max(last, t.keys.back().time);
                anim.slots.push_back(std::move(t));
            }
        }
        // A duration in the file wins over the last key's time, whether shorter or longer, so an
        // animation can hold its final pose for a while.
        anim.duration = num(a, "duration", last);
        d.animations[animName] = std::move(anim);
    }
}

struct CacheEntry {
    std::string key;
    std::shared_ptr<const SkeletonData> data;
};
std::mutex g_cacheMutex;
// Callers hold g_cacheMutex. The vector is made on first use and never deleted, so no cached data
// is destroyed by static destruction at exit. Both hooks are added once, by the static's
// initializer, and take that same non-recursive mutex when they run, so they must not be run from
// within their registration.
std::vector<CacheEntry>& cache() {
    static auto* c = [] {
        auto* v = new std::vector<CacheEntry>;
        addResetHook([] { SkeletonData::clearCache(); });
        // Data no skeleton uses any more goes with the texture purge, and its page with it.
        TextureCache::get().addPurgeHook([] { SkeletonData::removeUnused(); });
        return v;
    }();
    return *c;
}

}  // namespace

// --- atlas -----------------------------------------------------------------------------------

Atlas Atlas::parse(const std::string& text, const std::string& name, bool* ok) {
    Atlas a;
    bool good = true;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Cuts the comment before splitting into words, so a line holding only a comment is
        // skipped like a blank one. It also means no page or region name can contain '#'.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        if (word == "page") {
            if (!(words >> a.page)) good = false;
        } else if (word == "size") {
            if (!(words >> a.size.width >> a.size.height)) good = false;
        } else if (word == "region") {
            AtlasRegion r;
            float x, y, w, h;
            // Negative sizes are refused, zero is accepted. The region is stored only after all
            // five values were read, and a later region of the same name replaces the earlier one.
            if (words >> r.name >> x >> y >> w >> h && w >= 0 && h >= 0) {
                r.rect = Rect(x, y, w, h);
                a.regions[r.name] = r;
            } else {
                good = false;
                logError("atlas %s:%d: a region needs a name, x, y, width and height", name.c_str(), number);
            }
        } else {
            good = false;
            logError("atlas %s:%d: unknown statement \"%s\"", name.c_str(), number, word.c_str());
        }
    }
    if (a.page.empty()) {
        good = false;
        logError("atlas %s names no page image", name.c_str());
    }
    if (ok) *ok = good;
    return a;
}

// --- skeleton --------------------------------------------------------------------------------

int SkeletonData::findBone(const std::string& n) const {
    // A linear search where the first of several equal names wins; -1 means not found.
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == n) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(const std::string& n) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == n) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the map held by this object, so whoever keeps it must also keep the
// SkeletonData alive.
const AnimationData* SkeletonData::findAnimation(const std::string& n) const {
    auto it = animations.find(n);
    return it == animations.end() ? nullptr : &it->second;
}

// Gives back the reference load() took with retain(); data made by parse() alone has no page and
// releases nothing.
SkeletonData::~SkeletonData() {
    if (page) page->release();
}

std::shared_ptr<SkeletonData> SkeletonData::parse(const std::string& text, const Atlas& atlas, float scale,
                                                  const std::string& name) {
    auto d = std::make_shared<SkeletonData>();
    d->name = name;
    d->atlas = atlas;
    // With exceptions off, malformed text gives a discarded value instead of a throw, which the
    // next test catches.
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        logError("skeleton %s is not a skeleton file (malformed JSON)", name.c_str());
    } else {
        try {
            if (root.contains("skeleton")) {
                const json& s = root["skeleton"];
                d->name = str(s, "name", name);
                d->size = Size(num(s, "width", 0) * scale, num(s, "height", 0) * scale);
            }
            readBones(*d, root.contains("bones") ? root["bones"] : json(), name, scale);
            // Done before the slots are read, so that in a file without bones a slot on "root"
            // still finds bone 0.
            if (d->bones.empty()) d->bones.push_back({"root"});
            readSlots(*d, root, name, scale);
            readAnimations(*d, root.contains("animations") ? root["animations"] : json(), name, scale);
        } catch (const json::exception& e) {
            // Values of the wrong type deep inside: keep what was read before them.
            logError("skeleton %s: %s", name.c_str(), e.what());
        }
    }
    // Covers the paths that skipped the line above, such as malformed JSON, so users of the data
    // can count on bone 0 existing.
    if (d->bones.empty()) d->bones.push_back({"root"});
    return d;
}

std::shared_ptr<const SkeletonData> SkeletonData::load(const std::string& jsonFile, const std::string& atlasFile,
                                                       float scale) {
    // The scale is part of the key because lengths are multiplied in while parsing:
    // "boy.json|boy.atlas|0.500000" and the same files at 1.000000 are separate entries.
    std::string key = jsonFile + "|" + atlasFile + "|" + std::to_string(scale);
    {
        // The lock covers just the lookup and is let go before the slow file and texture work.
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        for (auto& e : cache())
            if (e.key == key) return e.data;
    }
    Atlas atlas;
    std::string text;
    if (readText(atlasFile, text)) atlas = Atlas::parse(text, atlasFile);
    // Drops the atlas text, so that a failed read of the JSON file cannot leave it behind to be
    // parsed as the skeleton.
    text.clear();
    readText(jsonFile, text);
    // An empty text is swapped for "{}", which parses to a lone root bone without a second message
    // about malformed JSON.
    std::shared_ptr<SkeletonData> d = parse(text.empty() ? "{}" : text, atlas, scale, jsonFile);
    if (!atlas.page.empty()) {
        // The page lies beside the atlas.
        std::string dir = std::filesystem::path(atlasFile).parent_path().string();
        // "chars/boy.atlas" with page "boy.png" gives "chars/boy.png". An atlas with no folder
        // uses the bare name, since a leading "/" would make the path absolute.
        std::string page = dir.empty() ? atlas.page : dir + "/" + atlas.page;
        d->page = TextureCache::get().addImage(page);
        if (d->page) {
            // Keeps the texture alive as long as this data; the destructor holds the matching
            // release().
            d->page->retain();
            // Compared as floats: a size beyond int (a broken atlas) has no int to compare with.
            if (atlas.size.width > 0 && (float(d->page->getPixelsWide()) != atlas.size.width ||
                                         float(d->page->getPixelsHigh()) != atlas.size.height))
                logError("atlas %s: the page %s is %dx%d, not the %gx%g the atlas says", atlasFile.c_str(),
                         page.c_str(), d->page->getPixelsWide(), d->page->getPixelsHigh(), atlas.size.width,
                         atlas.size.height);
        }
    }
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    // Results of failed reads are cached as well, so a missing file is not tried again until its
    // entry is dropped.
    cache().push_back({key, d});
    return d;
}

void SkeletonData::removeUnused() {
    std::vector<CacheEntry> gone;  // released outside the lock
    {
        std::lock_guard<std::mutex> lock(g_cacheMutex);
        auto& c = cache();
        for (auto it = c.begin(); it != c.end();) {
            // A count of 1 means the cache's own pointer is the last one. Holding the lock keeps
            // load() from handing out a new copy between this test and the erase.
            if (it->data.use_count() == 1) {
                gone.push_back(std::move(*it));
                it = c.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Skeletons still on screen keep their data through their own shared pointers; only later loads
// are affected, as they read the files again.
void SkeletonData::clearCache() {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    cache().clear();
}

}  // namespace eng
