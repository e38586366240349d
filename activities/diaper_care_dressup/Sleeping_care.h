#pragma once
// The care scene after the diaper change: the twins stand crying in front of their beds. A pacifier
// calms each (its design chosen from the panel if wanted); then each baby's thought bubble asks for
// the next thing: milk, a toy, a wipe of the milk moustache, a cookie, until the pacifiers go back
// in and both fall asleep. Ends on the completion card and a Next button back to the activity menu.
#include "app/frame/ActivityScene.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/menu.h"

class Sleeping_care : public ActivityScene {
public:
    Sleeping_care();
    static eng::Scene* createScene();
    static Sleeping_care* create();
    bool init() override;

    // What the player does at each value of `CompletedTask`; one step per drop or wipe.
    enum Step {
        kBoysPacifier = 0,   // the boy's pacifier into his mouth
        kGirlsPacifier = 1,  // his pacifier's design from the panel; her pacifier into her mouth
        kHerDesign = 2,      // her pacifier's design; the panel's close sends both pacifiers away
        kGirlsMilk = 3,
        kBoysToy = 4,
        kWipeGirl = 5,  // (toy 3's design from the panel)
        kBoysCookie = 6,
        kGirlsToy = 7,
        kGirlsCookie = 8,  // (toy 2's design)
        kBoysMilk = 9,
        kWipeBoy = 10,
        kBoyToSleep = 11,  // the pacifiers come back
        kGirlToSleep = 12,
        kBothAsleep = 13,
    };
    // What `dragItem` holds: the two pacifiers of the first steps, then the step it was picked at.
    enum Drag { kNothing = -1, kNone = 0, kBoyPacifier = 1, kGirlPacifier = 2 };

    // The things the finger picks up, moves or touches, for the scene's tables.
    enum Thing {
        kPacifierB,
        kPacifierG,
        kBottle1,
        kBottle2,
        kGlass1,
        kGlass2,
        kBowl,
        kCookie1,
        kCookie2,
        kTissueBox,
        kTissue,
        kToy3,
        kToy2,
        kThings,
    };
    // Each baby's three figures at one place; one shows at a time.
    enum Figure { kStanding, kEating, kAsleep };

    // For tests and the journal.
    int getCompletedTask() const { return CompletedTask; }
    Figure figureOf(Baby who) const { return figure[who]; }

private:
    // --- set-up -----------------------------------------------------------------------------------
    void addPanel();
    eng::SkeletonAnimation* addFigure(const char* name, const char* boyFile, Baby who);
    void addBabies();
    void addFoodAndWishes();

    // --- touch rules --------------------------------------------------------------------------------
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    void pickRules(eng::Vec2 p, int touchId, bool pacifiers);
    void thumbRules(eng::Vec2 p);
    void dropRules();
    void sendHeldHome() override;  // the release rule, also when a pop-up takes the screen mid-drag

    // --- what a drop does ---------------------------------------------------------------------------
    void pacifierIn(Baby who);
    void drink(Baby who);
    void toyGiven(Baby who);
    void cookie(Baby who);
    void rub(Baby who);
    void pacifierBack(Baby who);
    bool meets(Thing held, Baby at) const;
    void place(Thing t, DesignPoint at);

    // --- the chooser panel ----------------------------------------------------------------------------
    void openPanel();
    void panelHome();
    void restyle(int n);
    void Closebtn(eng::Node* sender);
    void onInputGate(bool on) override;

    // --- numbered steps -------------------------------------------------------------------------------
    void showIndication();
    void ShowIndication1();
    void SetSprite();
    // The wish steps, for the step they were asked at: what they show only while the scene is
    // still there, what they clear away in any case.
    void Change_girl_thinking_food(int forStep);
    void Change_Boy_thinking_food(int forStep);
    void Girl_eating_animation(float = 0);
    void Boy_eating_animation(float = 0);
    void setmilkbottelZorder(Baby who);
    void cryAgain(Baby who);
    void EndPlist();

    // --- the babies ---------------------------------------------------------------------------------
    void show(Baby who, Figure f);
    // The eye-blink step `delay` seconds from now, for the baby's state as it is now: one asked for
    // before the baby started drinking, cried again or fell asleep does nothing when it comes.
    void blinkAfter(Baby who, float delay);
    void eyeBlink(Baby who, int forStep, int asOf);
    void silenceForEyeBlink(Baby who) override;
    void eatingSoundOf(Baby who, const char* loop);  // null: none
    void stopCrying(Baby who);
    void stopBlinking(Baby who);
    using Loop = void (Sleeping_care::*)(float);
    static Loop eatingClip(Baby who);
    void showWish(Baby who, float fade = 0, float delay = 0);
    void hideWish(Baby who);
    void hint(DesignPoint at, DesignPoint to);
    void pacifierHint(Baby who);  // the hand at the pacifier still to be given
    void hideHand();
    eng::Sprite* thing(Thing t) const { return things[t]; }

    // --- state ----------------------------------------------------------------------------------------
    int CompletedTask = kBoysPacifier;
    int dragItem = kNone;
    int drinker = -1;  // the baby drinking now; input stays off until its eye-blink step
    Figure figure[2] = {kStanding, kStanding};
    int mood[2] = {};              // counts the changes that make a pending eye-blink step stale
    unsigned eatingSound[2] = {};  // each baby's looped drinking or cookie sound, for its eye-blink to end

    // --- props the rules touch by name ----------------------------------------------------------------
    struct BabyProps {
        eng::SkeletonAnimation* standing = nullptr;
        eng::SkeletonAnimation* eating = nullptr;
        eng::Sprite* asleep = nullptr;
        eng::Sprite* tear = nullptr;
        eng::Ptr<eng::ParticleSystem> crying[2];  // children of the standing figure
        eng::Sprite* target = nullptr;
        eng::Sprite* bubble = nullptr;
        eng::Sprite* wish = nullptr;  // the bubble's picture
        eng::Sprite* milkMark = nullptr;
    };
    BabyProps baby[2];
    eng::Sprite* things[kThings] = {};
    eng::Sprite* panel = nullptr;
    eng::Sprite* thumbs[6] = {};
    eng::Menu* panelMenu = nullptr;
    eng::Sprite* hand = nullptr;
    // Bursts that end by themselves: held, so a late look at them never finds a dangling pointer.
    eng::Ptr<eng::ParticleSystem> stars;
    eng::Ptr<eng::ParticleSystem> endParticles;
};
