/*
 * Keeps one list of the modal layers now entered, shared by all scenes, and answers from it which
 * one is topmost and whether a control may take touches. onEnter adds a layer and onExit removes
 * it; the queries compare tree roots so that layers of another scene do not count.
 */
#include "engine/ui/modal.h"

#include <algorithm>
#include <vector>

#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"

namespace eng {
namespace {
// In the order they went up.
std::vector<const ModalLayer*>& open() {
    static std::vector<const ModalLayer*> v;
    return v;
}
void forget(const ModalLayer* m) {
    auto& v = open();
    // Does nothing for a layer not in the list, so the destructor can call it again after onExit.
    v.erase(std::remove(v.begin(), v.end(), m), v.end());
}
const Node* root(const Node* n) {
    while (n && n->getParent()) n = n->getParent();
    return n;
}
bool within(const Node* ancestor, const Node* n) { return ancestor == n || ancestor->isAncestorOf(n); }
}  // namespace

ModalLayer::~ModalLayer() { forget(this); }

void ModalLayer::onEnter() {
    Layer::onEnter();
    openedAt_ = Director::get().getTotalTime();
    open().push_back(this);
}

void ModalLayer::onExit() {
    forget(this);
    Layer::onExit();
}

const ModalLayer* ModalLayer::topmostOver(const Node* n) {
    const Node* scene = root(n);
    const ModalLayer* top = nullptr;
    // A later layer takes over unless it is a pop-up and the current top is a page: pop-up A, page
    // B, pop-up C leaves B on top.
    for (const ModalLayer* m : open())
        if (root(m) == scene && (!top || m->isPage() || !top->isPage())) top = m;
    return top;
}

bool ModalLayer::blocks(const Node* control) {
    const ModalLayer* top = topmostOver(control);
    if (!top || within(top, control)) return false;
    const Node* scene = root(control);
    // Inside another modal layer the control is blocked even if drawn over the top one, so this
    // comes before the drawing order.
    for (const ModalLayer* m : open())
        if (m != top && root(m) == scene && within(m, control)) return true;
    return !EventDispatcher::drawnAfter(control, top);
}

bool ModalLayer::isOpenIn(const Node* ancestor) {
    for (const ModalLayer* m : open())
        if (ancestor->isAncestorOf(m) && m != ancestor) return true;
    return false;
}

double ModalLayer::shownAt(const Node* n) {
    double shown = Director::get().getSceneShownTime();
    if (const ModalLayer* top = topmostOver(n)) shown = std::max(shown, top->openedAt());
    return shown;
}

}  // namespace eng
