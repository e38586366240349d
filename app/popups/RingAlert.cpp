#include "app/popups/RingAlert.h"

#include <algorithm>
#include <string>

#include "app/frame/Keys.h"
#include "app/frame/Layout.h"
#include "app/frame/WritablePicture.h"
#include "app/frame/globals.h"
#include "engine/action/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/button.h"

using namespace eng;

namespace {
constexpr int kBackdropOpacity = 145;
constexpr float kBackdropFade = 1;
constexpr float kOffScreenY = -1500;  // the poster waits above the screen, then drops in
constexpr float kCloseStep = 0.3f;    // each half of the shrink away
constexpr float kCloseZoom = 0.01f;   // the close button barely swells while pressed

// The drop: past the middle, back above it, to rest; design y and seconds of each move.
struct Drop {
    float y, seconds;
};
constexpr Drop kDrop[] = {{414, 0.4f}, {354, 0.2f}, {384, 0.2f}};

// The frame's art for each orientation and where its close button sits on it.
struct PosterFrame {
    const char* art;
    float closeX, closeY;
};
constexpr PosterFrame kLandscape{"web_poster1.png", 885, 655};
constexpr PosterFrame kPortrait{"web_posterPortrait.png", 655, 885};
}  // namespace

RingAlert* RingAlert::create() { return createAndInit<RingAlert>(); }

// --- set-up ------------------------------------------------------------------------------------

bool RingAlert::init() {
    // 1. Layout factors; what the screen below no longer shows can go.
    const Layout l = Layout::ofScreen();
    sx = l.sx, sy = l.sy, s = l.s;
    TextureCache::get().removeUnusedTextures();

    // 2. The store is read again: the screen that opened the page may have read an older answer.
    auto& store = SettingsStore::get();
    const int n = store.getIntegerForKey(keys::kLastPoster);
    const bool cached = store.getBoolForKey(keys::posterCachedKey(n));
    if (AlertIndex != kPosterPage || !cached || n <= 0) {
        closeAtOnce();
        return true;
    }

    // 3-8. The frame with its close button, the poster in it, the backdrop and the drop.
    buildPoster(n);
    return true;
}

void RingAlert::buildPoster(int n) {
    // 3. The frame, hidden until the poster is in it.
    const PosterFrame& look = deviceOrientation == 1 ? kLandscape : kPortrait;
    frame = Sprite::create(look.art);
    frame->setScale(s);
    frame->setVisible(false);
    addChild(frame);

    // 4. Close button on the frame's art.
    closeButton = Button::create("web_close.png");
    closeButton->setPressedActionEnabled(true);
    closeButton->setZoomScale(kCloseZoom);
    closeButton->setPosition(look.closeX, look.closeY);
    closeButton->addClickEventListener([this](Node* sender) { onwebClose(sender); });
    frame->addChild(closeButton);

    // 5. The pop-up's own listener; the poster takes the screen's touches and does nothing with them.
    listener_ = AllAtOnceTouchListener::create();
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(listener_.get(), this);

    // 6. The poster in place of the frame's art. Without its file there is nothing to show.
    const std::string file = format("webPoster%d.png", n);
    if (!showWritablePicture(frame, file)) {
        logError("poster pop-up: poster %d is said to be cached but cannot be shown, closing", n);
        closeAtOnce();
        return;
    }
    frame->setVisible(true);

    // 7. The backdrop dims the screen below.
    Sprite* backdrop = Sprite::create("black_screen.png");
    backdrop->setScale(sx, sy);
    backdrop->setOpacity(0);
    backdrop->setPosition(F(512, 384));
    addChild(backdrop, -1);
    backdrop->runAction(FadeTo::create(kBackdropFade, kBackdropOpacity));

    // 8. The drop from above the screen. A portrait screen's middle is where a landscape one's is,
    // so both orientations come to rest there.
    frame->setPosition(F(512, kOffScreenY));
    std::vector<Action*> moves;
    for (const Drop& d : kDrop) moves.push_back(MoveTo::create(d.seconds, F(512, d.y)));
    frame->runAction(Sequence::create(moves));
}

// The page cannot be shown: hand input back. The layer is not on its screen yet while it builds
// itself, so the close waits for the first frame.
void RingAlert::closeAtOnce() {
    scheduleOnce(
        "onwebCloseDelay", [this](float) { onwebCloseDelay(); }, 0);
}

// --- closing -----------------------------------------------------------------------------------

void RingAlert::onwebClose(Node*) {
    AudioEngine::get().playEffect(sounds::kTap, false, 1, 0, 1);
    listener_->setEnabled(false);
    frame->runAction(Sequence::create(ScaleTo::create(kCloseStep, s), ScaleTo::create(kCloseStep, 0),
                                      CallFunc::create([this] { onwebCloseDelay(); })));
}

void RingAlert::onwebCloseDelay() {
    RingIndex = 20;
    unscheduleAllCallbacks();
    AlertIndex = 0;
    removeFromParent();
}
