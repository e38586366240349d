// Every switch a player makes, tapped through headless at 1024 x 768: the title's Play, each of
// the menu's eight bubbles and the way back to the menu (the launch itself is not a frame). Frames
// are paced at 60 a second of real time, as a player's are, so what is decoded ahead has the time
// the game gives it. Reports the frame thread's CPU time of the longest frame and the 99th
// percentile over the run (wall time too), and, once, the texture bytes (decoded ahead included)
// and the process's resident memory on every screen; a second run switches menu <-> bath 100
// times and reports the resident memory at the start and the end. SWITCH_SLOWEST=1 prints the
// eight slowest frames with the pictures each decoded on the spot.
// A third run plays the scripted play-throughs (tests/scripts/) and reports, for every switch made
// from inside an activity and every treatment pop-up's opening, the longest frame around it and
// the pictures decoded on the frame thread in it, and the texture bytes a second later. Those frames are paced only
// while something runs beside them (a decode ahead, a fade), so the long waits of a play-through do not take real time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "activities/doctor/Doctor.h"
#include "activities/doctor/DoctorAlertBoy.h"
#include "activities/doctor/DoctorAlertGirl.h"
#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/input/input_queue.h"
#include "engine/render/image_preloader.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/testing/driver.h"
#include "engine/testing/script.h"
#include "tests/support/script_hooks.h"

using namespace eng;

namespace {
double nowMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double rssMb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double textureMb() {
    return double(TextureCache::get().pixelBytes() + TextureCache::get().rendererBytes() +
                  ImagePreloader::get().readyBytes()) /
           (1 << 20);
}

class Tour {
public:
    explicit Tour(bool paced) : driver_({1024, 768}), paced_(paced) { setLogEcho(false); }
    std::vector<double> cpu, wall;
    std::vector<long> decodes;  // pictures decoded on the frame thread, by frame
    // Paces a frame only while a decode ahead or a fade runs (else the game does nothing that real
    // time would change).
    bool pacedWhenBusy = false;

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            next_ += std::chrono::microseconds(16667);
            if (pacedWhenBusy) {
                const bool busy = !ImagePreloader::get().idle() || Director::get().isInTransition();
                if (!busy || !wasBusy_) next_ = std::chrono::steady_clock::now() + std::chrono::microseconds(16667);
                if (busy) std::this_thread::sleep_until(next_);
                wasBusy_ = busy;
            } else if (paced_) {
                std::this_thread::sleep_until(next_);
            }
            double c0 = nowMs(CLOCK_THREAD_CPUTIME_ID), w0 = nowMs(CLOCK_MONOTONIC);
            long d0 = TextureCache::get().decodedOnTheSpot();
            driver_.step();
            decodes.push_back(TextureCache::get().decodedOnTheSpot() - d0);
            cpu.push_back(nowMs(CLOCK_THREAD_CPUTIME_ID) - c0);
            wall.push_back(nowMs(CLOCK_MONOTONIC) - w0);
        }
    }
    void seconds(float s) { frames(int(s * 60 + 0.5f)); }
    // Down and up on the picture made from `file`, each in a timed frame.
    bool tap(const std::string& file) {
        Node* n = driver_.findIf([&](Node* node) {
            auto* s = dynamic_cast<Sprite*>(node);
            return s && s->getFileName() == file;
        });
        if (!n) return false;
        Vec2 p = Driver::worldCenter(n);
        InputQueue::get().touchDown(0, p);
        frames(1);
        InputQueue::get().touchUp(0, p);
        frames(1);
        return true;
    }
    // A switch the game makes inside a frame (the drawer's home button), timed as that frame.
    void inFrame(void (*fn)()) {
        Director::get().performInFrameThread(fn);
        frames(1);
    }
    std::string screen() const { return sceneClassName(driver_.scene()); }
    Driver& driver() { return driver_; }

private:
    Driver driver_;
    bool paced_;
    bool wasBusy_ = false;
    std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

void BM_Switches_Tour(benchmark::State& state) {
    bool printed = false;
    for (auto _ : state) {
        Tour t(true);
        std::vector<std::pair<std::string, double>> bytes, rss;
        auto note = [&] { bytes.push_back({t.screen(), textureMb()}), rss.push_back({t.screen(), rssMb()}); };
        resetGlobals();
        ScreenManager::onSplash();
        t.seconds(3);
        note();
        if (!t.tap("play_btn.png")) state.SkipWithError("no Play on the title");
        t.seconds(3);
        note();
        for (int k = 1; k <= 8; ++k) {
            if (!t.tap("BT_Level_Select_" + std::to_string(k) + ".png")) state.SkipWithError("a bubble is missing");
            t.seconds(4);
            if (t.screen() == "LevelSelect") std::printf("bubble %d did not open its activity\n", k);
            note();
            t.inFrame(ScreenManager::onLevelSelect);
            t.seconds(2);
            note();
        }
        state.counters["max_cpu_ms"] = *std::max_element(t.cpu.begin(), t.cpu.end());
        const long longest = long(std::max_element(t.cpu.begin(), t.cpu.end()) - t.cpu.begin());
        state.counters["decodes_in_longest"] = double(t.decodes[std::size_t(longest)]);
        if (std::getenv("SWITCH_SLOWEST")) {
            std::vector<std::size_t> order(t.cpu.size());
            for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
            std::sort(order.begin(), order.end(), [&](auto a, auto b) { return t.cpu[a] > t.cpu[b]; });
            for (std::size_t i = 0; i < 8 && i < order.size(); ++i)
                std::printf("frame %zu: %.2f ms, %ld decoded on the spot\n", order[i], t.cpu[order[i]],
                            t.decodes[order[i]]);
        }
        state.counters["p99_cpu_ms"] = percentile(t.cpu, 0.99);
        state.counters["max_wall_ms"] = *std::max_element(t.wall.begin(), t.wall.end());
        state.counters["p99_wall_ms"] = percentile(t.wall, 0.99);
        if (!printed) {
            printed = true;
            std::printf("screen            texture MB   RSS MB\n");
            for (std::size_t i = 0; i < bytes.size(); ++i)
                std::printf("  %-16s %9.1f %8.1f\n", bytes[i].first.c_str(), bytes[i].second, rss[i].second);
        }
    }
}

void BM_Switches_MenuBath100(benchmark::State& state) {
    for (auto _ : state) {
        Tour t(false);  // memory only: no need to wait
        resetGlobals();
        ScreenManager::onLevelSelect();
        t.seconds(1);
        double start = 0;
        for (int i = 0; i < 100; ++i) {
            t.inFrame(ScreenManager::onBath);
            t.seconds(0.5f);
            t.inFrame(ScreenManager::onLevelSelect);
            t.seconds(0.5f);
            if (i == 0) start = rssMb();
        }
        state.counters["rss_first_mb"] = start;
        state.counters["rss_last_mb"] = rssMb();
        state.counters["texture_mb"] = textureMb();
    }
}
std::string readScript(const std::string& name) {
    std::ifstream in(std::string(SCRIPTS_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each play-through, from the title; what is reported is what happens inside the activities.
const char* const kPlaythroughs[] = {
    "diaper_playthrough.txt",   "playroom_playthrough.txt",
    "painting_playthrough.txt", "garden_trampoline_playthrough.txt",
    "dressup_playthrough.txt",  "room_playthrough.txt",
    "doctor_playthrough.txt",
};

struct Moment {
    std::string what;
    std::size_t frame;  // the first frame of the new screen, or the pop-up's opening frame
};

void BM_Switches_InActivities(benchmark::State& state) {
    char dir[] = "/tmp/twins-bench-XXXXXX";
    if (mkdtemp(dir)) FileUtils::get().setWritablePath(dir);
    for (auto _ : state) {
        std::printf(
            "in the activities            longest frame CPU ms   decoded on the frame thread   "
            "texture MB a second on\n");
        double worst = 0;
        for (const char* name : kPlaythroughs) {
            // SWITCH_SCRIPT=garden plays only the play-throughs whose names hold it (for a profile).
            if (const char* only = std::getenv("SWITCH_SCRIPT"); only && !std::strstr(name, only)) continue;
            ScriptParse script = parseScript(readScript(name));
            if (!script.ok()) {
                state.SkipWithError(("cannot read " + std::string(name)).c_str());
                return;
            }
            Tour t(false);
            t.pacedWhenBusy = true;
            resetGlobals();
            ScreenManager::onSplash();
            std::vector<Moment> moments;
            std::string last = t.screen();
            bool popupShown = false;
            ScriptHooks hooks = scriptInputHooks();
            std::vector<double> mb;  // texture bytes after each frame
            hooks.step = [&] {
                t.frames(1);
                mb.push_back(textureMb());
                const std::string now = t.screen();
                if (now != last && last != "Splash" && last != "LevelSelect" && now != "LevelSelect")
                    moments.push_back({last + " -> " + now, t.cpu.size() - 1});
                last = now;
                Node* close = t.driver().find("treatmentClose");
                if (close && !popupShown) {
                    Node* p = close;
                    while (p && !dynamic_cast<TreatmentPopup*>(p)) p = p->getParent();
                    const bool boy = dynamic_cast<DoctorAlertBoy*>(p) != nullptr;
                    moments.push_back({std::string(boy ? "DoctorAlertBoy " : "DoctorAlertGirl ") +
                                           std::to_string(boy ? DoctorAlertIndex : DoctorAlertIndex1) + " opens",
                                       t.cpu.size() - 1});
                }
                popupShown = close != nullptr;
            };
            playScript(script.commands, hooks, {1024, 768});
            // A switch's cost falls in the frames that see it coming (a save, a tap, the set-up
            // of the next screen inside it) up to the new screen's first frames.
            for (const Moment& m : moments) {
                const std::size_t from = m.frame > 60 ? m.frame - 60 : 0, to = std::min(t.cpu.size(), m.frame + 30);
                std::size_t at = from;
                for (std::size_t i = from; i < to; ++i)
                    if (t.cpu[i] > t.cpu[at]) at = i;
                worst = std::max(worst, t.cpu[at]);
                const std::size_t settled = std::min(mb.size() - 1, m.frame + 60);  // a second on, the fade over
                std::printf("  %-44s %8.2f %10ld %10.1f\n", m.what.c_str(), t.cpu[at], t.decodes[at], mb[settled]);
            }
        }
        state.counters["max_cpu_ms"] = worst;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
}  // namespace

BENCHMARK(BM_Switches_Tour)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Switches_MenuBath100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Switches_InActivities)->Unit(benchmark::kMillisecond)->Iterations(1);
