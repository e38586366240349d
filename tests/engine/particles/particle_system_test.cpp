/*
 * Runs particle systems from property lists and watches them through their particle counts, world
 * positions and the quads they draw. The fixture writes each list into a directory on the asset
 * search path, creates the system by file name and adds it to the running scene, so loading is
 * tested along with behaviour. A system whose emission is over and whose particles have died
 * removes itself from its parent; tests that look at it afterwards hold it in a Ptr. The last test
 * parses a text directly and needs no scene.
 */
#include "engine/particles/particle_system.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/render/draw_context.h"
#include "engine/render/sprite.h"
#include "support/engine_test.h"

using namespace eng;

namespace {

// A property list with the given emitter keys (all numbers).
std::string plist(std::initializer_list<std::pair<const char*, float>> keys) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    // Numbers are written with six decimals, so 0.1 becomes 0.100000; values needing more would
    // lose digits.
    for (auto& [k, v] : keys) s += "<key>" + std::string(k) + "</key><real>" + std::to_string(v) + "</real>\n";
    return s + "</dict></plist>\n";
}

}  // namespace

class Particles : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Systems are created by bare file name, which is found only because the directory written
        // to is on the search path.
        FileUtils::get().addSearchPath(writableDir);
        scene = runScene();
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a system tries to read it.
    void write(const std::string& name, const std::string& text) { std::ofstream(writableDir + "/" + name) << text; }
    // Returns a plain pointer that the scene keeps alive. Once the system removes itself, that
    // pointer is good only if the caller holds a Ptr as well.
    ParticleSystem* add(const std::string& name, const std::string& text) {
        write(name, text);
        auto* ps = ParticleSystem::create(name);
        scene->addChild(ps);
        return ps;
    }
    // Collects the quads the scene would draw, without rendering a picture. The context must be
    // finished before its quads are read.
    std::vector<Quad> drawScene() {
        DrawContext ctx;
        ctx.visit(scene, Affine::identity());
        ctx.finish();
        return ctx.quads;
    }

    Scene* scene = nullptr;
};

TEST_F(Particles, ABurstEndsAndRemovesItself) {
    // 30 particles in the first frame, emission over after 0.1 s, each living 0.5 s.
    Ptr<ParticleSystem> ps = add("burst.plist", plist({{"maxParticles", 30},
                                                       {"emissionRate", 6000},
                                                       {"duration", 0.1f},
                                                       {"particleLifespan", 0.5f},
                                                       {"speed", 50}}));
    // At 6000 per second one frame of 1/60 s asks for 100 particles, and the maximum cuts that to
    // 30.
    driver->step();
    EXPECT_EQ(ps->getParticleCount(), 30u);
    EXPECT_TRUE(ps->isActive());
    // Past the 0.1 s of emission but well within the life of 0.5 s: the system is inactive yet
    // still has a parent.
    driver->advance(0.2f);
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParent(), scene);  // its particles still fly
    // Now about 0.7 s in, beyond emission and life together, so the last particle is gone and the
    // system has left the scene.
    driver->advance(0.5f);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_EQ(ps->getParent(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Particles, EndlessSystemsStayUntilStopped) {
    // No emission rate is given, so it is the maximum over the life: 40 / 0.5 s is 80 per second.
    Ptr<ParticleSystem> ps =
        add("stream.plist", plist({{"maxParticles", 40}, {"duration", -1}, {"particleLifespan", 0.5f}}));
    driver->advance(5);
    EXPECT_TRUE(ps->isActive());
    EXPECT_GT(ps->getParticleCount(), 30u);  // 80 per second, capped at 40
    EXPECT_LE(ps->getParticleCount(), 40u);
    EXPECT_EQ(ps->getParent(), scene);
    // Stopping ends the emission only. The particles live out their 0.5 s, and then the system
    // removes itself as a finished burst does.
    ps->stopSystem();
    driver->advance(1);
    EXPECT_EQ(ps->getParent(), nullptr);
}

TEST_F(Particles, PositionTypeDecidesWhetherParticlesFollowAMovingParent) {
    // The factors are 0 or 1: Free particles stay where they are in the world, Relative ones go
    // with the parent but not with the system, and Grouped ones go with both.
    const struct {
        ParticlePositionType type;
        float followsParent;  // how much of the parent's move the particles make
        float followsSystem;  // how much of the system's own move within its parent
    } cases[] = {
        {ParticlePositionType::Free, 0, 0},
        {ParticlePositionType::Relative, 1, 0},
        {ParticlePositionType::Grouped, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        Node* holder = Node::create();
        scene->addChild(holder);
        // With no speed and a long life the particles do not move by themselves, and at 1000 per
        // second the first frame fills all five places. What moves them can then only be the
        // nodes.
        write("still.plist", plist({{"maxParticles", 5},
                                    {"emissionRate", 1000},
                                    {"duration", -1},
                                    {"particleLifespan", 10},
                                    {"speed", 0}}));
        ParticleSystem* ps = ParticleSystem::create("still.plist");
        ps->setPositionType(c.type);
        holder->addChild(ps);
        driver->step();
        Vec2 before = ps->particleWorldPositions().front();
        ps->stopSystem();  // no new particles from here on
        // The parent moves along x and the system along y, so the two effects can be told apart in
        // one reading. Relative, for instance, must give 100 in x and 0 in y.
        holder->setPosition(100, 0);
        ps->setPosition(0, 40);
        // Read without a frame in between, so the difference comes from the transforms and not
        // from simulation.
        Vec2 after = ps->particleWorldPositions().front();
        EXPECT_NEAR(after.x - before.x, 100 * c.followsParent, 1e-3);
        EXPECT_NEAR(after.y - before.y, 40 * c.followsSystem, 1e-3);
        holder->removeFromParent();
    }
}

TEST_F(Particles, DrawnWithTheNodesScaleVisibilityAndOpacityAndASpritesTexture) {
    Ptr<ParticleSystem> ps = add("dots.plist", plist({{"maxParticles", 4},
                                                      {"emissionRate", 1000},
                                                      {"duration", -1},
                                                      {"particleLifespan", 10},
                                                      {"speed", 0},
                                                      {"startParticleSize", 10},
                                                      {"startColorAlpha", 1},
                                                      {"finishColorAlpha", 1}}));
    // Uneven factors show that width and height are scaled separately.
    ps->setScale(2, 0.5f);
    ps->setOpacity(128);
    driver->step();
    std::vector<Quad> quads = drawScene();
    ASSERT_EQ(quads.size(), 4u);
    const Quad& q = quads[0];
    EXPECT_NEAR(q.corners[1].x - q.corners[0].x, 20, 1e-3);  // uneven scale: 10 wide becomes 20
    EXPECT_NEAR(q.corners[2].y - q.corners[0].y, 5, 1e-3);   // and 10 high becomes 5
    // The particle's own alpha is full, so the node's opacity of 128 out of 255 comes through
    // unchanged.
    EXPECT_NEAR(q.color.a, 128, 1);

    Sprite* prop = Sprite::create();
    prop->setTextureRect(Rect(0, 0, 4, 4));
    ps->setTextureFromSprite(prop);
    // The system must share the sprite's very texture, not an equal one.
    EXPECT_EQ(ps->getTexture(), prop->getTexture());

    // Additive systems add light; the global z orders them over the whole scene.
    ps->config().blendDestination = 1;
    ps->setGlobalZOrder(5);
    // The earlier quads are a snapshot, so the changed blend and global z show only after drawing
    // again.
    quads = drawScene();
    EXPECT_EQ(quads[0].blend, Blend::Add);
    EXPECT_EQ(quads[0].globalZ, 5);

    // Hiding the system must drop its quads, although its particles are still alive.
    ps->setVisible(false);
    EXPECT_TRUE(drawScene().empty());
}

TEST_F(Particles, TheEnginesSeedMakesARunRepeatable) {
    // Reseeds, runs a new system for half a second and returns where its particles are. The system
    // is removed afterwards so that the next call starts from the same scene.
    auto positions = [&](uint64_t seed) {
        // Has to come before the system emits anything, as its angles and start places are drawn
        // from this seed.
        seedRandom(seed);
        ParticleSystem* ps = add("spray.plist", plist({{"maxParticles", 10},
                                                       {"emissionRate", 1000},
                                                       {"duration", -1},
                                                       {"particleLifespan", 10},
                                                       {"speed", 100},
                                                       {"angleVariance", 180},
                                                       {"sourcePositionVariancex", 20}}));
        driver->advance(0.5f);
        auto out = ps->particleWorldPositions();
        ps->removeFromParent();
        return out;
    };
    auto a = positions(7), b = positions(7), c = positions(8);
    // Two empty results would also compare equal, so the count is checked first.
    ASSERT_EQ(a.size(), 10u);
    // Exact equality is intended: the same seed must repeat the run to the last bit, not nearly.
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(Particles, RadiusModeCirclesItsSource) {
    // Both radii are 50, so the distance stays constant while the particles turn through 90
    // degrees in the second that passes. An angle variance of 180 spreads them around the whole
    // circle.
    Ptr<ParticleSystem> ps = add("ring.plist", plist({{"emitterType", 1},
                                                      {"maxParticles", 8},
                                                      {"emissionRate", 1000},
                                                      {"duration", -1},
                                                      {"particleLifespan", 10},
                                                      {"maxRadius", 50},
                                                      {"minRadius", 50},
                                                      {"rotatePerSecond", 90},
                                                      {"angleVariance", 180}}));
    ps->setPosition(300, 200);
    driver->advance(1);
    for (Vec2 p : ps->particleWorldPositions()) EXPECT_NEAR(p.distance({300, 200}), 50, 1e-2);
}

// A scene keeps its crying emitters to move and stop them later: a bad file must not make one
// vanish under it.
TEST_F(Particles, BadFilesAreLoggedAndGiveAnEmptySystemThatStays) {
    const struct {
        const char* what;
        const char* file;
        const char* text;  // null: no file at all
        const char* logged;
    } cases[] = {
        {"missing file", "nowhere.plist", nullptr, "missing asset: nowhere.plist"},
        {"not XML", "garbage.plist", "\x01\x02<<<", "is not a property list"},
        {"no dict", "nodict.plist", "<plist><array/></plist>", "has no <dict>"},
        {"truncated", "cut.plist", "<plist><dict><key>maxParticles</key><real>3", "is not a property list"},
        {"empty file", "empty.plist", "", "is not a property list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Captures per case, so that a message logged for one file cannot stand in for another.
        LogCapture logged;
        // A null text leaves the file unwritten, which is the missing-file case; the "" case does
        // write a file, an empty one.
        if (c.text) write(c.file, c.text);
        Ptr<ParticleSystem> ps = ParticleSystem::create(c.file);
        // Even a missing file gives a system, not null, so callers can go on to add and move it.
        ASSERT_TRUE(ps);
        scene->addChild(ps.get());
        // A finished burst would have removed itself long before 5 s. A system from a bad file has
        // no particles either, yet it must still be in the scene.
        driver->advance(5);
        EXPECT_EQ(ps->getParticleCount(), 0u);
        EXPECT_EQ(ps->getParent(), scene);
        EXPECT_TRUE(logged.contains(c.logged));
        ps->removeFromParent();
    }
    forgetMissingAsset("nowhere.plist");
}

TEST(ParticleConfigs, ReadTheUsualKeysAndIgnoreOthers) {
    std::string text = R"(<?xml version="1.0"?><plist version="1.0"><dict>
        <key>emitterType</key><integer>0</integer>
        <key>maxParticles</key><real>120</real>
        <key>duration</key><real>-1</real>
        <key>particleLifespan</key><real>2</real>
        <key>gravityy</key><real>-300</real>
        <key>startColorRed</key><real>0.25</real>
        <key>finishParticleSize</key><real>-1</real>
        <key>blendFuncDestination</key><integer>1</integer>
        <key>textureFileName</key><string>star.png</string>
        <key>somethingNew</key><array><real>1</real></array>
        <key>positionType</key><integer>2</integer>
    </dict></plist>)";
    bool ok = false;
    // Parses straight from the text; the name passed along is not that of a file on disk.
    ParticleConfig c = ParticleConfig::parse(text, "test", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(c.maxParticles, 120);
    EXPECT_EQ(c.duration, ParticleConfig::kEndless);
    // 120 particles over a life of 2 s give 60 per second.
    EXPECT_FLOAT_EQ(c.effectiveEmissionRate(), 60);  // no rate given: total over life
    EXPECT_EQ(c.gravity, Vec2(0, -300));
    EXPECT_FLOAT_EQ(c.startColor.r, 0.25f);
    // A finish size of -1 is a marker meaning that the size does not change, not a size in itself.
    EXPECT_EQ(c.endSize, ParticleConfig::kSameAsStart);
    // Only the destination factor is given, so that alone must be enough to count as additive.
    EXPECT_TRUE(c.additive());
    EXPECT_EQ(c.textureFile, "star.png");
    // This key comes after the unknown one with its nested array, so it is read correctly only if
    // the whole unknown value is skipped.
    EXPECT_EQ(c.positionType, ParticlePositionType::Grouped);
}
