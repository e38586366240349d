#pragma once
// The feeding: seat the crying twins at the table, give them their milk, wipe their moustaches,
// cookies, juice by spoon, then a potato each, peeled, cut, mashed and fed. Ends on the completion
// card; the drawer comes out by itself and the player leaves with Home or the back key.
#include <vector>

#include "app/frame/ActivityScene.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"

class feeding : public ActivityScene {
public:
    feeding();
    static eng::Scene* createScene();
    static feeding* create();
    bool init() override;

    // The step counter `CompletedTask`: what the player does now. The numbers between are unused.
    enum Task {
        kSeatBabies = 0,
        kTableComing = 1,
        kGiveMilk = 2,
        kBoyDrank = 3,  // the girl's drink and the wiping are next
        kGirlDrank = 4,
        kBoyCookie = 5,
        kGirlJuice = 9,
        kGirlCookie = 10,
        kBoyJuice = 14,
        kBoyPeel = 15,  // each baby's potato: the dish, four peel strokes, two cuts, mashing, a spoonful
        kBoyFirstCut = 16,
        kBoySecondCut = 17,
        kBoyMash = 18,
        kBoyFeedPotato = 19,
        kGirlPeel = 20,
        kGirlFirstCut = 21,
        kGirlSecondCut = 22,
        kGirlMash = 23,
        kGirlFeedPotato = 24,
        kFed = 25,
    };

    // What `dragItem` holds. Nothing is held at the start and after a step has taken the held
    // object (kIdle), or after a release (kNone).
    enum Drag {
        kNone = -1,
        kIdle = 0,
        kStandingBoy = 1,
        kStandingGirl = 2,
        kBottle1 = 3,
        kBottle2 = 4,
        kTissue = 5,
        kCookie1 = 6,
        kTableSpoon = 10,
        kCookie2 = 11,
        kDish = 13,  // the potato dish, tapped: nothing follows the finger
        kPeeler = 14,
        kKnifeFirst = 15,
        kKnifeSecond = 16,
        kCrusher = 17,
        kPanelSpoon = 18,
    };

    // For tests and the journal.
    int getCompletedTask() const { return CompletedTask; }
    int getDragItem() const { return dragItem; }
    int glassNumber(int which) const { return glassNo[which]; }

    // The two glass numbers from two random draws 0..7: always different, both 1..8.
    static void glassNumbers(unsigned a, unsigned b, int& first, int& second);

private:
    // --- set-up -----------------------------------------------------------------------------------
    void Standing_baby_Sprites();
    void sitting_baby_Sprites();
    void Potato_juice();
    void AddSprite();
    void CallAlert();
    eng::ParticleSystem* particle(const char* file, eng::Node* parent, eng::Vec2 at, int z = 500);

    // --- the poll --------------------------------------------------------------------------------
    void onHandBack() override;
    void checkSchedule(float dt) override;

    // --- touch rules -----------------------------------------------------------------------------
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    // Picks: one per object, each in its own step.
    void pickStandingBaby(Baby who, eng::Vec2 t);
    void pickBottle(Baby who, eng::Vec2 t);
    void pickTissue(eng::Vec2 t);
    void pickCookie(Baby who, eng::Vec2 t);
    void pickTableSpoon(eng::Vec2 t);
    void pickPotatoDish(eng::Vec2 t);
    void pickPeeler(eng::Vec2 t);
    void pickKnifeForFirstCut(eng::Vec2 t);
    void pickKnifeForSecondCut(eng::Vec2 t);
    void pickCrusher(eng::Vec2 t);
    void pickPanelSpoon(eng::Vec2 t);
    // Moves: one per held object, each starting its step where the object meets its target.
    void moveStandingBaby(Baby who, eng::Vec2 t);
    void moveBottle(Baby who, eng::Vec2 t);
    void moveTissue(eng::Vec2 t);
    void moveCookie(Baby who, eng::Vec2 t);
    void moveTableSpoon(eng::Vec2 t);
    void movePeeler(eng::Vec2 t);
    void moveKnife(eng::Vec2 t);
    void moveCrusher(eng::Vec2 t);
    void movePanelSpoon(eng::Vec2 t);
    void hold(int item, eng::Node* n);
    void release();
    void sendHeldHome() override;
    void releasePotatoItems();

    // --- seating and the table ----------------------------------------------------------------------
    void seat(Baby who);
    void tableComing();
    void setZorder();
    void TableEntry();
    void Chane_tag();
    void bobHandAtChair(Baby who);

    // --- milk, tissue, cookies, juice ---------------------------------------------------------------
    void drink(Baby who);
    void setmilkbottelZorder();
    void Boy_eating_animation(float = 0) { playOnce(twins[kBoy].seated, "Boy_Eating_Animation"); }
    void Girl_eating_animation(float = 0) { playOnce(twins[kGirl].seated, "Girl_Eating_Animation"); }
    void rub(Baby who);
    void eatCookie(Baby who);
    void juiceRules();
    void dip(int turn, bool first);
    void feed(int turn);
    void Change_girl_thinking_food();
    void Change_Boy_thinking_food();
    void showIndication() { juiceHint(660, 765); }
    void ShowIndication1() { juiceHint(460, 365); }
    void juiceHint(float fromX, float toX);
    void hopSpoon(eng::Node* spoon);
    void setBubble(Baby who, int opacity);
    void fadeBubble(Baby who, float delay, float d, int opacity);

    // --- the potato --------------------------------------------------------------------------------
    void peel();
    void Change_Potato();
    void firstCut();
    void secondCut();
    void stop_knife();
    void mash();
    void crushed_potato(int stage);
    void close_Potato_bg();
    void potatoSpoonRules();
    void scoopPotato(const char* line, int tipTag);
    void eatPotato(Baby who);
    void boyAtePotato();
    void girlAtePotato();
    void EndPlist();
    eng::Sprite* ghostKnife(float x, int z, int opacity);

    // --- frame hooks -------------------------------------------------------------------------------
    void BoySmileing_Animatiom() override;
    void GirlSmileing_Animatiom() override;
    void BoyEye_Bliking_animation(float = 0) override;
    void GirlEye_Bliking_animation(float = 0) override;

    // --- state -------------------------------------------------------------------------------------
    Task CompletedTask = kSeatBabies;
    int dragItem = kIdle;
    int seatedCount = 0;
    int pickedBaby = 0;
    int wipeCount = 0;
    int spoonState = 0;
    int spoonfulCount = 0;
    int PotatoNo = 0;
    int peelStrokes = 0;
    int potatoForGirl = 0;
    bool firstHintShown = false;
    bool endInputBack = false;  // input came back once the completion card had gone
    int glassNo[2] = {1, 2};

    // --- props -------------------------------------------------------------------------------------
    eng::Sprite* chair[2] = {};
    eng::Sprite* chairFront[2] = {};
    eng::Sprite* seatDetector[2] = {};
    eng::Sprite* table = nullptr;
    eng::Sprite* mouthDetector[2] = {};
    eng::Sprite* hintHand[2] = {};
    // Held: an emitter whose file gives it an end removes itself, and the steps still reach for it.
    eng::Ptr<eng::ParticleSystem> standingCry[2][2];
    eng::Ptr<eng::ParticleSystem> seatedCry[2][2];

    eng::Sprite* peelBoard = nullptr;
    eng::Sprite* slicesBoard = nullptr;
    eng::Sprite* potato = nullptr;
    eng::Sprite* peeler = nullptr;
    eng::Sprite* peelGuide = nullptr;
    eng::Sprite* slice[8] = {};
    eng::Sprite* cutting[5] = {};
    eng::Sprite* knife = nullptr;
    eng::Sprite* panelSpoon = nullptr;
    eng::Sprite* crusher = nullptr;
    std::vector<eng::Ptr<eng::Sprite>> heldSlices;

    eng::Sprite* milk[2] = {};
    eng::Sprite* bottle[2] = {};
    eng::Sprite* cookieBowl = nullptr;
    eng::Sprite* cookie[2] = {};
    eng::Sprite* potatoDish = nullptr;
    eng::Sprite* glass[2] = {};
    eng::Sprite* tableSpoon = nullptr;
    eng::Sprite* spoonTip = nullptr;
    eng::Sprite* spoonJuice = nullptr;
    eng::Sprite* panelSpoonPotato = nullptr;
    eng::Sprite* tissueBox = nullptr;
    eng::Sprite* tissue = nullptr;
    eng::Sprite* bubble[2] = {};
    eng::Sprite* wish[2] = {};
    eng::Sprite* moustache[2] = {};
    eng::Sprite* overlay[2] = {};  // by juice turn's glass: 0 green on glass 1, 1 yellow on glass 2

    eng::Sprite* bowl = nullptr;
    eng::Sprite* bowlTarget = nullptr;
    eng::Sprite* mashing = nullptr;
    eng::Sprite* openBowl = nullptr;
    eng::Ptr<eng::ParticleSystem> peelParticle;
};
