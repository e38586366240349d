/*
 * Builds a scene that exercises skeletons, particles, music and effects together. init() places a
 * backdrop, four skeletons and two tear streams, starts the music and schedules cycle(). From then
 * on cycle() does the work, deriving its choices of twin, animation, burst and sound from the
 * `round` counter, which it raises at the end.
 */
#include "desktop/platform_demo.h"

#include "engine/action/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/director/director.h"
#include "engine/particles/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_animation.h"

using namespace eng;

namespace {

class PlatformDemo : public Layer {
public:
    bool init() override {
        Size v = Director::get().getVisibleSize();
        // Positions are written for a 1024x768 design and stretched per axis, while characters use
        // the smaller factor to keep their proportions. At 2048x768 sx is 2 and sy is 1, so the
        // backdrop doubles in width and the skeletons keep their size.
        sx = v.width / 1024, sy = v.height / 768;
        float s = std::min(sx, sy);

        Sprite* bg = Sprite::create("bath_bg.png");
        bg->setPosition(512 * sx, 384 * sy);
        bg->setScale(sx, sy);
        addChild(bg, -1);

        // The twins standing, the boy crying with tears, the girl laughing; a seated boy blinking.
        boy = baby("Boy_Standing_Animation", 60 * sx, 60 * sy, 0.6f * s);
        girl = baby("Girl_Standing_Animation", 380 * sx, 60 * sy, 0.6f * s);
        seated = baby("Girl_Setting_Animation", 700 * sx, 60 * sy, 0.5f * s);
        mother = SkeletonAnimation::createWithFile("mom_character_animation.json", "mom_character_animation.atlas");
        mother->setPosition(820 * sx, 300 * sy);
        mother->setScale(0.4f * s);
        mother->setAnimation(0, "animation", true);
        addChild(mother);
        for (const char* side : {"cryingLeft.plist", "cryingRight.plist"}) {
            ParticleSystem* tears = ParticleSystem::create(side);
            // Index 6 is the first letter after "crying", L or R. The tears are children of the
            // boy, so the coordinates are in his own space and need no sx or sy.
            tears->setPosition(side[6] == 'L' ? 185 : 295, 450);
            boy->addChild(tears, 500);
        }

        AudioEngine::get().playBackgroundMusic("bensound-buddy_bg.mp3", true);
        AudioEngine::get().setBackgroundMusicVolume(0.45f);
        schedule(
            "cycle", [this](float) { cycle(); }, 3.0f, kRepeatForever, 0.5f);
        return true;
    }

private:
    SkeletonAnimation* baby(const std::string& name, float x, float y, float scale) {
        auto* b = SkeletonAnimation::createWithFile(name + ".json", name + ".atlas");
        b->setPosition(x, y);
        b->setScale(scale);
        addChild(b);
        return b;
    }

    // Every 3 s: the next round of animations, a burst over a baby's head and a sound.
    void cycle() {
        const char* prefix[] = {"Boy", "Girl"};
        const char* bursts[] = {"activitySelection.plist", "kissHearts.plist", "fW_2.plist", "success.plist"};
        // Even rounds belong to the boy and odd ones to the girl. Rounds 0 and 1 cry, 2 and 3
        // close their eyes, then the pattern repeats; the mother smiles on rounds 2, 5, 8 and so
        // on.
        SkeletonAnimation* who = round % 2 ? girl : boy;
        std::string p = prefix[round % 2];
        // The pose is reset before the new animation is set, so that what the last one changed
        // does not linger in parts the new one leaves alone.
        who->setToSetupPose();
        who->setAnimation(0, round % 4 < 2 ? p + "__Cry_Animation1" : p + "_Eye_Closed_Standing", false);
        // Queued behind the one-shot animation, this loop fills the time until the twin's next
        // turn two rounds later.
        who->addAnimation(0, p + "_Smile_Standing_Animation2", true);
        seated->setToSetupPose();
        seated->setAnimation(0, round % 2 ? "Girl_Eating_Animation" : "Girl_Eye_Closed_Setting", false);
        mother->setAnimation(0, round % 3 == 2 ? "Smile_Animation" : "animation", true);

        Rect box = who->getBoundingBox();
        ParticleSystem* burst = ParticleSystem::create(bursts[round % 4]);
        burst->setPosition(box.midX(), box.maxY());
        addChild(burst, 10);
        AudioEngine::get().playEffect(round % 2 ? "girl_smile.mp3" : "boy_cry.mp3");
        AudioEngine::get().playEffect("particle.mp3", false, 1, round % 2 ? 0.6f : -0.6f, 0.8f);
        ++round;
    }

    float sx = 1, sy = 1;
    int round = 0;
    SkeletonAnimation *boy = nullptr, *girl = nullptr, *seated = nullptr, *mother = nullptr;
};

}  // namespace

Scene* createPlatformDemoScene() {
    Scene* scene = Scene::create();
    scene->addChild(createAndInit<PlatformDemo>());
    return scene;
}
