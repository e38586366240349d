/*
 * Tests the path from script text to input. `parseScript` turns text into a list of commands or
 * into one error with its line number. `playScript` then walks the list and acts through hooks,
 * which here step the driver and record each call with its position and frame number, so the tests
 * can check timing as well as order. The last two tests cover how scenes are named in the journal
 * and how a game answers commands of its own.
 */
#include "engine/testing/script.h"

#include <gtest/gtest.h>

#include "engine/base/journal.h"
#include "support/engine_test.h"

using namespace eng;

TEST(ScriptParsing, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    ScriptParse p = parseScript(
        "# start\n"
        "wait 1.5\n"
        "\n"
        "tap 512 384   # the middle\n"
        "down 1 2\nmove 3 4\nup 5 6\n"
        "drag 10 20 30 40 0.5\n"
        "back\n"
        "screenshot shots/a.png\n"
        "host myCppFunction 3\n"
        "online\noffline\nglobals\n");
    // Asserted, as is the count below, because the checks after them index into the list.
    ASSERT_TRUE(p.ok()) << p.error;
    ASSERT_EQ(p.commands.size(), 12u);
    using K = ScriptCommand::Kind;
    EXPECT_EQ(p.commands[0].kind, K::Wait);
    EXPECT_FLOAT_EQ(p.commands[0].seconds, 1.5f);
    EXPECT_EQ(p.commands[1].kind, K::Tap);
    EXPECT_EQ(p.commands[1].from, Vec2(512, 384));
    EXPECT_EQ(p.commands[1].line, 4);
    EXPECT_EQ(p.commands[5].kind, K::Drag);
    EXPECT_EQ(p.commands[5].to, Vec2(30, 40));
    EXPECT_FLOAT_EQ(p.commands[5].seconds, 0.5f);
    EXPECT_EQ(p.commands[7].args, std::vector<std::string>{"shots/a.png"});
    // `args` holds the words after the command's name, not the name itself.
    EXPECT_EQ(p.commands[8].args, (std::vector<std::string>{"myCppFunction", "3"}));
    EXPECT_EQ(p.commands[11].kind, K::Globals);
}

TEST(ScriptParsing, AMalformedLineIsNamedByItsNumber) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    // A named point takes one word where a bare one takes two. So `drag @a 1` has too few words
    // for its form, while in `drag 1 @a 2 3 4` the 1 opens a bare point and `@a` is read as its Y.
    // The 1e40 is beyond a float and is refused as a number; 1e9 seconds is a number, but over the
    // limit.
    const Case cases[] = {
        {"wait 1\njump 3 4\n", 2, "unknown command `jump`"},
        {"tap 10\n", 1, "tap X Y"},
        {"tap 10 20 30\n", 1, "tap X Y"},
        {"\n\nwait soon\n", 3, "`soon` is not a number"},
        {"wait -1\n", 1, "negative"},
        {"drag 1 2 3 4\n", 1, "drag X1 Y1 X2 Y2 SECONDS"},
        {"screenshot\n", 1, "screenshot FILE"},
        {"screenshot a.png b.png\n", 1, "screenshot FILE"},
        {"host\n", 1, "host CALLBACK"},
        {"back now\n", 1, "`back`"},
        {"tap 1e40 3\n", 1, "not a number"},
        {"Tap 1 2\n", 1, "unknown command `Tap`"},
        {"tap @a @b\n", 1, "tap X Y"},
        {"drag @a 1\n", 1, "drag X1 Y1 X2 Y2 SECONDS"},
        {"drag 1 @a 2 3 4\n", 1, "`@a` is not a number"},
        {"wait @a\n", 1, "`@a` is not a number"},
        {"wait 1e9\n", 1, "cannot be over"},
        {"drag 1 2 3 4 2e6\n", 1, "cannot be over"},
        {"tap @boy+10\n", 1, "expected `@name+DX,DY`"},
        {"tap @+1,2\n", 1, "expected `@name+DX,DY`"},
        {"tap @boy+1,x\n", 1, "`x` is not a number"},
    };
    for (const Case& c : cases) {
        ScriptParse p = parseScript(c.text);
        EXPECT_EQ(p.errorLine, c.line) << c.text;
        EXPECT_NE(p.error.find("line " + std::to_string(c.line) + ":"), std::string::npos) << p.error;
        EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
        // One bad line empties the whole list, even when good lines came before it, as `wait 1`
        // does in the first case. No script is played halfway up to its mistake.
        EXPECT_TRUE(p.commands.empty());
    }
}

TEST(ScriptParsing, APointCanBeANodesName) {
    // With names allowed, a drag has three to five words after it: `@soap @tub 1` has three,
    // `@soap 10 20 0.5` four and a drag between bare points five.
    ScriptParse p = parseScript("tap @boy\ndrag @soap 10 20 0.5\ndrag 1 2 @tub 1\ndrag @soap @tub 1\n");
    ASSERT_TRUE(p.ok()) << p.error;
    ASSERT_EQ(p.commands.size(), 4u);
    EXPECT_EQ(p.commands[0].fromNode, "boy");
    EXPECT_EQ(p.commands[1].fromNode, "soap");
    EXPECT_EQ(p.commands[1].to, Vec2(10, 20));
    // An empty `toNode` means that the end point is the one in `to`.
    EXPECT_TRUE(p.commands[1].toNode.empty());
    EXPECT_EQ(p.commands[2].from, Vec2(1, 2));
    EXPECT_EQ(p.commands[2].toNode, "tub");
    EXPECT_EQ(p.commands[3].toNode, "tub");
    EXPECT_FLOAT_EQ(p.commands[3].seconds, 1);
}

class ScriptPlaying : public EngineTest {
protected:
    // Twice the design space in both directions, so script coordinates arrive doubled: `tap 100
    // 50` lands at (200, 100).
    eng::Size size() const override { return {2048, 1536}; }

    struct Event {
        std::string what;
        Vec2 at;
        long frame;
        bool operator==(const Event&) const = default;
    };
    // Parses and plays `text` and returns the hook calls in order. The hooks hold references to
    // locals of this method, which is sound because `playScript` is done with them before it
    // returns. `keepGoing` stands for the game still running; by default it does not stop the
    // script.
    std::vector<Event> play(
        const std::string& text, std::function<bool()> keepGoing = [] { return true; }) {
        ScriptParse p = parseScript(text);
        EXPECT_TRUE(p.ok()) << p.error;
        std::vector<Event> events;
        ScriptHooks hooks;
        // The one hook that moves time on, so the recorded frame numbers show how many steps the
        // player took between calls.
        hooks.step = [this] { driver->step(); };
        // Indexed by the number of the `TouchPhase`, so the order must match the enum's.
        const char* names[] = {"began", "moved", "ended"};
        hooks.touch = [&](TouchPhase ph, Vec2 p) { events.push_back({names[int(ph)], p, driver->frame()}); };
        hooks.back = [&] { events.push_back({"back", {}, driver->frame()}); };
        hooks.screenshot = [&](const std::string& f) { events.push_back({"shot " + f, {}, driver->frame()}); };
        hooks.other = [&](const ScriptCommand& c) { events.push_back({c.name, {}, driver->frame()}); };
        // A failure during play joins the same list, which lets a test check both its text and
        // that nothing follows it.
        hooks.error = [&](const std::string& why) { events.push_back({"error " + why, {}, driver->frame()}); };
        playScript(p.commands, hooks, driver->visibleSize(), keepGoing);
        return events;
    }
};

TEST_F(ScriptPlaying, InputIsScaledFromTheDesignSpaceAndEachInputTakesAFrame) {
    auto events = play("wait 0.5\ntap 100 50\nback\nscreenshot a.png\nhost AvailAd\n");
    // Half a second is 30 frames. The press at 30, the release at 31 and the back key at 32 are
    // each followed by a step; the screenshot and the host command take none, so both fall on
    // frame 33.
    std::vector<Event> expected = {{"began", {200, 100}, 30},
                                   {"ended", {200, 100}, 31},
                                   {"back", {}, 32},
                                   {"shot a.png", {}, 33},
                                   {"host", {}, 33}};
    EXPECT_EQ(events.size(), expected.size());
    // Stops at the shorter list, so a wrong count still shows which events differ without reading
    // past an end.
    for (std::size_t i = 0; i < std::min(events.size(), expected.size()); ++i) {
        EXPECT_EQ(events[i].what, expected[i].what);
        EXPECT_EQ(events[i].at, expected[i].at) << events[i].what;
        EXPECT_EQ(events[i].frame, expected[i].frame) << events[i].what;
    }
    EXPECT_EQ(driver->frame(), 33);
}

TEST_F(ScriptPlaying, ADragMovesOnceAFrameAndEndsOnItsLastPoint) {
    auto events = play("drag 0 0 100 0 0.05\n");  // three frames of movement
    // 0.05 s is three frames, so the press is followed by moves to x 66.7, 133.3 and 200, then by
    // a release at the last point: five events.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].what, "began");
    EXPECT_NEAR(events[1].at.x, 200.0f / 3, 1e-3);
    EXPECT_EQ(events[3].at, Vec2(200, 0));
    EXPECT_EQ(events[4].what, "ended");
    EXPECT_EQ(events[4].at, Vec2(200, 0));
}

TEST_F(ScriptPlaying, ANamedPointIsTheNodesMiddleOnScreenAndAMissingOneStopsTheRun) {
    Scene* scene = Scene::create();
    Node* parent = Node::create();
    parent->setPosition(300, 200);
    parent->setScale(2);
    Node* boy = Node::create();
    boy->setName("boy");
    boy->setContentSize({40, 20});
    boy->setPosition(10, 10);
    parent->addChild(boy);
    scene->addChild(parent);
    Director::get().runWithScene(scene);
    driver->step();
    // Half of the 40 x 20 content size, taken through the parent's position and scale, as the
    // player has to do for a nested node.
    Vec2 middle = boy->convertToWorldSpace({20, 10});
    auto events = play("tap @boy\ndrag @boy 0 0 0.02\ntap @girl\ntap 1 1\n");
    // Two events for the tap, three for the drag, whose 0.02 s gives one move, and one for the
    // error. The final `tap 1 1` adds none because the missing name ends the run.
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].at, middle);
    EXPECT_EQ(events[2].at, middle);
    EXPECT_EQ(events[4].at, Vec2(0, 0));
    EXPECT_EQ(events[5].what, "error line 3: no node named `girl` on screen");
}

// A tool that works away from the finger (a spoon's tip) is placed by its target's name and the
// offset, which scales with the screen as bare points do.
TEST_F(ScriptPlaying, ANamedPointMayStandAnOffsetInDesignUnitsFromTheNode) {
    Scene* scene = Scene::create();
    Node* mouth = Node::create();
    mouth->setName("mouth");
    mouth->setContentSize({40, 20});
    mouth->setPosition(300, 200);
    scene->addChild(mouth);
    Director::get().runWithScene(scene);
    driver->step();
    const Vec2 middle = mouth->convertToWorldSpace({20, 10});
    // The plus sign only separates name from offset, so a negative DX is written `+-5`. Offsets
    // double with the screen: 65, -10.5 becomes 130, -21.
    auto events = play("tap @mouth+65,-10.5\ndrag @mouth @mouth+-5,0 0.02\n");
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].at, middle + Vec2(130, -21));
    EXPECT_EQ(events[2].at, middle);
    EXPECT_EQ(events[4].at, middle + Vec2(-10, 0));
}

TEST_F(ScriptPlaying, StopsWhenTheGameEnds) {
    // The wait would last 60 frames; the game ends at frame 10, so it is cut short and the tap is
    // not sent.
    auto events = play("wait 1\ntap 1 1\n", [this] { return driver->frame() < 10; });
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(driver->frame(), 10);
}

namespace {
class Bath : public Layer {};
class Certificate : public Scene {};
}  // namespace

TEST_F(ScriptPlaying, ScenesAreNamedByTheGamesClassAndJournalledOnceEach) {
    Journal::get().setCapture(true);
    SceneWatcher watcher;
    Scene* holder = Scene::create();
    // The holder is a plain engine `Scene`, so the name has to come from the game's layer inside
    // it. `Certificate` below is itself a scene class and gives its own name.
    holder->addChild(createAndInit<Bath>());
    Director::get().runWithScene(holder);
    watcher.check();
    // The scene has not changed since the check before, so this one must add no line; the count of
    // two below depends on it.
    watcher.check();
    Director::get().replaceScene(make<Certificate>());
    driver->step();
    watcher.check();
    auto lines = Journal::get().capturedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"event\":\"scene\",\"class\":\"Bath\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"class\":\"Certificate\""), std::string::npos) << lines[1];
    // With no game class to be found, the engine's own name is the answer.
    EXPECT_EQ(sceneClassName(Scene::create()), "Scene");
}

TEST_F(ScriptPlaying, TheGamesHandlersAnswerTheirCommands) {
    std::vector<std::string> got;
    setScriptCommandHandler("host", [&](const std::vector<std::string>& args) { got = args; });
    EXPECT_TRUE(runScriptCommandHandler("host", {"myCppFunction", "2"}));
    EXPECT_EQ(got, (std::vector<std::string>{"myCppFunction", "2"}));
    EXPECT_FALSE(runScriptCommandHandler("offline", {}));
    // A null handler takes the entry out. The lambda refers to the local `got`, so it must not
    // stay registered after the test returns.
    setScriptCommandHandler("host", nullptr);
    EXPECT_FALSE(runScriptCommandHandler("host", {}));
}
