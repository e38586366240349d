/*
 * Turns the runner's mouse, wheel and key events into calls on the engine's input queue, writing a
 * journal record before each one. Escape takes a longer path: it searches the running scene for an
 * open page's button and queues a tap on it, or falls through to the back key. The log switch is
 * shared by the touch, back key and Escape paths and changes only the log, not the journal or the
 * queue.
 */
#include "desktop/input_bridge.h"

#include <cstring>

#include "app/frame/globals.h"
#include "app/popups/RingAlertExtra.h"
#include "engine/base/journal.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/input/input_queue.h"
#include "engine/render/sprite.h"

namespace {
bool g_logged = false;
constexpr int kMouseFinger = 0;
constexpr int kKeyFinger = 1;  // a key's tap never mixes with a mouse button held down
constexpr int kExitOrQuitPage = 51;

const char* phaseName(eng::TouchPhase p) {
    switch (p) {
    case eng::TouchPhase::Began: return "began";
    case eng::TouchPhase::Moved: return "moved";
    case eng::TouchPhase::Ended: return "ended";
    }
    return "?";
}

void queueTouch(int finger, eng::TouchPhase phase, eng::Vec2 world) {
    auto& q = eng::InputQueue::get();
    switch (phase) {
    case eng::TouchPhase::Began: q.touchDown(finger, world); break;
    case eng::TouchPhase::Moved: q.touchMove(finger, world); break;
    case eng::TouchPhase::Ended: q.touchUp(finger, world); break;
    }
}

// The close button of the open exit page ("web_close.png") or the no button of the quit page.
const eng::Node* closeButtonIn(const eng::Node* n) {
    if (auto* s = dynamic_cast<const eng::Sprite*>(n))
        if (s->getFileName() == "web_close.png" || s->getFileName() == "BT_No.png") return s;
    for (const eng::Node* c : n->getChildren())
        if (const eng::Node* hit = closeButtonIn(c)) return hit;
    return nullptr;
}

// Depth first, parents before children. A popup without a matching button gives null, and the
// search goes on with its siblings.
const eng::Node* openPageCloseButton(const eng::Node* n) {
    if (dynamic_cast<const RingAlertExtra*>(n)) return closeButtonIn(n);
    for (const eng::Node* c : n->getChildren())
        if (const eng::Node* hit = openPageCloseButton(c)) return hit;
    return nullptr;
}
}  // namespace

void setInputLogged(bool on) { g_logged = on; }

// The mouse is finger 0. Each event is also recorded, so a scripted run shows what it touched.
void deliverTouch(eng::TouchPhase phase, eng::Vec2 world) {
    eng::Journal::get().record("touch", {{"phase", phaseName(phase)}, {"x", world.x}, {"y", world.y}});
    // Moves are journaled but kept out of the log.
    if (g_logged && phase != eng::TouchPhase::Moved)
        eng::log("touch %s at (%.1f, %.1f)", phaseName(phase), world.x, world.y);
    queueTouch(kMouseFinger, phase, world);
}

void deliverBackKey() {
    eng::Journal::get().record("back_key");
    if (g_logged) eng::log("back key");
    eng::InputQueue::get().keyReleased(eng::KeyCode::Back);
}

void deliverWheel(eng::Vec2 world, eng::Vec2 notches) {
    eng::Journal::get().record("wheel", {{"x", world.x}, {"y", world.y}, {"dx", notches.x}, {"dy", notches.y}});
    eng::InputQueue::get().wheel(world, notches);
}

void deliverEscape() {
    const eng::Scene* scene = eng::Director::get().getRunningScene();
    // No running scene, another page index or no matching button all leave this null, which means
    // the back key.
    const eng::Node* button = scene && AlertIndexEx == kExitOrQuitPage ? openPageCloseButton(scene) : nullptr;
    if (!button) return deliverBackKey();
    const eng::Size size = button->getContentSize();
    // The centre in the button's own space, taken through its node-to-world transform: a 60 x 40
    // button is tapped at its local (30, 20).
    const eng::Vec2 at = button->getNodeToWorldTransform().apply(eng::Vec2(size.width / 2, size.height / 2));
    eng::Journal::get().record("escape", {{"x", at.x}, {"y", at.y}});
    if (g_logged) eng::log("escape: the page's close button at (%.1f, %.1f)", at.x, at.y);
    // Both phases are queued at the same point under the key's finger, bypassing deliverTouch, so
    // the journal shows one escape record and no touch records.
    queueTouch(kKeyFinger, eng::TouchPhase::Began, at);
    queueTouch(kKeyFinger, eng::TouchPhase::Ended, at);
}
