#include "desktop/journal_bridge.h"

#include <fstream>
#include <sstream>

#include "engine/base/journal.h"
#include "engine/settings/settings_store.h"

void JournalBridge::poll() {
    eng::Journal& j = eng::Journal::get();
    if (!j.isActive()) return;
    long writes = eng::SettingsStore::get().writeCount();
    if (writes == settingsWrites_) return;
    settingsWrites_ = writes;
    std::ifstream in(eng::SettingsStore::get().filePath());
    std::stringstream text;
    text << in.rdbuf();
    // One journal line per event: the file's line breaks and their indentation go (a JSON string
    // cannot hold a raw line break, so none is inside one).
    std::string body;
    bool afterBreak = false;
    for (char c : text.str()) {
        if (c == '\n' || c == '\r') afterBreak = true;
        else if (afterBreak && c == ' ') continue;
        else afterBreak = false, body += c;
    }
    while (!body.empty() && body.back() == ' ') body.pop_back();
    // The store writes JSON; anything else is kept as text rather than breaking the journal line.
    bool json = !body.empty() && body.front() == '{' && body.back() == '}';
    j.record("settings", {{"writes", writes}, {"values", json ? eng::Json::raw(body) : eng::Json(body)}});
}
