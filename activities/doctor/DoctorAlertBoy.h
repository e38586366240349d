#pragma once
// The treatment pop-ups the doctor's room opens over itself. Both share one frame: a veil over the
// room, the banner hidden, the mode's board in the middle with everything of the mode in the
// board's own space, a close button, and a close that hands back to the room through
// `DoctorIndex` = 20. While one is up it is modal: the room's own timers cannot wake the room under
// it. `DoctorAlertBoy` holds the boy's four games (the medicine and the belly serve the girl too):
// 1 the ear maze, 2 the tongue bacteria, 3 medicine mixing, 4 the belly tickle.
#include <functional>
#include <vector>

#include "app/frame/Layout.h"
#include "engine/input/event_listener.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/menu.h"
#include "engine/ui/modal.h"
#include "engine/ui/progress_timer.h"

class TreatmentPopup : public eng::ModalLayer {
public:
    // The close step: effects stop, the tap, `DoctorIndex` = 20, the pop-up goes (and its timers
    // with it, so a success that was still pending never fires).
    void onResume(eng::Node* sender = nullptr);
    // The pop-up's own input: its listener and its close button together.
    void TouchStatus(bool on);
    eng::Sprite* getBoard() const { return board; }
    bool takesTouches() const { return listener_ && listener_->isEnabled(); }

protected:
    // Veil, banner off, the board and its close button at `closeAt` (board space).
    void buildFrame(const char* boardImage, DesignPoint closeAt);
    // A sprite of the mode on the board, at a point of the board's own space, with what it changes
    // from the usual sprite ({.z = 10, .visible = false}).
    eng::Sprite* add(const char* name, const char* file, DesignPoint at, PropLook look = {});
    // One-shot steps run as actions of the pop-up: they die with it.
    void later(float delay, std::function<void()> fn);
    eng::ParticleSystem* burst(const char* plist, DesignPoint at, int z = 0, eng::Node* parent = nullptr);
    static void playEffect(const char* file, bool loop = false);

    virtual void onTouchesBegan(eng::Vec2 p) = 0;
    virtual void onTouchesMoved(eng::Vec2 p) = 0;
    virtual void onTouchesEnded(eng::Vec2 p) = 0;

    Layout L;
    eng::Sprite* board = nullptr;
    eng::Menu* closeMenu = nullptr;
    eng::MenuItemImage* closeButton = nullptr;
    int dragItem = 0;
    bool finished = false;  // the mode's success has fired: later moves and taps add nothing

private:
    eng::Vec2 toBoard(const eng::Touch* touch) const;
    const eng::Touch* fingerIn(const eng::Touches& touches) const;  // the playing finger's, or null
    eng::Ptr<eng::AllAtOnceTouchListener> listener_;
    int finger_ = -1;
};

class DoctorAlertBoy : public TreatmentPopup {
public:
    // Null for a mode it does not have.
    static DoctorAlertBoy* create();
    bool init() override;
    int mode() const { return mode_; }

    // The ear maze's per-frame check, the cleaned bud's pictures.
    void checkSchedule(float dt);
    void chage_cotton_bud();
    void change_cotton_bud1();
    // The belly: a giggle, input back.
    void BoySmilieSound();
    void startTouch();
    // Medicine mixing's steps.
    void waterdrop();
    void stopwaterdrop();
    void MedicineIndication();
    void bottle_sound();
    void StartPlist();
    void Stopplist();
    void StartPlist1();
    void Stopplist1();

private:
    void onTouchesBegan(eng::Vec2 p) override;
    void onTouchesMoved(eng::Vec2 p) override;
    void onTouchesEnded(eng::Vec2 p) override;

    struct Rules;
    static const Rules* rules(int mode);
    const Rules* rules_ = nullptr;

    // --- mode 1, the ear maze -----------------------------------------------------------------------
    void buildEar();
    void earBegan(eng::Vec2 p);
    void earMoved(eng::Vec2 p);
    void earEnded(eng::Vec2 p);
    void ghostWalk();
    void wrongMove();
    void earCleaned();
    std::vector<eng::Sprite*> corridor;
    std::vector<eng::Ptr<eng::Sprite>> walls;
    eng::Sprite* dirt = nullptr;
    eng::Sprite* bud = nullptr;
    eng::Sprite* warning = nullptr;
    eng::Sprite* ghost = nullptr;
    bool guideWaits = false;  // stopped since a wrong move, for the lock-out to end with no finger down

    // --- mode 2, the tongue bacteria --------------------------------------------------------------------
    void buildGerms();
    void germsBegan(eng::Vec2 p);
    void kill(int germ);
    eng::Sprite* germs[3] = {};
    bool killed[3] = {};
    int killCount = 0;

    // --- mode 3, medicine mixing -----------------------------------------------------------------------
    void buildMedicine();
    void medicineBegan(eng::Vec2 p);
    void medicineMoved(eng::Vec2 p);
    void medicineEnded(eng::Vec2 p);
    bool inRecipe(int n) const;
    int recipeSlot(int n) const;  // 0 base, 1 and 2 the spices; -1 not in the recipe
    void pour(eng::Sprite* ingredient);
    void finish();
    int layout = 1;
    int recipe = 1;
    int ingredientCount = 0;
    eng::Sprite* selectedIngredient = nullptr;
    eng::Sprite* mixHand = nullptr;
    std::vector<eng::Ptr<eng::Sprite>> ingredients;
    eng::Sprite* ticks[3] = {};
    eng::Sprite* baseLiquid = nullptr;
    eng::Sprite* spicePieces[2] = {};
    eng::Sprite* mixed = nullptr;
    eng::Sprite* jug = nullptr;
    eng::Sprite* jugOpening = nullptr;
    eng::Sprite* stirrer = nullptr;
    eng::Sprite* bottleBack = nullptr;
    eng::Sprite* bottleFront = nullptr;
    eng::Sprite* cap = nullptr;
    eng::Sprite* fills[3] = {};  // fills 4, 3, 2
    eng::Sprite* mixSpoon = nullptr;
    eng::Sprite* spoonMedicine = nullptr;
    eng::Ptr<eng::ParticleSystem> streams[2];

    // --- mode 4, the belly tickle ------------------------------------------------------------------------
    void buildBelly();
    void bellyBegan(eng::Vec2 p);
    void bellyMoved(eng::Vec2 p);
    void tickle(int spot);
    eng::ProgressTimer* bar = nullptr;
    eng::Sprite* finger = nullptr;
    eng::Sprite* spots[3] = {};
    eng::Sprite* bellyHands[2] = {};
    int tickleCounts[3] = {};

    int mode_ = 0;
};
