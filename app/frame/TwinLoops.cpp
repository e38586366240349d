// The twins' voices, tears, praise and the hint hand: the parts of an activity that bring the
// babies to life. Each scene decides when they run; these are the shared steps.
#include "app/frame/ActivityScene.h"
#include "engine/action/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/random.h"
#include "engine/skeleton/skeleton_animation.h"

using namespace eng;

namespace {
// Indexed by a random number modulo 15: thirteen clips, two of them twice.
constexpr const char* kPraise[15] = {
    "awesome.mp3",    "fabuslous.mp3",   "fantastic.mp3",      "have_so_much_funn.mp3",
    "impressive.mp3", "looks_great.mp3", "my_favorite-02.mp3", "nicework.mp3",
    "perfect-04.mp3", "super.mp3",       "super.mp3",          "thank_kindly.mp3",
    "woderful.mp3",   "wow-01.mp3",      "fabuslous.mp3",
};
constexpr int kHandTag = 0x4a4d;  // the hand's motion, so a new hint replaces the old one
}  // namespace

void ActivityScene::onFeedBackSound() { playEffect(kPraise[random32() % 15]); }

// The toggle belongs to the caller and flips only when a clip plays, so a call refused by the lock
// does not cost a twin its turn. Starting from false the order is boy, girl, boy.
void ActivityScene::playVoiceUnderLock(const char* boyClip, const char* girlClip, bool& toggle) {
    if (voiceLock != 0) return;
    voiceLock = 1;
    playEffect(toggle ? girlClip : boyClip);
    toggle = !toggle;
}

void ActivityScene::tearRun(Node* tear, bool small) {
    if (!tear) return;
    // A run still going has to stop first, or its fade would hide the tear that starts now. The
    // finished run left the tear transparent and stretched, which is why opacity and height are
    // reset.
    tear->stopAllActions();
    tear->setOpacity(255);
    if (small) {
        tear->setScaleY(0.75f * s);
        // The small tear keeps its width at 0.75 s and grows in height from 0.75 s to 1.4 s, s
        // being the layout scale; it then fades within 0.1 seconds.
        tear->runAction(Sequence::create(ScaleTo::create(1.3f, 0.75f * s, 1.4f * s), FadeTo::create(0.1f, 0)));
    } else {
        tear->setScaleY(1);
        tear->runAction(Sequence::create(ScaleTo::create(1.3f, 1, 2), FadeTo::create(0.1f, 0)));
    }
}

// --- twin loops ----------------------------------------------------------------------------------

std::string ActivityScene::forBaby(const char* boyName, Baby who) {
    std::string name = boyName;
    if (who == kGirl)
        if (auto at = name.find("Boy"); at != std::string::npos) name.replace(at, 3, "Girl");
    return name;
}

void ActivityScene::standingLoop(Baby who, bool withVoice) {
    Twin& t = twins[who];
    // In this style the standing twin is content: it blinks with the happy voice, and the return
    // keeps the tear from running.
    if (twinStyle.standingIsBlink) {
        if (withVoice) playHappyVoice();
        playOnce(t.standing, forBaby("Boy_Eye_Closed_Standing", who));
        return;
    }
    if (withVoice) playCryVoice();
    playOnce(t.standing, forBaby(twinStyle.standingAnim, who));
    tearRun(t.tear, twinStyle.smallTears);
}

void ActivityScene::chairCryLoop(Baby who) {
    Twin& t = twins[who];
    playCryVoice();
    // chairCryAnim may be null; the seated figure then keeps its current animation while the voice
    // and the tear still run.
    if (twinStyle.chairCryAnim) playOnce(t.seated, forBaby(twinStyle.chairCryAnim, who));
    tearRun(t.seatedTear, twinStyle.smallTears);
}

void ActivityScene::blinkLoop(Baby who) {
    playHappyVoice();
    playOnce(happyFigure(who), forBaby(twinStyle.blinkAnim, who));
}

// smile, blinkLoop and eyeBlinkStep all ask here, so a style's choice of figure holds for the
// whole happy sequence.
SkeletonAnimation* ActivityScene::happyFigure(Baby who) const {
    return twinStyle.happyStanding ? twins[who].standing : twins[who].seated;
}

void ActivityScene::smile(Baby who) {
    TouchStatus(true);
    // Earlier effects are stopped before the laugh begins, since stopping them later would take
    // the laugh as well. It loops, so it goes on until effects are stopped again, as
    // silenceForEyeBlink does.
    AudioEngine::get().stopAllEffects();
    playEffect("laugh1.mp3", true);
    playOnce(happyFigure(who), forBaby(twinStyle.smileAnim, who));
    if (who == kBoy) scheduleOnce(&ActivityScene::BoyEye_Bliking_animation, 2.33f);
    else scheduleOnce(&ActivityScene::GirlEye_Bliking_animation, 2.33f);
}

void ActivityScene::silenceForEyeBlink(Baby) { AudioEngine::get().stopAllEffects(); }

void ActivityScene::eyeBlinkStep(Baby who) {
    // Silence comes first, then the first blink plays at once; the repeating timer takes over 3.33
    // s later.
    silenceForEyeBlink(who);
    AudioEngine::get().setBackgroundMusicVolume(twinStyle.blinkMusicVolume);
    playOnce(happyFigure(who), forBaby(twinStyle.blinkAnim, who));
    if (who == kBoy) schedule(&ActivityScene::repeat_Boyeye_blinking, 3.33f);
    else schedule(&ActivityScene::repeat_Girleye_blinking, 3.33f);
    TouchStatus(true);
}

void ActivityScene::scheduleStandingLoops() {
    // Both loops run every 3 s, but the start delays of 2 and 3 s keep the girl one second ahead
    // of the boy.
    schedule(&ActivityScene::repeatGirlSpine, 3, Node::kRepeatForever, 2);
    schedule(&ActivityScene::repeatBoySpine, 3, Node::kRepeatForever, 3);
}

void ActivityScene::scheduleStandingCryWithoutVoice() {
    // No start delay here, so both twins cry in step every 3 s.
    schedule(&ActivityScene::repeat_Crying_boy, 3);
    schedule(&ActivityScene::repeat_Crying_girl, 3);
}

// --- the hint hand ------------------------------------------------------------------------------

void ActivityScene::ArrowMove(Node* hand, Vec2 point, float angle, int type) {
    if (!hand) return;
    hand->setVisible(true);
    // This ends any earlier hint, a glide from glideHand included, before the hand is placed; a
    // motion still running would pull it away from the new point.
    hand->stopAllActions();
    hand->setPosition(point);
    hand->setRotation(angle);
    const float x = point.x, y = point.y;
    Action* motion = nullptr;
    // Type 2 bobs up and down, type 1 sways sideways if handSway is above 0, and any other type
    // leaves the hand still at the point.
    if (type == 2) {
        float d = handBobY();
        // With d 10 at y 300 the hand goes to 290, 300 and 310, then straight back to 290 in a
        // single 0.2 s step, so the downward stroke is twice as fast.
        motion = RepeatForever::create(Sequence::create(MoveTo::create(0.2f, {x, y - d}), MoveTo::create(0.2f, {x, y}),
                                                        MoveTo::create(0.2f, {x, y + d})));
    } else if (type == 1 && handSway() > 0) {
        float d = handSway();
        motion = RepeatForever::create(Sequence::create(MoveTo::create(0.3f, {x - d, y}), MoveTo::create(0.3f, {x, y}),
                                                        MoveTo::create(0.3f, {x + d, y})));
    }
    if (motion) {
        motion->setTag(kHandTag);
        hand->runAction(motion);
    }
}

void ActivityScene::glideHand(Node* hand, Vec2 from, Vec2 to, float angle) {
    if (!hand) return;
    hand->setVisible(true);
    hand->stopAllActions();
    hand->setPosition(from);
    hand->setRotation(angle);
    // The way back is part of the loop, so the hand is at `from` again whenever a round of 1 s
    // begins and never jumps.
    hand->runAction(RepeatForever::create(Sequence::create(MoveTo::create(0.5f, to), MoveTo::create(0.5f, from))));
}
