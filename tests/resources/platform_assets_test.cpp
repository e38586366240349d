// The particle descriptions and skeletons the build generates: every one loads cleanly, bursts end
// and streams do not, and every skeleton carries the animations the scenes ask it for.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/base/log.h"
#include "engine/particles/particle_system.h"
#include "engine/skeleton/skeleton_animation.h"
#include "support/engine_test.h"

using namespace eng;

namespace {

// One manifest line: the file name first, then its other words in the order written. A size such
// as 300x400 stays among the words here, so a test that needs it parses it itself.
struct Line {
    std::string file;
    std::vector<std::string> words;
    bool has(const std::string& w) const { return std::find(words.begin(), words.end(), w) != words.end(); }
    // The text after `key=` in the first word that starts so. The equals sign is part of the
    // match, so asking for "anim" does not find "animations=run". A missing key and an empty value
    // both give "".
    std::string value(const std::string& key) const {
        for (auto& w : words)
            if (w.rfind(key + "=", 0) == 0) return w.substr(key.size() + 1);
        return "";
    }
};

// An unreadable manifest gives an empty list rather than an error; the tests' checks on the number
// of lines are what catch it.
std::vector<Line> manifest(const std::string& extension) {
    std::ifstream in(std::string(TESTS_SOURCE_DIR) + "/../resources/platform.assets");
    std::vector<Line> out;
    std::string text;
    while (std::getline(in, text)) {
        // A line without '#' is kept whole: find gives npos, and substr then takes everything.
        std::istringstream words(text.substr(0, text.find('#')));
        Line l;
        // The name is read before its ending is tested, so blank lines and pure comments drop out
        // here.
        if (!(words >> l.file) || !l.file.ends_with(extension)) continue;
        for (std::string w; words >> w;) l.words.push_back(w);
        out.push_back(l);
    }
    return out;
}

// Manifest words end at a space, so a name with spaces is written with '~': "new~animation~1,Run"
// gives "new animation 1" and "Run". An empty list gives no names.
std::vector<std::string> split(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream ss(list);
    for (std::string n; std::getline(ss, n, ',');) {
        std::replace(n.begin(), n.end(), '~', ' ');
        out.push_back(n);
    }
    return out;
}

std::string stem(const std::string& file) { return file.substr(0, file.rfind('.')); }

}  // namespace

class GeneratedFiguresAndEffects : public EngineTest {};

TEST_F(GeneratedFiguresAndEffects, EveryParticleFileLoadsAndBurstsEndWhileStreamsRun) {
    auto lines = manifest(".plist");
    ASSERT_GE(lines.size(), 40u);
    Scene* scene = runScene();
    for (const Line& l : lines) {
        SCOPED_TRACE(l.file);
        // Made before the load and anew for each file, so a message is put down to the file that
        // caused it.
        LogCapture logged;
        bool ok = false;
        ParticleConfig c = ParticleConfig::load(l.file, &ok);
        ASSERT_TRUE(ok);
        EXPECT_TRUE(l.has("endless") == (c.duration == ParticleConfig::kEndless));
        Ptr<ParticleSystem> ps = ParticleSystem::create(l.file);
        EXPECT_NE(ps->getTexture(), nullptr);
        scene->addChild(ps.get());
        driver->advance(0.25f);  // a slow stream takes a few frames for its first particle
        EXPECT_GT(ps->getParticleCount(), 0u);
        // The last particle of a burst can be born as its duration ends and then live for life +
        // lifeVar. With 0.5, 1 and 0.25 that is 1.75 s, and the quarter second already run is the
        // margin. A negative duration counts as 0.
        driver->advance(std::max(c.duration, 0.0f) + c.life + c.lifeVar);
        // A finished burst has left its parent by itself, while a stream is still on the scene and
        // is taken off below.
        EXPECT_EQ(ps->getParent() == nullptr, !l.has("endless"));
        ps->removeFromParent();
        // The streamed part runs only when the check fails, so front() is never called on an empty
        // list.
        EXPECT_TRUE(logged.lines().empty()) << logged.lines().front();
    }
}

TEST_F(GeneratedFiguresAndEffects, EverySkeletonLoadsWithTheAnimationsItsLineNames) {
    auto lines = manifest(".json");
    // An exact count: a skeleton added to or dropped from the manifest needs this number changed
    // too.
    ASSERT_EQ(lines.size(), 12u);
    for (const Line& l : lines) {
        SCOPED_TRACE(l.file);
        LogCapture logged;
        auto* s = SkeletonAnimation::createWithFile(l.file, stem(l.file) + ".atlas");
        for (const std::string& name : split(l.value("animations"))) {
            EXPECT_TRUE(s->hasAnimation(name)) << name;
            EXPECT_TRUE(s->setAnimation(0, name, false));
        }
        // The figure fills the size its line states, from the origin up.
        int w = 0, h = 0;
        // sscanf writes only what it matches, so words that do not start with a number leave w and
        // h alone.
        for (auto& word : l.words) std::sscanf(word.c_str(), "%dx%d", &w, &h);
        // The loop above has set animations, and the stated size is that of the setup pose.
        s->setToSetupPose();
        Rect box = s->getPoseBounds();
        EXPECT_NEAR(box.minY(), 0, 5);
        // For a stated height of 400, a top between 385 and 415 passes.
        EXPECT_NEAR(box.maxY(), h, 15);
        EXPECT_GT(box.minX(), 0);
        EXPECT_LT(box.maxX(), w);
        EXPECT_TRUE(logged.lines().empty()) << logged.lines().front();
    }
}

// The names the scenes use, spelled as they use them (misspellings and double underscores too).
TEST_F(GeneratedFiguresAndEffects, TheBabiesCryBlinkAndLaughUnderTheNamesTheScenesUse) {
    runScene();
    const struct {
        const char* skeleton;
        const char* animation;
        const char* slot;
        const char* shows;
    } cases[] = {
        {"Boy_Standing_Animation", "Boy__Cry_Animation1", "mouth", "mouth_cry"},
        {"Girl_Standing_Animation", "Girl__Cry_Animation1", "mouth", "mouth_cry"},
        {"Boy_Standing_Animation", "Boy_Eye_Closed_Standing", "eyes", "eyes_closed"},
        {"Boy_Standing_Animation", "Boy_Smile_Standing_Animation2", "mouth", "mouth_laugh"},
        {"Boy_Setting_Animation", "Boy_Eating_Cry_Animation", "mouth", "mouth_cry"},
        {"Girl_Setting_Animation", "Girl_Eye_Closed_Setting", "eyes", "eyes_closed"},
        {"Girl_Setting_Face_Animation", "Girl_Smile_Seeting_Animation", "mouth", "mouth_laugh"},
        {"Boy_Standing_Eating_Animation", "Boy_Eating_Animation", "mouth", "mouth_open"},
        {"Girl_Swing_Chair", "Boy_Eating_Cry_Animation", "mouth", "mouth_cry"},
        {"Girl_Swing_Chair", "Boy_Smile_Seeting_Animation", "mouth", "mouth_laugh"},
        {"Mom_body_animation", "new animation 1", "mouth", "mouth_open"},
        {"mom_character_animation", "Smile_Animation", "mouth", "mouth_laugh"},
    };
    // Skeletons recur in the table, so each row loads its own; a pose left by an earlier row
    // cannot upset the check of the setup pose.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.skeleton) + " " + c.animation);
        std::string name = c.skeleton;
        auto* s = SkeletonAnimation::createWithFile(name + ".json", name + ".atlas");
        driver->scene()->addChild(s);
        EXPECT_NE(s->getSlotAttachment(c.slot), c.shows);  // the setup pose shows something else
        ASSERT_TRUE(s->setAnimation(0, c.animation, false));
        // One frame has to run before the animation shows in the slot.
        driver->step();
        EXPECT_EQ(s->getSlotAttachment(c.slot), c.shows);
        // The animations are started without looping, so each one in the table has to be over
        // within about three seconds.
        driver->advance(3);
        EXPECT_TRUE(s->isAnimationEnded());
        s->removeFromParent();
    }
}
