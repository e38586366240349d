#pragma once
// A layer that takes its screen for itself while it is up (the game's pages and pop-ups). The
// topmost one in a scene is the last page opened, or with no page up the last pop-up opened: while
// it is up, no touch listener of the scene drawn beneath it takes a touch, and neither does one in
// any other page or pop-up, wherever it is drawn. So a pop-up that opens while a page is up waits
// asleep until the page has gone. What is drawn over the topmost (a banner strip) keeps its touches.
#include "engine/node/node.h"

namespace eng {

class ModalLayer : public Layer {
public:
    ~ModalLayer() override;
    void onEnter() override;
    void onExit() override;

    // A page (an exit page, an offer, a card) stands over every pop-up, even one opened after it.
    virtual bool isPage() const { return false; }
    // The director's clock when it went up.
    double openedAt() const { return openedAt_; }

    // True while a modal layer is up in the control's scene and the control may not take touches:
    // it is not inside the topmost one and is drawn beneath it, or it is inside another one.
    static bool blocks(const Node* control);
    // True while a modal layer is up somewhere below `ancestor`.
    static bool isOpenIn(const Node* ancestor);
    // The topmost modal layer up in the tree of `n`, or null.
    static const ModalLayer* topmostOver(const Node* n);
    // When what `n` stands on was shown: the later of its scene's showing and the opening of the
    // topmost modal layer over it.
    static double shownAt(const Node* n);

private:
    double openedAt_ = 0;
};

}  // namespace eng
