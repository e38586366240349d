/*
 * Opens each page of the extra pop-up in a running activity, taps its buttons at chosen moments
 * and checks what the page does to the host, the sounds and the activity. A page that closes
 * normally sets AlertIndexEx to 0 and leaves a value in RingIndex; the activity's poll takes that
 * value, sets RingIndex back to 0 and turns input on again. Many tests therefore run a frame or
 * more after a close before they look at input. Page 51 has two boards, and indexScene, set before
 * the page opens, decides between them.
 */
#include "app/popups/RingAlertExtra.h"

#include <gtest/gtest.h>

#include "app/frame/Screens.h"
#include "app/host/StoreLinks.h"
#include "engine/base/log.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/testing/script.h"
#include "support/popup_test.h"

using namespace eng;

// --- story and completion cards ------------------------------------------------------------------

namespace {
// The two kinds differ in how they end. The story card clears its page and leaves 20 in RingIndex,
// so input comes back; the completion card leaves page 31 and RingIndex 0, so input stays off
// until someone else turns it on.
struct Card {
    const char* name;
    int level;
    const char* animation;
    int tag;
    int ringIndexAfter;
    int pageAfter;
    bool inputBackAfter;
};
const Card kCards[] = {
    {"StoryCard", 5, "animation", -1, 20, 0, true},
    {"CompletionCard", 9, "Smile_Animation", 555, 0, 31, false},
};
void PrintTo(const Card& c, std::ostream* os) { *os << c.name; }

// The card's state at moments of its 6.5 s; the mother's design x, or -1 while she slides.
struct Moment {
    float at;
    float cardX, cardY;
    int sounds;
    float motherX;
};
const Moment kTimeline[] = {
    {0.4f, 0, 0, 0, -1},                         // she slides in, the card still folded
    {0.8f, 1, 1, 1, 205},                        // grown with its sound at 0.5 s
    {5.1f, 1, 1, 1, 205}, {5.5f, 1, 0, 2, 205},  // flattened with its sound at 5.2 s
    {6.25f, 1, 0, 2, -1},                        // she slides out
    {6.45f, 1, 0, 2, -1},
};

class Cards : public PopupTest, public ::testing::WithParamInterface<Card> {};
}  // namespace

TEST_P(Cards, FollowTheirTimelineForSixAndAHalfSecondsThenCloseAsTheirKindDoes) {
    const Card& c = GetParam();
    LevelNumber = c.level;
    open(31, 55, c.tag);
    const double t0 = driver->time();
    Sprite* card = art("story_" + std::to_string(c.level) + ".png");
    ASSERT_NE(card, nullptr);
    auto* mother = dynamic_cast<SkeletonAnimation*>(card->getParent());
    ASSERT_NE(mother, nullptr);
    EXPECT_EQ(mother->getCurrentAnimationName(0), c.animation);
    for (const Moment& m : kTimeline) {
        // Advances by what is still missing from the time since opening, not by the gap between
        // rows, so that rounding to whole frames does not add up along the table.
        driver->advance(m.at - static_cast<float>(driver->time() - t0));
        SCOPED_TRACE(testing::Message() << "at " << m.at << " s");
        ASSERT_NE(popup(), nullptr);
        EXPECT_FLOAT_EQ(card->getScaleX(), m.cardX);
        EXPECT_FLOAT_EQ(card->getScaleY(), m.cardY);
        EXPECT_EQ(effects("popup_story_open.mp3"), m.sounds);
        // While she slides, only a range is checked: she comes in from the right of her resting
        // place at 205 and leaves the same way.
        if (m.motherX < 0) {
            EXPECT_GT(mother->getPositionX(), 205.0f);
            EXPECT_LT(mother->getPositionX(), 500.0f);
        } else {
            EXPECT_FLOAT_EQ(mother->getPositionX(), m.motherX);
        }
        driver->tap(driver->design(512, 384));  // the card cannot be dismissed
        EXPECT_EQ(activity->touches, 0);
    }
    // The last row stands at 6.45 s, so a wait of 0.1 s reaches about 6.55 s, just past the
    // expected end at 6.5 s.
    ASSERT_TRUE(driver->runUntil([&] { return popup() == nullptr; }, 0.1f));
    EXPECT_NEAR(driver->time() - t0, 6.5, 0.02);
    EXPECT_EQ(activity->getChildByTag(555), nullptr);
    EXPECT_EQ(AlertIndexEx, c.pageAfter);
    // Read before the activity's poll runs in the next step. Later the story card's 20 would
    // already be taken and read as 0.
    EXPECT_EQ(RingIndex, c.ringIndexAfter);
    driver->step(1);  // the activity's poll
    EXPECT_EQ(inputOn(), c.inputBackAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, Cards, ::testing::ValuesIn(kCards),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, ACompletionCardLeftAtItsPageStillLetsTheBackKeyOpenTheExitPage) {
    indexScene = 1;
    LevelNumber = 9;
    open(31, 55, 555);
    driver->advance(7);
    // The finished card leaves 31 behind, with no page open. The back key must not mistake that
    // number for an open page, or the exit page could not be reached.
    ASSERT_EQ(AlertIndexEx, 31);
    activity->TouchStatus(true);  // the scene's Next step, as the bath's does
    driver->back();
    EXPECT_EQ(AlertIndexEx, 51);
    EXPECT_NE(art("Alert_Exit.png"), nullptr);
}

// --- exit page -------------------------------------------------------------------------------------

class ExitPage : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        indexScene = 1;
        // indexScene must be 1 by now, since the back key opens the page at once and 0 would
        // select the quit board instead.
        driver->back();
        driver->advance(1);  // past its pulse
        ASSERT_NE(popup(), nullptr);
    }
};

TEST_F(ExitPage, CloseHandsInputBackAndASecondTapWithinTheQuarterSecondIsLost) {
    EXPECT_FALSE(inputOn());
    driver->tap(art("web_close.png"));
    EXPECT_EQ(taps(), 2);  // the back key's and the close's
    // The page number clears at the tap, while the page itself stays in the tree for the quarter
    // second. That is why its buttons can still be found and tapped below.
    EXPECT_EQ(AlertIndexEx, 0);
    driver->tap(art("web_close.png"));
    driver->tap(art("BT_Exit_Rateus.png"));
    EXPECT_EQ(taps(), 2);
    EXPECT_EQ(host->count("showMoreApps"), 0);
    driver->advance(0.25f);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(RingIndex, 0) << "the poll took the hand-back";
    EXPECT_TRUE(inputOn());
    driver->back();
    EXPECT_NE(popup(), nullptr) << "the back key works again";
}

TEST_F(ExitPage, RateOpensThisGamesPageAsOftenAsItIsTappedAndThePageStays) {
    for (int i = 0; i < 3; ++i) {
        driver->tap(art("BT_Exit_Rateus.png"));
        // Leaves time between taps, so that each of the three is a tap of its own and must reach
        // the host.
        driver->advance(0.5f);
    }
    EXPECT_EQ(hostCalls(), std::vector<std::string>(3, std::string("showMoreApps ") + links::kRateUs));
    EXPECT_NE(popup(), nullptr);
    EXPECT_EQ(AlertIndexEx, 51);
    EXPECT_FALSE(inputOn());
}

TEST_F(ExitPage, NotNowStopsTheEffectsAndLeavesForTheActivityMenu) {
    // Drops the sounds of opening the page, so that entry 0 is the first thing the tap itself
    // does.
    AudioEngine::get().clearJournal();
    driver->tap(art("BT_Exit_No_now.png"));
    const auto& j = AudioEngine::get().journal();
    ASSERT_GE(j.size(), 2u);
    // The order matters: stopping the effects after starting the tap sound would cut that sound
    // off as well.
    EXPECT_EQ(j[0].op, "stopAllEffects");
    EXPECT_EQ(j[1].file, "button_tap_new.mp3");
    EXPECT_EQ(AlertIndexEx, 0);
    driver->step(1);
    EXPECT_EQ(sceneClassName(driver->scene()), "LevelSelect");
    EXPECT_EQ(LevelNumber, 0);
}

TEST_F(ExitPage, AMoveIsLoggedWithItsPoint) {
    LogCapture log;
    driver->down(driver->design(100, 100));
    driver->move(driver->design(120, 100));
    driver->up(driver->design(120, 100));
    // The logged point is where the move went, x 120, not where the finger came down, x 100.
    EXPECT_TRUE(log.contains("Ex:Move X = 120.000000, Y= 100.000000"));
}

// --- quit page ---------------------------------------------------------------------------------------

namespace {
// With an interstitial ready the host is told closeApp and then asked to load the ad; without one
// it is told closeApp1 and nothing more. Either way isAvail is false afterwards, so a ready ad is
// used up by the quit.
struct Quit {
    const char* name;
    bool isAvail;
    std::vector<std::string> calls;
};
const Quit kQuits[] = {
    {"InterstitialReady", true, {"setValueForCheckScreen closeApp", "loadAdmob"}},
    {"NoInterstitial", false, {"setValueForCheckScreen closeApp1"}},
};
void PrintTo(const Quit& q, std::ostream* os) { *os << q.name; }
class QuitPage : public PopupTest, public ::testing::WithParamInterface<Quit> {};
}  // namespace

TEST_P(QuitPage, YesReportsTheQuitToTheHostAndThePageStaysDeaf) {
    const Quit& q = GetParam();
    indexScene = 0;
    isAvail = q.isAvail;
    open(51, 101, 999);
    driver->advance(1);
    ASSERT_NE(art("Alert_Exit2.png"), nullptr);
    AudioEngine::get().clearJournal();
    driver->tap(art("BT_Yes.png"));
    EXPECT_EQ(hostCalls(), q.calls);
    EXPECT_FALSE(isAvail);
    EXPECT_EQ(AudioEngine::get().journal().at(0).op, "stopAllEffects");
    driver->tap(art("BT_Yes.png"));
    driver->tap(art("BT_No.png"));
    driver->advance(1);
    // The same list again, and a single counted tap, show that neither the second Yes nor the No
    // got through. RingIndex stays 0 too, so input is not handed back while the host ends the
    // game.
    EXPECT_EQ(hostCalls(), q.calls);
    EXPECT_EQ(taps(), 1);
    EXPECT_NE(activity->getChildByTag(999), nullptr) << "stays until the host ends the game";
    EXPECT_EQ(RingIndex, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, QuitPage, ::testing::ValuesIn(kQuits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupTest, QuitPageNoClosesWithTheHandBack) {
    indexScene = 0;
    open(51, 101, 999);
    driver->advance(1);
    driver->tap(art("BT_No.png"));
    // Long enough for the page to go and for the poll to take the hand-back, on which the input
    // check below depends.
    driver->advance(0.3f);
    EXPECT_EQ(activity->getChildByTag(999), nullptr);
    EXPECT_TRUE(hostCalls().empty());
    EXPECT_TRUE(inputOn());
}

// --- rewarded-video offer ------------------------------------------------------------------------------

namespace {
struct Offer {
    const char* name;
    const char* button;
    int rewardCalls;
    int stops;
};
const Offer kOffers[] = {{"Yes", "BT_Yes.png", 1, 1}, {"No", "BT_No.png", 0, 0}};
void PrintTo(const Offer& o, std::ostream* os) { *os << o.name; }
class VideoOffer : public PopupTest, public ::testing::WithParamInterface<Offer> {};
}  // namespace

TEST_P(VideoOffer, EitherButtonClosesWithTheHandBackAndOnlyYesAsksForTheVideo) {
    const Offer& o = GetParam();
    indexScene = 1;
    open(52);
    driver->advance(1);
    ASSERT_NE(art("Alert_video_ad.png"), nullptr);
    driver->tap(art(o.button));
    EXPECT_EQ(AlertIndexEx, 0);
    EXPECT_EQ(host->count("loadAdcolony_Reward"), o.rewardCalls);
    EXPECT_EQ(AudioEngine::get().count("stopAllEffects"), o.stops);
    // In the No row this is a Yes that comes too late: the page is still in the tree, yet it must
    // not ask for the video any more.
    driver->tap(art("BT_Yes.png"));  // already closing
    EXPECT_EQ(host->count("loadAdcolony_Reward"), o.rewardCalls);
    driver->advance(0.3f);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(inputOn());
}

INSTANTIATE_TEST_SUITE_P(Table, VideoOffer, ::testing::ValuesIn(kOffers),
                         [](const auto& info) { return std::string(info.param.name); });

// --- social links ----------------------------------------------------------------------------------

TEST_F(PopupTest, SocialPageIgnoresTapsWhileItAnimatesAndWhileALinkBounces) {
    indexScene = 0;
    open(3, 105);
    EXPECT_EQ(effects("popup_open.mp3"), 1);
    driver->advance(0.6f);
    driver->tap(art("BT_facebook.png"));  // still popping in (1.3 s)
    EXPECT_EQ(taps(), 0);

    // Now 0.6 + 0.8 = 1.4 s after opening, just past the 1.3 s of popping in, so this tap is the
    // first to count.
    driver->advance(0.8f);
    driver->tap(art("BT_facebook.png"));
    EXPECT_EQ(taps(), 1);
    driver->tap(art("BT_twitter.png"));  // the listener is off while the link bounces (0.5 s)
    EXPECT_EQ(taps(), 1);
    driver->advance(0.5f);
    EXPECT_EQ(urls(), std::vector<std::string>{links::kFacebook});

    driver->tap(art("BT_twitter.png"));
    driver->advance(0.6f);
    driver->tap(art("privacy.png"));
    driver->advance(0.6f);
    EXPECT_EQ(urls(), (std::vector<std::string>{links::kFacebook, links::kTwitter, links::kPrivacyPolicy}));
    EXPECT_NE(popup(), nullptr);

    driver->tap(art("web_close.png"));
    // Facebook, Twitter, privacy and close make four; the taps during the pop-in and the bounce
    // were dropped, not kept for later.
    EXPECT_EQ(taps(), 4);
    driver->advance(1.0f);
    driver->tap(art("BT_youtube.png"));  // closing (1.9 s)
    EXPECT_EQ(taps(), 4);
    EXPECT_NE(popup(), nullptr);
    // Brings the time since the close tap to 2.0 s, past the 1.9 s the page takes to go.
    driver->advance(1.0f);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(urls().size(), 3u);
    EXPECT_TRUE(inputOn());
}

TEST_F(PopupTest, PrivacyLinkBlinks) {
    open(3, 105);
    driver->advance(1.5f);
    Sprite* blink = art("privacy1.png");
    ASSERT_NE(blink, nullptr);
    int changes = 0;
    bool was = blink->isVisible();
    // The comma keeps both updates under the one if. At 60 frames a second a switch every 0.2 s
    // gives about five changes here; asking for four leaves room for where in its cycle the blink
    // starts.
    for (int i = 0; i < 60; ++i, driver->step(1))
        if (blink->isVisible() != was) ++changes, was = !was;
    EXPECT_GE(changes, 4) << "about every 0.2 s";
}

// --- boards and their buttons -------------------------------------------------------------------------

namespace {
struct Board {
    int page;
    int indexScene;
    const char* board;
    int buttons;
};
const Board kBoards[] = {
    {3, 0, "social_media_alert.png", 5},
    {51, 1, "Alert_Exit.png", 3},
    {51, 0, "Alert_Exit2.png", 2},
    {52, 1, "Alert_video_ad.png", 2},
};
void PrintTo(const Board& b, std::ostream* os) { *os << b.board; }

class Boards : public PopupTest, public ::testing::WithParamInterface<Board> {};
}  // namespace

TEST_P(Boards, EveryButtonLiesInsideItsBoardArt) {
    const Board& b = GetParam();
    indexScene = b.indexScene;
    open(b.page);
    // Covers the slowest page, the social one with its 1.3 s, so that the boards are measured at
    // rest.
    driver->advance(1.5f);
    Sprite* board = art(b.board);
    ASSERT_NE(board, nullptr);
    // Starts at the origin with the board's unscaled size, because the children's boxes are in the
    // board's own space. The result therefore does not depend on the screen.
    const Rect inside(Vec2(), board->getContentSize());
    ASSERT_EQ(static_cast<int>(board->getChildrenCount()), b.buttons);
    for (Node* button : board->getChildren()) {
        Rect box = button->getBoundingBox();
        SCOPED_TRACE(static_cast<Sprite*>(button)->getFileName());
        EXPECT_TRUE(inside.contains(box.origin) && inside.contains({box.maxX(), box.maxY()}))
            << box << " on a board of " << board->getContentSize();
    }
}

// Test names may hold only letters, digits and underscores, so the board's file name with its dot
// will not do. Page and indexScene together are unique: 51_1 and 51_0.
INSTANTIATE_TEST_SUITE_P(Table, Boards, ::testing::ValuesIn(kBoards), [](const auto& info) {
    return std::to_string(info.param.page) + "_" + std::to_string(info.param.indexScene);
});

TEST_F(PopupTest, AnUnknownPageClosesAtOnceAndHandsInputBack) {
    LogCapture log;
    open(77);
    driver->step(2);
    EXPECT_TRUE(log.contains("no page 77"));
    EXPECT_EQ(popup(), nullptr);
    EXPECT_TRUE(inputOn());
}

// --- hit test in the board's own space at other screen sizes ----------------------------------------------

namespace {
struct Hit {
    const char* name;
    Size screen;
    float bx, by;          // a point on the board, in its own space
    const char* expected;  // the host call it makes, "" for none
};
// The rate button is centred at (332, 85) on the board. The rows close in on its edges: 78 across
// and 33 up must still hit, while 83 across or 38 up must miss, so its half size lies between
// those values.
const Hit kHits[] = {
    {"Rate1024", {1024, 768}, 332, 85, "showMoreApps"},
    {"Rate1280", {1280, 720}, 332, 85, "showMoreApps"},
    {"RateEdge1280", {1280, 720}, 332 + 78, 85 + 33, "showMoreApps"},
    {"BesideRate1280", {1280, 720}, 332 + 83, 85, ""},
    {"AboveRate1280", {1280, 720}, 332, 85 + 38, ""},
    {"RateTall", {768, 1024}, 332, 85, "showMoreApps"},
};
void PrintTo(const Hit& h, std::ostream* os) { *os << h.name; }

class BoardHits : public PopupTest, public ::testing::WithParamInterface<Hit> {
protected:
    Size size() const override { return GetParam().screen; }
};
}  // namespace

// The board is centred at (512 sx, 384 sy) and scaled by s = min(sx, sy); a point on it is found
// from that rule alone, not from the pop-up's own nodes.
TEST_P(BoardHits, ATapCountsWhereTheButtonIsDrawnOnTheBoard) {
    const Hit& h = GetParam();
    indexScene = 1;
    open(51);
    driver->advance(1);
    Size vis = driver->visibleSize();
    // At 1280 x 720, sx is 1.25 and sy 0.9375, so s is 0.9375 and the board's centre lies at (640,
    // 360). A point 78 to the right of the button's centre is then only about 73 away on screen; a
    // hit test that forgot the scale would accept the 83 of the missing row, about 78 on screen.
    float sx = vis.width / 1024, sy = vis.height / 768, s = std::min(sx, sy);
    Size board = art("Alert_Exit.png")->getContentSize();
    Vec2 world(512 * sx + (h.bx - board.width / 2) * s, 384 * sy + (h.by - board.height / 2) * s);
    driver->tap(world);
    // An empty expected string means no host call at all, so a miss must not set off another
    // button either.
    EXPECT_EQ(hostCalls(), *h.expected ? std::vector<std::string>{std::string(h.expected) + " " + links::kRateUs}
                                       : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Table, BoardHits, ::testing::ValuesIn(kHits),
                         [](const auto& info) { return std::string(info.param.name); });
