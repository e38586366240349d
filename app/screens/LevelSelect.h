#pragma once
// The activity menu: the twins in the middle, eight activity bubbles around them. A bubble plays a
// short reaction and, 2.5 s later, opens its activity; home and the back key lead to the title.
#include <array>

#include "app/frame/SceneFrame.h"

namespace eng {
class Sprite;
class SkeletonAnimation;
}  // namespace eng

class LevelSelect : public SceneFrame {
public:
    LevelSelect() : SceneFrame(Style{.rowY = 710}) {}
    static eng::Scene* createScene();
    static LevelSelect* create();
    bool init() override;

    static constexpr int kBubbles = 8;

protected:
    void addMenuItem() override;
    void onHome(eng::Node* sender) override;
    void onMoreGame(eng::Node* sender) override;
    void onKeyReleased() override;
    void onTouchesBegan(const eng::Touches& touches) override;

private:
    void checkSchedule(float);
    void repeatSpine(float);
    void onrandomScale(float);
    void onLevel9Animation(float);
    void onRateUs(eng::Node* sender);
    void selectBubble(int k);
    void Next_Wait();

    eng::SkeletonAnimation* boy = nullptr;
    eng::SkeletonAnimation* girl = nullptr;
    std::array<eng::Sprite*, kBubbles> bubbles{};
    std::array<eng::Sprite*, kBubbles> fronts{};
};
