#pragma once
// What a screen that is not built yet shows: its name in the log and the frame; a tap leads on,
// so every road through the game can be walked.
#include "app/frame/ActivityScene.h"

class PlaceholderScreen : public ActivityScene {
public:
    explicit PlaceholderScreen(const char* name) : ActivityScene(Style{.rowY = 711}), name_(name) {}
    bool init() override;
    const char* screenName() const { return name_; }

protected:
    void onTouchesBegan(const eng::Touches& touches) override;
    const char* name_;
};
