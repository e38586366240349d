#pragma once
// The host channel over JNI: calls static methods of the host activity class in a Java VM.
//
// Each call looks the class and the method up afresh (the host may be replaced under us, and a
// lookup is cheap next to what the host does), converts the string arguments to Java strings and
// releases every local reference it made before returning, so calls from a native loop that
// never returns to Java do not fill the local reference table. A failed lookup clears the
// pending exception and answers "missing"; an exception thrown by the host method is logged and
// cleared. A calling thread the VM does not know is attached on first use and detached when it
// ends.
#include <jni.h>

#include <string>

#include "engine/host/host_channel.h"

#ifndef ENG_HOST_CLASS_PATH
#define ENG_HOST_CLASS_PATH "org/twinscare/engine/AppActivity"
#endif

namespace eng {

class JniHostChannel : public HostChannel {
public:
    // The host activity class of the build, in JNI slash form.
    static constexpr const char* kHostClassPath = ENG_HOST_CLASS_PATH;

    explicit JniHostChannel(JavaVM* vm, std::string classPath = kHostClassPath);

    HostAnswer call(const std::string& method, const std::string& signature,
                    const std::vector<std::string>& args = {}) override;
    bool hasMethod(const std::string& method, const std::string& signature) override;
    const char* name() const override { return "JNI"; }

    const std::string& classPath() const { return classPath_; }
    // The calling thread's environment, attaching the thread when needed; null without a VM.
    JNIEnv* env();

private:
    JavaVM* vm_;
    std::string classPath_;
};

// Java's "modified UTF-8" (what NewStringUTF expects): NUL as two bytes, characters beyond the
// 16-bit range as a surrogate pair of three bytes each. Invalid input bytes become U+FFFD.
std::string toModifiedUtf8(const std::string& utf8);

}  // namespace eng
