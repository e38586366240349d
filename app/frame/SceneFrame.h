#pragma once
// What every screen carries: layout factors, the top menu with its drawer, the sound toggle, home,
// more games and (bath, doctor, care) Next, the input gate, the back key's exit page, the pop-up
// hand-back and the lock resets. A scene derives from it, picks its variant in the style and
// overrides the few operations its screen does differently.
#include "app/frame/Layout.h"
#include "engine/input/event_listener.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/node/node.h"
#include "engine/ui/menu.h"

class SceneFrame : public eng::Layer {
public:
    struct Style {
        float rowY = 705;    // design y of the menu row (711 or 705)
        float nextY = -1;    // design y of the Next button at x 956; negative: no Next button
        float offsetK = 0;   // horizontal offset factor k: xo = (sx - s) * k
    };

    explicit SceneFrame(Style style) : style_(style) {}
    explicit SceneFrame() : SceneFrame(Style{}) {}

protected:
    // --- layout ----------------------------------------------------------------------------------
    void initLayout();
    // Offset placement (props) and full placement (backgrounds, the frame's own items).
    eng::Vec2 P(float x, float y) const { return {x * s + xo, y * sy}; }
    eng::Vec2 F(float x, float y) const { return {x * sx, y * sy}; }
    eng::Vec2 P(DesignPoint d) const { return P(d.x, d.y); }
    eng::Vec2 F(DesignPoint d) const { return F(d.x, d.y); }
    float sx = 1, sy = 1, s = 1, xo = 0;

    // --- listeners -------------------------------------------------------------------------------
    // The scene's touch listener, all touches at once or one by one; it becomes `touchListener`.
    void addAllAtOnceTouchListener();
    void addOneByOneTouchListener();
    void addKeyboardListener();
    virtual void onTouchesBegan(const eng::Touches&) {}
    virtual void onTouchesMoved(const eng::Touches&) {}
    virtual void onTouchesEnded(const eng::Touches&) {}
    virtual bool onTouchBegan(eng::Touch*) { return false; }
    virtual void onTouchMoved(eng::Touch*) {}
    virtual void onTouchEnded(eng::Touch*) {}
    // Any key released: the back key is the only one that reaches the game.
    virtual void onKeyReleased();

    // --- frame operations --------------------------------------------------------------------------
    virtual void addMenuItem();
    void SoundChecking();
    virtual void onMenu(eng::Node* sender);
    void enableMenu();
    virtual void onSound(eng::Node* sender);
    virtual void onHome(eng::Node* sender);
    virtual void onMoreGame(eng::Node* sender);
    virtual void onNextLevel(eng::Node*) {}
    // The input gate: listener and menu together. While a pop-up that switched them off is open
    // over the scene, switching on waits for that pop-up's hand-back.
    void TouchStatus(bool on);
    // Whether the gate moves the menu too (the bath keeps it off while its board is open).
    virtual bool menuFollowsGate() const { return true; }
    // Called as the gate takes effect (and as a pop-up switches input off), for controls of the
    // scene's own that must follow it: image buttons and scroll views listen for themselves.
    virtual void onGateChanged(bool /*on*/) {}
    void changeSoundVarValue(float = 0) { voiceLock = 0; }
    void changeSoundVarValue1(float = 0) { rubLock = 0; }
    // The repeating 4 s voice-lock reset most scenes run from their set-up.
    void scheduleVoiceLockReset();
    // Takes the rubbing-sound lock and asks for its 1 s reset; false when the lock was taken.
    bool takeRubLock();

    // --- pop-ups ---------------------------------------------------------------------------------
    // Input off, `AlertIndexEx` = page, the in-scene pop-up added over the scene.
    void openPopup(int page, int z, int tag = -1);
    // The poll's hand-back: a pop-up closed (`RingIndex` 20) -> reset it and switch input on.
    bool handBackInput();
    bool popupOpen() const;
    // Called as a pop-up is about to take the screen (the exit page, an offer, a card).
    virtual void onGateClosing() {}

    // --- praise, voices and the hint hand (TwinLoops.cpp) --------------------------------------------
    // A random spoken praise after a success; it takes no voice lock.
    void onFeedBackSound();
    void scheduleParticalEffect() { onFeedBackSound(); }
    // At most one baby voice per lock period; the clip follows the toggle, not the baby.
    void playVoiceUnderLock(const char* boyClip, const char* girlClip) { playVoiceUnderLock(boyClip, girlClip, voiceToggle); }
    // The same with a toggle of the scene's own (scenes that alternate cry and smile voices apart).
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
        const char* standingAnim = "Boy__Cry_Animation1";  // repeatBoySpine on the standing baby
        bool standingIsBlink = false;  // the bath: eyes closed with happy voices, no tear
        const char* chairCryAnim = "Boy_Eating_Cry_Animation";  // null: the skeleton is left alone
        const char* blinkAnim = "Boy_Eye_Closed_Setting";
        const char* smileAnim = "Boy_Smile_Seeting_Animation";  // the smile, on the seated figure
        bool smallTears = false;       // diaper change and care scene
        float blinkMusicVolume = 0.45f;
    };
    enum Baby { kBoy = 0, kGirl = 1 };
    struct Twin {
        eng::SkeletonAnimation* standing = nullptr;
        eng::SkeletonAnimation* seated = nullptr;
        eng::Node* tear = nullptr;
        eng::Node* seatedTear = nullptr;
    };

protected:
    Twin twins[2];
    TwinStyle twinStyle;

    // Standing loop with voice (the bath's is the eyes-closed blink), every 3 s.
    void repeatBoySpine(float = 0) { standingLoop(kBoy, true); }
    void repeatGirlSpine(float = 0) { standingLoop(kGirl, true); }
    // Standing crying without voice.
    void repeat_Crying_boy(float = 0) { standingLoop(kBoy, false); }
    void repeat_Crying_girl(float = 0) { standingLoop(kGirl, false); }
    // Seated crying with voice.
    virtual void repeat_Crying_Boy_on_Chair(float = 0) { chairCryLoop(kBoy); }
    virtual void repeat_Crying_girl_on_Chair(float = 0) { chairCryLoop(kGirl); }
    // Blinking with a happy voice.
    void repeat_Boyeye_blinking(float = 0) { blinkLoop(kBoy); }
    void repeat_Girleye_blinking(float = 0) { blinkLoop(kGirl); }
    // After a success: the laugh, then 2.33 s later the eye-blink step.
    virtual void BoySmileing_Animatiom() { smile(kBoy); }
    virtual void GirlSmileing_Animatiom() { smile(kGirl); }
    virtual void BoyEye_Bliking_animation(float = 0) { eyeBlinkStep(kBoy); }
    virtual void GirlEye_Bliking_animation(float = 0) { eyeBlinkStep(kGirl); }
    // The standard start: the girl's loop first after 2 s, the boy's after 3 s, both every 3 s.
    void scheduleStandingLoops();
    void scheduleStandingCryWithoutVoice();

    static std::string forBaby(const char* boyName, Baby who);
    static void playOnce(eng::SkeletonAnimation* sk, const std::string& anim);

    // --- sounds ------------------------------------------------------------------------------------
    static void playTapSound();
    static unsigned playEffect(const char* file, bool loop = false);

    // --- frame fields ------------------------------------------------------------------------------
    eng::Menu* menu = nullptr;
    eng::MenuItemImage* menuItem = nullptr;
    eng::MenuItemImage* soundItem = nullptr;
    eng::MenuItemImage* homeItem = nullptr;
    eng::MenuItemImage* moreItem = nullptr;
    eng::MenuItemImage* nextButton = nullptr;
    bool drawerOpen = false;
    eng::EventListener* touchListener = nullptr;
    int voiceLock = 0;
    bool voiceToggle = false;
    int rubLock = 0;

    const Style style_;

    static constexpr float kDrawerY = 705;  // sound and home always slide to and from this row
    static constexpr const char* kMusic = "bensound-buddy_bg.mp3";
    static constexpr const char* kTapSound = "button_tap_new.mp3";

private:
    void standingLoop(Baby who, bool withVoice);
    void chairCryLoop(Baby who);
    void blinkLoop(Baby who);
    void smile(Baby who);
    void eyeBlinkStep(Baby who);

    eng::Ptr<eng::EventListener> touchListenerRef_;
};
