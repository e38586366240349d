#include "app/screens/Figures.h"

#include "engine/action/action.h"

namespace {
// How long a stand-in burst stays before it goes, as a short real burst would.
constexpr float kStandInBurst = 1.0f;
}  // namespace

Figure* Figure::create(const std::string& json, const std::string& /*atlas*/) {
    auto* f = eng::make<Figure>();
    f->setName(json);
    return f;
}

void Figure::setToSetupPose() {
    animation_.clear();
    loop_ = false;
}

void Figure::setAnimation(int /*track*/, const std::string& name, bool loop) {
    animation_ = name;
    loop_ = loop;
}

eng::Node* makeParticles(const std::string& plist) {
    eng::Node* n = eng::Node::create();
    n->setName(plist);
    n->runAction(eng::Sequence::create(eng::DelayTime::create(kStandInBurst), eng::RemoveSelf::create()));
    return n;
}
