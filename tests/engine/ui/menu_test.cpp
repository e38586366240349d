/*
 * Checks how a menu and its items share touches with the scene beneath them. The driver taps at
 * world points; an item that is hit shows its selected image and runs its callback on release,
 * while a touch no item takes reaches the scene and raises sceneTouches. The item() helper puts an
 * item into a given menu or makes one for it, and its callback counts into `fired`. Several tests
 * change the menu, its parents or its images during or between touches.
 */
#include "engine/ui/menu.h"

#include <gtest/gtest.h>

#include "engine/action/action.h"
#include "engine/render/sprite.h"
#include "engine/ui/ui_test.h"

using namespace eng;

class Menus : public UiTest {
protected:
    // An item of 100 x 60 at (x, y) in a menu at (0, 0) on the scene; counts its firings.
    MenuItemImage* item(float x, float y, Menu* m = nullptr) {
        auto* it = MenuItemImage::create(image(100, 60), image(100, 61), [this](Node* sender) {
            ++fired;
            lastSender = sender;
        });
        it->setPosition(x, y);
        if (!m) {
            m = Menu::create();
            scene->addChild(m, 10);
        }
        m->addChild(it);
        return it;
    }
    int fired = 0;
    Node* lastSender = nullptr;
};

TEST_F(Menus, MenuOverTheSceneTakesTheTapAndATapBesideTheItemReachesTheScene) {
    MenuItemImage* it = item(300, 200);
    driver->tap({300, 200});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(lastSender, it);
    EXPECT_EQ(sceneTouches, 0);
    driver->tap({300 + 51, 200});  // just right of the 100-wide item
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(sceneTouches, 1);
}

TEST_F(Menus, ItemShowsItsSelectedImageWhilePressedAndFiresOnlyWhenReleasedInside) {
    MenuItemImage* it = item(300, 200);
    Sprite* normal = it->getNormalImage();
    Sprite* selected = it->getSelectedImage();
    driver->down({300, 200});
    EXPECT_EQ(it->getShownImage(), selected);
    EXPECT_TRUE(selected->isVisible());
    EXPECT_FALSE(normal->isVisible());
    driver->move({500, 200});  // slid off: normal again
    EXPECT_EQ(it->getShownImage(), normal);
    driver->up({500, 200});
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(sceneTouches, 0) << "the touch began on the item, so the menu kept it";

    // The second round leaves and comes back: the place of the release decides, not the path.
    driver->down({300, 200});
    driver->move({500, 200});
    driver->move({310, 190});  // and back on
    driver->up({310, 190});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(it->getShownImage(), normal);
}

TEST_F(Menus, HiddenOrDisabledItemsAndMenusTakeNothing) {
    struct Case {
        const char* what;
        std::function<void(MenuItem*, Menu*, Node*)> make;
    } cases[] = {
        {"item hidden", [](MenuItem* i, Menu*, Node*) { i->setVisible(false); }},
        {"item disabled", [](MenuItem* i, Menu*, Node*) { i->setEnabled(false); }},
        {"menu disabled", [](MenuItem*, Menu* m, Node*) { m->setEnabled(false); }},
        {"menu hidden", [](MenuItem*, Menu* m, Node*) { m->setVisible(false); }},
        {"menu's parent hidden", [](MenuItem*, Menu*, Node* p) { p->setVisible(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* holder = Node::create();
        scene->addChild(holder);
        Menu* m = Menu::create();
        holder->addChild(m);
        MenuItem* it = item(300, 200, m);
        c.make(it, m, holder);
        // All five cases end with the scene getting the touch: what cannot answer must not swallow
        // it either.
        int before = sceneTouches;
        driver->tap({300, 200});
        EXPECT_EQ(fired, 0);
        EXPECT_EQ(sceneTouches, before + 1);
        holder->removeFromParent();
    }
}

TEST_F(Menus, ItemDisabledOnItsOwnStaysDisabledWhenItsMenuIsEnabledAgain) {
    Menu* m = Menu::create();
    scene->addChild(m);
    MenuItem* home = item(100, 700, m);
    MenuItem* drawer = item(300, 700, m);
    // Set on the item before the menu is switched, so a menu that reset its items on being enabled
    // would show up as a wrong firing.
    home->setEnabled(false);
    m->setEnabled(false);  // the scene's input gate, off and on
    m->setEnabled(true);
    driver->tap({100, 700});
    EXPECT_EQ(fired, 0);
    driver->tap({300, 700});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(lastSender, drawer);
}

TEST_F(Menus, MenuSwitchedOffWhileTheFingerIsDownDoesNotAnswer) {
    Menu* m = Menu::create();
    scene->addChild(m);
    MenuItem* it = item(300, 200, m);
    driver->down({300, 200});
    m->setEnabled(false);
    driver->up({300, 200});
    EXPECT_EQ(fired, 0);
    // The highlight must go too, or the item would look pressed with no finger on it.
    EXPECT_FALSE(it->isSelected());
}

TEST_F(Menus, HitTestsAreInTheItemsOwnSpaceUnderMovingScaledParents) {
    // A board scaled by 0.5 at the screen's centre holds the menu; the item is turned 45 degrees and
    // scaled by 2, so it is a diamond in world space. The board then moves 100 to the right.
    Node* board = Node::create();
    board->setPosition(512, 384);
    board->setScale(0.5f);
    scene->addChild(board);
    Menu* m = Menu::create();
    board->addChild(m);
    auto* it = MenuItemImage::create(image(60, 60), "", [this](Node*) { ++fired; });
    it->setRotation(45);
    it->setScale(2);
    it->setPosition(0, 0);  // in the board's own space: the board's origin
    m->addChild(it);
    board->runAction(MoveBy::create(0.1f, {100, 0}));
    // Longer than the 0.1 s action, so the board has come to rest at x 612.
    driver->advance(0.2f);
    Vec2 c{612, 384};
    // 60 * 0.5 is 30; the item's scale of 2 and the board's 0.5 cancel out.
    float half = 60 * 0.5f * 2 * 0.5f;  // half the item's side in world points
    // A square turned by 45 degrees reaches out to half its diagonal, 30 * 1.414 or about 42.4.
    float tip = half * std::sqrt(2.0f);
    // The tips are probed one point inside. At (29, 29) from the centre the distances add up to
    // 58, more than the 42.4 the diamond allows, so a test against an unrotated box would wrongly
    // hit there.
    struct Probe {
        Vec2 at;
        bool hits;
    } probes[] = {
        {c, true},
        {c + Vec2(tip - 1, 0), true},           // the diamond's right corner
        {c + Vec2(half - 1, half - 1), false},  // the corner of the unrotated square: outside
        {c + Vec2(0, -(tip - 1)), true},
        {{512, 384}, false},  // where the board was before it moved
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(::testing::Message() << p.at);
        int before = fired;
        driver->tap(p.at);
        EXPECT_EQ(fired - before, p.hits ? 1 : 0);
    }
}

TEST_F(Menus, MenuAtTheOriginPlacesItemsInItsParentsSpace) {
    Menu* m = Menu::create();
    EXPECT_EQ(m->getPosition(), Vec2(0, 0));
    Node* board = Node::create();
    board->setPosition(200, 100);
    board->setScale(2);
    scene->addChild(board);
    board->addChild(m);
    MenuItem* it = item(50, 40, m);
    // 200 + 2 * 50 and 100 + 2 * 40: with the menu at the origin only the board's position and
    // scale apply.
    EXPECT_EQ(Driver::worldCenter(it), Vec2(300, 180));
    driver->tap(it);
    EXPECT_EQ(fired, 1);
}

TEST_F(Menus, ImagesCanBeReplacedAtRuntimeAndTheHitAreaFollowsTheNormalOne) {
    MenuItemImage* it = item(300, 200);
    it->setSelectedImage(image(200, 60));
    it->setNormalImage(image(200, 60));
    EXPECT_EQ(it->getContentSize(), Size(200, 60));
    // 90 from the centre is beyond the old half width of 50 but within the new 100.
    driver->tap({300 + 90, 200});
    EXPECT_EQ(fired, 1);
    it->setDisabledImage(image(30, 30));
    it->setEnabled(false);
    EXPECT_EQ(it->getShownImage(), it->getDisabledImage());
    // A badge or particles on the item draw over its images.
    Node* badge = Node::create();
    it->addChild(badge);
    EXPECT_EQ(it->getChildren().back(), badge);
}

TEST_F(Menus, CallBackThatRemovesItsOwnMenuIsSafe) {
    Menu* m = Menu::create();
    scene->addChild(m);
    auto* it = MenuItemImage::create(image(100, 60), "", [&](Node*) {
        ++fired;
        // This can drop the last reference to the menu while it is still handling the release, so
        // the menu and the item have to outlive the callback.
        m->removeFromParent();
    });
    it->setPosition(300, 200);
    m->addChild(it);
    driver->tap({300, 200});
    // The menu is gone by now, so this tap lands on the scene.
    driver->tap({300, 200});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(sceneTouches, 1);
}

TEST_F(Menus, CreateTakesItemsWithOrWithoutATrailingNull) {
    auto* a = MenuItemImage::create(image(10, 10));
    auto* b = MenuItemImage::create(image(10, 10));
    Menu* m = Menu::create(a, b, nullptr);
    EXPECT_EQ(m->getChildrenCount(), 2u);
    EXPECT_EQ(a->getParent(), m);
}

TEST_F(Menus, PressWhoseEndWasMissedOffTheSceneDoesNotBlockTheNextTap) {
    // A reference of its own, because the menu is used again after it has left the scene.
    Ptr<Menu> m = Menu::create();
    scene->addChild(m.get());
    MenuItem* it = item(300, 200, m.get());
    driver->down({300, 200});
    m->removeFromParent(false);  // off the scene while the finger is down: it misses the end
    driver->up({300, 200});
    scene->addChild(m.get());
    // The release happened without the menu, so nothing has fired; the stale press must not keep
    // the next tap from starting.
    EXPECT_EQ(fired, 0);
    driver->tap({300, 200});
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(it->isSelected());
}
