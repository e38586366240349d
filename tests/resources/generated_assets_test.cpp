// Every line of the manifests is a real file in the build's asset folder, of the format its name
// says and of the size its line gives; hidden art is clear and overlays are clear inside.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/files.h"
#include "support/pictures.h"

namespace fs = std::filesystem;

namespace {
struct Line {
    std::string file, source;
    int w = 0, h = 0;
    std::vector<std::string> words;
    bool has(const std::string& w) const { return std::find(words.begin(), words.end(), w) != words.end(); }
    bool drawn() const {
        return std::any_of(words.begin(), words.end(), [](const std::string& w) { return w.rfind("draw=", 0) == 0; });
    }
    // Whether the clear window of a `hole=X0,Y0,X1,Y1` word (y up) takes in the picture's middle.
    bool holeAtMiddle() const {
        for (const std::string& word : words) {
            int x0, y0, x1, y1;
            if (std::sscanf(word.c_str(), "hole=%d,%d,%d,%d", &x0, &y0, &x1, &y1) != 4) continue;
            const int mx = w / 2, my = h / 2;  // as the check below reads it, y up
            if (mx >= x0 && mx < x1 && my >= y0 && my < y1) return true;
        }
        return false;
    }
};

std::vector<Line> readManifests() {
    std::vector<Line> out;
    for (const auto& entry : fs::directory_iterator(fs::path(TESTS_SOURCE_DIR) / ".." / "resources")) {
        if (entry.path().extension() != ".assets") continue;
        std::ifstream in(entry.path());
        int n = 0;
        for (std::string text; std::getline(in, text);) {
            ++n;
            std::istringstream words(text.substr(0, text.find('#')));
            Line l;
            if (!(words >> l.file)) continue;
            l.source = entry.path().filename().string() + ":" + std::to_string(n);
            for (std::string w; words >> w;)
                if (std::sscanf(w.c_str(), "%dx%d", &l.w, &l.h) != 2) l.words.push_back(w);
            out.push_back(l);
        }
    }
    return out;
}

// The share of a picture's pixels that are more than half opaque.
double opaqueShare(SDL_Surface* s) {
    int n = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) n += pictures::pixel(s, x, y).a > 128;
    return double(n) / (s->w * s->h);
}

std::string head(const std::string& path, std::size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), static_cast<std::streamsize>(n));
    s.resize(static_cast<std::size_t>(in.gcount()));
    return s;
}
}  // namespace

TEST(GeneratedAssets, EveryManifestLineIsARealFileOfItsFormatAndSize) {
    std::vector<Line> lines = readManifests();
    ASSERT_GT(lines.size(), 800u);
    int checked = 0;
    for (const Line& l : lines) {
        SCOPED_TRACE(l.source + " " + l.file);
        std::string path = eng::FileUtils::get().fullPathForFilename(l.file);
        ASSERT_FALSE(path.empty()) << "not generated";
        std::string ext = fs::path(l.file).extension().string();
        if (ext == ".png" || ext == ".jpg") {
            EXPECT_EQ(head(path, 4), ext == ".png" ? std::string("\x89PNG") : std::string("\xff\xd8\xff\xe0", 4));
            SDL_Surface* img = IMG_Load(path.c_str());
            ASSERT_NE(img, nullptr) << IMG_GetError();
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
            EXPECT_EQ(rgba->w, l.w);
            EXPECT_EQ(rgba->h, l.h);
            eng::Color4B middle = pictures::pixel(rgba, l.w / 2, l.h / 2);
            if (l.has("transparent")) EXPECT_EQ(middle.a, 0);
            else if (l.has("overlay")) EXPECT_EQ(middle.a, 0) << "an overlay is clear inside";
            else if (l.holeAtMiddle()) EXPECT_EQ(middle.a, 0) << "its window is clear";
            else if (l.drawn()) EXPECT_GT(opaqueShare(rgba), 0.02) << "a drawing shows something";
            else EXPECT_EQ(middle.a, 255);
            SDL_FreeSurface(rgba);
            SDL_FreeSurface(img);
        } else if (ext == ".mp3") {
            std::string h = head(path, 2);
            ASSERT_EQ(h.size(), 2u);
            bool frameSync =
                static_cast<unsigned char>(h[0]) == 0xff && (static_cast<unsigned char>(h[1]) & 0xe0) == 0xe0;
            EXPECT_TRUE(frameSync || h == "ID") << "no MPEG frame at the start";
            EXPECT_GT(fs::file_size(path), 500u);
        } else if (ext == ".wav") {
            std::string h = head(path, 12);
            EXPECT_EQ(h.substr(0, 4), "RIFF");
            EXPECT_EQ(h.substr(8, 4), "WAVE");
        } else {
            continue;  // other kinds are checked by the tests of their own readers
        }
        ++checked;
    }
    EXPECT_GT(checked, 800);
}

namespace {
SDL_Surface* loadRgba(const std::string& file) {
    SDL_Surface* img = IMG_Load(eng::FileUtils::get().fullPathForFilename(file).c_str());
    if (!img) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(img);
    return rgba;
}
}  // namespace

// A container drawn as a back and a front at the same place (what is dropped in goes between them):
// the front is its front face only, so the back's opening shows above it, while the lower part
// still hides what fell in.
TEST(GeneratedAssets, ContainerFrontsLetTheirBackShowAboveWhatFellIn) {
    const struct {
        const char *front, *back;
    } kPairs[] = {
        {"bath_tub1.png", "bath_tub.png"},            // the twins sit in it
        {"dust_bin1.png", "dust_bin.png"},            // old diapers, rubbish
        {"basket_front.png", "basket_back.png"},      // the dirty tops
        {"Toy_Box_3.png", "Toy_Box_1.png"},           // the sorted toys
        {"play_chair_front.png", "play_chair1.png"},  // the seated twins
    };
    for (const auto& p : kPairs) {
        SCOPED_TRACE(p.front);
        SDL_Surface* front = loadRgba(p.front);
        SDL_Surface* back = loadRgba(p.back);
        ASSERT_NE(front, nullptr);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(front->w, back->w);
        EXPECT_EQ(front->h, back->h);
        const int mx = front->w / 2, nearTop = front->h - 10;  // y up
        EXPECT_EQ(pictures::pixel(front, mx, nearTop).a, 0) << "the front hides the back's opening";
        EXPECT_EQ(pictures::pixel(back, mx, nearTop).a, 255);
        EXPECT_EQ(pictures::pixel(front, mx, front->h / 4).a, 255) << "the front shows what fell in";
        SDL_FreeSurface(front);
        SDL_FreeSurface(back);
    }
}

// A veil is laid see-through over a whole screen: any name or border drawn on it would show over
// the scene while a card or a board is up.
TEST(GeneratedAssets, TheVeilIsOneFlatColour) {
    SDL_Surface* veil = loadRgba("black_screen.png");
    ASSERT_NE(veil, nullptr);
    const eng::Color4B first = pictures::pixel(veil, 0, 0);
    int other = 0;
    for (int y = 0; y < veil->h; y += 3)
        for (int x = 0; x < veil->w; x += 3) {
            const eng::Color4B p = pictures::pixel(veil, x, y);
            other += p.r != first.r || p.g != first.g || p.b != first.b || p.a != first.a;
        }
    EXPECT_EQ(other, 0);
    SDL_FreeSurface(veil);
}
