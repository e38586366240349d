#pragma once
// The names the game shares with its settings store and its sound files, in one place: the stored
// keys, the background music and the sounds every screen's buttons and drags make.
#include <string>

namespace keys {
inline constexpr const char* kSound = "isSound";  // music and effects on
inline constexpr const char* kFirstTime = "isFirstTime";
inline constexpr const char* kPosterTurn = "getPosterTurnIndex";
inline constexpr const char* kCoins = "cc_total_coins";
inline constexpr const char* kVideoGranted = "V4VC_VideoAdd";  // any rewarded video, ever
inline constexpr const char* kLastPoster = "lastPosterWas";

// An item unlocked by a rewarded video: "V4VC_PlayVideo%d".
inline std::string videoKey(int item) { return "V4VC_PlayVideo" + std::to_string(item); }
// A poster the host has cached: "isWebPosterLoadedInCache%d".
inline std::string posterCachedKey(int n) { return "isWebPosterLoadedInCache" + std::to_string(n); }
}  // namespace keys

namespace sounds {
inline constexpr const char* kMusic = "bensound-buddy_bg.mp3";
inline constexpr const char* kTap = "button_tap_new.mp3";
inline constexpr const char* kPickUp = "tool_pick_up.mp3";
inline constexpr const char* kBackToPlace = "tool_back_to_place.mp3";
}  // namespace sounds
