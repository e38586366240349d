#include "app/screens/LevelSelect.h"

#include <string>

#include "app/frame/LeaveGame.h"
#include "app/frame/ScreenImages.h"
#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "app/host/AdmobHelper.h"
#include "app/host/StoreLinks.h"
#include "app/popups/MyAds.h"
#include "engine/action/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/random.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"

using namespace eng;

namespace {
constexpr float kBubbleScale = 1.25f;  // times s
constexpr float kBubblePulse = 1.3f;   // times s
constexpr float kSelectWait = 2.5f;    // the twins cry before the activity opens
constexpr float kMusicVolume = 0.45f;  // quieter under the babies' voices, here and after
constexpr int kBannerStripTag = 500;

// Bubble k (1-based, in this order) stands at its design point and opens its activity.
struct Bubble {
    DesignPoint at;
    void (*open)();
    const char* screen;  // whose pictures are decoded during the wait
};
const Bubble kBubbleTable[LevelSelect::kBubbles] = {
    {{145, 512}, ScreenManager::onBath, "Bath"},         {{374, 605}, ScreenManager::onFeeding, "feeding"},
    {{662, 605}, ScreenManager::onSleeping, "Sleeping"}, {{875, 512}, ScreenManager::onDressup, "Dressup"},
    {{875, 242}, ScreenManager::onBabyPlay, "BabyPlay"}, {{662, 165}, ScreenManager::onRoomSorting, "RoomSorting"},
    {{374, 165}, ScreenManager::onGarden, "Garden"},     {{145, 242}, ScreenManager::onDoctor, "Doctor"},
};
}  // namespace

Scene* LevelSelect::createScene() { return Scene::createWith(create()); }

LevelSelect* LevelSelect::create() { return createAndInit<LevelSelect>(); }

// --- set-up ------------------------------------------------------------------------------------

bool LevelSelect::init() {
    // 1. Listener.
    addAllAtOnceTouchListener();

    // 2. No banner of any kind on this screen: the strip sees `AdManage` and stays hidden.
    AdmobHelper::hideAd();
    AdManage = true;
    addChild(MyAds::create(), 105, kBannerStripTag);

    // 3. An interstitial is asked for on every arrival, the return from an activity included.
    AdmobHelper::loadAdmob();

    // 4. The art, the twins, the bubbles and the menu.
    initLayout();
    Sprite* bg = prop({"background", "selection_bg.png", At::F, {512, 384}, By::Screen});
    ParticleSystem* dust = ParticleSystem::create("backDustyParticles.plist");
    dust->setPosition(512, 384);
    bg->addChild(dust);

    boy = SkeletonAnimation::createWithFile("Boy_Setting_Face_Animation.json", "Boy_Setting_Face_Animation.atlas");
    boy->setPosition(F(456, 264));
    boy->setScale(0.75f * sx, 0.75f * sy);
    boy->setAnimation(0, "Boy_Smile_Seeting_Animation", true);
    addChild(boy);
    girl = SkeletonAnimation::createWithFile("Girl_Setting_Face_Animation.json", "Girl_Setting_Face_Animation.atlas");
    girl->setPosition(F(186, 216));
    girl->setScale(0.75f * sx, 0.75f * sy);
    addChild(girl);

    for (int k = 0; k < kBubbles; ++k) {
        const std::string name = format("bubble%d", k + 1), file = format("BT_Level_Select_%d.png", k + 1);
        bubbles[k] = prop({name.c_str(), file.c_str(), At::F, kBubbleTable[k].at, By::S, {.scale = kBubbleScale}});
        const Vec2 c = centreOf(bubbles[k]);
        fronts[k] = prop({"bubbleFront", "BT_bubble_front.png", At::Local, {c.x, c.y}, By::One}, bubbles[k]);
    }

    addMenuItem();
    SoundChecking();

    // 5. Timers.
    schedule(&LevelSelect::checkSchedule);
    schedule(&LevelSelect::repeatSpine, 5);
    schedule(&LevelSelect::onrandomScale, 0.5f);
    scheduleOnce(&LevelSelect::onLevel9Animation, 1);

    // 6. Music volume, which the next screens keep; back key.
    AudioEngine::get().setBackgroundMusicVolume(kMusicVolume);
    addKeyboardListener();
    return true;
}

// The frame's drawer, sound, home and more-games items, and a rate button of this screen's own.
void LevelSelect::addMenuItem() {
    SceneFrame::addMenuItem();
    auto* rate =
        MenuItemImage::create("BT_Splash_Rateus.png", "BT_Splash_Rateus.png", [this](Node* n) { onRateUs(n); });
    rate->setPosition(F(846, 708));
    rate->setScale(s);
    rate->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 0.96f * s), ScaleTo::create(0.2f, s))));
    menu->addChild(rate);
}

// --- timers --------------------------------------------------------------------------------------

void LevelSelect::checkSchedule(float) { handBackInput(); }

// The twins' smile voices take turns, the boy first.
void LevelSelect::repeatSpine(float) {
    playEffect(voiceToggle ? "girl_smile.mp3" : "boy_smile.mp3");
    voiceToggle = !voiceToggle;
}

// Some bubble swells for a moment; it may be one that is still swelling.
void LevelSelect::onrandomScale(float) {
    Sprite* bubble = bubbles[random32() & 7];
    bubble->runAction(
        Sequence::create(ScaleTo::create(0.4f, kBubblePulse * s), ScaleTo::create(0.4f, kBubbleScale * s)));
}

void LevelSelect::onLevel9Animation(float) { girl->setAnimation(0, "Girl_Smile_Seeting_Animation", true); }

// --- touch rules ---------------------------------------------------------------------------------

// The first touch selects the first bubble that holds it, and only that one: a point in two boxes
// (a swelling bubble reaches its neighbour) must not start two switches.
void LevelSelect::onTouchesBegan(const Touches& touches) {
    if (touches.empty()) return;
    Vec2 p = convertToNodeSpace(touches[0]->getLocation());
    // Where boxes overlap, the activity the player ends up in is the higher-numbered bubble's;
    // selecting only that one keeps a single delayed switch.
    for (int k = kBubbles - 1; k >= 0; --k) {
        if (bubbles[k]->getBoundingBox().contains(p)) return selectBubble(k + 1);
    }
}

void LevelSelect::onHome(Node*) {
    menu->setEnabled(false);
    AudioEngine::get().stopAllEffects();
    playTapSound();
    ScreenManager::onSplash();
}

void LevelSelect::onMoreGame(Node* sender) {
    if (moreItem->getNumberOfRunningActions() > 0) return;  // still pulsing from the last press
    SceneFrame::onMoreGame(sender);
}

void LevelSelect::onRateUs(Node* sender) {
    if (!mayLeaveGame(sender)) return;
    sender->runAction(Sequence::create(ScaleTo::create(0.2f, 1.05f * s), ScaleTo::create(0.2f, s)));
    playTapSound();
    AdmobHelper::showMoreApps(links::kRateUs);
}

// Back to the title while the menu is on; the tap sound answers every key.
void LevelSelect::onKeyReleased() {
    playTapSound();
    if (!menu->isEnabled()) return;
    menu->setEnabled(false);
    ScreenManager::onSplash();
}

// --- steps ---------------------------------------------------------------------------------------

// Bubble k was chosen: its reaction, the twins cry, and the activity opens after the wait.
void LevelSelect::selectBubble(int k) {
    Sprite* bubble = bubbles[k - 1];
    // 1-2. Sound, and the front overlay pops.
    playEffect("particle.mp3");
    fronts[k - 1]->runAction(Sequence::create(ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.2f, 1), Hide::create()));
    // 3. Where the switch goes, and the story card the activity shows first.
    loadingScreenTag = k;
    LevelNumber = k;
    // 4-5. The smiles stop; input off for good.
    unschedule(&LevelSelect::repeatSpine);
    playEffect("girl_cry.mp3");
    TouchStatus(false);
    // 6. The switch, after the wait (the activity's pictures decode meanwhile).
    ScreenImages::preload(kBubbleTable[k - 1].screen);
    runAction(Sequence::create(DelayTime::create(kSelectWait), CallFunc::create([this] { Next_Wait(); })));
    // 7. A burst on the bubble; the diaper change's hearts go after a second.
    Size size = bubble->getContentSize();
    ParticleSystem* burst = ParticleSystem::create(k == 3 ? "kissHearts.plist" : "activitySelection.plist");
    burst->setPosition(size.width / 2, size.height / 2);
    bubble->addChild(burst);
    if (k == 3) burst->runAction(Sequence::create(DelayTime::create(1), RemoveSelf::create()));
    // 8. Both twins cry once.
    playOnce(boy, "Boy_Eating_Cry_Animation");
    playOnce(girl, "Girl_Eating_Cry_Animation");
}

void LevelSelect::Next_Wait() {
    if (loadingScreenTag >= 1 && loadingScreenTag <= kBubbles) kBubbleTable[loadingScreenTag - 1].open();
}
