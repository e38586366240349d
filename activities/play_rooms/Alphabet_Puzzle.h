#pragma once
// The ABC quiz: the 26 letters lie on the board; touching one opens a card with the letter and six
// pictures, one of them the letter's object. The right pick turns the letter into its object, a
// wrong one shows a cross. Once all 26 are solved the back button becomes a pulsing finish badge.
// The back button, to the play room, is the only way out: the back key does nothing here.
#include <vector>

#include "app/frame/ActivityScene.h"
#include "engine/render/sprite.h"

class Alphabet_Puzzle : public ActivityScene {
public:
    Alphabet_Puzzle();
    static eng::Scene* createScene();
    static Alphabet_Puzzle* create();
    bool init() override;

    static constexpr int kLetters = 26;
    static constexpr int kDistractors = 5;
    static constexpr int kPictures = kDistractors + 1;
    static constexpr int kObjectTag = 99;  // a solved letter's object on the board
    static constexpr int kFinishTag = 1;   // the back button once it is the finish badge

    // For tests: the letter on the open (or last) card, 0..25, and the five wrong ones.
    int getChosenLetter() const { return chosenLetter; }
    const int* getDistractors() const { return distractors; }
    int getSolvedCount() const { return solvedCount; }
    bool isCardOpen() const { return cardOpen; }

private:
    // --- set-up -----------------------------------------------------------------------------------
    void addMenuItem() override;
    void addTiles();
    void showIntro();

    // --- the poll -----------------------------------------------------------------------------------
    void checkSchedule(float dt) override;

    // --- touch rules --------------------------------------------------------------------------------
    void onTouchesBegan(const eng::Touches& touches) override;
    void onHome(eng::Node* sender) override;
    void chooseLetter(int index);
    void closeCard();
    void rightPick();
    void wrongPick(int picture);

    // --- the card and the letters -------------------------------------------------------------------
    void openAlert();
    void generateNumber();
    void replaceLetterToObject(int index);
    void DelaySound(int code);
    void DelayParticle(int type, eng::Node* parent, eng::Vec2 position);

    // --- state ----------------------------------------------------------------------------------------
    int chosenLetter = -1;
    int distractors[kDistractors] = {};  // kept from card to card
    int distractorCount = 0;
    int solvedCount = 0;
    bool cardOpen = false;

    // --- props the rules touch by name ----------------------------------------------------------------
    std::vector<eng::Ptr<eng::Sprite>> tiles;  // A to Z, the order of the touch test
    eng::MenuItemImage* backItem = nullptr;
    // The question card while it is up; held, since it removes itself.
    eng::Ptr<eng::Layer> cardLayer;
    eng::Sprite* card = nullptr;
    eng::Sprite* closeButton = nullptr;
    eng::Sprite* pictures[kPictures] = {};  // 0 is the right one
};
