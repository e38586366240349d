// The one picture decoder: what it refuses, before reading or decoding, and why.
#include "engine/render/image_preloader.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "support/engine_test.h"
#include "support/planted_fifo.h"

using namespace eng;

namespace {

class ImageFiles : public EngineTest {
protected:
    std::string path(const std::string& name) const { return writableDir + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // A real 64 x 48 picture as the game writes them.
    std::string picture(bool jpeg) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
        const std::string name = jpeg ? "real.jpg" : "real.png";
        EXPECT_TRUE(writeImageFile(s, path(name), jpeg));
        SDL_FreeSurface(s);
        return read(name);
    }
    // That JPEG with `fill` 0xFF bytes before its frame header, which then claims w x h.
    std::string jpegWithFill(int fill, int w, int h) const {
        std::string j = picture(true);
        std::size_t sof = j.find("\xff\xc0");
        if (sof == std::string::npos) {
            ADD_FAILURE() << "the JPEG writer wrote no baseline frame header";
            return j;
        }
        j[sof + 5] = char(h >> 8), j[sof + 6] = char(h & 0xff), j[sof + 7] = char(w >> 8), j[sof + 8] = char(w & 0xff);
        return j.insert(sof, std::string(std::size_t(fill), '\xff'));
    }
    // Decodes `name`: its size, or "" with the reason in `why`.
    std::string decode(const std::string& name, std::string& why) const {
        SDL_Surface* s = decodeImageFile(path(name), &why);
        if (!s) return "";
        std::string size = std::to_string(s->w) + "x" + std::to_string(s->h);
        SDL_FreeSurface(s);
        return size;
    }
};

}  // namespace

TEST_F(ImageFiles, OnlyPngAndJpegAreDecodedAndTheirSizeIsReadAsTheDecoderReadsIt) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* decodes;  // the size, or "" for refused
        const char* why;      // part of the reason when refused
    };
    const Case cases[] = {
        {"png", picture(false), "64x48", ""},
        {"jpeg", picture(true), "64x48", ""},
        {"jpeg with fill bytes", jpegWithFill(3, 64, 48), "64x48", ""},
        // Decoded, it took 2.7 GB: the size behind the fill byte is the decoder's size.
        {"huge jpeg behind a fill byte", jpegWithFill(1, 30000, 30000), "", "too large: 30000x30000"},
        {"huge svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="16000" height="16000"></svg>)", "",
         "not a PNG or JPEG"},
        {"huge bmp",
         std::string("BM") + std::string(12, '\0') + std::string("\x28\0\0\0\x80\x3e\0\0\x80\x3e\0\0\1\0\x18\0", 16),
         "", "not a PNG or JPEG"},
        {"huge ppm", "P6\n16000 16000\n255\n", "", "not a PNG or JPEG"},
        {"jpeg without a frame", "\xff\xd8\xff\xfe\0\2\xff\xd9", "", "no picture size"},
        {"png cut short", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIH", 14), "", "no picture size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("odd", c.bytes);
        std::string why;
        EXPECT_EQ(decode("odd", why), c.decodes) << why;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

// Refused before a byte is read: nothing waits on a FIFO, and a file past the bound (a JPEG of
// 17 MB of empty segments froze the frame for seconds) costs nothing.
TEST_F(ImageFiles, WhatIsNoRegularFileOrTooLargeAFileIsNeverRead) {
    std::string segments = "\xff\xd8";
    while (segments.size() <= Texture::kMaxFileBytes) segments += std::string("\xff\xfe\0\2", 4);
    write("segments.jpg", segments);
    std::string why;
    EXPECT_EQ(decode("segments.jpg", why), "");
    EXPECT_NE(why.find("more than the " + std::to_string(Texture::kMaxFileBytes)), std::string::npos) << why;

    ASSERT_EQ(::mkdir(path("folder.png").c_str(), 0700), 0);
    EXPECT_EQ(decode("folder.png", why), "");
    EXPECT_EQ(why, "it is a directory");

    PlantedFifo fifo(path("fifo.png"));
    ASSERT_TRUE(fifo.planted());
    EXPECT_EQ(decode("fifo.png", why), "");
    EXPECT_EQ(why, "it is a FIFO");
    EXPECT_FALSE(fifo.blockedAReader());
}
