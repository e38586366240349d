#pragma once
// A skeleton on screen: a node that poses its bones from named animations and draws its slots'
// pictures in draw order. Its children live in the skeleton's own space (a tear added at (241,
// 458) sits on the face whatever the skeleton's position and scale).
//
// Tracks: animations play on numbered tracks, applied in track order, so a higher track can
// override a lower one; the game uses track 0. Each track has a current entry and a queue. A
// queued animation starts when the current one has finished (a looping one: at the end of the
// cycle it is in), or at once on an empty track or one whose animation has ended.
//
// An animation name the skeleton lacks is logged and ignored: the track keeps what it was doing.
#include <memory>
#include <string>
#include <vector>

#include "engine/node/node.h"
#include "engine/skeleton/skeleton_data.h"

namespace eng {

class SkeletonAnimation : public Node {
public:
    // Reads both files (cached) with lengths multiplied by `scale`. Never null: bad files are
    // logged and give a skeleton with nothing to draw and no animations.
    static SkeletonAnimation* createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                             float scale = 1);
    static SkeletonAnimation* createWithData(std::shared_ptr<const SkeletonData> data);
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data);

    // --- pose ---------------------------------------------------------------------------------
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();

    // --- animations ----------------------------------------------------------------------------
    // Replaces the track's animation and empties its queue; false (logged) for an unknown name.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queues after what the track holds; `delay` > 0 starts it that many seconds after the
    // previous one began instead of at its end. False (logged) for an unknown name.
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void clearTrack(int track);
    void clearTracks();
    // The track's current animation ("" for none) and whether it has played to its end with
    // nothing queued (a looping animation never ends).
    std::string getCurrentAnimationName(int track = 0) const;
    bool isAnimationEnded(int track = 0) const;
    bool hasAnimation(const std::string& name) const { return data_->findAnimation(name) != nullptr; }
    std::vector<std::string> getAnimationNames() const;
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }

    // --- what the pose shows --------------------------------------------------------------------
    // The axis-aligned box of every picture showing now, in the parent's space.
    Rect getBoundingBox() const override;
    // The same in the skeleton's own space.
    Rect getPoseBounds() const;
    // Where a bone's origin is now, in the skeleton's own space; (0, 0) for an unknown bone.
    Vec2 getBonePosition(const std::string& bone) const;
    float getBoneRotation(const std::string& bone) const;
    // The attachment a slot shows now, "" when hidden or unknown.
    std::string getSlotAttachment(const std::string& slot) const;
    const SkeletonData& getData() const { return *data_; }

    void update(float dt) override;
    void onEnter() override;
    void draw(DrawContext& ctx, const Affine& world) override;

private:
    struct Entry {
        const AnimationData* anim = nullptr;
        bool loop = false;
        float delay = 0;
        float time = 0;
    };
    struct Track {
        Entry current;
        std::vector<Entry> queue;
        bool ended = false;
    };
    struct Bone {
        float x, y, rotation, scaleX, scaleY;
        Affine world;  // in the skeleton's space
    };
    const AnimationData* lookUp(const std::string& name, const char* what) const;
    Track& track(int i);
    void advance(Track& t, float dt);
    void applyPose();
    void applyAnimation(const AnimationData& a, float time);
    void updateWorld();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    // What each slot shows: the name (a string of the data, kept as long as the data) and its
    // attachment, looked up only when the name changes, never in a draw.
    struct Shown {
        const std::string* name = nullptr;
        const AttachmentData* attachment = nullptr;
    };
    void show(std::size_t slot, const std::string& name);
    std::vector<Shown> slotAttachments_;
    std::vector<Track> tracks_;
    float timeScale_ = 1;
};

}  // namespace eng
