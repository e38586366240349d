#pragma once
// The monkey: plays the whole game headless with a seeded stream of what small children and phones
// do to it (taps and drags anywhere, fingers that never lift, several fingers, the back key, the
// app sent away and back, host answers at any moment and from other threads, the network coming and
// going) and checks after every event that nothing went wrong. The same seed plays the same game,
// so a failure names its seed and the index of the event that showed it, and a replay stops there.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace eng {
class Scene;
}

class Monkey {
public:
    struct Options {
        uint64_t seed = 1;
        long events = 1000;
        // Where the game keeps its settings across the monkey's relaunches; empty: a fresh
        // temporary folder, removed afterwards.
        std::string dataDir;
        // A quiet period: this many frames with no event, after which the running screen must take
        // touches again. Longer than every wait a screen builds in (story cards, fades, bursts).
        int quietFrames = 60 * 10;
        // How often (in events) a quiet period is forced.
        int quietEvery = 250;
        // More nodes than this in the running scene is a runaway.
        long maxSceneNodes = 4000;
        // Two rounds through every screen at the end; the second must not leave more behind.
        bool tourRounds = true;
        // Host callbacks also on a thread that runs while a frame runs (the rest are delivered on a
        // thread of their own between frames, which keeps a replay exact). A grant racing a frame
        // may land a frame earlier or later, so such runs replay to within a frame.
        bool concurrentCallbacks = true;
        // Each launch on a screen size of its own (else always 1024 x 768).
        bool screenSizes = true;
        // Progress lines every so many events (0: none).
        long progressEvery = 0;
        // Every screen must get at least one random event in each this many (100 in a run of
        // 50,000), in a run long enough to route to each screen once (2,800); 0: not checked.
        long eventsPerScreenEvery = 500;
        // At each launch this share of the build's assets is replaced by broken versions (empty,
        // cut short, garbage; particle files also by ones that end by themselves). An asset may
        // then be unreadable, but only one that was broken; screens then owe no share of events.
        bool brokenAssets = false;
        double brokenShare = 0.1;
    };

    struct Report {
        bool ok = true;
        uint64_t seed = 0;
        long requested = 0;                     // events asked for: a replay asks for as many
        long failedEvent = -1;                  // index of the event after which a check failed
        std::string failure;                    // what failed
        std::vector<std::string> recentEvents;  // the last events before the failure, oldest first
        long events = 0, frames = 0, launches = 0, quietChecks = 0;
        long maxSceneNodes = 0;
        std::map<std::string, long> sceneVisits;   // arrivals per screen class
        std::map<std::string, long> screenEvents;  // random events each screen got
        std::map<std::string, long> eventCounts;   // per kind of event
        std::set<std::string> errorLines;          // distinct logged errors (findings to read)
        long tourNodes[2] = {0, 0}, tourObjects[2] = {0, 0};
        long peakResidentKb = 0;
        long brokenFiles = 0;    // assets replaced by broken versions, over all launches
        long refusedAssets = 0;  // of those, ones the game asked for and could not use
        std::string summary() const;
    };

    // The class names of the screens the game can show (the scene journal's names).
    static const std::vector<std::string>& screenNames();

    explicit Monkey(Options options);
    Report run();

    // A hook for the monkey's own tests: called after each event, before the checks, so a test can
    // break the game on purpose and see that the monkey notices.
    std::function<void(long event)> afterEvent;

private:
    struct Impl;
    Options options_;
};
