#pragma once
// An activity scene under test: entering it from the switcher, finding its parts by name, placing
// design points as the scene does (offset placement with its k), and the finger gestures the
// activities share.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/frame/globals.h"
#include "engine/audio/audio_engine.h"
#include "engine/input/input_queue.h"
#include "engine/testing/driver.h"
#include "engine/testing/script.h"
#include "engine/ui/menu.h"
#include "support/matchers.h"
#include "support/screen_test.h"

template <class Activity, int OffsetK>
class ActivityTest : public ScreenTest {
protected:
    // The running activity, or null while another screen runs.
    Activity* activity() const {
        eng::Scene* sc = driver->scene();
        return sc && !sc->getChildren().empty() ? dynamic_cast<Activity*>(sc->getChildren()[0]) : nullptr;
    }
    std::string screen() const { return eng::sceneClassName(driver->scene()); }

    // Into the activity through `open` (one of the switcher's), until its story card has handed
    // input back and `ready` holds as well. False, with the failure said, if that never comes.
    bool enter(void (*open)(), std::function<bool()> ready = {}, float seconds = 12) {
        const eng::Scene* before = driver->scene();
        open();
        const bool in = driver->runUntil(
            [&] {
                return driver->scene() != before && activity() && AlertIndexEx == 0 && RingIndex == 0 &&
                       (!ready || ready());
            },
            seconds);
        EXPECT_TRUE(in) << "the story card hands input back";
        return in;
    }
    eng::Node* node(const std::string& name) const { return driver->find(name); }
    eng::Vec2 at(const std::string& name) const { return eng::Driver::worldCenter(node(name)); }

    // The scene's own placements of a design point.
    float s() const { return std::min(sx(), sy()); }
    float sx() const { return driver->visibleSize().width / 1024; }
    float sy() const { return driver->visibleSize().height / 768; }
    eng::Vec2 P(float x, float y) const { return {x * s() + (sx() - s()) * OffsetK, y * sy()}; }
    eng::Vec2 F(float x, float y) const { return {x * sx(), y * sy()}; }

    // A point inside a baby's figure, low and left, clear of what hangs over its middle.
    eng::Vec2 onBaby(const char* name) const {
        eng::Rect box = node(name)->getBoundingBox();
        return {box.minX() + box.size.width * 0.3f, box.minY() + box.size.height * 0.2f};
    }
    // The scene's step counter, and one action of the current step as a player would do it.
    virtual int progress() const { return 0; }
    virtual void act() { ADD_FAILURE() << "this fixture plays no steps"; }
    // Acts until the counter reaches `target`, failing on a step that does not end; stops early
    // once the activity has handed over to another screen.
    void playTo(int target) {
        while (!HasFatalFailure() && activity() && progress() < target) {
            const int before = progress();
            act();
            if (!activity()) return;
            ASSERT_GT(progress(), before) << "step " << before << " did not end";
        }
    }

    // A finger takes what is at `grip` to `away` and the back key is pressed while it holds it; the
    // finger's lift goes unheard under the exit page. False if the page did not open.
    bool backKeyWhileHolding(eng::Vec2 grip, eng::Vec2 away) {
        driver->down(grip);
        driver->move(away);
        driver->back();
        driver->up(away);
        EXPECT_EQ(AlertIndexEx, 51) << "the exit page";
        return AlertIndexEx == 51;
    }
    // The exit page's close, and the input handed back.
    bool closeExitPage() {
        driver->tap(image("web_close.png"));
        driver->advance(0.5f);
        EXPECT_EQ(AlertIndexEx, 0) << "the exit page has gone";
        return AlertIndexEx == 0;
    }
    // A finger picks up what is at `from`, takes it through the middle to `away`, clear of every
    // target, and lets go there: the pick and the way home are heard once each, and the way home
    // has time to end.
    void takeAwayAndLetGo(eng::Vec2 from, eng::Vec2 away) {
        audio().clearJournal();
        driver->down(from);
        driver->move((from + away) / 2);
        driver->move(away);
        driver->up(away);
        EXPECT_EQ(sounds("tool_pick_up.mp3"), 1);
        EXPECT_EQ(sounds("tool_back_to_place.mp3"), 1);
        driver->advance(0.6f);
    }
    // A drag where nothing can be picked: the top middle, under the menu row.
    void strayDrag() { driver->drag(P(512, 740), P(600, 700), 3); }

    // Two taps that reach the scene in the same frame, as a quick double tap can before a switch's
    // fade takes the input away.
    void doubleTapInOneFrame(eng::Vec2 p) {
        for (int i = 0; i < 2; ++i) {
            eng::InputQueue::get().touchDown(0, p);
            eng::InputQueue::get().touchUp(0, p);
        }
        driver->step();
    }
    // Whether the activity's child of that name draws under its menu (the menu wins where they meet).
    bool drawnUnderMenu(const std::string& name) const {
        const std::vector<eng::Node*>& kids = activity()->getChildren();
        auto named = std::find_if(kids.begin(), kids.end(), [&](eng::Node* n) { return n->getName() == name; });
        auto menu = std::find_if(kids.begin(), kids.end(), [](eng::Node* n) { return dynamic_cast<eng::Menu*>(n); });
        return named != kids.end() && menu != kids.end() && named < menu;
    }
    // The times at which a twin's cry starts over the next `seconds`, frame by frame.
    std::vector<float> cryTimes(float seconds) {
        std::vector<float> at;
        int heard = eng::AudioEngine::get().count("playEffect", "boy_cry.mp3") +
                    eng::AudioEngine::get().count("playEffect", "girl_cry.mp3");
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            driver->step();
            const int now = eng::AudioEngine::get().count("playEffect", "boy_cry.mp3") +
                            eng::AudioEngine::get().count("playEffect", "girl_cry.mp3");
            if (now > heard) at.push_back(driver->time());
            heard = now;
        }
        return at;
    }
    // A finger rubbing on the spot, one move event a frame.
    void rubAt(eng::Vec2 p, int moves) {
        for (int i = 0; i < moves; ++i) driver->move(p + eng::Vec2(i % 2 ? 1.f : -1.f, 0));
    }
};
