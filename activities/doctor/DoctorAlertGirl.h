#pragma once
// The girl's treatment pop-up, on the frame of the boy's: 1 the nose laser (burn the five growths
// inside her nose), 2 tongue scraping (scrape the coating off her tongue). It never switches its
// own input off.
#include "activities/doctor/DoctorAlertBoy.h"

class DoctorAlertGirl : public TreatmentPopup {
public:
    // Null for a mode it does not have.
    static DoctorAlertGirl* create();
    bool init() override;
    int mode() const { return mode_; }

    void changeSoundVarValue() { paperLock = false; }

private:
    void onTouchesBegan(eng::Vec2 p) override;
    void onTouchesMoved(eng::Vec2 p) override;
    void onTouchesEnded(eng::Vec2 p) override;

    // --- mode 1, the nose laser ---------------------------------------------------------------------
    void buildNose();
    void noseMoved(eng::Vec2 p);
    void burn(eng::Sprite* growth);
    std::vector<eng::Ptr<eng::Sprite>> growths;
    eng::Sprite* laser = nullptr;
    eng::Sprite* laserDetector = nullptr;
    eng::ParticleSystem* beam = nullptr;
    int burnCount = 0;

    // --- mode 2, tongue scraping -----------------------------------------------------------------------
    void buildScraping();
    void scrapeMoved(eng::Vec2 p);
    eng::Sprite* coating = nullptr;
    eng::Sprite* target = nullptr;
    eng::Sprite* tool = nullptr;
    eng::Sprite* toolTip = nullptr;
    bool paperLock = false;

    int mode_ = 0;
};
