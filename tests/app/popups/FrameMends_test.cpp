// The scene frame under an open pop-up: a delayed step of the scene cannot switch its input back
// on, and its controls take no touches, while the banner strip above the pop-up still does.
#include <gtest/gtest.h>

#include "app/host/StoreLinks.h"
#include "engine/ui/button.h"
#include "support/popup_test.h"

using namespace eng;

namespace {
struct Opening {
    const char* name;
    std::function<void(TestActivity*, Driver&)> open;
    float closesAfter;        // seconds from the opening until the page has handed input back
    const char* closeButton;  // tapped once the step has run; null: the page closes by itself
};

class UnderAPage : public PopupTest, public ::testing::WithParamInterface<Opening> {};

const Opening kOpenings[] = {
    {"ExitPageFromTheBackKey",
     [](TestActivity*, Driver& d) {
         indexScene = 1;
         d.back();
     },
     0, "web_close.png"},
    {"StoryCard",
     [](TestActivity* a, Driver&) {
         LevelNumber = 5;
         a->openPopup(31, 55);
     },
     6.6f, nullptr},
};
void PrintTo(const Opening& o, std::ostream* os) { *os << o.name; }
}  // namespace

TEST_P(UnderAPage, ADelayedInputOnWaitsForTheHandBack) {
    const Opening& o = GetParam();
    const double t0 = driver->time();
    activity->scheduleOnce(
        "step", [a = activity](float) { a->TouchStatus(true); }, 1.0f);
    o.open(activity, *driver);
    ASSERT_NE(popup(), nullptr);
    driver->advance(1.5f);
    EXPECT_FALSE(activity->listenerOn());
    EXPECT_FALSE(activity->menuOn());
    driver->back();
    driver->tap(driver->design(512, 600));
    EXPECT_EQ(activity->touches, 0);
    int pages = 0;
    for (Node* c : activity->getChildren()) pages += dynamic_cast<RingAlertExtra*>(c) != nullptr;
    EXPECT_EQ(pages, 1) << "a second back key opens no second page";

    if (o.closeButton) driver->tap(art(o.closeButton));
    driver->advance(std::max(0.3f, o.closesAfter - static_cast<float>(driver->time() - t0)));
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(inputOn());
    driver->tap(driver->design(512, 600));
    EXPECT_EQ(activity->touches, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, UnderAPage, ::testing::ValuesIn(kOpenings),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, TheScenesButtonsAreDeadUnderAPageWhileTheBannerStripAboveItStillAnswers) {
    host->define("isConnected", "()Z", false);  // house banners
    BannerNo = 1;                               // as a strip of an earlier screen left it
    int clicks = 0;
    Button* button = Button::create("BT_Level_Next.png");
    button->setPosition(driver->design(512, 600));
    button->addClickEventListener([&](Node*) { ++clicks; });
    activity->addChild(button, 20);
    activity->addChild(MyAds::create(), 105, 500);
    driver->step(1);
    driver->tap(button);
    ASSERT_EQ(clicks, 1);

    indexScene = 1;
    driver->back();
    driver->advance(1);
    driver->tap(button);
    EXPECT_EQ(clicks, 1) << "no click under the exit page";
    driver->tap(art("banner_touch.png"));
    EXPECT_EQ(urls(), std::vector<std::string>{links::kBannerGames[0]});
    EXPECT_NE(popup(), nullptr) << "the strip's tap does not touch the page";

    driver->tap(art("web_close.png"));
    driver->advance(0.3f);
    driver->tap(button);
    EXPECT_EQ(clicks, 2);
}
