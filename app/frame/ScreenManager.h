#pragma once

// Every change of screen goes through here: free unused textures, set the globals that tell the
// next screen where it stands, then replace the running scene.
class ScreenManager {
public:
    ScreenManager() = delete;
    static void onSplash();
    static void onLevelSelect();
    static void onPhoto();
    static void onBath();
    static void onFeeding();
    static void onSleeping();
    static void onDressup();
    static void onBabyPlay();
    static void onRoomSorting();
    static void onGarden();
    static void onDoctor();
    static void onAlphabetPuzzle();
    static void onPainting();
    static void onTrampoline();
    // The second scenes of two activities: `indexScene` and `LevelNumber` stay the activity's.
    static void onSleepingCare();
    static void onRoomDecore();
};
