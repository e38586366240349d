/*
 * Drives the delayed steps and the drag handling of ActivityScene through a bare subclass that
 * opens the base's members to the tests. Each test gets a new activity in the running scene,
 * advances the driver's clock and then checks counts, positions and sounds. The step tests show
 * that repeats under one name queue up separately; the drag tests show what a pop-up does to an
 * object that is held and to one already let go.
 */
#include "app/frame/ActivityScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_engine.h"
#include "engine/render/sprite.h"
#include "support/game_test.h"
#include "support/matchers.h"

using namespace eng;

namespace {
// An activity with nothing of its own, to drive the base's steps and drags.
class BareActivity : public ActivityScene {
public:
    BareActivity() : ActivityScene(Style{.rowY = 705}) {}
    static BareActivity* create() { return createAndInit<BareActivity>(); }
    bool init() override {
        initLayout();
        addAllAtOnceTouchListener();
        addMenuItem();
        return true;
    }
    using ActivityScene::after;
    using ActivityScene::afterUnlessPending;
    using ActivityScene::cancel;
    // Gives the tests a member function to schedule, as steps can be named by method pointer as
    // well as by string.
    void smile() { ++smiles; }
    int smiles = 0;
    using ActivityScene::beginDrag;
    using ActivityScene::endDrag;
    using ActivityScene::holding;
    using ActivityScene::openPopup;
    using ActivityScene::pending;
};

class ActivityBase : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Defined before the activity is created, so both host calls are there from its init
        // onwards.
        host->define("hideAd");
        host->define("showAd");
        activity = BareActivity::create();
        runScene()->addChild(activity);
        driver->step();
    }
    // Borrowed: the activity is a child of the running scene, and the fixture does not delete it.
    BareActivity* activity = nullptr;
};
}  // namespace

TEST_F(ActivityBase, AStepAskedForAgainWhileItsNameIsPendingRunsBothTimes) {
    std::vector<int> ran;
    // Each request keeps its own delay. The 0.5 s step has run at 0.6 s, the 1 s step only at 1.1
    // s, and the pending count falls from 2 to 1 to 0.
    activity->after("BoySmile", 1, [&] { ran.push_back(1); });
    activity->after("BoySmile", 0.5f, [&] { ran.push_back(2); });
    EXPECT_EQ(activity->pending("BoySmile"), 2);
    driver->advance(0.6f);
    EXPECT_EQ(ran, std::vector<int>{2});
    EXPECT_EQ(activity->pending("BoySmile"), 1);
    driver->advance(0.5f);
    EXPECT_EQ(ran, (std::vector<int>{2, 1}));
    EXPECT_EQ(activity->pending("BoySmile"), 0);
}

TEST_F(ActivityBase, AStepOfTheSceneWaitsByItsOwnNameAndOnlyTheUnlessPendingFormDropsARepeat) {
    activity->after(&BareActivity::smile, 0.5f);
    activity->after(&BareActivity::smile, 0.5f);
    activity->afterUnlessPending(&BareActivity::smile, 0.5f);  // two wait: dropped
    EXPECT_EQ(activity->pending(&BareActivity::smile), 2);
    EXPECT_EQ(activity->pending("smile"), 0);  // a method's name is not its string
    // Past all three requested delays, so 2 smiles and not 3 show that the third request was
    // dropped.
    driver->advance(0.6f);
    EXPECT_EQ(activity->smiles, 2);

    activity->afterUnlessPending(&BareActivity::smile, 0.5f);  // none waits: kept
    activity->after(&BareActivity::smile, 1);
    // One cancel removes both waiting steps, the 0.5 s one and the 1 s one. The 1.1 s advance
    // passes both times, so an unchanged count of 2 proves it.
    activity->cancel(&BareActivity::smile);
    EXPECT_EQ(activity->pending(&BareActivity::smile), 0);
    driver->advance(1.1f);
    EXPECT_EQ(activity->smiles, 2);
}

TEST_F(ActivityBase, APopupMidDragSendsTheHeldObjectHomeOnceAndForgetsIt) {
    auto* held = Sprite::create("Indication_Hand.png");
    activity->addChild(held);
    const Vec2 home{100, 100};
    held->setPosition(home);
    int sentHome = 0;
    activity->beginDrag(held, home, 0, [&] { ++sentHome; });
    held->setPosition({400, 300});  // under the finger
    activity->openPopup(51, 101);
    EXPECT_FALSE(activity->holding());
    EXPECT_EQ(activity->heldObject(), nullptr);
    EXPECT_EQ(sentHome, 1);
    // The hold is cleared and the callback has run as soon as the pop-up opens, but the sprite
    // needs time to travel; 0.3 s is enough for it to arrive.
    driver->advance(0.3f);
    EXPECT_THAT(held->getPosition(), Vec2Near(home));
    EXPECT_EQ(AudioEngine::get().count("playEffect", "tool_back_to_place.mp3"), 1);

    // A second pop-up finds nothing held.
    activity->openPopup(52, 101);
    EXPECT_EQ(sentHome, 1);
    EXPECT_EQ(AudioEngine::get().count("playEffect", "tool_back_to_place.mp3"), 1);
}

TEST_F(ActivityBase, AnObjectLetGoBeforeThePopupStaysWhereTheSceneLeftIt) {
    auto* held = Sprite::create("Indication_Hand.png");
    activity->addChild(held);
    activity->beginDrag(held, {100, 100});
    held->setPosition({400, 300});
    // Ends the hold without moving the sprite, so the pop-up finds nothing to send back. The wait
    // below is as long as the one that brings a held object home, so a wrong return to (100, 100)
    // would show.
    activity->endDrag();  // the scene's own drop
    activity->openPopup(51, 101);
    driver->advance(0.3f);
    EXPECT_THAT(held->getPosition(), Vec2Near({400, 300}));
}
