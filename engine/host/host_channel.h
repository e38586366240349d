#pragma once
// The one way the game talks to its host (the Java activity on a phone): call a static method of
// the host class by name and JNI signature, with string arguments and a void or boolean result,
// and learn whether the host has that method at all. A missing method is an ordinary answer, not
// an error: a host may lack any of them and the game carries on.
//
// Signatures are JNI's: "()V", "()Z", "(Ljava/lang/String;)V", ... Only string parameters and a
// void (V) or boolean (Z) result are supported; anything else, or an argument count that does not
// match, is logged and answered as missing, never passed on to the host.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace eng {

class InProcessHost;

struct HostAnswer {
    bool found = false;  // the host has the method (and it was called)
    bool value = false;  // what a boolean method returned; false for void ones
};

class HostChannel {
public:
    virtual ~HostChannel() = default;

    virtual HostAnswer call(const std::string& method, const std::string& signature,
                            const std::vector<std::string>& args = {}) = 0;
    virtual bool hasMethod(const std::string& method, const std::string& signature) = 0;
    virtual const char* name() const = 0;

    // Convenience over call(): whether the method was found; its boolean result, false if missing.
    bool callVoid(const std::string& method, const std::string& signature, const std::vector<std::string>& args = {}) {
        return call(method, signature, args).found;
    }
    bool callBool(const std::string& method, const std::string& signature, const std::vector<std::string>& args = {}) {
        return call(method, signature, args).value;
    }

    // The channel in use. Until one is set, an in-process host with no methods (a host that
    // lacks everything); the reset of tests brings that back.
    static HostChannel& get();
    static void set(std::unique_ptr<HostChannel> channel);
    // The in-process host when it is the channel in use, else null.
    static InProcessHost* inProcess();
};

// A signature the channels can carry: how many string parameters, and the result type.
struct HostSignature {
    int strings = 0;
    char result = 'V';  // 'V' or 'Z'
};
std::optional<HostSignature> parseHostSignature(const std::string& signature);
// Checks a call against its signature; logs and returns false when it cannot be made.
bool checkHostCall(const std::string& method, const std::string& signature, const std::vector<std::string>& args,
                   HostSignature* parsed);

}  // namespace eng
