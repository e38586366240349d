/*
 * Tests both directions of the link between the game and its host. Calls out go through
 * AdmobHelper and are read back from the in-process host's record of method, signature and
 * arguments. Calls in go through HostCallbacks, mostly from a second thread that is joined at
 * once. Reward flags and the message box must be there when the call returns, while banner flags
 * and the end of the game must wait for the next frame.
 */
#include "app/host/AdmobHelper.h"

#include <gtest/gtest.h>

#include <thread>

#include "app/frame/globals.h"
#include "app/host/HostCallbacks.h"
#include "engine/host/in_process_host.h"
#include "engine/platform/platform.h"
#include "engine/settings/settings_store.h"
#include "support/game_test.h"

using namespace eng;

namespace {
// JNI signature for six String arguments and no return value.
constexpr const char* kSix =
    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
    "Ljava/lang/String;)V";

// A host that has nothing until a test defines it.
class Bridge : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Removed so that the false answer in the connectivity test comes from a missing method.
        host->remove("isConnected");
        runScene();
    }
};

// One outgoing call and what the host must then have on record; a lambda supplies the arguments
// where there are some.
struct Op {
    const char* method;
    const char* signature;
    std::function<void()> call;
    std::vector<std::string> args;
};
}  // namespace

TEST_F(Bridge, EveryOperationCallsItsHostMethodWithItsSignature) {
    const Op ops[] = {
        {"hideAd", "()V", AdmobHelper::hideAd, {}},
        {"showAd", "()V", AdmobHelper::showAd, {}},
        {"isAvailAd", "()V", AdmobHelper::isAvailAd, {}},
        {"loadAdmob", "()V", AdmobHelper::loadAdmob, {}},
        {"setValueForCheckScreen",
         "(Ljava/lang/String;)V",
         [] { AdmobHelper::setValueForCheckScreen("closeApp"); },
         {"closeApp"}},
        {"showMoreApps", "(Ljava/lang/String;)V", [] { AdmobHelper::showMoreApps("addr"); }, {"addr"}},
        {"loadApp", kSix, [] { AdmobHelper::loadApp("1", "2", "3", "4", "5", "6"); }, {"1", "2", "3", "4", "5", "6"}},
        {"SaveImageAndroidJNI", "()V", AdmobHelper::SaveImageAndroidJNI, {}},
        {"ShareImageJNI", "()V", AdmobHelper::ShareImageJNI, {}},
        {"loadAdcolony_Reward", "()V", AdmobHelper::loadAdcolony_Reward, {}},
        {"isConnected", "()Z", [] { AdmobHelper::isInternetConnected(); }, {}},
    };
    for (const Op& op : ops) {
        host->define(op.method, op.signature);
        // Leaves the row's own call as the only one on record.
        host->clearCalls();
        op.call();
        auto calls = host->calls();
        ASSERT_EQ(calls.size(), 1u) << op.method;
        EXPECT_EQ(calls[0].method, op.method);
        EXPECT_EQ(calls[0].signature, op.signature);
        EXPECT_EQ(calls[0].args, op.args);
        EXPECT_TRUE(calls[0].found);
    }
}

TEST_F(Bridge, IsConnectedIsFalseWhenTheHostLacksItAndFollowsTheHostOtherwise) {
    EXPECT_FALSE(AdmobHelper::isInternetConnected());
    host->define("isConnected", "()Z", true);
    EXPECT_TRUE(AdmobHelper::isInternetConnected());
    // Defining the method again must replace the earlier answer, or the check below would still
    // see true.
    host->define("isConnected", "()Z", false);
    EXPECT_FALSE(AdmobHelper::isInternetConnected());
}

TEST_F(Bridge, MissingMethodsAreSkippedSilently) {
    AdmobHelper::hideAd();
    AdmobHelper::showMoreApps("x");
    // Calls to missing methods are recorded too, with found false.
    auto calls = host->calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].found);
}

TEST_F(Bridge, RewardedVideoGrantUnlocksTheRequestedItem) {
    for (int item : {1, 4, 11}) {
        requestVideoItemIndex = item;
        // No frame is stepped before the check, so the grant must be stored by the time the call
        // returns; item 4 sets V4VC_PlayVideo4.
        std::thread(HostCallbacks::myCppFunction).join();
        EXPECT_TRUE(store().getBoolForKey("V4VC_PlayVideo" + std::to_string(item))) << item;
    }
    EXPECT_FALSE(store().getBoolForKey("V4VC_PlayVideo2"));
    EXPECT_TRUE(store().getBoolForKey("V4VC_VideoAdd"));
}

TEST_F(Bridge, AGrantWithNoOfferThisRunUnlocksItemOneAndTwoGrantsInARowAreHarmless) {
    // requestVideoItemIndex is left as the fixture has it, and that value must lead to item 1.
    HostCallbacks::myCppFunction();
    HostCallbacks::myCppFunction();
    EXPECT_TRUE(store().getBoolForKey("V4VC_PlayVideo1"));
    EXPECT_TRUE(store().getBoolForKey("V4VC_VideoAdd"));
}

TEST_F(Bridge, CallbacksFromTheHostThreadTakeEffectAtTheNextFrame) {
    std::thread([] {
        HostCallbacks::AvailAd();
        HostCallbacks::HideBannerAd();
    }).join();
    // The thread has already been joined, so false here means the change is queued, not that the
    // callback has yet to run.
    EXPECT_FALSE(isAvail) << "not before the frame thread runs";
    driver->step(1);
    EXPECT_TRUE(isAvail);
    // The flag runs against its name: HideBannerAd sets it to true, ShowBannerAd to false.
    EXPECT_TRUE(IsBannerShow);
    std::thread([] {
        HostCallbacks::NotAvailAd();
        HostCallbacks::ShowBannerAd();
    }).join();
    driver->step(1);
    EXPECT_FALSE(isAvail);
    EXPECT_FALSE(IsBannerShow);
}

TEST_F(Bridge, NoAdMessageShowsAMessageBox) {
    std::thread(HostCallbacks::myInternetMessage).join();
    auto boxes = Platform::get().messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "No Ad to show");
    EXPECT_EQ(boxes[0].message, "");
}

TEST_F(Bridge, IdentifiersReachTheHostWithTheirTrailingBlanks) {
    host->define("loadApp", kSix);
    std::thread(HostCallbacks::initGameViaNative).join();
    driver->step(1);
    auto calls = host->calls();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 6u);
    // The final blank counts towards the 25 characters here and the 41 of the next argument, so
    // trimming either one would fail both its length and its last-character check.
    EXPECT_EQ(calls[0].args[4].size(), 25u);
    EXPECT_EQ(calls[0].args[4].back(), ' ');
    EXPECT_EQ(calls[0].args[5].size(), 41u);
    EXPECT_EQ(calls[0].args[5].back(), ' ');
    EXPECT_EQ(calls[0].args[0].find('~'), 27u);
}

TEST_F(Bridge, EndGameEndsTheDirectorAtTheNextFrame) {
    std::thread(HostCallbacks::endGame).join();
    EXPECT_FALSE(Director::get().hasEnded());
    // The request made on the other thread is carried out in this frame.
    driver->step(1);
    EXPECT_TRUE(Director::get().hasEnded());
}
