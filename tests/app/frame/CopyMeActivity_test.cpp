// The copy-me activity (tests/support/CopyMeActivity.*) played as a child would, at both sizes: a
// new activity's test starts from this one.
#include "support/CopyMeActivity.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/director/director.h"
#include "support/activity_test.h"

using namespace eng;

namespace {
// Every TEST_P below runs once for each entry of kScreenSizes, so positions are taken from at() or
// P() and not written as raw screen coordinates.
class CopyMeTest : public ActivityTest<CopyMeActivity, 512> {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        // The base set-up has to come first; the step then runs one frame of the new scene before
        // a test looks up its nodes.
        Director::get().runWithScene(CopyMeActivity::createScene());
        driver->step();
    }
    CopyMeActivity::Phase phase() const { return activity()->getPhase(); }
};
}  // namespace

INSTANTIATE_TEST_SUITE_P(Sizes, CopyMeTest, ::testing::ValuesIn(kScreenSizes), sizeName);

TEST_P(CopyMeTest, TheBallCarriedIntoTheBoxGoesInAndTheLidClosesHalfASecondLater) {
    ASSERT_NE(activity(), nullptr);
    EXPECT_TRUE(node("hand")->isVisible()) << "the hand points at the ball";
    driver->drag(at("ball"), at("toyBox"), 10);
    EXPECT_EQ(phase(), CopyMeActivity::kBallIn);
    EXPECT_EQ(sounds("tool_pick_up.mp3"), 1);
    EXPECT_FALSE(node("hand")->isVisible());

    // The lid is due 0.5 s after the drop, so the checks stand on both sides of it: at 0.4 s the
    // ball is gone and the lid still hidden, at 0.55 s the lid shows.
    driver->advance(0.4f);
    EXPECT_FALSE(node("ball")->isVisible()) << "it has sunk into the box";
    EXPECT_FALSE(node("lid")->isVisible()) << "the lid waits";
    driver->advance(0.15f);
    EXPECT_EQ(phase(), CopyMeActivity::kTidy);
    EXPECT_TRUE(node("lid")->isVisible());
    EXPECT_EQ(sounds("particle.mp3"), 1);
}

TEST_P(CopyMeTest, ABallDroppedBesideTheBoxGoesHomeAndASecondFingerTakesNothing) {
    const Vec2 home = P(300, 200);
    ASSERT_THAT(node("ball")->getPosition(), Vec2Near(home));
    driver->down(at("ball"), 0);
    driver->move(P(500, 500), 0);
    // Finger 0 still holds the ball at (500, 500). If this second touch counted, the ball would
    // jump to the box or fall in.
    driver->down(P(760, 234), 1);  // the box, under another finger
    driver->up(P(760, 234), 1);
    EXPECT_THAT(node("ball")->getPosition(), Vec2Near(P(500, 500))) << "only the holding finger moves it";
    driver->up(P(500, 500), 0);
    driver->advance(0.25f);
    EXPECT_THAT(node("ball")->getPosition(), Vec2Near(home));
    EXPECT_EQ(sounds("tool_back_to_place.mp3"), 1);
    EXPECT_EQ(phase(), CopyMeActivity::kCarryBall);
}
