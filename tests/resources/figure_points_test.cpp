// The scenes hang tears, crying particles, pacifiers, spoons and glasses on the babies at fixed
// points of each figure's space: the generated figures must have the feature each point names
// there. The figures are drawn as the game draws them and read back pixel by pixel; the pictures
// hung on them are read from their files.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/skeleton/skeleton_animation.h"
#include "support/engine_test.h"
#include "support/pictures.h"

using namespace eng;

namespace {

const Color4B kBackground{0, 200, 0, 255};

bool isEye(Color4B c) {  // the white of an eye, its shine, or the iris
    return (c.r >= 245 && c.g >= 245 && c.b >= 245) || pictures::near(c, {52, 38, 40, 255}, 12);
}
bool isMouth(Color4B c) {
    return pictures::near(c, {214, 78, 92, 255}, 20) || pictures::near(c, {140, 40, 56, 255}, 20);
}

SDL_Surface* loadRgba(const std::string& file) {
    SDL_Surface* img = IMG_Load(FileUtils::get().fullPathForFilename(file).c_str());
    if (!img) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(img);
    return rgba;
}

// Pixels of a picture matching `is` in a box (x0..x1, y0..y1 inclusive, y up).
template <class Is>
int count(SDL_Surface* s, int x0, int y0, int x1, int y1, Is is) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += is(pictures::pixel(s, x, y));
    return n;
}

struct Point {
    float x, y;
};

struct Case {
    const char* skeleton;
    std::vector<Point> crying;  // particles that rise from under an eye
    std::vector<Point> tears;   // "eye_tears.png" hung by its top middle
    std::vector<Point> mouth;   // pacifier, spoon and drink targets
    const char* glasses = nullptr;
    Point glassesAt{0, 0};
};

const Case kCases[] = {
    {"Boy_Standing_Animation",
     {{150, 450}, {295, 450}, {156, 453}, {293, 453}},
     {{241, 458}, {241, 459}},
     {{226, 397}, {226, 394}},
     "baby_boy_spect1.png",
     {224, 494}},
    {"Girl_Standing_Animation",
     {{150, 450}, {295, 450}, {156, 453}, {293, 453}},
     {{241, 458}, {241, 457}},
     {{226, 403}, {226, 394}},
     "baby_girl_spect1.png",
     {216, 568}},
    {"Boy_Setting_Animation", {{150, 450}, {295, 450}}, {{241, 458}}, {}},
    {"Girl_Setting_Animation", {{150, 450}, {295, 450}}, {{241, 458}}, {}},
    {"Boy_Standing_Eating_Animation", {}, {}, {{226, 394}}},
    {"Girl_Standing_Eating_Animation", {}, {}, {{226, 394}}},
    {"Boy_Swing_Chair", {{156, 453}, {293, 453}}, {{241, 459}}, {}},
    {"Girl_Swing_Chair", {{156, 453}, {293, 453}}, {{241, 457}}, {}},
};

class FigurePoints : public EngineTest {
protected:
    // The figure at scale 1 with its origin on the screen's lower left, over a plain background.
    SDL_Surface* drawn(const std::string& skeleton) {
        Scene* scene = runScene();
        Sprite* back = Sprite::createWithTexture(pictures::solid(1024, 768, kBackground));
        back->setPosition(512, 384);
        scene->addChild(back);
        auto* figure = SkeletonAnimation::createWithFile(skeleton + ".json", skeleton + ".atlas");
        scene->addChild(figure);
        driver->step();
        SDL_Surface* shot = driver->renderer().capture();
        scene->removeAllChildren();
        return shot;
    }
};

// Where a point lands relative to a feature: the eye the point's column meets just above it.
bool eyeJustAbove(SDL_Surface* s, Point p, int reach) {
    return count(s, int(p.x) - 4, int(p.y), int(p.x) + 4, int(p.y) + reach, isEye) > 0;
}

// The tear picture's streams: the middles of the runs of colour along its top rows.
std::vector<float> streamsOf(SDL_Surface* tear) {
    std::vector<float> streams;
    for (int x = 0, run = -1; x <= tear->w; ++x) {
        bool wet = x < tear->w && pictures::pixel(tear, x, tear->h - 4).a > 100;
        if (wet && run < 0) run = x;
        if (!wet && run >= 0) streams.push_back((run + x - 1) / 2.0f), run = -1;
    }
    return streams;
}

// The middle of the eye pixels of one half of the face.
Point eyeCentre(SDL_Surface* s, bool left) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 380; y < 620; ++y)
        for (int x = left ? 60 : 225; x < (left ? 224 : 400); ++x)
            if (isEye(pictures::pixel(s, x, y))) sx += x, sy += y, ++n;
    return n ? Point{float(sx / n), float(sy / n)} : Point{-1000, -1000};
}

}  // namespace

TEST_F(FigurePoints, EveryPointHungOnABabyLandsOnTheFeatureItNames) {
    SDL_Surface* tear = loadRgba("eye_tears.png");
    ASSERT_NE(tear, nullptr);
    std::vector<float> streams = streamsOf(tear);
    ASSERT_EQ(streams.size(), 2u) << "one stream for each eye";

    for (const Case& c : kCases) {
        SCOPED_TRACE(c.skeleton);
        SDL_Surface* s = drawn(c.skeleton);
        ASSERT_NE(s, nullptr);
        for (Point p : c.crying) EXPECT_TRUE(eyeJustAbove(s, p, 30)) << "crying at " << p.x << "," << p.y;
        for (Point t : c.tears)
            for (float stream : streams) {
                Point top{t.x - tear->w / 2.0f + stream, t.y};
                EXPECT_TRUE(eyeJustAbove(s, top, 30)) << "a tear from " << t.x << "," << t.y << " at x " << top.x;
            }
        for (Point m : c.mouth)
            EXPECT_GT(count(s, int(m.x) - 16, int(m.y) - 16, int(m.x) + 16, int(m.y) + 16, isMouth), 20)
                << "mouth at " << m.x << "," << m.y;
        if (c.glasses) {
            // Each eye's middle, in the glasses picture's pixels, lies in a lens, ringed by the frame.
            SDL_Surface* g = loadRgba(c.glasses);
            ASSERT_NE(g, nullptr);
            const float scale = 1 + 0.2027027027f;  // the dress-up's worn glasses
            for (bool left : {true, false}) {
                Point e = eyeCentre(s, left);
                int px = int(std::lround((e.x - c.glassesAt.x) / scale + g->w / 2.0f));
                int py = int(std::lround((e.y - c.glassesAt.y) / scale + g->h / 2.0f));
                SCOPED_TRACE(left ? "left eye" : "right eye");
                Color4B lens = pictures::pixel(g, px, py);
                EXPECT_GT(lens.a, 20) << "no lens on the eye at " << e.x << "," << e.y;
                EXPECT_LT(lens.a, 200) << "the frame covers the eye";
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    bool framed = false;
                    for (int k = 1; k < 40 && !framed; ++k)
                        framed = pictures::pixel(g, px + dx * k, py + dy * k).a > 200;
                    EXPECT_TRUE(framed) << "the frame is open towards " << dx << "," << dy;
                }
            }
            SDL_FreeSurface(g);
        }
        SDL_FreeSurface(s);
    }
    SDL_FreeSurface(tear);
}

// The lying babies of the diaper change and the crying faces laid over them carry their eyes
// where the scene puts the crying particles.
TEST_F(FigurePoints, TheLyingBabiesCryFromTheirEyes) {
    const struct {
        const char* picture;
        Point left, right;
    } kLying[] = {
        {"Boy.png", {104, 307}, {199, 306}},      {"Boy_Exp1.png", {104, 307}, {199, 306}},
        {"Boy_Exp2.png", {104, 307}, {199, 306}}, {"Boy_Exp3.png", {104, 307}, {199, 306}},
        {"Girl.png", {93, 309}, {205, 310}},      {"Girl_Exp1.png", {93, 309}, {205, 310}},
        {"Girl_Exp2.png", {93, 309}, {205, 310}}, {"Girl_Exp3.png", {93, 309}, {205, 310}},
    };
    for (const auto& l : kLying) {
        SCOPED_TRACE(l.picture);
        SDL_Surface* s = loadRgba(l.picture);
        ASSERT_NE(s, nullptr);
        auto eyeNear = [&](Point p) {
            return count(s, int(p.x) - 12, int(p.y) - 8, int(p.x) + 12, int(p.y) + 12, isEye) > 0;
        };
        EXPECT_TRUE(eyeNear(l.left));
        EXPECT_TRUE(eyeNear(l.right));
        SDL_FreeSurface(s);
    }
}

// Babies are 444 units wide, the boy 590 and the girl 612 tall from their lower left, and a crying
// baby's fists stay inside that width (the screens place them by it, some near an edge).
TEST_F(FigurePoints, TheBabiesFillTheirFrameAndCryInsideIt) {
    runScene();
    const struct {
        const char* skeleton;
        const char* cry;
        float height;
    } kFrames[] = {
        {"Boy_Standing_Animation", "Boy__Cry_Animation1", 590},
        {"Girl_Standing_Animation", "Girl__Cry_Animation1", 612},
        {"Boy_Setting_Animation", "Boy_Eating_Cry_Animation", 590},
        {"Girl_Setting_Animation", "Girl_Eating_Cry_Animation", 612},
    };
    for (const auto& f : kFrames) {
        SCOPED_TRACE(f.skeleton);
        std::string name = f.skeleton;
        auto* s = SkeletonAnimation::createWithFile(name + ".json", name + ".atlas");
        driver->scene()->addChild(s);
        Rect box = s->getPoseBounds();
        EXPECT_NEAR(box.minY(), 0, 5);
        EXPECT_NEAR(box.maxY(), f.height, 6);
        EXPECT_NEAR(box.midX(), 224, 5);
        ASSERT_TRUE(s->setAnimation(0, f.cry, false));
        for (int i = 0; i < 12; ++i) {
            driver->advance(0.1f);
            box = s->getPoseBounds();
            EXPECT_GE(box.minX(), 20);
            EXPECT_LE(box.maxX(), 424);
        }
        s->removeFromParent();
    }
}

// The story cards hang from the mother's hand at (400, 390) of her space, their lower right corner
// there: her face stays clear of the card.
TEST_F(FigurePoints, TheMothersFaceIsClearOfTheStoryCardSheHolds) {
    SDL_Surface* s = drawn("mom_character_animation");
    ASSERT_NE(s, nullptr);
    SDL_Surface* card = loadRgba("story_1.png");
    ASSERT_NE(card, nullptr);
    const int x0 = 400 - card->w, y0 = 390, x1 = 400, y1 = 390 + card->h;
    EXPECT_EQ(count(s, std::max(x0, 0), y0, x1, y1, isEye), 0) << "an eye behind the card";
    EXPECT_GT(count(s, x1, 0, 1023, 767, isEye), 50) << "her eyes beside it";
    SDL_FreeSurface(card);
    SDL_FreeSurface(s);
}

// On the changing table the tears are pictures of the scene, a quarter smaller, hung over the lying
// babies' eyes: each stream runs from an eye (the diaper change's tears and the care scene's).
TEST_F(FigurePoints, TheChangingTablesTearsRunFromTheLyingBabiesEyes) {
    SDL_Surface* tear = loadRgba("eye_tears.png");
    ASSERT_NE(tear, nullptr);
    std::vector<float> streams = streamsOf(tear);
    ASSERT_EQ(streams.size(), 2u);
    const float kTearScale = 0.75f;
    const struct {
        const char* baby;
        Point centre, size, leftEye, rightEye;  // the lying picture's middle on the screen; eyes in it
        std::vector<Point> tears;
    } kTables[] = {
        {"Boy.png", {372, 451}, {302, 401}, {104, 307}, {199, 306}, {{381, 561}, {381, 565}}},
        {"Girl.png", {783, 448}, {302, 416}, {93, 309}, {205, 310}, {{793, 550}, {793, 552}}},
    };
    for (const auto& t : kTables) {
        SCOPED_TRACE(t.baby);
        const float x0 = t.centre.x - t.size.x / 2, y0 = t.centre.y - t.size.y / 2;
        for (Point at : t.tears) {
            const float left = at.x - tear->w * kTearScale / 2;
            const float eyes[2] = {x0 + t.leftEye.x, x0 + t.rightEye.x};
            const float eyeY = y0 + (t.leftEye.y + t.rightEye.y) / 2;
            for (int i = 0; i < 2; ++i) EXPECT_NEAR(left + streams[i] * kTearScale, eyes[i], 12) << "stream " << i;
            EXPECT_NEAR(at.y, eyeY, 20) << "the tears start at the eyes";
        }
    }
    SDL_FreeSurface(tear);
}
