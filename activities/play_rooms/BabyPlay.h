#pragma once
// The play room: the twins giggle in their high chairs; the abc button leads to the ABC quiz, the
// canvas board (the last saved colouring page once there is one) to the colouring book, and the
// ball bounces when touched. The first visit of a run opens with the story card.
#include "app/frame/ActivityScene.h"
#include "engine/render/sprite.h"

class BabyPlay : public ActivityScene {
public:
    BabyPlay();
    static eng::Scene* createScene();
    static BabyPlay* create();
    bool init() override;

    // The colouring book's last saved page, in the writable directory.
    static constexpr const char* kSavedPage = "play_RenderedImage.png";
    // `Next_Wait`'s numbers: where the play room leads.
    enum Leave { kToQuiz = 1, kToPainting = 2 };
    // The ball's tag.
    enum Ball { kBallAtRest = 1, kBallJumping = 9 };

private:
    // --- set-up -----------------------------------------------------------------------------------
    void addChair(Baby who);
    void addBoard();
    void addBrushHint();

    // --- the poll and the hints -------------------------------------------------------------------
    void onHandBack() override;
    void openAlert(float = 0);
    void startHints(bool now);
    void stopHints();
    void repeatSeatSpine(Baby who);

    // --- touch rules --------------------------------------------------------------------------------
    void onTouchesBegan(const eng::Touches& touches) override;
    void leaveFor(Leave where, eng::Node* burstParent, eng::Vec2 burstAt);
    void bounceBall();

    // --- numbered steps -------------------------------------------------------------------------------
    enum Task { kBallLanded = 2 };
    void DelayParticle(int type, eng::Node* parent, eng::Vec2 position);
    void DelayTask(int task);
    void Next_Wait(int n);

    // --- state ----------------------------------------------------------------------------------------
    bool hintsStarted = false;
    bool leaving = false;  // a switch to the quiz or the book has begun: no second one

    // --- props the rules touch by name ----------------------------------------------------------------
    eng::Sprite* abc = nullptr;
    eng::Sprite* board = nullptr;
    eng::Sprite* brushHint = nullptr;
    eng::Sprite* ball = nullptr;
    eng::Sprite* abcHand = nullptr;
    eng::Sprite* boardHand = nullptr;
};
