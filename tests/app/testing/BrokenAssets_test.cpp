// The broken copies the monkey's broken-assets mode plays over: which files, how broken, found
// before the build's own, and which missing names they account for.
#include "app/testing/BrokenAssets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/files.h"
#include "support/engine_test.h"

namespace fs = std::filesystem;

namespace {

// Opened as binary so that sizes and bytes compare exactly with what was written.
std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The first line is the atlas's page name, 19 characters long; the check on atlases cut short
// relies on that length.
const std::string kAtlas =
    "Boy_Swing_Chair.png\nsize: 512,256\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "seat\n  rotate: false\n  xy: 0, 0\n  size: 200, 100\n";

}  // namespace

class BrokenAssetsTest : public EngineTest {};

TEST_F(BrokenAssetsTest, ReplacesTheSeededShareFoundFirstAndAccountsOnlyForWhatItBrokeOrItsDamageNames) {
    fs::path root = fs::path(writableDir) / "assets";
    fs::path build = root / "build";
    fs::create_directories(build);
    // Makes 120 files, 40 of each type. At a share of 0.5 about 60 should be broken, so the bounds
    // of 20 and 100 leave room for the seed's luck.
    for (int i = 0; i < 40; ++i) {
        std::ofstream(build / ("pic" + std::to_string(i) + ".png"), std::ios::binary) << std::string(300, 'p');
        std::ofstream(build / ("boy" + std::to_string(i) + ".atlas"), std::ios::binary) << kAtlas;
        // A duration of -1 gives the finite-particles damage a value to replace.
        std::ofstream(build / ("fx" + std::to_string(i) + ".plist"), std::ios::binary)
            << "<dict><key>duration</key><real>-1</real></dict>";
    }
    eng::FileUtils::get().setSearchPaths({build.string()});
    {
        // Lives in its own block because its end is part of the test: the folder of broken copies
        // must be gone once the block closes.
        BrokenAssets broken((root / "broken").string());
        broken.breakShare(build.string(), 7, 0.5);
        ASSERT_GT(broken.broken().size(), 20u);
        EXPECT_LT(broken.broken().size(), 100u);
        EXPECT_EQ(eng::FileUtils::get().getSearchPaths().front(), broken.dir()) << "the broken copies are found first";

        std::map<BrokenAssets::Kind, int> kinds;
        for (auto& [file, kind] : broken.broken()) {
            ++kinds[kind];
            // The original is read by its path but the copy through the game's file lookup, so
            // this also proves that the lookup lands on the broken one.
            std::string was = read(build / file), now = read(eng::FileUtils::get().fullPathForFilename(file));
            SCOPED_TRACE(file + ": " + BrokenAssets::kindName(kind));
            switch (kind) {
            case BrokenAssets::Kind::Empty: EXPECT_TRUE(now.empty()); break;
            case BrokenAssets::Kind::Truncated:
                EXPECT_LT(now.size(), was.size());
                // What is left must be an unchanged beginning of the original, not just something
                // shorter.
                EXPECT_EQ(was.compare(0, now.size(), now), 0);
                break;
            case BrokenAssets::Kind::Garbage:
            case BrokenAssets::Kind::GarbageAfterHeader:
                // Both garbage kinds keep the length and change the bytes, so size alone would not
                // reveal them.
                EXPECT_EQ(now.size(), was.size());
                EXPECT_NE(now, was);
                break;
            case BrokenAssets::Kind::FiniteParticles:
                EXPECT_EQ(fs::path(file).extension(), ".plist");
                EXPECT_EQ(now.find("<real>-1<"), std::string::npos) << now;
                break;
            }
            // An atlas cut short in its page's name asks for a page of that name; it is the
            // broken file's doing.
            if (kind == BrokenAssets::Kind::Truncated && fs::path(file).extension() == ".atlas" && now.size() < 19) {
                // With fewer than 19 characters left, the whole content is a piece of the page
                // name, such as "Boy_Swi". A loader would ask for a picture of that name, and the
                // miss has to be put down to this file.
                EXPECT_TRUE(broken.namedByBroken(now)) << now;
            }
        }
        EXPECT_EQ(kinds.size(), 5u) << "every kind of damage is made";
        EXPECT_FALSE(broken.namedByBroken("no_such_art.png"));
        EXPECT_FALSE(broken.isBroken("no_such_art.png"));

        // The same seed breaks the same files the same way; another seed others.
        auto first = broken.broken();
        broken.breakShare(build.string(), 7, 0.5);
        EXPECT_EQ(broken.broken(), first);
        // Two entries, the broken folder and the build, even after a second call.
        EXPECT_EQ(eng::FileUtils::get().getSearchPaths().size(), 2u) << "the folder is put first once";
        broken.breakShare(build.string(), 8, 0.5);
        EXPECT_NE(broken.broken(), first);
        // For these two files, a copy may exist exactly when the latest choice includes it; one
        // left from seed 7 would still be found ahead of the intact original.
        for (const std::string& file : {std::string("pic0.png"), std::string("boy0.atlas")})
            EXPECT_EQ(fs::exists(fs::path(broken.dir()) / file), broken.isBroken(file)) << "the last choice is gone";
    }
    EXPECT_FALSE(fs::exists(root / "broken"));
}
