#pragma once
// The bath: set the water on the temperature board, fill the tub, pour the soap, put the twins in,
// soap, rinse, shampoo and rinse them, choose a wall sticker and a bath toy, take them out and wrap
// them in their towels. Ends on the completion card and a Next button back to the activity menu.
#include <span>

#include "app/frame/ActivityScene.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/progress_timer.h"
#include "engine/ui/scroll_view.h"

class Bath : public ActivityScene {
public:
    Bath();
    static eng::Scene* createScene();
    static Bath* create();
    bool init() override;

    // What the player does now; for tests and the journal.
    enum Phase {
        kTapFaucet = 0,
        kSetTemperature = 1,  // on the board
        kTapTub = 2,
        kPourSoap = 3,
        kBoyIntoTub = 4,
        kGirlIntoTub = 5,
        kRubSoap = 6,
        kRinseSoap = 7,
        kShampooHeads = 8,
        kRinseShampoo = 9,
        kChooseItems = 10,  // a wall sticker and a bath toy
        kBoyOutOfTub = 11,
        kGirlOutOfTub = 12,
        kWrapBoy = 13,
        kWrapGirl = 14,
        kBathDone = 15,
    };
    int getPhase() const { return phase; }

    // What `dragItem` holds.
    enum Drag {
        kNothing = -1,
        kSoapBottle = 1,
        kBoyIn = 2,
        kGirlIn = 3,
        kSoap = 4,
        kShampoo = 5,
        kShower = 6,
        kBoyOut = 7,
        kGirlOut = 8,
        kBoyTowel = 9,
        kGirlTowel = 10,
    };

private:
    // --- set-up -----------------------------------------------------------------------------------
    // A row for each baby, into the member pair it fills.
    struct TwinProp {
        eng::Sprite* (Bath::*pair)[2];
        Prop boy, girl;
    };
    static const PropInto<Bath> kRoomRows[], kToolRows[], kPanelRows[];
    static const TwinProp kOnBabyRows[], kTwinToolRows[];
    void addRoom();
    void addBabies();
    void startTwins();
    void addTools();
    void addItemPanel();
    void twinProps(std::span<const TwinProp> rows, eng::Node* boyParent, eng::Node* girlParent);

    // --- the per-frame poll ---------------------------------------------------------------------------
    void onHandBack() override;
    void checkSchedule(float dt) override;

    // --- the temperature board ------------------------------------------------------------------------
    void openAlert();
    void updateLines(float dt);
    bool knobRules(eng::Vec2 touch);

    // --- touch rules --------------------------------------------------------------------------------
    void onTouchesBegan(const eng::Touches& touches) override;
    void onTouchesMoved(const eng::Touches& touches) override;
    void onTouchesEnded(const eng::Touches& touches) override;
    void sendHeldHome() override;
    bool detectorTouched(eng::Vec2 touch);
    void tubTap();
    // Picks: one per object, behind the phase's dispatch.
    bool pick(eng::Vec2 touch);
    bool pickSoapBottle(eng::Vec2 touch);
    bool pickBaby(Baby who, eng::Vec2 touch);
    bool pickSoap(eng::Vec2 touch);
    bool pickShower(eng::Vec2 touch);
    bool pickShampoo(eng::Vec2 touch);
    bool pickTowel(Baby who, eng::Vec2 touch);
    bool trayRules(eng::Vec2 touch);
    void startPick(int item);
    eng::Node* heldNode(int item) const;
    void moveDetectorFor(int item);
    void hintAtDetector();
    void follow(eng::Vec2 finger);
    // Drops: one per held object; each is true once it has landed.
    void drop();
    bool pourSoap();
    bool boyIntoTub();
    bool girlIntoTub();
    bool dripShampoo();
    bool boyOntoFloor();
    bool girlOntoFloor();
    bool wrapBoy();
    bool wrapGirl();
    eng::Sprite* wrapIn(Baby who);
    void moveBaby(Baby who, eng::Action* move, std::function<void()> landed = {}, float settle = 0);
    void rub();
    void rinse();
    // Letting go elsewhere: the held object goes home.
    void release();
    void returnHome(eng::Node* n, float seconds, std::function<void()> done = {});
    void releaseSoapBottle();
    void releaseSoap();
    void releaseShampoo();
    void releaseShower();

    // --- the item panel -------------------------------------------------------------------------------
    void openPanel(bool stickers);
    void closePanel();
    void onSticker(eng::Node* button);
    void onToys(eng::Node* button);

    // --- numbered steps -------------------------------------------------------------------------------
    void DelayTask(int step);
    void DelayParticle(int type, eng::Node* parent, eng::Vec2 position);
    void DelaySound(int code);
    void dropCreate(float dt);

    // --- frame hooks ----------------------------------------------------------------------------------
    bool menuFollowsGate() const override { return !boardOpen; }
    float handBobY() const override { return 10 * sy; }
    float handSway() const override { return 50 * s; }

    void hint(eng::Vec2 at, float angle = 180, int type = 2) { ArrowMove(mainHand, at, angle, type); }
    eng::Vec2 babyHint(Baby who, float above) const;
    eng::Vec2 showerHint() const;
    eng::Vec2 liftHint(eng::Vec2 home) const;
    eng::Vec2 towelHint(eng::Vec2 towelAt) const;
    void removeShowerSpray();

    // --- state ----------------------------------------------------------------------------------------
    Phase phase = kTapFaucet;
    int dragItem = kNothing;
    int touchId = -1;  // the finger of the touch being handled
    int targetPercent = 0;
    eng::Vec2 homePosition;
    eng::Vec2 touchPoint;
    bool boardOpen = false;
    bool firstHintShown = false;
    bool showerSoundOn = false;
    int dropCount = 0;
    eng::Sprite* shampooTarget = nullptr;  // the head mark the bottle drips over

    // --- props the rules touch by name ----------------------------------------------------------------
    eng::Sprite* background = nullptr;
    eng::Sprite* splash = nullptr;
    eng::Sprite* tub = nullptr;
    eng::Sprite* tubWater = nullptr;
    eng::Sprite* tubFront = nullptr;
    eng::Sprite* soapBottle = nullptr;
    eng::Sprite* bottleCap = nullptr;
    eng::Sprite* mainHand = nullptr;
    eng::Sprite* secondHand = nullptr;
    eng::Sprite* detector = nullptr;
    eng::Sprite* dragProbe = nullptr;
    eng::SkeletonAnimation* boy = nullptr;
    eng::SkeletonAnimation* girl = nullptr;
    eng::Sprite* dirt[2] = {};
    eng::Sprite* soapFoam[2] = {};
    eng::Sprite* shampooFoam[2] = {};
    eng::Sprite* babyProbe[2] = {};
    eng::Sprite* towel[2] = {};
    eng::Sprite* shower = nullptr;
    eng::Sprite* tray = nullptr;
    eng::Sprite* soapThumb = nullptr;
    eng::Sprite* shampooThumb = nullptr;
    eng::Sprite* stickerThumb = nullptr;
    eng::Sprite* toyThumb = nullptr;
    eng::Sprite* soap = nullptr;
    eng::Sprite* shampoo = nullptr;
    eng::Sprite* shampooMark[2] = {};
    eng::Sprite* wallSticker = nullptr;
    eng::Sprite* bathToy = nullptr;
    eng::Sprite* panel = nullptr;
    eng::Sprite* panelClose = nullptr;
    eng::ScrollView* itemScroll = nullptr;
    eng::Button* stickerButton[6] = {};
    eng::Button* toyButton[6] = {};

    // The temperature board while it is open.
    eng::Layer* boardLayer = nullptr;
    eng::Sprite* board = nullptr;
    eng::Sprite* coldKnob = nullptr;
    eng::Sprite* hotKnob = nullptr;
    eng::ProgressTimer* bar = nullptr;

    // Particles the steps remove again; held so a burst that ended on its own is never a dangling
    // pointer.
    eng::Ptr<eng::ParticleSystem> pourParticle;
    eng::Ptr<eng::ParticleSystem> showerSpray[2];
};
