/*
 * Makes the three kinds of input listener through make; each constructor passes its own Kind to
 * the base.
 */
#include "engine/input/event_listener.h"

namespace eng {

OneByOneTouchListener* OneByOneTouchListener::create() { return make<OneByOneTouchListener>(); }
AllAtOnceTouchListener* AllAtOnceTouchListener::create() { return make<AllAtOnceTouchListener>(); }
KeyboardListener* KeyboardListener::create() { return make<KeyboardListener>(); }

}  // namespace eng
