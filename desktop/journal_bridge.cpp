#include "desktop/journal_bridge.h"

#include <fstream>
#include <sstream>

#include "engine/base/journal.h"
#include "engine/settings/settings_store.h"

// Sound, host, message-box and address calls are recorded where they happen. The store says only
// how many writes it made; the file it wrote holds what they were.
void JournalBridge::poll() {
    eng::Journal& j = eng::Journal::get();
    if (!j.isActive()) return;
    long writes = eng::SettingsStore::get().writeCount();
    if (writes == settingsWrites_) return;
    settingsWrites_ = writes;
    std::ifstream in(eng::SettingsStore::get().filePath());
    std::stringstream text;
    text << in.rdbuf();
    std::string body = text.str();
    while (!body.empty() && (body.back() == '\n' || body.back() == ' ')) body.pop_back();
    j.record("settings", {{"writes", writes}, {"values", body.empty() ? eng::Json() : eng::Json::raw(body)}});
}
