#pragma once
#include "engine/ui/modal.h"

// The in-scene pop-up: story and completion cards, the exit and quit pages, the rewarded-video
// offer and the social links. It reads its page from `AlertIndexEx` while it builds itself.
class RingAlertExtra : public eng::ModalLayer {
public:
    static RingAlertExtra* create();
    bool init() override;
};
