/*
 * Plays the alphabet quiz through taps at named nodes and measured stretches of game time, then
 * checks sounds, visibility, positions and counters. A letter is opened into a card of six
 * pictures, and the card ends either closed, with the letter still unsolved, or solved, with the
 * letter replaced by its object. The helpers wait out each animation, because a tap made while
 * input is off is lost. Letters are numbered from 1 in node and file names but from 0 in the
 * quiz's own getters, so the tests convert between the two.
 */
#include "activities/play_rooms/Alphabet_Puzzle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "app/frame/ScreenManager.h"
#include "app/frame/globals.h"
#include "engine/base/random.h"
#include "engine/particles/particle_system.h"
#include "engine/ui/menu.h"
#include "support/activity_test.h"

using namespace eng;

namespace {

class QuizTest : public ActivityTest<Alphabet_Puzzle, 0> {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        // These four names are registered before a test opens a screen; the intro test later
        // counts the calls to showAd.
        for (const char* m : {"hideAd", "showAd", "loadAdmob", "showMoreApps"}) host->define(m);
    }
    Alphabet_Puzzle* quiz() const { return activity(); }

    // Into the quiz, past its intro card (input comes on 3.5 s after it starts).
    void start() {
        ScreenManager::onAlphabetPuzzle();
        driver->advance(3.6f);
        // A fatal failure here leaves only this helper. The calling test goes on with its next
        // line, and the same holds for openCard().
        ASSERT_NE(quiz(), nullptr);
    }
    static std::string tile(int n) { return "tile" + std::to_string(n); }  // n: 1 = A
    // A letter's card, open and grown (it waits 0.5 s and grows in 0.5 s).
    void openCard(int n) {
        driver->tap(at(tile(n)));
        // The wait of 0.5 s and the growth of 0.5 s end at 1.0 s; the extra 0.05 s puts the check
        // clearly after them.
        driver->advance(1.05f);
        ASSERT_TRUE(quiz()->isCardOpen()) << "letter " << n;
    }
    void closeCard() {
        driver->tap(at("cardClose"));
        driver->advance(0.55f);
    }
    // The right picture, then the card's way out to the letter's object (1.75 s).
    void solve(int n) {
        openCard(n);
        // "picture0" is the right picture whichever cell it was dealt to, so no search of the
        // cells is needed.
        driver->tap(at("picture0"));
        driver->advance(1.8f);
    }
    // The five wrong letters of the card now open, as the pictures show them (0..25).
    std::set<int> distractorsShown() const {
        std::set<int> out;
        // Starts at 1 to leave out the right picture.
        for (int i = 1; i < Alphabet_Puzzle::kPictures; ++i) {
            const std::string file = static_cast<Sprite*>(node("picture" + std::to_string(i)))->getFileName();
            // The number after the last underscore is the letter: "play_object_8.png" leaves
            // "8.png", stoi stops at the dot and gives 8, and 8 - 1 is index 7. A name without a
            // number there would make stoi throw.
            out.insert(std::stoi(file.substr(file.find_last_of('_') + 1)) - 1);
        }
        return out;
    }
    // Every node up to the scene is shown.
    static bool seen(const Node* n) {
        // The node's own flag is not enough, since a visible child of a hidden parent is not
        // drawn. A null node would count as seen, so callers pass a real one.
        for (; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return true;
    }
};

INSTANTIATE_TEST_SUITE_P(Sizes, QuizTest, ::testing::ValuesIn(kScreenSizes), sizeName);

// --- set-up and the intro --------------------------------------------------------------------------------

TEST_P(QuizTest, TheIntroCardHoldsInputForThreeAndAHalfSecondsAndTheLettersLieAtTheirPoints) {
    ScreenManager::onAlphabetPuzzle();
    driver->advance(1);
    ASSERT_NE(quiz(), nullptr);
    EXPECT_FALSE(AdManage);
    EXPECT_GE(host->count("showAd"), 1);
    EXPECT_NE(node("intro"), nullptr);
    // Tapped 1 s in, under the intro; the further 2.6 s below bring the time to 3.6 s, just past
    // the end of the hold.
    driver->tap(at(tile(1)));
    EXPECT_FALSE(quiz()->isCardOpen()) << "the letters wait for the intro";
    driver->advance(2.6f);
    EXPECT_EQ(node("intro"), nullptr) << "gone after 3.5 s";

    // Rows of 6, 8, 7 and 5 at the table's points, full placement.
    const Vec2 a = node(tile(1))->getPosition(), n = node(tile(14))->getPosition(), z = node(tile(26))->getPosition();
    // Letters 14 and 26 close the second and the last row (6 + 8 = 14, 6 + 8 + 7 + 5 = 26). x and
    // y are scaled separately, so a uniform scale would fail on screens of another shape.
    EXPECT_NEAR(a.x, 248.434128f * sx(), 0.01f);
    EXPECT_NEAR(a.y, 709.466736f * sy(), 0.01f);
    EXPECT_NEAR(n.x, 882.392883f * sx(), 0.01f);
    EXPECT_NEAR(z.y, 209.288223f * sy(), 0.01f);
    openCard(1);
}

TEST_P(QuizTest, TheBackKeyDoesNothingAnywhereInTheQuiz) {
    start();
    driver->back();
    openCard(3);
    driver->back();
    EXPECT_EQ(sounds("button_tap_new.mp3"), 0);
    EXPECT_EQ(AlertIndexEx, 0) << "no exit page";
    EXPECT_EQ(screen(), "Alphabet_Puzzle");
}

// --- the card ---------------------------------------------------------------------------------------------

TEST_P(QuizTest, TheCardShowsTheLetterItsObjectAndFiveOthersAndSaysTheLetter) {
    start();
    openCard(8);  // H
    EXPECT_EQ(quiz()->getChosenLetter(), 7);
    EXPECT_EQ(sounds("popup_open.mp3"), 1);
    EXPECT_EQ(sounds("vocal_alphabets_8.mp3"), 1) << "said once the card has grown";
    EXPECT_EQ(static_cast<Sprite*>(node("cardLetter"))->getFileName(), "play_alphabate_8.png");
    EXPECT_EQ(static_cast<Sprite*>(node("picture0"))->getFileName(), "play_object_8.png");
    EXPECT_TRUE(node("cardDim")->isVisible());
    // While the card is open the letters take no touch.
    driver->tap(at(tile(1)));
    EXPECT_EQ(quiz()->getChosenLetter(), 7);
}

TEST_P(QuizTest, TheCloseButtonLeavesTheLetterUnsolvedAndChoosableAgain) {
    start();
    openCard(5);
    closeCard();
    EXPECT_FALSE(quiz()->isCardOpen());
    EXPECT_EQ(node("cardLayer"), nullptr);
    EXPECT_EQ(sounds("popup_story_open.mp3"), 1);
    EXPECT_TRUE(node(tile(5))->isVisible());
    EXPECT_EQ(quiz()->getSolvedCount(), 0);
    openCard(5);
}

TEST_P(QuizTest, AWrongPickCrossesAndBlocksForHalfASecondAsOftenAsItIsMade) {
    start();
    openCard(2);
    for (int i = 1; i <= 3; ++i) {
        driver->tap(at("picture" + std::to_string(i)));
        // Follows the wrong pick with no wait between. If input were still on, this would solve
        // the card and play the success sound.
        driver->tap(at("picture0"));  // input is off while the cross fades
        EXPECT_EQ(sounds("success.mp3"), 0);
        driver->advance(0.55f);
    }
    // Any of the three sounds may answer a wrong pick, so only their sum is fixed.
    EXPECT_EQ(sounds("wrong_item0.mp3") + sounds("wrong_item1.mp3") + sounds("wrong_item2.mp3"), 3);
    EXPECT_TRUE(quiz()->isCardOpen()) << "the card stays for another try";
    driver->tap(at("picture0"));
    EXPECT_EQ(sounds("success.mp3"), 1);
}

// The draw over many seeds, each a fresh visit with two cards: five different letters, never the
// chosen one, the first card never A, and the right picture reaching every cell.
TEST_P(QuizTest, TheDrawGivesFiveDifferentWrongLettersAndTheRightOneLandsInEveryCell) {
    std::set<std::pair<float, float>> cells;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        // Seeded before the visit starts, so that every draw of the visit repeats from run to run.
        seedRandom(seed);
        start();
        for (int card = 0; card < 2; ++card) {
            // Seed 1 gives letter 8 on its first card and 19 on its second. None of the 32
            // combinations gives letter 1, so when A is missing from a first card it is not
            // because A was the chosen letter.
            const int letter = 1 + int((seed * 7 + card * 11) % 26);
            SCOPED_TRACE("seed " + std::to_string(seed) + ", letter " + std::to_string(letter));
            openCard(letter);
            const int* d = quiz()->getDistractors();
            // A set drops duplicates, so a repeated letter would leave fewer than five entries.
            const std::set<int> slots(d, d + Alphabet_Puzzle::kDistractors);
            EXPECT_EQ(slots.size(), 5u) << "five different letters";
            EXPECT_FALSE(slots.count(letter - 1)) << "never the chosen one";
            EXPECT_EQ(distractorsShown(), slots) << "the pictures are the draw's";
            if (card == 0) {
                EXPECT_FALSE(slots.count(0)) << "the first card of a visit never offers A";
            }
            const Vec2 right = node("picture0")->getPosition();
            // Positions are compared exactly: the same cell must give the same floats on each
            // visit, or the count below would exceed six.
            cells.insert({right.x, right.y});
            closeCard();
        }
    }
    EXPECT_EQ(cells.size(), 6u) << "the right picture lands in each of the six cells";
}

// --- a right answer and the whole quiz ---------------------------------------------------------------------

TEST_P(QuizTest, ARightPickTurnsTheLetterIntoItsObjectWithTheSparkleWhereThePlayerSeesIt) {
    start();
    // Read before the card opens, as the place the object must take. This local hides the
    // fixture's at(), hence this->at below.
    const Vec2 at = node(tile(18))->getPosition();  // R
    openCard(18);
    driver->tap(this->at("picture0"));
    EXPECT_EQ(sounds("success.mp3"), 1);
    EXPECT_NE(node("tick"), nullptr);
    ASSERT_TRUE(driver->runUntil([&] { return node("object18") != nullptr; }, 2));
    EXPECT_FALSE(node(tile(18))->isVisible());
    Node* object = node("object18");
    EXPECT_EQ(object->getTag(), Alphabet_Puzzle::kObjectTag);
    EXPECT_THAT(object->getPosition(), Vec2Near(at));
    EXPECT_FLOAT_EQ(object->getScaleX(), 0.5f * sx());
    EXPECT_FLOAT_EQ(object->getScaleY(), 0.5f * sy());

    // The sparkle shows at the letter's place, on something the player can see.
    const Vec2 world = node(tile(18))->getParent()->convertToWorldSpace(at);
    // Compared in world space, because the sparkle and the tile may hang under different parents.
    // Other particles are left out by file name and by a distance of 1 or more.
    auto sparkles = driver->findAll([&](Node* n) {
        auto* ps = dynamic_cast<ParticleSystem*>(n);
        return ps && ps->getFileName() == "abcItemTouched.plist" &&
               (ps->getParent()->convertToWorldSpace(ps->getPosition()) - world).length() < 1;
    });
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_TRUE(seen(sparkles[0])) << "not on the hidden tile";

    // The object takes no touch, and input is back for the next letter.
    driver->tap(world);
    EXPECT_FALSE(quiz()->isCardOpen());
    driver->advance(0.5f);
    openCard(20);
}

TEST_P(QuizTest, AllTwentySixSolvedTurnTheBackButtonIntoAPulsingFinishBadge) {
    start();
    for (int n = 1; n <= Alphabet_Puzzle::kLetters; ++n) {
        solve(n);
        // Checked after each letter, so a card that failed to open or solve stops the run at that
        // letter.
        ASSERT_EQ(quiz()->getSolvedCount(), n);
    }
    driver->step();
    auto* back = static_cast<MenuItemImage*>(node("backButton"));
    EXPECT_EQ(back->getTag(), Alphabet_Puzzle::kFinishTag);
    EXPECT_EQ(image("BT_Level_completed.png") != nullptr, true);
    // Two samples of the scale 0.15 s apart must differ; a badge that stands still would give the
    // same value twice.
    const float before = back->getScaleX();
    driver->advance(0.15f);
    EXPECT_NE(back->getScaleX(), before) << "it pulses";
    EXPECT_EQ(driver->findAll([](Node* n) { return n->getTag() == Alphabet_Puzzle::kObjectTag; }).size(), 26u);
    // The praise varies, so the sounds are added up and the order or mix does not matter.
    EXPECT_GE(sounds("awesome.mp3") + sounds("fabuslous.mp3") + sounds("fantastic.mp3") +
                  sounds("have_so_much_funn.mp3") + sounds("impressive.mp3") + sounds("looks_great.mp3") +
                  sounds("my_favorite-02.mp3") + sounds("nicework.mp3") + sounds("perfect-04.mp3") +
                  sounds("super.mp3") + sounds("thank_kindly.mp3") + sounds("woderful.mp3") + sounds("wow-01.mp3"),
              26)
        << "a praise for every letter";

    // It still leads back to the play room.
    isFirstBabyPlay = 1;
    driver->tap(back);
    driver->advance(0.3f);
    EXPECT_EQ(screen(), "BabyPlay");
}

TEST_P(QuizTest, TheBackButtonLeadsToThePlayRoomOnceAndNowhereElse) {
    isFirstBabyPlay = 1;
    start();
    driver->tap(at("backButton"));
    // Comes before any wait, while the first tap's screen change is still pending; a second button
    // sound would show that the tap was taken twice.
    driver->tap(at("backButton"));
    EXPECT_EQ(sounds("button_tap_new.mp3"), 1) << "the menu is off after the first tap";
    driver->advance(0.3f);
    EXPECT_EQ(screen(), "BabyPlay");
    EXPECT_EQ(LevelNumber, 1);
}

}  // namespace
