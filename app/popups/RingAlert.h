#pragma once
// The poster pop-up: a poster the host left in the writable directory, dropped in over the screen
// with a close button. It takes no arguments: the page comes from `AlertIndex`, the poster's number
// and whether it is cached from the settings store. Closing leaves `RingIndex` = 20 for the poll of
// the screen below.
#include "engine/base/ref.h"
#include "engine/input/event_listener.h"
#include "engine/ui/modal.h"

namespace eng {
class Sprite;
class Button;
}  // namespace eng

class RingAlert : public eng::ModalLayer {
public:
    static RingAlert* create();
    bool init() override;
    bool isPage() const override { return true; }

    static constexpr int kPosterPage = 202;

    // The close button: the poster shrinks away, then onwebCloseDelay.
    void onwebClose(eng::Node* sender);
    // Hand-back and removal.
    void onwebCloseDelay();

private:
    void buildPoster(int n);
    void closeAtOnce();
    eng::Vec2 F(float x, float y) const { return {x * sx, y * sy}; }

    float sx = 1, sy = 1, s = 1;
    eng::Sprite* frame = nullptr;
    eng::Button* closeButton = nullptr;
    eng::Ptr<eng::AllAtOnceTouchListener> listener_;
};
