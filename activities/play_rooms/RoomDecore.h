#pragma once
// Room decoration: the new cradle stands in the tidied room; carry each crying twin into it, then
// decorate the room from five categories (wall, floor, night lamp, picture frame, crib hanging) of
// six choices each. The finish button, where the more-games button was, returns to the activity
// menu.
#include "app/frame/ActivityScene.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"

class RoomDecore : public ActivityScene {
public:
    RoomDecore();
    static eng::Scene* createScene();
    static RoomDecore* create();
    bool init() override;

    // 0 the twins are to be put into the cradle, 1 decorating; for tests and the journal.
    enum Phase { kSeating = 0, kDecorating = 1 };
    Phase getPhase() const { return phase; }

    static constexpr int kCategories = 5, kChoices = 6;
    static constexpr int kFinishTag = 1;  // the more-games item's tag once it is the finish button

private:
    // --- set-up -----------------------------------------------------------------------------------
    void addSprites();
    void addTwin(Baby who);
    eng::SkeletonAnimation* addFigure(const char* file, const char* name, DesignPoint at, float scaleY);

    // --- phase 0, the twins into the cradle -----------------------------------------------------------
    void onTouchesBegan(const eng::Touches& touches) override;
    void onTouchesMoved(const eng::Touches& touches) override;
    void onTouchesEnded(const eng::Touches& touches) override;
    bool takeBaby(Baby who, eng::Vec2 p, int finger);
    void moveBaby(eng::Vec2 p);
    void seat(Baby who);
    void releaseBaby();
    void sendHeldHome() override;
    void pointAt(Baby who);  // the baby's hand over its standing figure
    void repeatSeatSpine(Baby who);

    // --- phase 1, decorating ----------------------------------------------------------------------------
    void DelayTask(int task);
    void touchCategory(eng::Vec2 p);
    void makeChoices(int category);
    void showChoices(int category);
    void onWall(eng::Node* sender) { choose(0, sender); }
    void onFloor(eng::Node* sender) { choose(1, sender); }
    void onLamp(eng::Node* sender) { choose(2, sender); }
    void onFrame(eng::Node* sender) { choose(3, sender); }
    void onZoomer(eng::Node* sender) { choose(4, sender); }
    void choose(int category, eng::Node* button);
    void DelayParticle(int type, eng::Node* node, eng::Vec2 point);

    // --- frame hooks ------------------------------------------------------------------------------------
    void onMoreGame(eng::Node* sender) override;
    void onInputGate(bool on) override;

    // --- state ----------------------------------------------------------------------------------------
    enum Dragged { kNone = -1, kBoyDragged = 1, kGirlDragged = 2 };
    Phase phase = kSeating;
    int dragged = kNone;
    eng::Vec2 homePoint;
    eng::Vec2 touchPoint;
    // Each twin counts as seated from its drop on, whatever its seating animation has shown yet.
    bool seated[2] = {};
    bool categoryMade[kCategories] = {};
    bool smileToggle = false;

    // --- props the rules touch by name ----------------------------------------------------------------
    eng::Sprite* decor[kCategories] = {};  // wall, floor, night lamp, picture frame, crib hanging
    eng::Sprite* hands[2] = {};
    eng::Sprite* targets[2] = {};
    eng::Sprite* probe = nullptr;
    eng::Sprite* categoryPanel = nullptr;
    eng::Sprite* categoryButtons[kCategories] = {};
    eng::Sprite* choiceBar = nullptr;
    eng::ScrollView* choiceScroll = nullptr;
    eng::Button* choices[kCategories][kChoices] = {};
};
