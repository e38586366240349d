/*
 * Sends simulated touches and keys through the dispatcher and checks which listeners hear them,
 * and in what order. The helpers build listeners that write "name:event" lines into one shared
 * log, and most tests compare the whole log, so an extra call fails as surely as a missing one. A
 * touch is offered to the one-by-one listeners first, front to back, and goes on to the
 * all-at-once listeners unless one claims and swallows it. Later tests cover what may interrupt
 * that path: disabled listeners, fades, scene switches, modal layers and nodes that go away.
 */
#include "engine/input/event_dispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/input/input_queue.h"
#include "engine/ui/modal.h"
#include "support/engine_test.h"

using namespace eng;

namespace {

// Listeners that write what they receive into one shared log, "name:event".
struct Log {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    bool has(const std::string& s) const { return std::find(lines.begin(), lines.end(), s) != lines.end(); }
};

// claim is what the began call-back returns and decides whether the rest of the touch comes to
// this listener; swallow is a separate flag. Began is logged before the answer, so a listener that
// declines still leaves a line. The call-backs copy name but keep a reference to log, which must
// outlive them.
OneByOneTouchListener* single(Node* n, Log& log, const std::string& name, bool claim, bool swallow) {
    auto* l = OneByOneTouchListener::create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [&log, name, claim](Touch*, Event*) {
        log.add(name + ":began");
        return claim;
    };
    l->onTouchMoved = [&log, name](Touch*, Event*) { log.add(name + ":moved"); };
    l->onTouchEnded = [&log, name](Touch*, Event*) { log.add(name + ":ended"); };
    l->onTouchCancelled = [&log, name](Touch*, Event*) { log.add(name + ":cancelled"); };
    // Tied to the node, the listener takes its priority from the node's place in the draw order
    // and goes away with it, so the returned pointer is good only while the node keeps the
    // listener.
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, n);
    return l;
}

// Writes one line per event, not per touch. Two touches in one event give "scene:beganx2", a
// single one plain "scene:began".
AllAtOnceTouchListener* all(Node* n, Log& log, const std::string& name) {
    auto* l = AllAtOnceTouchListener::create();
    // Builds a call-back for each event. The inner lambda copies name, and can keep what as a bare
    // pointer because string literals live for the whole program.
    auto rec = [&log, name](const char* what) {
        return [&log, name, what](const Touches& t, Event*) {
            log.add(name + ":" + what + (t.size() > 1 ? "x" + std::to_string(t.size()) : ""));
        };
    };
    l->onTouchesBegan = rec("began");
    l->onTouchesMoved = rec("moved");
    l->onTouchesEnded = rec("ended");
    l->onTouchesCancelled = rec("cancelled");
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, n);
    return l;
}

// The pointer is borrowed: the parent keeps the node alive.
Node* child(Node* parent, int z = 0) {
    Node* n = Node::create();
    parent->addChild(n, z);
    return n;
}

}  // namespace

class Dispatch : public EngineTest {
protected:
    Log log;
    Vec2 p{100, 100};
};

TEST_F(Dispatch, SwallowingFrontListenerKeepsTheTouchFromEveryoneElse) {
    Scene* s = runScene();
    all(s, log, "scene");
    single(child(s), log, "back", true, false);
    // Added last at the same z, so it is drawn last and asked first. Its claim with swallowing
    // stops both the listener behind it and the all-at-once one.
    single(child(s), log, "front", true, true);
    driver->tap(p);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"front:began", "front:ended"}));
}

TEST_F(Dispatch, UnclaimedAndUnswallowedTouchesGoOnToEveryAllAtOnceListener) {
    Scene* s = runScene();
    Node* layer = child(s);
    all(layer, log, "scene");
    all(child(layer, 101), log, "popup");
    all(child(layer, 105), log, "banner");
    single(child(layer, 200), log, "claims", true, false);
    // Swallowing counts only together with a claim: this listener is set to swallow but declines,
    // so the touch still reaches "claims" and the three all-at-once listeners.
    single(child(layer, 300), log, "declines", false, true);
    driver->down(p);
    driver->move(p + Vec2(5, 0));
    driver->up(p + Vec2(5, 0));
    // One-by-one first (front-most first), then all-at-once front-most first; only the claim gets
    // the rest of the touch among the one-by-one listeners.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"declines:began", "claims:began", "banner:began", "popup:began", "scene:began",
                                        "claims:moved", "banner:moved", "popup:moved", "scene:moved", "claims:ended",
                                        "banner:ended", "popup:ended", "scene:ended"}));
}

TEST_F(Dispatch, PriorityFollowsDrawOrder) {
    // Draw order: negative z before the parent, then the parent, then by z and order of adding;
    // global z above all. The last drawn is asked first.
    Scene* s = runScene();
    Node* parent = child(s);
    // No listener here claims, so a single touch down asks all of them and the log shows the
    // complete order.
    single(parent, log, "parent", false, false);
    single(child(parent, -1), log, "below", false, false);
    Node* a = child(parent, 2);
    single(a, log, "z2", false, false);
    single(child(parent, 2), log, "z2later", false, false);
    // A child with z 0 is drawn straight after its parent and before the parent's next sibling.
    // That puts it between "z2" and "z2later", and the asking order is the reverse.
    single(child(a, 0), log, "z2child", false, false);
    single(child(parent, 1), log, "z1", false, false);
    // The local z of -5 would put it lowest; the global z set next outranks that and makes it
    // first.
    Node* top = child(parent, -5);
    top->setGlobalZOrder(1);
    single(top, log, "global", false, false);
    driver->down(p);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"global:began", "z2later:began", "z2child:began", "z2:began",
                                                   "z1:began", "parent:began", "below:began"}));
}

TEST_F(Dispatch, TouchesCarryWorldLocationsPreviousLocationsAndIds) {
    Scene* s = runScene();
    std::vector<std::string> seen;
    auto* l = AllAtOnceTouchListener::create();
    // One line per touch, as id, location and previous location, so touches that arrive in one
    // event still show separately.
    auto rec = [&](const Touches& ts, Event*) {
        for (Touch* t : ts) {
            std::ostringstream o;
            o << t->getId() << "@" << t->getLocation() << "<-" << t->getPreviousLocation();
            seen.push_back(o.str());
        }
    };
    l->onTouchesBegan = l->onTouchesMoved = l->onTouchesEnded = rec;
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, s);
    driver->downAll({{3, {10, 20}}, {7, {50, 60}}});
    // Only finger 3 moves. Its up therefore reports the moved position (11, 25) as previous, while
    // finger 7 still reports the place where it went down.
    driver->move({11, 25}, 3);
    driver->upAll({{3, {12, 30}}, {7, {50, 61}}});
    EXPECT_EQ(seen, (std::vector<std::string>{"3@Vec2(10, 20)<-Vec2(10, 20)", "7@Vec2(50, 60)<-Vec2(50, 60)",
                                              "3@Vec2(11, 25)<-Vec2(10, 20)", "3@Vec2(12, 30)<-Vec2(11, 25)",
                                              "7@Vec2(50, 61)<-Vec2(50, 60)"}));
}

TEST_F(Dispatch, FingersDownInOneFrameArriveAsOneEventButEachAsksTheOneByOneListenersAlone) {
    Scene* s = runScene();
    all(s, log, "scene");
    single(child(s), log, "one", false, false);
    // The one-by-one listener is asked twice, once for each finger, and declines both, so the
    // all-at-once listener gets the two touches in a single call.
    driver->downAll({{0, p}, {1, p + Vec2(50, 0)}});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"one:began", "one:began", "scene:beganx2"}));
}

// --- the input gate ------------------------------------------------------------------------------

TEST_F(Dispatch, ListenerDisabledMidDragHearsNothingAndResumesWhileTheFingerIsDown) {
    Scene* s = runScene();
    auto* l = single(child(s), log, "drag", true, true);
    driver->down(p);
    driver->move(p + Vec2(1, 0));
    // Disabling neither cancels the drag nor gives up the claim. The two moves made meanwhile are
    // lost, not kept for later: only the one after enabling is logged.
    l->setEnabled(false);
    driver->move(p + Vec2(2, 0));
    driver->move(p + Vec2(3, 0));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"drag:began", "drag:moved"}));
    l->setEnabled(true);
    driver->move(p + Vec2(4, 0));
    driver->up(p + Vec2(4, 0));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"drag:began", "drag:moved", "drag:moved", "drag:ended"}));
}

TEST_F(Dispatch, FingerLiftedWhileDisabledEndsTheDragThere) {
    Scene* s = runScene();
    auto* l = single(child(s), log, "drag", true, true);
    auto* scene = all(s, log, "scene");
    driver->down(p);
    l->setEnabled(false);
    scene->setEnabled(false);
    // The up is not delivered, yet it still ends the touch, so the claim is gone when the listener
    // is enabled again. Otherwise the stray move below would be logged as part of the old drag.
    driver->up(p);
    l->setEnabled(true);
    scene->setEnabled(true);
    driver->move(p);  // a stray move of the finger that is gone
    EXPECT_EQ(log.lines, (std::vector<std::string>{"drag:began"}));
    // A new touch starts afresh. The scene listener is enabled again too, but the drag listener
    // swallows this tap.
    driver->tap(p);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"drag:began", "drag:began", "drag:ended"}));
}

TEST_F(Dispatch, AllAtOnceListenerSwitchedOffAndOnGetsTheMovesOfTheTouchInProgress) {
    Scene* s = runScene();
    auto* l = all(s, log, "scene");
    driver->down(p);
    // An all-at-once listener holds no claim, so only its state at the time of each event matters:
    // of the two moves the second is heard.
    l->setEnabled(false);
    driver->move(p);
    l->setEnabled(true);
    driver->move(p);
    driver->up(p);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"scene:began", "scene:moved", "scene:ended"}));
}

TEST_F(Dispatch, DisabledListenerIsNotAskedAndClaimsNothing) {
    Scene* s = runScene();
    all(s, log, "scene");
    auto* l = single(child(s), log, "menu", true, true);
    // Unlike a listener disabled in mid-drag, this one is off when the finger goes down. It gains
    // no claim, so enabling it before the up brings it nothing, and its swallowing does not keep
    // the touch from the scene.
    l->setEnabled(false);
    driver->down(p);
    l->setEnabled(true);
    driver->up(p);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"scene:began", "scene:ended"}));
}

TEST_F(Dispatch, NoInputReachesAnySceneDuringAFade) {
    Scene* s = runScene();
    all(s, log, "old");
    driver->down(p);  // over the old scene, before the fade
    Scene* next = Scene::create();
    // Registered before the scene runs, so the new scene could hear input as soon as it was let
    // through.
    all(next, log, "new");
    auto* keys = KeyboardListener::create();
    keys->onKeyReleased = [&](KeyCode, Event*) { log.add("new:key"); };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(keys, next);
    Director::get().replaceSceneWithFade(next, 0.5f);
    driver->move(p);
    driver->tap(p);  // during the fade
    driver->down(p + Vec2(0, 50), 1);
    driver->back();
    // 0.6 s is longer than the 0.5 s fade, so the moves and ups that follow arrive when input is
    // open again. They must still go nowhere, because neither finger went down on the scene now
    // running.
    driver->advance(0.6f);
    ASSERT_FALSE(Director::get().isInTransition());
    driver->move(p);  // the finger from before the fade
    driver->up(p);
    driver->up(p + Vec2(0, 50), 1);  // the one that went down during the fade
    EXPECT_EQ(log.lines, (std::vector<std::string>{"old:began"}));
    // With both fingers lifted, a touch and a key that begin after the fade reach the new scene
    // normally.
    driver->tap(p);
    driver->back();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"old:began", "new:began", "new:ended", "new:key"}));
}

// A plain switch has no fade to drop the input: a finger still down from the old screen must not
// move or lift anything on the new one, which never saw it go down.
TEST_F(Dispatch, AFingerDownAcrossAPlainSwitchReachesNothingOnTheNewScene) {
    Scene* s = runScene();
    all(s, log, "old");
    driver->down(p);
    driver->down(p, 1);
    driver->up(p, 1);  // a second finger's tap switches the screen
    Scene* next = Scene::create();
    all(next, log, "new");
    single(child(next), log, "newSingle", true, false);
    Director::get().replaceScene(next);
    // The replacement takes effect in this frame, with finger 0 still down.
    driver->step();
    driver->move(p + Vec2(5, 0));
    driver->up(p + Vec2(5, 0));
    // The old scene hears no more of finger 0 either, not even a cancel; the single ended line is
    // from finger 1.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"old:began", "old:began", "old:ended"}));
    driver->tap(p);
    EXPECT_EQ(log.lines.back(), "new:ended") << "a finger that goes down on the new scene is its";
}

namespace {
// Differs from a plain ModalLayer only in answering that it is a page.
struct Page : ModalLayer {
    bool isPage() const override { return true; }
};
}  // namespace

// The topmost page takes the screen: what is drawn beneath it and any other pop-up, even one that
// opened after it with a higher z, wait until it has gone; what is drawn over it keeps answering.
TEST_F(Dispatch, NothingBeneathTheTopmostPageTakesATouchAndAPopupOpenedUnderItWaits) {
    Scene* s = runScene();
    all(s, log, "scene");
    // Claims and swallows, so it would show in the log, and silence the others, if a modal layer
    // failed to shield it.
    single(child(s, 1), log, "menu", true, true);
    auto* popup = make<ModalLayer>();
    all(popup, log, "popup");
    s->addChild(popup, 55);
    auto* page = make<Page>();
    all(page, log, "page");
    s->addChild(page, 101);
    all(child(s, 105), log, "strip");
    auto* late = make<ModalLayer>();  // opens while the page is up, drawn over it
    all(late, log, "late");
    s->addChild(late, 200);
    // The strip at z 105 is over the page at 101 and answers along with it. The first pop-up at 55
    // is covered, and the late one waits although its z of 200 is higher.
    driver->tap(p);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"strip:began", "page:began", "strip:ended", "page:ended"}));

    log.lines.clear();
    page->removeFromParent();
    driver->tap(p);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"late:began", "late:ended"}))
        << "the page gone, the last pop-up opened is the topmost, and the strip is beneath it";
    log.lines.clear();
    late->removeFromParent();
    popup->removeFromParent();
    driver->tap(p);
    // The strip and the scene stay silent because the menu swallows the touch before all-at-once
    // listeners are reached.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"menu:began", "menu:ended"})) << "all closed: the screen's own";
}

// --- life --------------------------------------------------------------------------------------

TEST_F(Dispatch, ListenersDieWithTheirNode) {
    Scene* s = runScene();
    Node* popup = child(s);
    single(popup, log, "popup", true, true);
    all(popup, log, "popupAll");
    // Compared as a difference, so listeners registered elsewhere do not matter; the node has two
    // of its own.
    std::size_t before = EventDispatcher::get().getListenerCount();
    popup->removeFromParent();
    driver->step();
    EXPECT_EQ(EventDispatcher::get().getListenerCount(), before - 2);
    driver->tap(p);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(Dispatch, NodeRemovingItselfFromItsOwnCallBacksIsSafe) {
    Scene* s = runScene();
    Node* popup = child(s);
    all(s, log, "scene");
    auto* l = OneByOneTouchListener::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [&](Touch*, Event* e) {
        log.add("popup:began");
        // The node goes away while its own call-back is running, and the call-back then still
        // claims the touch. The claim must hold for the rest of that tap, so the scene does not
        // hear it, yet no ended line comes from the removed listener.
        e->getCurrentTarget()->removeFromParent();
        return true;
    };
    l->onTouchEnded = [&](Touch*, Event*) { log.add("popup:ended"); };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, popup);
    driver->tap(p);
    EXPECT_EQ(s->getChildrenCount(), 0u);
    driver->tap(p);
    // The closing tap stays with the page that took it; the next one reaches the scene.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"popup:began", "scene:began", "scene:ended"}));
}

TEST_F(Dispatch, ListenerOfANodeOutsideTheRunningSceneIsPausedNotLost) {
    Scene* s = runScene();
    // The Ptr keeps the node alive during the times it has no parent.
    Ptr<Node> n = Node::create();
    single(n.get(), log, "n", true, true);  // registered before it is added, as an init() does
    driver->tap(p);
    EXPECT_TRUE(log.lines.empty());
    s->addChild(n.get());
    driver->tap(p);
    // Without cleanup the listener stays registered and only pauses, so adding the node again is
    // enough to wake it. Of the four taps, the second and fourth are heard.
    n->removeFromParent(false);
    driver->tap(p);
    s->addChild(n.get());
    driver->tap(p);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"n:began", "n:ended", "n:began", "n:ended"}));
}

TEST_F(Dispatch, BackKeyReachesOnlyEnabledKeyboardListenersOfTheRunningScene) {
    Scene* s = runScene();
    driver->back();  // no keyboard listener: nothing happens
    std::vector<KeyCode> got;
    auto* k = KeyboardListener::create();
    k->onKeyReleased = [&](KeyCode c, Event*) { got.push_back(c); };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(k, s);
    driver->back();
    k->setEnabled(false);
    driver->back();
    // Three presses give one entry: the first came before the listener existed and the last while
    // it was disabled.
    EXPECT_EQ(got, (std::vector<KeyCode>{KeyCode::Back}));
}

TEST_F(Dispatch, ResetBetweenTestsLeavesNoListenerOrTouch) {
    Scene* s = runScene();
    all(s, log, "scene");
    // The finger is left down on purpose, so there is a touch in progress to clear as well as a
    // listener.
    driver->down(p);
    EXPECT_EQ(EventDispatcher::get().getActiveTouchCount(), 1u);
    driver.reset();
    EXPECT_EQ(EventDispatcher::get().getListenerCount(), 0u);
    EXPECT_EQ(EventDispatcher::get().getActiveTouchCount(), 0u);
    // Leaves the fixture holding a driver again instead of a null pointer.
    driver = std::make_unique<Driver>();
}

TEST_F(Dispatch, NodeDroppedWithoutCleanupTakesItsListenersAlong) {
    Scene* s = runScene();
    Node* n = child(s);
    single(n, log, "n", true, true);
    std::size_t before = EventDispatcher::get().getListenerCount();
    driver->step();
    n->removeFromParent(false);  // nothing else holds it now: destroyed
    // Counted with no frame in between: the listener must go at the moment its node is destroyed,
    // without the cleanup that a normal removal does.
    EXPECT_EQ(EventDispatcher::get().getListenerCount(), before - 1);
    driver->tap(p);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(Dispatch, FingerDownAgainWithoutAnUpCancelsItsOldTouch) {
    Scene* s = runScene();
    single(child(s), log, "one", true, true);
    driver->down(p);
    // The same finger id goes down twice. The old touch is cancelled before the new one is
    // offered, so the listener sees each began closed by a cancelled or an ended.
    driver->down(p + Vec2(10, 0));  // the up was lost
    driver->up(p + Vec2(10, 0));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"one:began", "one:cancelled", "one:began", "one:ended"}));
}

TEST_F(Dispatch, QueueFedFromAnotherThreadIsDeliveredOnTheFrameThreadEvenAfterTheStageWasReplaced) {
    Scene* s = runScene();
    all(s, log, "scene");
    // Delivery in the next frame must not depend on the stage that was set before.
    Director::get().setInputStage(nullptr);  // someone else took the stage in between
    // Joined before the check, so both events are already in the queue, and the references
    // captured here stay valid while the thread runs.
    std::thread([&] {
        InputQueue::get().touchDown(0, p);
        InputQueue::get().touchUp(0, p);
    }).join();
    EXPECT_TRUE(log.lines.empty()) << "nothing is delivered before the frame";
    driver->step();
    // One frame delivers both the down and the up, in the order they were queued.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"scene:began", "scene:ended"}));
    EXPECT_EQ(InputQueue::get().pending(), 0u);
}
