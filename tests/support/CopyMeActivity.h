#pragma once
// The shape of an activity, small enough to copy when a new one starts: its prop table, the one
// set-up call, the poll, touch rules through the base's drag, and a named step waited for. The
// child carries the ball into the toy box; half a second after it drops in, the lid closes with a
// burst. Built into the tests only, never into the game.
#include "app/frame/ActivityScene.h"
#include "engine/render/sprite.h"

class CopyMeActivity : public ActivityScene {
public:
    CopyMeActivity();
    static eng::Scene* createScene();
    static CopyMeActivity* create();
    bool init() override;

    // For tests and the journal.
    enum Phase { kCarryBall = 0, kBallIn = 1, kTidy = 2 };
    Phase getPhase() const { return phase; }

private:
    // --- set-up -----------------------------------------------------------------------------------
    void addProps();

    // --- the poll -----------------------------------------------------------------------------------
    void checkSchedule(float dt) override;
    void onHandBack() override;

    // --- touch rules --------------------------------------------------------------------------------
    void onTouchesBegan(const eng::Touches& touches) override;
    void onTouchesMoved(const eng::Touches& touches) override;
    void onTouchesEnded(const eng::Touches& touches) override;
    void dropIntoBox();

    // --- named steps ----------------------------------------------------------------------------------
    void closeLid();

    // --- state ----------------------------------------------------------------------------------------
    Phase phase = kCarryBall;

    // --- props the rules touch by name ----------------------------------------------------------------
    eng::Sprite* background = nullptr;
    eng::Sprite* toyBox = nullptr;
    eng::Sprite* lid = nullptr;
    eng::Sprite* ball = nullptr;
    eng::Sprite* hand = nullptr;
};
