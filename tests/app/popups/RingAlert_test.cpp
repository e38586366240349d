#include "app/popups/RingAlert.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "support/certificate_test.h"
#include "support/planted_fifo.h"

using namespace eng;

namespace {

constexpr Color4B kPoster{230, 120, 20, 255};

class Poster : public CertificateTest {
protected:
    enum class File { None, Picture, Garbage, Fifo };

    // The store and the writable directory as the host would have left them.
    void cache(std::optional<int> last, const std::vector<int>& cachedFlags, int fileNumber, File file) {
        if (last) store().setIntegerForKey("lastPosterWas", *last);
        for (int n : cachedFlags) store().setBoolForKey("isWebPosterLoadedInCache" + std::to_string(n), true);
        const std::string name = "webPoster" + std::to_string(fileNumber) + ".png";
        if (file == File::Picture) writePicture(name, 940, 700, kPoster);
        if (file == File::Garbage) writeBytes(name, "\x89PNG but no more");
        if (file == File::Fifo) {
            ASSERT_TRUE(fifo.emplace(writable(name)).planted());
        }
    }
    std::optional<PlantedFifo> fifo;

    RingAlert* poster() const {
        Certificate* c = certificate();
        return c ? dynamic_cast<RingAlert*>(c->getChildByTag(Certificate::kPosterTag)) : nullptr;
    }
    bool posterOnScreen() const { return pictures::near(screenPixel(driver->design(512, 384)), kPoster, 6); }
    // The certificate answers its buttons.
    bool inputOn() {
        const int before = host->count("ShareImageJNI");
        tapImage("BT_Share.png");
        return host->count("ShareImageJNI") == before + 1;
    }
};

}  // namespace

// What the certificate does a second after it opened, for each state of the cache.
TEST_P(Poster, ShowsOnlyACachedPosterThatCanBeRead) {
    struct Case {
        const char* name;
        std::optional<int> last;  // "lastPosterWas"; none: never stored
        std::vector<int> cachedFlags;
        int fileNumber;
        File file;
        bool opens;  // the pop-up is added at all
        bool shows;  // and the poster comes into view
    };
    const Case cases[] = {
        {"fresh store", std::nullopt, {}, 0, File::None, false, false},
        {"poster 0 said to be cached", std::nullopt, {0}, 0, File::Picture, true, false},
        {"cached poster", 2, {2}, 2, File::Picture, true, true},
        {"cached poster without its file", 2, {2}, 2, File::None, true, false},
        {"cached poster that is no picture", 2, {2}, 2, File::Garbage, true, false},
        {"cached poster that is a FIFO", 3, {3}, 3, File::Fifo, true, false},
        {"another poster cached", 2, {0, 3}, 2, File::Picture, false, false},
        {"negative poster number", -3, {-3}, -3, File::Picture, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache(c.last, c.cachedFlags, c.fileNumber, c.file);
        openCertificate();
        bool opened = false, shown = false;
        for (int frame = 0; frame < 150; ++frame) {
            driver->step();
            opened = opened || poster();
            shown = shown || (frame >= 110 && frame % 10 == 0 && posterOnScreen());  // once it has dropped in
        }
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(shown, c.shows);
        EXPECT_EQ(poster() != nullptr, c.shows) << "a poster stays until it is closed, anything else goes at once";
        EXPECT_EQ(AlertIndex, c.shows ? RingAlert::kPosterPage : 0);
        EXPECT_EQ(inputOn(), !c.shows) << "the certificate takes input back unless a poster is up";
        EXPECT_EQ(RingIndex, 0);
        // Next case from a clean cache.
        if (c.last) store().setIntegerForKey("lastPosterWas", 0);
        for (int n : c.cachedFlags) store().setBoolForKey("isWebPosterLoadedInCache" + std::to_string(n), false);
        if (fifo) {
            EXPECT_FALSE(fifo->blockedAReader()) << "the pop-up waited on the FIFO";
        }
        fifo.reset();
        std::remove(writable("webPoster" + std::to_string(c.fileNumber) + ".png").c_str());
    }
}

TEST_P(Poster, ClosingShrinksItAwayAndHandsInputBack) {
    cache(4, {4}, 4, File::Picture);
    openCertificate();
    driver->advance(2.5f);
    ASSERT_TRUE(posterOnScreen());
    EXPECT_FALSE(inputOn());

    const int taps = sounds("button_tap_new.mp3");
    ASSERT_TRUE(tapImage("web_close.png"));
    EXPECT_EQ(sounds("button_tap_new.mp3"), taps + 1);
    tapImage("web_close.png");  // again while it shrinks: it still goes, and only once
    EXPECT_NE(poster(), nullptr) << "it shrinks first";
    driver->advance(0.7f);
    EXPECT_EQ(poster(), nullptr);
    EXPECT_EQ(AlertIndex, 0);
    EXPECT_EQ(RingIndex, 0) << "the certificate's poll took the hand-back";
    EXPECT_FALSE(posterOnScreen());
    EXPECT_TRUE(inputOn());
    driver->advance(3);
    EXPECT_EQ(poster(), nullptr) << "the poster shows once per visit";
}

// The landscape sizes of real devices, and a portrait one: there too the poster comes to rest in
// view with its close button in reach.
INSTANTIATE_TEST_SUITE_P(Sizes, Poster, ::testing::Values(Size{1024, 768}, Size{1280, 720}, Size{768, 1024}), sizeName);
