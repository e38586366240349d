# libFuzzer targets for the loaders, built only when asked for (they need clang):
#   scripts/fuzz.sh TARGET [SECONDS]
# Every crashing input they find becomes a regression test in unit_tests.
option(FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "FUZZ=ON needs clang: CC=clang CXX=clang++")
    endif()
    # Coverage for the code under test; the targets themselves also link libFuzzer's main.
    foreach(_lib engine game)
        target_compile_options(${_lib} PRIVATE -fsanitize=fuzzer-no-link)
    endforeach()
    file(GLOB _fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_*.cpp)
    foreach(_src ${_fuzz_sources})
        get_filename_component(_name ${_src} NAME_WE)
        add_executable(${_name} ${_src})
        target_link_libraries(${_name} PRIVATE game)
        target_compile_options(${_name} PRIVATE -fsanitize=fuzzer)
        target_link_options(${_name} PRIVATE -fsanitize=fuzzer)
    endforeach()
endif()
