#pragma once
// The house-banner strip at the bottom of the activity menu and the activities. Every frame it
// decides who fills the banner area: nobody (the screen wants no banner), the host's network
// banner (online and the host's banner is not hidden), or the game's own banners for three of the
// maker's other games, turning every 180 frames; a tap on a house banner opens that game's page.
// Its art draws above everything of its screen, pop-ups included.
#include "engine/input/event_listener.h"
#include "engine/node/node.h"
#include "engine/render/sprite.h"

class MyAds : public eng::Layer {
public:
    static MyAds* create();
    bool init() override;

private:
    void checkSchedule(float dt);
    void onTouchesBegan(const eng::Touches& touches);
    void rotate();
    void setBannerOpacity(int opacity);

    float sx = 1, sy = 1, s = 1;
    eng::Sprite* block = nullptr;
    eng::Sprite* banners[3] = {};
    eng::Sprite* tapArea = nullptr;
    eng::Sprite* getIt = nullptr;
    eng::Ptr<eng::AllAtOnceTouchListener> listener_;
};
