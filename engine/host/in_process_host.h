#pragma once
// A host that lives in the game's own process: the desktop runner's stand-in for the Java
// activity, and the tests' window onto what the game asked of its host.
//
// Methods are a table of name to handler. A method is found when its name is in the table and,
// if the entry gave a signature, the call's signature matches it (as a JVM would refuse a call
// with the wrong one). Every call is recorded, found or not, in order. Callbacks into the game
// can be delivered on the caller's thread or on a thread of their own, as a real host does.
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/host/host_channel.h"

namespace eng {

struct HostCall {
    std::string method, signature;
    std::vector<std::string> args;
    bool found = false;
    std::string str() const;  // hideAd()V, setValueForCheckScreen(Ljava/lang/String;)V "closeApp"
};

class InProcessHost : public HostChannel {
public:
    // Returns the boolean result (ignored for void methods).
    using Handler = std::function<bool(const std::vector<std::string>& args)>;

    HostAnswer call(const std::string& method, const std::string& signature,
                    const std::vector<std::string>& args = {}) override;
    bool hasMethod(const std::string& method, const std::string& signature) override;
    const char* name() const override { return "in-process"; }

    // An empty signature accepts any valid one.
    void define(const std::string& method, const std::string& signature, Handler handler);
    // A method that does nothing but be there and answer `value`.
    void define(const std::string& method, const std::string& signature = "", bool value = false);
    void remove(const std::string& method);

    // The calls so far, oldest first; a long run keeps only the newest kKeptCalls (a screen may
    // call its host every frame), while count() stays exact.
    static constexpr std::size_t kKeptCalls = 4096;
    std::vector<HostCall> calls() const;
    // How many calls of `method` were made (found or not).
    int count(const std::string& method) const;
    void clearCalls();

    // Runs a callback into the game as the host would: here, or on a thread of its own that has
    // finished when this returns.
    void deliver(const std::function<void()>& callback);
    void deliverFromOtherThread(const std::function<void()>& callback);

private:
    struct Entry {
        std::string signature;
        Handler handler;
    };
    mutable std::mutex mutex_;
    std::map<std::string, Entry> table_;
    std::deque<HostCall> calls_;
    std::map<std::string, int> counts_;
};

}  // namespace eng
