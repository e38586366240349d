/*
 * Checks the steps that activities share for the two babies: praise, the voice lock, the hint
 * hand, the tear and the crying, smiling and blinking loops. A small scene re-exports those steps,
 * and the fixture adds it to a running scene so that its schedules and actions advance with the
 * driver. Sounds are judged by the audio engine's journal, movement by node properties at chosen
 * moments. A second fixture gives the scene the skeletons and tears that the loops animate.
 */
#include <gtest/gtest.h>

#include "app/frame/ActivityScene.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/random.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_animation.h"
#include "support/engine_test.h"

using namespace eng;

namespace {
// A scene that exposes the shared steps, as an activity would use them.
class LoopScene : public ActivityScene {
public:
    static LoopScene* create() { return createAndInit<LoopScene>(); }
    // The voice-lock timer is scheduled here, ahead of any loop a test adds; the cry test relies
    // on the lock being freed before the loops of the same frame.
    bool init() override {
        initLayout();
        scheduleVoiceLockReset();
        return true;
    }
    using ActivityScene::ArrowMove;
    using ActivityScene::GirlSmileing_Animatiom;
    using ActivityScene::glideHand;
    using ActivityScene::onFeedBackSound;
    using ActivityScene::playCryVoice;
    using ActivityScene::repeatBoySpine;
    using ActivityScene::repeatGirlSpine;
    using ActivityScene::tearRun;
    // Hands out the scene's own array, indexed by kBoy and kGirl, so that a test can fill it.
    Twin* babies() { return twins; }
};

class Loops : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = LoopScene::create();
        runScene()->addChild(scene);
    }
    // Clips in the order they were started since the journal was last cleared; other entries, such
    // as stopAllEffects, are skipped.
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (auto& c : AudioEngine::get().journal())
            if (c.op == "playEffect") out.push_back(c.file);
        return out;
    }
    LoopScene* scene = nullptr;
};
}  // namespace

TEST_F(Loops, PraiseFollowsTheRandomNumberModuloFifteen) {
    // Indexed by the remainder. Two clips appear twice, super.mp3 at 9 and 10 and fabuslous.mp3 at
    // 1 and 14, and the names must match letter for letter.
    const char* expected[15] = {"awesome.mp3",    "fabuslous.mp3",   "fantastic.mp3",      "have_so_much_funn.mp3",
                                "impressive.mp3", "looks_great.mp3", "my_favorite-02.mp3", "nicework.mp3",
                                "perfect-04.mp3", "super.mp3",       "super.mp3",          "thank_kindly.mp3",
                                "woderful.mp3",   "wow-01.mp3",      "fabuslous.mp3"};
    for (unsigned r = 0; r < 15; ++r) {
        // Find a seed whose first number gives r, then let the scene draw it.
        uint64_t seed = 0;
        for (;; ++seed) {
            seedRandom(seed);
            if (random32() % 15 == r) break;
        }
        // The search has used up the seed's first number, so the seed is set again for the scene
        // to draw it.
        seedRandom(seed);
        AudioEngine::get().clearJournal();
        scene->onFeedBackSound();
        ASSERT_EQ(effects().size(), 1u);
        EXPECT_EQ(effects()[0], expected[r]) << "r = " << r;
    }
}

TEST_F(Loops, VoiceLockLetsOneVoiceThroughEachFourSecondsAlternatingBoyAndGirl) {
    // Two babies crying every 3 s (the girl from 2 s) for 12 s.
    scene->schedule(
        "boy", [this](float) { scene->playCryVoice(); }, 3, Node::kRepeatForever, 3);
    scene->schedule(
        "girl", [this](float) { scene->playCryVoice(); }, 3, Node::kRepeatForever, 2);
    // The extra 0.05 s makes sure the frame at 12 s is run, in which the fourth voice plays.
    driver->advance(12.05f);
    // Tries at 2, 3, 5, 6, 8, 9, 11 and 12 s; the lock frees at 4, 8 and 12 s (before the loops of
    // that frame), so the voices come at 2, 5, 8 and 12 s, and the first is the boy's clip although
    // the girl's loop plays it.
    EXPECT_EQ(effects(), (std::vector<std::string>{"boy_cry.mp3", "girl_cry.mp3", "boy_cry.mp3", "girl_cry.mp3"}));
}

TEST_F(Loops, HintHandBobsRestartsFromANewPointAndGlides) {
    Sprite* hand = Sprite::create("Indication_Hand.png");
    scene->addChild(hand);
    scene->ArrowMove(hand, {100, 200}, 180, 2);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getRotation(), 180);
    // The hand is 10 below its start after 0.2 s and 10 above it 0.4 s later, so it swings to both
    // sides of y = 200.
    driver->advance(0.2f);
    EXPECT_NEAR(hand->getPositionY(), 190, 0.01f);
    driver->advance(0.4f);
    EXPECT_NEAR(hand->getPositionY(), 210, 0.01f);
    // The first bob must be dropped here, or it would go on moving the hand away from y = 300.
    scene->ArrowMove(hand, {300, 300}, 0, 0);  // stands still at the new point
    driver->advance(1);
    EXPECT_EQ(hand->getPosition(), Vec2(300, 300));
    scene->glideHand(hand, {0, 0}, {50, 0});
    driver->advance(0.5f);
    EXPECT_NEAR(hand->getPositionX(), 50, 0.01f);
    driver->advance(0.5f);
    EXPECT_NEAR(hand->getPositionX(), 0, 0.01f);
}

TEST_F(Loops, TearRunsDownAndFades) {
    Sprite* tear = Sprite::create("Indication_Hand.png");
    scene->addChild(tear);
    // Hidden first, so the 255 below shows that tearRun makes the tear visible at once, before any
    // frame.
    tear->setOpacity(0);
    scene->tearRun(tear);
    EXPECT_EQ(tear->getOpacity(), 255);
    driver->advance(1.3f);
    EXPECT_NEAR(tear->getScaleY(), 2, 0.01f);
    driver->advance(0.1f);
    EXPECT_EQ(tear->getOpacity(), 0);
}

namespace {
class Babies : public Loops {
protected:
    void SetUp() override {
        Loops::SetUp();
        for (auto who : {ActivityScene::kBoy, ActivityScene::kGirl}) {
            const char* name = who == ActivityScene::kBoy ? "Boy" : "Girl";
            auto* standing = SkeletonAnimation::createWithFile(std::string(name) + "_Standing_Animation.json",
                                                               std::string(name) + "_Standing_Animation.atlas");
            auto* seated = SkeletonAnimation::createWithFile(std::string(name) + "_Setting_Animation.json",
                                                             std::string(name) + "_Setting_Animation.atlas");
            auto* tear = Sprite::create("Indication_Hand.png");
            standing->addChild(tear, 500);
            scene->addChild(standing);
            scene->addChild(seated);
            // The last slot stays null, so the steps under test have to work without it.
            scene->babies()[who] = {standing, seated, tear, nullptr};
        }
    }
    SkeletonAnimation* standing(ActivityScene::Baby b) { return scene->babies()[b].standing; }
    SkeletonAnimation* seated(ActivityScene::Baby b) { return scene->babies()[b].seated; }
};
}  // namespace

TEST_F(Babies, ACryingLoopWithTheLockTakenStillCriesAndRunsItsTearSilently) {
    // No frame is stepped in this test, so both animations, the voice and the tear must start
    // inside these calls. The boy goes first and takes the lock.
    scene->repeatBoySpine();
    scene->repeatGirlSpine();
    EXPECT_EQ(standing(ActivityScene::kBoy)->getCurrentAnimationName(), "Boy__Cry_Animation1");
    EXPECT_EQ(standing(ActivityScene::kGirl)->getCurrentAnimationName(), "Girl__Cry_Animation1");
    EXPECT_EQ(effects(), std::vector<std::string>{"boy_cry.mp3"}) << "the second voice waits for the lock";
    EXPECT_EQ(scene->babies()[ActivityScene::kGirl].tear->getOpacity(), 255);
}

TEST_F(Babies, ASmileLaughsThenTheEyeBlinkStepStopsItAndStartsBlinking) {
    // Full volume first, so the 0.45 read below must have been set by one of the steps.
    AudioEngine::get().setBackgroundMusicVolume(1);
    scene->GirlSmileing_Animatiom();
    EXPECT_EQ(seated(ActivityScene::kGirl)->getCurrentAnimationName(), "Girl_Smile_Seeting_Animation");
    EXPECT_EQ(AudioEngine::get().count("playEffect", "laugh1.mp3"), 1);
    driver->advance(2.3f);
    EXPECT_EQ(AudioEngine::get().count("stopAllEffects"), 1);
    driver->advance(0.05f);
    EXPECT_EQ(AudioEngine::get().count("stopAllEffects"), 2) << "the eye-blink step ends the laugh";
    EXPECT_FLOAT_EQ(AudioEngine::get().getBackgroundMusicVolume(), 0.45f);
    EXPECT_EQ(seated(ActivityScene::kGirl)->getCurrentAnimationName(), "Girl_Eye_Closed_Setting");
    AudioEngine::get().clearJournal();
    driver->advance(4);  // the blinking loop every 3.33 s, with a happy voice under the lock
    // The window runs from 2.35 to 6.35 s. Blinking began between 2.3 and 2.35 s, so one further
    // round, near 5.65 s, falls inside it and the next, near 9 s, does not. The counts are added
    // because either clip will do.
    EXPECT_EQ(AudioEngine::get().count("playEffect", "boy_smile.mp3") +
                  AudioEngine::get().count("playEffect", "girl_smile.mp3"),
              1);
}
