#pragma once
// Stand-in for dress-up until it is built: the frame, and a tap back to the activity menu.
#include "app/frame/Placeholders.h"

class Dressup : public PlaceholderScreen {
public:
    Dressup() : PlaceholderScreen("Dressup") {}
    static Dressup* create() { return eng::createAndInit<Dressup>(); }
    static eng::Scene* createScene() { return eng::Scene::createWith(create()); }
};
