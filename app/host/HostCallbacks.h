#pragma once
// What the host's native callbacks do. The host calls them on a thread of its own. Those that set
// globals hand the change to the frame thread, where it takes effect at the start of the next
// frame, so the screens' polls never read a global while it is written; the rewarded-video grant
// goes to the settings store at once (the store is safe across threads).

namespace HostCallbacks {
void myCppFunction();      // a rewarded video was watched: unlock the item its offer was for
void myInternetMessage();  // no ad to show: a message box says so
void AvailAd();            // an interstitial is ready
void NotAvailAd();         // no interstitial is ready
void ShowBannerAd();       // the host's banner is shown
void HideBannerAd();       // the host's banner is hidden
void initGameViaNative();  // the host asks for the ad identifiers
void endGame();            // the host ends the game
}  // namespace HostCallbacks
