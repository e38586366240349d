#include "app/frame/Placeholders.h"

#include <cstring>

#include "app/frame/ScreenManager.h"
#include "engine/base/log.h"
#include "engine/director/director.h"

namespace {
// Where a tap on a placeholder leads. The activity menu's placeholder splits the screen into
// eight columns, one per activity in bubble order.
void leadOn(const char* name, float x) {
    if (std::strcmp(name, "Splash") == 0) return ScreenManager::onLevelSelect();
    if (std::strcmp(name, "LevelSelect") == 0) {
        static void (*const activities[8])() = {ScreenManager::onBath,      ScreenManager::onFeeding,
                                                ScreenManager::onSleeping,  ScreenManager::onDressup,
                                                ScreenManager::onBabyPlay,  ScreenManager::onRoomSorting,
                                                ScreenManager::onGarden,    ScreenManager::onDoctor};
        int k = static_cast<int>(x * 8);
        return activities[k < 0 ? 0 : k > 7 ? 7 : k]();
    }
    ScreenManager::onLevelSelect();
}
}  // namespace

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
    eng::Size size = eng::Director::get().getVisibleSize();
    touchListener->setEnabled(false);
    leadOn(name_, touches[0]->getLocation().x / size.width);
}

#define PLACEHOLDER_FACTORY(Name)                 \
    eng::Scene* Name::createScene() {             \
        eng::Scene* scene = eng::Scene::create(); \
        scene->addChild(Name::create());          \
        return scene;                             \
    }

PLACEHOLDER_FACTORY(Splash)
PLACEHOLDER_FACTORY(LevelSelect)
PLACEHOLDER_FACTORY(Certificate)
PLACEHOLDER_FACTORY(Bath)
PLACEHOLDER_FACTORY(feeding)
PLACEHOLDER_FACTORY(Sleeping)
PLACEHOLDER_FACTORY(Sleeping_care)
PLACEHOLDER_FACTORY(Dressup)
PLACEHOLDER_FACTORY(BabyPlay)
PLACEHOLDER_FACTORY(RoomSorting)
PLACEHOLDER_FACTORY(RoomDecore)
PLACEHOLDER_FACTORY(Garden)
PLACEHOLDER_FACTORY(Doctor)
PLACEHOLDER_FACTORY(Alphabet_Puzzle)
PLACEHOLDER_FACTORY(Painting)
PLACEHOLDER_FACTORY(Trampoline)
