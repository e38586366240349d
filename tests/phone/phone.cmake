# The library as the phone loads it (cmake/phone_library.cmake).

# It exports exactly JNI_OnLoad and the native methods the Java side declares.
set(_phone_exports JNI_OnLoad Java_com_tumblevik_orchidmallowpinwheelsy_Feedback_endGame)
foreach(_m myCppFunction myInternetMessage AvailAd NotAvailAd ShowBannerAd HideBannerAd initGameViaNative)
    list(APPEND _phone_exports Java_${HOST_JNI_PREFIX}_${_m})
endforeach()
foreach(_m nativeInit nativeRender nativeOnPause nativeOnResume nativeTouch nativeBackKey)
    list(APPEND _phone_exports Java_${ENGINE_JNI_PREFIX}_${_m})
endforeach()
list(JOIN _phone_exports "|" _phone_exports)
add_test(NAME Phone.LibraryExportsOnlyWhatTheJavaVmLooksUp
         COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLIB=$<TARGET_FILE:twins_game> "-DEXPECT=${_phone_exports}"
                 -P ${CMAKE_SOURCE_DIR}/tests/phone/check_exports.cmake)

# A plain Java program plays the host activity: it loads the library with System.loadLibrary,
# starts the game through the engine's entry and plays the host's part, with the VM checking every
# JNI call. It runs the target's own Java (under the emulator when cross compiling), once with a
# host that has every method and once with one that has none (its class first on the class path),
# whose lookups the VM's exception log shows. The game's folders are apart from XDG_DATA_HOME, the
# desktop's, so a file written there fails it. A sanitized library needs its runtime loaded before
# the VM, so that build leaves this to the JniHost test, which links the game into a program of its
# own.
find_package(JNI REQUIRED COMPONENTS JVM)
cmake_path(GET JAVA_JVM_LIBRARY PARENT_PATH _jvm_home)  # .../lib/server
cmake_path(GET _jvm_home PARENT_PATH _jvm_home)
cmake_path(GET _jvm_home PARENT_PATH _jvm_home)
set(TARGET_JAVA ${_jvm_home}/bin/java)
add_jar(phone_host
    SOURCES tests/phone/java/org/twinscare/engine/AppActivity.java
            tests/phone/java/org/twinscare/engine/NativeEngine.java
            tests/phone/java/org/twinscare/engine/PhoneHostTest.java
            tests/jni/java/com/tumblevik/orchidmallowpinwheelsy/Feedback.java
    OUTPUT_DIR ${CMAKE_BINARY_DIR}/java)
add_jar(phone_empty_host SOURCES tests/phone/java-empty/org/twinscare/engine/AppActivity.java
    OUTPUT_DIR ${CMAKE_BINARY_DIR}/java)
get_target_property(_phone_host_jar phone_host JAR_FILE)
get_target_property(_phone_empty_host_jar phone_empty_host JAR_FILE)
if(NOT SANITIZE)
    set(_phone_data ${CMAKE_BINARY_DIR}/phone_host_data)
    set(_exception_log ${CMAKE_BINARY_DIR}/phone_host_exceptions.log)
    foreach(_host full none)
        if(_host STREQUAL full)
            set(_name Phone.JavaHostLoadsTheLibraryAndPlaysTheHost)
            set(_vm_options)
            set(_class_path ${_phone_host_jar})
            set(_args)
        else()
            set(_name Phone.JavaHostWithoutMethodsHasEachLookedUpOncePerLaunch)
            set(_vm_options -Xlog:exceptions=info:file=${_exception_log})
            set(_class_path ${_phone_empty_host_jar}:${_phone_host_jar})
            set(_args ${_exception_log})
        endif()
        add_test(NAME ${_name}
                 COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${TARGET_JAVA} -Xcheck:jni ${_vm_options}
                         -Djava.library.path=$<TARGET_FILE_DIR:twins_game> -cp ${_class_path}
                         org.twinscare.engine.PhoneHostTest ${_host} ${_phone_data}/${_host}/games
                         ${_phone_data}/${_host}/xdg ${_args})
        set_tests_properties(${_name} PROPERTIES
            ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;XDG_DATA_HOME=${_phone_data}/${_host}/xdg"
            FAIL_REGULAR_EXPRESSION "WARNING in native method|WARNING: JNI|FAILED:"
            TIMEOUT 600)
    endforeach()
endif()
