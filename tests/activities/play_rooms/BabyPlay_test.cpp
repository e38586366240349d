#include "activities/play_rooms/BabyPlay.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "engine/base/files.h"
#include "engine/render/renderer.h"
#include "support/activity_test.h"
#include "support/pictures.h"
#include "support/planted_fifo.h"

using namespace eng;

namespace {

class BabyPlayTest : public ActivityTest<BabyPlay, 0> {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        for (const char* m : {"hideAd", "showAd", "loadAdmob", "showMoreApps"}) host->define(m);
    }

    // Into the play room from the switcher; `visited` says the player has been to the quiz or
    // the book this run, so no story card.
    void enter(bool visited = true) {
        isFirstBabyPlay = visited ? 1 : 0;
        ScreenManager::onBabyPlay();
        driver->advance(0.3f);  // the fade in, which takes no touches
        ASSERT_NE(activity(), nullptr);
    }
    // Through the story card of a first visit, to the first hint.
    void enterThroughTheCard() {
        enter(false);
        ASSERT_TRUE(driver->runUntil([&] { return node("boardHand")->isVisible(); }, 8))
            << "the card's hand-back starts the hints";
    }
    // A hint hand bobs from the frame it is shown: its point, give or take one bob.
    void expectHandAt(const char* hand, Vec2 want) const {
        EXPECT_THAT(node(hand)->getPosition(), Vec2Within(want, 0.01f, 10.01f)) << hand;
    }

    std::string writable(const std::string& file) const { return FileUtils::get().getWritablePath() + file; }
    // A saved page of four coloured quarters (as the picture reads: red top left, green top right,
    // blue bottom left, yellow bottom right), so the board shows whether it holds the whole page.
    static constexpr Color4B kQuarters[4] = {
        {230, 30, 30, 255}, {30, 200, 30, 255}, {30, 30, 230, 255}, {230, 220, 30, 255}};
    void writePage(int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int q = 0; q < 4; ++q) {
            SDL_Rect r{q % 2 ? w / 2 : 0, q / 2 ? h / 2 : 0, w - w / 2, h - h / 2};
            const Color4B& c = kQuarters[q];
            SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        }
        ASSERT_TRUE(writeImageFile(s, writable(BabyPlay::kSavedPage), false));
        SDL_FreeSurface(s);
    }
    Color4B screenPixel(Vec2 p) const {
        SDL_Surface* shot = driver->renderer().capture();
        Color4B c = pictures::pixel(shot, int(p.x), int(p.y));
        SDL_FreeSurface(shot);
        return c;
    }
};

INSTANTIATE_TEST_SUITE_P(Sizes, BabyPlayTest, ::testing::ValuesIn(kScreenSizes), sizeName);

// --- set-up, the story card and the hints ---------------------------------------------------------------

TEST_P(BabyPlayTest, TheFirstVisitOpensUnderTheStoryCardWhichTheBackKeyAndTheBallCannotReach) {
    enter(false);
    EXPECT_FALSE(AdManage);
    EXPECT_GE(host->count("showAd"), 1);
    EXPECT_EQ(LevelNumber, 3);
    EXPECT_EQ(AlertIndexEx, 31);
    const int taps = sounds("button_tap_new.mp3");
    driver->back();
    driver->tap(at("ball"));
    EXPECT_EQ(sounds("button_tap_new.mp3"), taps) << "under the card neither the back key nor the ball answers";
    EXPECT_EQ(node("ball")->getTag(), BabyPlay::kBallAtRest);

    // The card goes after 6.5 s: input back, the board's hint first, then the abc button's.
    ASSERT_TRUE(driver->runUntil([&] { return node("boardHand")->isVisible(); }, 7));
    const Vec2 board = node("board")->getPosition(), abc = node("abc")->getPosition();
    expectHandAt("boardHand", board + Vec2(-50 * sx(), 150 * sy()));
    EXPECT_FALSE(node("abcHand")->isVisible());
    driver->advance(4.05f);
    EXPECT_TRUE(node("abcHand")->isVisible());
    EXPECT_FALSE(node("boardHand")->isVisible());
    expectHandAt("abcHand", abc + Vec2(-40 * sx(), 120 * sy()));
    driver->advance(4);
    EXPECT_TRUE(node("boardHand")->isVisible()) << "the hands take turns every 4 s";

    driver->back();
    EXPECT_EQ(AlertIndexEx, 51) << "after the card the back key opens the exit page";
}

TEST_P(BabyPlayTest, ALaterVisitHasNoCardAndTheHintsStartAfterFourSeconds) {
    enter();
    EXPECT_EQ(AlertIndexEx, 0);
    driver->advance(3.6f);  // 3.9 s after the room was made
    EXPECT_FALSE(node("boardHand")->isVisible());
    EXPECT_FALSE(node("abcHand")->isVisible());
    driver->advance(0.2f);
    EXPECT_TRUE(node("boardHand")->isVisible());
}

TEST_P(BabyPlayTest, PropsStandAtTheirFullPlacementAndTheTwinsSitInTheirChairs) {
    enter();
    struct Row {
        const char* name;
        float x, y;
    };
    for (const Row& r : {Row{"boyChair", 186, 274}, Row{"girlChair", 564, 274}, Row{"abc", 381, 166},
                         Row{"board", 892, 472}, Row{"ball", 790, 153}}) {
        EXPECT_THAT(node(r.name)->getPosition(), Vec2Near(F(r.x, r.y))) << r.name;
    }
    EXPECT_EQ(node("boy")->getParent(), node("boyChair"));
    EXPECT_EQ(node("girl")->getParent(), node("girlChair"));
    // Each chair front is drawn over its baby.
    for (const char* front : {"boyChairFront", "girlChairFront"}) EXPECT_TRUE(node(front)->isVisible());
}

TEST_P(BabyPlayTest, TheTwinsGiggleInTurnsTheBoyFirstAtMostOneVoiceInFourSeconds) {
    enter();
    driver->advance(0.1f);
    EXPECT_EQ(sounds("boy_smile.mp3"), 1);
    EXPECT_EQ(sounds("girl_smile.mp3"), 0);
    auto* girl = static_cast<SkeletonAnimation*>(node("girl"));
    driver->advance(2.1f);
    EXPECT_EQ(girl->getCurrentAnimationName(), "Girl_Smile_Seeting_Animation") << "she smiles even when silent";
    EXPECT_EQ(sounds("girl_smile.mp3"), 0) << "the boy's giggle still holds the lock";
    driver->advance(2.3f);  // 4.5 s: the lock was freed at 4 s, the girl's giggle at 4.33 s takes it
    EXPECT_EQ(sounds("boy_smile.mp3"), 1);
    EXPECT_EQ(sounds("girl_smile.mp3"), 1);
}

// --- where the play room leads -----------------------------------------------------------------------------

struct Route {
    const char* what;
    const char* target;  // the screen it leads to
    bool visited;        // the room counts as visited afterwards
};
const Route kRoutes[] = {
    {"abc", "Alphabet_Puzzle", true},
    {"board", "Painting", true},  // hidden before any page is saved, still a way in
    {"home", "LevelSelect", false},
};

TEST_P(BabyPlayTest, EachWayOutLeadsToItsScreenAndOnlyTheQuizAndTheBookMarkTheRoomVisited) {
    for (const Route& r : kRoutes) {
        SCOPED_TRACE(r.what);
        resetGlobals();
        enterThroughTheCard();
        const Scene* room = driver->scene();
        if (std::string(r.what) == "home") {
            tapImage("BT_Menu.png");
            driver->advance(0.3f);
            tapImage("BT_Home.png");
        } else {
            driver->tap(at(r.what));
            driver->advance(0.3f);
            EXPECT_EQ(driver->scene(), room) << "the burst shows for half a second first";
            EXPECT_FALSE(node("boardHand")->isVisible() || node("abcHand")->isVisible()) << "the hints stop";
        }
        driver->advance(0.5f);
        EXPECT_EQ(screen(), r.target);
        EXPECT_EQ(isFirstBabyPlay, r.visited ? 1 : 0);
    }
}

TEST_P(BabyPlayTest, TheSwitchIsAskedForOnceWhateverIsTappedWhileItRuns) {
    enter();
    driver->tap(at("abc"));
    driver->advance(0.2f);
    driver->tap(at("abc"));
    driver->tap(at("board"));
    driver->tap(at("ball"));
    EXPECT_EQ(sounds("button_tap_new.mp3"), 1) << "input is off from the first tap";
    EXPECT_EQ(sounds("particle.mp3"), 1);
    EXPECT_EQ(node("ball")->getTag(), BabyPlay::kBallAtRest);
    driver->advance(0.35f);
    const Scene* quiz = driver->scene();
    ASSERT_EQ(screen(), "Alphabet_Puzzle");
    // Taps during the fade in, where the room's buttons were.
    driver->tap(F(381, 166));
    driver->tap(F(892, 472));
    driver->advance(1);
    EXPECT_EQ(driver->scene(), quiz) << "one switch, to the quiz, and nothing after it";
}

TEST_P(BabyPlayTest, TheBallJumpsOnceAtATimeAndLandsWhereItWas) {
    enter();
    const Vec2 home = node("ball")->getPosition();
    auto* ball = static_cast<Sprite*>(node("ball"));
    driver->tap(at("ball"));
    EXPECT_EQ(ball->getTag(), BabyPlay::kBallJumping);
    EXPECT_EQ(ball->getFileName(), "ball_simple.png");
    driver->advance(0.5f);
    EXPECT_GT(ball->getPositionY(), home.y) << "in the air";
    driver->tap(at("ball"));
    EXPECT_EQ(sounds("button_tap_new.mp3"), 1) << "a touch while it jumps does nothing";
    driver->advance(1.05f);
    EXPECT_EQ(ball->getTag(), BabyPlay::kBallAtRest);
    EXPECT_EQ(ball->getFileName(), "ball_shadow.png");
    EXPECT_NEAR(ball->getPositionY(), home.y, 0.01f);
    EXPECT_EQ(screen(), "BabyPlay") << "input stays on: the ball is no way out";
    driver->tap(at("ball"));
    EXPECT_EQ(sounds("button_tap_new.mp3"), 2);
}

// --- the board ---------------------------------------------------------------------------------------------

TEST_P(BabyPlayTest, BeforeAnyPageIsSavedTheBoardIsTheHiddenCanvasBoard) {
    isFirstPainting = 0;
    writePage(640, 480);  // a file from an earlier run is not this run's page
    enter();
    auto* board = static_cast<Sprite*>(node("board"));
    EXPECT_EQ(board->getFileName(), "play_canvas_board.png");
    EXPECT_FALSE(board->isVisible());
    EXPECT_FLOAT_EQ(board->getScaleX(), sx());
    EXPECT_FLOAT_EQ(board->getScaleY(), sy());
}

// The page saved at this screen's size, and pages saved at other sizes: the board shows each whole,
// covering 0.3 of the screen each way, skewed by 5 degrees.
TEST_P(BabyPlayTest, TheBoardShowsTheWholeSavedPageOnAThirdOfTheScreenWhateverItsSize) {
    const Size v = driver->visibleSize();
    const Size pages[] = {v, {640, 480}, {2048, 1536}, {1280, 720}, {1024, 768}};
    for (const Size& page : pages) {
        SCOPED_TRACE(std::to_string(int(page.width)) + "x" + std::to_string(int(page.height)));
        resetGlobals();
        isFirstPainting = 1;
        writePage(int(page.width), int(page.height));
        enter();
        auto* board = static_cast<Sprite*>(node("board"));
        ASSERT_TRUE(board->isVisible());
        EXPECT_EQ(board->getTextureRect().size.width, page.width) << "the whole page";
        EXPECT_EQ(board->getTextureRect().size.height, page.height);
        EXPECT_NEAR(board->getContentSize().width * board->getScaleX(), 0.3f * v.width, 0.01f);
        EXPECT_NEAR(board->getContentSize().height * board->getScaleY(), 0.3f * v.height, 0.01f);
        EXPECT_FLOAT_EQ(board->getSkewX(), 5);

        // Each quarter of the page shows in its quarter of the board.
        node("brushHint")->setVisible(false);  // it glides over the board
        const Size c = board->getContentSize();
        const Vec2 quarter[4] = {{c.width / 4, c.height * 3 / 4},
                                 {c.width * 3 / 4, c.height * 3 / 4},
                                 {c.width / 4, c.height / 4},
                                 {c.width * 3 / 4, c.height / 4}};
        for (int q = 0; q < 4; ++q) {
            const Vec2 p = board->convertToWorldSpace(quarter[q]);
            if (p.x >= v.width) continue;  // the board's right edge stands off the screen
            EXPECT_TRUE(pictures::near(screenPixel(p), kQuarters[q], 8))
                << "quarter " << q << " at " << p.x << "," << p.y << ": " << screenPixel(p);
        }
        driver->tap(at("board"));
        driver->advance(0.6f);
        EXPECT_EQ(screen(), "Painting") << "the page leads to the colouring book too";
    }
}

TEST_P(BabyPlayTest, AnUnreadableOrMissingPageLeavesThePlainHiddenBoard) {
    enum class Page { Unreadable, Missing, Fifo };
    for (Page page : {Page::Unreadable, Page::Missing, Page::Fifo}) {
        SCOPED_TRACE(page == Page::Unreadable ? "unreadable" : page == Page::Missing ? "missing" : "a FIFO");
        resetGlobals();
        isFirstPainting = 1;
        std::remove(writable(BabyPlay::kSavedPage).c_str());
        if (page == Page::Unreadable)
            std::ofstream(writable(BabyPlay::kSavedPage), std::ios::binary) << "not a picture";
        std::optional<PlantedFifo> fifo;
        if (page == Page::Fifo) {
            ASSERT_TRUE(fifo.emplace(writable(BabyPlay::kSavedPage)).planted());
        }
        enter();
        if (fifo) {
            EXPECT_FALSE(fifo->blockedAReader()) << "the play room waited on the FIFO";
        }
        auto* board = static_cast<Sprite*>(node("board"));
        EXPECT_EQ(board->getFileName(), "play_canvas_board.png");
        EXPECT_FALSE(board->isVisible()) << "no white board";
        driver->tap(at("board"));
        driver->advance(0.6f);
        EXPECT_EQ(screen(), "Painting");
    }
}

}  // namespace
