#include "app/host/DesktopHost.h"

#include <gtest/gtest.h>

#include "app/frame/globals.h"
#include "app/host/AdmobHelper.h"
#include "app/popups/MyAds.h"
#include "engine/settings/settings_store.h"
#include "engine/testing/script.h"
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
    AdmobHelper::isAvailAd();
    frames(1);
    EXPECT_TRUE(IsBannerShow) << "the banner fails with the network";
    EXPECT_TRUE(isAvail);
    host->setOnline(true);
    frames(1);
    EXPECT_FALSE(IsBannerShow) << "and loads again when it is back";
}

// The strip asks for the network banner while the host's is not hidden; hiding the banner view
// must not count as the banner failing, or one offline frame leaves the house banners for good.
TEST_F(DesktopHostTest, TheStripGoesBackToTheNetworkBannerWhenTheHostIsOnlineAgain) {
    AdManage = false;
    driver->scene()->addChild(MyAds::create(), 105, 500);
    frames(10);
    const int shownOnline = host->channel().count("showAd");
    EXPECT_GT(shownOnline, 0);
    host->setOnline(false);
    frames(10);
    EXPECT_EQ(host->channel().count("showAd"), shownOnline) << "house banners while offline";
    EXPECT_GT(host->channel().count("hideAd"), 0);
    host->setOnline(true);
    frames(10);
    EXPECT_GT(host->channel().count("showAd"), shownOnline) << "the network banner again";
    // An activity hides the banner every frame; the menu after it still gets the network banner.
    AdManage = true;
    frames(10);
    AdManage = false;
    const int beforeMenu = host->channel().count("showAd");
    frames(2);
    EXPECT_EQ(host->channel().count("showAd"), beforeMenu + 2);
}

TEST_F(DesktopHostTest, TheQuitReportEndsTheGameAndStartAsksForTheIdentifiers) {
    host->start();
    frames(1);
    EXPECT_EQ(host->channel().count("loadApp"), 1);
    AdmobHelper::setValueForCheckScreen("closeApp1");
    frames(1);
    EXPECT_TRUE(Director::get().hasEnded());
}

// The script's commands reach into the host; once it is gone they must answer nothing.
TEST_F(DesktopHostTest, TheScriptsCommandsGoWithTheHost) {
    EXPECT_TRUE(eng::runScriptCommandHandler("offline", {}));
    DesktopHost::uninstall();
    for (const char* command : {"host", "online", "offline", "globals"})
        EXPECT_FALSE(eng::runScriptCommandHandler(command, {})) << command;
    host = &DesktopHost::install(writableDir + "/pictures");  // for the fixture's tear-down
}
