// The monkey's checks, each shown to catch the fault it is there for: a test breaks the game on
// purpose after some event and the run must stop there, naming that event.
#include "app/testing/Monkey.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/frame/ScreenManager.h"
#include "app/host/AdmobHelper.h"
#include "engine/base/files.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/node/node.h"
#include "engine/render/sprite.h"
#include "engine/settings/settings_store.h"
#include "engine/testing/driver.h"
#include "engine/testing/script.h"
#include "engine/ui/menu.h"
#include "engine/ui/modal.h"

using namespace eng;

namespace {

class Intruder : public Layer {};

// A page that never tells the dispatcher it is up, so the screen beneath it goes on taking touches.
class SilentPage : public ModalLayer {
public:
    bool isPage() const override { return true; }
    void onEnter() override { Layer::onEnter(); }
    void onExit() override { Layer::onExit(); }
};

Monkey::Options shortRun(uint64_t seed = 3) {
    Monkey::Options o;
    o.seed = seed;
    o.events = 200;
    o.quietEvery = 50;
    o.quietFrames = 600;
    o.tourRounds = false;
    o.concurrentCallbacks = false;
    return o;
}

void forEveryNode(const std::function<void(Node*)>& fn) {
    if (Scene* s = Director::get().getRunningScene()) s->forEachDescendant(fn);
}

struct Fault {
    const char* name;
    long at;  // the event after which the game is broken
    std::function<void()> breakIt;
    const char* expected;          // part of the failure message
    bool everyEventAfter = false;  // broken again after every later event
    long expectedEvent = -1;       // -1: the event it was broken at; 0: a quiet check after it
};

}  // namespace

TEST(Monkey, EveryCheckStopsTheRunAtTheEventThatBrokeTheGameAndNamesIt) {
    const Fault faults[] = {
        {"a scene that is no screen", 12,
         [] {
             Scene* s = Scene::create();
             s->addChild(make<Intruder>());
             Director::get().replaceScene(s);
             Director::get().mainLoop(Driver::kFrame);  // the replacement takes effect at a frame
         },
         "Intruder, which is not one of the game's screens"},
        {"a runaway scene", 20,
         [] {
             Node* heap = Node::create();
             for (int i = 0; i < 5000; ++i) heap->addChild(Node::create());
             Director::get().getRunningScene()->addChild(heap);
         },
         "nodes, more than"},
        {"a missing picture", 7, [] { Director::get().getRunningScene()->addChild(Sprite::create("no_such_art.png")); },
         "missing asset no_such_art.png"},
        {"input switched off for good", 60,
         [] {
             EventDispatcher::get().forEachListener([](EventListener* l) { l->setEnabled(false); });
             forEveryNode([](Node* n) {
                 if (auto* m = dynamic_cast<Menu*>(n)) m->setEnabled(false);
             });
         },
         // A screen may heal it in the quiet frames (a story card closing hands input back), so
         // the run stops at one of the quiet checks after the break, whichever screen it is on.
         "takes touches after 600 quiet frames", true, 0},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        Monkey m(shortRun());
        m.afterEvent = [&](long event) {
            if (event == f.at || (f.everyEventAfter && event > f.at)) f.breakIt();
        };
        Monkey::Report r = m.run();
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.failure.find(f.expected), std::string::npos) << r.failure;
        if (f.expectedEvent == 0) {
            EXPECT_GT(r.failedEvent, f.at) << r.failure;
            EXPECT_EQ(r.failedEvent % shortRun().quietEvery, 0) << r.failure;
        } else {
            EXPECT_EQ(r.failedEvent, f.expectedEvent >= 0 ? f.expectedEvent : f.at) << r.failure;
        }
        EXPECT_NE(r.summary().find("--seed 3"), std::string::npos) << "the report says how to replay";
        EXPECT_EQ(Node::liveNodes(), 0) << "the monkey leaves nothing of the game behind";
        FileUtils::get().clearMissingAssets();
    }
}

TEST(Monkey, AGrantTheStoreLosesIsCaught) {
    Monkey::Options o = shortRun(5);
    Monkey m(o);
    bool granted = false;
    m.afterEvent = [&](long) {
        // Once a video was reported, take its grant away behind the game's back.
        if (!granted && SettingsStore::get().getBoolForKey("V4VC_VideoAdd")) {
            granted = true;
            SettingsStore::get().deleteValueForKey("V4VC_VideoAdd");
        }
    };
    Monkey::Report r = m.run();
    ASSERT_TRUE(granted) << "seed 5 reports no rewarded video in 200 events; pick another seed";
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.failure.find("V4VC_VideoAdd was lost"), std::string::npos) << r.failure;
}

TEST(Monkey, TheSameSeedPlaysTheSameGameAndAFailureReplaysAtTheSameEvent) {
    Monkey::Report a = Monkey(shortRun(11)).run(), b = Monkey(shortRun(11)).run();
    EXPECT_TRUE(a.ok) << a.summary();
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.sceneVisits, b.sceneVisits);
    EXPECT_EQ(a.eventCounts, b.eventCounts);

    auto failing = [] {
        Monkey m(shortRun(11));
        m.afterEvent = [](long) {
            if (Scene* s = Director::get().getRunningScene();
                s && s->getChildrenCount() && Director::get().getFrameCount() > 900)
                s->addChild(Sprite::create("late_missing_art.png"));
        };
        Monkey::Report r = m.run();
        FileUtils::get().clearMissingAssets();
        return r;
    };
    Monkey::Report f1 = failing(), f2 = failing();
    EXPECT_FALSE(f1.ok);
    EXPECT_GT(f1.failedEvent, 0);
    EXPECT_EQ(f1.failedEvent, f2.failedEvent);
    EXPECT_EQ(f1.recentEvents, f2.recentEvents);
}

TEST(Monkey, ARunReachesEveryScreenAndTwoToursLeaveTheSameBehind) {
    Monkey::Options o = shortRun(2);
    o.events = 600;
    o.tourRounds = true;
    Monkey::Report r = Monkey(o).run();
    EXPECT_TRUE(r.ok) << r.summary();
    for (const std::string& name : Monkey::screenNames()) EXPECT_GT(r.sceneVisits[name], 0) << name;
    EXPECT_GT(r.tourObjects[0], 0);
    EXPECT_EQ(r.tourObjects[0], r.tourObjects[1]);
    EXPECT_GT(r.launches, 0);
    EXPECT_GT(r.quietChecks, 0);
}

TEST(Monkey, AnythingTheGameLeavesAliveWhenItEndsIsCaught) {
    Node* kept = nullptr;
    Monkey m(shortRun(7));
    m.afterEvent = [&](long event) {
        if (event != 40) return;
        kept = Node::create();
        kept->retain();  // a node something forgot to let go of
    };
    Monkey::Report r = m.run();
    ASSERT_NE(kept, nullptr);
    kept->release();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.failure.find("1 nodes still alive after the game ended"), std::string::npos) << r.failure;
    EXPECT_EQ(Node::liveNodes(), 0);
}

TEST(Monkey, AScreenThatGetsTooFewOfTheRandomEventsFailsTheRun) {
    // The garden sends every child straight back to the menu: in a run of 3,000 events, which
    // asks 6 of each screen, it gets fewer. (The CI runs of the same length show the game as it is
    // passes.)
    Monkey::Options o = shortRun(2);
    o.events = 3000;
    Monkey m(o);
    m.afterEvent = [](long) {
        if (sceneClassName(Director::get().getRunningScene()) != "Garden") return;
        ScreenManager::onLevelSelect();
        Director::get().mainLoop(Driver::kFrame);
    };
    Monkey::Report r = m.run();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedEvent, o.events);
    EXPECT_NE(r.failure.find("Garden got 0"), std::string::npos) << r.failure;
    EXPECT_NE(r.failure.find(" of 3000 random events, fewer than 6"), std::string::npos) << r.failure;
    EXPECT_NE(r.summary().find("random events per screen: Alphabet_Puzzle="), std::string::npos) << r.summary();
}

TEST(Monkey, BrokenAssetsAreForgivenAsUnreadableButNoOtherMissingFileIs) {
    Monkey::Options o = shortRun(4);
    o.brokenAssets = true;
    o.brokenShare = 0.3;
    Monkey::Report r = Monkey(o).run();
    EXPECT_TRUE(r.ok) << r.summary();
    EXPECT_GT(r.brokenFiles, 0);
    EXPECT_GT(r.refusedAssets, 0) << "the game asked for none of the files broken";
    EXPECT_EQ(Node::liveNodes(), 0);

    // A picture broken on purpose may be asked for; one that is nowhere still fails the run.
    Monkey m(o);
    std::string brokenPicture;
    m.afterEvent = [&](long event) {
        if (event == 5) {
            for (auto& entry : std::filesystem::directory_iterator(FileUtils::get().getSearchPaths().front()))
                if (entry.path().extension() == ".png" && brokenPicture.empty())
                    brokenPicture = entry.path().filename();
            Director::get().getRunningScene()->addChild(Sprite::create(brokenPicture));
        }
        if (event == 30) Director::get().getRunningScene()->addChild(Sprite::create("no_such_art.png"));
    };
    r = m.run();
    ASSERT_FALSE(brokenPicture.empty());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedEvent, 30) << r.failure;
    EXPECT_EQ(r.failure, "missing asset no_such_art.png");
    FileUtils::get().clearMissingAssets();
}

// The touch checks: a touch that reaches the screen beneath a page, and a host call that leaves the
// game from a touch on a screen just shown. Each fails the run at the first event that shows it.
TEST(Monkey, ATouchBeneathAPageOrALeavingCallFromAFreshScreenFailsTheRun) {
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        const char* expected;
    };
    const Case cases[] = {
        {"a page the screen's listeners ignore",
         [] {
             Scene* s = Director::get().getRunningScene();
             Node* screen = s && !s->getChildren().empty() ? s->getChildren()[0] : nullptr;
             if (screen && !screen->getChildByName("silentPage")) {
                 auto* page = make<SilentPage>();
                 page->setName("silentPage");
                 screen->addChild(page, 101);
             }
         },
         "SilentPage"},
        {"more games asked for at every event", [] { AdmobHelper::showMoreApps("market://more"); },
         "s after its screen was shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Monkey m(shortRun());
        long brokenFrom = -1;
        m.afterEvent = [&](long event) {
            if (brokenFrom < 0) brokenFrom = event;
            c.breakIt();
        };
        Monkey::Report r = m.run();
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.failure.find(c.expected), std::string::npos) << r.failure;
        EXPECT_GE(r.failedEvent, brokenFrom) << r.summary();
        EXPECT_NE(r.summary().find("--seed 3"), std::string::npos);
        EXPECT_EQ(Node::liveNodes(), 0);
    }
}
