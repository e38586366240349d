#include "activities/diaper_care_dressup/Sleeping_care.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/frame/globals.h"
#include "engine/audio/recording_backend.h"
#include "engine/director/director.h"
#include "engine/particles/particle_system.h"
#include "support/activity_test.h"

using namespace eng;

namespace {

using Care = Sleeping_care;
constexpr auto kBoy = ActivityScene::kBoy;
constexpr auto kGirl = ActivityScene::kGirl;

constexpr int kRubsToWipe = 114;  // 113 take a full moustache down to 29, the next one wipes it

// Where a move has ended: within half a pixel on each axis.
auto near(Vec2 want, float tolerance = 0.5f) { return Vec2NearBy(want, tolerance); }

class SleepingCareTest : public ActivityTest<Sleeping_care, 373> {
protected:
    Sleeping_care* care() const { return activity(); }
    // Into the care scene as the diaper change hands over: a 0.01 s fade, nothing passed.
    void start() {
        Director::get().replaceSceneWithFade(Sleeping_care::createScene(), 0.01f);
        ASSERT_TRUE(driver->runUntil([&] { return care() && !Director::get().isInTransition(); }, 1));
    }
    int step() const { return care()->getCompletedTask(); }
    Sprite* sprite(const std::string& name) const { return static_cast<Sprite*>(node(name)); }
    bool shows(const std::string& name) const {
        Node* n = node(name);
        return n && n->isVisible() && n->getOpacity() > 0;
    }
    // How many of a baby's three figures show now.
    int figuresShown(ActivityScene::Baby who) const {
        const bool boy = who == kBoy;
        return shows(boy ? "standingBoy" : "standingGirl") + shows(boy ? "eatingBoy" : "eatingGirl") +
               node(boy ? "boyAsleep" : "girlAsleep")->isVisible();
    }
    // The bubble's picture while the bubble shows, else "".
    std::string wishShown(ActivityScene::Baby who) const {
        const std::string b = who == kBoy ? "boy" : "girl";
        return shows(b + "Bubble") && shows(b + "Wish") ? sprite(b + "Wish")->getFileName() : "";
    }

    // A finger takes `item` and carries it to `target`, looked up once the pick-up may have moved it.
    void dragTo(const std::string& item, const std::string& target, int frames = 8) {
        const Vec2 from = at(item);
        driver->down(from);
        driver->move(from + Vec2(2, 0));
        const Vec2 to = at(target);
        for (int i = 1; i <= frames; ++i) driver->move(from + (to - from) * (float(i) / frames));
        driver->up(to);
    }
    void wipe(const char* mark, int rubs = kRubsToWipe) {
        driver->down(at("tissueBox"));
        rubAt(at(mark), rubs);
        driver->up(at(mark));
    }
    void closePanel() {
        driver->advance(0.35f);  // the panel has slid in
        driver->tap(node("panelClose"));
    }

    // One action of the current step as a player would do it, then the wait before the next.
    void act() {
        switch (step()) {
        case Care::kBoysPacifier: driver->advance(1.1f), dragTo("boyPacifier", "boyTarget"); break;
        case Care::kGirlsPacifier:
            closePanel();
            driver->advance(1.1f);  // her pacifier bounces in
            dragTo("girlPacifier", "girlTarget");
            break;
        case Care::kHerDesign: closePanel(), driver->advance(3.6f); break;  // the food lands, her wish
        case Care::kGirlsMilk: dragTo("bottle1", "girlTarget"), driver->advance(6.1f); break;
        case Care::kBoysToy: dragTo("toy3", "girlTarget"), driver->advance(0.3f); break;
        case Care::kWipeGirl: wipe("girlMilkMark"), driver->advance(0.5f); break;
        case Care::kBoysCookie: dragTo("cookieBowl", "boyTarget"), driver->advance(4.1f); break;
        case Care::kGirlsToy: dragTo("toy2", "girlTarget"), driver->advance(0.3f); break;
        case Care::kGirlsCookie: dragTo("cookieBowl", "girlTarget"), driver->advance(4.1f); break;
        case Care::kBoysMilk: dragTo("bottle2", "boyTarget"), driver->advance(6.1f); break;
        case Care::kWipeBoy: wipe("boyMilkMark"), driver->advance(1.4f); break;  // the pacifiers come back
        case Care::kBoyToSleep: dragTo("boyPacifier", "boyTarget"), driver->advance(0.4f); break;
        case Care::kGirlToSleep: dragTo("girlPacifier", "girlTarget"); break;
        }
    }
    void playTo(int target) {
        while (!HasFatalFailure() && care() && step() < target) {
            const int before = step();
            act();
            ASSERT_GT(step(), before) << "step " << before << " did not end";
        }
    }
    // Advances frame by frame, each baby showing exactly one of its figures in every frame.
    void advanceWatchingFigures(float seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) {
            driver->step();
            ASSERT_EQ(figuresShown(kBoy), 1) << "the boy at " << driver->time();
            ASSERT_EQ(figuresShown(kGirl), 1) << "the girl at " << driver->time();
        }
    }
    // The id of the last effect started from one of `files`, 0 if none.
    unsigned lastPlayed(std::initializer_list<const char*> files) {
        const auto& j = audio().journal();
        for (auto it = j.rbegin(); it != j.rend(); ++it)
            if (it->op == "playEffect" &&
                std::any_of(files.begin(), files.end(), [&](const char* f) { return it->file == f; }))
                return it->id;
        return 0;
    }
    unsigned lastPraise() {
        return lastPlayed({"awesome.mp3", "fabuslous.mp3", "fantastic.mp3", "have_so_much_funn.mp3", "impressive.mp3",
                           "looks_great.mp3", "my_favorite-02.mp3", "nicework.mp3", "perfect-04.mp3", "super.mp3",
                           "thank_kindly.mp3", "woderful.mp3", "wow-01.mp3"});
    }
    bool playing(unsigned id) { return id != 0 && audio().isEffectPlaying(id); }
    // The hand shows and glides along the segment from a to b (design points).
    ::testing::AssertionResult handGlides(DesignPoint a, DesignPoint b) const {
        Node* hand = node("hand");
        if (!hand->isVisible() || hand->getOpacity() != 255)
            return ::testing::AssertionFailure() << "the hand is hidden";
        const Vec2 p = hand->getPosition();
        if (std::abs(p.y - P(a.x, a.y).y) < 0.5f && p.x >= P(std::min(a.x, b.x), 0).x - 0.5f &&
            p.x <= P(std::max(a.x, b.x), 0).x + 0.5f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the hand is at " << p;
    }
    bool pickable(const char* item) {
        const int before = sounds("tool_pick_up.mp3");
        driver->tap(node(item));
        return sounds("tool_pick_up.mp3") > before;
    }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Sizes, SleepingCareTest, ::testing::ValuesIn(kScreenSizes), sizeName);

// --- set-up ---------------------------------------------------------------------------------------------

TEST_P(SleepingCareTest, StartsWithoutACardTheBannerHiddenBothCryingAndTheBoysPacifierBouncingIn) {
    LevelNumber = 9;  // left by an earlier end of the scene
    start();
    EXPECT_EQ(LevelNumber, 101);
    EXPECT_TRUE(AdManage);
    EXPECT_GE(host->count("hideAd"), 1);
    EXPECT_EQ(indexScene, 1);
    EXPECT_NE(care()->getChildByTag(500), nullptr) << "the house-banner strip";
    EXPECT_EQ(AlertIndexEx, 0) << "no story card";

    driver->advance(1.05f);
    EXPECT_THAT(node("boyPacifier")->getPosition(), near(P(300, 160))) << "landed after 1 s";
    EXPECT_FALSE(node("nextButton")->isVisible()) << "a 9 left behind does not end the new scene";
    // The hand glides between the boy's pacifier and a point left of it.
    Node* hand = node("hand");
    EXPECT_EQ(hand->getOpacity(), 255);
    float lo = hand->getPositionX(), hi = lo;
    for (int i = 0; i < 60; ++i, driver->step()) {
        lo = std::min(lo, hand->getPositionX()), hi = std::max(hi, hand->getPositionX());
        ASSERT_NEAR(hand->getPositionY(), P(0, 160).y, 0.01f);
    }
    EXPECT_NEAR(lo, P(180, 160).x, 1);
    EXPECT_NEAR(hi, P(230, 160).x, 1);

    // Both cry from 3 s under one voice lock, each with its small tear.
    driver->advance(1.1f);
    EXPECT_EQ(sounds("boy_cry.mp3") + sounds("girl_cry.mp3"), 1);
    EXPECT_GT(node("boyTear")->getOpacity(), 0);
    EXPECT_GT(node("girlTear")->getOpacity(), 0);
    EXPECT_EQ(static_cast<SkeletonAnimation*>(node("standingBoy"))->getCurrentAnimationName(), "Boy__Cry_Animation1");
    EXPECT_TRUE(pickable("boyPacifier")) << "input is on from the start";
}

// --- the whole flow ---------------------------------------------------------------------------------------

// Each row: the step an action ends on, then what each bubble shows once it has settled and the
// figure each baby shows.
struct FlowRow {
    int after;
    const char* boyWish;
    const char* girlWish;
    Care::Figure boy, girl;
};
constexpr FlowRow kFlow[] = {
    {Care::kGirlsPacifier, "", "", Care::kStanding, Care::kStanding},
    {Care::kHerDesign, "", "", Care::kStanding, Care::kStanding},
    {Care::kGirlsMilk, "", "feeding_milk_bottle1.png", Care::kStanding, Care::kStanding},
    {Care::kBoysToy, "toy_thumb3.png", "", Care::kStanding, Care::kStanding},
    {Care::kWipeGirl, "", "tissue_box1.png", Care::kStanding, Care::kStanding},
    {Care::kBoysCookie, "feeding_cookie.png", "", Care::kStanding, Care::kStanding},
    {Care::kGirlsToy, "", "caring_toy_2.png", Care::kStanding, Care::kStanding},
    {Care::kGirlsCookie, "", "feeding_cookie.png", Care::kStanding, Care::kStanding},
    {Care::kBoysMilk, "feeding_milk_bottle2.png", "", Care::kStanding, Care::kStanding},
    {Care::kWipeBoy, "tissue_box1.png", "", Care::kStanding, Care::kStanding},
    {Care::kBoyToSleep, "baby_pacifier1.png", "", Care::kStanding, Care::kStanding},
    {Care::kGirlToSleep, "", "baby_pacifier2.png", Care::kAsleep, Care::kStanding},
    {Care::kBothAsleep, "", "", Care::kAsleep, Care::kAsleep},
};

TEST_P(SleepingCareTest, PlaysWishByWishToBothAsleepTheCompletionCardAndNext) {
    start();
    for (const FlowRow& row : kFlow) {
        SCOPED_TRACE(row.after);
        act();
        ASSERT_EQ(step(), row.after);
        EXPECT_EQ(wishShown(kBoy), row.boyWish);
        EXPECT_EQ(wishShown(kGirl), row.girlWish);
        EXPECT_EQ(care()->figureOf(kBoy), row.boy);
        EXPECT_EQ(care()->figureOf(kGirl), row.girl);
        EXPECT_EQ(figuresShown(kBoy), 1);
        EXPECT_EQ(figuresShown(kGirl), 1);
    }
    // A second after her pacifier: the end burst and the completion card, input off under it.
    driver->advance(1.05f);
    EXPECT_EQ(LevelNumber, 9);
    EXPECT_NE(care()->getChildByTag(555), nullptr);
    EXPECT_EQ(AlertIndexEx, 31);
    EXPECT_NE(driver->findIf([](Node* n) {
        auto* p = dynamic_cast<ParticleSystem*>(n);
        return p && p->getFileName() == "full_clean.plist";
    }),
              nullptr);
    EXPECT_FALSE(node("nextButton")->isVisible());

    // Once the card has gone, Next with its burst, once.
    ASSERT_TRUE(driver->runUntil([&] { return care()->getChildByTag(555) == nullptr; }, 7));
    audio().clearJournal();
    driver->advance(0.15f);
    Node* next = node("nextButton");
    EXPECT_TRUE(next->isVisible());
    EXPECT_EQ(sounds("particle.mp3"), 1);
    int bursts = 0;
    for (Node* c : next->getChildren()) bursts += dynamic_cast<ParticleSystem*>(c) != nullptr;
    EXPECT_EQ(bursts, 1) << "the burst is a child of the button";
    driver->advance(1);
    EXPECT_EQ(sounds("particle.mp3"), 1) << "shown once";
    driver->tap(next);
    driver->advance(0.1f);
    EXPECT_EQ(screen(), "LevelSelect");
    EXPECT_EQ(LevelNumber, 0);

    // Again from the start: a fresh scene.
    start();
    EXPECT_EQ(step(), Care::kBoysPacifier);
    EXPECT_EQ(LevelNumber, 101);
    driver->advance(0.5f);
    EXPECT_FALSE(node("nextButton")->isVisible());
}

// --- the chooser panel ---------------------------------------------------------------------------------------

TEST_P(SleepingCareTest, ThePanelRestylesTheStepsPacifierAndItsSecondCloseSendsThePacifiersAway) {
    start();
    playTo(Care::kGirlsPacifier);
    driver->advance(0.35f);
    EXPECT_THAT(node("panel")->getPosition(), near(F(80, 425))) << "open after the pacifier";
    // Any number of designs, each with praise and new stars on the boy's pacifier.
    driver->tap(node("thumb3"));
    driver->tap(node("thumb5"));
    EXPECT_EQ(sprite("boyPacifier")->getFileName(), "baby_pacifier5.png");
    EXPECT_EQ(sprite("girlPacifier")->getFileName(), "baby_pacifier2.png");
    int stars = 0;
    for (Node* c : node("boyPacifier")->getChildren()) stars += dynamic_cast<ParticleSystem*>(c) != nullptr;
    EXPECT_EQ(stars, 2);

    audio().clearJournal();
    driver->tap(node("panelClose"));
    EXPECT_EQ(sounds("button_tap_new.mp3"), 0) << "the close plays no tap sound";
    EXPECT_THAT(node("panel")->getPosition(), near(F(-500, 425)));
    driver->advance(1.05f);
    EXPECT_THAT(node("girlPacifier")->getPosition(), near(P(795, 160)));
    EXPECT_TRUE(shows("hand"));
    dragTo("girlPacifier", "girlTarget");
    ASSERT_EQ(step(), Care::kHerDesign);
    driver->advance(0.35f);
    driver->tap(node("thumb6"));
    EXPECT_EQ(sprite("girlPacifier")->getFileName(), "baby_pacifier6.png");
    EXPECT_EQ(sprite("boyPacifier")->getFileName(), "baby_pacifier5.png");

    // The second close: both pacifiers go, the more-games button for good, both cry again.
    audio().clearJournal();
    driver->tap(node("panelClose"));
    EXPECT_EQ(step(), Care::kGirlsMilk);
    EXPECT_EQ(sounds("bottle_lid_close.mp3"), 1);
    Node* more = image("BT_Level_MoreApps.png")->getParent();
    EXPECT_FALSE(more->isVisible());
    driver->advance(0.15f);
    EXPECT_EQ(static_cast<SkeletonAnimation*>(node("standingGirl"))->getCurrentAnimationName(), "Girl__Cry_Animation1");
    EXPECT_FALSE(node("girlTear")->isVisible()) << "no tear since the pacifier went in";
    driver->advance(2.1f);
    EXPECT_THAT(node("boyPacifier")->getPosition(), near(P(-500, 325)));
    EXPECT_THAT(node("girlPacifier")->getPosition(), near(P(1500, 325)));
    driver->advance(1.1f);
    EXPECT_EQ(sounds("maker_cake_fly_on_table.mp3"), 1);
    EXPECT_THAT(node("bottle1")->getPosition(), near(P(721, 195)));
    EXPECT_THAT(node("cookieBowl")->getPosition(), near(P(240, 175)));
    EXPECT_EQ(sounds("boy_cry.mp3") + sounds("girl_cry.mp3"), 1) << "their crying loops run again";

    // The designs chosen come back with the pacifiers at the end, in the bubbles too.
    playTo(Care::kBoyToSleep);
    EXPECT_EQ(wishShown(kBoy), "baby_pacifier5.png");
    EXPECT_THAT(node("boyPacifier")->getPosition(), near(P(593, 160)));
    dragTo("boyPacifier", "boyTarget");
    driver->advance(0.4f);
    EXPECT_EQ(wishShown(kGirl), "baby_pacifier6.png");
    EXPECT_NEAR(sprite("girlWish")->getScaleX(), 1.4f, 1e-4f);
}

TEST_P(SleepingCareTest, TheToyThumbsRestyleOnlyAtTheToyStepsAndACloseThenOnlyHidesThePanel) {
    start();
    playTo(Care::kBoysToy);
    dragTo("toy3", "girlTarget");
    ASSERT_EQ(step(), Care::kWipeGirl);
    driver->advance(0.35f);
    EXPECT_EQ(sprite("thumb1")->getFileName(), "caring_toy_thumb1.png");
    EXPECT_NEAR(node("thumb4")->getScaleX(), 0.8f, 1e-4f);
    EXPECT_NEAR(node("thumb2")->getScaleX(), 0.65f, 1e-4f);
    driver->tap(node("thumb4"));
    EXPECT_EQ(sprite("toy3")->getFileName(), "caring_toy_4.png");
    EXPECT_THAT(node("toy3")->getPosition(), near(P(463, 442))) << "on the spot between the babies";

    wipe("girlMilkMark");
    driver->advance(0.5f);
    ASSERT_EQ(step(), Care::kBoysCookie);
    EXPECT_THAT(node("panel")->getPosition(), near(F(80, 425))) << "still open";
    driver->tap(node("thumb1"));
    EXPECT_EQ(sprite("toy3")->getFileName(), "caring_toy_4.png") << "no design outside the toy steps";
    driver->tap(node("panelClose"));
    EXPECT_EQ(step(), Care::kBoysCookie);
    EXPECT_THAT(node("panel")->getPosition(), near(F(-500, 425)));

    // The girl's toy opens it again; picking her cookie puts it home.
    act();
    dragTo("toy2", "girlTarget");
    driver->advance(0.35f);
    driver->tap(node("thumb6"));
    EXPECT_EQ(sprite("toy2")->getFileName(), "caring_toy_6.png");
    EXPECT_THAT(node("toy2")->getPosition(), near(P(880, 430)));
    driver->down(at("cookieBowl"));
    EXPECT_THAT(node("panel")->getPosition(), near(F(-500, 425)));
    driver->up(at("cookieBowl"));
}

// Nothing of the scene answers under an open pop-up, the panel's close button included, nor while
// a step has input off.
TEST_P(SleepingCareTest, ThePanelsCloseFollowsTheInputGate) {
    start();
    playTo(Care::kGirlsPacifier);
    driver->advance(0.35f);
    driver->back();
    ASSERT_EQ(AlertIndexEx, 51);
    driver->tap(node("panelClose"));
    driver->advance(1.2f);
    EXPECT_THAT(node("panel")->getPosition(), near(F(80, 425))) << "the close did not run";
    EXPECT_THAT(node("girlPacifier")->getPosition(), near(P(795, -500)));
    // Cancelling the exit page gives input back and changes nothing else.
    ASSERT_TRUE(tapImage("web_close.png"));
    driver->advance(0.5f);  // the page goes and the poll hands input back
    EXPECT_EQ(step(), Care::kGirlsPacifier);
    driver->tap(node("panelClose"));
    driver->advance(1.05f);
    EXPECT_THAT(node("girlPacifier")->getPosition(), near(P(795, 160)));

    // While the tissue goes home after the girl's wipe, input is off: the open panel stays.
    dragTo("girlPacifier", "girlTarget");
    act();
    playTo(Care::kWipeGirl);
    driver->advance(0.35f);
    wipe("girlMilkMark");
    ASSERT_EQ(step(), Care::kBoysCookie);
    driver->tap(node("panelClose"));
    EXPECT_THAT(node("panel")->getPosition(), near(F(80, 425)));
}

// --- hints ----------------------------------------------------------------------------------------------------

TEST_P(SleepingCareTest, AHintStepActsOnlyAtItsStepAndReplacesTheHandsMotion) {
    start();
    // The pacifier given before the first hint is due: the hand stays hidden.
    driver->advance(0.6f);
    dragTo("boyPacifier", "boyTarget");
    ASSERT_EQ(step(), Care::kGirlsPacifier);
    driver->advance(0.6f);
    EXPECT_EQ(node("hand")->getOpacity(), 0);

    // The girl's pacifier taken while it bounces in: the hint due 1 s after the close keeps out.
    closePanel();
    driver->advance(0.6f);
    const Vec2 from = at("girlPacifier");
    driver->down(from);
    driver->move(from + Vec2(0, 10));
    driver->advance(0.6f);
    Node* hand = node("hand");
    for (int i = 0; i < 60; ++i, driver->step()) {
        ASSERT_NEAR(hand->getPositionY(), P(0, 510).y, 0.01f) << "the hand shows her mouth";
        ASSERT_GE(hand->getPositionX(), P(690, 0).x - 0.01f);
    }
    driver->up(from);

    // A fresh start, the pacifier picked and dropped short before 1 s: the first hint then glides
    // alone between its two points.
    start();
    driver->advance(0.7f);
    driver->drag(at("boyPacifier"), P(500, 400), 5);
    driver->advance(0.5f);
    hand = node("hand");
    EXPECT_EQ(hand->getNumberOfRunningActions(), 1) << "the glide toward the mouth has stopped";
    for (int i = 0; i < 60; ++i, driver->step()) {
        ASSERT_NEAR(hand->getPositionY(), P(0, 160).y, 0.01f);
        ASSERT_GE(hand->getPositionX(), P(180, 0).x - 0.01f);
        ASSERT_LE(hand->getPositionX(), P(230, 0).x + 0.01f);
    }
}

// A pacifier dropped short of the mouth goes home, and the hand shows it again rather than the
// mouth it glided at while the pacifier was held.
TEST_P(SleepingCareTest, AfterAMissedPacifierDropTheHandShowsThePacifierAgain) {
    start();
    driver->advance(1.1f);
    struct Case {
        const char* pacifier;
        DesignPoint glide[2];
    };
    for (const Case& c :
         {Case{"boyPacifier", {{230, 160}, {180, 160}}}, Case{"girlPacifier", {{740, 160}, {690, 160}}}}) {
        SCOPED_TRACE(c.pacifier);
        if (c.pacifier == std::string("girlPacifier")) {
            dragTo("boyPacifier", "boyTarget");
            closePanel();
            driver->advance(1.1f);  // her pacifier bounces in and the hand shows it
        }
        const Vec2 from = at(c.pacifier);
        driver->down(from);
        driver->move(P(500, 400));
        driver->advance(0.3f);  // the hand glides at the mouth meanwhile
        driver->up(P(500, 400));
        driver->advance(0.3f);
        EXPECT_TRUE(handGlides(c.glide[0], c.glide[1]));
    }
}

// --- mends of the deferred steps --------------------------------------------------------------------------------

// A quick player grants a wish before it is due: the boy's eating still ends, the wish granted
// does not come back, and what was to be cleared away is.
TEST_P(SleepingCareTest, AWishStepActsForTheStepItWasAskedAt) {
    start();
    playTo(Care::kBoysCookie);
    dragTo("cookieBowl", "boyTarget");
    ASSERT_EQ(step(), Care::kGirlsToy);
    driver->advance(0.5f);
    dragTo("toy2", "girlTarget");
    ASSERT_EQ(step(), Care::kGirlsCookie);
    advanceWatchingFigures(4);
    EXPECT_EQ(care()->figureOf(kBoy), Care::kStanding);
    EXPECT_EQ(wishShown(kGirl), "feeding_cookie.png") << "not toy 2 again";

    // Her pacifier in before the step that hides his bubble: asleep, neither bubble shows.
    playTo(Care::kBoyToSleep);
    dragTo("boyPacifier", "boyTarget");
    dragTo("girlPacifier", "girlTarget");
    ASSERT_EQ(step(), Care::kBothAsleep);
    driver->advance(0.5f);
    EXPECT_EQ(wishShown(kBoy), "");
    EXPECT_EQ(wishShown(kGirl), "");
}

// The girl's cookie and at once the boy's milk: her eye-blink comes during his drink and must not
// give input back; a blink of the boy's asked for before his drink does nothing to him.
TEST_P(SleepingCareTest, NoEyeBlinkStepGivesInputBackDuringADrink) {
    start();
    playTo(Care::kBoysCookie);
    dragTo("cookieBowl", "boyTarget");
    const unsigned hisCookie = lastPlayed({"Cookie_eating.mp3"});
    dragTo("toy2", "girlTarget");
    dragTo("cookieBowl", "girlTarget");
    ASSERT_EQ(step(), Care::kBoysMilk);
    dragTo("bottle2", "boyTarget");
    ASSERT_EQ(step(), Care::kWipeBoy);
    EXPECT_FALSE(playing(hisCookie)) << "his milk takes the place of his cookie, whose blink will not come";
    advanceWatchingFigures(4.5f);  // both cookie blinks have come
    EXPECT_EQ(care()->figureOf(kBoy), Care::kEating) << "he is still drinking";
    EXPECT_FALSE(pickable("tissueBox")) << "no input during the drink";
    advanceWatchingFigures(1.6f);
    EXPECT_EQ(care()->figureOf(kBoy), Care::kStanding);
    EXPECT_TRUE(pickable("tissueBox"));
}

// The boy's eye-blink after his cookie comes 0.2 s before the girl's wish that hid the eating boy:
// in that gap he must not show twice.
TEST_P(SleepingCareTest, EachBabyShowsOneFigureAtATime) {
    start();
    playTo(Care::kBoysCookie);
    dragTo("cookieBowl", "boyTarget");
    advanceWatchingFigures(4.3f);
    playTo(Care::kBoysMilk);
    dragTo("bottle2", "boyTarget");
    advanceWatchingFigures(6.2f);
    playTo(Care::kBothAsleep);
    advanceWatchingFigures(1);
}

// The eye-blink step ends the crying and the baby's own eating sound; the praise of the drop
// before it and the other twin's drinking play on.
TEST_P(SleepingCareTest, TheEyeBlinkEndsTheCryingAndItsBabysEatingOnly) {
    for (const char* cry : {"boy_cry.mp3", "girl_cry.mp3"}) audio().recording()->setDuration(cry, 2);
    start();
    // The boy's pacifier just after the first crying voice: his blink comes 0.2 s later.
    driver->advance(3.1f);
    const unsigned cry = lastPlayed({"boy_cry.mp3", "girl_cry.mp3"});
    ASSERT_TRUE(playing(cry));
    dragTo("boyPacifier", "boyTarget");
    ASSERT_EQ(step(), Care::kGirlsPacifier);
    unsigned praise = lastPraise();
    driver->advance(0.4f);
    EXPECT_FALSE(playing(cry)) << "the crying ends";
    EXPECT_TRUE(playing(praise)) << "the pacifier's praise plays on";

    // The boy's toy: his blink 0.01 s after the praise.
    playTo(Care::kBoysToy);
    dragTo("toy3", "girlTarget");
    ASSERT_EQ(step(), Care::kWipeGirl);
    praise = lastPraise();
    driver->advance(0.3f);
    EXPECT_TRUE(playing(praise)) << "the toy's praise plays on";

    // The girl's cookie and at once the boy's milk: her blink ends her cookie, not his drinking.
    playTo(Care::kGirlsCookie);
    dragTo("cookieBowl", "girlTarget");
    const unsigned cookie = lastPlayed({"Cookie_eating.mp3"});
    dragTo("bottle2", "boyTarget");
    ASSERT_EQ(step(), Care::kWipeBoy);
    const unsigned drinking = lastPlayed({"eat.mp3"});
    driver->advance(3.2f);
    EXPECT_TRUE(playing(cookie)) << "her blink is still to come";
    driver->advance(0.6f);
    EXPECT_FALSE(playing(cookie)) << "her blink ends her cookie";
    EXPECT_TRUE(playing(drinking)) << "his drinking plays on";
    driver->advance(2.4f);
    EXPECT_FALSE(playing(drinking)) << "his own blink ends it";
}

// --- items -------------------------------------------------------------------------------------------------------

// A second finger on the held pacifier neither takes it nor sends it home with its lift, so the first
// finger's drop still counts.
TEST_P(SleepingCareTest, ASecondFingerNeitherTakesNorDropsWhatTheFirstHolds) {
    start();
    driver->advance(1.1f);
    const Vec2 from = at("boyPacifier");
    driver->down(from);
    driver->move(from + Vec2(2, 0));
    driver->down(at("boyPacifier"), 1);
    driver->move(P(512, 300), 1);
    driver->up(P(512, 300), 1);
    EXPECT_THAT(at("boyPacifier"), near(from + Vec2(2, 0), 1)) << "it stays with the first finger";
    EXPECT_EQ(sounds("tool_back_to_place.mp3"), 0);
    const Vec2 to = at("boyTarget");
    for (int i = 1; i <= 8; ++i) driver->move(from + (to - from) * (float(i) / 8));
    driver->up(to);
    EXPECT_EQ(step(), Care::kGirlsPacifier);
}

TEST_P(SleepingCareTest, APickUpAndADropStopWhatWasMovingTheItemAndItsMilk) {
    start();
    // The pacifier taken while it still bounces in stays in the mouth.
    driver->advance(0.6f);
    dragTo("boyPacifier", "boyTarget");
    ASSERT_EQ(step(), Care::kGirlsPacifier);
    driver->advance(1);
    EXPECT_THAT(node("boyPacifier")->getPosition(), near(P(372, 525)));

    // Bottle 1 taken while the food still flies onto the table: its milk stays with it and drains
    // at her mouth.
    act();
    closePanel();
    driver->advance(2.3f + 0.85f);  // bottle 1 is just on screen, its milk still below it
    ASSERT_EQ(step(), Care::kGirlsMilk);
    const Vec2 bottle = at("bottle1");
    driver->down(bottle);
    driver->move(P(600, 400));
    driver->advance(0.3f);  // the finger rests; the milk rests under the bottle with it
    EXPECT_THAT(node("glass1")->getPosition(), near(P(600, 400) - Vec2(0, 50 * sy())));
    driver->move(at("girlTarget"));
    driver->up(at("girlTarget"));
    ASSERT_EQ(step(), Care::kBoysToy);
    driver->advance(1);
    EXPECT_THAT(node("glass1")->getPosition(), near(P(782, 410)));
    EXPECT_THAT(node("bottle1")->getPosition(), near(P(782, 460)));
}

TEST_P(SleepingCareTest, OnlyAnItemThatGoesHomePlaysTheReturnSound) {
    start();
    driver->advance(1.1f);
    driver->tap(P(600, 400));
    EXPECT_EQ(sounds("tool_back_to_place.mp3"), 0) << "nothing held";
    driver->drag(at("boyPacifier"), P(600, 400), 6);
    EXPECT_EQ(sounds("tool_back_to_place.mp3"), 1);
    driver->advance(0.25f);
    EXPECT_THAT(node("boyPacifier")->getPosition(), near(P(300, 160)));
    dragTo("boyPacifier", "boyTarget");
    EXPECT_EQ(sounds("tool_back_to_place.mp3"), 1) << "a drop returns nothing";

    // The tissue fades out at its home.
    playTo(Care::kWipeGirl);
    driver->drag(at("tissueBox"), P(600, 600), 6);
    driver->advance(0.25f);
    EXPECT_EQ(node("tissue")->getOpacity(), 0);
    EXPECT_THAT(node("tissue")->getPosition(), near(P(437, 209)));
}

// --- the drink and the wipe ----------------------------------------------------------------------------------------

TEST_P(SleepingCareTest, ADrinkTakesSixSecondsWithoutInputAndLeavesAMoustache) {
    start();
    playTo(Care::kGirlsMilk);
    audio().clearJournal();
    dragTo("bottle1", "girlTarget");
    ASSERT_EQ(step(), Care::kBoysToy);
    EXPECT_EQ(audio().count("playEffect", "eat.mp3"), 1);
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.3f);
    EXPECT_EQ(care()->figureOf(kGirl), Care::kEating);
    for (int second = 1; second <= 5; ++second) {
        driver->advance(1);
        EXPECT_FALSE(pickable("toy3")) << "no input at " << second << " s";
    }
    EXPECT_EQ(node("girlMilkMark")->getOpacity(), 255);
    EXPECT_NEAR(node("glass1")->getScaleY(), 0, 1e-4f) << "drained";
    EXPECT_NEAR(node("bottle1")->getRotation(), 0, 1e-4f);
    driver->advance(0.95f);  // 6 s and a little
    EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.45f);
    EXPECT_EQ(care()->figureOf(kGirl), Care::kStanding);
    driver->advance(0.5f);
    EXPECT_THAT(node("bottle1")->getPosition(), near(P(721, 195)));
    EXPECT_THAT(node("glass1")->getPosition(), near(P(782, 410))) << "the drained milk stays at her mouth";
    dragTo("toy3", "girlTarget");
    EXPECT_EQ(step(), Care::kWipeGirl);
}

TEST_P(SleepingCareTest, AMoustacheTakes113RubsAndIsWipedAtTheNext) {
    start();
    playTo(Care::kWipeGirl);
    audio().clearJournal();
    driver->down(at("tissueBox"));
    rubAt(at("girlMilkMark"), kRubsToWipe - 1);
    EXPECT_EQ(node("girlMilkMark")->getOpacity(), 29);
    EXPECT_EQ(step(), Care::kWipeGirl);
    EXPECT_LE(sounds("rubbing_soap.mp3"), 3) << "at most one rubbing sound a second";
    EXPECT_GE(sounds("rubbing_soap.mp3"), 1);
    rubAt(at("girlMilkMark"), 1);
    EXPECT_EQ(step(), Care::kBoysCookie);
    EXPECT_EQ(node("girlMilkMark")->getOpacity(), 0);
    driver->up(at("girlMilkMark"));
    driver->advance(0.35f);
    EXPECT_THAT(node("tissue")->getPosition(), near(P(437, 209)));
    EXPECT_EQ(node("tissue")->getOpacity(), 0);
}

// --- the exit page -------------------------------------------------------------------------------------------------

TEST_P(SleepingCareTest, TheBackKeyMidDragSendsTheItemHomeUnderTheExitPage) {
    start();
    playTo(Care::kGirlsMilk);
    driver->down(at("bottle1"));
    driver->move(P(500, 400));
    driver->back();
    ASSERT_EQ(AlertIndexEx, 51);
    driver->advance(0.6f);
    EXPECT_THAT(node("bottle1")->getPosition(), near(P(721, 195)));
    EXPECT_THAT(node("glass1")->getPosition(), near(P(721, 145)));
    driver->move(at("girlTarget"));
    driver->up(at("girlTarget"));
    EXPECT_EQ(step(), Care::kGirlsMilk);
}
