#pragma once
// Base fixture: a fresh headless engine per test, and a leak check when it is torn down.
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/ref.h"
#include "engine/testing/driver.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { driver = std::make_unique<eng::Driver>(size()); }
    void TearDown() override {
        driver.reset();
        EXPECT_EQ(eng::Node::liveNodes(), 0) << "nodes still alive after the engine was reset";
    }
    virtual eng::Size size() const { return {1024, 768}; }

    // A running scene to hang test nodes on.
    eng::Scene* runScene() {
        auto* s = eng::Scene::create();
        eng::Director::get().runWithScene(s);
        return s;
    }

    std::unique_ptr<eng::Driver> driver;
};
