#pragma once
// What the game asks of the device beyond drawing and sound: a message box and opening a web
// address. Both may be asked from any thread (host callbacks show message boxes) and neither
// ever blocks the caller: the request is recorded and handed to a handler that the runner plugs
// in (a window's dialog on a thread of its own, or nothing when headless).
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class Platform {
public:
    static Platform& get();

    struct MessageBoxRequest {
        std::string title, message;
    };
    // Handlers run on the caller's thread and must return at once.
    using MessageBoxHandler = std::function<void(const MessageBoxRequest&)>;
    using UrlHandler = std::function<bool(const std::string& url)>;

    void showMessageBox(const std::string& title, const std::string& message);
    // Logs the address; returns what the handler returned (false without one: nothing opened).
    bool openURL(const std::string& url);

    void setMessageBoxHandler(MessageBoxHandler h);
    void setUrlHandler(UrlHandler h);

    // Every request so far, in order.
    std::vector<MessageBoxRequest> messageBoxes() const;
    std::vector<std::string> openedUrls() const;

    // Forgets the requests and the handlers (tests).
    void reset();

private:
    Platform() = default;
    mutable std::mutex mutex_;
    std::vector<MessageBoxRequest> boxes_;
    std::vector<std::string> urls_;
    MessageBoxHandler boxHandler_;
    UrlHandler urlHandler_;
};

}  // namespace eng
