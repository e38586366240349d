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

# The phone's own jni.h (Android's, from Debian's android-libnativehelper-dev) differs from
# OpenJDK's in places (AttachCurrentThread takes JNIEnv**, not void**): every source that speaks
# JNI is compiled against it too, so code that builds here builds for the phone.
find_path(ANDROID_JNI_INCLUDE_DIR jni.h PATHS /usr/include/android/nativehelper NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)
add_library(jni_android_check OBJECT ${PHONE_SOURCES} ${CMAKE_SOURCE_DIR}/engine/host/jni_host_channel.cpp
            ${CMAKE_SOURCE_DIR}/app/host/NativeExports.cpp)
target_include_directories(jni_android_check BEFORE PRIVATE ${ANDROID_JNI_INCLUDE_DIR})
target_link_libraries(jni_android_check PRIVATE game)
# Android's header goes in first, whatever the include order: OpenJDK's after it would clash.
target_compile_options(jni_android_check PRIVATE -include ${ANDROID_JNI_INCLUDE_DIR}/jni.h)
