#pragma once
// The title screen: the family scene under the game's title, Play to the activity menu, sound,
// rate, the social-links page and the more-apps badge. Its back key opens the quit page, the
// only way out of the game from inside it.
#include "app/frame/SceneFrame.h"

namespace eng {
class Sprite;
class SkeletonAnimation;
}  // namespace eng

class Splash : public SceneFrame {
public:
    Splash() : SceneFrame(Style{.offsetK = 577}) {}
    static eng::Scene* createScene();
    static Splash* create();
    bool init() override;

protected:
    void addMenuItem() override;
    void onSound(eng::Node* sender) override;
    void onKeyReleased() override;
    void onTouchesBegan(const eng::Touches& touches) override;

private:
    void addTitle();
    void addChildren();
    void updateLines(float);
    void checkSchedule(float);
    void babyAnimation();
    void changeEye2();
    void DelaySound();
    void startAnimation();
    void repeatSpine1();
    void onPlay(eng::Node* sender);
    void Next_Wait(float);
    void onRateUs(eng::Node* sender);
    void onSocial(eng::Node* sender);

    bool ready = false;  // set by updateLines; the back key and the badge wait for it
    eng::Sprite* title = nullptr;
    eng::Sprite* boy = nullptr;
    eng::Sprite* boyHand = nullptr;
    eng::Sprite* girl = nullptr;
    eng::SkeletonAnimation* mother = nullptr;
    eng::MenuItemImage* playItem = nullptr;
    eng::Sprite* moreAppsBadge = nullptr;
};
