/*
 * Builds the demo scene graph and hands back its root. A plain scene holds one layer, and
 * everything visible hangs from that layer: the backdrop, five buttons, a nested trio, an animated
 * face, a stamped canvas and a menu. Endless actions attached here do the moving once the scene
 * runs, so no per-frame code is needed. A tap on the menu item goes to the journal and the log.
 */
#include "desktop/demo_scene.h"

#include "engine/action/action.h"
#include "engine/base/journal.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/render/animate.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/ui/menu.h"

using namespace eng;

namespace {
// A layer of its own so the journal names the scene.
class EngineDemo : public Layer {};
}  // namespace

Scene* createDemoScene() {
    Scene* holder = Scene::create();
    Layer* scene = createAndInit<EngineDemo>();
    holder->addChild(scene);
    Size v = Director::get().getVisibleSize();
    // Positions are laid out for 1024 x 768 and scaled to the visible size: at 512 x 384 both
    // factors are 0.5, so the backdrop's centre lands at (256, 192).
    float sx = v.width / 1024, sy = v.height / 768;

    Sprite* bg = Sprite::create("bath_bg.png");
    bg->setPosition(512 * sx, 384 * sy);
    bg->setScale(sx, sy);
    scene->addChild(bg, -1);

    // A row of buttons doing one thing each.
    const char* files[] = {"BT_Menu.png", "BT_Sound.png", "BT_Home.png", "BT_Share.png", "BT_Save_Photo.png"};
    for (int i = 0; i < 5; ++i) {
        Sprite* s = Sprite::create(files[i]);
        s->setPosition((180 + 165 * i) * sx, 620 * sy);
        scene->addChild(s);
        switch (i) {
        // A full turn ends at the angle it began with, so the repeat shows no jump.
        case 0: s->runAction(RepeatForever::create(RotateBy::create(4, 360))); break;
        case 1:
            s->runAction(
                RepeatForever::create(Sequence::create(ScaleTo::create(0.6f, 1.3f), ScaleTo::create(0.6f, 0.8f))));
            break;
        case 2: s->setSkewX(25); break;
        case 3:
            s->runAction(RepeatForever::create(
                Sequence::create(TintTo::create(1, 255, 80, 80), TintTo::create(1, 255, 255, 255))));
            break;
        case 4:
            s->runAction(RepeatForever::create(Sequence::create(FadeTo::create(1, 60), FadeTo::create(1, 255))));
            break;
        }
    }

    // A parent carrying children, one of them behind it.
    Sprite* parent = Sprite::create("Alert_Exit.png");
    parent->setPosition(330 * sx, 300 * sy);
    parent->setScale(0.6f);
    // The second move undoes the first, so the parent swings 80 points and does not drift however
    // often it repeats.
    parent->runAction(RepeatForever::create(Sequence::create(MoveBy::create(2, {80, 0}), MoveBy::create(2, {-80, 0}))));
    scene->addChild(parent);
    Sprite* behind = Sprite::create("BT_Exit_Rateus.png");
    // Child positions are in the parent's space, so they take no sx or sy; the negative z-order
    // draws this one behind its parent.
    behind->setPosition(0, 330);
    parent->addChild(behind, -1);
    Sprite* front = Sprite::create("BT_Exit_No_now.png");
    front->setPosition(484, 0);
    parent->addChild(front, 1);

    // Frame animation and a canvas with stamps drawn into it once.
    Sprite* face = Sprite::create("splash_boyl_expression1.png");
    face->setPosition(760 * sx, 330 * sy);
    face->runAction(RepeatForever::create(
        Animate::create(Animation::createFromPattern("splash_boyl_expression%d.png", 1, 5, 0.5f))));
    scene->addChild(face);
    RenderTexture* canvas = RenderTexture::create(220, 140);
    for (int i = 0; i < 6; ++i) {
        Sprite* stamp = Sprite::create("brushRGB_1.png");
        stamp->setPosition(20.0f + 36 * i, 70);
        // With i from 0 to 5, red climbs from 0 to 200 and blue falls from 255 to 55, so neither
        // leaves the byte range.
        stamp->setColor({uint8_t(40 * i), 120, uint8_t(255 - 40 * i)});
        canvas->render(stamp);
    }
    canvas->setPosition(760 * sx, 130 * sy);
    scene->addChild(canvas);

    // A menu item that answers taps, so a script can show input reaching a scene.
    auto* next = MenuItemImage::create("BT_Level_Next.png", "BT_Level_Next.png", [](Node* sender) {
        Journal::get().record("demo_tap", {{"item", sender->getName()}});
        log("demo: %s tapped", sender->getName().c_str());
        // Both scales are absolute, so repeated taps do not add up.
        sender->runAction(Sequence::create(ScaleTo::create(0.1f, 1.2f), ScaleTo::create(0.1f, 1)));
    });
    next->setName("next");
    next->setPosition(956 * sx, 100 * sy);
    Menu* menu = Menu::create(next);
    scene->addChild(menu, 10);
    return holder;
}
