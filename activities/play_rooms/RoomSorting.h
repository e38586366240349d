#pragma once
// Stand-in for room tidying until it is built: the frame, and a tap back to the activity menu.
#include "app/frame/Placeholders.h"

class RoomSorting : public PlaceholderScreen {
public:
    RoomSorting() : PlaceholderScreen("RoomSorting") {}
    static RoomSorting* create() { return eng::createAndInit<RoomSorting>(); }
    static eng::Scene* createScene() { return eng::Scene::createWith(create()); }
};
