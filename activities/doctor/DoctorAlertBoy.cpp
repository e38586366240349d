/*
 * Runs the treatment mini-games that open over the doctor's room: a shared frame (veil, board,
 * close button, one-finger input) and four games on top of it. The global mode picks a row of
 * set-up and touch handlers, and the frame turns touches into board points and passes them to that
 * row. Animations lock input through TouchStatus, and mostly a callback at their end gives it
 * back. A finished game writes the visit's next step into DoctorTask, and closing sets
 * DoctorIndex, which the room polls. The mode global, and BabyGirl for the shared games, must
 * therefore be set before the pop-up is created.
 */
#include "activities/doctor/DoctorAlertBoy.h"

#include <iterator>

#include "activities/doctor/Doctor.h"
#include "app/frame/globals.h"
#include "app/host/AdmobHelper.h"
#include "app/popups/MyAds.h"
#include "engine/action/action.h"
#include "engine/audio/audio_engine.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "engine/input/event_dispatcher.h"
#include "engine/render/texture.h"

using namespace eng;

namespace {

// Out of 255, so the room stays faintly visible behind the board.
constexpr int kVeilOpacity = 145;
// In the board's own space, like the points below, because the close menu is a child of the board.
constexpr DesignPoint kClose{870, 550};
constexpr DesignPoint kMedicineClose{790, 550};

// --- the ear maze -------------------------------------------------------------------------------------
// The canal's four pieces; the bud must stay on at least one of them.
constexpr DesignPoint kCorridor[4] = {{680, 415}, {575, 245}, {389, 136}, {214, 270}};
// The walls beside the canal, tested in this order.
constexpr DesignPoint kWalls[11] = {{760, 320}, {676, 181}, {386, 40},  {101, 146}, {63, 256}, {158, 463},
                                    {305, 346}, {401, 229}, {486, 365}, {665, 511}, {864, 423}};
// Home of the bud, the ghost and the warning mark alike; a lift or a wrong move sends the bud back
// here.
constexpr DesignPoint kBudStart{807, 420};
// The ghost bud's way through the canal to the dirt.
constexpr DesignPoint kGhostPath[] = {{565, 420}, {565, 150}, {220, 150}, {220, 350}, {165, 350}};
// Where the bud is set down once it reaches the dirt, to bounce there while the dirt fades.
constexpr DesignPoint kBudCleaned{135, 350};
constexpr int kGhostOpacity = 100;

// --- the tongue bacteria ----------------------------------------------------------------------------------
constexpr int kGermsToKill = 3;

// --- medicine mixing --------------------------------------------------------------------------------------
constexpr DesignPoint kShelf[2][8] = {
    {{90, 450}, {210, 450}, {90, 315}, {210, 315}, {335, 315}, {90, 193}, {210, 193}, {335, 193}},
    {{90, 450}, {210, 450}, {335, 193}, {210, 193}, {90, 193}, {335, 315}, {210, 315}, {90, 315}},
};
// The position in `ingredients` is the slot used everywhere else: slot 0 is poured as a liquid,
// slots 1 and 2 are shaken and show spicePieces[0] and [1].
struct Recipe {
    int ingredients[3];  // the base first, then the two spices, in icon order
    const char* baseLiquid;
};
// Looked up as recipe - 1, with recipe running from 1 to 6. The order matters: waterdrop() takes
// recipes 1 to 3 as the ones on base 1, and pour() shifts its positions for recipe 5.
constexpr Recipe kRecipes[6] = {
    {{1, 7, 3}, "medicine_jug_1.png"}, {{1, 4, 5}, "medicine_jug_1.png"}, {{1, 7, 5}, "medicine_jug_1.png"},
    {{2, 6, 8}, "medicine_jug_2.png"}, {{2, 7, 8}, "medicine_jug_2.png"}, {{2, 4, 6}, "medicine_jug_2.png"},
};
// Each spice's effect as it is shaken over the jug, by ingredient number (3 to 8).
constexpr const char* kSpiceEffect[9] = {nullptr,       nullptr,       nullptr,          "garlic.plist", "harbs.plist",
                                         "lemon.plist", "onion.plist", "cinnamon.plist", "garlic.plist"};
constexpr DesignPoint kIcons[3] = {{295, 540}, {405, 540}, {505, 540}};
constexpr DesignPoint kTicks[3] = {{295, 510}, {405, 510}, {505, 510}};
constexpr DesignPoint kPlus[2] = {{345, 540}, {460, 540}};
constexpr DesignPoint kPieces[2] = {{685, 113}, {640, 124}};
constexpr DesignPoint kJugLiquid{662, 152};
constexpr DesignPoint kJugAt{665, 155};
constexpr DesignPoint kStirrerRest{510, 184};
// Far left of the board: the bottle, its cap and the spoon wait here until finish() and its steps
// slide them in.
constexpr DesignPoint kOffBoard{-500, 120};
constexpr Rect kDragBounds{{70, 55}, {675, 465}};  // x 70..745, y 55..520
// One above the three pours, so that moving from 3 to 4 marks the stirrer's entry as done and it
// cannot start twice.
constexpr int kStirred = 4;                        // `ingredientCount` once the stirrer is in

// --- the belly tickle --------------------------------------------------------------------------------------
constexpr DesignPoint kSpots[3] = {{211, 269}, {432, 360}, {652, 275}};
// Three spots at three tickles each: 9 x 11.11 = 99.99, a full bar to the eye.
constexpr float kTicklePercent = 11.11f;  // nine tickles fill the bar

Vec2 V(DesignPoint d) { return {d.x, d.y}; }

}  // namespace

// === the frame ====================================================================================

void TreatmentPopup::buildFrame(const char* boardImage, DesignPoint closeAt) {
    // Set first, since makeProp needs the layout for the veil, the board and each prop a game adds
    // later.
    L = Layout::ofScreen();
    // One finger plays the pop-up at a time: another one down meanwhile takes nothing and its moves
    // and lift are not heard; a cancelled touch ends as a lift does.
    auto* l = AllAtOnceTouchListener::create();
    l->onTouchesBegan = [this](const Touches& t, Event*) {
        // The playing finger's lift may have been lost while input was off: that finger down
        // again, or no longer down at all, leaves the pop-up free for a new one.
        const bool playing = finger_ >= 0 && !fingerIn(t) && EventDispatcher::get().isTouchActive(finger_);
        // Only the first touch of the batch is taken; from then on its id decides which moves and
        // lifts count.
        if (t.empty() || playing) return;
        finger_ = t[0]->getId();
        onTouchesBegan(toBoard(t[0]));
    };
    l->onTouchesMoved = [this](const Touches& t, Event*) {
        const Touch* f = fingerIn(t);
        if (!f) return;
        log("Ex:Move X = %f, Y= %f", f->getLocation().x, f->getLocation().y);
        onTouchesMoved(toBoard(f));
    };
    // The finger is given up before the game's own rule runs, so the next finger down can play
    // whatever that rule does.
    l->onTouchesEnded = l->onTouchesCancelled = [this](const Touches& t, Event*) {
        const Touch* f = fingerIn(t);
        if (!f) return;
        finger_ = -1;
        onTouchesEnded(toBoard(f));
    };
    EventDispatcher::get().addEventListenerWithSceneGraphPriority(l, this);
    listener_ = l;
    // The touch that opened the pop-up (a tap on the belly) is the room's, not the first of the pop-up.
    l->setEnabled(false);
    scheduleOnce(
        "listen", [this](float) { listener_->setEnabled(true); }, 0);

    Sprite* veil = makeProp(L, {"veil", "black_screen.png", At::F, {512, 384}, By::Screen}, this);
    veil->setOpacity(kVeilOpacity);
    AdmobHelper::hideAd();
    AdManage = true;
    addChild(MyAds::create(), 105, 500);
    board = makeProp(L, {"board", boardImage, At::F, {512, 384}}, this);

    closeButton = MenuItemImage::create("BT_close.png", "BT_close.png", [this](Node* sender) { onResume(sender); });
    closeButton->setName("treatmentClose");
    closeButton->setPosition(V(closeAt));
    closeMenu = Menu::create(closeButton);
    closeMenu->setPosition(0, 0);
    // Above the games' own props, the highest of which are the hint hands at 70, so nothing on the
    // board covers the close button.
    board->addChild(closeMenu, 100);
}

// Props are children of the board, so touch points have to be in its space before they are
// compared with props or given to them as positions.
Vec2 TreatmentPopup::toBoard(const Touch* touch) const { return board->convertToNodeSpace(touch->getLocation()); }

// Null when the playing finger is not in this batch; the move and lift handlers then ignore the
// batch.
const Touch* TreatmentPopup::fingerIn(const Touches& touches) const {
    for (const Touch* t : touches)
        if (t->getId() == finger_) return t;
    return nullptr;
}

// The position is local to the board, and the prop becomes the board's child.
Sprite* TreatmentPopup::add(const char* name, const char* file, DesignPoint at, PropLook look) {
    return makeProp(L, {name, file, At::Local, at, By::One, look}, board);
}

// The wait is an action on the pop-up itself, and calls do not queue: several made in a row all
// count from the same moment, which the timed endings below rely on.
void TreatmentPopup::later(float delay, std::function<void()> fn) {
    runAction(Sequence::create(DelayTime::create(delay), then(std::move(fn))));
}

// Without a parent it goes on the board; with one, `at` is in that parent's space. The system is
// returned so that callers can scale, retexture or hide it.
ParticleSystem* TreatmentPopup::burst(const char* plist, DesignPoint at, int z, Node* parent) {
    auto* p = ParticleSystem::create(plist);
    p->setPosition(V(at));
    (parent ? parent : board)->addChild(p, z);
    return p;
}

// A looped effect plays until something calls stopAllEffects; onResume does so at the latest.
void TreatmentPopup::playEffect(const char* file, bool loop) { AudioEngine::get().playEffect(file, loop, 1, 0, 1); }

// Switches the board's touches and the close button together, so while input is off the player
// cannot close the pop-up half-way through an animation. Whoever turns it off must make sure that
// a callback turns it on again or that the pop-up closes by itself.
void TreatmentPopup::TouchStatus(bool on) {
    if (listener_) listener_->setEnabled(on);
    if (closeMenu) closeMenu->setEnabled(on);
}

void TreatmentPopup::onResume(Node*) {
    // Before the tap sound, which would otherwise be cut off with the rest.
    AudioEngine::get().stopAllEffects();
    playEffect("button_tap_new.mp3");
    // Only the closing is reported here. DoctorTask is left as it is, so a close before success
    // still shows the room the unfinished step.
    DoctorIndex = kTreatmentClosed;
    removeFromParent();
    // Next frame, once the pop-up is gone: its pictures go, those the room still shows stay.
    Director::get().performInFrameThread([] { TextureCache::get().removeUnusedTextures(); });
}

// === the boy's pop-up ===================================================================================

DoctorAlertBoy* DoctorAlertBoy::create() { return createAndInit<DoctorAlertBoy>(); }

// Each mode's set-up and touch rules; a mode without a rule for a phase ignores it.
struct DoctorAlertBoy::Rules {
    // Called without a null check, so each row needs a set-up; the three touch handlers may be
    // null.
    void (DoctorAlertBoy::*build)();
    void (DoctorAlertBoy::*began)(Vec2);
    void (DoctorAlertBoy::*moved)(Vec2);
    void (DoctorAlertBoy::*ended)(Vec2);
};

const DoctorAlertBoy::Rules* DoctorAlertBoy::rules(int mode) {
    using B = DoctorAlertBoy;
    // Rows follow BoyMode, which starts at 1: mode 3 reads table[2], the medicine. A new mode
    // needs its row in the same place and the range check below widened. Being static, the table
    // outlives the call, so the returned pointer stays valid.
    static constexpr Rules table[] = {
        {&B::buildEar, &B::earBegan, &B::earMoved, &B::earEnded},
        {&B::buildGerms, &B::germsBegan, nullptr, nullptr},
        {&B::buildMedicine, &B::medicineBegan, &B::medicineMoved, &B::medicineEnded},
        {&B::buildBelly, &B::bellyBegan, &B::bellyMoved, nullptr},
    };
    return mode >= kEarMaze && mode <= kBellyTickle ? &table[mode - 1] : nullptr;
}

bool DoctorAlertBoy::init() {
    // Read once; a later change of the global does not affect an open pop-up.
    mode_ = DoctorAlertIndex;
    rules_ = rules(mode_);
    // The touch handlers use rules_ unchecked, so an unknown mode has to fail here, before any
    // frame or listener exists.
    if (!rules_) {
        logError("DoctorAlertBoy: no mode %d", mode_);
        return false;
    }
    (this->*rules_->build)();
    return true;
}

void DoctorAlertBoy::onTouchesBegan(Vec2 p) {
    if (rules_->began) (this->*rules_->began)(p);
}

void DoctorAlertBoy::onTouchesMoved(Vec2 p) {
    if (rules_->moved) (this->*rules_->moved)(p);
}

void DoctorAlertBoy::onTouchesEnded(Vec2 p) {
    if (rules_->ended) (this->*rules_->ended)(p);
    // Cleared after the rule has run, because the lift rules still need to know what was held. It
    // also covers the modes that have no lift rule.
    dragItem = 0;
}

// === mode 1, the ear maze =================================================================================

void DoctorAlertBoy::buildEar() {
    buildFrame("ear_dirt_alert.png", kClose);
    // Invisible: these pieces only serve as areas for the overlap test in checkSchedule.
    for (int i = 0; i < 4; ++i) {
        corridor.push_back(add(format("corridor%d", i + 1).c_str(), format("Ear_Part%d.png", i + 1).c_str(),
                               kCorridor[i], {.visible = false}));
    }
    dirt = add("dirt", "ear_green_dirt.png", {80, 360});
    bud = add("bud", "cotton_bud.png", kBudStart);
    // Tag 0 means the bud can be picked up and can hit walls; earCleaned sets 1 to end both.
    bud->setTag(0);
    // Sits unseen on the bud and moves with it, so that wrongMove can flash it at the spot of the
    // mistake.
    warning = add("warning", "mistake.png", kBudStart);
    warning->setOpacity(0);
    ghost = add("ghost", "cotton_bud.png", kBudStart);
    ghost->setOpacity(kGhostOpacity);
    for (int i = 0; i < 11; ++i) {
        walls.emplace_back(add(format("wall%d", i + 1).c_str(), format("black_image_%d.png", i + 1).c_str(), kWalls[i],
                               {.visible = false}));
    }
    ghostWalk();
    schedule(&DoctorAlertBoy::checkSchedule);
}

// The ghost bud shows the way, round and round.
void DoctorAlertBoy::ghostWalk() {
    // Drops a loop that may still be running, or two of them would pull the ghost in different
    // directions.
    ghost->stopAllActions();
    ghost->setOpacity(kGhostOpacity);
    std::vector<Action*> steps;
    for (DesignPoint d : kGhostPath) steps.push_back(MoveTo::create(0.5f, V(d)));
    steps.push_back(FadeTo::create(0.1f, 0));
    steps.push_back(MoveTo::create(0.1f, V(kBudStart)));
    // Later rounds are a little stronger than the first: 150 against the 100 set above.
    steps.push_back(FadeTo::create(0.1f, 150));
    ghost->runAction(RepeatForever::create(Sequence::create(steps)));
}

void DoctorAlertBoy::earBegan(Vec2 p) {
    if (!hit(bud, p) || bud->getTag() != 0) return;
    playEffect("tool_pick_up.mp3");
    dragItem = 1;
    guideWaits = false;  // its lift brings the guide back
    ghost->stopAllActions();
    ghost->setOpacity(0);
}

// The bud follows the finger; a wall is a wrong move, the dirt the end of the maze.
void DoctorAlertBoy::earMoved(Vec2 p) {
    if (dragItem != 1) return;
    bud->setPosition(p);
    warning->setPosition(p);
    // The first wall hit ends the move, so one touch event gives one wrong move at most. Walls
    // come before the dirt: a bud touching both has failed, not finished.
    for (const auto& wall : walls)
        if (bud->getTag() == 0 && dragItem == 1 && overlap(wall.get(), bud)) return wrongMove();
    if (overlap(bud, dirt)) earCleaned();
}

void DoctorAlertBoy::earEnded(Vec2) {
    // After a wrong move or the end of the maze nothing is held, and the bud is already moving on
    // its own actions; the lift must not disturb them.
    if (dragItem != 1) return;
    bud->setPosition(V(kBudStart));
    ghost->setPosition(V(kBudStart));
    ghostWalk();
}

// Every frame while the bud is held: off the canal is a wrong move. After one, the guide walks
// again once the lock-out is over and no finger is down: the lift of a finger raised during the
// lock-out never arrives.
void DoctorAlertBoy::checkSchedule(float) {
    if (guideWaits && takesTouches() && EventDispatcher::get().getActiveTouchCount() == 0) {
        guideWaits = false;
        ghost->setPosition(V(kBudStart));
        ghostWalk();
    }
    // wrongMove and earCleaned both clear dragItem, which stops this test: a mistake is reported
    // once and not on each frame, and the cleaned bud may rest outside the canal.
    if (dragItem != 1) return;
    // Touching any one piece is enough, which lets the bud pass from one piece to the next where
    // both meet.
    for (Sprite* piece : corridor)
        if (overlap(bud, piece)) return;
    wrongMove();
}

// The mark flashes twice in 1 s while the bud stays at the mistake; then it goes home in 0.05 s,
// and after another 0.3 s input returns, 1.35 s after the mistake.
void DoctorAlertBoy::wrongMove() {
    playEffect("wrong_item0.mp3");
    TouchStatus(false);
    dragItem = 0;
    guideWaits = true;
    warning->runAction(Sequence::create(FadeTo::create(0.25f, 255), FadeTo::create(0.25f, 0),
                                        FadeTo::create(0.25f, 255), FadeTo::create(0.25f, 0)));
    bud->runAction(Sequence::create(DelayTime::create(1), MoveTo::create(0.05f, V(kBudStart)), DelayTime::create(0.3f),
                                    then([this] { TouchStatus(true); })));
}

// The step is written at once and input stays off until the pop-up closes itself. The fade of the
// dirt and the close both take 3.5 s, with the bud changing picture at 0, 1.5 and 3 s.
void DoctorAlertBoy::earCleaned() {
    playEffect("tip_placed_on_ear.mp3", true);
    TouchStatus(false);
    DoctorTask = kBoyEarDone;
    bud->setTag(1);
    dragItem = 0;
    finished = true;
    dirt->runAction(FadeTo::create(3.5f, 0));
    bud->setTexture("cotton_bud1.png");
    bud->setPosition(V(kBudCleaned));
    // Jumps to the place it is already at, so it bounces on the spot, two hops a second.
    bud->runAction(RepeatForever::create(JumpTo::create(1, V(kBudCleaned), 20, 2)));
    later(1.5f, [this] { chage_cotton_bud(); });
    later(3, [this] { change_cotton_bud1(); });
    later(3.5f, [this] { onResume(); });
}

void DoctorAlertBoy::chage_cotton_bud() { bud->setTexture("cotton_bud2.png"); }
void DoctorAlertBoy::change_cotton_bud1() { bud->setTexture("cotton_bud3.png"); }

// === mode 2, the tongue bacteria ============================================================================

void DoctorAlertBoy::buildGerms() {
    buildFrame("tongue_becteria_alert.png", kClose);
    killCount = 0;
    const DesignPoint starts[3] = {{143, 449}, {165, 249}, {730, 530}};
    for (int g = 0; g < 3; ++g) {
        germs[g] = add(format("germ%d", g + 1).c_str(), format("becteria_%d.png", g + 1).c_str(), starts[g]);
        // Hung from the top middle, so squashing and spinning pivot there and not at the centre.
        germs[g]->setAnchorPoint({0.5f, 1});
    }
    // One second per jump, in three hops 15 high.
    auto jump = [](DesignPoint to) { return JumpTo::create(1, V(to), 15, 3); };
    auto forever = [](std::initializer_list<Action*> steps) { return RepeatForever::create(Sequence::create(steps)); };
    // Each germ runs separate loops for its path, its size and, for the second, its spin. They
    // change different properties and so can overlap freely. This one fades out before it travels
    // back to its start, and in that stretch it cannot be hit.
    germs[0]->runAction(
        forever({jump({426, 303}), jump({765, 510}), MoveTo::create(0.5f, {459, 180}), FadeTo::create(0.2f, 0),
                 MoveTo::create(0.5f, {143, 449}), FadeTo::create(0.01f, 255)}));
    germs[0]->runAction(forever({ScaleTo::create(0.5f, 0.5f, 1), ScaleTo::create(0.5f, 1, 1)}));
    germs[1]->runAction(forever({jump({182, 165}), jump({165, 249}), MoveTo::create(0.5f, {165, 250}),
                                 FadeTo::create(0.5f, 0), FadeTo::create(0.5f, 255)}));
    germs[1]->runAction(forever({DelayTime::create(1), RotateBy::create(0.5f, 360), RotateBy::create(0.5f, -360)}));
    germs[1]->runAction(forever({ScaleTo::create(0.25f, 1, 0.5f), ScaleTo::create(0.25f, 1, 1)}));
    germs[2]->setRotation(-90);
    germs[2]->runAction(forever({jump({730, 365}), jump({730, 215}), MoveTo::create(0.5f, {730, 530})}));
    germs[2]->runAction(forever({ScaleTo::create(0.25f, 0.5f), ScaleTo::create(0.25f, 1)}));
}

// Germs under the finger die; germ 1 only while fully shown. The third kill cleans the tongue.
void DoctorAlertBoy::germsBegan(Vec2 p) {
    // The loop does not stop at the first hit, so one tap where germs overlap can kill more than
    // one.
    for (int g = 0; g < 3; ++g)
        if (!killed[g] && hit(germs[g], p) && (g != 0 || germs[g]->getOpacity() == 255)) kill(g);
    // Input is back 0.5 s after the last kill but the close comes at 1 s; `finished` keeps a tap
    // in between from scheduling a second close.
    if (killCount < kGermsToKill || finished) return;
    finished = true;
    DoctorTask = kBoyTongueDone;
    later(1, [this] { onResume(); });
}

// A hit germ spins away; a dead one is skipped from then on.
void DoctorAlertBoy::kill(int g) {
    playEffect(g == 0 ? "kill_monster.mp3" : "kill_worm.mp3");
    TouchStatus(false);
    killed[g] = true;
    Sprite* germ = germs[g];
    // The endless path and size loops have to go first, or they would fight the shrinking below.
    germ->stopAllActions();
    // Half a second in all: one full turn, while the germ swells to 1.2 and then shrinks to
    // nothing. Input returns when it ends.
    germ->runAction(
        Sequence::create(Spawn::create(RotateBy::create(0.5f, 360),
                                       Sequence::create(ScaleTo::create(0.25f, 1.2f), ScaleTo::create(0.25f, 0))),
                         then([this] { TouchStatus(true); })));
    ++killCount;
}

// === mode 3, medicine mixing ===================================================================================

bool DoctorAlertBoy::inRecipe(int n) const { return recipeSlot(n) >= 0; }

// 0 for the base, 1 or 2 for a spice, -1 for an ingredient the recipe does not use. With recipe 5,
// {2, 7, 8}, ingredient 8 gives 2 and ingredient 4 gives -1. `recipe` must have been drawn first,
// as it indexes the table.
int DoctorAlertBoy::recipeSlot(int n) const {
    for (int i = 0; i < 3; ++i)
        if (kRecipes[recipe - 1].ingredients[i] == n) return i;
    return -1;
}

void DoctorAlertBoy::buildMedicine() {
    buildFrame("shake_board.png", kMedicineClose);
    // Which of the two shelf orders is used; counted from 1 like `recipe`, hence the - 1 at each
    // lookup.
    layout = random32() % 2 == 0 ? 1 : 2;
    recipe = int(random32() % 6) + 1;
    const Recipe& r = kRecipes[recipe - 1];
    for (int n = 1; n <= 8; ++n) {
        Sprite* ing = add(format("medicine%d", n).c_str(), format("medicine%d.png", n).c_str(),
                          kShelf[layout - 1][n - 1], {.z = 10});
        // The tag is the ingredient's number, from which its shelf place and its recipe slot are
        // found again; pour() sets it to 0 for a used one.
        ing->setTag(n);
        ingredients.emplace_back(ing);
    }
    mixHand = add("mixHand", "Indication_Hand.png", {655, 180}, {.z = 70});
    mixHand->setRotation(180);
    mixHand->setOpacity(0);
    for (int i = 0; i < 3; ++i) {
        add(format("icon%d", i + 1).c_str(), format("medicine%d.png", r.ingredients[i]).c_str(), kIcons[i],
            {.scale = 0.7f, .z = 10});
        ticks[i] = add(format("tick%d", i + 1).c_str(), "right_icon.png", kTicks[i], {.scale = 0.85f, .z = 10});
        ticks[i]->setOpacity(0);
    }
    for (DesignPoint at : kPlus) add("plus", "plus_sign.png", at, {.z = 10});
    baseLiquid = add("baseLiquid", r.baseLiquid, kJugLiquid, {.z = 10});
    baseLiquid->setOpacity(0);
    // The base has its own liquid picture, so the pieces start from the recipe's second
    // ingredient: i + 1.
    for (int i = 0; i < 2; ++i) {
        spicePieces[i] = add(format("piece%d", i + 1).c_str(),
                             format("medicine_piece%d.png", r.ingredients[i + 1]).c_str(), kPieces[i], {.z = 10});
        spicePieces[i]->setOpacity(0);
    }
    mixed = add("mixed", "medicine_jug_3.png", kJugLiquid, {.z = 10});
    mixed->setOpacity(0);
    jug = add("jug", "medicine_jug.png", kJugAt, {.z = 10});
    // An invisible area at the jug's mouth; ingredients and the stirrer count as being at the jug
    // when they overlap it.
    jugOpening = add("jugOpening", "shake_mixer_jug_top.png", {680, 202}, {.z = 10, .visible = false});
    stirrer = add("stirrer", "medicine_spoon_inside.png", {-500, 155}, {.z = 10});
    bottleBack = add("bottleBack", "medicine_bottle_back.png", kOffBoard, {.z = 10});
    bottleFront = add("bottleFront", "medicine_bottle_front.png", kOffBoard, {.z = 10});
    cap = add("cap", "medicine_bottle_top.png", kOffBoard, {.z = 10});
    for (int i = 0; i < 3; ++i) {
        fills[i] =
            add(format("fill%d", 4 - i).c_str(), format("medicine_bottle%d.png", 4 - i).c_str(), {511, 120}, {.z = 10});
        fills[i]->setOpacity(0);
    }
    mixSpoon = add("mixSpoon", "spoon_empty.png", kOffBoard, {.z = 10});
    // A child of the spoon, so it slides in with it, but with its own opacity. The two pouring
    // streams also take their texture from it.
    spoonMedicine = makeProp(L, {"mixSpoonMedicine", "spoon_medicine1.png", At::Local, {75, 13.5f}, By::One}, mixSpoon);
    spoonMedicine->setOpacity(0);
}

// Any ingredient touched jumps in place; the stirrer, once in, is taken up.
void DoctorAlertBoy::medicineBegan(Vec2 p) {
    dragItem = 0;  // a tap let go while input was off left no drag behind
    // Every ingredient under the finger jumps, and the last one hit becomes the selected one.
    for (auto& ing : ingredients)
        if (hit(ing.get(), p)) {
            playEffect("Fruit_selection.mp3");
            // Moves are not heard during the 0.2 s jump; the finger keeps its hold, so dragging
            // works as soon as input is back.
            TouchStatus(false);
            dragItem = 1;
            selectedIngredient = ing.get();
            ing->runAction(
                Sequence::create(JumpTo::create(0.2f, ing->getPosition(), 25, 3), then([this] { TouchStatus(true); })));
        }
    // Tested last, so the stirrer wins over an ingredient under the same finger. Until the third
    // pour it is off the board and out of reach.
    if (hit(stirrer, p)) {
        dragItem = 2;
        mixHand->stopAllActions();
        mixHand->setOpacity(0);
    }
}

// Only an unused recipe ingredient follows the finger, inside the drag area, and pours at the jug;
// the stirrer comes in with the third pour and finishes at the jug.
void DoctorAlertBoy::medicineMoved(Vec2 p) {
    if (dragItem == 1 && selectedIngredient) {
        // A wrong ingredient gets no further than this and stays on its shelf; a recipe one is
        // raised to 20 below, in front of the jug at 16.
        selectedIngredient->setLocalZOrder(12);
        jug->setLocalZOrder(16);
        const int n = selectedIngredient->getTag();
        if (n > 0 && inRecipe(n)) {
            // Ends the jump, which would otherwise keep pulling the ingredient back to its shelf.
            selectedIngredient->stopAllActions();
            selectedIngredient->setLocalZOrder(20);
            // A point outside the bounds is dropped, not clamped: at x 800 the ingredient stays at
            // its last place inside.
            if (kDragBounds.contains(p)) selectedIngredient->setPosition(p);
            // Recipe ingredients may go in in any order. Pouring sets the tag to 0, so further
            // moves of the same finger fail the n > 0 test and cannot pour it again.
            if (overlap(selectedIngredient, jugOpening)) pour(selectedIngredient);
        }
    } else if (dragItem == 2) {
        stirrer->setPosition(p);
        if (overlap(stirrer, jugOpening) && ingredientCount == kStirred) return finish();
    }
    // The third pour raises the count within this same call, so the stirrer sets off at once.
    // Nothing here turns input back on: the callback of that pour does, 1.2 s or 1.5 s in, when
    // the stirrer has long arrived.
    if (ingredientCount == 3) {
        ingredientCount = kStirred;
        TouchStatus(false);
        stirrer->runAction(MoveTo::create(0.5f, V(kStirrerRest)));
        later(0.5f, [this] { MedicineIndication(); });
    }
}

void DoctorAlertBoy::medicineEnded(Vec2) {
    // Let go short of the jug, the stirrer slides back to its rest. After finish() nothing is
    // held, so this cannot interrupt the stirring.
    if (dragItem == 2) return (void)stirrer->runAction(MoveTo::create(0.2f, V(kStirrerRest)));
    if (dragItem != 1 || !selectedIngredient) return;
    playEffect("tool_back_to_place.mp3");
    selectedIngredient->setLocalZOrder(10);
    const int n = selectedIngredient->getTag();
    if (n == 0) return;  // a used one is already on its own way back
    TouchStatus(false);
    // The shelf place comes from layout and number: in layout 2, ingredient 3 returns to
    // kShelf[1][2], {335, 193}.
    selectedIngredient->stopAllActions();
    selectedIngredient->runAction(
        Sequence::create(MoveTo::create(0.2f, V(kShelf[layout - 1][n - 1])), then([this] { TouchStatus(true); })));
}

// A recipe ingredient over the jug goes in: the base is poured, a spice shaken. Input comes back when
// what it brought has appeared in the jug.
void DoctorAlertBoy::pour(Sprite* ing) {
    TouchStatus(false);
    // Number, slot and shelf place are read before the tag is cleared; with tag 0 the shelf index
    // would be -1.
    const int n = ing->getTag();
    const int slot = recipeSlot(n);
    const Vec2 place = V(kShelf[layout - 1][n - 1]);
    ing->setTag(0);  // used
    if (slot == 0) {
        ing->setPosition(recipe == 5 ? Vec2(675, 335) : Vec2(685, 335));
        // The tilt takes 0.5 + 1 + 0.3 = 1.8 s, and the second action waits exactly that long
        // before carrying the ingredient home upright.
        ing->runAction(Sequence::create(RotateTo::create(0.5f, -110), DelayTime::create(1), RotateTo::create(0.3f, 0)));
        ing->runAction(Sequence::create(DelayTime::create(1.8f), MoveTo::create(0.5f, place)));
        later(0.5f, [this] { waterdrop(); });
        baseLiquid->runAction(
            Sequence::create(DelayTime::create(0.5f), FadeTo::create(1, 255), then([this] { TouchStatus(true); })));
    } else {
        playEffect("peel_carrot2.mp3");
        ing->setPosition(665, 335);
        const Vec2 last = recipe == 5 ? Vec2(685, 335) : Vec2(665, 335);
        // Four short moves make 1.2 s of shaking, in step with the four tilts below and with the
        // fade-in of the piece, and then the ingredient goes home.
        ing->runAction(Sequence::create(MoveTo::create(0.3f, {665, 340}), MoveTo::create(0.3f, {665, 335}),
                                        MoveTo::create(0.3f, {665, 340}), MoveTo::create(0.3f, last),
                                        MoveTo::create(0.5f, place)));
        ing->runAction(Sequence::create(RotateTo::create(0.3f, -3), RotateTo::create(0.3f, 3),
                                        RotateTo::create(0.3f, -3), RotateTo::create(0.3f, 3)));
        burst(kSpiceEffect[n], {665, 325}, 15);
        // Slot 0 is the base, so slot 1 shows piece 0 and slot 2 piece 1.
        spicePieces[slot - 1]->runAction(
            Sequence::create(FadeTo::create(1.2f, 255), then([this] { TouchStatus(true); })));
    }
    ticks[slot]->runAction(Sequence::create(DelayTime::create(1.2f), FadeTo::create(0.25f, 255)));
    ++ingredientCount;
}

// Starts 0.5 s into the pour, when the base is fully tilted, and runs for 0.8 s. The sound loops,
// so stopwaterdrop() has to end it.
void DoctorAlertBoy::waterdrop() {
    playEffect("drop2.mp3", true);
    burst(recipe <= 3 ? "dropsWater.plist" : "dropsOrange.plist", {645, 315}, 15);
    later(0.8f, [this] { stopwaterdrop(); });
}

void DoctorAlertBoy::stopwaterdrop() { AudioEngine::get().stopAllEffects(); }

// From the stirrer to the jug, round and round.
void DoctorAlertBoy::MedicineIndication() {
    mixHand->stopAllActions();
    // Built turned by 180 degrees; this hint needs it upright. The hand shows only on the way to
    // the jug and returns unseen.
    mixHand->setRotation(0);
    mixHand->setOpacity(255);
    mixHand->setPosition(580, 120);
    mixHand->runAction(
        RepeatForever::create(Sequence::create(MoveTo::create(1, {690, 210}), FadeTo::create(0.1f, 0),
                                               MoveTo::create(0.1f, {580, 120}), FadeTo::create(0.1f, 255))));
}

// The stirrer in the jug: stir, pour the medicine into the bottle and from the bottle onto the spoon.
// Input stays off to the close.
void DoctorAlertBoy::finish() {
    TouchStatus(false);
    dragItem = 0;
    finished = true;
    playEffect("mixing.mp3");
    // Stacked from back to front as base, pieces, mixture, stirrer, jug, so the stirring is seen
    // inside the jug.
    baseLiquid->setLocalZOrder(1);
    for (Sprite* p : spicePieces) p->setLocalZOrder(1);
    mixed->setLocalZOrder(2);
    stirrer->setLocalZOrder(3);
    jug->setLocalZOrder(4);
    std::vector<Action*> stir;
    for (Vec2 to : {Vec2(640, 205), Vec2(660, 225), Vec2(675, 200), Vec2(640, 205), Vec2(660, 225), Vec2(675, 200),
                    Vec2(640, 205), Vec2(640, 205)})
        stir.push_back(MoveTo::create(0.25f, to));
    // The eight stirring moves take 2 s, which is when the mixture fades in below; then the
    // stirrer lifts out and leaves the board on the right.
    stir.push_back(MoveTo::create(0.5f, {662, 381}));
    stir.push_back(MoveTo::create(0.5f, {2000, 381}));
    stirrer->stopAllActions();
    stirrer->runAction(Sequence::create(stir));

    later(2, [this] {
        baseLiquid->runAction(FadeTo::create(0.5f, 0));
        for (Sprite* p : spicePieces) p->runAction(FadeTo::create(0.5f, 0));
        mixed->runAction(FadeTo::create(0.5f, 255));
    });
    later(2.5f, [this] {
        bottleBack->runAction(MoveTo::create(0.5f, {512, 120}));
        bottleFront->runAction(MoveTo::create(0.5f, {512, 120}));
        cap->runAction(MoveTo::create(0.5f, {508, 158}));
    });
    later(3, [this] {
        cap->runAction(Sequence::create(MoveTo::create(0.25f, {456, 190}), MoveTo::create(0.25f, {420, 80})));
        bottle_sound();
    });
    // The mixture makes the same move and turn as the jug to stay inside it. Both are tipped after
    // 0.25 + 0.5 s, at 4.25 s, just as the first stream starts.
    later(3.5f, [this] {
        jug->runAction(Sequence::create(MoveTo::create(0.25f, {620, 270}), RotateTo::create(0.5f, -90),
                                        DelayTime::create(3), RotateTo::create(0.5f, 0),
                                        MoveTo::create(0.2f, V(kJugAt))));
        mixed->runAction(
            Sequence::create(MoveTo::create(0.25f, {620, 270}), RotateTo::create(0.5f, -90), FadeTo::create(2, 0)));
    });
    later(4.25f, [this] { StartPlist(); });
    later(7.75f, [this] { Stopplist(); });
    // Stopplist needs 0.5 s of waiting, 0.25 s to lift and 0.25 s to tip the bottle: 7.75 + 1 =
    // 8.75 s, when the second stream starts.
    later(8.75f, [this] { StartPlist1(); });
    later(11.25f, [this] { Stopplist1(); });
    later(14.25f, [this] { onResume(); });
}

void DoctorAlertBoy::bottle_sound() { playEffect("bottle_lid_close.mp3"); }

// The first stream, from the jug into the bottle.
void DoctorAlertBoy::StartPlist() {
    playEffect("maker_pouring_water.mp3", true);
    streams[0] = burst("waterjug.plist", {520, 240}, 3);
    // The stream borrows the picture of the spoon's medicine, so both pours look like the same
    // liquid.
    streams[0]->setTextureFromSprite(spoonMedicine);
    streams[0]->setScale(0.5f, 0.55f);
    // The fills go between the back and the front of the bottle, so the medicine is seen inside
    // it.
    bottleBack->setLocalZOrder(2);
    for (Sprite* f : fills) f->setLocalZOrder(3);
    bottleFront->setLocalZOrder(4);
    // fills[0..2] are fills 4, 3, 2
    fills[2]->runAction(Sequence::create(FadeTo::create(1, 255), FadeTo::create(1, 0)));
    fills[1]->runAction(Sequence::create(DelayTime::create(1), FadeTo::create(1, 255), FadeTo::create(1, 0)));
    fills[0]->runAction(Sequence::create(DelayTime::create(1.5f), FadeTo::create(1, 255)));
    mixed->runAction(FadeTo::create(1.5f, 0));
}

// The bottle tips over the spoon.
void DoctorAlertBoy::Stopplist() {
    AudioEngine::get().stopAllEffects();
    // Uses the stream StartPlist made, so it must run after it; Stopplist1 depends on StartPlist1
    // in the same way.
    streams[0]->setVisible(false);
    cap->runAction(MoveTo::create(0.5f, {-500, 80}));
    mixSpoon->runAction(MoveTo::create(0.5f, {430, 130}));
    for (Sprite* b : {bottleBack, bottleFront})
        b->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.25f, {500, 230}),
                                      RotateTo::create(0.25f, -120), DelayTime::create(3), RotateTo::create(0.25f, 0),
                                      MoveTo::create(0.25f, {505, 120})));
    // The same wait, lift and tilt as the bottle's halves, so the medicine tips with it; at the
    // end the fills fade out where the bottle turns upright.
    for (Sprite* f : fills)
        f->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.25f, {500, 230}),
                                      RotateTo::create(0.25f, -120), DelayTime::create(3), FadeTo::create(0.25f, 0)));
}

// The second stream, from the bottle onto the spoon.
void DoctorAlertBoy::StartPlist1() {
    playEffect("maker_pouring_water.mp3", true);
    streams[1] = burst("waterjug.plist", {470, 198}, 15);
    streams[1]->setTextureFromSprite(spoonMedicine);
    streams[1]->setScale(0.4f, 0.35f);
    // The reverse of the filling: 4 fades, then 3, then 2, while the spoon's medicine appears over
    // the 2.5 s the stream lasts.
    fills[0]->runAction(FadeTo::create(1, 0));
    fills[1]->runAction(Sequence::create(FadeTo::create(1, 255), FadeTo::create(1, 0)));
    fills[2]->runAction(Sequence::create(DelayTime::create(1), FadeTo::create(1, 255), FadeTo::create(1, 0)));
    spoonMedicine->runAction(FadeTo::create(2.5f, 255));
}

// The medicine is on the spoon: the step is written now, the pop-up closes 3 s later.
void DoctorAlertBoy::Stopplist1() {
    AudioEngine::get().stopAllEffects();
    streams[1]->setVisible(false);
    burst("success.plist", {403, 290});
    DoctorTask = BabyGirl ? kGirlMedicineReady : kBoyMedicineReady;
}

// === mode 4, the belly tickle ===================================================================================

void DoctorAlertBoy::buildBelly() {
    buildFrame("stomuch_alert.png", kClose);
    bar = ProgressTimer::create(Sprite::create("progress-bar_front.png"));
    bar->setName("bar");
    bar->setType(ProgressTimer::Type::Bar);
    // Only the width changes, and the midpoint at the left edge below makes the bar grow from left
    // to right.
    bar->setBarChangeRate({1, 0});
    bar->setMidpoint({0, 0.5f});
    bar->setPosition(439, 555);
    bar->setPercentage(0);
    board->addChild(bar);
    add("sadFace", "stomuch_sad_smile.png", {181, 551});
    add("happyFace", "stomuch_happy_smile.png", {697, 553});
    // Never shown: it follows the touch, and its box is the area that tickles, larger than a bare
    // point.
    finger = add("finger", "stomuch_happy_smile.png", {200, 300});
    finger->setOpacity(0);
    for (int i = 0; i < 3; ++i) {
        spots[i] = add(format("spot%d", i + 1).c_str(), "stomuch_tickle.png", kSpots[i]);
        spots[i]->setOpacity(0);
        // 0 while the spot can still be tickled, 1 once it is done.
        spots[i]->setTag(0);
    }
    // The two hands sweep over the same three spots in opposite directions, each going back to its
    // start unseen.
    bellyHands[0] = add("bellyHand1", "Indication_Hand.png", {210, 269}, {.z = 70});
    bellyHands[0]->setRotation(220);
    bellyHands[0]->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(0.5f, {432, 360}), MoveTo::create(0.5f, {652, 275}), FadeTo::create(0.1f, 0),
                         MoveTo::create(0.5f, {210, 269}), DelayTime::create(0.5f), FadeTo::create(0.1f, 255))));
    bellyHands[1] = add("bellyHand2", "Indication_Hand.png", {652, 260}, {.z = 70});
    bellyHands[1]->setRotation(250);
    bellyHands[1]->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(0.5f, {432, 345}), MoveTo::create(0.5f, {211, 255}), FadeTo::create(0.1f, 0),
                         MoveTo::create(0.5f, {652, 255}), DelayTime::create(0.5f), FadeTo::create(0.1f, 255))));
}

// A touch on the board stops the hint hands; its point and the board's box in the board's space.
void DoctorAlertBoy::bellyBegan(Vec2 p) {
    if (!Rect({0, 0}, board->getContentSize()).contains(p)) return;
    dragItem = 1;
    for (Sprite* h : bellyHands) h->stopAllActions(), h->setOpacity(0);
}

// The finger over a spot tickles it, whatever it holds; three done spots end the tickle.
void DoctorAlertBoy::bellyMoved(Vec2 p) {
    finger->setPosition(p);
    for (int i = 0; i < 3; ++i)
        if (spots[i]->getTag() == 0 && overlap(spots[i], finger)) tickle(i);
    // Until each spot is tagged done, the move ends here.
    for (Sprite* spot : spots)
        if (spot->getTag() != 1) return;
    if (finished) return;
    finished = true;
    // The step is written below at once, well before this timer fires, so startTouch already sees
    // the finished value.
    later(1, [this] { startTouch(); });
    later(1.5f, [this] { onResume(); });
    DoctorTask = BabyGirl ? kGirlBellyDone : kBoyBellyDone;
}

// Three tickles a spot: it shows, dims, and goes with a burst; nine fill the bar.
void DoctorAlertBoy::tickle(int i) {
    dragItem = 0;
    // Input is off for the 0.5 s that BoySmilieSound waits, so a finger resting or rubbing on a
    // spot counts at most about twice a second.
    TouchStatus(false);
    BoySmilieSound();
    Sprite* spot = spots[i];
    spot->setOpacity(255);
    bar->setPercentage(bar->getPercentage() + kTicklePercent);
    // First tickle 255, second 150, third 0 with tag 1. The tag keeps bellyMoved from calling this
    // again for the spot, so each spot adds to the bar exactly three times.
    switch (++tickleCounts[i]) {
    case 1: spot->setOpacity(255); break;
    case 2: spot->setOpacity(150); break;
    default: {
        spot->setOpacity(0);
        spot->setTag(1);
        // A child of the spot, so the position is in the spot's space and not the board's.
        burst("success.plist", {59, 61}, 0, spot)->setScale(0.3f);
        break;
    }
    }
}

void DoctorAlertBoy::BoySmilieSound() {
    // Cuts off the previous giggle so that two never overlap.
    AudioEngine::get().stopAllEffects();
    const int r = int(random32() % 3);
    // r is 0 to 2, so the files numbered 2 to 4 are used.
    playEffect(format(BabyGirl ? "girl_giggle%d.mp3" : "boy_giggle%d.mp3", r + 2).c_str());
    later(0.5f, [this] { startTouch(); });
}

void DoctorAlertBoy::startTouch() {
    TouchStatus(true);
    // During the boy's earlier tickles the step is not yet written and this only gives input back.
    // After his ninth the burst plays twice, at 0.5 s from the giggle's timer and at 1 s from
    // bellyMoved's.
    if (DoctorTask == kBoyBellyDone) burst("success.plist", {442, 293});
}
