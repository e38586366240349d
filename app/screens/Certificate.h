#pragma once
// The photo certificate: the dressing room's photo spins in, framed, over the dressing-room
// background. Save renders the framed picture over the photo's file and has the host copy it to the
// gallery; share hands the file as it is to the host; home leads to the activity menu. A second
// after it opens it may show the cached poster. The back key does nothing here.
#include <deque>
#include <memory>

#include "app/frame/SceneFrame.h"

namespace eng {
class Sprite;
}  // namespace eng

class Certificate : public SceneFrame {
public:
    static eng::Scene* createScene();
    static Certificate* create();
    bool init() override;

    static constexpr const char* kPhotoFile = "RenderedImage.jpg";
    static constexpr int kPosterTag = 102;

protected:
    void addMenuItem() override;
    void onHome(eng::Node* sender) override;
    void onKeyReleased() override {}

private:
    void checkSchedule(float);
    void callAds(float);
    void onShare(eng::Node* sender);
    void GenerateImage(eng::Node* sender);
    // The two waits after a save, the second one ending in the host's copy to the gallery.
    void WaitToSaveFile(float);
    void WaitToSaveFile2(float);
    static void handToGallery(bool saved);

    eng::Sprite* background = nullptr;
    eng::Sprite* outerFrame = nullptr;
    eng::Sprite* photo = nullptr;
    // The saves' results meet the waits that end in the host's copy, whichever comes first: the
    // write runs on a worker and may report after the waits, or after the screen is gone.
    struct Saves {
        std::deque<bool> reported;  // results no wait has taken yet, in the order of the saves
        int waiting = 0;            // waits over before their save reported
    };
    std::shared_ptr<Saves> saves = std::make_shared<Saves>();
};
