/*
 * Checks the trampoline activity by tapping through it and measuring what moves: the crying twins
 * and their hint hands, the choice of a baby, the six random jumps, and the way out to the Garden.
 * A test chooses a baby, which brings state 1, before it expects a jump. The tables kJumps and
 * kBabies hold the expected figures, and the main jump test runs through all their pairs. Jumps
 * are made repeatable by seeding the random source just before the tap, and the menu being enabled
 * again marks the end of a jump.
 */
#include "activities/play_rooms/Trampoline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/testing/script.h"
#include "engine/ui/menu.h"
#include "support/activity_test.h"

using namespace eng;

namespace {

// What each draw of the jump does: the label, how long the input stays off, how far the background
// sinks (design units x sy) and how high a patterned jump takes the baby (0: a jump in place).
struct JumpCase {
    int draw;
    const char* label;
    float seconds;
    float sink;
    float hold;  // seconds at the top of a patterned jump; 0: a jump in place
};
// Six draws give four patterns, since 4 repeats 1 and 5 repeats 3. The seconds are later checked
// as frames: 4.25 s is 255 frames and the longest, 5.5 s, is 330.
constexpr JumpCase kJumps[] = {
    {0, nullptr, 5, 0, 0},
    {1, "jumping_good.png", 4.25f, 200, 0.5f},
    {2, "jumping_very_good.png", 4.75f, 400, 1},
    {3, "jumping_perfect.png", 5.5f, 700, 1.5f},
    {4, "jumping_good.png", 4.25f, 200, 0.5f},
    {5, "jumping_perfect.png", 5.5f, 700, 1.5f},
};

struct BabyCase {
    const char* baby;
    const char* other;
    // Standing place and height of the jump's top, in design units. The boy rises from 224 to 384,
    // the girl from 218 to 370.
    float x, y, top;
    const char* smile;
    const char* voice;
};
constexpr BabyCase kBabies[] = {
    {"boy", "girl", 382, 224, 384, "Boy_Smile_Standing_Animation2", "boy_smile.mp3"},
    {"girl", "boy", 368, 218, 370, "Girl_Smile_Standing_Animation2", "girl_smile.mp3"},
};

class TrampolineTest : public ActivityTest<Trampoline, 0> {
protected:
    Trampoline* trampoline() const { return activity(); }
    // Needs a Trampoline on screen, as the pointer is not tested here; call start() first.
    int state() const { return trampoline()->getTrampolineState(); }

    void start() {
        ScreenManager::onTrampoline();
        driver->step();  // the switch takes effect in the next frame
        // On a repeated start() the old Trampoline may still be up, and without the step above it
        // could satisfy this condition before the switch has begun.
        ASSERT_TRUE(driver->runUntil([&] { return trampoline() && !Director::get().isInTransition(); }, 1));
    }
    void choose(const char* baby) {
        driver->tap(onBaby(baby));
        ASSERT_EQ(state(), 1);
    }
    // The next draw of the random source will be `draw`: the jump draws first in its frame.
    static void nextDrawIs(int draw) {
        // Tries seeds from 1 upwards until one gives the wanted first draw, then seeds again
        // because the trial has used that draw up. Call it right before the tap: another draw in
        // between would shift the result.
        for (uint64_t seed = 1;; ++seed) {
            seedRandom(seed);
            if (int(random32() % 6) == draw) return seedRandom(seed);
        }
    }
    bool menuEnabled() const {
        // A missing menu also counts as disabled, so a loop that waits for the input does not end
        // early because of it.
        const Node* menu = driver->findIf([](Node* n) { return dynamic_cast<Menu*>(n) != nullptr; });
        return menu && static_cast<const Menu*>(menu)->isEnabled();
    }
    int labels(const char* baby) const {
        int n = 0;
        // Counts by name across all children, so a leftover label shows up next to a new one.
        for (Node* c : node(baby)->getChildren()) n += c->getName() == "jumpLabel";
        return n;
    }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Sizes, TrampolineTest, ::testing::ValuesIn(kScreenSizes), sizeName);

// --- set-up and the hand hint ---------------------------------------------------------------------------

// The boy's hint hand stands over the menu button, which stays on top of it.
TEST_P(TrampolineTest, TheHintHandsGoUnderTheMenu) {
    start();
    EXPECT_TRUE(drawnUnderMenu("boyHand"));
    EXPECT_TRUE(drawnUnderMenu("girlHand"));
}

// The cry loops (the first at 2 s, then every 3 s) and the lock's 4 s reset meet in the frame at
// 8 s; the loop runs first there and finds the lock still held, so the third cry waits for 9 s.
TEST_P(TrampolineTest, ACryInTheFrameOfTheLockResetFindsTheLockStillHeld) {
    start();
    // The cries are expected at 2, 5 and 9 s, giving gaps of 3 and 4. If the reset ran before the
    // loop at 8 s, the second gap would be 3 as well.
    const std::vector<float> at = cryTimes(10);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[1] - at[0], 3, 0.02f);
    EXPECT_NEAR(at[2] - at[1], 4, 0.02f);
}

TEST_P(TrampolineTest, BothTwinsCryOnTheFloorWhileTheHandsTakeTurnsBoyFirst) {
    start();
    EXPECT_TRUE(AdManage);
    EXPECT_GE(host->count("hideAd"), 1);
    EXPECT_NE(trampoline()->getChildByTag(500), nullptr);
    EXPECT_EQ(AlertIndexEx, 0) << "no story card";
    EXPECT_FALSE(node("jumpButton")->isVisible());

    auto expectHand = [&](const char* shown, const char* hidden, Vec2 want) {
        SCOPED_TRACE(shown);
        EXPECT_TRUE(node(shown)->isVisible());
        EXPECT_FALSE(node(hidden)->isVisible());
        EXPECT_THAT(node(shown)->getPosition(), Vec2Within(want, 0.01f, 10.01f));
    };
    const Vec2 boy = node("boy")->getPosition(), girl = node("girl")->getPosition();
    EXPECT_EQ(boy, F(2, 183));
    EXPECT_EQ(girl, F(748, 181));
    expectHand("boyHand", "girlHand", boy + Vec2(115 * sx(), 435 * sy()));
    // Turns last 4 s: the boy's hand from the start, the girl's from 4 s, the boy's again from 8
    // s.
    driver->advance(4);
    expectHand("girlHand", "boyHand", girl + Vec2(115 * sx(), 440 * sy()));
    driver->advance(4);
    expectHand("boyHand", "girlHand", boy + Vec2(115 * sx(), 435 * sy()));
    EXPECT_GE(sounds("boy_cry.mp3") + sounds("girl_cry.mp3"), 2);
}

// --- choosing a baby --------------------------------------------------------------------------------------

TEST_P(TrampolineTest, AChosenBabyStandsOnTheTrampolineSmilingAndTheOtherLeaves) {
    for (const BabyCase& c : kBabies) {
        SCOPED_TRACE(c.baby);
        start();
        // Drops the cries heard before the choice, so that the zero expected below speaks for the
        // time after it.
        audio().clearJournal();
        choose(c.baby);
        EXPECT_EQ(node(c.baby)->getPosition(), F(c.x, c.y));
        EXPECT_FALSE(node(c.other)->isVisible());
        EXPECT_FALSE(node(std::string(c.baby) + "Tear")->isVisible());
        EXPECT_TRUE(node("jumpButton")->isVisible());
        EXPECT_FALSE(node("boyHand")->isVisible());
        EXPECT_FALSE(node("girlHand")->isVisible());
        EXPECT_EQ(sounds("particle.mp3"), 1);
        EXPECT_EQ(sounds("button_tap_new.mp3"), 0) << "the choice is not also a jump";
        EXPECT_EQ(static_cast<SkeletonAnimation*>(node(c.baby))->getCurrentAnimationName(), c.smile);

        // The smile voice whenever the lock frees; no more crying, no more hints.
        driver->advance(8.1f);
        // The lock is reset every 4 s, so 8.1 s leaves time for the voice to be heard twice.
        EXPECT_GE(sounds(c.voice), 2);
        EXPECT_EQ(sounds("boy_cry.mp3") + sounds("girl_cry.mp3"), 0);
        EXPECT_FALSE(node("boyHand")->isVisible());
        EXPECT_FALSE(node("girlHand")->isVisible());

        driver->tap(onBaby(c.baby));
        EXPECT_EQ(node(c.baby)->getPosition(), F(c.x, c.y)) << "a touch on the baby now does nothing";
        EXPECT_EQ(sounds("button_tap_new.mp3"), 0);
    }
}

TEST_P(TrampolineTest, TheJumpButtonStaysClearOfTheTwinsAndAChoiceOverItDoesNotJump) {
    start();
    const Node* button = node("jumpButton");
    // The button hangs inside another node, so its corner is converted to world space before it is
    // compared with the twins.
    const Rect box{button->convertToWorldSpace({0, 0}),
                   Size(button->getContentSize().width, button->getContentSize().height)};
    for (const char* baby : {"boy", "girl"})
        EXPECT_FALSE(node(baby)->getBoundingBox().intersects(box)) << baby << " at this size";

    // Pushed under the finger that chooses the boy, it must still not jump with the choice.
    const Vec2 finger = onBaby("boy");
    Node* tramp = node("trampoline");
    // A node's position is in its parent's space, hence the conversion of the finger's point
    // through the trampoline.
    node("jumpButton")->setPosition(tramp->convertToNodeSpace(finger));
    driver->tap(finger);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(sounds("button_tap_new.mp3"), 0);
    // This check covers what the label count cannot: draw 0 jumps without a label but still
    // switches the menu off.
    EXPECT_TRUE(menuEnabled()) << "no jump took the input";
    EXPECT_EQ(labels("boy"), 0);
}

// --- jumping -------------------------------------------------------------------------------------------------

TEST_P(TrampolineTest, EachDrawJumpsItsPatternAndGivesTheInputBackAtItsEnd) {
    for (const BabyCase& b : kBabies)
        for (const JumpCase& j : kJumps) {
            SCOPED_TRACE(std::string(b.baby) + " draw " + std::to_string(j.draw));
            start();
            choose(b.baby);
            driver->advance(3.1f);  // the choice's pulse is over
            Node* baby = node(b.baby);
            Node* bg = node("background");
            // Taken once the pulse is over, because the checks after the jump ask for exactly
            // these positions again.
            const Vec2 press = baby->getPosition(), bgAt = bg->getPosition();
            audio().clearJournal();
            nextDrawIs(j.draw);
            driver->tap(node("jumpButton"));
            EXPECT_EQ(sounds("button_tap_new.mp3"), 1);
            EXPECT_FALSE(menuEnabled());

            if (j.label) {
                ASSERT_EQ(labels(b.baby), 1);
                auto* label = static_cast<Sprite*>(baby->getChildByName("jumpLabel"));
                EXPECT_EQ(label->getFileName(), j.label);
                EXPECT_FLOAT_EQ(label->getScale(), 1.35f);
                EXPECT_EQ(label->getPosition(), Vec2(430, 250));
            } else {
                EXPECT_EQ(labels(b.baby), 0);
            }

            float highest = press.y, lowestBg = bgAt.y, lowestAfterTop = 1e9f;
            bool passedTop = false;
            int framesAtTop = 0;
            int frames = 2;  // the tap's own two frames, the first of them the press
            // The cap ends the loop if the input never returns; the longest jump needs 330 frames.
            for (; !menuEnabled() && frames < 400; ++frames) {
                driver->step();
                EXPECT_FLOAT_EQ(baby->getPositionX(), press.x);
                highest = std::max(highest, baby->getPositionY());
                lowestBg = std::min(lowestBg, bg->getPositionY());
                const bool atTop = std::abs(baby->getPositionY() - b.top * sy()) < 0.01f;
                framesAtTop += atTop;
                passedTop |= atTop;
                // Frames before the top are left out, since the rise starts at the standing height
                // and would supply the low value by itself.
                if (passedTop) lowestAfterTop = std::min(lowestAfterTop, baby->getPositionY());
            }
            EXPECT_NEAR(frames, j.seconds * 60, 1) << "input is back when the baby's sequence ends";
            EXPECT_EQ(baby->getPosition(), press);
            EXPECT_EQ(bg->getPosition(), bgAt);
            EXPECT_NEAR(lowestBg, bgAt.y - j.sink * sy(), 0.5f);
            if (j.hold > 0) {
                EXPECT_NEAR(framesAtTop, j.hold * 60, 2) << "up to its top and held there";
                // The boy stands at 224, so that is his lowest point. The girl stands at 218, so
                // her way home carries on below 224 and her minimum is 218.
                EXPECT_NEAR(lowestAfterTop, std::min(224.f, b.y) * sy(), 0.5f) << "down to 224, then home";
            } else {
                EXPECT_NEAR(highest, press.y + 150 * sy(), 2) << "a jump in place";
            }
        }
}

TEST_P(TrampolineTest, JumpLabelsGoOnceFadedHoweverLongThePlayerJumps) {
    start();
    choose("girl");
    driver->advance(3.1f);
    int most = 0;
    for (int jump = 0; jump < 20; ++jump) {
        // Runs through draws 1 to 5 and skips 0, which has no label; twenty jumps make four
        // rounds.
        nextDrawIs(1 + jump % 5);  // every jump shows a label
        driver->tap(node("jumpButton"));
        ASSERT_TRUE(driver->runUntil([&] { return menuEnabled(); }, 6));
        most = std::max(most, labels("girl"));
    }
    EXPECT_LE(most, 1);
    driver->advance(3.1f);
    EXPECT_EQ(labels("girl"), 0) << "the last label is gone too";
}

// --- the swing button -------------------------------------------------------------------------------------

TEST_P(TrampolineTest, TheSwingButtonLeadsToTheGardenInBothStatesButNotMidJump) {
    start();
    driver->tap(node("swingButton"));
    EXPECT_EQ(sounds("button_tap_new.mp3"), 1);
    driver->advance(0.5f);
    EXPECT_EQ(screen(), "Garden");

    start();
    choose("boy");
    // Draw 3 lasts 5.5 s. The waits of 0.5 s and 5.1 s below add up to 5.6 s, just past its end.
    nextDrawIs(3);
    driver->tap(node("jumpButton"));
    driver->tap(node("swingButton"));
    driver->advance(0.5f);
    EXPECT_EQ(screen(), "Trampoline") << "input is off while the baby jumps";
    driver->advance(5.1f);
    audio().clearJournal();
    // Two taps in one frame must count as a single press, so one button sound is expected.
    doubleTapInOneFrame(at("swingButton"));
    EXPECT_EQ(sounds("button_tap_new.mp3"), 1);
    driver->advance(0.5f);
    EXPECT_EQ(screen(), "Garden");
    EXPECT_EQ(LevelNumber, 4);
}
