#pragma once
// Base fixture: a fresh headless engine per test with a writable directory of its own, and checks
// when it is torn down: no node left alive, no asset asked for that the build did not make.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/files.h"
#include "engine/base/ref.h"
#include "engine/testing/driver.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver = std::make_unique<eng::Driver>(size());
        char dir[] = "/tmp/twins-test-XXXXXX";
        if (mkdtemp(dir)) writableDir = dir;
        eng::FileUtils::get().setWritablePath(writableDir);
    }
    void TearDown() override {
        std::string missing;
        for (const auto& f : eng::FileUtils::get().missingAssets()) missing += " " + f;
        EXPECT_TRUE(missing.empty()) << "assets asked for and not found:" << missing;
        driver.reset();
        EXPECT_EQ(eng::Node::liveNodes(), 0) << "nodes still alive after the engine was reset";
        std::error_code ec;
        if (!writableDir.empty()) std::filesystem::remove_all(writableDir, ec);
    }
    virtual eng::Size size() const { return {1024, 768}; }

    // A running scene to hang test nodes on.
    eng::Scene* runScene() {
        auto* s = eng::Scene::create();
        eng::Director::get().runWithScene(s);
        return s;
    }

    // For tests that ask for a missing file on purpose: takes it off the list the fixture checks.
    bool forgetMissingAsset(const std::string& file) { return eng::FileUtils::get().forgetMissingAsset(file); }

    std::unique_ptr<eng::Driver> driver;
    std::string writableDir;
};
