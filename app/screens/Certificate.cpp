#include "app/screens/Certificate.h"

#include <cstdio>
#include <string>

#include "app/frame/Keys.h"
#include "app/frame/ScreenManager.h"
#include "app/frame/WritablePicture.h"
#include "app/frame/globals.h"
#include "app/host/AdmobHelper.h"
#include "app/popups/RingAlert.h"
#include "engine/action/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/settings/settings_store.h"

using namespace eng;

namespace {
constexpr float kSpinIn = 0.5f;           // the framed photo turns once as it grows
constexpr float kFramedScale = 0.95f;     // times (sx, sy): the background shows round the frame
constexpr float kPosterCheck = 1;         // the poster comes after the photo has settled
constexpr float kFirstSaveStep = 0.01f;   // the file is written after the frame it was rendered in;
constexpr float kSecondSaveStep = 0.02f;  // the host reads it only once that frame is over
constexpr float kMenuY = 55;

// The menu row, in menu order.
struct Item {
    const char* art;
    float x;
    void (Certificate::*handler)(Node*);
};
}  // namespace

Scene* Certificate::createScene() { return Scene::createWith(create()); }

Certificate* Certificate::create() { return createAndInit<Certificate>(); }

// --- set-up ------------------------------------------------------------------------------------

bool Certificate::init() {
    // 1. No network banner and no banner strip here.
    AdmobHelper::hideAd();
    initLayout();

    // 2. Background; the photo read fresh from its file, inside the frame that spins in.
    background = prop({"background", "dressup_bg.png", At::F, {512, 384}, By::Screen, {.z = -1}});
    outerFrame = prop({"outerFrame", "whiteFrame.png", At::F, {512, 384}, By::S, {.scale = 0, .z = 12}});
    photo = prop({"photo", "whiteFrame.png", At::Local, {512, 384}, By::One, {.z = -1}}, outerFrame);
    // Without a photo the frame still spins in and the buttons work, around an empty window. A
    // photo whose save failed left an older file behind, which is not this photo.
    if (photoSaveFailed) {
        logError("certificate: the photo was not saved; %s is an older one and is not shown", kPhotoFile);
        photo->setVisible(false);
    } else if (!showWritablePicture(photo, kPhotoFile)) {
        photo->setVisible(false);
    }
    // A whole turn ends upright; in floats it leaves a hair of tilt, which the software
    // rasteriser (the saved picture's) draws as two skewed triangles, so the end is made exact.
    outerFrame->runAction(Sequence::create(
        Spawn::create(RotateBy::create(kSpinIn, 360), ScaleTo::create(kSpinIn, kFramedScale * sx, kFramedScale * sy)),
        CallFunc::create([this] { outerFrame->setRotation(0); })));

    // 3. Touches change nothing here, but the gate needs the listener; then the menu.
    addAllAtOnceTouchListener();
    addMenuItem();

    // 4. Poll, poster check, and a back key that does nothing.
    schedule(&Certificate::checkSchedule);
    scheduleOnce(&Certificate::callAds, kPosterCheck);
    addKeyboardListener();
    return true;
}

void Certificate::addMenuItem() {
    using C = Certificate;
    const Item items[] = {
        {"BT_Menu.png", 322, &C::onHome},
        {"BT_Share.png", 572, &C::onShare},
        {"BT_Level_MoreApps.png", 452, &C::onMoreGame},
        {"BT_Save_Photo.png", 702, &C::GenerateImage},
    };
    std::vector<MenuItem*> made;
    for (const Item& item : items) {
        auto* it = MenuItemImage::create(item.art, item.art, [this, h = item.handler](Node* n) { (this->*h)(n); });
        it->setPosition(F(item.x, kMenuY));
        it->setScale(s);
        made.push_back(it);
    }
    homeItem = static_cast<MenuItemImage*>(made[0]);
    moreItem = static_cast<MenuItemImage*>(made[2]);
    menu = Menu::createWithArray(made);
    menu->setPosition(0, 0);
    addChild(menu, 15);
}

// --- poll and poster -----------------------------------------------------------------------------

void Certificate::checkSchedule(float) { handBackInput(); }

// Only a poster the host has cached is shown; a fresh store has none.
void Certificate::callAds(float) {
    auto& store = SettingsStore::get();
    if (!store.getBoolForKey(keys::posterCachedKey(store.getIntegerForKey(keys::kLastPoster)))) return;
    TouchStatus(false);
    AlertIndex = RingAlert::kPosterPage;
    addChild(RingAlert::create(), 102, kPosterTag);
}

// --- buttons -------------------------------------------------------------------------------------

// Leaves at once; the pulse is only seen for the frame the switch takes.
void Certificate::onHome(Node*) {
    menu->setEnabled(false);
    homeItem->runAction(Sequence::create(ScaleTo::create(0.2f, 0.9f * s), ScaleTo::create(0.2f, s)));
    playTapSound();
    menu->setEnabled(false);
    ScreenManager::onLevelSelect();
}

// The host shares the file as it is now: the dressing room's photo until a save has framed it.
void Certificate::onShare(Node*) {
    playTapSound();
    AdmobHelper::ShareImageJNI();
}

// --- render and save ---------------------------------------------------------------------------

void Certificate::GenerateImage(Node*) {
    // 1. The camera's click alone.
    AudioEngine::get().stopAllEffects();
    playEffect("camera.mp3");
    // 2-3. The picture is the background and the framed photo, without the buttons.
    menu->setVisible(false);
    RenderTexture* canvas = RenderTexture::screenSized();
    canvas->begin();
    canvas->visit(background);
    canvas->visit(outerFrame);
    canvas->end();
    // 4. Over the dressing room's photo, once this frame has been drawn.
    canvas->saveToFile(kPhotoFile, RenderTexture::Format::JPEG, [saves = saves](bool ok, const std::string& path) {
        if (!ok) logError("certificate: could not write %s", path.c_str());
        if (saves->waiting == 0) {
            saves->reported.push_back(ok);
            return;
        }
        --saves->waiting;
        handToGallery(ok);
    });
    // 5-6. Buttons back; the host is asked once the file is there, if it is.
    menu->setVisible(true);
    scheduleOnce(&Certificate::WaitToSaveFile, kFirstSaveStep);
}

void Certificate::WaitToSaveFile(float) { scheduleOnce(&Certificate::WaitToSaveFile2, kSecondSaveStep); }

// A save that failed leaves the file as it was: the gallery is not given that instead.
void Certificate::handToGallery(bool saved) {
    if (saved) AdmobHelper::SaveImageAndroidJNI();
    else logError("certificate: the picture was not saved, so the host is not asked to copy it");
}

// The host is asked once its save has reported: at once if it already has, else when it does.
void Certificate::WaitToSaveFile2(float) {
    if (saves->reported.empty()) {
        ++saves->waiting;
        return;
    }
    const bool saved = saves->reported.front();
    saves->reported.pop_front();
    handToGallery(saved);
}
