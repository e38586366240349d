#pragma once
// The trampoline: both twins cry beside it until the player taps one, who is put on it smiling
// while the other leaves the picture; each press of the jump button then bounces the baby in one
// of six random patterns. The swing button leads back to the garden.
#include "app/frame/ActivityScene.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_animation.h"

class Trampoline : public ActivityScene {
public:
    Trampoline();
    static eng::Scene* createScene();
    static Trampoline* create();
    bool init() override;

    // 0 both twins cry on the floor, 1 one of them is on the trampoline; for tests and the journal.
    int getTrampolineState() const { return trampolineState; }

private:
    // --- set-up -----------------------------------------------------------------------------------
    void addSprites();
    void addBaby(Baby who);

    // --- the poll -----------------------------------------------------------------------------------
    void openAlert(float = 0);

    // --- touch rules --------------------------------------------------------------------------------
    void onTouchesBegan(const eng::Touches& touches) override;
    void onTouchesMoved(const eng::Touches& touches) override;
    void choose(Baby who);
    void jump(Baby who);
    void toGarden();

    // --- numbered steps -------------------------------------------------------------------------------
    void Next_Wait(int step);
    void DelayParticle(int type, eng::Node* node, eng::Vec2 point);
    void repeatSeatSpine(Baby who);

    // --- state ----------------------------------------------------------------------------------------
    int trampolineState = 0;
    eng::Vec2 touchPoint;

    // --- props the rules touch by name ----------------------------------------------------------------
    eng::Sprite* background = nullptr;
    eng::Sprite* trampoline = nullptr;
    eng::Sprite* jumpButton = nullptr;
    eng::Sprite* handA = nullptr;  // over the girl
    eng::Sprite* handB = nullptr;  // over the boy
    eng::Sprite* swingButton = nullptr;
    eng::Ptr<eng::ParticleSystem> cryingParticles[2][2];
};
