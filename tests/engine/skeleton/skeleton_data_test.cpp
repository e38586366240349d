// Skeleton files whose atlas gives a page size no picture can have: the skeleton still loads with
// its page, and the mismatch is logged.
#include "engine/skeleton/skeleton_data.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/log.h"
#include "support/engine_test.h"

using namespace eng;

class SkeletonFiles : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::get().addSearchPath(writableDir);
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(writableDir + "/" + name) << text; }
};

TEST_F(SkeletonFiles, APageSizeBeyondAnyPictureIsLoggedAndThePageStillLoads) {
    // Any generated page will do; the atlas lies about its size.
    const char* page = "Boy_Setting_Animation.png";
    const struct {
        const char* size;
        bool logged;
    } cases[] = {
        {"size 3e9 3e9", true},   // beyond int
        {"size 1e40 5", true},    // beyond float: the reader keeps the largest float
        {"size -3e9 10", false},  // not a size at all: not checked
        {"size 5e9 0", true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        std::string atlas = "bad" + std::to_string(n++) + ".atlas";
        write(atlas, std::string("page ") + page + "\n" + c.size + "\nregion head 0 0 8 8\n");
        write("one.json",
              R"({"bones": [{"name": "root"}], "slots": [{"name": "head", "bone": "root", "attachment": "head"}],
                             "attachments": {"head": {"head": {"width": 8, "height": 8}}}})");
        LogCapture log;
        auto d = SkeletonData::load("one.json", atlas, 1);
        ASSERT_NE(d, nullptr);
        EXPECT_NE(d->page, nullptr);
        EXPECT_EQ(d->slots.size(), 1u);
        EXPECT_EQ(log.contains("not the"), c.logged);
    }
}
