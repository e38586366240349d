#pragma once

// Every change of screen but two goes through here: free unused textures, set the globals that
// tell the next screen where it stands, then replace the running scene.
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
};
