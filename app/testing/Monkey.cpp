#include "app/testing/Monkey.h"

#include <SDL.h>
#include <cxxabi.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "app/AppDelegate.h"
#include "app/frame/Keys.h"
#include "app/frame/LeaveGame.h"
#include "app/frame/ScreenManager.h"
#include "app/frame/Screens.h"
#include "app/frame/globals.h"
#include "app/host/DesktopHost.h"
#include "app/host/HostCallbacks.h"
#include "app/testing/BrokenAssets.h"
#include "engine/base/files.h"
#include "engine/base/journal.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/input/input_queue.h"
#include "engine/platform/platform.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/settings/settings_store.h"
#include "engine/testing/driver.h"
#include "engine/testing/script.h"
#include "engine/ui/hit_test.h"
#include "engine/ui/menu.h"
#include "engine/ui/modal.h"
#include "engine/ui/widget.h"

namespace fs = std::filesystem;
using eng::Vec2;

namespace {

// Every frame advances the game by this same step, however long it really took, so waits and tours
// are measured in frames and not by the clock.
constexpr float kFrame = eng::Driver::kFrame;
// Each launch runs on one of these screens: the design's own, wide and tall phones, a big tablet
// and a small one, so layouts with sx != sy are played too.
constexpr eng::Size kScreens[] = {{1024, 768}, {1280, 720}, {1920, 1080}, {2048, 1536}, {800, 480}, {768, 1024}};
// How many of the latest events a failure report shows; note() drops the oldest beyond this.
constexpr std::size_t kRecentEvents = 16;
// Once this many different error lines are held, later ones are dropped, so the count in the
// summary stops at 64.
constexpr std::size_t kMaxErrorLines = 64;
// A tour stays long enough on each screen for its set-up steps to run and its pop-up to open.
constexpr int kTourFramesPerScreen = 180;
// Run once after a round's last screen, before live objects are counted. With 16 screens of 180
// frames each, a round is 16 * 180 + 120 = 3000 frames.
constexpr int kTourSettleFrames = 120;

// Keys the game writes; the store is also asked about every key its file holds.
const char* const kKnownKeys[] = {keys::kSound, keys::kFirstTime,    keys::kPosterTurn,
                                  keys::kCoins, keys::kVideoGranted, keys::kLastPoster};
// checkSettingsReadBack compares the video keys 0 to 31 even when the settings file does not hold
// them.
constexpr int kVideoItems = 32;

// One key as the store gives it. The key's type is not known here, so it is read both as a bool
// and as an integer; `present` tells a key that vanished from one that holds false or 0.
struct StoredValue {
    bool present = false;
    bool b = false;
    int i = 0;
    bool operator==(const StoredValue&) const = default;
};

// The screens the tour walks through, every one the switcher can reach and the two it cannot.
struct Entry {
    const char* name;
    // Called between frames to start the change of screen; the frames that follow carry it out.
    void (*go)();
};
const Entry kTour[] = {
    {"LevelSelect", ScreenManager::onLevelSelect},
    {"Bath", ScreenManager::onBath},
    {"feeding", ScreenManager::onFeeding},
    {"Sleeping", ScreenManager::onSleeping},
    {"Sleeping_care", ScreenManager::onSleepingCare},
    {"Dressup", ScreenManager::onDressup},
    {"Certificate", ScreenManager::onPhoto},
    {"BabyPlay", ScreenManager::onBabyPlay},
    {"Alphabet_Puzzle", ScreenManager::onAlphabetPuzzle},
    {"Painting", ScreenManager::onPainting},
    {"RoomSorting", ScreenManager::onRoomSorting},
    {"RoomDecore", ScreenManager::onRoomDecore},
    {"Garden", ScreenManager::onGarden},
    {"Trampoline", ScreenManager::onTrampoline},
    {"Doctor", ScreenManager::onDoctor},
    {"Splash", ScreenManager::onSplash},
};

// Screens reached only at the end of another's play, which random events seldom finish, and the
// activities a short run's taps may miss: every kRouteEvery events a route goes straight to the
// one of them that has had the fewest random events so far, so each gets its share. It draws
// nothing from the random stream, so a seed plays the same events around it.
constexpr long kRouteEvery = 200;
// On a tie the earlier name wins, because route() takes the first smallest count. Each name must
// also stand in kTour, where route() finds the function to call.
const char* const kRoutes[] = {"Alphabet_Puzzle", "Certificate", "RoomDecore", "Painting", "Sleeping_care",
                               "Trampoline",      "Bath",        "feeding",    "Sleeping", "Dressup",
                               "BabyPlay",        "RoomSorting", "Garden",     "Doctor"};

// `name` must be one of kTour's names: the result of the search is dereferenced without a test for
// the end.
const Entry& tourEntry(const std::string& name) {
    return *std::find_if(std::begin(kTour), std::end(kTour), [&](const Entry& e) { return e.name == name; });
}

// `field` includes its colon, as in "VmHWM:". atol skips the blanks after it and stops at the
// unit. The result is 0 where the file cannot be opened or has no such field.
long residentKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

// Rounds to whole units for the event log, so (512.4, 383.7) reads "(512, 384)". A replay starts
// from the seed and not from these texts, so the lost fraction does no harm.
std::string fmtPoint(Vec2 p) {
    char b[48];
    std::snprintf(b, sizeof b, "(%.0f, %.0f)", p.x, p.y);
    return b;
}

}  // namespace

// The class names checkScene accepts; a running scene with any other name fails the run.
// checkEveryScreenPlayed also asks a share of events for each, so a new screen belongs here and in
// kTour, and in kRoutes if random taps seldom reach it.
const std::vector<std::string>& Monkey::screenNames() {
    static const std::vector<std::string> names = {
        "Splash",   "LevelSelect", "Certificate", "Bath",   "feeding", "Sleeping",        "Sleeping_care", "Dressup",
        "BabyPlay", "RoomSorting", "RoomDecore",  "Garden", "Doctor",  "Alphabet_Puzzle", "Painting",      "Trampoline",
    };
    return names;
}

// --- the run --------------------------------------------------------------------------------------

struct Monkey::Impl {
    Options opt;
    Report rep;
    std::mt19937_64 rng;
    // Called after each event has been played and before checkAfterEvent, even if the event itself
    // failed.
    std::function<void(long)> afterEvent;

    // Null before the first launch and after a completed shutDown, which is how shutDown knows
    // whether there is a game to end.
    std::unique_ptr<eng::Driver> driver;
    std::string dataDir;
    // Set only when run() made the folder itself; a folder given in the options is left in place
    // at the end.
    bool ownDataDir = false;
    int logSink = -1;
    // Guards rep.errorLines, which the log sink fills from whichever thread logs.
    std::mutex errorMutex;

    // Index of the event being played, from 0. After the loop it stays at the number played, so a
    // failure in the tour is reported at that number.
    long event = 0;
    // Frames of the launches already ended. The total so far is this plus the director's count for
    // the current launch.
    long framesBeforeLaunch = 0;
    std::deque<std::string> recent;
    std::vector<int> fingersDown;  // ids down and never lifted
    bool inBackground = false;
    bool online = true;
    // The host channel's count when the launch finished starting; waitsForHost looks for requests
    // beyond it.
    int closeRequestsAtLaunch = 0;
    // Only compared with the running scene, never dereferenced, as that scene may be gone by then.
    const eng::Scene* lastScene = nullptr;
    // The screen the next random event is credited to; empty until a launch has shown its first
    // scene.
    std::string lastSceneName;
    // Null unless the options ask for broken assets, so it also serves as the switch for them.
    std::unique_ptr<BrokenAssets> broken;
    std::set<std::string> refusedThisLaunch;  // broken assets the game found unreadable
    std::set<std::string> granted;            // rewarded-video keys that must stay true for good

    // What the touch checks go by, as the monkey saw it after each frame: when the running screen
    // was shown, when each page or pop-up over it came up, the last finger it put down and how long
    // its screen had been up then, and the host calls that leave the game so far.
    const eng::Scene* shownScene = nullptr;
    double sceneShownAt = 0;
    // Held for a frame, so one that goes during a dispatch can still be asked whether it is up.
    struct LayerUp {
        eng::Ptr<eng::ModalLayer> layer;
        double at;
    };
    std::vector<LayerUp> layersUp;
    double lastDownAge = 1e9;
    std::string lastDown;
    // The last touch given to a listener, until the next: a call that leaves the game in between
    // is that listener's. Its age counts from the screen the listener stands on (a banner drawn
    // over a page stands on the scene, not the page).
    struct Delivery {
        double age;
        long callsBefore;
        std::string what;
    };
    std::optional<Delivery> lastDelivery;
    long leavingCallsJudged = 0;  // of this event's, those already put down to a listener
    std::string leaveFault;
    long leavingCalls = 0;
    std::string deliveryFault;  // set by the dispatcher's observer, reported after the event

    // The generator is seeded from the member `opt`, not from `o`, which has been moved from by
    // then. This relies on `opt` being declared before `rng`, since members are initialised in
    // order of declaration.
    explicit Impl(Options o) : opt(std::move(o)), rng(opt.seed) {
        rep.seed = opt.seed;
        rep.requested = opt.events;
    }

    // --- random choices ---------------------------------------------------------------------------
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // Each call takes from the shared stream, so a call added anywhere, even one whose result is
    // thrown away, shifts all later choices of the seed.
    float unit() { return std::uniform_real_distribution<float>(0, 1)(rng); }
    bool chance(float p) { return unit() < p; }
    // Set by launch() for each launch; random points and the on-screen test for sprites use it.
    eng::Size screen{1024, 768};
    // x is drawn before y, since the parts of a braced list are evaluated left to right.
    Vec2 anywhere() { return {unit() * screen.width, unit() * screen.height}; }
    template <class T>
    const T& pick(const std::vector<T>& v) {
        // `v` must not be empty, or the range would run from 0 to -1. Callers with a list that may
        // be empty test it first.
        return v[static_cast<std::size_t>(uniform(0, int(v.size()) - 1))];
    }

    // --- failing ------------------------------------------------------------------------------------
    bool fail(const std::string& what) {
        // Only the first failure is kept, so trouble met while shutting down after it cannot
        // replace the message, the event number or the recent events. The result is false in both
        // cases, which lets callers write `return fail(...)`.
        if (!rep.ok) return false;
        rep.ok = false;
        rep.failedEvent = event;
        rep.failure = what;
        rep.recentEvents.assign(recent.begin(), recent.end());
        return false;
    }
    // Called before an event acts, so when one fails, its own line is the last of the recent
    // events.
    void note(const std::string& what) {
        recent.push_back(std::to_string(event) + ": " + what);
        if (recent.size() > kRecentEvents) recent.pop_front();
        // Events are counted by the text before the first space: "tap (512, 384)" goes under
        // "tap", and "back", which has no space, is counted whole.
        ++rep.eventCounts[what.substr(0, what.find(' '))];
        eng::Journal::get().record("monkey", {{"event", event}, {"what", what}});
    }

    // --- the game's life ----------------------------------------------------------------------------
    DesktopHost& host() { return *DesktopHost::instance(); }

    // Everything the game had goes; nothing of it may stay alive.
    bool shutDown() {
        if (!driver) return true;
        framesBeforeLaunch += eng::Director::get().getFrameCount();
        if (!checkSettingsReadBack()) return false;
        eng::EventDispatcher::get().setDeliveryObserver(nullptr);
        layersUp.clear();
        DesktopHost::uninstall();
        AppDelegate::destroy();
        driver.reset();
        lastScene = nullptr;
        lastSceneName.clear();
        fingersDown.clear();
        inBackground = false;
        if (long left = eng::Node::liveNodes(); left != 0)
            return fail(std::to_string(left) + " nodes still alive after the game ended");
        if (long left = eng::Ref::liveObjects(); left != 0)
            return fail(std::to_string(left) +
                        " objects (actions, listeners, textures) still alive after the game ended");
        return true;
    }

    bool launch() {
        if (!shutDown()) return false;
        // The game's own random stream is seeded too, differently at each launch.
        screen = opt.screenSizes ? kScreens[uniform(0, int(std::size(kScreens)) - 1)] : kScreens[0];
        driver = std::make_unique<eng::Driver>(screen, opt.seed * 7919 + static_cast<uint64_t>(rep.launches));
        refusedThisLaunch.clear();
        if (broken && !eng::FileUtils::get().getSearchPaths().empty()) {
            broken->breakShare(eng::FileUtils::get().getSearchPaths().front(),
                               opt.seed * 104729 + static_cast<uint64_t>(rep.launches), opt.brokenShare);
            rep.brokenFiles += static_cast<long>(broken->broken().size());
        }
        eng::FileUtils::get().setWritablePath(dataDir);
        eng::SettingsStore::get().reload();
        resetGlobals();
        DesktopHost& h = DesktopHost::install(dataDir + "pictures");
        h.setOnline(online);
        AppDelegate::create().applicationDidFinishLaunching();
        h.start();
        ++rep.launches;
        shownScene = nullptr;
        layersUp.clear();
        lastDownAge = 1e9;
        leavingCalls = leavingCallsNow();
        lastDelivery.reset();
        leavingCallsJudged = 0;
        leaveFault.clear();
        deliveryFault.clear();
        eng::EventDispatcher::get().setDeliveryObserver([this](const eng::EventListener* l, const eng::Touch* t) {
            checkDelivery(l);
            noteDelivery(l, t);
        });
        closeRequestsAtLaunch = h.channel().count("setValueForCheckScreen");
        for (const std::string& key : granted)
            if (!eng::SettingsStore::get().getBoolForKey(key))
                return fail("the rewarded item " + key + " was lost across a restart");
        return true;
    }

    // --- frames -------------------------------------------------------------------------------------
    bool frame() {
        auto& director = eng::Director::get();
        if (director.hasEnded()) return true;
        host().tick();
        eng::RenderTexture::finishSaves();  // a save reports at the same frame in every run of a seed
        director.mainLoop(kFrame);
        watchScreen();
        return checkScene();
    }

    // Returns rep.ok, so a failure recorded before the call stops it too, with no frame run.
    bool frames(int n) {
        for (int i = 0; i < n && rep.ok; ++i)
            if (!frame()) return false;
        return rep.ok;
    }

    // The running scene is one of the game's screens; a new arrival is counted.
    bool checkScene() {
        // No running scene, or the same one as before, leaves nothing to check. A new scene object
        // counts as another visit even if its class is the one just left.
        const eng::Scene* now = eng::Director::get().getRunningScene();
        if (!now || now == lastScene) return true;
        lastScene = now;
        std::string name = eng::sceneClassName(now);
        lastSceneName = name;
        const auto& names = screenNames();
        if (std::find(names.begin(), names.end(), name) == names.end())
            return fail("the running scene is " + name + ", which is not one of the game's screens");
        ++rep.sceneVisits[name];
        return true;
    }

    // --- input ----------------------------------------------------------------------------------------
    void touch(char phase, int id, Vec2 p) {
        auto& q = eng::InputQueue::get();
        if (phase == 'd') q.touchDown(id, p), noteDown(id, p);
        else if (phase == 'm') q.touchMove(id, p);
        else if (phase == 'c') q.touchCancel(id, p);
        else q.touchUp(id, p);
    }

    // --- the touch checks ---------------------------------------------------------------------------
    // The page or pop-up that came up last over the running screen, pages before pop-ups.
    const LayerUp* topmostLayer() const {
        const LayerUp* top = nullptr;
        for (const LayerUp& up : layersUp) {
            const bool page = up.layer->isPage(), topPage = top && top->layer->isPage();
            if (!top || (page && !topPage) || (page == topPage && up.at >= top->at)) top = &up;
        }
        return top;
    }
    // After each frame: a new screen counts as shown once its fade is over; the pages and pop-ups up
    // now are found in the scene (a page that never told the dispatcher it is up is found too).
    void watchScreen() {
        auto& director = eng::Director::get();
        const double now = director.getTotalTime() - kFrame;  // the frame that just ran
        eng::Scene* scene = director.getRunningScene();
        if (scene != shownScene && !director.isInTransition()) shownScene = scene, sceneShownAt = now;
        std::vector<LayerUp> up;
        if (scene)
            for (eng::Node* layer : scene->getChildren())
                for (eng::Node* n : layer->getChildren())
                    if (auto* m = dynamic_cast<eng::ModalLayer*>(n); m && m->isRunning()) {
                        auto seen = std::find_if(layersUp.begin(), layersUp.end(),
                                                 [m](const LayerUp& u) { return u.layer.get() == m; });
                        up.push_back({m, seen != layersUp.end() ? seen->at : now});
                    }
        layersUp.swap(up);
    }
    double screenShownAt() const {
        const LayerUp* top = topmostLayer();
        return top ? std::max(sceneShownAt, top->at) : sceneShownAt;
    }
    void noteDown(int id, Vec2 p) {
        lastDownAge = eng::Director::get().getTotalTime() - screenShownAt();
        lastDown = "finger " + std::to_string(id) + " at " + fmtPoint(p);
    }
    // While a page is up, a touch goes only to what is inside it or drawn over it, and never into
    // another page or pop-up.
    // When the screen `n` stands on appeared: the scene's arrival, or the opening of a layer it is
    // inside of or drawn beneath.
    double shownFor(const eng::Node* n) const {
        double shown = sceneShownAt;
        for (const LayerUp& up : layersUp) {
            const eng::ModalLayer* m = up.layer.get();
            if (m->isRunning() && (m == n || m->isAncestorOf(n) || !eng::EventDispatcher::drawnAfter(n, m)))
                shown = std::max(shown, up.at);
        }
        return shown;
    }
    void noteDelivery(const eng::EventListener* l, const eng::Touch* t) {
        judgeLastDelivery();
        if (!l->getNode() || !t) return;
        lastDelivery = Delivery{t->getStartTime() - shownFor(l->getNode()), leavingCallsNow(),
                                typeName(l->getNode()) + " at " + fmtPoint(t->getLocation())};
    }
    void judgeLastDelivery() {
        if (!lastDelivery) return;
        const long made = leavingCallsNow() - lastDelivery->callsBefore;
        leavingCallsJudged += made;
        if (made > 0 && lastDelivery->age + 1e-6 < kLeaveSettle && leaveFault.empty()) {
            char age[32];
            std::snprintf(age, sizeof age, "%.2f", lastDelivery->age);
            leaveFault = "the game was left by a touch of " + lastDelivery->what + " that began " + age +
                         " s after its screen was shown";
        }
        lastDelivery.reset();
    }
    void checkDelivery(const eng::EventListener* l) {
        const eng::Node* n = l->getNode();
        const eng::ModalLayer* page = nullptr;
        for (const LayerUp& up : layersUp) {
            const eng::ModalLayer* m = up.layer.get();
            if (m->isRunning() && m->isPage() && (!page || eng::EventDispatcher::drawnAfter(m, page))) page = m;
        }
        if (!deliveryFault.empty() || !page || !n || page == n || page->isAncestorOf(n)) return;
        bool inOther = false;
        for (const LayerUp& up : layersUp) {
            const eng::ModalLayer* m = up.layer.get();
            if (m != page && m->isRunning() && (m == n || m->isAncestorOf(n))) inOther = true;
        }
        if (inOther || !eng::EventDispatcher::drawnAfter(n, page))
            deliveryFault = "a touch reached a listener of " + typeName(n) + " beneath the page " + typeName(page);
    }
    static std::string typeName(const eng::Node* n) {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*n).name(), nullptr, nullptr, &status),
                                                    std::free);
        return status == 0 && name ? name.get() : typeid(*n).name();
    }
    long leavingCallsNow() {
        return host().channel().count("showMoreApps") + static_cast<long>(eng::Platform::get().openedUrls().size());
    }
    bool checkTouches() {
        if (!deliveryFault.empty()) return fail(deliveryFault);
        judgeLastDelivery();
        if (!leaveFault.empty()) return fail(leaveFault);
        const long calls = leavingCallsNow();
        // Calls no listener made in its touch (a link opened after its button's bounce) are put
        // down to the newest finger.
        const long unjudged = calls - leavingCalls - leavingCallsJudged;
        leavingCalls = calls;
        leavingCallsJudged = 0;
        if (unjudged <= 0) return true;
        if (lastDownAge + 1e-6 < kLeaveSettle) {
            char age[32];
            std::snprintf(age, sizeof age, "%.2f", lastDownAge);
            return fail("the game was left by a touch (" + lastDown + ") that began " + age +
                        " s after its screen "
                        "was shown");
        }
        return true;
    }

    // Where a touch would be taken: items of enabled menus and enabled controls, by their centres.
    std::vector<Vec2> touchTargets(std::vector<Vec2>* sprites = nullptr) {
        // Fills `sprites` as well when it is given, with the centres of sprites that are visible
        // and on the screen. The tests form one chain, so a node that is a menu item or a widget
        // is never listed as a sprite, even when it is disabled.
        std::vector<Vec2> out;
        eng::Scene* scene = eng::Director::get().getRunningScene();
        if (!scene) return out;
        scene->forEachDescendant([&](eng::Node* n) {
            if (!eng::isShownInTree(n)) return;
            if (auto* item = dynamic_cast<eng::MenuItem*>(n)) {
                // An item is a target only inside a menu, and only when both it and the menu are
                // enabled.
                auto* menu = dynamic_cast<eng::Menu*>(item->getParent());
                if (menu && menu->isEnabled() && item->isEnabled()) out.push_back(eng::Driver::worldCenter(item));
            } else if (auto* w = dynamic_cast<eng::Widget*>(n)) {
                // The listener is asked for only after the widget has said it takes touches. A
                // widget blocked by an open modal layer is left out, as a tap on it would be
                // swallowed.
                if (w->isEnabled() && w->isTouchEnabled() && w->getTouchListener()->isEnabled() &&
                    !eng::ModalLayer::blocks(w))
                    out.push_back(eng::Driver::worldCenter(w));
            } else if (sprites && dynamic_cast<eng::Sprite*>(n) && n->getOpacity() > 0) {
                Vec2 c = eng::Driver::worldCenter(n);
                if (c.x >= 0 && c.y >= 0 && c.x <= screen.width && c.y <= screen.height) sprites->push_back(c);
            }
        });
        return out;
    }

    // Some listener of the running scene would take a touch now.
    bool takesTouches() {
        // Menus and widgets are settled here, and one target is enough. Only a screen without any
        // goes on to the search through bare listeners.
        if (!touchTargets().empty()) return true;
        eng::Scene* scene = eng::Director::get().getRunningScene();
        bool any = false;
        // The walk cannot be left early, so once `any` is set the remaining listeners are just
        // passed over.
        eng::EventDispatcher::get().forEachListener([&](eng::EventListener* l) {
            eng::Node* n = l->getNode();
            if (any || !n || l->getKind() == eng::EventListener::Kind::Keyboard || !l->isEnabled()) return;
            if (dynamic_cast<eng::Menu*>(n) || dynamic_cast<eng::Widget*>(n)) return;  // judged above
            // The node must belong to the running scene and be shown, so that a listener
            // elsewhere, such as in a scene being replaced, does not make a dead screen look
            // alive.
            if (n->isRunning() && scene && (scene == n || scene->isAncestorOf(n)) && eng::isShownInTree(n)) any = true;
        });
        return any;
    }

    // A screen may wait for the host for good only after asking it to close the app.
    bool waitsForHost() { return host().channel().count("setValueForCheckScreen") > closeRequestsAtLaunch; }

    // Leaves the game alone for a while, then asks whether a player could still do something.
    // Fingers are lifted and the app is brought forward first, since a held touch or a paused game
    // could account for the silence.
    bool quietPeriod() {
        note("quiet " + std::to_string(opt.quietFrames));
        liftFingers();
        if (inBackground) foreground();
        if (!frames(opt.quietFrames)) return false;
        // The game may end during the quiet frames; then there is no screen to judge, and the
        // check is not counted.
        if (eng::Director::get().hasEnded()) return true;
        ++rep.quietChecks;
        if (!takesTouches() && !waitsForHost())
            return fail("no listener of " + eng::sceneClassName(eng::Director::get().getRunningScene()) +
                        " takes touches after " + std::to_string(opt.quietFrames) + " quiet frames");
        return true;
    }

    // Each finger goes up at a fresh random point, so this draws from the stream when fingers are
    // down and draws nothing otherwise. The frame's result is not returned, but a failure in it
    // stays in rep.ok, which the event loop tests.
    void liftFingers() {
        for (int id : fingersDown) touch('u', id, anywhere());
        if (!fingersDown.empty()) frame();
        fingersDown.clear();
    }

    // Called only while the flag is false, and foreground() only while it is true, so the app gets
    // the two notices strictly in turn.
    void background() {
        inBackground = true;
        AppDelegate::instance()->applicationDidEnterBackground();
    }
    void foreground() {
        inBackground = false;
        AppDelegate::instance()->applicationWillEnterForeground();
    }

    // --- host callbacks -----------------------------------------------------------------------------
    using Callback = void (*)();
    struct NamedCallback {
        const char* name;
        Callback fn;
    };
    // myCppFunction must stay first, because RewardTwice takes it by index 0. The order also
    // decides which callback a seed picks.
    static const std::vector<NamedCallback>& callbacks() {
        static const std::vector<NamedCallback> c = {
            {"myCppFunction", HostCallbacks::myCppFunction},
            {"AvailAd", HostCallbacks::AvailAd},
            {"NotAvailAd", HostCallbacks::NotAvailAd},
            {"ShowBannerAd", HostCallbacks::ShowBannerAd},
            {"HideBannerAd", HostCallbacks::HideBannerAd},
            {"myInternetMessage", HostCallbacks::myInternetMessage},
            {"initGameViaNative", HostCallbacks::initGameViaNative},
        };
        return c;
    }
    // The grant a watched video makes now; it must never be lost afterwards.
    void expectGrant(const NamedCallback& cb) {
        // Has to run before the callback is delivered, as the item index may change once the game
        // reacts. With the index at 5, the key of item 5 and the general video key join `granted`;
        // other callbacks add nothing.
        if (cb.fn != HostCallbacks::myCppFunction) return;
        granted.insert(keys::videoKey(requestVideoItemIndex.load()));
        granted.insert(keys::kVideoGranted);
    }
    void hostCallback(const NamedCallback& cb) {
        expectGrant(cb);
        host().channel().deliverFromOtherThread(cb.fn);
    }
    // Delivered while a frame runs on this thread.
    bool hostCallbackDuringFrame(const NamedCallback& cb) {
        expectGrant(cb);
        // Joined whether or not the frame passed: the callback must be finished before the checks
        // read what it did, and destroying a thread that can still be joined ends the process.
        std::thread t(cb.fn);
        bool ok = frame();
        t.join();
        return ok;
    }

    // --- one event ------------------------------------------------------------------------------------
    enum Kind {
        TapTarget,
        TapAnywhere,
        DragSprites,
        DragAnywhere,
        HangingFinger,
        LiftFingers,
        MultiTouch,
        Back,
        BackTwice,
        Background,
        HostCallback,
        RewardTwice,
        CallbackDuringFrame,
        Connectivity,
        Wait,
        EndGame,
        Picture,
        TwoFingers,
        // The number of kinds, which sizes kWeights; it is never drawn. The weights follow the
        // order of this list, so a new kind needs its weight at the same place.
        kKinds
    };
    // Weighted toward what gets a child through the menus: taps on what takes touches. The host
    // ending the game is rare, so that a run gets deep into the activities between restarts.
    static constexpr int kWeights[kKinds] = {300, 120, 120, 60, 30, 30, 40, 30, 10, 30, 100, 20, 30, 30, 80, 2, 10, 60};

    Kind chooseKind() {
        // The weights add up to 1042, so a kind's chance is its weight over that: TapTarget comes
        // up in about 29% of draws, EndGame about once in 521.
        std::discrete_distribution<int> d(std::begin(kWeights), std::end(kWeights));
        return static_cast<Kind>(d(rng));
    }

    bool play() {
        Kind k = chooseKind();
        if (!opt.concurrentCallbacks && k == CallbackDuringFrame) k = HostCallback;
        if (inBackground && k != HostCallback && k != RewardTwice && k != Background && k != Wait) {
            note("foreground");
            foreground();
            return frame();
        }
        switch (k) {
        case TapTarget: return tapTarget();
        case TapAnywhere: return tapAnywhere();
        case DragSprites: return drag(true);
        case DragAnywhere: return drag(false);
        case HangingFinger: return hangFinger();
        case LiftFingers: return lift();
        case MultiTouch: return multiTouch();
        case Back: return back();
        case BackTwice: return backTwice();
        case Background: return toggleBackground();
        case HostCallback: return someHostCallback();
        case RewardTwice: return rewardTwice();
        case CallbackDuringFrame: return someHostCallbackDuringFrame();
        case Connectivity: return toggleConnectivity();
        case Wait: return waitFrames();
        case EndGame: return endGame();
        case Picture: return picture();
        case TwoFingers: return twoFingers();
        case kKinds: break;
        }
        return true;
    }

    // --- the events, one each -----------------------------------------------------------------------
    bool tapAt(Vec2 p) {
        touch('d', 0, p);
        if (!frame()) return false;
        touch('u', 0, p);
        return frame();
    }
    bool tapTarget() {
        std::vector<Vec2> targets = touchTargets();
        Vec2 p = targets.empty() ? anywhere() : pick(targets);
        note("tap-target " + fmtPoint(p));
        return tapAt(p);
    }
    bool tapAnywhere() {
        Vec2 p = anywhere();
        note("tap " + fmtPoint(p));
        return tapAt(p);
    }

    // From one picture to another (anywhere, with none on screen), or anywhere to anywhere.
    bool drag(bool sprites) {
        std::vector<Vec2> onScreen;
        touchTargets(&onScreen);
        Vec2 from = anywhere(), to = anywhere();
        if (sprites && !onScreen.empty()) from = pick(onScreen), to = pick(onScreen);
        int n = uniform(2, 40);
        note(std::string(sprites ? "drag-sprites " : "drag ") + fmtPoint(from) + " " + fmtPoint(to) + " " +
             std::to_string(n));
        touch('d', 0, from);
        if (!frame()) return false;
        for (int i = 1; i <= n; ++i) {
            touch('m', 0, Vec2::lerp(from, to, float(i) / float(n)));
            if (!frame()) return false;
        }
        touch('u', 0, to);
        return frame();
    }

    // A finger that wanders and stays down until a lift, a quiet period or a route.
    bool hangFinger() {
        int id = uniform(1, 4);
        Vec2 p = anywhere();
        note("hang " + std::to_string(id) + " " + fmtPoint(p));
        touch('d', id, p);
        if (!frame()) return false;
        for (int i = uniform(0, 10); i > 0; --i) {
            touch('m', id, anywhere());
            if (!frame()) return false;
        }
        if (std::find(fingersDown.begin(), fingersDown.end(), id) == fingersDown.end()) fingersDown.push_back(id);
        return true;
    }
    bool lift() {
        note("lift " + std::to_string(fingersDown.size()));
        liftFingers();
        return frame();
    }

    bool multiTouch() {
        std::vector<Vec2> targets = touchTargets();
        int n = uniform(2, 4);
        std::vector<Vec2> at;
        for (int i = 0; i < n; ++i) at.push_back(!targets.empty() && chance(0.5f) ? pick(targets) : anywhere());
        note("multi " + std::to_string(n));
        for (int i = 0; i < n; ++i) touch('d', 10 + i, at[size_t(i)]);
        if (!frame()) return false;
        for (int step = uniform(0, 8); step > 0; --step) {
            for (int i = 0; i < n; ++i) touch('m', 10 + i, at[size_t(i)] + Vec2(unit() * 40 - 20, unit() * 40 - 20));
            if (!frame()) return false;
        }
        // Fingers lift together or one by one, frames apart.
        for (int i = 0; i < n; ++i) {
            touch('u', 10 + i, at[size_t(i)]);
            if (chance(0.5f) && !frame()) return false;
        }
        return frame();
    }

    bool back() {
        note("back");
        eng::InputQueue::get().keyReleased(eng::KeyCode::Back);
        return frame();
    }
    // Twice in one frame, then once more in the next.
    bool backTwice() {
        note("back-twice");
        eng::InputQueue::get().keyReleased(eng::KeyCode::Back);
        eng::InputQueue::get().keyReleased(eng::KeyCode::Back);
        if (!frame()) return false;
        eng::InputQueue::get().keyReleased(eng::KeyCode::Back);
        return frame();
    }
    bool toggleBackground() {
        if (inBackground) {
            note("foreground");
            foreground();
        } else {
            note("background");
            background();
        }
        return frame();
    }

    bool someHostCallback() {
        const NamedCallback& cb = pick(callbacks());
        note(std::string("host ") + cb.name);
        hostCallback(cb);
        return frame();
    }
    bool rewardTwice() {
        note("host myCppFunction twice");
        hostCallback(callbacks()[0]);
        hostCallback(callbacks()[0]);
        return frame();
    }
    bool someHostCallbackDuringFrame() {
        const NamedCallback& cb = pick(callbacks());
        note(std::string("host-during-frame ") + cb.name);
        return hostCallbackDuringFrame(cb);
    }
    bool toggleConnectivity() {
        online = !online;
        note(online ? "online" : "offline");
        host().setOnline(online);
        return frame();
    }
    bool waitFrames() {
        int n = uniform(1, 120);
        note("wait " + std::to_string(n));
        return frames(n);
    }
    bool endGame() {
        note("host endGame");
        host().channel().deliverFromOtherThread(HostCallbacks::endGame);
        return frame();
    }
    // Rasterises whatever is on screen now, as a screenshot would.
    bool picture() {
        note("picture");
        if (SDL_Surface* s = driver->renderer().capture()) SDL_FreeSurface(s);
        return true;
    }

    // Where a child's finger goes: on what takes touches, or on a picture, or anywhere.
    Vec2 somewhere() {
        std::vector<Vec2> sprites;
        std::vector<Vec2> targets = touchTargets(&sprites);
        if (!targets.empty() && chance(0.4f)) return pick(targets);
        if (!sprites.empty() && chance(0.5f)) return pick(sprites);
        return anywhere();
    }
    Vec2 near(Vec2 p) { return p + Vec2(unit() * 60 - 30, unit() * 60 - 30); }

    // A second finger while the first holds something, two fingers down in one event, or a touch the
    // system cancels: one finger must hold one thing, and a cancel must end like a lift.
    bool twoFingers() {
        const int first = 20, second = 21;
        Vec2 a = somewhere(), b = somewhere();
        auto moveBoth = [&](int frames, bool withSecond) {
            for (int i = 0; i < frames; ++i) {
                touch('m', first, a = near(a));
                if (withSecond) touch('m', second, b = near(b));
                if (!frame()) return false;
            }
            return true;
        };
        switch (uniform(0, 2)) {
        case 0:
            note("second-finger " + fmtPoint(a) + " " + fmtPoint(b));
            touch('d', first, a);
            if (!frame() || !moveBoth(uniform(1, 8), false)) return false;
            touch('d', second, b);
            if (!frame() || !moveBoth(uniform(1, 8), true)) return false;
            touch('u', chance(0.5f) ? second : first, chance(0.5f) ? a : b);
            if (!frame()) return false;
            touch('u', first, a), touch('u', second, b);  // the one still down; the other's is unheard
            return frame();
        case 1:
            note("two-down " + fmtPoint(a) + " " + fmtPoint(b));
            touch('d', first, a), touch('d', second, b);
            if (!frame() || !moveBoth(uniform(0, 8), true)) return false;
            touch('u', first, a), touch('u', second, b);
            return frame();
        default: {
            const bool both = chance(0.5f);
            note(std::string("cancel ") + (both ? "with a second finger " : "") + fmtPoint(a));
            touch('d', first, a);
            if (both) touch('d', second, b);
            if (!frame() || !moveBoth(uniform(0, 8), both)) return false;
            touch('c', first, a);
            if (both) touch(chance(0.5f) ? 'c' : 'u', second, b);
            return frame();
        }
        }
    }

    bool route() {
        // Looking a count up creates it as 0, so a screen never played ranks lowest. If Bath and
        // Garden both stand at 0 and the others are higher, Bath is chosen, being earlier in
        // kRoutes.
        const char* to = *std::min_element(std::begin(kRoutes), std::end(kRoutes), [&](const char* a, const char* b) {
            return rep.screenEvents[a] < rep.screenEvents[b];
        });
        const Entry& e = tourEntry(to);
        note(std::string("route ") + e.name);
        liftFingers();
        if (inBackground) foreground();
        e.go();
        return frame();
    }

    // --- checks after every event -------------------------------------------------------------------
    // Every asset asked for is there and readable, but for those broken on purpose and those a
    // broken file names in its damage.
    bool checkAssets() {
        for (const std::string& file : eng::FileUtils::get().missingAssets()) {
            if (!broken || !(broken->isBroken(file) || broken->namedByBroken(file)))
                return fail("missing asset " + file);
            // The same list is walked after every event, so the set makes a refused file count
            // once per launch and not once per check.
            if (refusedThisLaunch.insert(file).second) ++rep.refusedAssets;
        }
        return true;
    }

    bool checkAfterEvent() {
        if (!checkAssets() || !checkTouches()) return false;
        if (eng::Director::get().hasEnded()) return true;
        if (!checkScene()) return false;
        long nodes = static_cast<long>(driver->nodeCount());
        rep.maxSceneNodes = std::max(rep.maxSceneNodes, nodes);
        if (nodes > opt.maxSceneNodes)
            return fail(eng::sceneClassName(eng::Director::get().getRunningScene()) + " holds " +
                        std::to_string(nodes) + " nodes, more than " + std::to_string(opt.maxSceneNodes));
        for (const std::string& key : granted)
            if (!eng::SettingsStore::get().getBoolForKey(key)) return fail("the rewarded item " + key + " was lost");
        return true;
    }

    // What the store holds must be what its file holds: read everything, read the file again, compare.
    std::map<std::string, StoredValue> snapshot(const std::set<std::string>& keys) {
        std::map<std::string, StoredValue> out;
        auto& store = eng::SettingsStore::get();
        for (const std::string& k : keys) {
            StoredValue v;
            v.present = store.hasKey(k);
            v.b = store.getBoolForKey(k);
            v.i = store.getIntegerForKey(k);
            out[k] = v;
        }
        return out;
    }
    bool checkSettingsReadBack() {
        auto& store = eng::SettingsStore::get();
        // The local `keys` hides the namespace of that name, hence the `::keys` in the loop below.
        std::set<std::string> keys(std::begin(kKnownKeys), std::end(kKnownKeys));
        for (int i = 0; i < kVideoItems; ++i) keys.insert(::keys::videoKey(i));
        keys.insert(granted.begin(), granted.end());
        std::string path = store.filePath();
        // With no file written yet, only the known, video and granted keys are compared.
        if (fs::exists(path)) {
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            // Parsing is told not to throw, so broken text comes back as a discarded value and is
            // reported as a failure with the file's path.
            nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
            if (doc.is_discarded() || !doc.is_object()) return fail("the settings file " + path + " is broken");
            // Only the names are taken from the file, so that settings missing from the lists
            // above are compared too.
            for (auto& [k, v] : doc.items()) keys.insert(k);
        }
        // Must be taken before reload() replaces what the store holds. A key with 40 in memory and
        // 30 in the file reads 40 before and 30 after, and fails.
        auto before = snapshot(keys);
        store.reload();
        auto after = snapshot(keys);
        for (auto& [k, v] : before)
            if (!(after[k] == v)) return fail("the setting " + k + " did not read back as it was written");
        return true;
    }

    // --- two rounds through every screen -----------------------------------------------------------------
    bool tour(int round) {
        note("tour " + std::to_string(round));
        liftFingers();
        if (inBackground) foreground();
        for (const Entry& e : kTour) {
            // An earlier screen may have ended the game, so it is launched again before the next
            // jump.
            if (eng::Director::get().hasEnded() && !launch()) return false;
            e.go();
            if (!frames(kTourFramesPerScreen) || !checkAssets()) return false;
        }
        if (!frames(kTourSettleFrames)) return false;
        // Objects waiting for their release would still count as alive, so the pool is emptied
        // before the counts are read.
        eng::AutoreleasePool::drain();
        // Round 0 only warms up: what the game loads once and keeps is in place after it and is
        // not taken for growth. Rounds 1 and 2 are stored at 0 and 1.
        if (round > 0) {
            rep.tourNodes[round - 1] = eng::Node::liveNodes();
            rep.tourObjects[round - 1] = eng::Ref::liveObjects();
        }
        return true;
    }

    // A screen the random events never get to is one the soak never tested. The share scales with
    // the run, which must be long enough to route to every screen once (2,800 events): a short CI
    // run of 3,000 asks 6 of each, a long one of 50,000 asks 100. Broken assets may leave a button
    // with nothing to tap, so then the screens behind it owe no share.
    bool checkEveryScreenPlayed() {
        if (opt.eventsPerScreenEvery <= 0 || opt.brokenAssets || rep.events < kRouteEvery * long(std::size(kRoutes)))
            return true;
        // Whole division, so with eventsPerScreenEvery at 500 a run of 3,400 events still asks 6
        // of each screen.
        long least = rep.events / opt.eventsPerScreenEvery;
        std::string shortOf;
        // All the screens that fall short are gathered into one message. A screen never played
        // gets a 0 entry here and so shows up in the summary.
        for (const std::string& name : screenNames())
            if (rep.screenEvents[name] < least)
                shortOf += (shortOf.empty() ? "" : ", ") + name + " got " + std::to_string(rep.screenEvents[name]);
        if (shortOf.empty()) return true;
        return fail(shortOf + " of " + std::to_string(rep.events) + " random events, fewer than " +
                    std::to_string(least));
    }

    // --- the whole run ----------------------------------------------------------------------------------
    void run() {
        dataDir = opt.dataDir;
        if (dataDir.empty()) {
            std::string pattern = (fs::temp_directory_path() / "twins-monkey-XXXXXX").string();
            // mkdtemp writes the name it chose over the X's in `pattern`, which is why it gets the
            // string's own buffer.
            if (mkdtemp(pattern.data())) dataDir = pattern, ownDataDir = true;
        }
        // Later paths are made by plain appending, as in "pictures", so the slash has to be there.
        if (!dataDir.empty() && dataDir.back() != '/') dataDir += '/';
        if (opt.brokenAssets) broken = std::make_unique<BrokenAssets>(dataDir + "broken-assets");
        // Host callbacks log from their own threads.
        logSink = eng::addLogSink([this](bool error, const std::string& line) {
            std::lock_guard<std::mutex> lock(errorMutex);
            if (error && rep.errorLines.size() < kMaxErrorLines) rep.errorLines.insert(line);
        });
        // An exception becomes an ordinary failure, so the report with its seed and recent events
        // still reaches the caller.
        try {
            runEvents();
        } catch (const std::exception& e) {
            fail(std::string("exception: ") + e.what());
        } catch (...) {
            fail("an exception that is not a std::exception");
        }
        // The last launch is ended even after a failure, as its frames are added there; after a
        // clean run this is also where its settings and leaks are checked.
        if (driver) {
            try {
                shutDown();
            } catch (const std::exception& e) {
                fail(std::string("exception while ending: ") + e.what());
            }
        }
        // Kept until the game has ended, so errors logged on the way out are collected, and
        // removed before this object goes, since the sink holds a pointer to it.
        eng::removeLogSink(logSink);
        rep.frames = framesBeforeLaunch;
        // The high-water mark belongs to the whole process, so anything that ran in it before this
        // run counts as well.
        rep.peakResidentKb = residentKb("VmHWM:");
        // Its folder lies inside the data folder and goes first; when the data folder was given by
        // the caller, this is the only part removed.
        broken.reset();
        if (ownDataDir) {
            std::error_code ec;
            fs::remove_all(dataDir, ec);
        }
    }

    void runEvents() {
        if (!launch()) return;
        for (event = 0; event < opt.events && rep.ok; ++event) {
            // Launching again does not use up an event: the same index is then played in the new
            // launch.
            if (eng::Director::get().hasEnded()) {
                note("relaunch");
                if (!launch()) return;
            }
            // Brings lastSceneName up to date first, so the event is credited to the screen it
            // starts on, not to one it leads to.
            if (!checkScene()) return;
            if (!lastSceneName.empty()) ++rep.screenEvents[lastSceneName];
            // Routes fall on events 199, 399 and so on, and quiet spells on multiples of
            // quietEvery, never on event 0. If both fall on the same event, the quiet spell wins.
            bool ok = (opt.quietEvery > 0 && event > 0 && event % opt.quietEvery == 0) ? quietPeriod()
                      : event % kRouteEvery == kRouteEvery - 1                         ? route()
                                                                                       : play();
            if (afterEvent) afterEvent(event);
            if (!ok || !checkAfterEvent()) return;
            // Counts only events that passed their checks: a failure at event 41 leaves 41 here,
            // for events 0 to 40.
            ++rep.events;
            if (opt.progressEvery > 0 && (event + 1) % opt.progressEvery == 0)
                std::fprintf(stderr, "monkey: seed %llu: %ld events, %ld frames\n",
                             static_cast<unsigned long long>(opt.seed), event + 1,
                             framesBeforeLaunch + eng::Director::get().getFrameCount());
        }
        if (!checkEveryScreenPlayed() || !opt.tourRounds) return;
        if (eng::Director::get().hasEnded() && !launch()) return;
        // Three rounds in all, the first a warm-up and the other two compared below.
        for (int round = 0; round <= 2 && rep.ok; ++round)
            if (!tour(round)) return;
        // Only growth fails: 120 nodes after both rounds pass, and so do 120 then 118, but 120
        // then 121 do not.
        if (rep.ok && (rep.tourNodes[1] > rep.tourNodes[0] || rep.tourObjects[1] > rep.tourObjects[0]))
            fail("memory grew across two rounds of the same screens: nodes " + std::to_string(rep.tourNodes[0]) +
                 " -> " + std::to_string(rep.tourNodes[1]) + ", objects " + std::to_string(rep.tourObjects[0]) +
                 " -> " + std::to_string(rep.tourObjects[1]));
    }
};

Monkey::Monkey(Options options) : options_(std::move(options)) {}

Monkey::Report Monkey::run() {
    // Each call starts from a fresh Impl, so calling again with the same options begins the same
    // seed anew. afterEvent is copied here and must be set before the call.
    Impl impl(options_);
    impl.afterEvent = afterEvent;
    impl.run();
    return impl.rep;
}

std::string Monkey::Report::summary() const {
    std::ostringstream o;
    o << "monkey seed " << seed << ": " << (ok ? "ok" : "FAILED") << ", " << events << " events, " << frames
      << " frames, " << launches << " launches, " << quietChecks << " quiet checks, at most " << maxSceneNodes
      << " nodes in a scene, peak resident " << peakResidentKb << " kB\n";
    o << "  tour rounds: nodes " << tourNodes[0] << " / " << tourNodes[1] << ", objects " << tourObjects[0] << " / "
      << tourObjects[1] << "\n  screens:";
    for (auto& [name, n] : sceneVisits) o << " " << name << "=" << n;
    o << "\n  random events per screen:";
    for (auto& [name, n] : screenEvents) o << " " << name << "=" << n;
    o << "\n  events:";
    for (auto& [name, n] : eventCounts) o << " " << name << "=" << n;
    o << "\n";
    // This part and the logged errors appear only when there is something to tell, so a plain run
    // gives a short report.
    if (brokenFiles > 0)
        o << "  broken assets: " << brokenFiles << " files replaced over " << launches << " launches, " << refusedAssets
          << " of them refused when asked for\n";
    if (!errorLines.empty()) {
        o << "  logged errors (" << errorLines.size() << " distinct):\n";
        for (auto& l : errorLines) o << "    " << l << "\n";
    }
    if (!ok) {
        // The replay line gives the events asked for, not those played, along with the seed.
        // Options that change the play, such as broken assets or varied screen sizes, have to
        // match the failed run as well.
        o << "  FAILURE at event " << failedEvent << ": " << failure << "\n  replay: twins --monkey " << requested
          << " --seed " << seed << "\n  the events before it:\n";
        for (auto& e : recentEvents) o << "    " << e << "\n";
    }
    return o.str();
}
