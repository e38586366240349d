// A picture file of any content is decoded as the texture cache decodes it: whatever comes back is
// within the texture limits.
#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/render/image_preloader.h"
#include "engine/render/texture.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::engine();
    static const std::string path = [] {
        auto dir = std::filesystem::temp_directory_path() / ("twins-fuzz-image-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return (dir / "picture").string();
    }();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    std::string why;
    SDL_Surface* s = eng::decodeImageFile(path, &why);
    if (s) {
        if (s->w > eng::Texture::kMaxSide || s->h > eng::Texture::kMaxSide ||
            long(s->w) * s->h > eng::Texture::kMaxPixels || s->format->format != SDL_PIXELFORMAT_RGBA32)
            __builtin_trap();
        SDL_FreeSurface(s);
    } else if (why.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    return 0;
}
