/*
 * Defines the state the screens share and puts its starting values back on request. Each value is
 * written twice, so a new global needs a line in resetGlobals too, or it keeps its last value
 * there. Only requestVideoItemIndex starts at 1. The two atomics are reset one after the other,
 * not as a pair.
 */
#include "app/frame/globals.h"

int indexScene = 0;
int LevelNumber = 0;
int loadingScreenTag = 0;
int RingIndex = 0;
int AlertIndexEx = 0;
int AlertIndex = 0;
std::atomic<int> requestVideoItemIndex{1};
std::atomic<int> videoItemAsked{0};
bool isAvail = false;
bool IsBannerShow = false;
bool AdManage = false;
int deviceOrientation = 0;
int isFirstGarden = 0;
bool photoSaveFailed = false;
int BannerSec = 0;
int WhichGame = 0;
int BannerNo = 0;
int isFirstBabyPlay = 0;
int isFirstPainting = 0;
int isOnErase = 0;
int selectedRandomPicture = 0;

void resetGlobals() {
    indexScene = 0;
    LevelNumber = 0;
    loadingScreenTag = 0;
    RingIndex = 0;
    AlertIndexEx = 0;
    AlertIndex = 0;
    requestVideoItemIndex = 1;
    videoItemAsked = 0;
    isAvail = false;
    IsBannerShow = false;
    AdManage = false;
    deviceOrientation = 0;
    photoSaveFailed = false;
    BannerSec = 0;
    WhichGame = 0;
    BannerNo = 0;
    isFirstBabyPlay = 0;
    isFirstPainting = 0;
    isOnErase = 0;
    selectedRandomPicture = 0;
    isFirstGarden = 0;
}
