#pragma once
// Every screen the switcher can create. A screen that is not built yet is a placeholder of its
// own class name (app/frame/Placeholders.h); its real header replaces the line there.
#include "activities/diaper_care_dressup/Sleeping.h"
#include "activities/feeding_bath/Bath.h"
#include "activities/feeding_bath/feeding.h"
#include "app/frame/Placeholders.h"
#include "app/screens/Certificate.h"
#include "app/screens/LevelSelect.h"
#include "app/screens/Splash.h"
