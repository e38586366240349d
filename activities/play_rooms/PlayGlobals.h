#pragma once
// State the play room and the colouring book share for the life of the process (never stored).

extern int isFirstBabyPlay;        // 1 once the player has left the play room for the quiz or the book
extern int isFirstPainting;        // 1 once a page has been saved: the play room's board shows it
extern int isOnErase;              // 1 while the book reloads itself after the delete tool
extern int selectedRandomPicture;  // outline picture of the current page, 1..17; 0 before the first

// Back to the values a fresh process starts with (tests).
void resetPlayGlobals();
