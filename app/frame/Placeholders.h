#pragma once
// Stand-ins for screens that are not built yet: each shows its name and leads on, so every road
// through the game can be walked.
#include "app/frame/SceneFrame.h"

class PlaceholderScreen : public SceneFrame {
public:
    explicit PlaceholderScreen(const char* name) : SceneFrame(Style{711}), name_(name) {}
    bool init() override;
    const char* screenName() const { return name_; }

protected:
    void onTouchesBegan(const eng::Touches& touches) override;
    const char* name_;
};

#define PLACEHOLDER_SCREEN(Name)                                        \
    class Name : public PlaceholderScreen {                             \
    public:                                                             \
        Name() : PlaceholderScreen(#Name) {}                            \
        static Name* create() { return eng::createAndInit<Name>(); }    \
        static eng::Scene* createScene();                               \
    };

PLACEHOLDER_SCREEN(Sleeping_care)
PLACEHOLDER_SCREEN(Dressup)
PLACEHOLDER_SCREEN(BabyPlay)
PLACEHOLDER_SCREEN(RoomSorting)
PLACEHOLDER_SCREEN(RoomDecore)
PLACEHOLDER_SCREEN(Garden)
PLACEHOLDER_SCREEN(Doctor)
PLACEHOLDER_SCREEN(Alphabet_Puzzle)
PLACEHOLDER_SCREEN(Painting)
PLACEHOLDER_SCREEN(Trampoline)

#undef PLACEHOLDER_SCREEN
