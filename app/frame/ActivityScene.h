#pragma once
// What every activity carries on top of the scene frame: the banner strip and the host's banner,
// the story card and the completion card, the Next button once the card has gone, the drawer that
// opens by itself, items locked behind a rewarded video with their badges, props from a table,
// steps that take input away while they run, one-shot steps by name, and the held object that goes
// home when a pop-up takes the screen mid-drag; and the twins' loops, the hint hand and the praise
// (TwinLoops.cpp). An activity derives from it and picks what it uses.
#include <functional>
#include <string>
#include <vector>

#include "app/frame/Layout.h"
#include "app/frame/SceneFrame.h"
#include "engine/render/sprite.h"

class ActivityScene : public SceneFrame {
public:
    using SceneFrame::SceneFrame;

    static constexpr int kStripTag = 500, kStripZ = 105;
    static constexpr int kCardTag = 555, kCardZ = 55, kOfferZ = 101;
    static constexpr int kCompletionCard = 9;  // `LevelNumber` of the completion card

    // The object held by a finger, or null; for tests and the monkey.
    eng::Node* heldObject() const { return drag_.node.get(); }

protected:
    // --- the set-up and the frame poll -------------------------------------------------------------------
    // What differs between activities in what every one of them sets up first.
    struct Setup {
        enum class Touches { AllAtOnce, OneByOne };
        enum class Banner { Network, HouseStrip, None };  // see startAds; None: no banner call at all
        Touches touches = Touches::AllAtOnce;
        Banner banner = Banner::Network;
        float pollEvery = 0;         // the frame poll's interval; 0 is every frame
        bool soundCheck = true;      // false: music and effects stay as the last screen left them
        bool voiceLockReset = true;  // the repeating 4 s voice-lock reset
        bool backKey = true;         // false: the back key does nothing here
        bool menuNow = true;         // false: the scene adds its menu itself, over props it adds first
    };
    // Two orders a scene may have to keep by doing the step itself (the field false, the call where
    // it belongs): the sound check sets the sound button's picture, so a menu added later needs its
    // check after it; and timers due in one frame fire in the order they were scheduled, so a scene
    // whose twins' loops must find the voice lock of that frame still held resets it after them.
    // A scene that does either says why in a line.
    // The first call of every activity's init(): layout, touch listener, banner, menu, sound, the
    // voice-lock reset, the back key and the frame poll, always in that order.
    void setUp(const Setup& setup);
    // The frame poll: the pop-up hand-back (onHandBack when one closed), the lock badges and the Next
    // button, then the scene's own checkSchedule.
    void framePoll(float dt);
    virtual void onHandBack() {}
    virtual void checkSchedule(float) {}

    // --- ads ------------------------------------------------------------------------------------------
    // "showAd" with `AdManage` 0 (network banner wanted) or "hideAd" with `AdManage` 1, and the
    // house-banner strip over everything.
    void startAds(bool networkBanner);

    // --- cards and the end ------------------------------------------------------------------------------
    // `LevelNumber` = the card's number and the story card over every prop; its close hands back.
    void openStoryCard(int card);
    // `LevelNumber` 9 and the completion card; tagged (555) where the poll waits for it to go.
    void openCompletionCard(bool tagged = true);
    // In the poll: once the tagged completion card has gone, input on and the Next button, once.
    // Returns true in the frame it shows.
    bool pollNext();
    // The burst the Next button shows with; a scene with its own particles overrides it.
    virtual void onNextShown();
    // "particle.mp3" and the success burst added to `node` at `point` (its own space).
    void successBurst(eng::Node* node, eng::Vec2 point);
    // Next: effects stop, the tap, input off, back to the activity menu.
    void onNextLevel(eng::Node* sender) override;
    // A switch a tap asks for at once: the pictures of `screen` decode ahead for kDecodeWait, then
    // `go` (one of the switcher's) runs and finds them ready; it decodes only what the worker has
    // not reached. A fixed wait, so the game plays the same frames on every machine.
    void leaveWhenDecoded(const char* screen, void (*go)());
    static constexpr float kDecodeWait = 0.2f;  // a screen's dozen new pictures take ~50 ms on one core
    // The drawer (home and sound) comes out by itself after `delay` seconds.
    void openDrawerAfter(float delay);

    // --- rewarded-video locks ---------------------------------------------------------------------------
    static std::string videoKey(int key);  // "V4VC_PlayVideo%d"
    static bool unlocked(int key);
    // A locked item: `requestVideoItemIndex` = key, then the offer (page 52) when online or the
    // message box when offline; true while it stays locked. A free item is false.
    bool offerVideoIfLocked(int key);
    // A badge that the lock-badge poll hides once the item's video has been granted.
    void addLockBadge(int key, eng::Node* badge);
    // Every frame or poll: badges of granted items go, even while their offer is still open.
    void pollLockBadges();

    // --- steps ------------------------------------------------------------------------------------------
    // Input off, `action` on `target`, then `done` and input back on (through the gate, so an open
    // pop-up keeps the scene asleep).
    void runStep(eng::Node* target, eng::Action* action, std::function<void()> done = {});
    // A named one-shot step `delay` seconds from now. Asking again while the first is pending runs
    // both: a step is never dropped because its name is still in use.
    void after(const std::string& name, float delay, std::function<void()> fn);
    // The same for a step of the scene: after(&Doctor::next, 3.5f).
    template <class T>
    void after(void (T::*step)(float), float delay) {
        T* self = static_cast<T*>(this);
        after(methodKey(step), delay, [self, step] { (self->*step)(0); });
    }
    template <class T>
    void after(void (T::*step)(), float delay) {
        T* self = static_cast<T*>(this);
        after(methodKey(step), delay, [self, step] { (self->*step)(); });
    }
    // For a step that must not stack: a request while one of its name waits is dropped. Say at the
    // call why the repeat must go.
    template <class Step>
    void afterUnlessPending(Step step, float delay) {
        if (!pending(step)) after(step, delay);
    }
    // How many steps of that name are waiting (tests, and scenes that must not stack one).
    int pending(const std::string& name) const;
    template <class T>
    int pending(void (T::*step)(float)) const {
        return pending(methodKey(step));
    }
    template <class T>
    int pending(void (T::*step)()) const {
        return pending(methodKey(step));
    }
    // Every waiting step of that name is called off.
    void cancel(const std::string& name);
    template <class Step>
    void cancel(Step step) {
        cancel(methodKey(step));
    }

    // --- drags ------------------------------------------------------------------------------------------
    // A finger took `node` from `home`. When a pop-up opens over the scene mid-drag (the back key's
    // exit page, an offer) the object goes home under it, once, and `sentHome` runs; the finger's
    // later moves and lift find nothing held.
    void beginDrag(eng::Node* node, eng::Vec2 home, int touchId = -1, std::function<void()> sentHome = {});
    void endDrag();  // the scene's own drop or release
    bool holding(const eng::Node* node = nullptr) const;
    int dragTouch() const { return drag_.touchId; }
    // How a held object goes home when the screen is taken from under the finger; the default is a
    // 0.2 s move and the "tool_back_to_place.mp3" sound.
    virtual void sendHeldHome();
    // The touch of an event that a drag follows: the holding finger's, else the first; null while
    // something is held and its finger is not in the event.
    eng::Touch* dragFinger(const eng::Touches& touches) const;
    // For a touch-began: true while something is held, and the new touch must take nothing. The
    // holding finger down again means its lift was lost, and what it held goes home first.
    bool heldAtBegin(const eng::Touches& touches);
    // The same two for a scene that takes its touches one by one: whether a move or lift of `touch`
    // is the holding finger's (any finger's while nothing is held), and the touch-began rule.
    bool isDragFinger(const eng::Touch* touch) const { return !drag_.node || touch->getId() == drag_.touchId; }
    bool heldAtBegin(eng::Touch* touch) { return heldAtBegin(eng::Touches{touch}); }

    void onGateClosing() override;

    // --- praise, voices and the hint hand (TwinLoops.cpp) ---------------------------------------------
    // A random spoken praise after a success; it takes no voice lock.
    void onFeedBackSound();
    void scheduleParticalEffect() { onFeedBackSound(); }
    // At most one baby voice per lock period; the clip follows the toggle, not the baby.
    void playVoiceUnderLock(const char* boyClip, const char* girlClip) {
        playVoiceUnderLock(boyClip, girlClip, voiceToggle);
    }
    // The same with a toggle of the scene's own (a scene that alternates its smiles apart from its cries).
    void playVoiceUnderLock(const char* boyClip, const char* girlClip, bool& toggle);
    void playCryVoice() { playVoiceUnderLock("boy_cry.mp3", "girl_cry.mp3"); }
    void playHappyVoice() { playVoiceUnderLock("boy_smile.mp3", "girl_smile.mp3"); }
    // A tear runs down from its top: stretches to twice its height in 1.3 s and fades in 0.1 s.
    // The diaper-change and care scenes run it at 0.75 s wide, stretching from 0.75 s to 1.4 s.
    void tearRun(eng::Node* tear, bool small = false);
    // The hint hand at `point`, turned `angle` degrees: type 2 bobs up and down forever, any other
    // type stands still (the bath's own hand has a type 1 sway; see handBobY/handSway).
    void ArrowMove(eng::Node* hand, eng::Vec2 point, float angle, int type);
    // The hand gliding forever between two points by 0.5 s moves, showing the drag to make.
    void glideHand(eng::Node* hand, eng::Vec2 from, eng::Vec2 to, float angle = 180);
    // The bath's hand bobs by 10 * sy instead of 10 and has the type 1 sway of 50 * s.
    virtual float handBobY() const { return 10; }
    virtual float handSway() const { return 0; }

public:
    // --- the twins' loops ---------------------------------------------------------------------------
    // What a scene's babies do in its loops; animation names are the boy's, the girl's take "Girl"
    // for "Boy".
    struct TwinStyle {
        const char* standingAnim = "Boy__Cry_Animation1";       // repeatBoySpine on the standing baby
        bool standingIsBlink = false;                           // the bath: eyes closed with happy voices, no tear
        const char* chairCryAnim = "Boy_Eating_Cry_Animation";  // null: the skeleton is left alone
        const char* blinkAnim = "Boy_Eye_Closed_Setting";
        const char* smileAnim = "Boy_Smile_Seeting_Animation";  // the smile, on the seated figure
        bool smallTears = false;                                // diaper change and care scene
        float blinkMusicVolume = 0.45f;
        bool happyStanding = false;  // the smile and the blinks on the standing figure, not the seated one
    };
    enum Baby { kBoy = 0, kGirl = 1 };
    // The figures and tears a scene hands its loops; a slot left null is left alone.
    struct Twin {
        eng::SkeletonAnimation* standing = nullptr;  // the standing loops
        eng::SkeletonAnimation* seated = nullptr;    // the crying on the chair, the smile, the blinks
        eng::Node* tear = nullptr;                   // the standing loops' tear
        eng::Node* seatedTear = nullptr;             // the chair's (or the bed's) crying tear
    };

protected:
    Twin twins[2];
    TwinStyle twinStyle;

    // Standing loop with voice (the bath's is the eyes-closed blink), every 3 s.
    virtual void repeatBoySpine(float = 0) { standingLoop(kBoy, true); }
    virtual void repeatGirlSpine(float = 0) { standingLoop(kGirl, true); }
    // Standing crying without voice.
    virtual void repeat_Crying_boy(float = 0) { standingLoop(kBoy, false); }
    virtual void repeat_Crying_girl(float = 0) { standingLoop(kGirl, false); }
    // Seated crying with voice.
    virtual void repeat_Crying_Boy_on_Chair(float = 0) { chairCryLoop(kBoy); }
    virtual void repeat_Crying_girl_on_Chair(float = 0) { chairCryLoop(kGirl); }
    // Blinking with a happy voice.
    virtual void repeat_Boyeye_blinking(float = 0) { blinkLoop(kBoy); }
    virtual void repeat_Girleye_blinking(float = 0) { blinkLoop(kGirl); }
    // After a success: the laugh, then 2.33 s later the eye-blink step.
    virtual void BoySmileing_Animatiom() { smile(kBoy); }
    virtual void GirlSmileing_Animatiom() { smile(kGirl); }
    virtual void BoyEye_Bliking_animation(float = 0) { eyeBlinkStep(kBoy); }
    virtual void GirlEye_Bliking_animation(float = 0) { eyeBlinkStep(kGirl); }
    // What the eye-blink step silences first: every effect, the smile's looped laugh among them. A
    // scene whose blinks follow other sounds stops only what the blink ends.
    virtual void silenceForEyeBlink(Baby who);
    // The standard start: the girl's loop first after 2 s, the boy's after 3 s, both every 3 s.
    void scheduleStandingLoops();
    void scheduleStandingCryWithoutVoice();

    static std::string forBaby(const char* boyName, Baby who);

private:
    void dropHeld();  // sent home, the drag over, its `sentHome` run
    void standingLoop(Baby who, bool withVoice);
    void chairCryLoop(Baby who);
    void blinkLoop(Baby who);
    void smile(Baby who);
    void eyeBlinkStep(Baby who);
    eng::SkeletonAnimation* happyFigure(Baby who) const;

    struct Drag {
        eng::Ptr<eng::Node> node;
        eng::Vec2 home;
        int touchId = -1;
        std::function<void()> sentHome;
    };
    Drag drag_;
    struct LockBadge {
        std::string storedKey;  // videoKey(key), written once: the poll reads it every frame
        eng::Ptr<eng::Node> badge;
    };
    std::vector<LockBadge> badges_;
    struct Waiting {
        std::string name;
        std::vector<std::string> timers;  // one per request, oldest first
    };
    std::vector<Waiting> waiting_;
    unsigned stepSerial_ = 0;
};
