# Tests that run the desktop runner itself (under the emulator when cross compiling).
set(RUN_TWINS -DRUNNER=$<TARGET_FILE:twins> "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}")
add_test(NAME Runner.ScriptTapsAMenuItemAndTheJournalShowsIt
         COMMAND ${CMAKE_COMMAND} ${RUN_TWINS} -DARGS=--demo
                 -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/runner/tap_demo_menu.script
                 -DJOURNAL=${CMAKE_BINARY_DIR}/runner_tap_demo_menu.jsonl
                 "-DEXPECT=\"event\":\"demo_tap\"" -DCOUNT=1
                 -P ${CMAKE_SOURCE_DIR}/tests/runner/check_journal.cmake)
set_tests_properties(Runner.ScriptTapsAMenuItemAndTheJournalShowsIt PROPERTIES
                     ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/runner_test_data")

# Quiet by default: the journal has every touch, the log only with --verbose.
add_test(NAME Runner.TouchesAreLoggedOnlyWhenVerbose
         COMMAND ${CMAKE_COMMAND} ${RUN_TWINS}
                 "-DARGS=--demo --headless --script ${CMAKE_SOURCE_DIR}/tests/runner/tap_demo_menu.script --journal runner_quiet.jsonl"
                 -DSTATUS=0 "-DNOT_STDERR=touch began" -DJOURNAL=runner_quiet.jsonl "-DEXPECT=\"event\":\"touch\""
                 -P ${CMAKE_SOURCE_DIR}/tests/runner/check_run.cmake)
add_test(NAME Runner.VerboseLogsEveryTouch
         COMMAND ${CMAKE_COMMAND} ${RUN_TWINS}
                 "-DARGS=--demo --headless --verbose --script ${CMAKE_SOURCE_DIR}/tests/runner/tap_demo_menu.script"
                 -DSTATUS=0 "-DSTDERR=touch began at.*touch ended at"
                 -P ${CMAKE_SOURCE_DIR}/tests/runner/check_run.cmake)
set_tests_properties(Runner.TouchesAreLoggedOnlyWhenVerbose Runner.VerboseLogsEveryTouch PROPERTIES
                     ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/runner_test_data")

# A window with no sound device (ALSA asked for a device no machine has): one line of the runner's,
# none of the sound library's own.
add_test(NAME Runner.NoSoundDeviceIsSaidOnceInOneLine
         COMMAND ${CMAKE_COMMAND} ${RUN_TWINS} "-DARGS=--seconds 0.1" -DSTATUS=0
                 "-DSTDERR=sound is off: no sound device was found" "-DNOT_STDERR=ALSA|audio device"
                 -P ${CMAKE_SOURCE_DIR}/tests/runner/check_run.cmake)
set_tests_properties(Runner.NoSoundDeviceIsSaidOnceInOneLine PROPERTIES
                     ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=alsa;AUDIODEV=twins-no-such-device;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/runner_test_data")

# No display and no driver asked for: the runner says so and how to run instead, and stops.
add_test(NAME Runner.AWindowWithoutADisplaySaysSoAndStops
         COMMAND ${CMAKE_COMMAND} ${RUN_TWINS} "-DARGS=--seconds 0.1"
                 -DSTATUS=1 "-DSTDERR=no display.*--headless with --seconds N or --script FILE.*DISPLAY"
                 -P ${CMAKE_SOURCE_DIR}/tests/runner/check_run.cmake)
set_tests_properties(Runner.AWindowWithoutADisplaySaysSoAndStops PROPERTIES
                     ENVIRONMENT "SDL_VIDEODRIVER=;DISPLAY=;WAYLAND_DISPLAY=;SDL_AUDIODRIVER=dummy;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/runner_test_data")

# The window on a virtual X display (fullscreen and back, the mouse through the letterbox, Ctrl+Q, a
# window destroyed from outside); without xvfb-run the same tests skip inside unit_tests.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN AND NOT CMAKE_CROSSCOMPILING)
    add_test(NAME Runner.WindowOnAVirtualDisplay
             COMMAND ${XVFB_RUN} -a -s "-screen 0 1366x768x24" $<TARGET_FILE:unit_tests> --gtest_filter=VirtualDisplay.*)
    set_tests_properties(Runner.WindowOnAVirtualDisplay PROPERTIES
                         ENVIRONMENT "TWINS_VIRTUAL_DISPLAY=1;SDL_VIDEODRIVER=x11;SDL_AUDIODRIVER=dummy"
                         FAIL_REGULAR_EXPRESSION "\\[  SKIPPED \\]|Running 0 tests")
    if(SANITIZE)
        # D-Bus and the GL driver SDL loads and unloads for a window keep memory of their own to
        # the end; the leak check has nothing of ours to find there, the address checks stay.
        set_property(TEST Runner.WindowOnAVirtualDisplay APPEND PROPERTY ENVIRONMENT
                     "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
    endif()
endif()

# Command lines and scripts the runner refuses with status 2, saying what is wrong.
function(runner_refuses name args says)
    add_test(NAME Runner.Refuses.${name}
             COMMAND ${CMAKE_COMMAND} ${RUN_TWINS} "-DARGS=${args}" -DSTATUS=2 "-DSTDERR=${says}"
                     -P ${CMAKE_SOURCE_DIR}/tests/runner/check_run.cmake)
    set_tests_properties(Runner.Refuses.${name} PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
runner_refuses(ANegativeSeed "--headless --seed -1" "--seed wants a whole number")
runner_refuses(ASeedPastSixtyFourBits "--headless --seed 99999999999999999999999" "--seed wants a whole number")
runner_refuses(SecondsNoRunCanHold "--headless --seconds 1e30" "--seconds wants a time")
runner_refuses(MonkeyEventsPastTheBound "--monkey 99999999999999999999" "--monkey wants a number")
runner_refuses(AScriptThatIsADirectory "--headless --script ${CMAKE_SOURCE_DIR}/tests" "not a regular file")
runner_refuses(AScriptThatIsADevice "--headless --script /dev/null" "not a regular file")
runner_refuses(AWaitNoRunCanHold "--headless --script ${CMAKE_SOURCE_DIR}/tests/runner/huge_wait.script"
               "line 2: a time cannot be over")

add_test(NAME Runner.MalformedScriptStopsWithStatus2NamingTheLine
         COMMAND ${CMAKE_COMMAND} ${RUN_TWINS}
                 "-DARGS=--headless --script ${CMAKE_SOURCE_DIR}/tests/runner/malformed.script"
                 -DSTATUS=2 "-DSTDERR=malformed.script: line 3: expected `tap X Y`"
                 -P ${CMAKE_SOURCE_DIR}/tests/runner/check_run.cmake)
add_test(NAME Runner.HeadlessScriptWritesItsJournalAndScreenshots
         COMMAND ${CMAKE_COMMAND} ${RUN_TWINS}
                 "-DARGS=--headless --seed 3 --script ${CMAKE_SOURCE_DIR}/tests/runner/screenshots.script --journal runner_screens.jsonl --screenshot runner_end.png"
                 -DSTATUS=0 "-DFILES=runner_mid.png|runner_end.png" -DJOURNAL=runner_screens.jsonl
                 "-DEXPECT=\"event\":\"scene\",\"class\":\"Splash\"|\"event\":\"screenshot\",\"path\":\"runner_mid.png\",\"ok\":true"
                 -P ${CMAKE_SOURCE_DIR}/tests/runner/check_run.cmake)
# A script played headless by the runner; its journal must hold every pattern of EXPECT
# (separated by |). The settings live in DATA, emptied first when FRESH is set. SIZES lists the
# screen sizes to play it at (default 1024x768); each size but the first adds its size to the
# test's name, journal and data folder.
function(runner_script_test name script journal data fresh expect)
    cmake_parse_arguments(PARSE_ARGV 6 RUN "" "" "SIZES")
    if(NOT RUN_SIZES)
        set(RUN_SIZES 1024x768)
    endif()
    list(GET RUN_SIZES 0 first_size)
    foreach(size IN LISTS RUN_SIZES)
        set(test_name ${name})
        set(test_journal ${journal})
        set(test_data ${data})
        if(NOT size STREQUAL first_size)
            set(test_name ${name}.${size})
            set(test_journal ${size}_${journal})
            set(test_data ${data}_${size})
        endif()
        set(fresh_arg "")
        if(fresh)
            set(fresh_arg -DFRESH_DATA=${test_data})
        endif()
        add_test(NAME ${test_name}
                 COMMAND ${CMAKE_COMMAND} ${RUN_TWINS}
                         "-DARGS=--headless --seed 1 --size ${size} --script ${CMAKE_SOURCE_DIR}/tests/scripts/${script} --journal ${test_journal}"
                         -DSTATUS=0 -DJOURNAL=${test_journal} ${fresh_arg} "-DEXPECT=${expect}"
                         -P ${CMAKE_SOURCE_DIR}/tests/runner/check_run.cmake)
        set_tests_properties(${test_name} PROPERTIES
                             ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_DATA_HOME=${test_data}")
    endforeach()
endfunction()

# Every play-through runs at the two design shapes, the small and the big 4:3 tablet and today's
# 20:9 phone: a touch rule measured in pixels, or by the width where its prop goes by s, shows at
# one of them.
set(PLAYTHROUGH_SIZES 1024x768 1280x720 800x600 2048x1536 2400x1080)

# The road from the title screen through the activity menu into the bath, at every screen size.
runner_script_test(Runner.ScriptPlaysFromTheTitleIntoTheBath title_to_bath.txt runner_title_to_bath.jsonl
    ${CMAKE_BINARY_DIR}/runner_test_data OFF
    "\"class\":\"Splash\"|\"class\":\"LevelSelect\"|\"class\":\"Bath\"|\"method\":\"loadAdmob\"|\"file\":\"girl_cry.mp3\""
    SIZES ${PLAYTHROUGH_SIZES})
# The bath played through to its Next button, a sticker unlocked by the host's video on the way;
# the last globals show the activity menu again; at every screen size.
runner_script_test(Runner.ScriptPlaysTheWholeBathBackToTheActivityMenu bath_playthrough.txt
    runner_bath_playthrough.jsonl ${CMAKE_BINARY_DIR}/runner_bath_data ON
    "\"class\":\"Bath\"|\"V4VC_PlayVideo4\": true|\"event\":\"globals\".*\"LevelNumber\":0,\"loadingScreenTag\":1"
    SIZES ${PLAYTHROUGH_SIZES})
# The feeding played through to the completion card and Home; the last globals show the activity
# menu again after the card; at every screen size.
runner_script_test(Runner.ScriptPlaysTheWholeFeedingBackToTheActivityMenu feeding_playthrough.txt
    runner_feeding_playthrough.jsonl ${CMAKE_BINARY_DIR}/runner_feeding_data ON
    "\"class\":\"feeding\"|\"text\":\"spoon 9\"|\"event\":\"globals\".*\"LevelNumber\":9|\"event\":\"globals\".*\"LevelNumber\":0,\"loadingScreenTag\":2"
    SIZES ${PLAYTHROUGH_SIZES})
# The diaper change played through from the title screen to the hand-over to the care scene, at
# every screen size.
runner_script_test(Runner.ScriptPlaysTheDiaperChangeIntoTheCareScene diaper_playthrough.txt
    runner_diaper_playthrough.jsonl ${CMAKE_BINARY_DIR}/runner_diaper_data ON
    "\"class\":\"Sleeping\"|\"file\":\"trash.wav\"|\"file\":\"laugh1.mp3\"|\"class\":\"Sleeping_care\""
    SIZES ${PLAYTHROUGH_SIZES})
# The play room from the title screen under its story card, the abc button into the ABC quiz, the
# whole quiz, its back button to the play room (marked visited: no card) and the board into the
# colouring book.
runner_script_test(Runner.ScriptPlaysThePlayRoomTheWholeQuizAndBackToTheBoard playroom_playthrough.txt
    runner_playroom_playthrough.jsonl ${CMAKE_BINARY_DIR}/runner_playroom_data ON
    "\"event\":\"globals\".*\"LevelNumber\":3,\"loadingScreenTag\":5,.*\"AlertIndexEx\":31|\"class\":\"Alphabet_Puzzle\"|\"file\":\"wrong_item|\"file\":\"vocal_alphabets_26.mp3\"|\"event\":\"globals\".*\"AlertIndexEx\":0,.*\"isFirstBabyPlay\":1|\"class\":\"Painting\""
    SIZES ${PLAYTHROUGH_SIZES})
# The garden and the trampoline: both twins seated and swung, every jump pattern, back to the garden
# and home; at every screen size.
runner_script_test(Runner.ScriptPlaysTheGardenAndTheTrampolineBackToTheActivityMenu garden_trampoline_playthrough.txt
    runner_garden_trampoline_playthrough.jsonl ${CMAKE_BINARY_DIR}/runner_garden_data ON
    "\"class\":\"Garden\"|\"file\":\"tool_pick_up.mp3\"|\"class\":\"Trampoline\"|jump pattern 0|jump pattern [14]|jump pattern 2|jump pattern [35]|\"event\":\"globals\".*\"LevelNumber\":0,\"loadingScreenTag\":7"
    SIZES ${PLAYTHROUGH_SIZES})
# Dress-up from the title screen: the tops into the basket, the boy dressed, the trousers, shoes
# and toys unlocked by the host's videos, the photo saved and shown on the certificate, whose home
# button leads back to the activity menu; at every screen size.
runner_script_test(Runner.ScriptPlaysDressUpThroughThePhotoToTheCertificate dressup_playthrough.txt
    runner_dressup_playthrough.jsonl ${CMAKE_BINARY_DIR}/runner_dressup_data ON
    "\"class\":\"Dressup\"|\"V4VC_PlayVideo1\": true|\"V4VC_PlayVideo2\": true|\"V4VC_PlayVideo3\": true|RenderedImage.jpg\",\"ok\":true|\"class\":\"Certificate\"|\"event\":\"globals\".*\"LevelNumber\":0,\"loadingScreenTag\":4"
    SIZES ${PLAYTHROUGH_SIZES})
# The colouring book from the title screen through the play room's board: strokes, the eraser and
# a sticker, then done; the page is written and the play room, back again, knows there is one.
runner_script_test(Runner.ScriptColoursAPageAndHangsItInThePlayRoom painting_playthrough.txt
    runner_painting_playthrough.jsonl ${CMAKE_BINARY_DIR}/runner_painting_data ON
    "\"class\":\"Painting\"|\"file\":\"camera.mp3\"|\"event\":\"file_saved\".*play_RenderedImage.png.*\"ok\":true|\"event\":\"globals\".*\"isFirstPainting\":1"
    SIZES ${PLAYTHROUGH_SIZES})
# The diaper change and the care scene after it, from the title screen to the care scene's Next
# button, at every screen size; the globals show the completion card, then the activity menu.
runner_script_test(Runner.ScriptPlaysTheDiaperChangeAndTheCareSceneToNext care_playthrough.txt
    runner_care_playthrough.jsonl ${CMAKE_BINARY_DIR}/runner_care_data ON
    "\"class\":\"Sleeping\"|\"class\":\"Sleeping_care\"|\"file\":\"bottle_lid_close.mp3\"|\"file\":\"eat.mp3\"|\"event\":\"globals\".*\"LevelNumber\":9|\"event\":\"globals\".*\"LevelNumber\":0,\"loadingScreenTag\":3"
    SIZES ${PLAYTHROUGH_SIZES})
# The doctor's visit played through at every screen size: both twins, every treatment game (the boy's
# giggles and the girl's, the ear, the germs, two medicines, the nose and the tongue), the completion
# card and Next back to the activity menu.
runner_script_test(Runner.ScriptPlaysTheWholeDoctorsVisitBackToTheActivityMenu doctor_playthrough.txt
    runner_doctor_playthrough.jsonl ${CMAKE_BINARY_DIR}/runner_doctor_data ON
    "\"class\":\"Doctor\"|\"file\":\"tip_placed_on_ear.mp3\"|\"file\":\"kill_monster.mp3\"|\"file\":\"mixing.mp3\"|\"file\":\"boy_giggle|\"file\":\"magic_wand_success.mp3\"|\"file\":\"paper.mp3\"|\"file\":\"girl_giggle|\"event\":\"globals\".*\"LevelNumber\":9|\"event\":\"globals\".*\"LevelNumber\":0,\"loadingScreenTag\":8"
    SIZES ${PLAYTHROUGH_SIZES})
# Room tidying from the activity menu: sorting, mopping, the crib box and the cradle, then the
# decoration of all five categories and the finish button back to the activity menu.
runner_script_test(Runner.ScriptPlaysRoomTidyingAndDecorationBackToTheActivityMenu room_playthrough.txt
    runner_room_playthrough.jsonl ${CMAKE_BINARY_DIR}/runner_room_data ON
    "\"class\":\"RoomSorting\"|\"file\":\"rubbing_soap.mp3\"|\"file\":\"progress_bar.mp3\"|\"class\":\"RoomDecore\"|\"event\":\"globals\".*\"LevelNumber\":0,\"loadingScreenTag\":6"
    SIZES ${PLAYTHROUGH_SIZES})
set_tests_properties(Runner.MalformedScriptStopsWithStatus2NamingTheLine
                     Runner.HeadlessScriptWritesItsJournalAndScreenshots
                     PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")

# The JNI test runs in a program of its own: it starts a real Java VM, which a process can do only
# once and which needs its own sanitizer settings, so it stays out of unit_tests.
get_target_property(_unit_sources unit_tests SOURCES)
list(FILTER _unit_sources EXCLUDE REGEX "/tests/jni/")
set_property(TARGET unit_tests PROPERTY SOURCES ${_unit_sources})

find_package(Java 11 REQUIRED COMPONENTS Development)
include(UseJava)
add_jar(jni_test_host
    SOURCES tests/jni/java/org/twinscare/test/TestHost.java
            tests/jni/java/org/twinscare/test/GameHost.java
            tests/jni/java/org/twinscare/test/EmptyHost.java
            tests/jni/java/com/tumblevik/orchidmallowpinwheelsy/Feedback.java
    OUTPUT_DIR ${CMAKE_BINARY_DIR}/java)
get_target_property(_jni_test_jar jni_test_host JAR_FILE)

file(GLOB_RECURSE _jni_test_sources CONFIGURE_DEPENDS tests/jni/*.cpp)
list(FILTER _jni_test_sources EXCLUDE REGEX "/tests/jni/bench/")
add_executable(jni_tests ${_jni_test_sources})
add_dependencies(jni_tests jni_test_host)
target_link_libraries(jni_tests PRIVATE game JNI::JVM GTest::gtest)
target_include_directories(jni_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(jni_tests PRIVATE JNI_TEST_JAR="${_jni_test_jar}")
# The VM finds its own libraries next to libjvm.
get_filename_component(_jvm_dir "${JAVA_JVM_LIBRARY}" DIRECTORY)
set_target_properties(jni_tests PROPERTIES BUILD_RPATH "${_jvm_dir}")

# A host call's cost in a real VM, in a benchmark program of its own for the same reason.
find_package(benchmark QUIET)
if(benchmark_FOUND)
    add_executable(jni_benchmarks tests/jni/bench/host_call_bench.cpp)
    add_dependencies(jni_benchmarks jni_test_host)
    target_link_libraries(jni_benchmarks PRIVATE game JNI::JVM benchmark::benchmark)
    target_compile_definitions(jni_benchmarks PRIVATE JNI_TEST_JAR="${_jni_test_jar}")
    set_target_properties(jni_benchmarks PROPERTIES BUILD_RPATH "${_jvm_dir}")
endif()

add_test(NAME JniHost COMMAND jni_tests)
# -Xcheck:jni reports misuse as warnings and carries on; here any warning fails the test.
set_tests_properties(JniHost PROPERTIES FAIL_REGULAR_EXPRESSION "WARNING in native method|WARNING: JNI")
if(SANITIZE)
    # The JVM handles SIGSEGV itself (null checks, safepoints): ASan must leave that signal alone.
    # Its own allocations are not ours to fix, so leaks inside libjvm are suppressed.
    set_property(TEST JniHost PROPERTY ENVIRONMENT
        "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=1:abort_on_error=1"
        "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/jni/lsan_jvm.supp")
endif()

include(${CMAKE_SOURCE_DIR}/tests/monkey/monkey.cmake)
include(${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz.cmake)
include(${CMAKE_SOURCE_DIR}/tests/phone/phone.cmake)
