#pragma once
// Stand-in for the care scene until it is built: the frame, and a tap back to the activity menu.
#include "app/frame/Placeholders.h"

class Sleeping_care : public PlaceholderScreen {
public:
    Sleeping_care() : PlaceholderScreen("Sleeping_care") {}
    static Sleeping_care* create() { return eng::createAndInit<Sleeping_care>(); }
    static eng::Scene* createScene() { return eng::Scene::createWith(create()); }
};
