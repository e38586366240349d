#pragma once
// Stand-in for the doctor's room until it is built: the frame, and a tap back to the activity menu.
#include "app/frame/Placeholders.h"

class Doctor : public PlaceholderScreen {
public:
    Doctor() : PlaceholderScreen("Doctor") {}
    static Doctor* create() { return eng::createAndInit<Doctor>(); }
    static eng::Scene* createScene() { return eng::Scene::createWith(create()); }
};
