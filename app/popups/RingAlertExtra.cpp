#include "app/popups/RingAlertExtra.h"

#include "app/frame/globals.h"
#include "engine/action/action.h"

RingAlertExtra* RingAlertExtra::create() { return eng::createAndInit<RingAlertExtra>(); }

// Until its pages are built the pop-up closes at once, handing input back as every page does.
bool RingAlertExtra::init() {
    runAction(eng::Sequence::create(eng::DelayTime::create(0.25f), eng::CallFunc::create([this] {
        RingIndex = 20;
        AlertIndexEx = 0;
        removeFromParent();
    })));
    return true;
}
