#include "app/screens/Certificate.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/host/StoreLinks.h"
#include "engine/base/log.h"
#include "engine/testing/script.h"
#include "support/certificate_test.h"
#include "support/planted_fifo.h"

using namespace eng;

namespace {

class CertificateScreen : public CertificateTest {
protected:
    // A corner of the screen shows the background round the frame; the middle, the photo.
    Vec2 corner() const { return {3, 3}; }
    Vec2 middle() const { return driver->design(512, 384); }
    Vec2 offMiddle() const { return driver->design(300, 250); }  // inside the frame's window once it is in

    Held held(SDL_Surface* picture) const {
        if (!picture) return Held::Unreadable;
        const Color4B mid = pictures::pixel(picture, picture->w / 2, picture->h / 2);
        const Color4B edge = pictures::pixel(picture, int(corner().x), int(corner().y));
        if (!pictures::near(mid, kPhoto, 10)) return Held::Other;
        if (pictures::near(edge, kPhoto, 10)) return Held::Photo;
        return pictures::near(edge, background, 10) ? Held::Certificate : Held::Other;
    }
    Held fileHolds() const {
        SDL_Surface* p = readPicture(Certificate::kPhotoFile);
        Held h = held(p);
        if (p) SDL_FreeSurface(p);
        return h;
    }

    // Each call of these host methods notes what the file held at that moment, as the host
    // would read it.
    void watchHost() {
        for (const char* m : {"ShareImageJNI", "SaveImageAndroidJNI"}) {
            const std::string name = m;
            host->define(m, "()V", [this, name](const std::vector<std::string>&) {
                seen.push_back(name + " " + heldName(fileHolds()));
                return false;
            });
        }
    }
    void open() {
        openCertificate();
        settle();
        background = screenPixel(corner());
        ASSERT_FALSE(pictures::near(background, kPhoto, 10)) << "the test photo must differ from the background";
    }

    Color4B background;
    std::vector<std::string> seen;  // host calls with what the file held
};

}  // namespace

TEST_P(CertificateScreen, ThePhotoSpinsInFramedOverTheBackground) {
    openCertificate();
    EXPECT_EQ(screen(), "Certificate");
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"hideAd", "hideAd"})) << "title screen, then the certificate";
    EXPECT_FALSE(pictures::near(screenPixel(offMiddle()), kPhoto, 10)) << "the frame starts from nothing";
    settle();
    EXPECT_TRUE(pictures::near(screenPixel(offMiddle()), kPhoto, 10)) << screenPixel(offMiddle());
    EXPECT_FALSE(pictures::near(screenPixel(corner()), kPhoto, 10)) << "the background shows round the frame";
    EXPECT_EQ(certificate()->getChildByTag(500), nullptr) << "no banner strip";
}

// The host copies what the file holds when it is asked: after a save, the framed certificate at
// the screen's size; before, the dressing room's photo.
TEST_P(CertificateScreen, SaveFramesThePhotoInItsFileBeforeTheHostIsAsked) {
    open();
    watchHost();
    tapImage("BT_Share.png");
    tapImage("BT_Save_Photo.png");
    EXPECT_EQ(host->count("SaveImageAndroidJNI"), 0) << "not in the frame the file is written";
    driver->advance(0.1f);
    tapImage("BT_Share.png");
    EXPECT_EQ(seen, (std::vector<std::string>{"ShareImageJNI photo", "SaveImageAndroidJNI certificate",
                                              "ShareImageJNI certificate"}));

    std::ifstream file(writable(Certificate::kPhotoFile), std::ios::binary);
    std::string magic(3, '\0');
    file.read(magic.data(), 3);
    EXPECT_EQ(magic, std::string("\xff\xd8\xff")) << "a JPEG, as the host expects";
    SDL_Surface* saved = readPicture(Certificate::kPhotoFile);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->w, int(driver->visibleSize().width));
    EXPECT_EQ(saved->h, int(driver->visibleSize().height));
    const Vec2 button = Driver::worldCenter(image("BT_Save_Photo.png"));
    EXPECT_FALSE(pictures::near(pictures::pixel(saved, int(button.x), int(button.y)), screenPixel(button), 10))
        << "the buttons are not part of the certificate";
    SDL_FreeSurface(saved);
    EXPECT_EQ(sounds("camera.mp3"), 1);
    EXPECT_EQ(sounds("button_tap_new.mp3"), 2) << "the two shares; save has the camera's click";
    EXPECT_TRUE(image("BT_Save_Photo.png")->isVisible()) << "the buttons are back";
}

TEST_P(CertificateScreen, EverySaveRendersAgainAndAsksTheHostAgain) {
    open();
    watchHost();
    // A save, then the frames before the next tap; none: as fast as a finger can tap again, while
    // the last save still waits to ask the host.
    for (int framesBetween : {30, 0, 0}) {
        tapImage("BT_Save_Photo.png");
        driver->step(framesBetween);
    }
    driver->advance(0.2f);
    EXPECT_EQ(seen, std::vector<std::string>(3, "SaveImageAndroidJNI certificate"))
        << "the photo inside stays the one loaded at the start, not the certificate just saved";
    EXPECT_TRUE(pictures::near(screenPixel(middle()), kPhoto, 10));
    EXPECT_EQ(sounds("camera.mp3"), 3);
}

TEST_P(CertificateScreen, EachButtonDoesItsOneThing) {
    struct Case {
        const char* button;
        std::vector<std::string> calls;  // the host calls after the screen's start, banner calls aside
        const char* sound;
        const char* screenAfter;
    };
    const Case cases[] = {
        {"BT_Share.png", {"ShareImageJNI"}, "button_tap_new.mp3", "Certificate"},
        {"BT_Save_Photo.png", {"SaveImageAndroidJNI"}, "camera.mp3", "Certificate"},
        {"BT_Level_MoreApps.png",
         {"showMoreApps " + std::string(links::kMoreGames)},
         "button_tap_new.mp3",
         "Certificate"},
        {"BT_Menu.png", {"loadAdmob"}, "button_tap_new.mp3", "LevelSelect"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // As the dressing room leaves them: its activity's globals.
        indexScene = 1;
        LevelNumber = 1;
        openCertificate();
        settle();
        host->clearCalls();
        const int before = sounds(c.sound);
        tapImage(c.button);
        driver->advance(0.2f);
        std::vector<std::string> calls;
        for (const auto& call : host->calls())
            if (call.method != "isConnected" && call.method != "showAd" && call.method != "hideAd")
                calls.push_back(call.args.empty() ? call.method : call.method + " " + call.args[0]);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(sounds(c.sound), before + 1);
        EXPECT_EQ(screen(), c.screenAfter);
        if (screen() == "LevelSelect") {
            EXPECT_EQ(indexScene, 1);
            EXPECT_EQ(LevelNumber, 0);
        }
    }
}

TEST_P(CertificateScreen, BackKeyAndTouchesOffTheButtonsDoNothing) {
    open();
    host->clearCalls();
    driver->back();
    driver->tap(middle());
    driver->drag(corner(), middle(), 10);
    driver->back();
    driver->advance(1.5f);
    EXPECT_EQ(screen(), "Certificate");
    EXPECT_EQ(AlertIndexEx, 0) << "no exit page";
    EXPECT_EQ(sounds("button_tap_new.mp3"), 0);
    EXPECT_TRUE(hostMethods().empty());
    tapImage("BT_Share.png");
    EXPECT_EQ(host->count("ShareImageJNI"), 1) << "the buttons still answer";
}

// No photo to show, or a file no reader can open: the frame comes in empty and saving still
// writes a real certificate for the host.
TEST_P(CertificateScreen, WithoutAReadablePhotoTheScreenStillWorks) {
    struct Case {
        const char* name;
        const char* bytes;  // null: no file at all
        bool fifo;          // a FIFO stands there: nothing may wait on it, nothing replaces it
    };
    const Case cases[] = {{"no photo", nullptr, false},
                          {"not a picture", "not a picture", false},
                          {"empty file", "", false},
                          {"a FIFO", nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(writable(Certificate::kPhotoFile).c_str());
        if (c.bytes) writeBytes(Certificate::kPhotoFile, c.bytes);
        std::optional<PlantedFifo> fifo;
        if (c.fifo) {
            ASSERT_TRUE(fifo.emplace(writable(Certificate::kPhotoFile)).planted());
        }
        LogCapture log;
        openCertificate(false);
        settle();
        EXPECT_EQ(screen(), "Certificate");
        host->clearCalls();
        tapImage("BT_Save_Photo.png");
        driver->advance(0.1f);
        if (c.fifo) {
            EXPECT_FALSE(fifo->blockedAReader()) << "the screen waited on the FIFO";
            EXPECT_TRUE(log.contains("it is a FIFO")) << "the reason is logged";
            EXPECT_EQ(host->count("SaveImageAndroidJNI"), 0) << "the save failed: nothing to copy to the gallery";
            continue;
        }
        EXPECT_EQ(host->count("SaveImageAndroidJNI"), 1);
        SDL_Surface* saved = readPicture(Certificate::kPhotoFile);
        EXPECT_NE(saved, nullptr) << "the save wrote a picture a reader can open";
        if (saved) SDL_FreeSurface(saved);
    }
}

// A host without the gallery and share methods: save still rewrites the file, share only sounds.
TEST_P(CertificateScreen, AHostWithoutGalleryOrShareIsNoHindrance) {
    host->remove("ShareImageJNI");
    host->remove("SaveImageAndroidJNI");
    open();
    tapImage("BT_Share.png");
    tapImage("BT_Save_Photo.png");
    driver->advance(0.1f);
    EXPECT_EQ(fileHolds(), Held::Certificate);
    EXPECT_EQ(sounds("button_tap_new.mp3"), 1);
    EXPECT_EQ(screen(), "Certificate");
}

INSTANTIATE_TEST_SUITE_P(Sizes, CertificateScreen, ::testing::ValuesIn(kScreenSizes), sizeName);
