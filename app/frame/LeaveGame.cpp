/*
 * Compares when the current touch began with when the button's screen was shown, and refuses one
 * that began too soon.
 */
#include "app/frame/LeaveGame.h"

#include "engine/base/log.h"
#include "engine/input/event_dispatcher.h"
#include "engine/ui/modal.h"

bool mayLeaveGame(const eng::Node* button) {
    const eng::Touch* t = eng::EventDispatcher::get().touchBeingHandled();
    if (!t || !button) return true;
    const double since = t->getStartTime() - eng::ModalLayer::shownAt(button);
    // The 1e-6 lets a touch right at the limit pass despite rounding.
    if (since + 1e-6 >= kLeaveSettle) return true;
    eng::log("a touch %.2f s into its screen does not leave the game", since);
    return false;
}
