#include "app/host/DesktopHost.h"

#include <filesystem>

#include "app/frame/globals.h"
#include "app/host/HostCallbacks.h"
#include "engine/base/files.h"
#include "engine/base/journal.h"
#include "engine/base/log.h"
#include "engine/base/safe_write.h"
#include "engine/director/director.h"
#include "engine/render/texture.h"
#include "engine/testing/script.h"

namespace fs = std::filesystem;

namespace {
std::unique_ptr<DesktopHost>& owner() {
    static std::unique_ptr<DesktopHost> h;
    return h;
}
// A watched video takes the phone's host about a second to report.
constexpr int kRewardFrames = 60;
}  // namespace

DesktopHost& DesktopHost::install(const std::string& picturesDir) {
    owner().reset(new DesktopHost);
    DesktopHost& h = *owner();
    h.picturesDir_ = picturesDir;
    eng::removeStaleTempFiles(picturesDir);
    auto channel = std::make_unique<eng::InProcessHost>();
    h.host_ = channel.get();
    eng::HostChannel::set(std::move(channel));
    h.define();
    h.registerScriptCommands();
    return h;
}

DesktopHost* DesktopHost::instance() { return owner().get(); }
void DesktopHost::uninstall() {
    // The script's commands and the channel's methods speak for this host: none may outlive it.
    for (const char* command : {"host", "online", "offline", "globals"}) eng::setScriptCommandHandler(command, nullptr);
    if (DesktopHost* h = instance(); h && eng::HostChannel::inProcess() == h->host_)
        for (const std::string& method : h->methods_) h->host_->remove(method);
    owner().reset();
}

void DesktopHost::define() {
    // Every call is in the journal already, as the in-process host records it.
    using Args = std::vector<std::string>;
    auto voidMethod = [this](const char* name, const char* sig, std::function<void(const Args&)> then) {
        methods_.push_back(name);
        host_->define(name, sig, [then](const Args& args) {
            if (then) then(args);
            return false;
        });
    };
    const char* kVoid = "()V";
    const char* kOne = "(Ljava/lang/String;)V";
    // Showing or hiding the banner view is no news to the game: the host reports only whether its
    // banner can show (see setOnline). Answering "hideAd" with "hidden" would latch the strip on
    // its house banners for good, since it asks for "showAd" only while the banner is not hidden.
    voidMethod("hideAd", kVoid, nullptr);
    voidMethod("showAd", kVoid, nullptr);
    voidMethod("isAvailAd", kVoid, [](const Args&) { HostCallbacks::AvailAd(); });
    voidMethod("loadAdmob", kVoid, nullptr);
    voidMethod("setValueForCheckScreen", kOne, [](const Args&) { HostCallbacks::endGame(); });
    voidMethod("showMoreApps", kOne, [](const Args& a) { eng::log("store page: %s", a.empty() ? "" : a[0].c_str()); });
    voidMethod("loadApp",
               "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
               "Ljava/lang/String;)V",
               nullptr);
    voidMethod("SaveImageAndroidJNI", kVoid, [this](const Args&) { copyPicture("saved"); });
    voidMethod("ShareImageJNI", kVoid, [this](const Args&) { copyPicture("shared"); });
    voidMethod("loadAdcolony_Reward", kVoid,
               [this](const Args&) { answerLater(kRewardFrames, HostCallbacks::myCppFunction); });
    methods_.push_back("isConnected");
    host_->define("isConnected", "()Z", [this](const Args&) { return online_; });
}

// The runner's script speaks for the host: `host CALLBACK` delivers a native callback from a
// thread of its own, `online`/`offline` set connectivity, `globals` writes the shared state.
void DesktopHost::registerScriptCommands() {
    static const std::pair<const char*, void (*)()> kCallbacks[] = {
        {"myCppFunction", HostCallbacks::myCppFunction},
        {"myInternetMessage", HostCallbacks::myInternetMessage},
        {"AvailAd", HostCallbacks::AvailAd},
        {"NotAvailAd", HostCallbacks::NotAvailAd},
        {"ShowBannerAd", HostCallbacks::ShowBannerAd},
        {"HideBannerAd", HostCallbacks::HideBannerAd},
        {"initGameViaNative", HostCallbacks::initGameViaNative},
        {"endGame", HostCallbacks::endGame},
    };
    eng::setScriptCommandHandler("host", [this](const std::vector<std::string>& args) {
        const std::string name = args.empty() ? "" : args[0];
        for (auto& [n, fn] : kCallbacks)
            if (name == n) return host_->deliverFromOtherThread(fn);
        eng::logError("no host callback named `%s`", name.c_str());
    });
    eng::setScriptCommandHandler("online", [this](const std::vector<std::string>&) { online_ = true; });
    eng::setScriptCommandHandler("offline", [this](const std::vector<std::string>&) { online_ = false; });
    eng::setScriptCommandHandler("globals", [](const std::vector<std::string>&) {
        eng::Journal::get().record("globals", {{"indexScene", indexScene},
                                               {"LevelNumber", LevelNumber},
                                               {"loadingScreenTag", loadingScreenTag},
                                               {"RingIndex", RingIndex},
                                               {"AlertIndexEx", AlertIndexEx},
                                               {"AlertIndex", AlertIndex},
                                               {"requestVideoItemIndex", requestVideoItemIndex.load()},
                                               {"isAvail", isAvail},
                                               {"IsBannerShow", IsBannerShow},
                                               {"AdManage", AdManage},
                                               {"deviceOrientation", deviceOrientation},
                                               {"isFirstBabyPlay", isFirstBabyPlay},
                                               {"isFirstPainting", isFirstPainting}});
    });
}

void DesktopHost::setOnline(bool on) {
    if (on == online_) return;
    online_ = on;
    host_->deliverFromOtherThread(on ? HostCallbacks::ShowBannerAd : HostCallbacks::HideBannerAd);
}

void DesktopHost::start() { HostCallbacks::initGameViaNative(); }

void DesktopHost::answerLater(int frames, void (*callback)()) {
    pending_.push_back({eng::Director::get().getFrameCount() + frames, callback});
}

void DesktopHost::tick() {
    long now = eng::Director::get().getFrameCount();
    for (std::size_t i = 0; i < pending_.size();) {
        if (pending_[i].dueFrame > now) {
            ++i;
            continue;
        }
        auto cb = pending_[i].callback;
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
        // As on a phone, the answer comes from a thread of the host's own.
        host_->deliverFromOtherThread(cb);
    }
}

// A write like the game's own: nothing is read through a link at the photo or written through one
// in the folder, and a kill leaves the old copy or the new one.
void DesktopHost::copyPicture(const char* what) {
    const std::string from = eng::FileUtils::get().getWritablePath() + "RenderedImage.jpg";
    const std::string to = (fs::path(picturesDir_) / "RenderedImage.jpg").string();
    std::string bytes, why;
    bool ok = eng::readRegularFile(from, eng::Texture::kMaxFileBytes, bytes, &why, eng::ReadLinks::Refuse);
    if (!ok) eng::logError("cannot copy %s: %s", from.c_str(), why.c_str());
    else ok = eng::writeFileSafely(to, bytes, "picture");
    if (ok) eng::log("picture %s: %s", what, to.c_str());
    eng::Journal::get().record("picture", {{"action", what}, {"path", to}, {"ok", ok}});
}
