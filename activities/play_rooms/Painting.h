#pragma once
// Stand-in for the colouring book until it is built: the frame, and a tap back to the activity menu.
#include "app/frame/Placeholders.h"

class Painting : public PlaceholderScreen {
public:
    Painting() : PlaceholderScreen("Painting") {}
    static Painting* create() { return eng::createAndInit<Painting>(); }
    static eng::Scene* createScene() { return eng::Scene::createWith(create()); }
};
