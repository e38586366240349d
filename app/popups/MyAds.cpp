#include "app/popups/MyAds.h"

#include <algorithm>
#include <string>

#include "app/frame/Keys.h"
#include "app/frame/Layout.h"
#include "app/frame/LeaveGame.h"
#include "app/frame/globals.h"
#include "app/host/AdmobHelper.h"
#include "app/host/StoreLinks.h"
#include "engine/audio/audio_engine.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/platform/platform.h"

using namespace eng;

namespace {
constexpr int kFramesPerBanner = 180;  // about 3 s at 60 frames a second
constexpr int kOpaque = 255;
constexpr int kLandscape = 1;
constexpr eng::Size kPortraitDesign{768, 1024};

// Draw order over the whole screen: the strip lies above every pop-up of its screen.
enum GlobalZ { kBlockZ = 2, kBannerZ = 3, kTapAreaZ = 4, kGetItZ = 5 };

// One turn of the rotation: the step it leads to and the banner it shows, by `WhichGame` before.
// Step 0 is only ever the first turn of a run; from then on the banners go 2, 3, 1, 2, ...
struct Turn {
    int next;
    int banner;
};
constexpr Turn kRotation[] = {{1, 2}, {2, 3}, {3, 1}, {1, 2}};
}  // namespace

MyAds* MyAds::create() { return createAndInit<MyAds>(); }

// --- set-up ------------------------------------------------------------------------------------

bool MyAds::init() {
    // Portrait screens lay the strip out against a 768 x 1024 design.
    const bool landscape = deviceOrientation == kLandscape;
    const Layout l = landscape ? Layout::ofScreen() : Layout::ofScreen(0, kPortraitDesign);
    sx = l.sx, sy = l.sy, s = l.s;
    const Vec2 at = landscape ? Vec2(512 * sx, 50 * sy) : Vec2(384 * sx, 50 * sy);

    block = Sprite::create(landscape ? "block_landscape.png" : "block_portraint.png");
    block->setPosition(at);
    block->setScale(sx, sy);
    block->setGlobalZOrder(kBlockZ);
    block->setVisible(false);
    addChild(block);

    // Added in order, so banner 3 lies on top until the first turn.
    for (int i = 0; i < 3; ++i) {
        banners[i] = Sprite::create("banner_ad_" + std::to_string(i + 1) + ".png");
        banners[i]->setPosition(at);
        banners[i]->setScale(s);
        banners[i]->setGlobalZOrder(kBannerZ);
        banners[i]->setOpacity(0);
        addChild(banners[i]);
    }

    // The tap area is never seen; the badge's opacity says whether a tap counts.
    tapArea = Sprite::create("banner_touch.png");
    tapArea->setPosition(at);
    tapArea->setScale(s);
    tapArea->setGlobalZOrder(kTapAreaZ);
    tapArea->setOpacity(0);
    addChild(tapArea);
    getIt = Sprite::create("BT_get_it.png");
    getIt->setPosition(630, 42);
    getIt->setGlobalZOrder(kGetItZ);
    getIt->setOpacity(0);
    tapArea->addChild(getIt);

    listener_ = AllAtOnceTouchListener::create();
    listener_->onTouchesBegan = [this](const Touches& t, Event*) { onTouchesBegan(t); };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(listener_.get(), this);

    schedule(&MyAds::checkSchedule);
    return true;
}

// --- poll, every frame ---------------------------------------------------------------------------

// Decided afresh every frame, without remembering what the host was told before, so the strip
// follows connectivity and the host's banner reports at once.
void MyAds::checkSchedule(float) {
    // 1. Hidden: the screen wants no banner at all.
    if (AdManage) {
        block->setVisible(false);
        setBannerOpacity(0);
        AdmobHelper::hideAd();
        return;
    }
    block->setVisible(true);
    // 2. Network: the host's banner shows over the block.
    if (AdmobHelper::isInternetConnected() && !IsBannerShow) {
        AdmobHelper::showAd();
        setBannerOpacity(0);
        return;
    }
    // 3. House: our own banners, turning while this mode lasts.
    AdmobHelper::hideAd();
    setBannerOpacity(kOpaque);
    if (++BannerSec >= kFramesPerBanner) {
        BannerSec = 0;
        rotate();
    }
}

void MyAds::rotate() {
    const int step = WhichGame >= 0 && WhichGame < static_cast<int>(std::size(kRotation)) ? WhichGame : 0;
    WhichGame = kRotation[step].next;
    BannerNo = kRotation[step].banner;
    for (int i = 0; i < 3; ++i) banners[i]->setVisible(i + 1 == BannerNo);
}

void MyAds::setBannerOpacity(int opacity) {
    getIt->setOpacity(opacity);
    for (Sprite* b : banners) b->setOpacity(opacity);
}

// --- touches -----------------------------------------------------------------------------------

void MyAds::onTouchesBegan(const Touches& touches) {
    if (touches.empty()) return;
    Vec2 p = convertToNodeSpace(touches[0]->getLocation());
    if (!tapArea->getBoundingBox().contains(p) || getIt->getOpacity() == 0 || !mayLeaveGame(this)) return;
    AudioEngine::get().playEffect(sounds::kTap, false, 1, 0, 1);
    // Before the first turn of the run no banner is chosen, so there is nothing to open.
    if (BannerNo >= 1 && BannerNo <= 3) Platform::get().openURL(links::kBannerGames[BannerNo - 1]);
}
