#pragma once
// Room tidying: ten toys into the toy box and eight pieces of rubbish into the dust bin, then the
// two water stains mopped away; then the flat-packed crib box opened and pressed with five taps
// and the cradle's four parts dragged onto their places on a panel, which spins away into the room
// decoration.
#include <vector>

#include "app/frame/ActivityScene.h"
#include "engine/render/sprite.h"

class RoomSorting : public ActivityScene {
public:
    RoomSorting();
    static eng::Scene* createScene();
    static RoomSorting* create();
    bool init() override;

    // 0 sorting, 1 mopping, 2 crib box, 3 cradle, 4 finished; for tests and the journal.
    enum Phase { kSorting = 0, kMopping = 1, kCribBox = 2, kCradle = 3, kFinished = 4 };
    Phase getPhase() const { return phase; }

    // An item's tag says what it is until it is sorted; a clean stain's tag is kClean.
    static constexpr int kUnsortedToy = 11, kUnsortedRubbish = 22, kSorted = 99, kClean = 1;
    static constexpr int kToys = 10, kRubbish = 8, kItems = kToys + kRubbish;
    // What `dragged` holds: nothing, the position in the sorting list (phase 0), the mop (1), a
    // cradle part 0..3 (3).
    static constexpr int kNone = -1, kMop = 2;

private:
    // --- set-up -----------------------------------------------------------------------------------
    void addSprites();
    void addCribBox();

    // --- the poll and the ghost hints -----------------------------------------------------------------
    void onHandBack() override;
    void someHints(float = 0);

    // --- touch rules ----------------------------------------------------------------------------------
    void onTouchesBegan(const eng::Touches& touches) override;
    void onTouchesMoved(const eng::Touches& touches) override;
    void onTouchesEnded(const eng::Touches& touches) override;
    void release();
    void sendHeldHome() override;

    // --- phase 0, sorting -------------------------------------------------------------------------------
    bool isToy(int index) const { return index < kToys; }
    void takeUpItem(eng::Vec2 p, int finger);
    void moveItem(eng::Vec2 p);
    void sortItem(int index);
    void releaseItem();

    // --- phase 1, mopping -------------------------------------------------------------------------------
    void takeMop(eng::Vec2 p, int finger);
    void moveMop(eng::Vec2 p);
    void rubStain(int which);
    void releaseMop();

    // --- phase 2, the crib box ---------------------------------------------------------------------------
    void bringCribBox();
    void tapCribBox(eng::Vec2 p);

    // --- phase 3, the cradle -----------------------------------------------------------------------------
    void openCarder();
    eng::Vec2 onPanel(eng::Vec2 p) const;  // a scene point in the panel's own space
    void takePart(eng::Vec2 p, int finger);
    void movePart(eng::Vec2 p);
    void placePart(int part);
    void releasePart();

    // --- numbered steps ------------------------------------------------------------------------------------
    enum Task { kStoryCardTask = 1, kSortingCheck = 2, kCradleCheck = 3 };
    void DelayTask(int task);
    void DelayParticle(int type, eng::Node* node, eng::Vec2 point);
    void DelaySound(int code);
    void Next_Wait(int code);

    void hint(int hand, eng::Vec2 at, float angle) { ArrowMove(hands[hand], at, angle, 2); }
    eng::Action* squash(float step) const;

    // --- state ----------------------------------------------------------------------------------------
    Phase phase = kSorting;
    int dragged = kNone;
    eng::Vec2 homePoint;
    eng::Vec2 touchPoint;
    bool hintsStarted = false;
    // Toys 1..10, then rubbish 1..8; the list keeps each item alive for the scene's life.
    std::vector<eng::Ptr<eng::Sprite>> sortingList;

    // --- props the rules touch by name ----------------------------------------------------------------
    eng::Sprite* hands[7] = {};  // 0 and 1 the stains, 6 the containers and the crib box
    eng::Sprite* binTarget = nullptr;
    eng::Sprite* toyBoxTarget = nullptr;
    eng::Sprite* probe = nullptr;
    eng::Sprite* dustBin = nullptr;
    eng::Sprite* binFront = nullptr;
    eng::Sprite* toyBox = nullptr;
    eng::Sprite* toyBoxFront = nullptr;
    eng::Sprite* lid = nullptr;
    eng::Sprite* stains[2] = {};
    eng::Sprite* mop = nullptr;
    eng::Sprite* cribBox = nullptr;
    eng::Sprite* boards[4] = {};
    eng::Sprite* boxLid = nullptr;
    eng::Sprite* openedBox = nullptr;

    // The cradle panel, once it is open.
    eng::Sprite* panel = nullptr;
    eng::Sprite* outline = nullptr;
    eng::Sprite* thumbs[4] = {};
    eng::Sprite* targets[4] = {};
    eng::Sprite* partProbe = nullptr;
    eng::Sprite* parts[4] = {};
    eng::Sprite* baseShadow = nullptr;
};
