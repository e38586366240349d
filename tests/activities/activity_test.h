#pragma once
// An activity scene under test: finding its parts by name, placing design points as the scene
// does (offset placement with its k), and the finger gestures the activities share.
#include <algorithm>
#include <string>

#include "app/screens/screen_test.h"
#include "engine/input/input_queue.h"
#include "engine/testing/driver.h"
#include "engine/testing/script.h"

template <class Activity, int OffsetK>
class ActivityTest : public ScreenTest {
protected:
    // The running activity, or null while another screen runs.
    Activity* activity() const {
        eng::Scene* sc = driver->scene();
        return sc && !sc->getChildren().empty() ? dynamic_cast<Activity*>(sc->getChildren()[0]) : nullptr;
    }
    std::string screen() const { return eng::sceneClassName(driver->scene()); }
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
    // Two taps that reach the scene in the same frame, as a quick double tap can before a switch's
    // fade takes the input away.
    void doubleTapInOneFrame(eng::Vec2 p) {
        for (int i = 0; i < 2; ++i) {
            eng::InputQueue::get().touchDown(0, p);
            eng::InputQueue::get().touchUp(0, p);
        }
        driver->step();
    }
    // A finger rubbing on the spot, one move event a frame.
    void rubAt(eng::Vec2 p, int moves) {
        for (int i = 0; i < moves; ++i) driver->move(p + eng::Vec2(i % 2 ? 1.f : -1.f, 0));
    }
};
