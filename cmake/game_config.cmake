# The ad identifiers are handed to the host on request; their real values are release
# configuration. Identifiers 5 and 6 end in one blank, which is part of the value.
set(AD_ID_APP "ca-app-pub-0000000000000000~0000000000" CACHE STRING "first ad network's application id")
set(AD_ID_UNIT1 "ca-app-pub-0000000000000000/0000000001" CACHE STRING "ad unit 1")
set(AD_ID_UNIT2 "ca-app-pub-0000000000000000/0000000002" CACHE STRING "ad unit 2")
set(AD_ID_UNIT3 "ca-app-pub-0000000000000000/0000000003" CACHE STRING "ad unit 3")
set(AD_ID_SECOND_APP "000000000000000000000000 " CACHE STRING "second network's application id")
set(AD_ID_SECOND_SIGNATURE "0000000000000000000000000000000000000000 " CACHE STRING "second network's signature")
# The host activity class, in JNI slash form (the engine's channel calls it; the native callbacks
# are exported under its name).
set(HOST_CLASS_PATH "org/twinscare/engine/AppActivity" CACHE STRING "The host activity class, in JNI slash form")
target_include_directories(game PUBLIC ${CMAKE_BINARY_DIR}/generated)
# JNI's export names: '_' in a class path becomes "_1", then '/' becomes '_'.
function(jni_prefix out class_path)
    string(REPLACE "_" "_1" prefix "${class_path}")
    string(REPLACE "/" "_" prefix "${prefix}")
    set(${out} "${prefix}" PARENT_SCOPE)
endfunction()
jni_prefix(HOST_JNI_PREFIX "${HOST_CLASS_PATH}")
# The engine's own Java class, whose native methods the host's start-up, render thread and input
# call (phone/entry.h), lives in the host activity's package.
get_filename_component(HOST_PACKAGE_PATH "${HOST_CLASS_PATH}" DIRECTORY)
set(ENGINE_CLASS_PATH "${HOST_PACKAGE_PATH}/NativeEngine")
jni_prefix(ENGINE_JNI_PREFIX "${ENGINE_CLASS_PATH}")
configure_file(${CMAKE_SOURCE_DIR}/app/host/AdIds.h.in ${CMAKE_BINARY_DIR}/generated/app/host/AdIds.h @ONLY)
