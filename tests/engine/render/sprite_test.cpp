/*
 * Checks how sprites get their pictures and what they do when a picture cannot be had. Pictures
 * come from named asset files, from files the tests write into writableDir, or from a texture
 * already in TextureCache. A sprite takes its texture from that shared cache, and its content size
 * and hit box follow the rect it shows. Tests that depend on time or on nodes being released put
 * sprites in a running scene and move the driver forward. Refused files leave a sprite with no
 * texture, and the tests read the reason from a LogCapture opened before the load.
 */
#include "engine/render/sprite.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include "engine/action/action.h"
#include "engine/base/log.h"
#include "engine/render/animate.h"
#include "support/engine_test.h"
#include "support/pictures.h"

using namespace eng;

// Real generated assets of known sizes (the build makes them from the manifests).
constexpr const char* kMenu = "BT_Menu.png";        // 90 x 90
constexpr const char* kAlert = "Alert_Exit.png";    // 484 x 330
constexpr const char* kBackground = "bath_bg.png";  // 1024 x 768

class Sprites : public EngineTest {};

TEST_F(Sprites, ImagesFromFilesGiveTheirSizeAndAreCachedByName) {
    Sprite* a = Sprite::create(kAlert);
    Sprite* b = Sprite::create(kAlert);
    EXPECT_EQ(a->getContentSize(), Size(484, 330));
    // Two separate sprites hold the same texture pointer, so the second create found the first
    // one's picture under its name.
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(a->getFileName(), kAlert);
    Sprite* jpeg = Sprite::create("BG_WhiteLayer.jpg");
    EXPECT_EQ(jpeg->getContentSize(), Size(1024, 768));
}

TEST_F(Sprites, SettingAnImageFromAFileMovesTheContentSizeAndHitBox) {
    Sprite* s = Sprite::create(kMenu);
    s->setPosition(100, 100);
    s->setTexture(kAlert);
    EXPECT_EQ(s->getContentSize(), Size(484, 330));
    // The position is the picture's centre, so the box starts half a size to the left and below:
    // 100 - 242 = -142 and 100 - 165 = -65. A box left over from the 90 x 90 menu picture would
    // start at 55.
    EXPECT_EQ(s->getBoundingBox(), Rect(100 - 242, 100 - 165, 484, 330));
}

TEST_F(Sprites, ATextureSwapKeepsTheRectOrResetsItOnRequest) {
    Sprite* frame = Sprite::create(kMenu);
    Texture* photo = TextureCache::get().addImage(kBackground);
    Sprite* keeping = Sprite::create(kMenu);
    // Given a Texture instead of a file name, setTexture keeps the rect of the old picture: the
    // sprite shows a 90 x 90 part of the 1024 x 768 photo.
    keeping->setTexture(photo);
    EXPECT_EQ(keeping->getTextureRect(), Rect(0, 0, 90, 90));
    EXPECT_EQ(keeping->getTexture(), photo);
    frame->setTextureResetRect(photo);
    EXPECT_EQ(frame->getContentSize(), Size(1024, 768));
    Sprite* empty = Sprite::create();
    empty->setTexture(photo);
    EXPECT_EQ(empty->getContentSize(), Size(1024, 768)) << "a sprite without a rect takes the whole image";
    Sprite* copy = Sprite::createWithTexture(frame->getTexture());
    EXPECT_EQ(copy->getTexture(), photo);
    EXPECT_EQ(copy->getContentSize(), Size(1024, 768));
}

TEST_F(Sprites, PurgeDropsOnlyTexturesNoNodeUses) {
    Scene* scene = runScene();
    scene->addChild(Sprite::create(kMenu));
    Sprite::create(kAlert);
    driver->step();  // the unattached sprite goes with the frame's pool
    TextureCache::get().removeUnusedTextures();
    // The scene's child still uses the menu texture, while the only sprite that used the alert is
    // gone.
    EXPECT_NE(TextureCache::get().getTextureForKey(kMenu), nullptr);
    EXPECT_EQ(TextureCache::get().getTextureForKey(kAlert), nullptr);
}

TEST_F(Sprites, AnImageByAbsolutePathIsReadAfreshEveryTime) {
    std::string path = writableDir + "/RenderedImage.jpg";
    // Writes a JPEG of the given width to the same path on each call, so the width tells which
    // version of the file a texture was read from.
    auto write = [&](int w) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, 10, 24, SDL_PIXELFORMAT_RGB24);
        IMG_SaveJPG(s, path.c_str(), 90);
        SDL_FreeSurface(s);
    };
    write(30);
    Texture* first = TextureCache::get().addImageFromPath(path);
    write(50);
    Texture* second = TextureCache::get().addImageFromPath(path);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 30);
    EXPECT_EQ(second->getPixelsWide(), 50);
    // Loading by path leaves no entry under that path, which is why the second load sees 50 pixels
    // and not the 30 of the first.
    EXPECT_EQ(TextureCache::get().getTextureForKey(path), nullptr);
    LogCapture log;
    EXPECT_EQ(TextureCache::get().addImageFromPath(writableDir + "/webPoster0.png"), nullptr);
    EXPECT_TRUE(log.contains("webPoster0.png"));
}

TEST_F(Sprites, AFileThatIsNoImageIsLoggedAndReportedAndDrawsNothing) {
    std::FILE* f = std::fopen((writableDir + "/broken.png").c_str(), "w");
    std::fputs("not a png at all", f);
    std::fclose(f);
    // Sprite::create gets a bare name below, so the folder that holds the file must be on the
    // search path first.
    FileUtils::get().addSearchPath(writableDir);
    LogCapture log;
    Sprite* s = Sprite::create("broken.png");
    // create still returns a sprite for a bad file, so callers can use it without a null check; it
    // has no texture and a zero size.
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getContentSize(), Size());
    EXPECT_TRUE(log.contains("cannot read image"));
    EXPECT_TRUE(forgetMissingAsset("broken.png"));
}

TEST_F(Sprites, AFrameAnimationShowsEachFileForItsDelayOnceOrForever) {
    std::vector<std::string> files;
    for (int i = 1; i <= 3; ++i) files.push_back("splash_boyl_expression" + std::to_string(i) + ".png");
    Scene* scene = runScene();
    Sprite* once = Sprite::create(files[0]);
    Sprite* looping = Sprite::create(files[0]);
    scene->addChild(once);
    scene->addChild(looping);
    once->runAction(Animate::create(Animation::create(files, 0.5f)));
    looping->runAction(RepeatForever::create(Animate::create(Animation::create(files, 0.5f))));
    auto shows = [](Sprite* s) { return s->getTexture()->getKey(); };

    // The time is counted from the start of the animations, and the frames are indices into files,
    // so frame 0 is the picture numbered 1.
    struct Step {
        float at;
        int onceFrame, loopFrame;
    };
    // Each time lies in the middle of a 0.5 s frame, away from the moment of a change. One pass
    // lasts 1.5 s: at 1.75 the single run holds its last frame, while the loop is 0.25 s into its
    // second pass and shows frame 0 again.
    const Step steps[] = {{0.25f, 0, 0}, {0.75f, 1, 1}, {1.25f, 2, 2}, {1.75f, 2, 0}, {2.75f, 2, 2}};
    float now = 0;
    for (const Step& s : steps) {
        // advance takes a span and the table holds moments, so the step from 0.25 to 0.75 advances
        // by 0.5.
        driver->advance(s.at - now);
        now = s.at;
        EXPECT_EQ(shows(once), files[static_cast<std::size_t>(s.onceFrame)]) << "at " << s.at;
        EXPECT_EQ(shows(looping), files[static_cast<std::size_t>(s.loopFrame)]) << "at " << s.at;
    }
    EXPECT_EQ(once->getNumberOfRunningActions(), 0);
}

// A picture far larger than any screen: drawn full screen it must neither crash the software
// rasteriser nor take gigabytes; what the engine cannot hold is logged and draws nothing.
TEST_F(Sprites, OversizedPicturesAreHeldToWhatTheRendererTakes) {
    FileUtils::get().addSearchPath(writableDir);
    struct Case {
        int w, h;
        bool loads;
    };
    // The last case has fewer pixels than the first, 2,097,152 against 8,388,608, and is still
    // refused, so the length of a side counts and not just the area.
    for (const Case c : {Case{4096, 2048, true}, Case{4096, 4096, false}, Case{8192, 256, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // The size is part of the name because textures are cached by name; a shared name could
        // bring back the picture of an earlier case.
        const std::string name = "huge" + std::to_string(c.w) + "x" + std::to_string(c.h) + ".png";
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
        ASSERT_EQ(IMG_SavePNG(s, (writableDir + "/" + name).c_str()), 0);
        SDL_FreeSurface(s);
        LogCapture log;
        Scene* scene = runScene();
        Sprite* sp = Sprite::create(name);
        scene->addChild(sp);
        sp->setPosition(driver->visibleSize().width / 2, driver->visibleSize().height / 2);
        driver->step(1);  // as it is, far past the screen's edges
        // A refused picture leaves no texture and keeps its scale. For one that loads, the scale
        // is screen size over picture size on each axis, so a screen 1024 wide would give 1024 /
        // 4096 = 0.25.
        if (sp->getTexture()) sp->setScale(driver->visibleSize().width / c.w, driver->visibleSize().height / c.h);
        driver->step(1);  // and squeezed onto it
        EXPECT_EQ(sp->getTexture() != nullptr, c.loads);
        if (!c.loads) {
            EXPECT_TRUE(log.contains("too large")) << "a clear reason";
            EXPECT_TRUE(forgetMissingAsset(name));
        }
        // The sprite must leave the scene before the purge, which keeps any texture a node still
        // uses.
        scene->removeAllChildren();
        TextureCache::get().removeUnusedTextures();
    }
}

// A small file whose header claims 20000 x 20000 would decode to 1.6 GB: refused unread.
TEST_F(Sprites, APictureWhoseHeaderIsHugeIsRefusedBeforeDecoding) {
    FileUtils::get().addSearchPath(writableDir);
    const unsigned char png[] = {0x89, 'P',  'N',  'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                                 0,    0x4e, 0x20, 0,   0,    0x4e, 0x20, 8,    6, 0, 0, 0,  0,   0,   0,   0};
    std::FILE* f = std::fopen((writableDir + "/bomb.png").c_str(), "wb");
    std::fwrite(png, 1, sizeof png, f);
    std::fclose(f);
    LogCapture log;
    Sprite* s = Sprite::create("bomb.png");
    EXPECT_EQ(s->getTexture(), nullptr);
    // The logged dimensions set this refusal apart from the "cannot read image" of a file that is
    // no picture at all.
    EXPECT_TRUE(log.contains("too large: 20000x20000"));
    EXPECT_TRUE(forgetMissingAsset("bomb.png"));
}
