#include <gtest/gtest.h>

#include "app/frame/globals.h"
#include "app/host/AdmobHelper.h"
#include "app/host/DesktopHost.h"
#include "engine/settings/settings_store.h"
#include "support/engine_test.h"

using namespace eng;

class DesktopHostTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        resetGlobals();
        host = &DesktopHost::install(writableDir + "/pictures");
        runScene();
    }
    void TearDown() override {
        DesktopHost::uninstall();
        EngineTest::TearDown();
    }
    // One frame with the host's tick, as the runner does.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            host->tick();
            driver->step(1);
        }
    }
    DesktopHost* host = nullptr;
};

TEST_F(DesktopHostTest, ARewardedVideoUnlocksItsItemAboutASecondLater) {
    requestVideoItemIndex = 6;
    AdmobHelper::loadAdcolony_Reward();
    frames(30);
    EXPECT_FALSE(SettingsStore::get().getBoolForKey("V4VC_PlayVideo6"));
    frames(40);
    EXPECT_TRUE(SettingsStore::get().getBoolForKey("V4VC_PlayVideo6"));
}

TEST_F(DesktopHostTest, AnswersConnectivityBannersAndInterstitials) {
    EXPECT_TRUE(AdmobHelper::isInternetConnected());
    host->setOnline(false);
    EXPECT_FALSE(AdmobHelper::isInternetConnected());
    AdmobHelper::hideAd();
    AdmobHelper::isAvailAd();
    frames(1);
    EXPECT_TRUE(IsBannerShow);
    EXPECT_TRUE(isAvail);
    AdmobHelper::showAd();
    frames(1);
    EXPECT_FALSE(IsBannerShow);
}

TEST_F(DesktopHostTest, TheQuitReportEndsTheGameAndStartAsksForTheIdentifiers) {
    host->start();
    frames(1);
    EXPECT_EQ(host->channel().count("loadApp"), 1);
    AdmobHelper::setValueForCheckScreen("closeApp1");
    frames(1);
    EXPECT_TRUE(Director::get().hasEnded());
}
