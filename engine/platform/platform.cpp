/*
 * Records every message box and web address asked for, then passes it to the handler plugged in,
 * if there is one. Both requests take the same path: under the mutex they append to a list and
 * copy the handler, and with the mutex released they log and call the copy. The lists grow until
 * reset empties them, which also drops both handlers.
 */
#include "engine/platform/platform.h"

#include "engine/base/journal.h"
#include "engine/base/log.h"
#include "engine/base/reset.h"

namespace eng {

Platform& Platform::get() {
    // Allocated once and not deleted here, so the pointer held by the reset hook stays valid.
    static Platform* p = [] {
        auto* platform = new Platform;
        addResetHook([platform] { platform->reset(); });
        return platform;
    }();
    return *p;
}

void Platform::showMessageBox(const std::string& title, const std::string& message) {
    MessageBoxHandler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        boxes_.push_back({title, message});
        // The copy keeps the callable alive through the call even if another thread replaces it
        // meanwhile.
        handler = boxHandler_;
    }
    log("message box: \"%s\" \"%s\"", title.c_str(), message.c_str());
    Journal::get().record("message_box", {{"title", title}, {"message", message}});
    // Called outside the lock so a handler may itself ask the platform for something.
    if (handler) handler({title, message});
}

bool Platform::openURL(const std::string& url) {
    UrlHandler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        urls_.push_back(url);
        handler = urlHandler_;
    }
    log("open url: %s", url.c_str());
    // Without a handler this is false. The journal entry follows because it carries the result.
    bool opened = handler && handler(url);
    Journal::get().record("open_url", {{"url", url}, {"opened", opened}});
    return opened;
}

void Platform::setMessageBoxHandler(MessageBoxHandler h) {
    std::lock_guard<std::mutex> lock(mutex_);
    boxHandler_ = std::move(h);
}

void Platform::setUrlHandler(UrlHandler h) {
    std::lock_guard<std::mutex> lock(mutex_);
    urlHandler_ = std::move(h);
}

std::vector<Platform::MessageBoxRequest> Platform::messageBoxes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
}

std::vector<std::string> Platform::openedUrls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return urls_;
}

void Platform::reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    boxes_.clear();
    urls_.clear();
    boxHandler_ = nullptr;
    urlHandler_ = nullptr;
}

}  // namespace eng
