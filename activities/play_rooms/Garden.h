#pragma once
// The garden swing: carry the crying twins, the boy first, onto the two seats of the swing, start
// it and watch them laugh through twelve seconds of swinging; then swing again or go on to the
// trampoline.
#include <string>

#include "app/frame/ActivityScene.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_animation.h"

class Garden : public ActivityScene {
public:
    Garden();
    static eng::Scene* createScene();
    static Garden* create();
    bool init() override;

    // Who is to be seated next, then the swing for good; for tests and the journal.
    enum Phase { kSeatBoy = 0, kSeatGirl = 1, kSwing = 2 };
    int getPhase() const { return phase; }

    // The numbered steps.
    enum Task { kAfterSwing = 2, kBoyLaughs = 3 };

private:
    // --- set-up -----------------------------------------------------------------------------------
    void addSeat(Baby who);
    void addSprites();
    void addStandingBaby(Baby who);
    // A seat's figure and front made anew, the front over the baby.
    void makeSeatFigure(Baby who);
    // A baby's tear and crying particles on its figure; the tear is handed back.
    eng::Sprite* addCrying(eng::Node* figure, Baby who, const std::string& tearName);
    // A seated baby cries: a new tear and particles, the first cry after `firstCry` seconds, the
    // cry animation looping in between when `looping`.
    void startSeatedCry(Baby who, float firstCry, bool looping);

    // --- the poll -----------------------------------------------------------------------------------
    void onHandBack() override;

    // --- touch rules --------------------------------------------------------------------------------
    void onTouchesBegan(const eng::Touches& touches) override;
    void onTouchesMoved(const eng::Touches& touches) override;
    void onTouchesEnded(const eng::Touches& touches) override;
    void pickUp(Baby who, int touchId);
    void seat(Baby who);
    void goHome(Baby who);
    void swing();
    void toTrampoline();
    void sendHeldHome() override;
    // The baby the finger holds, or -1, and that finger among the touches of an event.
    int heldBaby() const;
    const eng::Touch* holdingFinger(const eng::Touches& touches) const;

    // --- numbered steps -------------------------------------------------------------------------------
    void DelayTask(int task);
    void DelayParticle(int type, eng::Node* node, eng::Vec2 point);
    void repeatSeatSpine(eng::SkeletonAnimation* figure);
    void repeatCrySeatSpine(eng::SkeletonAnimation* figure);

    // --- the hint hand ----------------------------------------------------------------------------------
    void hint(eng::Vec2 at) { ArrowMove(hand, at, 180, 2); }
    void hintAtStanding(Baby who);
    void hintAtStart(float above);

    // --- state ----------------------------------------------------------------------------------------
    int phase = kSeatBoy;
    eng::Vec2 homePoint;
    eng::Vec2 touchPoint;
    bool storyCardShown = false;  // this visit opened the story card
    bool hintAfterStory = false;  // the card's hand-back has pointed at the boy
    bool smileToggle = false;     // the cry toggle is the frame's voiceToggle
    std::string cryAnimationName;

    // --- props the rules touch by name ----------------------------------------------------------------
    eng::Sprite* swingSeat[2] = {};
    eng::Sprite* seatFront[2] = {};
    eng::Sprite* hand = nullptr;
    eng::Sprite* seatTarget = nullptr;
    eng::Sprite* fingerProbe = nullptr;
    eng::Sprite* startButton = nullptr;
    eng::Sprite* trampolineButton = nullptr;
};
