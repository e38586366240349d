# The monkey soak as a program of its own: it plays whole games for a while, so it stays out of
# unit_tests, and CI runs a short one here in every preset (the asan one too).
get_target_property(_unit_sources unit_tests SOURCES)
list(FILTER _unit_sources EXCLUDE REGEX "/tests/(monkey|fuzz)/")
set_property(TARGET unit_tests PROPERTY SOURCES ${_unit_sources})

add_executable(monkey tests/monkey/main.cpp)
target_link_libraries(monkey PRIVATE game_testing)

foreach(_seed 1 2 3)
    add_test(NAME Monkey.ShortRunSeed${_seed} COMMAND monkey --events 3000 --seeds ${_seed})
    set_tests_properties(Monkey.ShortRunSeed${_seed} PROPERTIES
        ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 280)
endforeach()
# The same with a tenth of the assets broken afresh at each launch: the game logs, plays on and
# leaks nothing (under ASan, this is where a freed emitter or a bad decode shows).
foreach(_seed 4 5)
    add_test(NAME Monkey.BrokenAssetsSeed${_seed} COMMAND monkey --events 2000 --seeds ${_seed} --broken-assets)
    set_tests_properties(Monkey.BrokenAssetsSeed${_seed} PROPERTIES
        ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 280)
endforeach()
if(TARGET assets)
    add_dependencies(monkey assets)
endif()

# The runner's own monkey mode, as the README's long run uses it.
add_test(NAME Runner.MonkeyModeRunsAndReportsItsSeed COMMAND twins --monkey 400 --seed 7)
set_tests_properties(Runner.MonkeyModeRunsAndReportsItsSeed PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/runner_test_data"
    PASS_REGULAR_EXPRESSION "monkey seed 7: ok, 400 events" TIMEOUT 120)

# The same with broken assets, as a soak over a damaged install runs it.
add_test(NAME Runner.MonkeyModeWithBrokenAssetsPlaysOn COMMAND twins --monkey 400 --seed 5 --broken-assets)
set_tests_properties(Runner.MonkeyModeWithBrokenAssetsPlaysOn PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_DATA_HOME=${CMAKE_BINARY_DIR}/runner_test_data"
    PASS_REGULAR_EXPRESSION "monkey seed 5: ok, 400 events.*broken assets: [1-9][0-9]* files replaced" TIMEOUT 120)
runner_refuses(BrokenAssetsWithoutAMonkey "--headless --broken-assets" "--broken-assets goes with --monkey")
