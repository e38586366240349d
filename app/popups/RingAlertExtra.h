#pragma once
// The in-scene pop-up: story and completion cards, the exit and quit pages, the rewarded-video
// offer and the social links. It takes no arguments: it reads its page from `AlertIndexEx` (and
// `LevelNumber`, `indexScene`, `isAvail`) while it builds itself and again at every touch. Closing
// with hand-back leaves `RingIndex` = 20 for the poll of the screen below.
#include <span>
#include <vector>

#include "engine/input/event_listener.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/modal.h"

class RingAlertExtra : public eng::ModalLayer {
public:
    static RingAlertExtra* create();
    bool init() override;
    bool isPage() const override { return true; }

    // Deferred steps: 1 close with hand-back, 2 close only, 8..11 open the maker's pages.
    void closeRingAlertDelay(int code);
    // 1: the card's sound.
    void DelaySound(int code);
    // The closing step of the taps: hand-back and removal.
    void someDelayToSet();
    // The pop-up's own listener.
    void TouchStatus(bool on);

private:
    // The layouts a page can take; the exit page has two, chosen by `indexScene`.
    enum class Layout { None, Social, Story, Exit, Quit, Video };
    static Layout layoutFor(int page, int scene);
    static const char* boardOf(Layout layout);

    // A button on the board: its art, its point in the board's own space, what a tap does.
    struct PageButton {
        const char* image;
        float x, y;
        void (RingAlertExtra::*tap)(eng::Sprite* button, int code);
        int code;  // the link's close code on the social page
    };
    static std::span<const PageButton> buttonsOf(Layout layout);

    // --- set-up ----------------------------------------------------------------------------------
    void buildStoryCard();
    void buildBoard(const char* image, float scale);
    void addButtons(Layout layout);
    void pulseBoard();
    void popInSocialBoard();
    eng::Vec2 F(float x, float y) const { return {x * sx, y * sy}; }

    // --- touches ---------------------------------------------------------------------------------
    void onTouchesBegan(const eng::Touches& touches);
    void onTouchesMoved(const eng::Touches& touches);
    void onTouchesEnded(const eng::Touches& touches);

    // --- buttons ---------------------------------------------------------------------------------
    void closingTap(eng::Sprite*, int);
    void onNotNow(eng::Sprite*, int);
    void onRate(eng::Sprite*, int);
    void onQuitYes(eng::Sprite*, int);
    void onVideoYes(eng::Sprite*, int);
    void onSocialClose(eng::Sprite* button, int);
    void onSocialLink(eng::Sprite* button, int code);

    float sx = 1, sy = 1, s = 1;
    Layout layout_ = Layout::None;
    eng::Sprite* board = nullptr;
    eng::SkeletonAnimation* mother = nullptr;
    eng::Sprite* card = nullptr;
    struct Placed {
        eng::Sprite* sprite;
        const PageButton* def;
    };
    std::vector<Placed> buttons_;  // in test order
    eng::Ptr<eng::AllAtOnceTouchListener> listener_;
};
