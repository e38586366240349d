#include "desktop/journal_bridge.h"

#include <fstream>
#include <sstream>

#include "engine/audio/audio_engine.h"
#include "engine/base/journal.h"
#include "engine/host/host_channel.h"
#include "engine/host/in_process_host.h"
#include "engine/platform/platform.h"
#include "engine/settings/settings_store.h"

namespace {
eng::Json jsonList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        eng::Json::writeString(out, items[i]);
    }
    return eng::Json::raw(out + "]");
}

// A list that only grows, except when its owner empties it: then it is read from the start again.
template <class List, class Fn>
void forNew(const List& list, std::size_t& seen, Fn fn) {
    if (list.size() < seen) seen = 0;
    for (; seen < list.size(); ++seen) fn(list[seen]);
}
}  // namespace

void JournalBridge::poll() {
    eng::Journal& j = eng::Journal::get();
    if (!j.isActive()) return;

    forNew(eng::AudioEngine::get().journal(), audio_, [&](const eng::AudioCall& c) {
        j.record("audio", {{"op", c.op}, {"file", c.file}, {"loop", c.loop}, {"value", c.value}, {"id", c.id}});
    });
    if (eng::InProcessHost* host = eng::HostChannel::inProcess()) {
        forNew(host->calls(), host_, [&](const eng::HostCall& c) {
            j.record("host_call", {{"method", c.method}, {"signature", c.signature}, {"args", jsonList(c.args)},
                                   {"found", c.found}});
        });
    }
    forNew(eng::Platform::get().messageBoxes(), boxes_, [&](const eng::Platform::MessageBoxRequest& b) {
        j.record("message_box", {{"title", b.title}, {"message", b.message}});
    });
    forNew(eng::Platform::get().openedUrls(), urls_, [&](const std::string& url) { j.record("url", {{"url", url}}); });

    // The store says only how many writes it made; the file it wrote holds what they were.
    long writes = eng::SettingsStore::get().writeCount();
    if (writes != settingsWrites_) {
        settingsWrites_ = writes;
        std::ifstream in(eng::SettingsStore::get().filePath());
        std::stringstream text;
        text << in.rdbuf();
        std::string body = text.str();
        while (!body.empty() && (body.back() == '\n' || body.back() == ' ')) body.pop_back();
        j.record("settings", {{"writes", writes}, {"values", body.empty() ? eng::Json() : eng::Json::raw(body)}});
    }
}
