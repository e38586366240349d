# Tests that run the desktop runner itself.
add_test(NAME Runner.ScriptTapsAMenuItemAndTheJournalShowsIt
         COMMAND ${CMAKE_COMMAND} -DRUNNER=$<TARGET_FILE:twins> -DARGS=--demo
                 -DSCRIPT=${CMAKE_SOURCE_DIR}/tests/runner/tap_demo_menu.script
                 -DJOURNAL=${CMAKE_BINARY_DIR}/runner_tap_demo_menu.jsonl
                 "-DEXPECT=\"event\":\"demo_tap\"" -DCOUNT=1
                 -P ${CMAKE_SOURCE_DIR}/tests/runner/check_journal.cmake)
set_tests_properties(Runner.ScriptTapsAMenuItemAndTheJournalShowsIt PROPERTIES
                     ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/runner_test_data")
