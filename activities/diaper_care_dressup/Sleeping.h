#pragma once
// The diaper change: both babies lie crying on their beds in dirty diapers. Cut the four tabs open,
// drag each old diaper into the bin, wipe each bottom clean with the towel and close the new
// diapers; the boy stands up smiling, and closing the girl's hands over to the care scene at once.
#include "app/frame/ActivityScene.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"

class Sleeping : public ActivityScene {
public:
    Sleeping();
    static eng::Scene* createScene();
    static Sleeping* create();
    bool init() override;

    // What the player does now; for tests and the journal.
    enum Step {
        kCutBoyLeft = 0,  // the four tabs of the old diapers
        kCutBoyRight = 1,
        kCutGirlLeft = 2,
        kCutGirlRight = 3,
        kBinBoyDiaper = 4,
        kBinGirlDiaper = 5,
        kWipeBoy = 6,
        kWipeGirl = 7,
        kCloseBoyRight = 8,  // the four tabs of the new ones
        kCloseBoyLeft = 9,
        kCloseGirlRight = 10,
        kCloseGirlLeft = 11,
        kHandedOver = 12,
    };
    int getDiaperStep() const { return diaperStep; }

    // What `dragItem` holds; every touch end leaves kNothing, a drop or a wipe kNone.
    enum Drag { kNothing = -1, kNone = 0, kBoyDiaper = 1, kGirlDiaper = 2, kTowel = 3 };

    // The four hidden tap boxes over the diaper tabs.
    enum Tab { kBoyLeft, kBoyRight, kGirlLeft, kGirlRight };

private:
    // --- set-up -----------------------------------------------------------------------------------
    void addProps();
    void addCryingParticles(Baby who, eng::Vec2 left, eng::Vec2 right);

    // --- faces ----------------------------------------------------------------------------------------
    void ChangeBoyex1(float = 0) { showFace(kBoy, 0); }
    void ChangeBoyex2(float = 0) { showFace(kBoy, 1); }
    void ChangeBoyex3(float = 0) { showFace(kBoy, 2); }
    void ChangeGirlex1(float = 0) { showFace(kGirl, 0); }
    void ChangeGirlex2(float = 0) { showFace(kGirl, 1); }
    void ChangeGirlex3(float = 0) { showFace(kGirl, 2); }
    void showFace(Baby who, int n);

    // --- touch rules --------------------------------------------------------------------------------
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void release();
    void sendHeldHome() override;
    void cutTab(int row);
    void dropDiaper(Baby whose);
    bool rub(Baby who);
    void clean(Baby who);

    // --- numbered steps -------------------------------------------------------------------------------
    void ShowIndication(float = 0);
    void ShowIndication1(float = 0);
    void ShowIndication2(float = 0);
    void SetBoyAnimation(float = 0);
    void handOver();

    // --- frame hooks ----------------------------------------------------------------------------------
    void BoySmileing_Animatiom() override;

    // The hint hand gliding from `at` to `to` and back; an angle of 0 keeps the hand's rotation.
    void hint(DesignPoint at, DesignPoint to, float angle = 0);
    void hideHand();

    // --- state ----------------------------------------------------------------------------------------
    Step diaperStep = kCutBoyLeft;
    int dragItem = kNone;
    float handAngle = 0;

    // --- props the rules touch by name ----------------------------------------------------------------
    eng::Sprite *boy = nullptr, *girl = nullptr;
    eng::Sprite *boyDirt = nullptr, *girlDirt = nullptr;
    eng::Sprite *boyCream = nullptr, *girlCream = nullptr;
    eng::Sprite *boyDiaper = nullptr, *girlDiaper = nullptr;
    eng::Sprite *boyDiaperDirt = nullptr, *girlDiaperDirt = nullptr;  // children of the diapers
    eng::Sprite *boyLeftTab = nullptr, *boyRightTab = nullptr, *girlLeftTab = nullptr, *girlRightTab = nullptr;
    eng::Sprite* binBack = nullptr;
    eng::Sprite* binFront = nullptr;
    eng::Sprite* towel = nullptr;
    eng::Sprite* hand = nullptr;
    eng::Sprite *boyTear = nullptr, *girlTear = nullptr;
    eng::Sprite *boyFace = nullptr, *girlFace = nullptr;
    // The same by baby (and by tab), for the rules that serve either.
    eng::Sprite* baby(Baby who) const { return who == kBoy ? boy : girl; }
    eng::Sprite* dirt(Baby who) const { return who == kBoy ? boyDirt : girlDirt; }
    eng::Sprite* cream(Baby who) const { return who == kBoy ? boyCream : girlCream; }
    eng::Sprite* diaper(Baby who) const { return who == kBoy ? boyDiaper : girlDiaper; }
    eng::Sprite* diaperDirt(Baby who) const { return who == kBoy ? boyDiaperDirt : girlDiaperDirt; }
    eng::Sprite* face(Baby who) const { return who == kBoy ? boyFace : girlFace; }
    eng::Sprite* tab(Tab t) const;
    eng::Ptr<eng::ParticleSystem> cryingLeft[2];  // held: an emitter with an end removes itself
    eng::SkeletonAnimation* standingBoy = nullptr;
    // A one-second burst that may remove itself before it is hidden: held, never dangling.
    eng::Ptr<eng::ParticleSystem> stars;
};
