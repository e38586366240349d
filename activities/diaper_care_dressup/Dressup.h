#pragma once
// The dressing room: both babies stand crying in dirty tops. Drag each top into the laundry
// basket, choose the baby to dress, dress it from a wardrobe of six categories (trousers, shoes and
// toys locked behind a rewarded video), switch babies at will, and once it wears a top and a
// pacifier the more-games button turns into a camera: its photo goes to the certificate.
#include <functional>
#include <string>

#include "app/frame/ActivityScene.h"
#include "app/screens/Certificate.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"

class Dressup : public ActivityScene {
public:
    Dressup();
    static eng::Scene* createScene();
    static Dressup* create();
    bool init() override;

    enum Phase { kUndress = 0, kChoose = 1, kDress = 2 };
    enum Top { kNoTop = -1, kBoyTop = 1, kGirlTop = 2 };
    // Wardrobe categories, the category buttons' tags.
    enum Category { kTop = 1, kTrousers, kGlasses, kShoes, kPacifier, kToy };
    static constexpr int kCategories = 6, kItems = 6;
    static constexpr const char* kPhotoFile = Certificate::kPhotoFile;  // what the certificate reads

    // For tests and the journal.
    int getDressPhase() const { return dressPhase; }
    int getDraggedTop() const { return draggedTop; }
    const std::string& getBabyName() const { return babyName; }

private:
    // --- set-up -----------------------------------------------------------------------------------
    void addSprites();
    void addBaby(Baby who);

    // --- the poll -----------------------------------------------------------------------------------
    // The lock badges come with the wardrobe, so the frame poll finds none before the dress phase.
    void onHandBack() override;

    // --- touch rules --------------------------------------------------------------------------------
    void onTouchesBegan(const eng::Touches& touches) override;
    void onTouchesMoved(const eng::Touches& touches) override;
    void onTouchesEnded(const eng::Touches& touches) override;
    eng::Touch* draggingFinger(const eng::Touches& touches) const;
    bool pickTop(eng::Touch* touch);
    void dragTop(eng::Vec2 finger);
    void dropTop();
    void putTopBack();
    bool chooseBaby(eng::Vec2 touch);
    bool tapSwitchButton(eng::Vec2 touch);
    bool tapCategory(eng::Vec2 touch);
    void onInputGate(bool on) override;
    bool inputOn() const;

    // --- the wardrobe -------------------------------------------------------------------------------
    void buildWardrobe();
    void addPanels();
    void buildList(int k);
    void showCategory(int k);
    void switchBaby();
    void onTopChanges(eng::Node* button) { wear(kTop, button); }
    void onBelowChanges(eng::Node* button) { wear(kTrousers, button); }
    void onSpecsChanges(eng::Node* button) { wear(kGlasses, button); }
    void onShoesChanges(eng::Node* button) { wear(kShoes, button); }
    void onThingsChanges(eng::Node* button) { wear(kPacifier, button); }
    void onToysChanges(eng::Node* button) { wear(kToy, button); }
    void wear(int k, eng::Node* button);
    void praise();

    // --- frame hooks ----------------------------------------------------------------------------------
    void onMenu(eng::Node* sender) override;
    void onMoreGame(eng::Node* sender) override;

    // --- numbered steps -------------------------------------------------------------------------------
    enum Task { kBasketLeaves = 2 };
    enum Wait { kWornSprites = 2, kPhoto = 3, kUndressGirl = 4, kUndressBoy = 5 };
    void DelayTask(int step);
    void DelaySound(int n);
    void DelayParticle(int type, eng::Node* node, eng::Vec2 point);
    void repeatSeatSpine(Baby who);
    void Next_Wait(int step);
    void withoutControls(const std::function<void()>& fn);
    void preparePhoto();
    void GenerateImage();
    void WaitToSaveFile();

    Baby dressed() const { return babyName == "girl" ? kGirl : kBoy; }
    eng::SkeletonAnimation* baby(Baby who) const { return twins[who].standing; }
    eng::Vec2 topHint(Baby who) const;

    // --- state ----------------------------------------------------------------------------------------
    int dressPhase = kUndress;
    int draggedTop = kNoTop;
    int dragFinger = -1;  // the finger that picked the top; only it moves or lets go of it
    std::string babyName;
    bool listBuilt[kCategories] = {};
    bool handsShown = false;
    bool smileToggle = false;
    bool savePending = false;            // the photo is asked for and its file not yet written
    eng::Ptr<eng::RenderTexture> photo;  // made at the camera's tap, drawn when the photo is taken
    eng::Vec2 touchPoint;

    // --- props the rules touch ------------------------------------------------------------------------
    eng::Sprite* hand[2] = {};  // A serves the boy, B the girl
    eng::Sprite* dropZone = nullptr;
    eng::Sprite* fingerDetector = nullptr;
    eng::Sprite* top[2] = {};  // each dirty top: on its baby, under the finger, or in the basket
    eng::Sprite* basketBack = nullptr;
    eng::Sprite* basketFront = nullptr;
    eng::Sprite* switchButton = nullptr;
    eng::Sprite* leftPanel = nullptr;
    eng::Sprite* rightPanel = nullptr;
    eng::ScrollView* itemList = nullptr;
    eng::Sprite* categoryButton[kCategories] = {};
    eng::Button* item[kCategories][kItems] = {};
    eng::Sprite* worn[2][kCategories] = {};  // by baby and category; null while that baby is not dressed
    eng::Ptr<eng::Node> crying[2][3];        // each baby's two crying particles and its tear
};
