/*
 * Checks that message box and URL requests made through the Platform singleton are logged, kept in
 * a list that can be read back, and passed to a handler if one is set. The handlers write to
 * locals of the test by reference, so they are only good while the test body runs.
 */
#include "engine/platform/platform.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/base/log.h"
#include "support/engine_test.h"

using namespace eng;

class Platforms : public EngineTest {};

TEST_F(Platforms, MessageBoxesFromAnyThreadAreRecordedAndHandedOn) {
    std::vector<std::string> shown;
    Platform::get().setMessageBoxHandler([&](const Platform::MessageBoxRequest& r) { shown.push_back(r.title); });
    LogCapture logged;
    Platform::get().showMessageBox("Please check internet connection", "");
    // Joined before anything is read, so the handler's push_back on this second thread has
    // finished; `shown` has no lock of its own.
    std::thread host([] { Platform::get().showMessageBox("No Ad to show", ""); });
    host.join();

    auto boxes = Platform::get().messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].title, "No Ad to show");
    EXPECT_EQ(boxes[1].message, "");
    EXPECT_EQ(shown, (std::vector<std::string>{"Please check internet connection", "No Ad to show"}));
    EXPECT_TRUE(logged.contains("No Ad to show"));
}

TEST_F(Platforms, UrlsAreLoggedAndOpenedOnlyByAHandler) {
    LogCapture logged;
    // With no handler set the answer is false, yet the request still counts: it is the first of
    // the two in openedUrls() below.
    EXPECT_FALSE(Platform::get().openURL("https://example.org/privacy"));
    EXPECT_TRUE(logged.contains("https://example.org/privacy"));

    std::string opened;
    Platform::get().setUrlHandler([&](const std::string& u) {
        opened = u;
        return true;
    });
    EXPECT_TRUE(Platform::get().openURL("https://example.org/store"));
    EXPECT_EQ(opened, "https://example.org/store");
    EXPECT_EQ(Platform::get().openedUrls().size(), 2u);
}
