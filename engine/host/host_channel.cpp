/*
 * Holds the single channel through which host calls go, together with the signature check that a
 * channel runs before it touches its host. The slot starts with an in-process host, set() swaps in
 * another, and a reset hook restores a fresh one.
 */
#include "engine/host/host_channel.h"

#include "engine/base/log.h"
#include "engine/base/reset.h"
#include "engine/host/in_process_host.h"

namespace eng {

namespace {
std::unique_ptr<HostChannel>& current() {
    static std::unique_ptr<HostChannel>* c = [] {
        auto* channel = new std::unique_ptr<HostChannel>(std::make_unique<InProcessHost>());
        // Registered once, when current() first runs. The hook replaces the channel inside the
        // slot, so the slot itself stays valid, but references taken from get() earlier do not.
        addResetHook([channel] { *channel = std::make_unique<InProcessHost>(); });
        return channel;
    }();
    return *c;
}
}  // namespace

HostChannel& HostChannel::get() { return *current(); }

void HostChannel::set(std::unique_ptr<HostChannel> channel) {
    // Null is ignored, so the slot is never emptied and get() can dereference it without a check.
    if (!channel) return;
    log("host: talking through the %s channel", channel->name());
    current() = std::move(channel);
}

InProcessHost* HostChannel::inProcess() { return dynamic_cast<InProcessHost*>(current().get()); }

std::optional<HostSignature> parseHostSignature(const std::string& sig) {
    static const std::string kString = "Ljava/lang/String;";
    if (sig.size() < 3 || sig[0] != '(') return std::nullopt;
    HostSignature out;
    std::size_t i = 1;
    while (i < sig.size() && sig[i] != ')') {
        if (sig.compare(i, kString.size(), kString) != 0) return std::nullopt;
        ++out.strings;
        i += kString.size();
    }
    // Exactly one character must follow the ')'. "(Ljava/lang/String;)V" has 21 characters: the
    // loop stops at i = 1 + 18 = 19, and 19 + 2 = 21. Without a ')' the loop runs to the end and
    // the sizes cannot agree.
    if (i + 2 != sig.size() || (sig[i + 1] != 'V' && sig[i + 1] != 'Z')) return std::nullopt;
    out.result = sig[i + 1];
    return out;
}

bool checkHostCall(const std::string& method, const std::string& signature, const std::vector<std::string>& args,
                   HostSignature* parsed) {
    auto sig = parseHostSignature(signature);
    if (!sig) {
        logError("host: %s%s: only string parameters and a void or boolean result can be called", method.c_str(),
                 signature.c_str());
        return false;
    }
    if (static_cast<int>(args.size()) != sig->strings) {
        logError("host: %s%s takes %d arguments, %zu given", method.c_str(), signature.c_str(), sig->strings,
                 args.size());
        return false;
    }
    if (parsed) *parsed = *sig;
    return true;
}

}  // namespace eng
