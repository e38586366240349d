# The monkey soak as a program of its own: it plays whole games for a while, so it stays out of
# unit_tests, and CI runs a short one here in every preset (the asan one too).
get_target_property(_unit_sources unit_tests SOURCES)
list(FILTER _unit_sources EXCLUDE REGEX "/tests/(monkey|fuzz)/")
set_property(TARGET unit_tests PROPERTY SOURCES ${_unit_sources})

add_executable(monkey tests/monkey/main.cpp)
target_link_libraries(monkey PRIVATE game)

foreach(_seed 1 2 3)
    add_test(NAME Monkey.ShortRunSeed${_seed} COMMAND monkey --events 3000 --seeds ${_seed})
    set_tests_properties(Monkey.ShortRunSeed${_seed} PROPERTIES
        ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 280)
endforeach()
if(TARGET assets)
    add_dependencies(monkey assets)
endif()
