/*
 * Tracks the modal layers that have entered and not yet exited, and lets controls ask whether one
 * of them blocks their touches or is open below a given node.
 */
#include "engine/ui/modal.h"

#include <algorithm>
#include <vector>

namespace eng {
namespace {
std::vector<const ModalLayer*>& open() {
    static std::vector<const ModalLayer*> v;
    return v;
}
void forget(const ModalLayer* m) {
    auto& v = open();
    v.erase(std::remove(v.begin(), v.end(), m), v.end());
}
const Node* root(const Node* n) {
    while (n && n->getParent()) n = n->getParent();
    return n;
}
}  // namespace

ModalLayer::~ModalLayer() { forget(this); }

void ModalLayer::onEnter() {
    Layer::onEnter();
    open().push_back(this);
}

void ModalLayer::onExit() {
    forget(this);
    Layer::onExit();
}

bool ModalLayer::blocks(const Node* control) {
    const Node* scene = root(control);
    for (const ModalLayer* m : open())
        if (root(m) == scene && !m->isAncestorOf(control)) return true;
    return false;
}

bool ModalLayer::isOpenIn(const Node* ancestor) {
    for (const ModalLayer* m : open())
        if (ancestor->isAncestorOf(m) && m != ancestor) return true;
    return false;
}

}  // namespace eng
