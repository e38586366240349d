#pragma once
// The pictures each screen's set-up reads, by the screen's class name, so the switch to it finds
// them decoded ahead in the time the game already waits (the menu's wait, the title's, a fade);
// and those a treatment pop-up reads beyond its room's, by "class mode" ("DoctorAlertBoy 3").
// The table is kept current by the test that builds every screen
// (tests/app/frame/ScreenImages_test.cpp; UPDATE_SCREEN_IMAGES=1 rewrites it).
#include <string>
#include <vector>

namespace ScreenImages {

// Empty for a screen the table does not know.
const std::vector<std::string>& of(const std::string& screen);
// Starts decoding the screen's pictures off the frame thread, in place of any other screen's.
void preload(const std::string& screen);

}  // namespace ScreenImages
