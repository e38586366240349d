/*
 * Plays the dressing room through simulated touches and frames, then checks the nodes, sounds,
 * stored flags and photo file that result. The fixture's helpers form a chain: start() opens the
 * room, undress() empties both babies' tops into the basket, choose() keeps one baby,
 * tapCategory() and tapItem() dress it, and unlockCamera() and takePhoto() lead to the
 * certificate. Each helper needs the state the one before it leaves, so tests call them in that
 * order or stop partway. The tests also read globals such as AlertIndexEx, where 51 is the exit
 * page and 52 the video offer.
 */
#include "activities/diaper_care_dressup/Dressup.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "app/frame/ScreenManager.h"
#include "app/host/HostCallbacks.h"
#include "engine/input/input_queue.h"
#include "engine/platform/platform.h"
#include "engine/render/image_preloader.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/menu.h"
#include "engine/ui/scroll_view.h"
#include "support/activity_test.h"
#include "support/pictures.h"

using namespace eng;

namespace {

// A fatal assertion inside a helper ends that helper but not the test that called it. When several
// failures are reported, the first one is the one to read.
class DressupTest : public ActivityTest<Dressup, 512> {
protected:
    // Can be null while another scene is up, so start() checks it before it looks at a node. The
    // other helpers dereference it unchecked and belong after start().
    Dressup* dressup() const { return activity(); }
    int phase() const { return dressup()->getDressPhase(); }

    // Into the dressing room from the switcher, through the story card, to the hands on the tops.
    void start() {
        // A test may call start() twice, and then a Dressup is already on screen. Comparing with
        // the old scene pointer keeps the wait from ending on the room that is being left.
        const Scene* before = driver->scene();
        ScreenManager::onDressup();
        ASSERT_TRUE(
            driver->runUntil([&] { return driver->scene() != before && dressup() && node("handA")->isVisible(); }, 10))
            << "the story card hands input back and the hands point at the tops";
    }

    Sprite* top(const char* name) const { return static_cast<Sprite*>(node(name)); }
    // The parent node tells where a top is: it hangs under its baby while worn and leaves that
    // node once it lands in the basket.
    bool onItsBaby(const char* topName, const char* babyName) const {
        return node(topName)->getParent() == node(babyName);
    }

    // A dirty top into the basket; it flies for 1.5 s.
    void dropTop(const char* name) {
        driver->drag(at(name), at("dropZone"), 20);
        // 0.1 s more than the flight. The wait matters because the other top cannot be picked
        // while this one is in the air.
        driver->advance(1.6f);
    }
    // Leaves the room in the kChoose phase, with both hands showing again. The wait covers the
    // basket's way out, which starts only after both tops are in.
    void undress() {
        dropTop("boyTop");
        dropTop("girlTop");
        ASSERT_TRUE(driver->runUntil([&] { return node("handA")->isVisible() && node("handB")->isVisible(); }, 3))
            << "the basket has gone and the hands point at the heads";
    }
    // A point on a baby that the other one does not cover.
    Vec2 clearOf(const char* name) const {
        // The babies overlap, so the point lies a fifth of the width in from the outer edge. For a
        // box from x 100 to 400 that gives 160 for the boy and 340 for the girl.
        Rect box = node(name)->getBoundingBox();
        const bool boy = std::string(name) == "boy";
        return {boy ? box.minX() + box.size.width * 0.2f : box.maxX() - box.size.width * 0.2f,
                box.minY() + box.size.height * 0.3f};
    }
    void choose(const char* name) {
        driver->tap(clearOf(name));
        // The phase changes with the tap itself, before the walk starts, so it is checked without
        // advancing.
        ASSERT_EQ(phase(), Dressup::kDress);
        driver->advance(2.6f);  // the walk and the panels sliding in
    }
    void dressUp(const char* name = "boy") {
        undress();
        choose(name);
    }
    // Worn items are nodes named after the current baby and the category, such as "boyWorn1" for a
    // top. After a switch the same call therefore asks about the other baby. A missing node counts
    // as not worn.
    bool worn(int k) const {
        Node* w = node(dressup()->getBabyName() + "Worn" + std::to_string(k));
        return w && w->isVisible();
    }
    // Has no null check, unlike worn(): call it only once an item of category k has been put on.
    std::string wornFile(int k) const {
        return static_cast<Sprite*>(node(dressup()->getBabyName() + "Worn" + std::to_string(k)))->getFileName();
    }
    void tapCategory(int k) {
        driver->tap(node("category" + std::to_string(k)));
        driver->advance(0.3f);
    }
    // The tag is 100 times the category plus the item's number, so 103 is the third top and 501
    // the first pacifier. The item's category must be the one on show.
    void tapItem(int tag) {
        driver->tap(node("item" + std::to_string(tag)));
        driver->step();
    }
    // The menu's enabled flag serves as the sign that the room takes input.
    bool menuOn() const { return static_cast<Menu*>(node("menu"))->isEnabled(); }
    void unlockCamera() {
        // No category tap comes first, because the tops are the list on show after the choice. A
        // caller that has opened another category must go back to the tops before calling this.
        tapItem(101);
        tapCategory(Dressup::kPacifier);
        tapItem(501);
        ASSERT_EQ(node("moreItem")->getTag(), 1) << "top and pacifier worn: the camera";
    }
    // Needs unlockCamera() first: the camera is the moreItem button itself, once its tag is 1.
    void takePhoto() {
        driver->tap(node("moreItem"));
        ASSERT_TRUE(driver->runUntil([&] { return screen() == "Certificate"; }, 2));
    }
    std::string photoPath() const { return writableDir + "/" + Dressup::kPhotoFile; }
};

// --- undressing ----------------------------------------------------------------------------------------

TEST_P(DressupTest, TheNetworkBannerWaitsForTheStoryCardToGo) {
    // start() would wait until the story card has gone, and this test has to look at the room
    // while the card is still up.
    ScreenManager::onDressup();
    driver->advance(1);
    ASSERT_EQ(screen(), "Dressup");
    EXPECT_TRUE(AdManage);
    EXPECT_EQ(hostArgs("showAd").size(), 0u);
    EXPECT_GE(hostArgs("hideAd").size(), 1u);
    EXPECT_FALSE(menuOn()) << "the story card is up";
    ASSERT_TRUE(driver->runUntil([&] { return node("handA")->isVisible(); }, 7));
    // AdManage is true while the banner is held back and turns false when it is shown, together
    // with exactly one showAd call.
    EXPECT_FALSE(AdManage);
    EXPECT_EQ(hostArgs("showAd").size(), 1u);
    EXPECT_TRUE(menuOn());
    EXPECT_EQ(LevelNumber, 1);
}

TEST_P(DressupTest, TopsGoBackOrIntoTheBasketAndTheBasketLeavesAfterBoth) {
    start();
    struct Case {
        const char* what;
        const char* top;
        bool toBasket;
    };
    // The rows share one room and run in order. The fourth row relies on the third having put the
    // boy's top into the basket, and the last one completes the pair.
    const Case cases[] = {
        {"the boy's top let go on the carpet", "boyTop", false},
        {"the girl's top let go on the carpet", "girlTop", false},
        {"the boy's top into the basket", "boyTop", true},
        {"a tap on the boy's top in the basket", "boyTop", false},
        {"the girl's top into the basket", "girlTop", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int backs = sounds("tool_back_to_place.mp3");
        // Read before the touch, so that a row can expect "unchanged" both for a worn top and for
        // one already in the basket.
        const bool wasOnBaby = onItsBaby(c.top, c.top[0] == 'b' ? "boy" : "girl");
        if (c.toBasket) {
            dropTop(c.top);
            // Tags 11 and 22 mark the boy's and the girl's top as dropped.
            EXPECT_EQ(node(c.top)->getTag(), c.top[0] == 'b' ? 11 : 22);
            EXPECT_FALSE(onItsBaby(c.top, c.top[0] == 'b' ? "boy" : "girl"));
            continue;
        }
        driver->drag(at(c.top), F(512, 600), 10);
        driver->step();
        EXPECT_EQ(onItsBaby(c.top, c.top[0] == 'b' ? "boy" : "girl"), wasOnBaby) << "back where it was";
        // The bool adds 0 or 1. The first two rows expect one more return sound; the boy's top in
        // the basket is not picked up at all, so its row expects none.
        EXPECT_EQ(sounds("tool_back_to_place.mp3"), backs + wasOnBaby);
        EXPECT_EQ(dressup()->getDraggedTop(), Dressup::kNoTop);
    }
    EXPECT_EQ(phase(), Dressup::kChoose);
    ASSERT_TRUE(driver->runUntil([&] { return node("handA")->isVisible() && node("handB")->isVisible(); }, 3));
    EXPECT_GT(node("basket")->getPositionX(), driver->visibleSize().width) << "the basket went off to the right";
}

TEST_P(DressupTest, TheSecondTopCannotBePickedWhileTheFirstFlies) {
    start();
    // A plain drag instead of dropTop(), which would wait out the flight that this test needs to
    // be in progress.
    driver->drag(at("boyTop"), at("dropZone"), 20);
    driver->drag(at("girlTop"), F(512, 600), 10);
    EXPECT_TRUE(onItsBaby("girlTop", "girl"));
    EXPECT_EQ(dressup()->getDraggedTop(), Dressup::kNoTop);
    driver->advance(1.6f);
    EXPECT_EQ(phase(), Dressup::kUndress) << "the basket waits for both";
}

TEST_P(DressupTest, OnlyTheFingerThatPickedATopMovesItAndASecondPickIsIgnored) {
    start();
    // Both points are taken before any touch, since picking a top moves it.
    const Vec2 boyTop = at("boyTop"), girlTop = at("girlTop");
    driver->down(boyTop, 0);
    ASSERT_EQ(dressup()->getDraggedTop(), Dressup::kBoyTop);
    driver->down(girlTop, 1);
    EXPECT_TRUE(onItsBaby("girlTop", "girl")) << "a second pick while a top is held";
    driver->move(F(512, 600), 1);
    EXPECT_NEAR(node("boyTop")->getPositionX(), boyTop.x, 0.5f) << "another finger does not move the top";
    driver->up(F(512, 600), 1);
    EXPECT_EQ(dressup()->getDraggedTop(), Dressup::kBoyTop) << "another finger's lift lets nothing go";
    // No lift follows. The tag turns to 11 on the move into the zone, so a drop does not depend on
    // the finger going up.
    driver->move(at("dropZone"), 0);
    EXPECT_EQ(node("boyTop")->getTag(), 11) << "the picking finger still drops it";
}

TEST_P(DressupTest, ATopTakenFromTheFingerGoesBackOnItsBabyAndTheRoomCanStillBeFinished) {
    start();
    // A cancelled touch, and the exit page opening mid-drag.
    driver->down(at("boyTop"), 0);
    // The cancel goes straight into the input queue, and the step after it runs the frame in which
    // the room handles it.
    InputQueue::get().touchCancel(0, F(500, 500));
    driver->step();
    EXPECT_TRUE(onItsBaby("boyTop", "boy")) << "cancelled";
    EXPECT_EQ(dressup()->getDraggedTop(), Dressup::kNoTop);

    driver->down(at("girlTop"), 0);
    driver->move(F(600, 500), 0);
    driver->back();
    EXPECT_EQ(AlertIndexEx, 51);
    EXPECT_TRUE(onItsBaby("girlTop", "girl")) << "the gate closed under the finger";
    // The finger is still down when the page opens. Its late lift must find nothing held.
    driver->up(F(600, 500), 0);
    driver->tap(image("web_close.png"));
    driver->advance(0.5f);
    EXPECT_TRUE(menuOn());

    // Playing on to the choice shows that neither interrupted drag left a top that can no longer
    // be picked or dropped.
    undress();
    choose("girl");
    EXPECT_EQ(dressup()->getBabyName(), "girl");
}

// --- choosing a baby --------------------------------------------------------------------------------------

TEST_P(DressupTest, SmileVoicesAlternateWhileBothStandAndFollowTheOneWhoStays) {
    start();
    undress();
    // Sounds are counted since the start of the test, so the checks compare with counts taken
    // here.
    const int boy = sounds("boy_smile.mp3"), girl = sounds("girl_smile.mp3");
    const int cries = sounds("boy_cry.mp3") + sounds("girl_cry.mp3");
    // At about one voice in 4 s, 16 s holds roughly four, enough for both babies to be heard when
    // they take turns.
    driver->advance(16);
    EXPECT_GT(sounds("boy_smile.mp3"), boy);
    EXPECT_GT(sounds("girl_smile.mp3"), girl);
    EXPECT_EQ(sounds("boy_cry.mp3") + sounds("girl_cry.mp3"), cries) << "neither cries once undressed";
    driver->tap(clearOf("girl"));
    // Longer than the 2.6 s that choose() allows for the walk, so no voice of the leaving boy
    // falls into the second count.
    driver->advance(3);
    const int boyAfter = sounds("boy_smile.mp3"), girlAfter = sounds("girl_smile.mp3");
    driver->advance(16);
    EXPECT_EQ(sounds("boy_smile.mp3"), boyAfter) << "the boy has walked off";
    // Four voices are due in 16 s. Asking for three leaves room for where in the cycle the count
    // began.
    EXPECT_GE(sounds("girl_smile.mp3"), girlAfter + 3) << "about one voice in each 4 s";
}

TEST_P(DressupTest, TheChosenBabyStaysAndTheOtherWalksOff) {
    for (const char* who : {"boy", "girl"}) {
        SCOPED_TRACE(who);
        // Opens a new room for the second baby, as the first pass ends with one of the two gone.
        start();
        undress();
        const std::string other = std::string(who) == "boy" ? "girl" : "boy";
        const int landings = sounds("maker_cake_fly_on_table.mp3");
        driver->tap(clearOf(who));
        EXPECT_EQ(dressup()->getBabyName(), who);
        EXPECT_EQ(sounds("maker_cake_fly_on_table.mp3"), landings + 1);
        driver->advance(2.6f);
        EXPECT_FALSE(node(other)->isVisible());
        EXPECT_NEAR(node(who)->getPositionX(), F(330, 0).x, 0.5f);
        EXPECT_TRUE(node("switchButton")->isVisible());
        // The button pictures the baby it would bring, not the one on stage: with the boy chosen
        // it is BT_Dress_girl.png.
        EXPECT_EQ(static_cast<Sprite*>(node("switchButton"))->getFileName(), "BT_Dress_" + other + ".png");
        EXPECT_TRUE(node("leftPanel")->isVisible());
        EXPECT_TRUE(menuOn());
    }
}

TEST_P(DressupTest, NoLateStepWakesTheRoomUnderAnOpenOffer) {
    // With the network on, a locked category opens the offer. Offline it would show a message box
    // and leave AlertIndexEx at 0.
    online = true;
    start();
    undress();
    // choose() is not used because its 2.6 s would run past the gap between the baby's arrival and
    // the right panel's.
    driver->tap(clearOf("boy"));
    driver->advance(2.1f);  // the boy has arrived (input on); the right panel is still on its way
    ASSERT_TRUE(menuOn());
    tapCategory(Dressup::kTrousers);
    ASSERT_EQ(AlertIndexEx, 52);
    driver->advance(1);  // the right panel arrives under the offer
    EXPECT_FALSE(menuOn()) << "the panel's arrival must not switch input on under the offer";
    driver->tap(image("BT_No.png"));
    driver->advance(0.5f);
    EXPECT_TRUE(menuOn());
}

TEST_P(DressupTest, TheSwitchButtonShowsOnlyWithTheDrawerClosed) {
    start();
    undress();
    driver->tap(node("menuItem"));  // the drawer open before the choice
    driver->advance(0.3f);
    driver->tap(clearOf("boy"));
    driver->advance(2.6f);
    EXPECT_FALSE(node("switchButton")->isVisible()) << "chosen with the drawer open";
    driver->tap(node("menuItem"));
    driver->advance(0.3f);
    EXPECT_TRUE(node("switchButton")->isVisible()) << "the drawer closed";
}

TEST_P(DressupTest, TheDrawerBeforeTheChoiceLeavesTheSwitchButtonHidden) {
    start();
    // Two taps open the drawer and close it again. A closed drawer alone must not bring the button
    // out while no baby has been chosen.
    for (int i = 0; i < 2; ++i) {
        driver->tap(node("menuItem"));
        driver->advance(0.5f);
    }
    EXPECT_FALSE(node("switchButton")->isVisible());
}

TEST_P(DressupTest, TheSwitchButtonBringsTheOtherBabyWithoutItsOutfit) {
    start();
    dressUp("boy");
    tapItem(103);
    EXPECT_TRUE(worn(Dressup::kTop));
    driver->tap(node("switchButton"));
    driver->advance(2.6f);
    EXPECT_EQ(dressup()->getBabyName(), "girl");
    EXPECT_FALSE(node("boy")->isVisible());
    // Looked up by its full name, because worn() would by now search for the girl's items.
    EXPECT_EQ(node("boyWorn1"), nullptr) << "the boy's outfit went with him";
    EXPECT_FALSE(worn(Dressup::kTop));
    EXPECT_EQ(static_cast<Sprite*>(node("category1"))->getFileName(), "BT_girl_1.png");
    tapItem(102);
    EXPECT_EQ(wornFile(Dressup::kTop), "baby_girl_top2.png");
    driver->tap(node("switchButton"));
    driver->advance(2.6f);
    EXPECT_EQ(dressup()->getBabyName(), "boy");
    EXPECT_FALSE(worn(Dressup::kTop)) << "back without items";
}

// --- the wardrobe ------------------------------------------------------------------------------------------

TEST_P(DressupTest, CategoriesShowTheirItemsAndLockedOnesOfferTheirVideo) {
    // Online and Offline are both locked categories, tapped with and without a network. Granted is
    // a locked category whose video has been stored as watched.
    enum Lock { Free, Online, Offline, Granted };
    struct Case {
        int k;
        Lock lock;
        float innerHeight;
        const char* firstItem;  // the picture of item 1
        const char* wornFile;   // after item 2
    };
    // All rows run in one room. Trousers and toy come first locked and then granted, and the tops
    // return at the end to show that a free category still opens after the locked ones.
    const Case cases[] = {
        {Dressup::kTop, Free, 780, "boy_top_thumb1.png", "baby_boy_top2.png"},
        {Dressup::kGlasses, Free, 780, "boy_spect_thumb1.png", "baby_boy_spect2.png"},
        {Dressup::kPacifier, Free, 780, "baby_pacifier1.png", "baby_pacifier2.png"},
        {Dressup::kTrousers, Online, 975, nullptr, nullptr},
        {Dressup::kShoes, Offline, 780, nullptr, nullptr},
        {Dressup::kToy, Online, 780, nullptr, nullptr},
        {Dressup::kTrousers, Granted, 975, "boy_pant_thumb1.png", "baby_boy_pant2.png"},
        {Dressup::kToy, Granted, 780, "toy_thumb1.png", "dress_toy_2.png"},
        {Dressup::kTop, Free, 780, "boy_top_thumb1.png", "baby_boy_top2.png"},
    };
    start();
    dressUp("boy");
    // Maps a category to the number of its video, with 0 for the free ones: trousers (2) have
    // video 1, shoes (4) video 2 and the toy (6) video 3.
    const int key[] = {0, 0, 1, 0, 2, 0, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE("category " + std::to_string(c.k) + " lock " + std::to_string(c.lock));
        online = c.lock != Offline;
        // Writes the stored flag directly, without the host's callback, so the tap that follows
        // has to read the store.
        if (c.lock == Granted) store().setBoolForKey("V4VC_PlayVideo" + std::to_string(key[c.k]), true);
        const std::size_t boxes = Platform::get().messageBoxes().size();
        tapCategory(c.k);
        const bool locked = c.lock == Online || c.lock == Offline;
        EXPECT_EQ(AlertIndexEx, c.lock == Online ? 52 : 0);
        // The comparison adds 0 or 1: one new message box for a locked category offline, none
        // otherwise.
        EXPECT_EQ(Platform::get().messageBoxes().size(), boxes + (c.lock == Offline));
        if (locked) {
            EXPECT_EQ(requestVideoItemIndex, key[c.k]);
        }
        int shown = 0;
        // Goes through all 36 possible tags. A button that does not exist and one that is hidden
        // both count as not shown.
        for (int k = 1; k <= 6; ++k)
            for (int n = 1; n <= 6; ++n)
                if (Node* b = node("item" + std::to_string(100 * k + n)); b && b->isVisible()) {
                    ++shown;
                    EXPECT_EQ(k, c.k) << "only the tapped category shows";
                }
        EXPECT_EQ(shown, locked ? 0 : 6) << "a locked category shows an empty list";
        // The offer has to be closed before the next row, since the wardrobe takes no taps under a
        // popup.
        if (c.lock == Online) {
            driver->advance(0.5f);
            driver->tap(image("BT_No.png"));
            driver->advance(0.5f);
        }
        if (locked) continue;
        auto* list = static_cast<ScrollView*>(node("itemList"));
        EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, c.innerHeight);
        auto* first = static_cast<Button*>(node("item" + std::to_string(100 * c.k + 1)));
        EXPECT_EQ(first->getNormalImage()->getFileName(), c.firstItem);
        // The trousers' list is 1.25 times as tall as the others (975 to 780), and its first item
        // sits higher by the same factor (900 to 720).
        EXPECT_FLOAT_EQ(first->getPositionY(), c.k == Dressup::kTrousers ? 900 : 720);
        tapItem(100 * c.k + 2);
        EXPECT_TRUE(worn(c.k));
        EXPECT_EQ(wornFile(c.k), c.wornFile);
    }
    // Badges go by video number: badge 1 is the trousers', granted above, and badge 2 the shoes',
    // which no row grants.
    EXPECT_FALSE(node("badge1")->isVisible()) << "granted: the badge went";
    EXPECT_TRUE(node("badge2")->isVisible());
}

TEST_P(DressupTest, AGrantWhileTheOfferIsOpenDropsTheBadgeAndOpensTheCategoryAtTheNextTap) {
    online = true;
    start();
    dressUp("girl");
    tapCategory(Dressup::kShoes);
    ASSERT_EQ(AlertIndexEx, 52);
    // The callback runs on a thread of its own, and join() makes sure it has finished. The badge
    // still shows afterwards because the room takes up the grant in its next frame.
    std::thread(HostCallbacks::myCppFunction).join();
    EXPECT_TRUE(node("badge2")->isVisible());
    driver->step();
    EXPECT_FALSE(node("badge2")->isVisible()) << "within a frame, the offer still open";
    driver->tap(image("BT_No.png"));
    driver->advance(0.5f);
    tapCategory(Dressup::kShoes);
    EXPECT_TRUE(node("item401")->isVisible());
}

TEST_P(DressupTest, TheVideoUnlocksTheItemItWasAskedForWhateverIsTappedAfterYes) {
    online = true;
    start();
    dressUp("boy");
    tapCategory(Dressup::kTrousers);
    driver->advance(0.5f);
    driver->tap(image("BT_Yes.png"));
    driver->advance(0.5f);
    ASSERT_EQ(host->count("loadAdcolony_Reward"), 1);
    // While the video plays the player taps the shoes, offline.
    online = false;
    // This tap overwrites requestVideoItemIndex with 2 while video 1 is playing. The grant must
    // still go to the number that was asked for at Yes.
    tapCategory(Dressup::kShoes);
    ASSERT_EQ(requestVideoItemIndex, 2);
    std::thread(HostCallbacks::myCppFunction).join();
    driver->step();
    EXPECT_TRUE(store().getBoolForKey("V4VC_PlayVideo1")) << "the trousers' video";
    EXPECT_FALSE(store().getBoolForKey("V4VC_PlayVideo2"));
    EXPECT_FALSE(node("badge1")->isVisible());
    EXPECT_TRUE(node("badge2")->isVisible());
}

TEST_P(DressupTest, TheWardrobeTakesNothingUnderAPopupOrDuringAStep) {
    start();
    dressUp("boy");
    // A press begun on an item and let go under the exit page.
    const Vec2 item = at("item102");
    // The press begins with input on and ends with it off, so the item must check at the lift and
    // not just at the press.
    driver->down(item);
    driver->back();
    ASSERT_EQ(AlertIndexEx, 51);
    driver->up(item);
    driver->step();
    EXPECT_FALSE(worn(Dressup::kTop)) << "let go under the exit page";
    driver->tap(image("web_close.png"));
    driver->advance(0.5f);

    // The list does not scroll during the camera's press.
    unlockCamera();
    auto* list = static_cast<ScrollView*>(node("itemList"));
    const Vec2 before = list->getInnerContainerPosition();
    driver->tap(node("moreItem"));
    // No time passes between the camera's tap and this drag, so it falls within the button's
    // press. It starts on another pacifier to test scrolling and pressing at once.
    driver->drag(at("item502"), at("item502") + Vec2(0, 100), 5);
    EXPECT_EQ(list->getInnerContainerPosition().y, before.y);
    EXPECT_EQ(wornFile(Dressup::kPacifier), "baby_pacifier1.png") << "no item pressed during the photo's press";
}

// --- the camera and the photo ---------------------------------------------------------------------------

TEST_P(DressupTest, TopAndPacifierTurnMoreGamesIntoACameraThatPulsesOnce) {
    start();
    dressUp("boy");
    tapCategory(Dressup::kGlasses);
    tapItem(301);
    // Offline, the locked trousers leave no offer over the wardrobe, so the following taps still
    // get through.
    online = false;
    tapCategory(Dressup::kTrousers);  // locked: no item
    EXPECT_NE(node("moreItem")->getTag(), 1) << "glasses alone";
    tapCategory(Dressup::kPacifier);
    tapItem(503);
    EXPECT_NE(node("moreItem")->getTag(), 1) << "a pacifier alone";
    tapCategory(Dressup::kTop);
    tapItem(104);
    EXPECT_EQ(node("moreItem")->getTag(), 1);
    // Three more tops bring three more praises, and the running action count would grow if each of
    // them started a new pulse.
    for (int i = 0; i < 3; ++i) tapItem(101 + i);
    EXPECT_EQ(node("moreItem")->getNumberOfRunningActions(), 1u) << "one pulse, however many praises";
    EXPECT_EQ(host->count("showMoreApps"), 0);
}

TEST_P(DressupTest, ThePhotoIsTheDressedBabyAndTheCertificateShowsIt) {
    start();
    dressUp("girl");
    unlockCamera();
    const Vec2 topAt = at("girlWorn1"), pacifierAt = at("girlWorn5");
    driver->advance(1);  // the items' star bursts are over
    // Captured before the photo, because takePhoto() ends on the certificate and the dressed baby
    // is then no longer on screen.
    SDL_Surface* live = driver->renderer().capture();
    takePhoto();
    EXPECT_EQ(sounds("camera.mp3"), 1);
    EXPECT_TRUE(node("photo")->isVisible());

    SDL_Surface* loaded = IMG_Load(photoPath().c_str());
    ASSERT_NE(loaded, nullptr) << "the photo decodes";
    // Gives the pixels a known 32-bit layout whatever the file decoded to. The conversion returns
    // a new surface, so the loaded one is freed separately.
    SDL_Surface* photo = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(photo->w, int(driver->visibleSize().width));
    EXPECT_EQ(photo->h, int(driver->visibleSize().height));
    // The photo covers the whole visible size, so one point serves for both pictures. The
    // tolerance of 40 allows for colours shifting a little in the saved file.
    for (Vec2 p : {topAt, pacifierAt})
        EXPECT_TRUE(
            pictures::near(pictures::pixel(photo, int(p.x), int(p.y)), pictures::pixel(live, int(p.x), int(p.y)), 40))
            << "the worn items at " << p.x << ", " << p.y;
    // A point on the menu, where the live picture has a button. The photo has to differ there by
    // more than 10.
    const Vec2 more = F(956, 711);
    EXPECT_FALSE(pictures::near(pictures::pixel(photo, int(more.x), int(more.y)),
                                pictures::pixel(live, int(more.x), int(more.y)), 10))
        << "no menu in the photo";
    SDL_FreeSurface(photo);
    SDL_FreeSurface(live);

    driver->tap(image("BT_Menu.png"));
    driver->step(2);
    EXPECT_EQ(screen(), "LevelSelect");
}

// The camera's press starts decoding what comes next, the photo's title among it: neither the
// photo's frame nor the certificate decodes a picture itself.
TEST_P(DressupTest, ThePhotoAndTheCertificateDecodeNoPictureOnTheFrameThread) {
    start();
    dressUp("boy");
    unlockCamera();
    driver->advance(1);
    driver->tap(node("moreItem"));
    // Waits for the decoding that the tap started, so that the counter read next is a clean
    // baseline and the result does not depend on how fast the worker is.
    ImagePreloader::get().finish();
    const long before = TextureCache::get().decodedOnTheSpot();
    ASSERT_TRUE(driver->runUntil([&] { return screen() == "Certificate"; }, 2));
    driver->step();
    EXPECT_EQ(TextureCache::get().decodedOnTheSpot() - before, 0);
}

// The camera's tap makes the photo's canvas and its copies of what the photo shows over the frames
// of the camera's pulse: the photo's frame copies only the title, which comes with the photo.
TEST_P(DressupTest, ThePhotosFrameCopiesOnlyTheTitle) {
    start();
    dressUp("boy");
    unlockCamera();
    driver->advance(1);
    driver->tap(node("moreItem"));
    long copies = 0;
    for (int frame = 0; frame < 120 && !node("photoTitle"); ++frame) {
        const long before = Texture::copiesMade();
        driver->step();
        // Overwritten in each frame, not summed: when the loop ends it holds the copies of the
        // frame in which the title appeared.
        copies = Texture::copiesMade() - before;
    }
    // Tells a photo that never came within 120 frames apart from one with a wrong number of
    // copies.
    ASSERT_NE(node("photoTitle"), nullptr);
    EXPECT_EQ(copies, 1);
}

TEST_P(DressupTest, AFailedSaveKeepsTheOldFileAndTheCertificateShowsNoPhoto) {
    // An earlier photo, a real picture the certificate could show, behind a link: the save
    // refuses to write through it, as it would fail on a full disk.
    const std::string earlierPath = writableDir + "/earlier.jpg";
    SDL_Surface* earlier = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(earlier, nullptr, SDL_MapRGB(earlier->format, 200, 40, 40));
    ASSERT_EQ(IMG_SaveJPG(earlier, earlierPath.c_str(), 90), 0);
    SDL_FreeSurface(earlier);
    // The link must be in place before the photo is taken, at the very path the room saves to.
    std::filesystem::create_symlink(earlierPath, photoPath());
    auto bytes = [&] {
        // Reads the earlier file by its own path and not through the link, so the comparison holds
        // whatever becomes of the link.
        std::ifstream in(earlierPath, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const std::string before = bytes();
    start();
    dressUp("boy");
    unlockCamera();
    // The certificate has to open even though nothing was saved.
    takePhoto();
    EXPECT_FALSE(node("photo")->isVisible()) << "not the older photo as if it were new";
    EXPECT_EQ(bytes(), before) << "the older file is left whole";
}

// Runs each test once per screen size, which is why positions are taken from nodes or through F()
// and not written as raw pixels.
INSTANTIATE_TEST_SUITE_P(Sizes, DressupTest, ::testing::ValuesIn(kScreenSizes), sizeName);

}  // namespace
