#pragma once
// Every web address the game hands out, in one place.

namespace links {
// The maker's other games, from the more-games buttons and the title screen's badge.
inline constexpr const char* kMoreGames = "https://play.google.com/store/search?q=pub:Tumblevik+LLC";
// This game's own page, from the rate buttons.
inline constexpr const char* kRateUs =
    "https://play.google.com/store/apps/details?id=com.tumblevik.orchidmallowpinwheelsy";
// The three house banners' games.
inline constexpr const char* kBannerGames[3] = {
    "https://play.google.com/store/apps/details?id=com.tumblevik.pelliwogster",
    "https://play.google.com/store/apps/details?id=com.tumblevik.glimmerpatchwindowbarrow",
    "https://play.google.com/store/apps/details?id=com.tumblevik.tamblewickcrusade&hl=en",
};
// The maker's social pages and privacy policy, from the title screen's links page.
inline constexpr const char* kFacebook = "https://www.facebook.com/tumblevik";
inline constexpr const char* kTwitter = "https://twitter.com/tumblevik";
inline constexpr const char* kYouTube = "https://www.youtube.com/c/tumblevik?sub_confirmation=1";
inline constexpr const char* kPrivacyPolicy = "https://www.tumblevik.com/privacy-policy";
}  // namespace links
