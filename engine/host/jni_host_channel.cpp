/*
 * Carries a host call into Java as a static method call. call() checks the signature, gets the
 * thread's environment, resolves class and method through two caches under lookupMutex_, converts
 * the arguments and invokes the method. Any failure before the invocation returns a default
 * answer, which reads as "missing". A JNIEnv is valid only on its own thread, so env() fetches it
 * for each call and it is never stored in the channel.
 */
#include "engine/host/jni_host_channel.h"

#include <vector>

#include "engine/base/log.h"

namespace eng {

namespace {

// Detaches a thread that we attached, when the thread ends: a thread that exits attached keeps
// the VM from shutting down cleanly.
struct AttachedThread {
    // Stays null on threads the VM already knew, so those are not detached here.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// Takes values up to 0xFFFF only; the caller splits larger ones first. Surrogates are encoded like
// any other value. Example: 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Releases every local reference made during one call, whatever way the call leaves.
class LocalRefs {
public:
    explicit LocalRefs(JNIEnv* env) : env_(env) {}
    ~LocalRefs() {
        for (jobject o : refs_) env_->DeleteLocalRef(o);
    }
    template <class T>
    T keep(T o) {
        // Null results are handed back but not recorded, so the caller can test them for failure.
        if (o) refs_.push_back(o);
        return o;
    }

private:
    JNIEnv* env_;
    std::vector<jobject> refs_;
};

// Where AttachCurrentThread writes the environment: Android's jni.h declares the parameter
// JNIEnv**, OpenJDK's void**; this converts to whichever the header in use asks for.
struct EnvOut {
    JNIEnv** env;
    operator JNIEnv**() const { return env; }
    operator void**() const { return reinterpret_cast<void**>(env); }
};

// A lookup that failed leaves a NoClassDefFoundError or NoSuchMethodError pending.
bool clearPending(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

}  // namespace

std::string toModifiedUtf8(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    std::size_t n = in.size(), i = 0;
    while (i < n) {
        unsigned char c = s[i];
        // The default for a bad lead byte or a missing continuation: one byte is consumed and
        // decoding resumes at the next. C3 41 gives U+FFFD, then "A". The i + k < n tests come
        // first, so a sequence cut off at the end is not read past.
        uint32_t cp = 0xFFFD;
        std::size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
            cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F), len = 2;
        } else if ((c >> 4) == 0xE && i + 2 < n && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80) {
            cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F), len = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < n && (s[i + 1] & 0xC0) == 0x80 && (s[i + 2] & 0xC0) == 0x80 &&
                   (s[i + 3] & 0xC0) == 0x80) {
            cp = ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            len = 4;
        }
        i += len;
        if (cp == 0) {
            // A plain zero byte would end the C string handed to NewStringUTF and lose the rest of
            // the text.
            out += "\xC0\x80";
        } else if (cp >= 0x10000 && cp <= 0x10FFFF) {
            // U+1F600 leaves 0xF600: the upper ten bits give D83D, the lower ten DE00. Four input
            // bytes thus become six.
            cp -= 0x10000;
            appendUtf8(out, 0xD800 + (cp >> 10));
            appendUtf8(out, 0xDC00 + (cp & 0x3FF));
        } else {
            // Four-byte sequences can decode to values past U+10FFFF; each such sequence becomes a
            // single U+FFFD.
            appendUtf8(out, cp > 0x10FFFF ? 0xFFFD : cp);
        }
    }
    return out;
}

JniHostChannel::JniHostChannel(JavaVM* vm, std::string classPath) : vm_(vm), classPath_(std::move(classPath)) {}

JniHostChannel::~JniHostChannel() {
    if (!class_) return;
    if (JNIEnv* e = env()) e->DeleteGlobalRef(class_);
}

jclass JniHostChannel::hostClass(JNIEnv* e) {
    // Held across the lookup, so two threads calling for the first time cannot both create a
    // global reference.
    std::lock_guard<std::mutex> lock(lookupMutex_);
    if (class_ || classMissing_) return class_;
    jclass local = e->FindClass(classPath_.c_str());
    if (!local) {
        // Must be cleared before going on: most JNI functions may not be called while an exception
        // is pending.
        clearPending(e);
        classMissing_ = true;
        return nullptr;
    }
    // A local reference is good only on this thread and until control returns to Java; the global
    // one can be shared, and by keeping the class loaded it keeps the cached method IDs valid.
    class_ = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
    return class_;
}

jmethodID JniHostChannel::methodId(JNIEnv* e, jclass cls, const std::string& method, const std::string& signature) {
    std::lock_guard<std::mutex> lock(lookupMutex_);
    // The signature is part of the key, so overloads stay apart: "hideAd" with "()V" is stored as
    // "hideAd()V".
    std::string key = method + signature;
    if (auto it = methods_.find(key); it != methods_.end()) return it->second;
    jmethodID m = e->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!m) clearPending(e);
    // A null ID is stored too; that is how a miss is remembered.
    methods_.emplace(std::move(key), m);
    return m;
}

void JniHostChannel::forgetMisses() {
    std::lock_guard<std::mutex> lock(lookupMutex_);
    classMissing_ = false;
    // Drops only the null entries; IDs already found stay usable.
    for (auto it = methods_.begin(); it != methods_.end();) it = it->second ? std::next(it) : methods_.erase(it);
}

JNIEnv* JniHostChannel::env() {
    if (!vm_) return nullptr;
    JNIEnv* env = nullptr;
    jint r = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (r == JNI_OK) return env;
    // Attaching cures only a detached thread; other results, such as an unsupported JNI version,
    // end here.
    if (r != JNI_EDETACHED) {
        logError("host: the Java VM refused this thread (%d)", static_cast<int>(r));
        return nullptr;
    }
    if (vm_->AttachCurrentThread(EnvOut{&env}, nullptr) != JNI_OK) {
        logError("host: cannot attach this thread to the Java VM");
        return nullptr;
    }
    // Set only after our own attach; a thread that belongs to Java must not be detached under its
    // running frames.
    t_attached.vm = vm_;
    return env;
}

bool JniHostChannel::hasMethod(const std::string& method, const std::string& signature) {
    if (!parseHostSignature(signature)) return false;
    JNIEnv* e = env();
    if (!e) return false;
    jclass cls = hostClass(e);
    // Fills the same caches as call(), so asking first does not cost a second lookup.
    return cls && methodId(e, cls, method, signature);
}

HostAnswer JniHostChannel::call(const std::string& method, const std::string& signature,
                                const std::vector<std::string>& args) {
    HostSignature sig;
    // The invocation below gets a bare jvalue array without a length, so an argument count that
    // differs from the signature has to be stopped here.
    if (!checkHostCall(method, signature, args, &sig)) return {};
    JNIEnv* e = env();
    if (!e) return {};
    // Declared before the first early return that follows a string's creation, so strings already
    // made are released on that path too.
    LocalRefs refs(e);

    // 1. the class and the method, found on the first call
    jclass cls = hostClass(e);
    jmethodID m = cls ? methodId(e, cls, method, signature) : nullptr;
    if (!m) return {};

    // 2. the arguments as Java strings
    std::vector<jvalue> values(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        jstring s = refs.keep(e->NewStringUTF(toModifiedUtf8(args[i]).c_str()));
        if (!s) {
            clearPending(e);
            logError("host: cannot make a Java string for %s", method.c_str());
            return {};
        }
        values[i].l = s;
    }

    // 3. the call
    HostAnswer answer{true, false};
    if (sig.result == 'Z') answer.value = e->CallStaticBooleanMethodA(cls, m, values.data()) == JNI_TRUE;
    else e->CallStaticVoidMethodA(cls, m, values.data());
    if (e->ExceptionCheck()) {
        // The host's own failure: the game goes on as if the call had been made.
        e->ExceptionDescribe();
        e->ExceptionClear();
        logError("host: %s%s threw an exception", method.c_str(), signature.c_str());
        // After an exception the returned value means nothing, so it is reset; found stays true
        // because the method exists and was called.
        answer.value = false;
    }
    return answer;
}

}  // namespace eng
