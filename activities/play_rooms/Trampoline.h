#pragma once
// Stand-in for the trampoline until it is built: the frame, and a tap back to the activity menu.
#include "app/frame/Placeholders.h"

class Trampoline : public PlaceholderScreen {
public:
    Trampoline() : PlaceholderScreen("Trampoline") {}
    static Trampoline* create() { return eng::createAndInit<Trampoline>(); }
    static eng::Scene* createScene() { return eng::Scene::createWith(create()); }
};
