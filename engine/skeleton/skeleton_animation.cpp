/*
 * Plays keyed animations on numbered tracks and turns them into a pose of bones and slot
 * attachments. Each update() moves the track clocks on, then applyPose() writes local bone values
 * and attachments track by track and has updateWorld() derive the world transforms that drawing
 * and the bounds read. The pose and the tracks hold pointers into the shared skeleton data, so
 * data_ must outlive them. Bones and slots are matched to that data by index.
 */
#include "engine/skeleton/skeleton_animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/log.h"
#include "engine/math/portable_math.h"
#include "engine/render/draw_context.h"

namespace eng {

namespace {

// Turned by 90 degrees and scaled by 2 and 1, the matrix is about {0, 2, -1, 0, x, y}, so the
// point (1, 0) lands at (x, y + 2).
Affine localTransform(float x, float y, float rotationDeg, float sx, float sy) {
    float r = degToRad(rotationDeg), c = portable::cos(r), s = portable::sin(r);
    // translate * rotate (counter-clockwise) * scale
    return {c * sx, s * sx, -s * sy, c * sy, x, y};
}

// The value of a timeline at `time`: linear between keys, held before the first and after the last.
void sample(const std::vector<BoneKey>& keys, float time, float& x, float& y) {
    // Needs at least one key, sorted by time. The two early returns also guarantee that the search
    // below finds a key on either side of `time`.
    if (time <= keys.front().time) {
        x = keys.front().x, y = keys.front().y;
        return;
    }
    if (time >= keys.back().time) {
        x = keys.back().x, y = keys.back().y;
        return;
    }
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const BoneKey& k) { return t < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    // With keys of 10 at 0.5 s and 30 at 1.5 s, time 1.0 gives f = 0.5 and x = 20. Where two keys
    // share a time, upper_bound() passes both, so the later one counts from that moment: a jump.
    float f = span > 0 ? (time - prev->time) / span : 1;
    x = prev->x + (next->x - prev->x) * f;
    y = prev->y + (next->y - prev->y) * f;
}

}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                                     float scale) {
    return make<SkeletonAnimation>(SkeletonData::load(jsonFile, atlasFile, scale));
}

SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<const SkeletonData> data) {
    return make<SkeletonAnimation>(std::move(data));
}

// The data must not be null. Both lists get their final size here, and index i in them is bone or
// slot i of the data from then on.
SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    slotAttachments_.resize(data_->slots.size());
    setToSetupPose();
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// --- pose ------------------------------------------------------------------------------------

void SkeletonAnimation::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

// The tracks are left alone, so a playing animation overwrites its own bones at the next update.
// Bones it has no timeline for stay at these values.
void SkeletonAnimation::setBonesToSetupPose() {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& b = data_->bones[i];
        bones_[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY, {}};
    }
    updateWorld();
}

void SkeletonAnimation::setSlotsToSetupPose() {
    for (std::size_t i = 0; i < slotAttachments_.size(); ++i) show(i, data_->slots[i].attachment);
}

// `name` must be a string owned by data_, because its address is kept. The same address means
// nothing changed; an equal text at another address only swaps the pointer and saves the map
// lookup. A name the slot does not have shows nothing, though getSlotAttachment() still returns
// it.
void SkeletonAnimation::show(std::size_t slot, const std::string& name) {
    Shown& s = slotAttachments_[slot];
    if (s.name == &name) return;
    const bool same = s.name && *s.name == name;
    s.name = &name;
    if (same) return;
    const auto& all = data_->slots[slot].attachments;
    auto it = all.find(name);
    s.attachment = it == all.end() ? nullptr : &it->second;
}

// Must run after any change to the local values. The results are in the skeleton's own space;
// draw() adds the node's transform. A parent index that is negative or not below the bone's own
// makes the bone a root.
void SkeletonAnimation::updateWorld() {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = bones_[i];
        Affine local = localTransform(b.x, b.y, b.rotation, b.scaleX, b.scaleY);
        int parent = data_->bones[i].parent;
        // Parents come before their children, so the parent's world is already known.
        b.world = parent >= 0 && parent < static_cast<int>(i) ? bones_[parent].world * local : local;
    }
}

// --- animations ------------------------------------------------------------------------------

const AnimationData* SkeletonAnimation::lookUp(const std::string& name, const char* what) const {
    const AnimationData* a = data_->findAnimation(name);
    if (!a) logError("skeleton %s: no animation \"%s\" to %s; ignored", data_->name.c_str(), name.c_str(), what);
    return a;
}

// A negative index means track 0. Asking for track 3 of an empty list makes four, the unused ones
// without an animation. Growing may move the tracks, so a returned reference lasts only until the
// next call.
SkeletonAnimation::Track& SkeletonAnimation::track(int i) {
    if (i < 0) i = 0;
    if (static_cast<std::size_t>(i) >= tracks_.size()) tracks_.resize(static_cast<std::size_t>(i) + 1);
    return tracks_[static_cast<std::size_t>(i)];
}

bool SkeletonAnimation::setAnimation(int index, const std::string& name, bool loop) {
    const AnimationData* a = lookUp(name, "set");
    if (!a) return false;
    Track& t = track(index);
    t.current = {a, loop, 0, 0};
    t.queue.clear();
    t.ended = false;
    // Posed at once, so a draw or a getter before the next update already sees the first frame.
    // Bones that only the former animation moved stay where it left them.
    applyPose();
    return true;
}

bool SkeletonAnimation::addAnimation(int index, const std::string& name, bool loop, float delay) {
    const AnimationData* a = lookUp(name, "queue");
    if (!a) return false;
    Track& t = track(index);
    // With nothing playing, or the last animation finished, the new one starts immediately and its
    // delay is not used.
    if (!t.current.anim || t.ended) {
        t.current = {a, loop, 0, 0};
        t.ended = false;
        applyPose();
    } else {
        t.queue.push_back({a, loop, delay, 0});
    }
    return true;
}

void SkeletonAnimation::clearTrack(int index) {
    // Emptied in place so the other tracks keep their numbers. The pose stays as it was last
    // applied.
    if (index >= 0 && static_cast<std::size_t>(index) < tracks_.size()) tracks_[static_cast<std::size_t>(index)] = {};
}

void SkeletonAnimation::clearTracks() { tracks_.clear(); }

std::string SkeletonAnimation::getCurrentAnimationName(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= tracks_.size()) return "";
    const Entry& e = tracks_[static_cast<std::size_t>(index)].current;
    return e.anim ? e.anim->name : "";
}

// A track with no animation counts as ended; a looping animation never does.
bool SkeletonAnimation::isAnimationEnded(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= tracks_.size()) return true;
    const Track& t = tracks_[static_cast<std::size_t>(index)];
    return !t.current.anim || t.ended;
}

std::vector<std::string> SkeletonAnimation::getAnimationNames() const {
    std::vector<std::string> names;
    for (auto& [name, a] : data_->animations) names.push_back(name);
    return names;
}

void SkeletonAnimation::advance(Track& t, float dt) {
    if (!t.current.anim || t.ended) return;
    Entry& cur = t.current;
    float before = cur.time;
    cur.time += dt;
    float duration = cur.anim->duration;
    if (!t.queue.empty()) {
        // A positive delay counts from the start of the current animation, not from the
        // addAnimation() call. For a loop the cycle is found from `before`: with duration 1, a
        // step from 2.9 to 3.1 gives switchAt = 3 and carries 0.1 over. Taken from the new time it
        // would be 4, always one cycle ahead.
        Entry& next = t.queue.front();
        // When the next one takes over: after its delay, or at the end of the cycle now playing.
        float switchAt = next.delay > 0  ? next.delay
                         : duration <= 0 ? 0
                         : cur.loop      ? std::floor(before / duration) * duration + duration
                                         : duration;
        if (cur.time >= switchAt) {
            float carry = cur.time - switchAt;
            // Copied first, since `next` refers into the queue and dies with the erase. The
            // recursion uses up one entry per call, so a long step can pass through several short
            // animations and still end.
            Entry n = next;
            t.queue.erase(t.queue.begin());
            t.current = n;
            advance(t, carry);  // the time past the switch belongs to the new animation
            return;
        }
    }
    if (!cur.loop && cur.time >= duration) {
        cur.time = duration;
        t.ended = true;
    }
}

// Values build on the setup pose, not on the current one, so nothing adds up from frame to frame:
// setup rotation 30 with a sampled 15 is 45 every time. When two tracks drive the same property of
// a bone, the later track replaces the earlier.
void SkeletonAnimation::applyAnimation(const AnimationData& a, float time) {
    for (const BoneTimeline& tl : a.bones) {
        const BoneData& setup = data_->bones[static_cast<std::size_t>(tl.bone)];
        Bone& b = bones_[static_cast<std::size_t>(tl.bone)];
        float x = 0, y = 0;
        sample(tl.keys, time, x, y);
        switch (tl.kind) {
        case BoneTimeline::Kind::Rotate: b.rotation = setup.rotation + x; break;
        case BoneTimeline::Kind::Translate: b.x = setup.x + x, b.y = setup.y + y; break;
        case BoneTimeline::Kind::Scale: b.scaleX = setup.scaleX * x, b.scaleY = setup.scaleY * y; break;
        }
    }
    for (const SlotTimeline& tl : a.slots) {
        if (time < tl.keys.front().time) continue;  // the slot keeps its attachment until its first key
        auto next = std::upper_bound(tl.keys.begin(), tl.keys.end(), time,
                                     [](float t, const SlotKey& k) { return t < k.time; });
        // Shows the last key at or before `time`; the check above makes sure there is one.
        show(static_cast<std::size_t>(tl.slot), (next - 1)->attachment);
    }
}

void SkeletonAnimation::applyPose() {
    for (const Track& t : tracks_) {
        const Entry& e = t.current;
        if (!e.anim) continue;
        float d = e.anim->duration;
        // A loop's clock keeps growing and is wrapped only here: 2.5 with duration 1 samples 0.5,
        // and exactly 2 gives 0, which the next step turns into 1.
        float time = e.loop && d > 0 ? std::fmod(e.time, d) : std::min(e.time, d);
        // A loop that has just wrapped shows its last frame at the end of each cycle, not a jump.
        if (e.loop && d > 0 && time == 0 && e.time > 0) time = d;
        applyAnimation(*e.anim, time);
    }
    updateWorld();
}

void SkeletonAnimation::update(float dt) {
    // Queue delays are measured on this scaled clock too.
    for (Track& t : tracks_) advance(t, dt * timeScale_);
    applyPose();
}

// --- what the pose shows ---------------------------------------------------------------------

Rect SkeletonAnimation::getPoseBounds() const {
    // The limits start inside out, so the first box replaces all four. The result is in the
    // skeleton's space, and empty when no slot shows anything.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    bool any = false;
    for (std::size_t i = 0; i < data_->slots.size(); ++i) {
        const SlotData& slot = data_->slots[i];
        if (!slotAttachments_[i].attachment) continue;
        const AttachmentData& a = *slotAttachments_[i].attachment;
        Affine m = bones_[static_cast<std::size_t>(slot.bone)].world * localTransform(a.x, a.y, a.rotation, 1, 1);
        Rect box = m.apply(Rect(-a.width / 2, -a.height / 2, a.width, a.height));
        x0 = std::min(x0, box.minX()), y0 = std::min(y0, box.minY());
        x1 = std::max(x1, box.maxX()), y1 = std::max(y1, box.maxY());
        any = true;
    }
    return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

Rect SkeletonAnimation::getBoundingBox() const { return getNodeToParentTransform().apply(getPoseBounds()); }

Vec2 SkeletonAnimation::getBonePosition(const std::string& bone) const {
    int i = data_->findBone(bone);
    if (i < 0) return {};
    const Affine& w = bones_[static_cast<std::size_t>(i)].world;
    return {w.tx, w.ty};
}

// This is the bone's own rotation relative to its parent, while getBonePosition() reads the world
// transform. An unknown bone gives 0.
float SkeletonAnimation::getBoneRotation(const std::string& bone) const {
    int i = data_->findBone(bone);
    return i < 0 ? 0 : bones_[static_cast<std::size_t>(i)].rotation;
}

std::string SkeletonAnimation::getSlotAttachment(const std::string& slot) const {
    int i = data_->findSlot(slot);
    const std::string* name = i < 0 ? nullptr : slotAttachments_[static_cast<std::size_t>(i)].name;
    return name ? *name : "";
}

void SkeletonAnimation::draw(DrawContext& ctx, const Affine& world) {
    float opacity = getDisplayedOpacity() / 255.0f;
    Color3B tint = getDisplayedColor();
    // Slots are drawn in the data's order, so later ones are added over earlier ones.
    for (std::size_t i = 0; i < data_->slots.size(); ++i) {
        const SlotData& slot = data_->slots[i];
        const AttachmentData* shown = slotAttachments_[i].attachment;
        if (!shown || !shown->regionRect) continue;
        const AttachmentData& a = *shown;
        // Read from the right: the picture is shifted to put its centre at the origin (40 x 20
        // moves by -20, -10), placed by the attachment, then by the bone, then by the node.
        Affine m = world * bones_[static_cast<std::size_t>(slot.bone)].world *
                   localTransform(a.x, a.y, a.rotation, 1, 1) * Affine{1, 0, 0, 1, -a.width / 2, -a.height / 2};
        // A channel of 200 under a tint of 128 becomes 100, and 255 leaves it unchanged; opacity
        // scales only the alpha.
        Color4B c{static_cast<uint8_t>(slot.color.r * tint.r / 255), static_cast<uint8_t>(slot.color.g * tint.g / 255),
                  static_cast<uint8_t>(slot.color.b * tint.b / 255), static_cast<uint8_t>(slot.color.a * opacity)};
        ctx.addSprite(data_->page, *a.regionRect, Size(a.width, a.height), m, c);
    }
}

}  // namespace eng
