// Pictures on their way to the screen: decoded ahead of a switch, and cached for a new screen then
// handed to a renderer a few at a time, not all in the frame that first draws them.
#include "engine/render/texture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/image_preloader.h"
#include "engine/render/rasteriser.h"
#include "support/engine_test.h"

using namespace eng;

class TextureUploads : public EngineTest {};

TEST_F(TextureUploads, PicturesGoToTheRendererWithinEachFramesBudget) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    {
        Rasteriser soft(SDL_CreateSoftwareRenderer(target));
        const char* files[] = {"bath_bg.png", "bath_tub.png", "bath_soap.png"};
        for (const char* f : files) ASSERT_NE(TextureCache::get().addImage(f), nullptr) << f;
        auto bound = [&] {
            int n = 0;
            for (const char* f : files) n += TextureCache::get().getTextureForKey(f)->rendererBytes() > 0;
            return n;
        };
        TextureCache::get().uploadSome(soft.sdl(), 1);  // the least budget still moves one picture on
        EXPECT_EQ(bound(), 1);
        TextureCache::get().uploadSome(soft.sdl(), 1);
        EXPECT_EQ(bound(), 2);
        TextureCache::get().uploadSome(soft.sdl(), SIZE_MAX);
        EXPECT_EQ(bound(), 3);
        TextureCache::get().uploadSome(soft.sdl(), SIZE_MAX);  // nothing left, nothing made twice
        EXPECT_EQ(TextureCache::get().rendererBytes(), TextureCache::get().pixelBytes())
            << "a software renderer keeps the pixels it draws from, one copy each";
        TextureCache::get().removeAllTextures();
    }
    SDL_FreeSurface(target);
}

// What was decoded ahead of the screen on show stays while the next screen's decode (a story card
// may still come), and goes with the list after.
TEST_F(TextureUploads, PicturesDecodedAheadStayForOneMoreList) {
    ImagePreloader& ahead = ImagePreloader::get();
    ahead.preload({"bath_bg.png", "bath_tub.png"});
    ahead.finish();
    EXPECT_EQ(ahead.readyCount(), 2u);
    ahead.preload({"bath_soap.png"});
    ahead.finish();
    EXPECT_EQ(ahead.readyCount(), 3u);
    SDL_Surface* tub = ahead.take("bath_tub.png");
    EXPECT_NE(tub, nullptr);
    SDL_FreeSurface(tub);
    ahead.preload({"selection_bg.png"});
    ahead.finish();
    EXPECT_EQ(ahead.take("bath_bg.png"), nullptr) << "two lists back: dropped";
    EXPECT_EQ(ahead.readyCount(), 2u) << "the soap and the menu's background";
    ahead.clear();
    EXPECT_EQ(ahead.readyCount(), 0u);
}
