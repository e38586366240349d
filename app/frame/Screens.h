#pragma once
// Every screen the switcher can create. A screen not built yet is a stand-in of its own class name
// in the file its real header takes.
#include "activities/diaper_care_dressup/Dressup.h"
#include "activities/diaper_care_dressup/Sleeping_care.h"
#include "activities/doctor/Doctor.h"
#include "activities/play_rooms/Alphabet_Puzzle.h"
#include "activities/play_rooms/BabyPlay.h"
#include "activities/play_rooms/Garden.h"
#include "activities/play_rooms/Painting.h"
#include "activities/play_rooms/RoomDecore.h"
#include "activities/play_rooms/RoomSorting.h"
#include "activities/play_rooms/Trampoline.h"
#include "activities/diaper_care_dressup/Sleeping.h"
#include "activities/feeding_bath/Bath.h"
#include "activities/feeding_bath/feeding.h"
#include "app/screens/Certificate.h"
#include "app/screens/LevelSelect.h"
#include "app/screens/Splash.h"
