#include "activities/feeding_bath/Bath.h"

#include <gtest/gtest.h>

#include <string>

#include "app/frame/ScreenManager.h"
#include "app/host/HostCallbacks.h"
#include "engine/platform/platform.h"
#include "engine/testing/script.h"
#include "engine/ui/progress_timer.h"
#include "engine/ui/scroll_view.h"
#include "support/activity_test.h"
#include "support/golden.h"

using namespace eng;

namespace {

class BathTest : public ActivityTest<Bath, 512> {
protected:
    Bath* bath() const { return activity(); }

    // Into the bath from the switcher, through the story card, to the faucet hint.
    void start() {
        // A fatal assertion leaves only this function, not the test that called it. The mainHand
        // hint serves as the sign that the card is gone and the scene takes touches.
        ASSERT_TRUE(enter(&ScreenManager::onBath, [&] { return node("mainHand")->isVisible(); }));
    }

    int phase() const { return bath()->getPhase(); }

    // The scene's own placements of a design point.

    // A point inside a baby's figure, low and left, clear of the detector over its middle.

    // Moves that stay on a point: a finger rubbing on the spot, one move event a frame.
    void dragTo(Vec2 from, Vec2 to) { driver->drag(from, to, 20); }
    // A hint hand bobs from the frame it is shown: its point, give or take one bob.
    auto hintAt(Vec2 want) const { return Vec2Within(want, 0.01f, 10 * sy() + 0.01f); }

    // --- the board --------------------------------------------------------------------------------
    // Taps a knob and lets the bar walk to its target; returns where it rests.
    float turn(char knob) {
        // Any letter other than 'H' counts as the cold knob.
        driver->tap(node(knob == 'H' ? "hotKnob" : "coldKnob"));
        auto* bar = static_cast<ProgressTimer*>(node("bar"));
        // No bar reading equals -1, so the loop runs at least once and gives the tap a frame to
        // take effect.
        float last = -1;
        // Rest means two readings one frame apart are equal, so the bar has to start moving in the
        // first frame after the tap. A cold tap at 0 reads 0, steps, reads 0 again and ends at
        // once. The 120-frame cap keeps a bar that never settles from hanging the test.
        for (int i = 0; i < 120 && bar && bar->getPercentage() != last; ++i) {
            last = bar->getPercentage();
            driver->step();
        }
        // -1 reports that there was no bar to read, which cannot be confused with a bar resting at
        // 0.
        return bar ? bar->getPercentage() : -1;
    }
    void openBoard() {
        driver->tap(at("detector"));
        driver->advance(1.1f);  // it grows after half a second
    }

    // --- one action of the current phase, as a player would do it ------------------------------
    int progress() const override { return phase(); }
    void act() override {
        switch (phase()) {
        case Bath::kTapFaucet: openBoard(); break;
        case Bath::kSetTemperature:
            for (char k : std::string("HHC")) turn(k);
            driver->advance(1.6f);
            break;
        case Bath::kTapTub:
            driver->tap(at("detector"));
            driver->advance(4.6f);
            break;
        case Bath::kPourSoap:
            dragTo(at("soapBottle"), P(490, 410));
            driver->advance(4.8f);  // the pour, then the twins walk in
            break;
        case Bath::kBoyIntoTub:
            dragTo(onBaby("boy"), P(369, 392));
            driver->advance(0.5f);
            break;
        case Bath::kGirlIntoTub:
            dragTo(onBaby("girl"), P(670, 381));
            driver->advance(1);
            break;
        case Bath::kRubSoap: soapBoth(); break;
        case Bath::kRinseSoap:
        case Bath::kRinseShampoo: rinseBoth(phase() == Bath::kRinseSoap ? "SoapFoam" : "ShampooFoam"); break;
        case Bath::kShampooHeads:
            shampooHead("boyShampooMark");
            shampooHead("girlShampooMark");
            break;
        case Bath::kChooseItems: chooseItems(); break;
        case Bath::kBoyOutOfTub:
            dragTo(onBaby("boy"), P(364, 245));
            driver->advance(0.6f);
            break;
        case Bath::kGirlOutOfTub:
            dragTo(onBaby("girl"), P(711, 257));
            driver->advance(1);
            break;
        case Bath::kWrapBoy:
            dragTo(at("boyTowel"), P(364, 245));
            driver->advance(0.4f);
            break;
        case Bath::kWrapGirl: dragTo(at("girlTowel"), P(711, 257)); break;
        default: FAIL() << "nothing to do in phase " << phase();
        }
    }

    void soapBoth() {
        driver->down(at("soapThumb"));
        rubAt(at("boySoapFoam"), 120);
        rubAt(at("girlSoapFoam"), 120);
        driver->up(at("girlSoapFoam"));
        driver->advance(0.6f);
    }
    void rinseBoth(const std::string& foam) {
        driver->down(showerGrip());
        rubAt(at("boy" + foam) + Vec2(0, 120 * s()), 60);
        rubAt(at("girl" + foam) + Vec2(0, 120 * s()), 60);
        driver->up(at("girl" + foam));
        driver->advance(0.6f);
    }
    // On the hose, below and left of the head (the shower's anchor).
    Vec2 showerGrip() const { return node("shower")->getPosition() + Vec2(-50 * s(), -100 * s()); }
    // The bottle is held so that its mouth, 95 below the finger, is over the head.
    void shampooHead(const std::string& mark) {
        driver->down(at("shampooThumb"));
        Vec2 over = node(mark)->getPosition() + Vec2(0, 95 * s());
        driver->move(over);
        driver->up(over);
        driver->advance(3.6f);  // three drops, then the bottle goes home
    }
    void chooseItems() {
        driver->tap(at("stickerThumb"));
        driver->advance(1.1f);
        driver->tap(node("sticker1"));
        driver->tap(at("panelClose"));
        driver->tap(at("toyThumb"));
        driver->advance(1.1f);
        driver->tap(node("toy1"));
        driver->tap(at("panelClose"));
    }
};

}  // namespace

// Runs the whole suite once per screen size, which is why expected positions go through P(), s()
// and sy() instead of being fixed pixels.
INSTANTIATE_TEST_SUITE_P(Sizes, BathTest, ::testing::ValuesIn(kScreenSizes), sizeName);

// The held objects whose probe sits away from the finger reach a baby at the same place on the art
// on every screen: the shower's spray lands 120 below the finger at the shower's scale.
class BathToolRules : public BathTest {};
INSTANTIATE_TEST_SUITE_P(RuleSizes, BathToolRules, ::testing::ValuesIn(kRuleSizes), sizeName);

TEST_P(BathToolRules, TheShowersSprayRinsesAFoamFromTheSamePlaceOnEveryScreen) {
    start();
    playTo(Bath::kRinseSoap);
    ASSERT_EQ(phase(), Bath::kRinseSoap);
    Node* boy = node("boy");
    auto* foam = static_cast<Sprite*>(node("boySoapFoam"));
    const Rect box = foam->getBoundingBox(), probe = node("boyProbe")->getBoundingBox();
    // The foam's lower edge and the probe's half height on screen.
    const Vec2 bottom = boy->convertToWorldSpace({box.midX(), box.minY()});
    const float half = (boy->convertToWorldSpace({0, probe.size.height}) - boy->convertToWorldSpace({0, 0})).y / 2;
    struct Row {
        float above;  // the probe's top over the foam's lower edge, in the shower's scale
        bool rinses;
    };
    const Row rows[] = {{-15, false}, {10, true}, {30, true}, {-40, false}};
    driver->down(showerGrip());
    for (const Row& r : rows) {
        const int before = foam->getOpacity();
        driver->move(bottom + Vec2(0, 120 * s() - half + r.above * s()));
        EXPECT_EQ(foam->getOpacity() < before, r.rinses) << r.above;
    }
    driver->up(bottom);
}

// --- set-up and the story card ------------------------------------------------------------------------

TEST_P(BathTest, StartsUnderTheStoryCardWithTheTwinsWaitingOffScreenAndTheBannerHidden) {
    ScreenManager::onBath();
    driver->advance(0.5f);
    ASSERT_NE(bath(), nullptr);
    EXPECT_TRUE(AdManage);
    EXPECT_GE(host->count("hideAd"), 1);
    EXPECT_EQ(AlertIndexEx, 31);
    EXPECT_GT(node("boy")->getPositionX(), driver->visibleSize().width);
    EXPECT_GT(node("girl")->getPositionX(), driver->visibleSize().width);
    driver->tap(at("detector"));
    EXPECT_EQ(phase(), Bath::kTapFaucet) << "the faucet takes no tap under the card";
    ASSERT_TRUE(driver->runUntil([&] { return node("mainHand")->isVisible(); }, 8));
    EXPECT_THAT(node("mainHand")->getPosition(), hintAt(P(282, 522))) << "the first hint points at the faucet";
    // The twins blink with happy voices, one voice a lock period, never a cry.
    auto* boy = static_cast<SkeletonAnimation*>(node("boy"));
    EXPECT_EQ(boy->getCurrentAnimationName(), "Boy_Eye_Closed_Standing");
    EXPECT_GE(sounds("boy_smile.mp3") + sounds("girl_smile.mp3"), 1);
    EXPECT_EQ(sounds("boy_cry.mp3") + sounds("girl_cry.mp3"), 0);
}

// --- the temperature board --------------------------------------------------------------------------------

TEST_P(BathTest, KnobSequencesRestTheBarAndOnlyRestingAtSixtySucceeds) {
    struct Case {
        const char* knobs;
        std::vector<float> rests;
        bool success;
    };
    const Case cases[] = {
        {"HHC", {40, 80, 60}, true},
        {"HCH", {40, 20, 60}, true},
        {"HH", {40, 80}, false},                       // passing through 60 is not enough
        {"CH", {0, 40}, false},                        // cold at 0 changes nothing
        {"HHHHCC", {40, 80, 100, 100, 80, 60}, true},  // hot at 100 changes nothing
        {"HCCH", {40, 20, 0, 40}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.knobs);
        start();
        openBoard();
        audio().clearJournal();
        Ptr<Node> bar = node("bar");  // held: it goes with the board on success
        for (std::size_t i = 0; i < c.rests.size(); ++i) EXPECT_EQ(turn(c.knobs[i]), c.rests[i]) << "tap " << i;
        EXPECT_EQ(sounds("water_tap.mp3"), int(c.rests.size())) << "every tap turns its knob audibly";
        EXPECT_EQ(phase(), c.success ? Bath::kTapTub : Bath::kSetTemperature);
        driver->advance(1.6f);
        EXPECT_EQ(node("board") != nullptr, !c.success) << "the board goes after a success";
    }
}

TEST_P(BathTest, HintsPointToTheNextKnobAtFortyAndEighty) {
    start();
    openBoard();
    // The hints are placed relative to the board, so its position is the base for both expected
    // points.
    Vec2 board = node("board")->getPosition();
    turn('H');
    EXPECT_TRUE(node("mainHand")->isVisible());
    EXPECT_THAT(node("mainHand")->getPosition(), hintAt(board + Vec2(125 * s(), 125 * sy()))) << "toward the hot knob";
    turn('H');
    EXPECT_THAT(node("mainHand")->getPosition(), hintAt(board + Vec2(-185 * s(), 125 * sy())))
        << "back to the cold knob";
    // 80 plus 40 is cut to 100, the one rest in this test that gets no hint.
    turn('H');
    EXPECT_FALSE(node("mainHand")->isVisible()) << "no hint at 100";
}

TEST_P(BathTest, KnobTapsWhileTheBoardGrowsDoNothing) {
    start();
    driver->tap(at("detector"));
    EXPECT_EQ(phase(), Bath::kSetTemperature);
    // Where the hot knob will be once the board has grown.
    const Vec2 hot = node("board")->getPosition() + Vec2(563 - 402, 295 - 270) * s();
    for (int i = 0; i < 25; ++i) driver->tap(hot);  // from scale 0 through most of the growth
    EXPECT_EQ(sounds("water_tap.mp3"), 0);
    EXPECT_EQ(static_cast<ProgressTimer*>(node("bar"))->getPercentage(), 0);
    driver->advance(0.5f);
    EXPECT_EQ(turn('H'), 40) << "the grown board answers";
}

TEST_P(BathTest, TheOpenBoardKeepsHomeSoundAndTheBackKeyOff) {
    start();
    openBoard();
    // Drops the sounds made on the way in, so a count of 0 below speaks for the blocked buttons
    // alone.
    audio().clearJournal();
    driver->back();
    driver->tap(image("BT_Menu.png"));
    driver->advance(0.5f);
    EXPECT_EQ(AlertIndexEx, 0) << "no exit page";
    EXPECT_EQ(sounds("button_tap_new.mp3"), 0) << "neither the back key nor the drawer answers";
    turn('H');
    EXPECT_EQ(sounds("button_tap_new.mp3"), 0) << "input back on at rest leaves the menu off";
    driver->back();
    EXPECT_EQ(AlertIndexEx, 0);
    // With the earlier hot tap this rests at 80 and then 60, which closes the board and gives the
    // menu back.
    turn('H');
    turn('C');
    driver->advance(1.6f);
    driver->back();
    EXPECT_EQ(AlertIndexEx, 51) << "after the board the back key opens the exit page";
}

// --- the washing sequence --------------------------------------------------------------------------------

TEST_P(BathTest, ATouchOnTheDetectorNeverPicksAndOutOfPhaseTouchesDoNothing) {
    start();
    driver->tap(at("tub"));  // before the board's success
    driver->tap(at("soapBottle"));
    EXPECT_EQ(phase(), Bath::kTapFaucet);
    playTo(Bath::kBoyIntoTub);
    // The detector now sits over the boy's middle: a touch there is consumed.
    audio().clearJournal();
    driver->down(at("detector"));
    driver->move(P(369, 392));
    driver->up(P(369, 392));
    EXPECT_EQ(sounds("tool_pick_up.mp3"), 0);
    EXPECT_EQ(phase(), Bath::kBoyIntoTub);
    driver->tap(onBaby("girl"));  // not before the boy is in
    EXPECT_EQ(sounds("tool_pick_up.mp3"), 0);
}

TEST_P(BathTest, RubbingFillsAFoamOnItsLastMoveAndThenDoesNothing) {
    start();
    playTo(Bath::kRubSoap);
    auto* boyFoam = node("boySoapFoam");
    auto* girlFoam = node("girlSoapFoam");
    driver->down(at("soapThumb"));
    rubAt(at("boySoapFoam"), 115);
    EXPECT_EQ(boyFoam->getOpacity(), 230);
    EXPECT_NE(boyFoam->getTag(), 99);
    EXPECT_TRUE(node("mainHand")->isVisible());
    rubAt(at("boySoapFoam"), 1);
    EXPECT_EQ(boyFoam->getOpacity(), 255) << "full after its last move";
    EXPECT_FALSE(node("mainHand")->isVisible()) << "the boy's hint goes";
    rubAt(at("boySoapFoam"), 30);
    EXPECT_EQ(boyFoam->getOpacity(), 255);
    EXPECT_EQ(girlFoam->getOpacity(), 0) << "rubbing the boy never soaps the girl";
    EXPECT_EQ(sounds("rubbing_soap.mp3"), 1) << "one rubbing sound in the boy's 2 s";
    rubAt(at("girlSoapFoam"), 116);
    EXPECT_EQ(phase(), Bath::kRinseSoap);
    EXPECT_EQ(sounds("rubbing_soap.mp3"), 2);
    driver->up(at("girlSoapFoam"));
}

TEST_P(BathTest, RinsingThinsAFoamByFourAndClearsItBelowFiftyOne) {
    start();
    playTo(Bath::kRinseSoap);
    auto* boyFoam = node("boySoapFoam");
    driver->down(showerGrip());
    const Vec2 spray = at("boySoapFoam") + Vec2(0, 120);
    rubAt(spray, 52);
    EXPECT_EQ(boyFoam->getOpacity(), 255 - 52 * 4);
    EXPECT_NE(boyFoam->getTag(), 100);
    rubAt(spray, 1);
    EXPECT_EQ(boyFoam->getOpacity(), 0);
    EXPECT_EQ(boyFoam->getTag(), 100);
    driver->advance(1.1f);
    EXPECT_EQ(node("boyDirt")->getOpacity(), 0) << "the dirt goes with the soap";
    EXPECT_EQ(node("girlDirt")->getOpacity(), 255);
    rubAt(at("girlSoapFoam") + Vec2(0, 120), 53);
    EXPECT_EQ(phase(), Bath::kShampooHeads);
    driver->up(spray);
}

TEST_P(BathTest, ShampooDripsExactlyThreeTimesPerHead) {
    start();
    playTo(Bath::kShampooHeads);
    const float startY = node("boyShampooMark")->getPositionY() + 35 * s();
    driver->down(at("shampooThumb"));
    Vec2 over = node("boyShampooMark")->getPosition() + Vec2(0, 95 * s());
    driver->move(over);
    driver->up(over);
    audio().clearJournal();
    // A drop is new for the first few frames of its 1 s fall; count how often a new one appears.
    int drops = 0;
    bool fresh = false;
    for (int i = 0; i < 8 * 60; ++i) {
        driver->step();
        bool now = driver->findIf([&](Node* n) {
            return n->getName() == "drop" && n->getPositionY() > startY - 30 * sy() * 0.2f;
        }) != nullptr;
        drops += now && !fresh;
        fresh = now;
    }
    EXPECT_EQ(drops, 3);
    EXPECT_EQ(sounds("Water_drop.mp3"), 2) << "the third drop goes silently with the bottle";
    EXPECT_EQ(phase(), Bath::kShampooHeads) << "the girl's head is next";
    EXPECT_TRUE(node("shampooThumb")->isVisible());
    shampooHead("girlShampooMark");
    EXPECT_EQ(phase(), Bath::kRinseShampoo);
}

// Every object let go away from its target goes back home and leaves input on.
TEST_P(BathTest, EveryReleaseReturnsHomeAndLeavesInputOn) {
    struct Release {
        Bath::Phase phase;
        const char* object;    // what goes home
        const char* grip;      // where it is picked up
        const char* pickNext;  // a node whose pick proves input is on again (by its pick sound)
    };
    const Release releases[] = {
        {Bath::kPourSoap, "soapBottle", "soapBottle", "soapBottle"},
        {Bath::kBoyIntoTub, "boy", "boy", "boy"},
        {Bath::kGirlIntoTub, "girl", "girl", "girl"},
        {Bath::kRubSoap, "soap", "soapThumb", "soapThumb"},
        {Bath::kRinseSoap, "shower", "shower", "shower"},
        {Bath::kShampooHeads, "shampoo", "shampooThumb", "shampooThumb"},
        {Bath::kBoyOutOfTub, "boy", "boy", "boy"},
        {Bath::kGirlOutOfTub, "girl", "girl", "girl"},
        {Bath::kWrapBoy, "boyTowel", "boyTowel", "boyTowel"},
        {Bath::kWrapGirl, "girlTowel", "girlTowel", "girlTowel"},
    };
    start();
    auto grip = [&](const char* name) {
        std::string n = name;
        if (n == "boy" || n == "girl") return onBaby(name);
        if (n == "shower") return showerGrip();
        return at(name);
    };
    for (const Release& r : releases) {
        playTo(r.phase);
        ASSERT_FALSE(HasFatalFailure());
        SCOPED_TRACE(r.object);
        const bool thumb = std::string(r.grip).find("Thumb") != std::string::npos;
        const Vec2 home = thumb ? grip(r.grip) : node(r.object)->getPosition();
        // Away from every target: a little to the side and down, off the babies' heads.
        takeAwayAndLetGo(grip(r.grip), P(40, 700));
        EXPECT_EQ(phase(), r.phase) << "nothing was dropped";
        EXPECT_THAT(node(r.object)->getPosition(), Vec2Near(home));
        EXPECT_TRUE(node("mainHand")->isVisible()) << "a hint says what to do";
        driver->tap(grip(r.pickNext));
        EXPECT_EQ(sounds("tool_pick_up.mp3"), 2) << "input is on again";
        driver->advance(0.6f);
    }
}

TEST_P(BathTest, ASecondFingerOrTheBackKeyNeverStrandsAHeldBaby) {
    start();
    playTo(Bath::kBoyIntoTub);
    const Vec2 home = node("boy")->getPosition();
    const Vec2 grip = onBaby("boy");
    driver->down(grip, 0);
    driver->move(P(40, 600), 0);
    driver->down(onBaby("boy"), 1);  // on the boy where he is held now
    driver->move(P(60, 600), 1);
    driver->up(P(60, 600), 1);
    driver->up(P(40, 600), 0);
    driver->advance(0.6f);
    EXPECT_EQ(node("boy")->getPosition(), home) << "he goes back where the first finger took him";
    EXPECT_EQ(phase(), Bath::kBoyIntoTub);

    // The back key while he is held: the exit page takes the input and he goes home under it.
    driver->down(grip);
    driver->move(P(40, 600));
    driver->back();
    ASSERT_EQ(AlertIndexEx, 51);
    driver->up(P(40, 600));  // unheard under the page
    driver->advance(0.6f);
    EXPECT_EQ(node("boy")->getPosition(), home);
    driver->tap(image("web_close.png"));
    driver->advance(0.5f);
    EXPECT_EQ(AlertIndexEx, 0);
    audio().clearJournal();
    dragTo(onBaby("boy"), P(369, 392));
    EXPECT_EQ(sounds("tool_pick_up.mp3"), 1) << "the scene takes the next pick";
    EXPECT_EQ(phase(), Bath::kGirlIntoTub);
}

// --- the item panel and its locks ----------------------------------------------------------------------

TEST_P(BathTest, LockedItemsOfferTheirVideoOrSayTheDeviceIsOffline) {
    struct Lock {
        const char* button;
        int key;  // 0: always free
        enum { Preset, Offline, Online, Free } state;
    };
    const Lock locks[] = {
        {"sticker1", 0, Lock::Free},    {"sticker2", 0, Lock::Free},   {"sticker3", 4, Lock::Online},
        {"sticker4", 5, Lock::Offline}, {"sticker5", 6, Lock::Preset}, {"sticker6", 7, Lock::Online},
        {"toy1", 0, Lock::Free},        {"toy2", 0, Lock::Free},       {"toy3", 8, Lock::Offline},
        {"toy4", 9, Lock::Online},      {"toy5", 10, Lock::Preset},    {"toy6", 11, Lock::Offline},
    };
    for (const Lock& l : locks)
        if (l.state == Lock::Preset) store().setBoolForKey("V4VC_PlayVideo" + std::to_string(l.key), true);
    start();
    playTo(Bath::kChooseItems);
    for (const Lock& l : locks) {
        SCOPED_TRACE(l.button);
        const bool sticker = std::string(l.button).starts_with("sticker");
        if (!node("panel")->isVisible() || node(l.button)->isVisible() == false) {
            if (node("panel")->isVisible()) driver->tap(at("panelClose"));
            driver->tap(at(sticker ? "stickerThumb" : "toyThumb"));
            driver->advance(1.1f);
        }
        auto* scroll = static_cast<ScrollView*>(node("itemScroll"));
        const int n = l.button[std::string(l.button).size() - 1] - '0';
        if (n >= 4) scroll->jumpToRight();
        else scroll->jumpToLeft();
        if (l.key) {
            Node* badge = node("badge" + std::to_string(l.key));
            EXPECT_EQ(badge->isVisible(), l.state != Lock::Preset) << "a key granted in an earlier run shows no badge";
        }
        online = l.state != Lock::Offline;
        requestVideoItemIndex = 1;
        const std::size_t boxes = Platform::get().messageBoxes().size();
        Node* shown = node(sticker ? "wallSticker" : "bathToy");
        shown->setVisible(false);
        driver->tap(node(l.button));
        driver->advance(0.3f);
        const bool locked = l.state == Lock::Offline || l.state == Lock::Online;
        EXPECT_EQ(shown->isVisible(), !locked);
        if (!locked) {
            const std::string image = std::string(sticker ? "bath_sticker" : "bath_toy") + std::to_string(n) + ".png";
            EXPECT_EQ(static_cast<Sprite*>(shown)->getFileName(), image);
        }
        EXPECT_EQ(requestVideoItemIndex, locked ? l.key : 1);
        EXPECT_EQ(Platform::get().messageBoxes().size(), boxes + (l.state == Lock::Offline));
        if (l.state == Lock::Offline) {
            EXPECT_EQ(Platform::get().messageBoxes().back().title, "Please check internet connection");
        }
        EXPECT_EQ(AlertIndexEx, l.state == Lock::Online ? 52 : 0);
        if (l.state == Lock::Online) {
            driver->advance(0.5f);
            driver->tap(image("BT_No.png"));
            driver->advance(0.5f);
            EXPECT_EQ(AlertIndexEx, 0);
            EXPECT_TRUE(node("badge" + std::to_string(l.key))->isVisible()) << "no video, still locked";
        }
    }
}

TEST_P(BathTest, AGrantWhileTheOfferIsOpenDropsTheBadgeInTheNextFrame) {
    start();
    playTo(Bath::kChooseItems);
    driver->tap(at("stickerThumb"));
    driver->advance(1.1f);
    driver->tap(node("sticker3"));
    ASSERT_EQ(AlertIndexEx, 52);
    driver->advance(0.5f);
    HostCallbacks::myCppFunction();
    EXPECT_TRUE(node("badge4")->isVisible());
    driver->step();
    EXPECT_FALSE(node("badge4")->isVisible());
    EXPECT_EQ(AlertIndexEx, 52) << "the offer is still open";
    driver->tap(image("BT_No.png"));
    driver->advance(0.5f);
    driver->tap(node("sticker3"));
    EXPECT_TRUE(node("wallSticker")->isVisible()) << "unlocked for good";
}

TEST_P(BathTest, ThePanelClosedWithNothingChosenSwaysTheHandOverTheThumbs) {
    start();
    playTo(Bath::kChooseItems);
    driver->tap(at("toyThumb"));
    driver->advance(1.1f);
    EXPECT_FALSE(node("sticker1")->isVisible());
    EXPECT_TRUE(node("toy1")->isVisible());
    driver->tap(at("panelClose"));
    EXPECT_TRUE(node("mainHand")->isVisible());
    const Vec2 thumbs = P(610, 295);
    float left = thumbs.x, right = thumbs.x;
    for (int i = 0; i < 60; ++i, driver->step()) {
        left = std::min(left, node("mainHand")->getPositionX());
        right = std::max(right, node("mainHand")->getPositionX());
        EXPECT_EQ(node("mainHand")->getPositionY(), thumbs.y) << "type 1 sways sideways only";
    }
    EXPECT_NEAR(left, thumbs.x - 50 * s(), 0.5f);
    EXPECT_NEAR(right, thumbs.x + 50 * s(), 0.5f);
    driver->tap(at("stickerThumb"));
    driver->advance(1.1f);
    driver->tap(node("sticker2"));
    driver->tap(at("panelClose"));
    EXPECT_FALSE(node("mainHand")->isVisible()) << "one item chosen: no hand";
    EXPECT_EQ(phase(), Bath::kChooseItems) << "a toy is still wanted";
}

// --- the end --------------------------------------------------------------------------------------------------

// The whole bath, from the story card to the Next button and back to the activity menu.
TEST_P(BathTest, PlayThroughEndsOnTheCompletionCardAndNextLeadsToTheActivityMenu) {
    start();
    playTo(Bath::kBoyOutOfTub);
    EXPECT_FALSE(node("tray")->isVisible());
    host->clearCalls();
    playTo(Bath::kGirlOutOfTub);
    EXPECT_GE(host->count("hideAd"), 1) << "taking the boy out asks for no banner again";
    playTo(Bath::kBathDone);
    ASSERT_EQ(phase(), Bath::kBathDone);
    EXPECT_TRUE(node("wrappedBoy")->isVisible());
    EXPECT_TRUE(node("wrappedGirl")->isVisible());
    ASSERT_TRUE(driver->runUntil([&] { return LevelNumber == 9; }, 2)) << "the completion card opens";
    EXPECT_NE(bath()->getChildByTag(555), nullptr);
    EXPECT_FALSE(node("nextButton")->isVisible());
    driver->back();
    EXPECT_EQ(AlertIndexEx, 31) << "under the card the back key does nothing";
    ASSERT_TRUE(driver->runUntil([&] { return node("nextButton")->isVisible(); }, 10)) << "Next once the card has gone";
    EXPECT_EQ(bath()->getChildByTag(555), nullptr);
    driver->tap(node("nextButton"));
    driver->step();
    EXPECT_EQ(screen(), "LevelSelect");
}

// The player watches the water warm up: the bar's fill shows through its cover's window.
TEST_P(BathTest, TheBoardShowsTheBarFilledToSixty) {
    start();
    openBoard();
    // Rests at 40, 20 and 60. The picture is taken right after the last rest, because success soon
    // removes the board.
    for (char k : std::string("HCH")) turn(k);
    // Fatal, so a wrong fill is reported as a number and never reaches the image comparison.
    ASSERT_EQ(static_cast<ProgressTimer*>(node("bar"))->getPercentage(), 60);
    const Size size = driver->visibleSize();
    // The reference image is named after the screen size, so each size in the suite has its own.
    golden::expectScreenMatches(
        *driver, "bath_board_60_" + std::to_string(int(size.width)) + "x" + std::to_string(int(size.height)));
}
