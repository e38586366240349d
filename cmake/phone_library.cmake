# The library the phone's host activity loads with System.loadLibrary("twins_game"): the whole game
# and the engine's Android entry, exporting only what the Java VM looks up (phone/exports.map).
set_target_properties(engine game PROPERTIES POSITION_INDEPENDENT_CODE ON)
file(GLOB_RECURSE PHONE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/phone/*.cpp)
add_library(twins_game SHARED ${PHONE_SOURCES})
# Every game object goes in: the native callbacks are reached only by the VM's lookup.
target_link_libraries(twins_game PRIVATE $<LINK_LIBRARY:WHOLE_ARCHIVE,game>)
set(PHONE_EXPORTS ${CMAKE_SOURCE_DIR}/phone/exports.map)
target_link_options(twins_game PRIVATE -Wl,--version-script=${PHONE_EXPORTS})
set_property(TARGET twins_game APPEND PROPERTY LINK_DEPENDS ${PHONE_EXPORTS})
# A symbol nothing provides fails the link here, not the phone's loadLibrary. The sanitizers'
# runtimes are found in the program that loads the library, so they are left out of the check.
if(NOT SANITIZE)
    target_link_options(twins_game PRIVATE -Wl,--no-undefined)
endif()
