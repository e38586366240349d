#include "app/host/HostCallbacks.h"

#include <cstdio>

#include "app/frame/Keys.h"
#include "app/frame/globals.h"
#include "app/host/AdIds.h"
#include "app/host/AdmobHelper.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/platform/platform.h"
#include "engine/settings/settings_store.h"

namespace {
void onFrameThread(std::function<void()> fn) { eng::Director::get().performInFrameThread(std::move(fn)); }
}  // namespace

namespace HostCallbacks {

// Written at once, on the host's thread: the video plays while the game's frame loop is stopped in
// the background, and a grant must survive the player closing the app before coming back. The
// store is safe across threads and the item number is atomic. The scenes see the grant in their
// polls, on the frame thread. The item is the one the player said yes to, whatever was tapped since.
void myCppFunction() {
    const int asked = videoItemAsked.load();
    auto& store = eng::SettingsStore::get();
    store.setBoolForKey(keys::videoKey(asked > 0 ? asked : requestVideoItemIndex.load()), true);
    store.setBoolForKey(keys::kVideoGranted, true);
}

// Message boxes may be asked for from any thread.
void myInternetMessage() { eng::Platform::get().showMessageBox("No Ad to show", ""); }

void AvailAd() {
    onFrameThread([] { isAvail = true; });
}

void NotAvailAd() {
    onFrameThread([] { isAvail = false; });
}

void ShowBannerAd() {
    onFrameThread([] { IsBannerShow = false; });
}

void HideBannerAd() {
    onFrameThread([] { IsBannerShow = true; });
}

void initGameViaNative() {
    onFrameThread([] {
        const auto& id = adids::kIds;
        AdmobHelper::loadApp(id[0], id[1], id[2], id[3], id[4], id[5]);
    });
}

// Ending is already safe from any thread: the director honours it at its next frame. With no game
// running (before the first launch, or after the end) there is nothing to end, and a stale end must
// not kill the next launch.
void endGame() {
    if (!eng::Director::get().end()) eng::log("host: endGame with no game running; dropped");
}

}  // namespace HostCallbacks
