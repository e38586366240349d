#include "app/host/DesktopHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/frame/globals.h"
#include "app/host/AdmobHelper.h"
#include "app/popups/MyAds.h"
#include "engine/base/log.h"
#include "engine/host/in_process_host.h"
#include "engine/settings/settings_store.h"
#include "engine/testing/script.h"
#include "support/engine_test.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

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

// The channel's methods answered through the host; once it is gone they must be gone too (they
// read freed memory: the monkey uninstalls and installs the host again at every relaunch).
TEST_F(DesktopHostTest, TheChannelsMethodsGoWithTheHost) {
    EXPECT_TRUE(AdmobHelper::isInternetConnected());
    InProcessHost* channel = HostChannel::inProcess();
    ASSERT_EQ(channel, &host->channel());
    DesktopHost::uninstall();
    EXPECT_FALSE(AdmobHelper::isInternetConnected()) << "a host that is gone lacks the method";
    for (const char* method : {"isConnected", "SaveImageAndroidJNI", "ShareImageJNI", "loadAdcolony_Reward", "hideAd"})
        EXPECT_FALSE(channel->hasMethod(method, "")) << method;
    AdmobHelper::SaveImageAndroidJNI();
    AdmobHelper::loadAdcolony_Reward();
    host = &DesktopHost::install(writableDir + "/pictures");  // for the fixture's tear-down
}

// The gallery copy is written like the game's own files: never through a link planted in the
// pictures folder, never from a link at the photo, and whole or not at all.
TEST_F(DesktopHostTest, TheGalleryCopyWritesAndReadsThroughNoLink) {
    const fs::path photo = fs::path(writableDir) / "RenderedImage.jpg";
    const fs::path copy = fs::path(writableDir) / "pictures" / "RenderedImage.jpg";
    const fs::path outside = fs::path(writableDir) / "outside.txt";
    std::ofstream(photo, std::ios::binary) << "the photo";
    std::ofstream(outside, std::ios::binary) << "not the game's";
    AdmobHelper::SaveImageAndroidJNI();
    EXPECT_EQ(slurp(copy), "the photo");

    LogCapture log;
    fs::remove(copy);
    fs::create_symlink(outside, copy);
    AdmobHelper::ShareImageJNI();
    EXPECT_EQ(slurp(outside), "not the game's") << "written through the link in the pictures folder";
    EXPECT_TRUE(log.contains("symbolic link"));

    fs::remove(copy);
    fs::remove(photo);
    fs::create_symlink(outside, photo);
    log.clear();
    AdmobHelper::SaveImageAndroidJNI();
    EXPECT_FALSE(fs::exists(copy)) << "read through the link at the photo";
    EXPECT_TRUE(log.contains("symbolic link"));
    for (const auto& e : fs::directory_iterator(copy.parent_path())) ADD_FAILURE() << "left behind: " << e.path();
}
