#pragma once
// The host channel over JNI: calls static methods of the host activity class in a Java VM.
//
// The class is found once and held by a global reference, and each method's ID once, as the JNI
// rules advise (a lookup costs several times the call, and the banner strip calls every frame; a
// class found from a thread the VM did not start may not be found at all). Each call converts the
// string arguments to Java strings and releases every local reference it made before returning,
// so calls from a native loop that never returns to Java do not fill the local reference table. A failed lookup clears
// the pending exception and answers "missing", and is remembered until forgetMisses(): each one raises and clears a
// Java exception, and the banner strip asks every frame. An exception thrown by the host method is logged and cleared.
// A calling thread the VM does not know is attached on first use and detached when it ends.
#include <jni.h>

#include <map>
#include <mutex>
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
    // Looks up again what was missing (a new launch, whose host may have it).
    void forgetMisses();

    ~JniHostChannel() override;

private:
    // Null after a failed lookup (its exception cleared), then without looking again.
    jclass hostClass(JNIEnv* e);
    jmethodID methodId(JNIEnv* e, jclass cls, const std::string& method, const std::string& signature);

    JavaVM* vm_;
    std::string classPath_;
    std::mutex lookupMutex_;
    jclass class_ = nullptr;  // a global reference
    bool classMissing_ = false;
    std::map<std::string, jmethodID> methods_;  // by method and signature; null: missing
};

// Java's "modified UTF-8" (what NewStringUTF expects): NUL as two bytes, characters beyond the
// 16-bit range as a surrogate pair of three bytes each. Invalid input bytes become U+FFFD.
std::string toModifiedUtf8(const std::string& utf8);

}  // namespace eng
