#pragma once
#include <atomic>
// State shared between screens for the life of the process (never stored). Pages, card numbers,
// item numbers and host answers travel through these; screens never pass arguments to each other.

extern int indexScene;        // 0 on the title screen, non-zero elsewhere; picks the exit page layout
extern int LevelNumber;       // story card number 1..8, 9 completion card, 101 the care scene
extern int loadingScreenTag;  // activity chosen on the activity menu, 1..8
extern int RingIndex;         // 20: a pop-up just closed, the screen below takes input back
extern int AlertIndexEx;      // page of the in-scene pop-up: 3, 31, 51, 52; 0 closed
extern int AlertIndex;        // page of the poster pop-up: 202; 0 closed
// Item the pending rewarded video unlocks; atomic because the host's callback reads it on its own
// thread.
extern std::atomic<int> requestVideoItemIndex;
// The item of the video the player said yes to, latched as it is asked for, so a later tap on
// another locked item cannot redirect the grant; 0 until a video is asked for this run.
extern std::atomic<int> videoItemAsked;
extern bool isAvail;           // the host has an interstitial ready
extern bool IsBannerShow;      // true once the host reported its banner hidden
extern bool AdManage;          // the running screen wants no network banner
extern int deviceOrientation;  // 1 landscape, 2 portrait
// The dressing room's last photo could not be written: the file holds an older one, which the
// certificate must not show as the new photo.
extern bool photoSaveFailed;
// The house banners' rotation, carried from screen to screen so it does not restart with each.
extern int BannerSec;  // frames counted in house-banner mode towards the next turn
extern int WhichGame;  // rotation step
extern int BannerNo;   // the house banner shown and tapped: 1..3; 0 before the first turn
// The play room and the colouring book, for this run only.
extern int isFirstBabyPlay;        // 1 once the player has left the play room for the quiz or the book: no story card
extern int isFirstPainting;        // 1 once a colouring page was saved this run: the play room's board shows it
extern int isOnErase;              // 1 while the colouring book reloads after the delete tool: keep the outline
extern int selectedRandomPicture;  // outline picture 1..17 of the current colouring page; 0 none yet
extern int isFirstGarden;          // 1 once the garden's story card has shown in this run

// Back to the values a fresh process starts with (tests, and a new launch in the same process).
void resetGlobals();
