#pragma once
// A screen of the game, run headless at the sizes of real devices (4:3 and 16:9), with the sound
// switched on, and ways to find and tap its pictures by file.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/frame/ScreenImages.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/skeleton/skeleton_animation.h"
#include "support/game_test.h"

namespace eng {
inline void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }
}  // namespace eng

class ScreenTest : public GameTest, public ::testing::WithParamInterface<eng::Size> {
protected:
    eng::Size size() const override { return GetParam(); }

    void SetUp() override {
        GameTest::SetUp();
        store().setBoolForKey("isSound", true);
    }

    int sounds(const std::string& file) { return audio().count("playEffect", file); }

    // Cached pictures that are neither in the screen's row of the decode-ahead table nor the
    // frame's sound button (the row shows it in whichever state the table was written).
    static std::vector<std::string> cachedPicturesNotOf(const std::string& screen) {
        const std::vector<std::string>& own = ScreenImages::of(screen);
        std::vector<std::string> out;
        for (const std::string& f : eng::TextureCache::get().keys())
            if (f != "BT_Sound.png" && f != "BT_Mute.png" && std::find(own.begin(), own.end(), f) == own.end())
                out.push_back(f);
        return out;
    }

    std::vector<std::string> hostMethods() const {
        std::vector<std::string> out;
        for (const auto& c : host->calls()) out.push_back(c.method);
        return out;
    }
    // The arguments of the calls of `method`, one string each (all of them joined).
    std::vector<std::string> hostArgs(const std::string& method) const {
        std::vector<std::string> out;
        for (const auto& c : host->calls())
            if (c.method == method) {
                std::string joined;
                for (const auto& a : c.args) joined += a;
                out.push_back(joined);
            }
        return out;
    }

    // The first picture of the running scene made from `file`: a prop, or a menu item's image.
    eng::Sprite* image(const std::string& file) const {
        return static_cast<eng::Sprite*>(driver->findIf([&](eng::Node* n) {
            auto* sprite = dynamic_cast<eng::Sprite*>(n);
            return sprite && sprite->getFileName() == file;
        }));
    }
    // The skeleton of the running scene that carries this name in its file.
    eng::SkeletonAnimation* skeleton(const std::string& name) const {
        return static_cast<eng::SkeletonAnimation*>(driver->findIf([&](eng::Node* n) {
            auto* sk = dynamic_cast<eng::SkeletonAnimation*>(n);
            return sk && sk->getData().name == name;
        }));
    }
    bool tapImage(const std::string& file) {
        eng::Sprite* s = image(file);
        EXPECT_NE(s, nullptr) << file << " is not on the screen";
        return driver->tap(s);
    }
};

inline const eng::Size kScreenSizes[] = {{1024, 768}, {1280, 720}};
// Where a touch rule's outcome must not depend on the screen's size: the design size and a small and
// a big tablet of its shape.
inline const eng::Size kRuleSizes[] = {{1024, 768}, {800, 600}, {2048, 1536}};

inline std::string sizeName(const ::testing::TestParamInfo<eng::Size>& info) {
    return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height));
}
