#pragma once
// Stand-in for the garden swing until it is built: the frame, and a tap back to the activity menu.
#include "app/frame/Placeholders.h"

class Garden : public PlaceholderScreen {
public:
    Garden() : PlaceholderScreen("Garden") {}
    static Garden* create() { return eng::createAndInit<Garden>(); }
    static eng::Scene* createScene() { return eng::Scene::createWith(create()); }
};
