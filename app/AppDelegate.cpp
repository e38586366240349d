#include "app/AppDelegate.h"

#include "engine/director/director.h"

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = eng::Director::get();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0f / 60);
    director.runWithScene(eng::Scene::create());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { eng::Director::get().stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { eng::Director::get().startAnimation(); }
