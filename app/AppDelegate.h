#pragma once

// The game's answer to the platform's life-cycle hooks.
class AppDelegate {
public:
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
};
