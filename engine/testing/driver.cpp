/*
 * Turns the engine by hand: it resets the shared engine state, seeds the random generator,
 * installs a headless renderer and then runs the director's main loop in fixed 1/60 s frames.
 * advance and runUntil both go through step. The lookups read the scene running at the moment of
 * the call and give null, an empty list or 0 when there is none.
 */
#include "engine/testing/driver.h"

#include <cmath>

#include "engine/base/random.h"
#include "engine/base/reset.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"

namespace eng {

Driver::Driver(Size visible, uint64_t seed) : size_(visible) {
    resetEngine();
    Director::get().setVisibleSize(visible);
    seedRandom(seed);
    renderer_ = Renderer::createHeadless(visible);
    renderer_->install();
}

// The engine goes first: its textures let go of their renderer copies while the renderer lives.
Driver::~Driver() {
    resetEngine();
    renderer_.reset();
}

void Driver::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        RenderTexture::finishSaves();  // a save's result comes at the same frame on every machine
        Director::get().mainLoop(kFrame);
    }
}

void Driver::advance(float seconds) { step(static_cast<int>(std::lround(seconds / kFrame))); }

bool Driver::runUntil(const std::function<bool()>& pred, float maxSeconds) {
    long limit = std::lround(maxSeconds / kFrame);
    for (long i = 0; i < limit; ++i) {
        if (pred()) return true;
        step();
    }
    // The last frame may have made it true, so it is asked once more; with a limit of 0 frames
    // this is the sole check.
    return pred();
}

Node* Driver::find(const std::string& name) const { return scene() ? scene()->findByName(name) : nullptr; }

Node* Driver::findIf(const std::function<bool(Node*)>& pred) const {
    Node* found = nullptr;
    if (scene())
        scene()->forEachDescendant([&](Node* n) {
            // The walk goes on after a match, so `found` keeps the first one and pred is not
            // called again.
            if (!found && pred(n)) found = n;
        });
    return found;
}

std::vector<Node*> Driver::findAll(const std::function<bool(Node*)>& pred) const {
    std::vector<Node*> out;
    if (scene())
        scene()->forEachDescendant([&](Node* n) {
            if (pred(n)) out.push_back(n);
        });
    return out;
}

std::size_t Driver::nodeCount() const { return scene() ? scene()->countDescendants() + 1 : 0; }

Vec2 Driver::design(float x, float y) const { return {x * size_.width / 1024.0f, y * size_.height / 768.0f}; }

}  // namespace eng
