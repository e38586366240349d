#pragma once
// What every screen carries: layout factors, the top menu with its drawer, the sound toggle, home,
// more games and (bath, doctor, care) Next, the input gate, the back key's exit page, the pop-up
// hand-back and the lock resets. A scene derives from it, picks its variant in the style and
// overrides the few operations its screen does differently.
#include <cstddef>

#include "app/frame/Keys.h"
#include "app/frame/Layout.h"
#include "engine/input/event_listener.h"
#include "engine/node/node.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/menu.h"

class SceneFrame : public eng::Layer, protected Layout {
public:
    struct Style {
        float rowY = 705;   // design y of the menu row (711 or 705)
        float nextY = -1;   // design y of the Next button at x 956; negative: no Next button
        float offsetK = 0;  // horizontal offset factor k: xo = (sx - s) * k
    };

    explicit SceneFrame(Style style) : style_(style) {}
    explicit SceneFrame() : SceneFrame(Style{}) {}

protected:
    // --- layout ----------------------------------------------------------------------------------
    // The factors and the P (offset: props) and F (full: backgrounds, the frame's own items)
    // placements are the scene's own Layout, for the visible size and the style's offset factor.
    void initLayout();
    const Layout& layout() const { return *this; }

    // --- props -----------------------------------------------------------------------------------
    eng::Sprite* prop(const Prop& row, eng::Node* parent = nullptr) {
        return makeProp(layout(), row, parent ? parent : this);
    }
    // A row of a scene's prop table with the member it fills (and, for a row placed At::Local, the
    // member holding its parent, built by an earlier row): {&Doctor::swab, {"swab", ...}}.
    template <class T>
    struct PropInto {
        eng::Sprite* T::*member;
        Prop row;
        eng::Sprite* T::*parent = nullptr;
    };
    template <class T, std::size_t N>
    void props(const PropInto<T> (&rows)[N]) {
        T* self = static_cast<T*>(this);
        for (const PropInto<T>& r : rows) self->*r.member = prop(r.row, r.parent ? self->*r.parent : nullptr);
    }

    // --- listeners -------------------------------------------------------------------------------
    // The scene's touch listener, all touches at once or one by one; it becomes `touchListener`.
    void addAllAtOnceTouchListener();
    void addOneByOneTouchListener();
    void addKeyboardListener();
    virtual void onTouchesBegan(const eng::Touches&) {}
    virtual void onTouchesMoved(const eng::Touches&) {}
    virtual void onTouchesEnded(const eng::Touches&) {}
    // A touch the system took away (a call, the app going to the background) ends as a lift does,
    // unless the scene has a rule of its own for it.
    virtual void onTouchesCancelled(const eng::Touches& touches) { onTouchesEnded(touches); }
    virtual bool onTouchBegan(eng::Touch*) { return false; }
    virtual void onTouchMoved(eng::Touch*) {}
    virtual void onTouchEnded(eng::Touch*) {}
    virtual void onTouchCancelled(eng::Touch* touch) { onTouchEnded(touch); }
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
    // The gate has just opened or closed (a step, a pop-up taking the screen, its hand-back): for
    // controls with listeners of their own and for what a finger holds.
    virtual void onInputGate(bool) {}
    // A step that keeps input off for its whole length whatever else ends meanwhile (a baby
    // drinking): while held, switching on waits until the hold is let go.
    void holdInput(bool held) { inputHeld_ = held; }
    void changeSoundVarValue(float = 0) { voiceLock = 0; }
    void changeSoundVarValue1(float = 0) { rubLock = 0; }
    // The repeating 4 s voice-lock reset most scenes run from their set-up.
    void scheduleVoiceLockReset();
    // Takes the rubbing-sound lock and asks for its 1 s reset; false when the lock was taken.
    bool takeRubLock();
    // The same with the lock coming free `seconds` after this take (the bath's soap: 2 s).
    bool takeRubLock(float seconds);

    // --- pop-ups ---------------------------------------------------------------------------------
    // Input off, `AlertIndexEx` = page, the in-scene pop-up added over the scene.
    void openPopup(int page, int z, int tag = -1);
    // The poll's hand-back: a pop-up closed (`RingIndex` 20) -> reset it and switch input on.
    bool handBackInput();
    bool popupOpen() const;
    // Called as a pop-up is about to take the screen (the exit page, an offer, a card).
    virtual void onGateClosing() {}

    // --- sounds ------------------------------------------------------------------------------------
    static void playTapSound();
    static unsigned playEffect(const char* file, bool loop = false);
    // A skeleton's animation from its set-up pose, once.
    static void playOnce(eng::SkeletonAnimation* sk, const std::string& anim);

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
    static constexpr const char* kMusic = sounds::kMusic;
    static constexpr const char* kTapSound = sounds::kTap;

private:
    eng::Ptr<eng::EventListener> touchListenerRef_;
    bool inputHeld_ = false;
};
