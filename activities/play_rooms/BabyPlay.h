#pragma once
// Stand-in for the play room until it is built: the frame, and a tap back to the activity menu.
#include "app/frame/Placeholders.h"

class BabyPlay : public PlaceholderScreen {
public:
    BabyPlay() : PlaceholderScreen("BabyPlay") {}
    static BabyPlay* create() { return eng::createAndInit<BabyPlay>(); }
    static eng::Scene* createScene() { return eng::Scene::createWith(create()); }
};
