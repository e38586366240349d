/*
 * Checks a button through simulated touches: the driver presses, moves and lifts at world points,
 * and the tests read the click count, the last sender and the picture shown. A touch the button
 * refuses goes on to the scene, whose touch count comes from the base fixture, so a test can tell
 * a swallowed touch from one that passed through.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/ui/ui_test.h"

using namespace eng;

class Buttons : public UiTest {
protected:
    Button* button(Node* parent, Vec2 at, const std::string& pressed = "") {
        Button* b = Button::create(image(80, 40), pressed);
        b->setPosition(at);
        b->addClickEventListener([this](Node* sender) {
            ++clicks;
            lastSender = sender;
        });
        parent->addChild(b);
        return b;
    }
    int clicks = 0;
    Node* lastSender = nullptr;
};

TEST_F(Buttons, ClickFiresOnReleaseInsideWithTheSender) {
    Button* b = button(scene, {200, 200});
    b->setTag(104);
    driver->down({200, 200});
    EXPECT_EQ(clicks, 0) << "nothing fires on the press";
    driver->up({210, 210});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(lastSender, b);
    EXPECT_EQ(lastSender->getTag(), 104);
    driver->drag({200, 200}, {400, 200}, 5);  // released outside
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sceneTouches, 0) << "buttons swallow what they take";
}

TEST_F(Buttons, ExplicitContentSizeIsTheHitAreaAndTheImageStaysCentred) {
    Button* b = button(scene, {500, 400});
    b->setContentSize({300, 120});
    EXPECT_EQ(b->getNormalImage()->getContentSize(), Size(80, 40));
    EXPECT_EQ(Driver::worldCenter(b->getNormalImage()), Vec2(500, 400));
    // The size reaches 150 by 60 from the centre and the image only 40 by 20, so this tap hits
    // only if the size counts; the next one, 160 out, goes to the scene.
    driver->tap({500 + 140, 400 + 50});  // far outside the image, inside the size
    EXPECT_EQ(clicks, 1);
    driver->tap({500 + 160, 400});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sceneTouches, 1);
    b->loadTextureNormal(image(20, 20));
    EXPECT_EQ(b->getContentSize(), Size(300, 120)) << "a new image keeps the size the game set";
}

TEST_F(Buttons, DisabledHiddenOrUnderAHiddenParentTakesNothing) {
    struct Case {
        const char* what;
        std::function<void(Button*, Node*)> make;
    } cases[] = {
        {"disabled", [](Button* b, Node*) { b->setEnabled(false); }},
        {"touch disabled", [](Button* b, Node*) { b->setTouchEnabled(false); }},
        {"hidden", [](Button* b, Node*) { b->setVisible(false); }},
        {"parent hidden", [](Button*, Node* p) { p->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* panel = Node::create();
        scene->addChild(panel);
        c.make(button(panel, {200, 200}), panel);
        // The scene's count runs on across the cases, so only its increase tells whether this tap
        // got through.
        int before = sceneTouches;
        driver->tap({200, 200});
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(sceneTouches, before + 1);
        // Takes the button away too, so the next case meets only its own.
        panel->removeFromParent();
    }
}

TEST_F(Buttons, PressedImageAndZoomShowOnlyWhileTheFingerIsOnTheButton) {
    Button* b = button(scene, {200, 200}, image(80, 41));
    b->setPressedActionEnabled(true);
    driver->down({200, 200});
    EXPECT_EQ(b->getShownImage(), b->getPressedImage());
    EXPECT_FLOAT_EQ(b->getPressedImage()->getScale(), 1.1f);
    driver->move({400, 200});
    EXPECT_EQ(b->getShownImage(), b->getNormalImage());
    EXPECT_FLOAT_EQ(b->getNormalImage()->getScale(), 1.0f);
    // Coming back onto the button before the release counts as a press again, so the click still
    // fires.
    driver->move({200, 200});
    driver->up({200, 200});
    EXPECT_EQ(b->getShownImage(), b->getNormalImage());
    EXPECT_FLOAT_EQ(b->getPressedImage()->getScale(), 1.0f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, HitTestFollowsAScaledParent) {
    Node* panel = Node::create();
    panel->setScale(2, 0.5f);
    panel->setPosition(100, 100);
    scene->addChild(panel);
    Button* b = button(panel, {100, 100});  // world centre (300, 150), 160 x 20
    EXPECT_EQ(Driver::worldCenter(b), Vec2(300, 150));
    // Half the button is 80 x 10 in world points: 75 right and 9 up is inside though past the
    // unscaled half width of 40, and 12 up is outside though within the unscaled half height of
    // 20.
    driver->tap({300 + 75, 150 + 9});
    EXPECT_EQ(clicks, 1);
    driver->tap({300, 150 + 12});
    EXPECT_EQ(clicks, 1);
}
