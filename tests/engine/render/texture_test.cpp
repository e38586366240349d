// The texture cache's renderer copies: pictures cached for a new screen go to a renderer a few at
// a time, not all in the frame that first draws them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>

#include "engine/render/rasteriser.h"
#include "engine/render/texture.h"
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
