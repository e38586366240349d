# Runs the runner headless with a script and checks that the journal holds a line with EXPECT
# exactly COUNT times.  -DRUNNER= -DSCRIPT= -DJOURNAL= -DEXPECT= -DCOUNT= [-DARGS=...]
# A fresh install each time, in the build tree (the test sets XDG_DATA_HOME), never the user's own.
file(REMOVE "${JOURNAL}")
if(DEFINED ENV{XDG_DATA_HOME})
    file(REMOVE_RECURSE "$ENV{XDG_DATA_HOME}")
endif()
separate_arguments(extra UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${EMULATOR} "${RUNNER}" --headless ${extra} --script "${SCRIPT}" --journal "${JOURNAL}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "runner exited with ${rc}\n${out}\n${err}")
endif()
file(STRINGS "${JOURNAL}" hits REGEX "${EXPECT}")
list(LENGTH hits n)
if(NOT n EQUAL COUNT)
    file(READ "${JOURNAL}" all)
    message(FATAL_ERROR "expected ${COUNT} journal lines matching ${EXPECT}, found ${n}:\n${all}")
endif()
