#include "app/frame/Placeholders.h"

#include "app/frame/ScreenManager.h"
#include "engine/base/log.h"

bool PlaceholderScreen::init() {
    eng::log("placeholder screen %s", name_);
    initLayout();
    addAllAtOnceTouchListener();
    addMenuItem();
    SoundChecking();
    scheduleVoiceLockReset();
    schedule("checkSchedule", [this](float) { handBackInput(); });
    addKeyboardListener();
    return true;
}

void PlaceholderScreen::onTouchesBegan(const eng::Touches& touches) {
    if (touches.empty() || !touchListener->isEnabled()) return;
    // Every placeholder stands for an activity, and an activity leads back to the menu.
    touchListener->setEnabled(false);
    ScreenManager::onLevelSelect();
}
