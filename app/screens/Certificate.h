#pragma once
// The photo certificate: the dressing room's photo spins in, framed, over the dressing-room
// background. Save renders the framed picture over the photo's file and has the host copy it to the
// gallery; share hands the file as it is to the host; home leads to the activity menu. A second
// after it opens it may show the cached poster. The back key does nothing here.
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

    eng::Sprite* background = nullptr;
    eng::Sprite* outerFrame = nullptr;
    eng::Sprite* photo = nullptr;
    // Saves written and not yet handed to the host; shared with the engine's write, which may
    // report after the screen is gone.
    std::shared_ptr<int> savedPictures = std::make_shared<int>(0);
};
