# Checks that a shared library holds none of the tools that play the game from outside (the monkey,
# the broken-assets tool): they are for the runner and the tests, not for a phone.
#   -DNM= -DLIB=
execute_process(COMMAND "${NM}" -C --defined-only "${LIB}" COMMAND grep -E "Monkey|BrokenAssets"
                RESULTS_VARIABLE rcs OUTPUT_VARIABLE found ERROR_VARIABLE err)
list(GET rcs 0 nm_rc)
if(NOT nm_rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${LIB}: ${err}")
endif()
if(found)
    string(REGEX MATCH "^[^\n]*" first "${found}")
    message(FATAL_ERROR "${LIB} holds symbols of the testing tools, the first: ${first}")
endif()
message(STATUS "no testing tool in ${LIB}")
