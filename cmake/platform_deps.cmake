# Link dependencies of the engine's platform layer: settings, audio, particles, skeletons, host.
find_package(nlohmann_json 3 REQUIRED)
target_link_libraries(engine PUBLIC nlohmann_json::nlohmann_json)
pkg_check_modules(PLATFORM_SDL REQUIRED IMPORTED_TARGET sdl2 SDL2_mixer)
target_link_libraries(engine PUBLIC PkgConfig::PLATFORM_SDL)

# The engine only needs JNI's headers: on a phone the VM is the host's, and the desktop runner
# talks to an in-process host. The JNI test links the VM itself. A build for playing only takes
# Android's header, which spares it a whole JDK (the test builds compile against both).
if(TWINS_TESTS)
    find_package(JNI REQUIRED COMPONENTS JVM)
    target_link_libraries(engine PUBLIC JNI::JNI)
else()
    find_path(ANDROID_JNI_INCLUDE_DIR jni.h PATHS /usr/include/android/nativehelper NO_DEFAULT_PATH
              NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    target_include_directories(engine PUBLIC ${ANDROID_JNI_INCLUDE_DIR})
endif()
set(HOST_CLASS_PATH "org/twinscare/engine/AppActivity" CACHE STRING "The host activity class, in JNI slash form")
target_compile_definitions(engine PUBLIC ENG_HOST_CLASS_PATH="${HOST_CLASS_PATH}")

find_package(pugixml REQUIRED)
target_link_libraries(engine PUBLIC pugixml::pugixml)
