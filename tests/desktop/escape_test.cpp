// Escape on the desktop: an open exit or quit page closes as its close button does; anywhere else
// it is the back key.
#include <gtest/gtest.h>

#include "desktop/input_bridge.h"
#include "support/popup_test.h"

using namespace eng;

TEST_F(PopupTest, EscapeOpensTheExitPageAsTheBackKeyAndClosesItAsItsCloseButton) {
    indexScene = 1;
    deliverEscape();
    driver->step();
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(AlertIndexEx, 51);
    driver->advance(1);  // past its pulse
    deliverBackKey();    // Backspace is the phone's back key, which an open page ignores
    driver->step();
    EXPECT_EQ(AlertIndexEx, 51);
    deliverEscape();
    driver->step();
    EXPECT_EQ(taps(), 2) << "the back key's and the close button's";
    EXPECT_EQ(AlertIndexEx, 0);
    EXPECT_EQ(host->count("showMoreApps"), 0) << "no other button of the page";
    driver->advance(0.25f);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(activity->touches, 0) << "the close button's tap reaches only the page";
}

TEST_F(PopupTest, EscapeClosesTheQuitPageAsItsNoButtonWithoutQuitting) {
    indexScene = 0;
    open(51, 101, 999);
    driver->advance(1);
    deliverEscape();
    driver->advance(0.3f);
    EXPECT_EQ(activity->getChildByTag(999), nullptr);
    EXPECT_TRUE(hostCalls().empty()) << "the yes button was not pressed";
    EXPECT_TRUE(inputOn());
}

TEST_F(PopupTest, EscapeLeavesTheRewardedVideoOfferToItsOwnButtons) {
    open(52);
    driver->advance(1);
    deliverEscape();
    driver->advance(0.3f);
    EXPECT_NE(popup(), nullptr);
    EXPECT_EQ(host->count("loadAdcolony_Reward"), 0);
}
