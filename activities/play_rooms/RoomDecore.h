#pragma once
// Stand-in for room decoration until it is built: the frame, and a tap back to the activity menu.
#include "app/frame/Placeholders.h"

class RoomDecore : public PlaceholderScreen {
public:
    RoomDecore() : PlaceholderScreen("RoomDecore") {}
    static RoomDecore* create() { return eng::createAndInit<RoomDecore>(); }
    static eng::Scene* createScene() { return eng::Scene::createWith(create()); }
};
