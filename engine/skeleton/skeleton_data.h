#pragma once
// Skeleton files: a ".json" with the bones, slots, attachments and animations, and a one-page
// text ".atlas" that says where each attachment's picture lies in the page image.
//
// The .json (every number optional, defaults in brackets):
//   {
//     "skeleton": {"name": "Boy_Standing_Animation", "width": 480, "height": 650},
//     "bones": [                       parents before children; the first bone is the root
//       {"name": "root"},
//       {"name": "head", "parent": "body", "x": 0 [0], "y": 330 [0], "rotation": 0 [0],
//        "scaleX": 1 [1], "scaleY": 1 [1]}
//     ],
//     "slots": [                       in draw order: the first is drawn first (behind)
//       {"name": "mouth", "bone": "head", "attachment": "mouth_smile" [none], "color": "ffffffff"}
//     ],
//     "attachments": {                 per slot, the region attachments it can show
//       "mouth": {"mouth_smile": {"region": "boy_mouth_smile" [the attachment's name],
//                                 "x": 0, "y": -40, "width": 90, "height": 40, "rotation": 0}}
//     },
//     "animations": {
//       "Boy__Cry_Animation1": {
//         "duration": 1.0 [the last key's time],
//         "bones": {"head": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 6}],
//                            "translate": [{"time": 0, "x": 0, "y": 0}],
//                            "scale": [{"time": 0, "x": 1, "y": 1}]}},
//         "slots": {"mouth": [{"time": 0, "attachment": "mouth_cry"}, {"time": 0.9, "attachment": null}]}
//       }
//     }
//   }
// Units are the skeleton's own, y up, origin where the skeleton node stands. A bone's transform is
// translate(x, y) * rotate(rotation, degrees counter-clockwise) * scale(scaleX, scaleY) under its
// parent's. An attachment is a picture of width x height centred at (x, y) in its bone's space,
// turned by its rotation. In animations, rotate and translate keys are added to the setup pose,
// scale keys multiply it; values between keys are linear, before the first key the first holds,
// after the last the last holds. A slot key switches the attachment from its time on (null hides
// the slot).
//
// The .atlas, one statement a line, '#' starts a comment:
//   page Boy_Standing_Animation.png      the page image, beside the atlas file
//   size 512 1024                         the page's size in pixels (checked against the image)
//   region boy_head 0 0 300 280           name, x, y, width, height in pixels, y down from the top
//
// The load scale multiplies every length (bone and attachment positions and sizes, translate keys).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/geometry.h"

namespace eng {

class Texture;

struct AtlasRegion {
    std::string name;
    Rect rect;  // pixels in the page, y down
};

struct Atlas {
    std::string page;  // file name of the page image, found like any resource
    Size size;
    std::map<std::string, AtlasRegion> regions;
    // A malformed file is logged and gives `ok` false and whatever lines were good.
    static Atlas parse(const std::string& text, const std::string& name, bool* ok = nullptr);
};

struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct AttachmentData {
    std::string name;
    std::string region;
    float x = 0, y = 0, width = 0, height = 0, rotation = 0;
    std::optional<Rect> regionRect;  // pixels in the page; none when the atlas lacks it (logged at load)
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // setup attachment, "" for none
    Color4B color;
    std::map<std::string, AttachmentData> attachments;
};

struct BoneKey {
    float time = 0, x = 0, y = 0;  // rotate keys use x for the angle
};

struct BoneTimeline {
    enum class Kind { Rotate, Translate, Scale } kind;
    int bone = 0;
    std::vector<BoneKey> keys;  // sorted by time
};

struct SlotKey {
    float time = 0;
    std::string attachment;  // "" hides the slot
};

struct SlotTimeline {
    int slot = 0;
    std::vector<SlotKey> keys;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;
};

struct SkeletonData {
    std::string name;
    Size size;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::map<std::string, AnimationData> animations;
    Atlas atlas;
    Texture* page = nullptr;  // retained by the cache entry; null when the image is missing

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const AnimationData* findAnimation(const std::string& name) const;

    // Reads both files (found along the search paths) at `scale`, cached by the three. A missing
    // or malformed file is logged and gives what could be read, at worst a skeleton with one root
    // bone, nothing to draw and no animations. Never null.
    static std::shared_ptr<const SkeletonData> load(const std::string& jsonFile, const std::string& atlasFile,
                                                    float scale);
    // From texts, for tests and tools; `name` is for messages.
    static std::shared_ptr<SkeletonData> parse(const std::string& json, const Atlas& atlas, float scale,
                                               const std::string& name);
    static void clearCache();
    // Drops cached data no skeleton holds (run before every texture purge).
    static void removeUnused();
    ~SkeletonData();
};

}  // namespace eng
