#pragma once
// A layer that takes its screen for itself while it is up (the game's pop-ups): the controls of
// that screen outside it take no touches meanwhile, though they are one-by-one listeners that
// would otherwise be asked before the pop-up's own.
#include "engine/node/node.h"

namespace eng {

class ModalLayer : public Layer {
public:
    ~ModalLayer() override;
    void onEnter() override;
    void onExit() override;

    // True while a modal layer is up in the control's scene and the control is not inside it.
    static bool blocks(const Node* control);
    // True while a modal layer is up somewhere below `ancestor`.
    static bool isOpenIn(const Node* ancestor);
};

}  // namespace eng
