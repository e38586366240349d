/*
 * Defines four flags shared across play scenes and sets them together to 0.
 */
#include "activities/play_rooms/PlayGlobals.h"

int isFirstBabyPlay = 0;
int isFirstPainting = 0;
int isOnErase = 0;
int selectedRandomPicture = 0;

void resetPlayGlobals() {
    isFirstBabyPlay = 0;
    isFirstPainting = 0;
    isOnErase = 0;
    selectedRandomPicture = 0;
}
