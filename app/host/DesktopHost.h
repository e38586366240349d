#pragma once
// The host activity's stand-in on the desktop: answers the game's host calls the way the phone's
// host would, through the same native callbacks, and writes each call to the journal.
#include <memory>
#include <string>
#include <vector>

#include "engine/host/in_process_host.h"

class DesktopHost {
public:
    // Installs the host as the channel in use; `picturesDir` receives saved and shared photos.
    static DesktopHost& install(const std::string& picturesDir);
    static DesktopHost* instance();
    static void uninstall();

    // Connectivity as "isConnected" reports it (the runner's --offline and the scripts' offline).
    // As a phone's banner does, the host's banner fails when the network goes and loads again when
    // it comes back, and the host reports each change (HideBannerAd, ShowBannerAd).
    void setOnline(bool on);
    bool isOnline() const { return online_; }
    // The host's start-up request for the ad identifiers.
    void start();
    // Called once a frame by the runner: delivers answers that are due.
    void tick();

    eng::InProcessHost& channel() { return *host_; }

private:
    DesktopHost() = default;
    void define();
    void registerScriptCommands();
    void answerLater(int frames, void (*callback)());
    void copyPicture(const char* method);

    eng::InProcessHost* host_ = nullptr;  // owned by the host channel
    std::vector<std::string> methods_;    // defined on it, taken off again by uninstall
    std::string picturesDir_;
    bool online_ = true;
    struct Pending {
        long dueFrame;
        void (*callback)();
    };
    std::vector<Pending> pending_;
};
