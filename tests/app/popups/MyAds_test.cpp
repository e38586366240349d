/*
 * Runs the banner strip frame by frame against a fake host and checks what it draws, what it tells
 * the host and which page a tap opens. Each test sets the globals and the host's connectivity
 * answer first, then adds the strip and steps the driver, because the strip decides its mode anew
 * in every frame. The turn counter `BannerSec` and the chosen banner `BannerNo` are globals that
 * outlive a strip, so the expected numbers depend on all house-mode frames run so far in the test.
 */
#include "app/popups/MyAds.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/frame/LeaveGame.h"
#include "app/host/StoreLinks.h"
#include "engine/render/renderer.h"
#include "support/pictures.h"
#include "support/popup_test.h"

using namespace eng;

namespace {
// NoMethod takes the method away from the host altogether, which the strip must treat like being
// offline.
enum class Net { Online, Offline, NoMethod };

class BannerStrip : public PopupTest {
protected:
    // The base set-up comes first because `connect` needs its host. Offline is the default, so a
    // test that sets nothing gets the house banners.
    void SetUp() override {
        PopupTest::SetUp();
        deviceOrientation = 1;
        connect(Net::Offline);
    }
    // A change shows only after the next step, when the strip asks the host again.
    void connect(Net net) {
        if (net == Net::NoMethod) host->remove("isConnected");
        else host->define("isConnected", "()Z", net == Net::Online);
    }
    MyAds* addStrip() {
        auto* strip = MyAds::create();
        activity->addChild(strip, 105, 500);
        return strip;
    }
    // Banners are numbered from 1, while `links::kBannerGames` counts from 0: banner 3 opens entry
    // 2.
    Sprite* banner(int n) const { return art("banner_ad_" + std::to_string(n) + ".png"); }
    // The banners on show, bottom to top ("" when none is drawn).
    std::string shown() const {
        // Both visibility and opacity count, since a banner at opacity 0 is not drawn even if it
        // is still visible. All three give "123", banner 2 alone gives "2".
        std::string out;
        for (int n = 1; n <= 3; ++n)
            if (banner(n)->isVisible() && banner(n)->getOpacity() > 0) out += std::to_string(n);
        return out;
    }
    void tapStrip() { driver->tap(art("banner_touch.png")); }
};

// The first fields are the state put in before the strip is made; those from `blockShown` on are
// what must come out.
struct Mode {
    const char* name;
    bool adManage;
    Net net;
    bool bannerHidden;  // `IsBannerShow`: the host reported its banner hidden
    bool blockShown;
    int opacity;       // of the house banners and the get-it badge
    const char* call;  // what the host is told every frame
    bool counts;       // frames count towards the next turn
};
// `AdManage` wins over everything else. Without it, the network banner needs both a connection and
// a host banner that is not hidden; otherwise the house banners show.
const Mode kModes[] = {
    {"Hidden", true, Net::Online, false, false, 0, "hideAd", false},
    {"HiddenOffline", true, Net::Offline, true, false, 0, "hideAd", false},
    {"Network", false, Net::Online, false, true, 0, "showAd", false},
    {"HouseOffline", false, Net::Offline, false, true, 255, "hideAd", true},
    {"HouseHostBannerHidden", false, Net::Online, true, true, 255, "hideAd", true},
    {"HouseHostLacksIsConnected", false, Net::NoMethod, false, true, 255, "hideAd", true},
};
void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }
class BannerModes : public BannerStrip, public ::testing::WithParamInterface<Mode> {};
}  // namespace

TEST_P(BannerModes, EachFrameTheStripPicksItsModeAndTellsTheHost) {
    const Mode& m = GetParam();
    AdManage = m.adManage;
    IsBannerShow = m.bannerHidden;
    connect(m.net);
    addStrip();
    driver->step(1);
    // Drops the calls of the first frame, so that the counts below cover exactly ten frames.
    host->clearCalls();
    driver->step(10);
    EXPECT_EQ(art("block_landscape.png")->isVisible(), m.blockShown);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(banner(n)->getOpacity(), m.opacity) << n;
    EXPECT_EQ(art("BT_get_it.png")->getOpacity(), m.opacity);
    EXPECT_EQ(art("banner_touch.png")->getOpacity(), 0);
    EXPECT_EQ(host->count(m.call), 10);
    // Together with the line above, this proves that the opposite call was never made.
    EXPECT_EQ(host->count("showAd") + host->count("hideAd"), 10);
    // Clearing the calls leaves the counter alone: 1 frame before it and 10 after make 11.
    EXPECT_EQ(BannerSec, m.counts ? 11 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, BannerModes, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BannerStrip, FollowsConnectivityFromOneFrameToTheNext) {
    connect(Net::Online);
    addStrip();
    driver->step(2);
    EXPECT_EQ(shown(), "");
    connect(Net::Offline);
    host->clearCalls();
    driver->step(1);
    EXPECT_EQ(shown(), "123");
    // One frame makes two calls: the connectivity question, then the order that follows from its
    // answer.
    ASSERT_EQ(host->calls().size(), 2u);
    EXPECT_EQ(host->calls()[1].method, "hideAd");
    connect(Net::Online);
    driver->step(1);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(BannerSec, 1) << "only frames in house mode count";
}

TEST_F(BannerStrip, HouseBannersTurnEvery180FramesTwoThreeOneAndOnAcrossScreens) {
    addStrip();
    driver->step(179);
    EXPECT_EQ(shown(), "123") << "all three until the first turn, banner 3 on top";
    EXPECT_EQ(BannerNo, 0);
    std::vector<int> turns;
    // Puts the start back at the strip's first frame, so the first turn is measured as 180 frames
    // like the later ones.
    long last = driver->frame() - 179;
    for (int i = 0; i < 5; ++i) {
        const int before = BannerNo;
        ASSERT_TRUE(driver->runUntil([&] { return BannerNo != before; }, 4));
        EXPECT_EQ(driver->frame() - last, 180);
        last = driver->frame();
        turns.push_back(BannerNo);
        EXPECT_EQ(shown(), std::to_string(BannerNo));
    }
    EXPECT_EQ(turns, (std::vector<int>{2, 3, 1, 2, 3}));

    // A new screen's strip shows all three again but goes on with the run's rotation.
    driver->step(20);
    activity = startActivity();
    addStrip();
    driver->step(1);
    // 20 frames on the old screen since the last turn plus 1 on the new one: the count is carried
    // over, not restarted.
    EXPECT_EQ(BannerSec, 21);
    EXPECT_EQ(shown(), "123");
    driver->advance(kLeaveSettle);  // the strip's new screen settles
    tapStrip();
    EXPECT_EQ(urls(), std::vector<std::string>{links::kBannerGames[2]}) << "the game of the last turn";
    ASSERT_TRUE(driver->runUntil([&] { return BannerNo != 3; }, 4));
    EXPECT_EQ(BannerNo, 1);
    EXPECT_EQ(shown(), "1");
}

TEST_F(BannerStrip, ATapOpensTheShownGamesPageOnlyInHouseModeAndOnlyOnceOneIsChosen) {
    addStrip();
    driver->step(1);
    driver->advance(kLeaveSettle);
    tapStrip();
    EXPECT_EQ(taps(), 1);
    EXPECT_TRUE(urls().empty()) << "no banner chosen before the first turn of the run";

    // The frames already run count too, but 180 more pass exactly one turn as long as the settling
    // took fewer than 179.
    driver->step(180);
    ASSERT_EQ(BannerNo, 2);
    tapStrip();
    EXPECT_EQ(urls(), std::vector<std::string>{links::kBannerGames[1]});
    driver->tap(driver->design(512, 300));  // above the strip
    EXPECT_EQ(urls().size(), 1u);

    connect(Net::Online);
    // The strip must run a frame to notice the connection; until then it would still be in house
    // mode.
    driver->step(1);
    tapStrip();
    EXPECT_EQ(taps(), 2) << "the network banner's taps are the host's";
    EXPECT_EQ(urls().size(), 1u);
}

namespace {
struct Orientation {
    const char* name;
    int deviceOrientation;
    Size screen;
    const char* block;
};
const Orientation kOrientations[] = {
    {"Landscape", 1, {1024, 768}, "block_landscape.png"},
    {"LandscapeWide", 1, {1280, 720}, "block_landscape.png"},
    {"Portrait", 2, {768, 1024}, "block_portraint.png"},
    {"PortraitTall", 2, {720, 1280}, "block_portraint.png"},
};
void PrintTo(const Orientation& o, std::ostream* os) { *os << o.name; }
class BannerLayout : public BannerStrip, public ::testing::WithParamInterface<Orientation> {
protected:
    // The screen size comes from the parameter through this override, whereas the orientation is
    // set in the test body, after the fixture's set-up has put it to 1.
    Size size() const override { return GetParam().screen; }
};
}  // namespace

TEST_P(BannerLayout, TheBlockSpansTheBottomOfTheScreenAndTheTapAreaLiesOnIt) {
    const Orientation& o = GetParam();
    deviceOrientation = o.deviceOrientation;
    addStrip();
    driver->step(1);
    Sprite* block = art(o.block);
    ASSERT_NE(block, nullptr);
    Rect box = block->getBoundingBox();
    Size vis = driver->visibleSize();
    EXPECT_NEAR(box.minX(), 0, 0.5);
    EXPECT_NEAR(box.maxX(), vis.width, 0.5);
    EXPECT_NEAR(box.minY(), 0, 0.5);
    EXPECT_LT(box.maxY(), vis.height / 5);
    Rect tap = art("banner_touch.png")->getBoundingBox();
    // Both boxes are upright, so two opposite corners inside mean that the whole tap area is
    // inside.
    EXPECT_TRUE(box.contains(tap.origin) && box.contains({tap.maxX(), tap.maxY()})) << tap << " on " << box;
}

INSTANTIATE_TEST_SUITE_P(Table, BannerLayout, ::testing::ValuesIn(kOrientations),
                         [](const auto& info) { return std::string(info.param.name); });

// The veil of an open page dims the screen; the strip draws over it wherever the page lies in the
// tree, even above the strip's own place.
TEST_F(BannerStrip, DrawsAbovePopUps) {
    // A white backdrop behind everything gives the veil something to darken; on a black screen the
    // last check could not tell the difference.
    Sprite* backdrop = Sprite::createWithTexture(pictures::solid(1024, 768, {255, 255, 255, 255}));
    backdrop->setPosition(driver->design(512, 384));
    activity->addChild(backdrop, -1);
    addStrip();
    driver->step(2);
    auto pixelAt = [&](Vec2 p) {
        // The captured surface belongs to the caller, so the colour is copied out before it is
        // freed.
        SDL_Surface* shot = driver->renderer().capture();
        Color4B c = pictures::pixel(shot, static_cast<int>(p.x), static_cast<int>(p.y));
        SDL_FreeSurface(shot);
        return c;
    };
    // Banner 3 is the one on top until the first turn, so its centre shows its own pixels.
    Vec2 onBanner = Driver::worldCenter(banner(3));
    Vec2 onScreen = driver->design(512, 600);
    Color4B banner0 = pixelAt(onBanner), screen0 = pixelAt(onScreen);
    indexScene = 1;
    open(51, 200);
    driver->step(1);
    EXPECT_TRUE(pictures::near(pixelAt(onBanner), banner0)) << pixelAt(onBanner) << " vs " << banner0;
    EXPECT_FALSE(pictures::near(pixelAt(onScreen), screen0)) << "the veil is there";
}
