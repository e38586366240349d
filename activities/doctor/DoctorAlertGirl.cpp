#include "activities/doctor/DoctorAlertGirl.h"

#include "activities/doctor/Doctor.h"
#include "engine/action/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"

using namespace eng;

namespace {

constexpr DesignPoint kClose{870, 550};

// --- the nose laser ------------------------------------------------------------------------------------
constexpr DesignPoint kGrowths[5] = {{120, 261}, {249, 442}, {578, 448}, {360, 238}, {657, 185}};
constexpr DesignPoint kLaserHome{450, -280};  // below the board's edge, its top showing
constexpr float kLaserBelowFinger = 300;
constexpr float kBurnStep = 0.1f;  // each picture of a burning growth

// --- tongue scraping -------------------------------------------------------------------------------------
constexpr DesignPoint kCoatingAt{420, 135};
constexpr DesignPoint kToolHome{750, 125};
constexpr float kTipAboveFinger = 110;
constexpr int kScrape = 2;  // opacity one move takes off; 255 down to 1 is 127 moves

}  // namespace

DoctorAlertGirl* DoctorAlertGirl::create() { return createAndInit<DoctorAlertGirl>(); }

bool DoctorAlertGirl::init() {
    mode_ = DoctorAlertIndex1;
    switch (mode_) {
    case kNoseLaser: buildNose(); return true;
    case kTongueScraping: buildScraping(); return true;
    default: logError("DoctorAlertGirl: no mode %d", mode_); return false;
    }
}

void DoctorAlertGirl::onTouchesBegan(Vec2 p) {
    if (mode_ == kNoseLaser && hit(laser, p)) {
        playEffect("lazer_pick_up.mp3");
        dragItem = 2;
    } else if (mode_ == kTongueScraping && hit(tool, p)) {
        dragItem = 1;
    }
}

void DoctorAlertGirl::onTouchesMoved(Vec2 p) {
    if (mode_ == kNoseLaser && dragItem == 2) noseMoved(p);
    else if (mode_ == kTongueScraping && dragItem == 1) scrapeMoved(p);
}

// The laser hangs below the finger with its beam on; each growth its detector meets burns.
void DoctorAlertGirl::noseMoved(Vec2 p) {
    const Vec2 at = p - Vec2(0, kLaserBelowFinger);
    laser->setPosition(at);
    laserDetector->setPosition(at);
    beam->setVisible(true);
    for (const auto& g : growths)
        if (g->getTag() == 0 && overlap(g.get(), laserDetector)) burn(g.get());
    if (burnCount < int(growths.size()) || finished) return;
    finished = true;
    DoctorTask = kGirlNoseDone;
    later(0.8f, [this] { onResume(); });
}

// The scraper's tip over the coating takes a little of it off, with a scraping sound at most once
// a second; the last of it leaves the tongue clean.
void DoctorAlertGirl::scrapeMoved(Vec2 p) {
    tool->setPosition(p);
    toolTip->setPosition(p + Vec2(0, kTipAboveFinger));
    if (!overlap(toolTip, target) || target->getTag() != 0 || coating->getOpacity() < kScrape) return;
    coating->setOpacity(coating->getOpacity() - kScrape);
    if (!paperLock) {
        paperLock = true;
        playEffect("paper.mp3");
        later(1, [this] { changeSoundVarValue(); });
    }
    if (coating->getOpacity() != 1) return;
    target->setTag(1);
    finished = true;
    DoctorTask = kGirlScraped;
    later(0.5f, [this] { onResume(); });
}

void DoctorAlertGirl::onTouchesEnded(Vec2) {
    if (mode_ == kNoseLaser && dragItem == 2) {
        laser->runAction(MoveTo::create(0.2f, {kLaserHome.x, kLaserHome.y}));
        beam->setVisible(false);
    } else if (mode_ == kTongueScraping && dragItem == 1) {
        tool->runAction(MoveTo::create(0.2f, {kToolHome.x, kToolHome.y}));
    }
    dragItem = 0;
}

// === mode 1, the nose laser ===============================================================================

void DoctorAlertGirl::buildNose() {
    buildFrame("nose_inside_bg.png", kClose);
    burnCount = 0;
    for (int i = 0; i < 5; ++i) {
        Sprite* g = add(format("growth%d", i + 1).c_str(), "nose_inside_foli1.png", kGrowths[i], {.scale = 0.7f});
        g->setTag(0);
        growths.emplace_back(g);
    }
    laser = add("noseLaser", "medicine_lazer.png", kLaserHome);
    laserDetector = add("laserDetector", "detect_lazer.png", kLaserHome);
    laserDetector->setOpacity(0);
    beam = ParticleSystem::create("laser.plist");
    beam->setName("laserBeam");
    beam->setPosition(20, 710);
    beam->setRotation(90);
    beam->setVisible(false);
    laser->addChild(beam, -1);
}

// A growth under the beam burns through its pictures, fades and bursts; each runs on the growth
// itself, so growths burnt in one sweep each finish, and each counts as it burns.
void DoctorAlertGirl::burn(Sprite* g) {
    playEffect("laser.mp3", true);
    g->setTag(1);
    ++burnCount;
    const Vec2 at = g->getPosition();
    g->runAction(Sequence::create(DelayTime::create(kBurnStep), then([g] { g->setTexture("nose_inside_foli2.png"); }),
                                  DelayTime::create(kBurnStep), then([g] { g->setTexture("nose_inside_foli3.png"); }),
                                  DelayTime::create(kBurnStep), then([this, at] {
                                      AudioEngine::get().stopAllEffects();
                                      burst("abcItemTouched.plist", {at.x, at.y});
                                      playEffect("magic_wand_success.mp3");
                                  }),
                                  FadeTo::create(0.2f, 0)));
}

// === mode 2, tongue scraping ================================================================================

void DoctorAlertGirl::buildScraping() {
    buildFrame("tongue_dirt_alert.png", kClose);
    coating = add("coating", "tongue_green_dirt.png", kCoatingAt);
    target = add("scrapeTarget", "tongue_green_dirt.png", kCoatingAt, {.scale = 0.65f, .visible = false});
    target->setTag(0);
    tool = add("scraper", "tongue_tool.png", kToolHome);
    toolTip = add("scraperTip", "detect1.png", {750, 260}, {.visible = false});
}
