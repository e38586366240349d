/*
 * Builds a screen's top menu and listeners, keeps its sound in step with the stored setting, and
 * decides when the screen takes input. initLayout has to run before addMenuItem, which places and
 * scales its items with the layout factors. openPopup closes the gate; once RingIndex reads 20,
 * the scene's next call of handBackInput opens it again through TouchStatus. The voice and rub
 * locks are plain flags cleared by timers, so a sound that takes one plays again only if its reset
 * is scheduled.
 */
#include "app/frame/SceneFrame.h"

#include <algorithm>

#include "app/frame/LeaveGame.h"
#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "app/host/AdmobHelper.h"
#include "app/host/StoreLinks.h"
#include "app/popups/RingAlertExtra.h"
#include "engine/action/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/settings/settings_store.h"

using namespace eng;

namespace {
AudioEngine& audio() { return AudioEngine::get(); }
}  // namespace

// --- layout ------------------------------------------------------------------------------------

void SceneFrame::initLayout() { static_cast<Layout&>(*this) = Layout::ofScreen(style_.offsetK); }

// --- listeners ---------------------------------------------------------------------------------

void SceneFrame::addAllAtOnceTouchListener() {
    auto* l = AllAtOnceTouchListener::create();
    l->onTouchesBegan = [this](const Touches& t, Event*) { onTouchesBegan(t); };
    l->onTouchesMoved = [this](const Touches& t, Event*) { onTouchesMoved(t); };
    l->onTouchesEnded = [this](const Touches& t, Event*) { onTouchesEnded(t); };
    l->onTouchesCancelled = [this](const Touches& t, Event*) { onTouchesCancelled(t); };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, this);
    // The gate switches whatever touchListener points at. Adding a second touch listener moves the
    // pointer, and the first one then no longer follows TouchStatus or openPopup.
    touchListener = l;
    touchListenerRef_ = l;
}

void SceneFrame::addOneByOneTouchListener() {
    auto* l = OneByOneTouchListener::create();
    l->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    l->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    l->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    l->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, this);
    touchListener = l;
    touchListenerRef_ = l;
}

void SceneFrame::addKeyboardListener() {
    auto* l = KeyboardListener::create();
    l->onKeyReleased = [this](KeyCode, Event*) { onKeyReleased(); };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, this);
}

// --- sounds ------------------------------------------------------------------------------------

unsigned SceneFrame::playEffect(const char* file, bool loop) { return audio().playEffect(file, loop, 1, 0, 1); }
void SceneFrame::playTapSound() { playEffect(kTapSound); }

void SceneFrame::playOnce(SkeletonAnimation* sk, const std::string& anim) {
    if (!sk) return;
    // Returning to the set-up pose first keeps whatever the last animation moved, and this one
    // does not, from staying as it was left.
    sk->setToSetupPose();
    sk->setAnimation(0, anim, false);
}

// --- the menu ----------------------------------------------------------------------------------

void SceneFrame::addMenuItem() {
    const float row = style_.rowY;
    // Position stretches with the screen through F, but the scale is the uniform s, so the buttons
    // keep their shape on a wide screen.
    auto item = [this, row](const char* image, void (SceneFrame::*handler)(Node*), float x, float y) {
        auto* it = MenuItemImage::create(image, image, [this, handler](Node* sender) { (this->*handler)(sender); });
        it->setPosition(F(x, y));
        it->setScale(s);
        return it;
    };
    // Menu, sound and home share x 68: the drawer's two items start out hidden at the menu
    // button's own place and slide out from there.
    menuItem = item("BT_Menu.png", &SceneFrame::onMenu, 68, row);
    soundItem = item("BT_Sound.png", &SceneFrame::onSound, 68, row);
    homeItem = item("BT_Home.png", &SceneFrame::onHome, 68, row);
    moreItem = item("BT_Level_MoreApps.png", &SceneFrame::onMoreGame, 956, row);
    std::vector<MenuItem*> items{soundItem, homeItem, moreItem, menuItem};
    if (style_.nextY >= 0) {
        // nextButton stays null in a style with a negative nextY, so code shared between scenes
        // has to check it before use.
        nextButton = item("BT_Level_Next.png", &SceneFrame::onNextLevel, 956, style_.nextY);
        nextButton->setVisible(false);
        nextButton->setEnabled(false);
        items.push_back(nextButton);
    }
    menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu, 10);
    homeItem->setVisible(false);
    soundItem->setVisible(false);
}

void SceneFrame::SoundChecking() {
    if (SettingsStore::get().getBoolForKey(keys::kSound)) {
        // Music that is already playing carries over from the screen before without restarting.
        // The icon needs no change here, because addMenuItem builds the button with BT_Sound.png.
        if (audio().isBackgroundMusicPlaying()) return;
        audio().playBackgroundMusic(kMusic, true);
        audio().setEffectsVolume(1);
        // soundItem is null until addMenuItem has run, and the music and volume are set either
        // way.
        if (soundItem) soundItem->setSelectedImage("BT_Sound.png"), soundItem->setNormalImage("BT_Sound.png");
    } else {
        audio().pauseBackgroundMusic();
        audio().setEffectsVolume(0);
        if (soundItem) soundItem->setSelectedImage("BT_Mute.png"), soundItem->setNormalImage("BT_Mute.png");
    }
}

void SceneFrame::onMenu(Node*) {
    playTapSound();
    // drawerOpen still holds the state before this tap; it flips at the end. Closing slides first
    // and hides after, opening shows first and slides after, so both slides are seen.
    if (drawerOpen) {
        for (MenuItemImage* it : {homeItem, soundItem})
            it->runAction(Sequence::create(MoveTo::create(0.2f, F(68, kDrawerY)), Hide::create()));
    } else {
        homeItem->runAction(Sequence::create(Show::create(), MoveTo::create(0.2f, F(168, kDrawerY))));
        soundItem->runAction(Sequence::create(Show::create(), MoveTo::create(0.2f, F(268, kDrawerY))));
    }
    homeItem->setEnabled(false);
    soundItem->setEnabled(false);
    // All three items stay off for the 0.2 s the button takes to grow and shrink, the same time as
    // the slide. Without this a quick second tap would start a new slide against the running one.
    menuItem->setEnabled(false);
    menuItem->runAction(Sequence::create(ScaleTo::create(0.1f, 1.05f * s), ScaleTo::create(0.1f, s),
                                         CallFunc::create([this] { enableMenu(); })));
    drawerOpen = !drawerOpen;
}

void SceneFrame::enableMenu() {
    if (!soundItem->isEnabled()) {
        homeItem->setEnabled(true);
        soundItem->setEnabled(true);
    }
    menuItem->setEnabled(true);
}

void SceneFrame::onSound(Node*) {
    soundItem->runAction(Sequence::create(ScaleTo::create(0.2f, 0.9f * s), ScaleTo::create(0.2f, s)));
    playTapSound();
    auto& store = SettingsStore::get();
    if (store.getBoolForKey(keys::kSound)) {
        audio().pauseBackgroundMusic();
        audio().setEffectsVolume(0);
        soundItem->setSelectedImage("BT_Mute.png");
        soundItem->setNormalImage("BT_Mute.png");
        store.setBoolForKey(keys::kSound, false);
    } else {
        audio().resumeBackgroundMusic();
        audio().setEffectsVolume(1);
        // If the game started muted, no track was ever begun and resuming has nothing to bring
        // back, so the music is started here.
        if (!audio().isBackgroundMusicPlaying()) audio().playBackgroundMusic(kMusic, true);
        soundItem->setSelectedImage("BT_Sound.png");
        soundItem->setNormalImage("BT_Sound.png");
        store.setBoolForKey(keys::kSound, true);
    }
}

void SceneFrame::onHome(Node*) {
    // Effects stop before the tap sound starts; the other way round the tap would be cut off too.
    audio().stopAllEffects();
    playTapSound();
    // With the menu off, a second tap cannot ask for another change of screen while this one is
    // under way.
    menu->setEnabled(false);
    ScreenManager::onLevelSelect();
}

void SceneFrame::onMoreGame(Node*) {
    // A refused touch returns before the bounce and the sound, so the button gives no sign of
    // having been pressed.
    if (!mayLeaveGame(moreItem)) return;
    moreItem->runAction(Sequence::create(ScaleTo::create(0.2f, 1.05f * s), ScaleTo::create(0.2f, s)));
    playTapSound();
    AdmobHelper::showMoreApps(links::kMoreGames);
}

// --- the input gate ------------------------------------------------------------------------------

void SceneFrame::TouchStatus(bool on) {
    // A step that ends while a pop-up is open must not wake the scene under it; the pop-up's
    // hand-back (handBackInput) switches input on once it has gone.
    if (on && (popupOpen() || inputHeld_)) return;
    // Switching off always gets this far; only switching on can be turned away above.
    // holdInput(false) merely clears its flag, so after a hold input returns with the next
    // TouchStatus(true).
    if (touchListener) touchListener->setEnabled(on);
    if (menu && menuFollowsGate()) menu->setEnabled(on);
    onInputGate(on);
}

void SceneFrame::onKeyReleased() {
    // The menu's enabled state stands in for the gate: while a pop-up has it off, or after home
    // was tapped, the key does not open a second page.
    if (!menu || !menu->isEnabled()) return;
    playTapSound();
    openPopup(51, 101);
}

// The timer runs on its own beat and not from the moment the lock is taken: a voice that starts 3
// s into a period frees the lock 1 s later.
void SceneFrame::scheduleVoiceLockReset() { schedule(&SceneFrame::changeSoundVarValue, 4.0f); }

bool SceneFrame::takeRubLock() {
    if (rubLock != 0) return false;
    rubLock = 1;
    // This timer repeats, so a later take can be freed early: one made 0.7 s after a tick comes
    // free 0.3 s later.
    schedule(&SceneFrame::changeSoundVarValue1, 1.0f);  // a request while it runs leaves it alone
    return true;
}

bool SceneFrame::takeRubLock(float seconds) {
    if (rubLock != 0) return false;
    rubLock = 1;
    // A one-shot timer, unlike the repeating one above, so the wait is counted from this take.
    scheduleOnce(&SceneFrame::changeSoundVarValue1, seconds);
    return true;
}

// --- pop-ups ---------------------------------------------------------------------------------------

void SceneFrame::openPopup(int page, int z, int tag) {
    // The scene hears of the pop-up while its input is still on, and can put down what a finger
    // holds before the gate shuts.
    onGateClosing();
    if (touchListener) touchListener->setEnabled(false);
    // The menu goes off here even in a scene whose menuFollowsGate is false, which
    // TouchStatus(false) would not do.
    if (menu) menu->setEnabled(false);
    onInputGate(false);
    // The page is set before the pop-up is created, so it is already in place when create runs.
    AlertIndexEx = page;
    addChild(RingAlertExtra::create(), z, tag);
}

bool SceneFrame::handBackInput() {
    if (RingIndex != 20) return false;
    // Clearing the index makes one closing count once: the next poll returns false and does not
    // switch input on again over a step that has since turned it off.
    RingIndex = 0;
    TouchStatus(true);
    return true;
}

bool SceneFrame::popupOpen() const { return ModalLayer::isOpenIn(this); }
