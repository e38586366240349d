#pragma once
// The screens' skeleton figures and particle effects are made here and nowhere else. The engine
// has no skeleton or particle runtime yet, so for now each is an empty node named after its file,
// standing where the figure or the effect belongs; when the runtimes arrive only these two makers
// change, and the screens keep their calls.
#include <string>

#include "engine/node/node.h"

// A skeletal figure: one clip at a time on track 0, looped or once.
class Figure : public eng::Node {
public:
    static Figure* create(const std::string& json, const std::string& atlas);
    void setToSetupPose();
    void setAnimation(int track, const std::string& name, bool loop);
    // The clip running on track 0 ("" in the setup pose), for tests and the journal.
    const std::string& animation() const { return animation_; }
    bool looping() const { return loop_; }

private:
    std::string animation_;
    bool loop_ = false;
};

// A particle effect from a ".plist". A burst removes itself once it has played, so an effect that
// a screen starts again and again never piles up.
eng::Node* makeParticles(const std::string& plist);
