#pragma once
// The photo certificate as the dressing room leaves it: the game launched, a photo of the visible
// size written where the dressing room writes it, then the switch. Pictures in the writable
// directory are made and read back here, so tests can tell the photo from the framed certificate.
#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <string>

#include "app/frame/ScreenManager.h"
#include "app/screens/Certificate.h"
#include "engine/base/files.h"
#include "engine/render/renderer.h"
#include "engine/testing/script.h"
#include "support/pictures.h"
#include "support/screen_test.h"

class CertificateTest : public ScreenTest {
protected:
    static constexpr eng::Color4B kPhoto{40, 170, 210, 255};  // the dressing room's photo, one colour

    void SetUp() override {
        ScreenTest::SetUp();
        for (const char* m : {"hideAd", "showAd", "loadAdmob", "showMoreApps", "ShareImageJNI", "SaveImageAndroidJNI"})
            host->define(m);
        launch();
        driver->step();
    }

    std::string writable(const std::string& file) const { return eng::FileUtils::get().getWritablePath() + file; }

    // A picture of one colour as a file of the writable directory (JPEG or PNG by its name).
    void writePicture(const std::string& file, int w, int h, eng::Color4B c) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        const bool jpeg = file.ends_with(".jpg");
        ASSERT_TRUE(eng::writeImageFile(s, writable(file), jpeg)) << file;
        SDL_FreeSurface(s);
    }
    void writeBytes(const std::string& file, const std::string& bytes) {
        std::ofstream(writable(file), std::ios::binary) << bytes;
    }
    void writePhoto() {
        const eng::Size v = driver->visibleSize();
        writePicture(Certificate::kPhotoFile, int(v.width), int(v.height), kPhoto);
    }

    // The file as a reader sees it (RGBA32; null when it cannot be read). The caller frees it.
    SDL_Surface* readPicture(const std::string& file) const {
        SDL_Surface* loaded = IMG_Load(writable(file).c_str());
        if (!loaded) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    }
    eng::Color4B screenPixel(eng::Vec2 p) const {
        SDL_Surface* shot = driver->renderer().capture();
        eng::Color4B c = pictures::pixel(shot, int(p.x), int(p.y));
        SDL_FreeSurface(shot);
        return c;
    }

    // The dressing room's camera: photo written, then the switch.
    void openCertificate(bool withPhoto = true) {
        if (withPhoto) writePhoto();
        ScreenManager::onPhoto();
        driver->step();
    }
    Certificate* certificate() const {
        eng::Scene* sc = driver->scene();
        return sc && !sc->getChildren().empty() ? dynamic_cast<Certificate*>(sc->getChildren()[0]) : nullptr;
    }
    std::string screen() const { return sceneClassName(driver->scene()); }
    // What the share and save buttons reach: the host method, after the frame spun in.
    void settle() { driver->advance(0.6f); }
};

// What a picture file holds, in the terms the tests speak of.
enum class Held { Unreadable, Photo, Certificate, Other };

inline const char* heldName(Held h) {
    switch (h) {
    case Held::Unreadable: return "unreadable";
    case Held::Photo: return "photo";
    case Held::Certificate: return "certificate";
    default: return "other";
    }
}
