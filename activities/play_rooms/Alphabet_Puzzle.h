#pragma once
// Stand-in for the ABC quiz until it is built: the frame, and a tap back to the activity menu.
#include "app/frame/Placeholders.h"

class Alphabet_Puzzle : public PlaceholderScreen {
public:
    Alphabet_Puzzle() : PlaceholderScreen("Alphabet_Puzzle") {}
    static Alphabet_Puzzle* create() { return eng::createAndInit<Alphabet_Puzzle>(); }
    static eng::Scene* createScene() { return eng::Scene::createWith(create()); }
};
