/*
 * Answers host calls from a table of handlers and remembers what was asked. A call is checked,
 * looked up and recorded under one mutex, then written to the journal when that is active, and
 * only then handed to its handler with the mutex free. The table, the call history and the counts
 * share that mutex, so other threads may define methods or read the history meanwhile.
 */
#include "engine/host/in_process_host.h"

#include <algorithm>
#include <thread>

#include "engine/base/journal.h"

namespace eng {

std::string HostCall::str() const {
    std::string s = method + signature;
    for (auto& a : args) s += " \"" + a + "\"";
    return found ? s : s + " (missing)";
}

HostAnswer InProcessHost::call(const std::string& method, const std::string& signature,
                               const std::vector<std::string>& args) {
    HostSignature sig;
    // The result is kept rather than returned on at once, so a malformed call still lands in the
    // history and the counts, as not found.
    bool valid = checkHostCall(method, signature, args, &sig);
    Handler handler;
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = table_.find(method);
        found = valid && it != table_.end() && (it->second.signature.empty() || it->second.signature == signature);
        // Copied out under the lock, so the handler stays alive even if define() or remove()
        // changes its entry while it runs.
        if (found) handler = it->second.handler;
        calls_.push_back({method, signature, args, found});
        // Drops the oldest entry once the history passes its limit; counts_ is left alone and so
        // keeps the full total.
        if (calls_.size() > kKeptCalls) calls_.pop_front();
        ++counts_[method];
    }
    // Recorded before the handler runs, so calls the handler makes in turn appear after this one.
    if (Journal::get().isActive()) {
        std::string list = "[";
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i) list += ',';
            Json::writeString(list, args[i]);
        }
        Journal::get().record(
            "host_call",
            {{"method", method}, {"signature", signature}, {"args", Json::raw(list + "]")}, {"found", found}});
    }
    if (!found) return {};
    // Outside the lock: a handler may call back into the game, which may call the host again.
    bool value = handler ? handler(args) : false;
    // A void method answers false even if its handler returned true.
    return {true, sig.result == 'Z' && value};
}

bool InProcessHost::hasMethod(const std::string& method, const std::string& signature) {
    if (!parseHostSignature(signature)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = table_.find(method);
    return it != table_.end() && (it->second.signature.empty() || it->second.signature == signature);
}

void InProcessHost::define(const std::string& method, const std::string& signature, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The name alone is the key: defining it again with another signature replaces the first
    // entry, so overloads cannot stand side by side.
    table_[method] = {signature, std::move(handler)};
}

void InProcessHost::define(const std::string& method, const std::string& signature, bool value) {
    define(method, signature, [value](const std::vector<std::string>&) { return value; });
}

void InProcessHost::remove(const std::string& method) {
    std::lock_guard<std::mutex> lock(mutex_);
    table_.erase(method);
}

std::vector<HostCall> InProcessHost::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return {calls_.begin(), calls_.end()};
}

int InProcessHost::count(const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = counts_.find(method);
    return it == counts_.end() ? 0 : it->second;
}

void InProcessHost::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
    counts_.clear();
}

void InProcessHost::deliver(const std::function<void()>& callback) { callback(); }

void InProcessHost::deliverFromOtherThread(const std::function<void()>& callback) {
    std::thread t(callback);
    // The caller blocks here, so it must not hold a lock that the callback needs.
    t.join();
}

}  // namespace eng
