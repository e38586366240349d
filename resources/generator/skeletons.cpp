// Skeletons (".json" + ".atlas" with its page "<name>.png") of simple figures: a baby (body, arms,
// legs, head with hair or a bow, eyes that open and close, a mouth that smiles, laughs, chews or
// cries) or the twins' mother. Manifest lines, one per file of the pair:
//   Boy_Standing_Animation.json   444x590  figure=standing baby=boy animations=Boy__Cry_Animation1,...
//   Boy_Standing_Animation.atlas  444x590  figure=standing baby=boy
// figure: standing | seated | mother; baby: boy | girl (the mother ignores it). Each animation's
// motion follows its name: Cry, Eye_Closed, Smile, Eating, and for the mother "new animation 1"
// (a throw) and "animation" (talking); any other name is a calm breathing loop. A baby is 444 units
// wide, the boy 590 and the girl 612 tall, with its origin at the lower left, a unit being a pixel
// of the page; its face sits where the scenes attach tears, pacifiers and glasses (babyPoints).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "generator.h"
#include "shapes.h"

namespace gen {
namespace {

using nlohmann::json;

// Position is relative to the parent bone; the root has an empty parent. Bones are listed parents
// first.
struct Bone {
    std::string name, parent;
    float x, y, rotation = 0;
};

// One picture that can hang in a slot. Several parts may share a slot, as eyes_open and
// eyes_closed do, and the slot's attachment chooses which one shows. writeSkeleton reads the
// placing, writeAtlas the size and the painter.
struct Part {
    std::string slot, name;  // the attachment's name is its atlas region's name too
    float x, y, w, h;        // centre and size in the bone's space
    // Called by writeAtlas with a clear picture of w by h, cut to whole pixels.
    std::function<void(Picture&)> paint;
};

// All that both writers need for one figure. The names in slots, setup, parts and the animation
// keys must agree, as nothing here checks them against each other.
struct Figure {
    float width = 0, height = 0;
    std::vector<Bone> bones;
    // Later slots lie on top: the torso covers the tops of the limbs, and the eyes and mouth cover
    // the head.
    std::vector<std::pair<std::string, std::string>> slots;  // slot -> bone, in draw order
    std::map<std::string, std::string> setup;                // slot -> setup attachment
    std::vector<Part> parts;
    bool mother = false;
};

const Colour kSkin{255, 214, 184, 255}, kSkinEdge{222, 160, 128, 255}, kInk{52, 38, 40, 255};
const Colour kLips{214, 78, 92, 255}, kMouthInside{140, 40, 56, 255}, kWhite{255, 255, 255, 255};

// --- painters ------------------------------------------------------------------------------

std::function<void(Picture&)> blob(Colour fill, Colour edge) {
    // Painters capture their colours by value, since the function is kept in a Part and runs long
    // after this call has returned.
    return [=](Picture& p) {
        p.ellipse(p.w() / 2.0f, p.h() / 2.0f, p.w() / 2.0f - 1, p.h() / 2.0f - 1, edge);
        // The fill is 4 pixels smaller all round, and what it leaves uncovered is the outline.
        p.ellipse(p.w() / 2.0f, p.h() / 2.0f, p.w() / 2.0f - 5, p.h() / 2.0f - 5, fill);
    };
}

std::function<void(Picture&)> limb(Colour cloth, Colour skin) {
    return [=](Picture& p) {
        float w = p.w(), h = p.h();
        // The cloth takes the upper four fifths and the round end overlaps it. On a leg of 84 x
        // 180 the cloth reaches down to 144, while the foot spans 100 to 176.
        p.ellipse(w / 2, h * 0.4f, w / 2 - 2, h * 0.4f, cloth);
        p.ellipse(w / 2, h - w / 2, w / 2 - 4, w / 2 - 4, skin);  // hand or foot at the far end
    };
}

std::function<void(Picture&)> head(Colour hair, bool mother) {
    return [=](Picture& p) {
        float w = p.w(), h = p.h();
        p.ellipse(w / 2, h / 2, w / 2 - 1, h / 2 - 1, kSkinEdge);
        p.ellipse(w / 2, h / 2, w / 2 - 5, h / 2 - 5, kSkin);
        p.ellipse(w * 0.2f, h * 0.62f, w * 0.08f, h * 0.05f, {255, 160, 160, 200});  // cheeks
        p.ellipse(w * 0.8f, h * 0.62f, w * 0.08f, h * 0.05f, {255, 160, 160, 200});
        // Only the mother's hair is part of the head picture, a thick band over the top drawn last
        // so it lies on the skin. Babies wear theirs in a slot of its own, so it can be hair or a
        // bow.
        if (mother) p.arc(w / 2, h * 0.5f, w / 2 - 4, h / 2 - 4, 20, 160, 22, hair);
    };
}

std::function<void(Picture&)> hairTuft(Colour hair) {
    return [=](Picture& p) {
        float w = p.w(), h = p.h();
        // Centred on the bottom edge of the picture, so only the crown of the curve shows.
        p.arc(w / 2, h, w * 0.45f, h * 0.8f, 30, 150, 14, hair);
        p.arc(w * 0.55f, h * 0.55f, w * 0.12f, h * 0.3f, -60, 200, 10, hair);  // the curl on top
    };
}

std::function<void(Picture&)> bow(Colour c) {
    return [=](Picture& p) {
        float w = p.w(), h = p.h();
        p.ellipse(w * 0.27f, h / 2, w * 0.25f, h * 0.42f, c);
        p.ellipse(w * 0.73f, h / 2, w * 0.25f, h * 0.42f, c);
        // The knot comes last, to cover the place where the loops meet.
        p.ellipse(w / 2, h / 2, w * 0.1f, h * 0.3f, {255, 255, 255, 200});
    };
}

// Two eyes, their centres at 22 % and 78 % of the picture's width: open (white, iris, shine) or
// closed (a downward arc each).
std::function<void(Picture&)> eyes(bool open) {
    return [=](Picture& p) {
        float w = p.w(), h = p.h();
        // The centres are 56% of the width apart, so a 200 wide picture sets the eyes 112 pixels
        // apart.
        for (float cx : {w * 0.22f, w * 0.78f}) {
            if (open) {
                // Radii come from the height, not the width, so the eyes stay nearly round.
                p.ellipse(cx, h / 2, h * 0.42f, h * 0.46f, kWhite);
                p.ellipse(cx, h * 0.55f, h * 0.3f, h * 0.34f, kInk);
                p.ellipse(cx - h * 0.1f, h * 0.4f, h * 0.09f, h * 0.09f, kWhite);
            } else {
                // The angles 200 to 340 pass through 270, the lowest point, so the closed lid sags
                // downwards.
                p.arc(cx, h * 0.35f, h * 0.42f, h * 0.3f, 200, 340, 6, kInk);
            }
        }
    };
}

// Two ears at the ends of the picture, drawn behind the head so only their outer halves show.
std::function<void(Picture&)> ears() {
    return [=](Picture& p) {
        float w = p.w(), h = p.h(), r = h / 2 - 1;
        for (float cx : {r + 1, w - r - 1}) {
            p.ellipse(cx, h / 2, r, r, kSkinEdge);
            p.ellipse(cx, h / 2, r - 4, r - 4, kSkin);
            p.ellipse(cx, h / 2, r * 0.45f, r * 0.55f, {240, 176, 150, 255});
        }
    };
}

// Each value becomes a part of its own in the shared "mouth" slot; addFace pairs them with their
// names.
enum class Mouth { Smile, Laugh, Cry, Open };

std::function<void(Picture&)> mouth(Mouth m) {
    return [=](Picture& p) {
        float w = p.w(), h = p.h();
        switch (m) {
        // The lower side of an ellipse centred near the top gives upturned corners.
        case Mouth::Smile: p.arc(w / 2, h * 0.2f, w * 0.35f, h * 0.5f, 200, 340, 8, kLips); break;
        case Mouth::Laugh:  // a wide open D: straight top with teeth, round bottom with a tongue
            // Painted from back to front: the lips, a smaller dark inside that leaves them as a
            // rim, then the teeth and the tongue over it.
            p.lowerHalfEllipse(w / 2, h * 0.12f, w * 0.46f, h * 0.84f, kLips);
            p.lowerHalfEllipse(w / 2, h * 0.16f, w * 0.4f, h * 0.72f, kMouthInside);
            p.rect(w * 0.2f, h * 0.16f, w * 0.8f, h * 0.3f, kWhite);
            p.ellipse(w / 2, h * 0.72f, w * 0.2f, h * 0.14f, {236, 120, 130, 255});
            break;
        case Mouth::Cry:
            p.ellipse(w / 2, h * 0.6f, w * 0.3f, h * 0.36f, kLips);
            p.ellipse(w / 2, h * 0.62f, w * 0.24f, h * 0.28f, kMouthInside);
            // The upper side of an ellipse centred near the bottom edge, so this lip curves down
            // at the corners, the reverse of the smile.
            p.arc(w / 2, h * 0.95f, w * 0.38f, h * 0.45f, 30, 150, 7, kLips);
            break;
        case Mouth::Open:
            p.ellipse(w / 2, h / 2, w * 0.22f, h * 0.38f, kLips);
            p.ellipse(w / 2, h / 2, w * 0.16f, h * 0.3f, kMouthInside);
            break;
        }
    };
}

// --- figures -------------------------------------------------------------------------------

// The eyes' picture is as wide as puts its two eyes `eyeGap` apart.
void addFace(Figure& f, float x, float eyeY, float mouthX, float mouthY, float eyeGap, float mouthW) {
    const float eyeW = eyeGap / 0.56f;
    f.parts.push_back({"eyes", "eyes_open", x, eyeY, eyeW, eyeW * 0.26f, eyes(true)});
    f.parts.push_back({"eyes", "eyes_closed", x, eyeY, eyeW, eyeW * 0.26f, eyes(false)});
    for (auto [name, m] : {std::pair{"mouth_smile", Mouth::Smile}, std::pair{"mouth_laugh", Mouth::Laugh},
                           std::pair{"mouth_cry", Mouth::Cry}, std::pair{"mouth_open", Mouth::Open}})
        f.parts.push_back({"mouth", name, mouthX, mouthY, mouthW, mouthW * 0.55f, mouth(m)});
    f.setup["eyes"] = "eyes_open";
    f.setup["mouth"] = "mouth_smile";
}

// Where the scenes attach things to a baby, in the figure's units (origin at the lower left, y up):
// tears and crying particles hang from just under the eyes, the pacifier and the care scene's
// spoon go to the mouth, the worn glasses lie on the eyes. Both babies are 444 wide with the same
// face; the girl is 612 tall to the boy's 590, her eyes a little higher, under her taller head.
struct BabyPoints {
    float width, height, eyeLeftX, eyeRightX, eyeY, mouthX, mouthY;
};

const BabyPoints& babyPoints(bool girl) {
    static const BabyPoints boy{444, 590, 156, 293, 480, 226, 400};
    static const BabyPoints girlPoints{444, 612, 156, 293, 494, 226, 408};
    return girl ? girlPoints : boy;
}

Figure baby(bool girl, bool seated) {
    const BabyPoints& at = babyPoints(girl);
    Figure f;
    f.width = at.width, f.height = at.height;
    Colour cloth = girl ? Colour{240, 122, 170, 255} : Colour{92, 150, 232, 255};
    Colour clothEdge = girl ? Colour{196, 80, 130, 255} : Colour{56, 104, 184, 255};
    Colour hair = girl ? Colour{196, 138, 64, 255} : Colour{122, 80, 44, 255};
    const float cx = (at.eyeLeftX + at.eyeRightX) / 2;  // the face's middle line
    const float headRy = at.eyeY - 352, headCy = at.eyeY - 24, neck = 330;
    const float legTop = seated ? 150 : 180, legH = seated ? 150 : 180;
    f.bones = {{"root", "", 0, 0},
               {"body", "root", cx, 0},
               {"leg_left", "body", -56, legTop},
               {"leg_right", "body", 56, legTop},
               // The arms hang just outside the body, so the hands stay inside the figure's box.
               {"arm_left", "body", -116, 318, -12},
               {"arm_right", "body", 116, 318, 12},
               {"head", "body", 0, neck}};
    f.slots = {{"leg_left", "leg_left"},   {"leg_right", "leg_right"}, {"arm_left", "arm_left"},
               {"arm_right", "arm_right"}, {"torso", "body"},          {"ears", "head"},
               {"head", "head"},           {"hair", "head"},           {"eyes", "head"},
               {"mouth", "head"}};
    f.parts = {
        {"leg_left", "leg_left", 0, -legH / 2, seated ? 100.f : 84.f, legH, limb(clothEdge, kSkin)},
        {"leg_right", "leg_right", 0, -legH / 2, seated ? 100.f : 84.f, legH, limb(clothEdge, kSkin)},
        {"arm_left", "arm_left", 0, -82, 64, 170, limb(cloth, kSkin)},
        {"arm_right", "arm_right", 0, -82, 64, 170, limb(cloth, kSkin)},
        {"torso", "torso", 0, 258, 240, 210, blob(cloth, clothEdge)},
        {"ears", "ears", 0, headCy - neck - 8, 318, 64, ears()},
        {"head", "head", 0, headCy - neck, 264, 2 * headRy, head(hair, false)},
        girl ? Part{"hair", "bow", 44, at.height - 34 - neck, 124, 64, bow({232, 64, 120, 255})}
             : Part{"hair", "hair", 0, at.height - 30 - neck, 170, 56, hairTuft(hair)},
    };
    for (const char* s : {"leg_left", "leg_right", "arm_left", "arm_right", "torso", "ears", "head"}) f.setup[s] = s;
    f.setup["hair"] = girl ? "bow" : "hair";
    addFace(f, 0, at.eyeY - neck, at.mouthX - cx, at.mouthY - neck, at.eyeRightX - at.eyeLeftX, 92);
    return f;
}

// About 420 x 710: she fits a 768 high screen at scale 1, as the title screen shows her whole.
// `bodyX` is the middle of her body: the story-telling mother stands right of the card she holds
// out to her right (the card's corner at x 400 of her space), so her head stays in view.
Figure mother(float bodyX, float width) {
    Figure f;
    f.mother = true;
    f.width = width, f.height = 710;
    Colour dress{150, 110, 210, 255}, dressEdge{104, 70, 160, 255}, hair{92, 56, 36, 255};
    const bool holdsCard = bodyX > 210;
    f.bones = {{"root", "", 0, 0},
               {"body", "root", bodyX, 0},
               {"leg_left", "body", -50, 210},
               {"leg_right", "body", 50, 210},
               {"arm_left", "body", -130, 465, holdsCard ? -80.f : -8.f},
               {"arm_right", "body", 130, 465, 8},
               {"head", "body", 0, 480}};
    f.slots = {{"leg_left", "leg_left"},   {"leg_right", "leg_right"}, {"arm_left", "arm_left"},
               {"arm_right", "arm_right"}, {"torso", "body"},          {"head", "head"},
               {"eyes", "head"},           {"mouth", "head"}};
    f.parts = {
        {"leg_left", "leg_left", 0, -105, 76, 210, limb({250, 220, 200, 255}, {70, 50, 60, 255})},
        {"leg_right", "leg_right", 0, -105, 76, 210, limb({250, 220, 200, 255}, {70, 50, 60, 255})},
        {"arm_left", "arm_left", 0, -115, 60, 240, limb(dress, kSkin)},
        {"arm_right", "arm_right", 0, -115, 60, 240, limb(dress, kSkin)},
        {"torso", "torso", 0, 340, 290, 310, blob(dress, dressEdge)},
        {"head", "head", 0, 112, 214, 224, head(hair, true)},
    };
    for (const char* s : {"leg_left", "leg_right", "arm_left", "arm_right", "torso", "head"}) f.setup[s] = s;
    addFace(f, 0, 112, 0, 56, 78, 76);
    return f;
}

// "stretch" on a line makes the figure the line's size, bones and pictures alike, for screens
// that show a figure smaller or squatter than the standard one.
Figure sizedTo(Figure f, const Entry& e) {
    // Without "stretch" the figure keeps its own size, and checkedFigure then compares that with
    // the line.
    if (!e.has("stretch") || e.width <= 0 || e.height <= 0 || f.width <= 0 || f.height <= 0) return f;
    // Width and height scale separately. A standing baby at 240x650 gets kx = 0.5 and ky = 1, so
    // it becomes half as wide at full height. Rotations stay as they are.
    const float kx = e.width / f.width, ky = e.height / f.height;
    for (Bone& b : f.bones) b.x *= kx, b.y *= ky;
    // At least one pixel each way, so that no part ends up with an empty picture.
    for (Part& p : f.parts) p.x *= kx, p.y *= ky, p.w = std::max(1.0f, p.w * kx), p.h = std::max(1.0f, p.h * ky);
    // Set last, because the factors above were worked out from the old size. It also lets the line
    // pass the size check in checkedFigure.
    f.width = float(e.width), f.height = float(e.height);
    return f;
}

Figure figureFor(const Entry& e, bool& ok) {
    std::string kind = e.value("figure");
    ok = true;
    if (kind == "mother") {
        // "holds=card": she stands beside the story card she holds, the figure as wide as the line says.
        if (e.value("holds") == "card") return mother(e.width - 210.0f, float(e.width));
        return sizedTo(mother(210, 420), e);
    }
    if (kind == "standing" || kind == "seated") return sizedTo(baby(e.value("baby") == "girl", kind == "seated"), e);
    std::fprintf(stderr, "%s: %s: figure must be standing, seated or mother, not \"%s\"\n", e.source.c_str(),
                 e.file.c_str(), kind.c_str());
    ok = false;
    return {};
}

// The manifest states each figure's size, so scenes can be checked against it; it must be true.
Figure checkedFigure(const Entry& e, bool& ok) {
    Figure f = figureFor(e, ok);
    // Runs after any stretching, so a stretched figure agrees with its line and the check catches
    // lines that state a wrong size without the flag.
    if (ok && (e.width != int(f.width) || e.height != int(f.height))) {
        std::fprintf(stderr, "%s: %s: the %s figure is %gx%g, not %dx%d\n", e.source.c_str(), e.file.c_str(),
                     e.value("figure").c_str(), f.width, f.height, e.width, e.height);
        ok = false;
    }
    return f;
}

// --- animations ------------------------------------------------------------------------------

json keys(std::initializer_list<std::pair<float, float>> angleKeys) {
    json out = json::array();
    // The nested braces make an object, not an array, because each inner pair begins with a
    // string.
    for (auto [t, a] : angleKeys) out.push_back({{"time", t}, {"angle", a}});
    return out;
}

json scaleKeys(std::initializer_list<std::pair<float, float>> yKeys) {
    json out = json::array();
    // Only the height changes; x stays at 1, so breathing does not widen the body.
    for (auto [t, y] : yKeys) out.push_back({{"time", t}, {"x", 1}, {"y", y}});
    return out;
}

json slotKeys(std::initializer_list<std::pair<float, const char*>> k) {
    json out = json::array();
    // The name must be one of the parts in that slot, such as "mouth_cry" for the mouth.
    for (auto [t, a] : k) out.push_back({{"time", t}, {"attachment", a}});
    return out;
}

// Case-sensitive search anywhere in the name, so "Boy__Cry_Animation1" counts as a Cry.
bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

json animation(const std::string& name, bool isMother) {
    json a;
    if (has(name, "Cry")) {
        a["duration"] = 1.2;
        a["bones"]["head"]["rotate"] = keys({{0, 0}, {0.3f, -5}, {0.6f, 5}, {0.9f, -5}, {1.2f, 0}});
        // The fists come in towards the body, never out past the figure's sides.
        a["bones"]["arm_left"]["rotate"] = keys({{0, 0}, {0.3f, 25}, {0.9f, 25}, {1.2f, 0}});
        a["bones"]["arm_right"]["rotate"] = keys({{0, 0}, {0.3f, -25}, {0.9f, -25}, {1.2f, 0}});
        a["slots"]["mouth"] = slotKeys({{0, "mouth_cry"}, {1.15f, "mouth_smile"}});
        a["slots"]["eyes"] = slotKeys({{0, "eyes_closed"}, {1.15f, "eyes_open"}});
    } else if (has(name, "Eye_Closed")) {
        a["duration"] = 0.6;
        a["slots"]["eyes"] = slotKeys({{0, "eyes_closed"}, {0.35f, "eyes_open"}});
        a["slots"]["mouth"] = slotKeys({{0, "mouth_smile"}});
    } else if (has(name, "Smile")) {
        a["duration"] = 1.0;
        a["bones"]["head"]["rotate"] = keys({{0, 0}, {0.25f, 6}, {0.5f, 0}, {0.75f, -6}, {1, 0}});
        a["bones"]["body"]["scale"] = scaleKeys({{0, 1}, {0.5f, 1.03f}, {1, 1}});
        a["slots"]["mouth"] = slotKeys({{0, "mouth_laugh"}});
        a["slots"]["eyes"] = slotKeys({{0, "eyes_open"}});
    } else if (has(name, "Eating")) {
        a["duration"] = 1.2;
        a["bones"]["head"]["rotate"] = keys({{0, 0}, {0.3f, 3}, {0.6f, 0}, {0.9f, 3}, {1.2f, 0}});
        a["slots"]["mouth"] = slotKeys({{0, "mouth_open"},
                                        {0.2f, "mouth_smile"},
                                        {0.4f, "mouth_open"},
                                        {0.6f, "mouth_smile"},
                                        {0.8f, "mouth_open"},
                                        {1.0f, "mouth_smile"}});
    } else if (isMother && name == "new animation 1") {
        a["duration"] = 1.0;
        a["bones"]["arm_right"]["rotate"] = keys({{0, 0}, {0.35f, 150}, {0.55f, 60}, {1, 0}});
        a["slots"]["mouth"] = slotKeys({{0, "mouth_open"}, {0.55f, "mouth_laugh"}, {1, "mouth_smile"}});
    } else if (isMother && name == "animation") {
        a["duration"] = 1.2;
        a["bones"]["arm_right"]["rotate"] = keys({{0, 0}, {0.6f, 30}, {1.2f, 0}});
        a["slots"]["mouth"] = slotKeys({{0, "mouth_open"},
                                        {0.2f, "mouth_smile"},
                                        {0.4f, "mouth_open"},
                                        {0.6f, "mouth_smile"},
                                        {0.8f, "mouth_open"},
                                        {1.0f, "mouth_smile"}});
    } else {
        a["duration"] = 2.0;
        a["bones"]["body"]["scale"] = scaleKeys({{0, 1}, {1, 1.02f}, {2, 1}});
        a["bones"]["head"]["rotate"] = keys({{0, 0}, {1, 2}, {2, 0}});
    }
    return a;
}

std::vector<std::string> splitNames(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream ss(list);
    std::string n;
    // Empty pieces are dropped: "A,,B" gives A and B, and an empty list gives no names at all,
    // which writeSkeleton reports.
    while (std::getline(ss, n, ','))
        if (!n.empty()) out.push_back(n);
    return out;
}

// Manifest values cannot hold blanks; "new~animation~1" there stands for "new animation 1".
std::string unescape(std::string n) {
    // Needed because readManifest splits its lines at blanks.
    std::replace(n.begin(), n.end(), '~', ' ');
    return n;
}

// --- writers -----------------------------------------------------------------------------------

bool writeSkeleton(const Entry& e, const std::string& path) {
    bool ok;
    // The .json and .atlas writers each build the figure from their own manifest line. Both lines
    // of a pair must therefore agree on figure, baby, size and stretch, or the skeleton will name
    // parts or sizes that the page does not have.
    Figure f = checkedFigure(e, ok);
    if (!ok) return false;
    json doc;
    doc["skeleton"] = {
        {"name", std::filesystem::path(e.file).stem().string()}, {"width", f.width}, {"height", f.height}};
    for (const Bone& b : f.bones) {
        json j = {{"name", b.name}, {"x", b.x}, {"y", b.y}};
        // The root has no parent, so the key is left out instead of written as an empty string.
        if (!b.parent.empty()) j["parent"] = b.parent;
        if (b.rotation != 0) j["rotation"] = b.rotation;
        doc["bones"].push_back(j);
    }
    // An array, because the order of the slots is the draw order; a JSON object here would sort
    // them by name.
    for (auto& [slot, bone] : f.slots)
        doc["slots"].push_back({{"name", slot}, {"bone", bone}, {"attachment", f.setup[slot]}});
    // Grouped by slot, then by part name, so all four mouths end up under "mouth". Sizes keep
    // their fractions here, while the atlas cuts them to whole pixels.
    for (const Part& p : f.parts)
        doc["attachments"][p.slot][p.name] = {{"x", p.x}, {"y", p.y}, {"width", p.w}, {"height", p.h}};
    std::vector<std::string> names = splitNames(e.value("animations"));
    // Checked before the output is opened, so a line without names leaves no file behind.
    if (names.empty()) {
        std::fprintf(stderr, "%s: %s lists no animations=\n", e.source.c_str(), e.file.c_str());
        return false;
    }
    // The plain name serves as the key and also picks the motion. A name listed twice gives one
    // entry.
    for (const std::string& n : names) doc["animations"][unescape(n)] = animation(unescape(n), f.mother);
    std::ofstream out(path, std::ios::binary);
    out << doc.dump(1) << "\n";
    return static_cast<bool>(out);
}

bool writeAtlas(const Entry& e, const std::string& path) {
    bool ok;
    Figure f = checkedFigure(e, ok);
    if (!ok) return false;
    // Shelves of pictures, tallest first, 2 pixels apart so no picture bleeds into the next.
    constexpr int kPageW = 1024, kPad = 2;
    // Sorting pointers leaves the parts where they are and avoids copying their painters.
    std::vector<const Part*> order;
    for (const Part& p : f.parts) order.push_back(&p);
    // Stable, so parts of equal height keep the figure's order and the page comes out the same
    // each time.
    std::stable_sort(order.begin(), order.end(), [](const Part* a, const Part* b) { return a->h > b->h; });
    struct Placed {
        const Part* part;
        int x, y;
    };
    std::vector<Placed> placed;
    // `x` and `y` are the next free corner and `shelf` is the height of the tallest picture in the
    // current row.
    int x = kPad, y = kPad, shelf = 0;
    for (const Part* p : order) {
        int w = int(p->w), h = int(p->h);
        // Starts a new row when the picture and its gap would pass the right edge. For a standing
        // boy the head, torso, legs, arms and first mouth bring x to 996; the next mouth, 110
        // wide, would reach 1108, so it goes to x = 2 and y = 2 + 288 + 2 = 292.
        if (x + w + kPad > kPageW) x = kPad, y += shelf + kPad, shelf = 0;
        placed.push_back({p, x, y});
        x += w + kPad;
        shelf = std::max(shelf, h);
    }
    // The page is only as high as its rows need: for that boy the second row is 60 high, giving
    // 292 + 60 + 2 = 354.
    int pageH = y + shelf + kPad;

    std::string stem = std::filesystem::path(e.file).stem().string();
    std::string page = stem + ".png";
    Picture pic(kPageW, pageH);
    std::ostringstream atlas;
    atlas << "# " << stem << ": one page, regions as name x y width height (pixels, y down)\n";
    atlas << "page " << page << "\nsize " << kPageW << " " << pageH << "\n";
    for (const Placed& pl : placed) {
        // Each part is painted in a picture of its own, so strokes that run over its edge are cut
        // off there and cannot spill onto a neighbour.
        Picture part(int(pl.part->w), int(pl.part->h));
        pl.part->paint(part);
        pic.blit(part, pl.x, pl.y);
        // The same whole-pixel sizes as the picture just copied, so region and pixels match.
        atlas << "region " << pl.part->name << " " << pl.x << " " << pl.y << " " << int(pl.part->w) << " "
              << int(pl.part->h) << "\n";
    }
    std::ofstream out(path, std::ios::binary);
    out << atlas.str();
    if (!out) return false;
    out.close();
    // The page goes beside the atlas under the name written in its text. savePng renames it into
    // place itself, while main renames the atlas.
    return pic.savePng((std::filesystem::path(path).parent_path() / page).string());
}

// The two halves of a pair are separate manifest entries with separate writers, so either can be
// made again without the other. The page belongs to the .atlas entry.
WriterRegistration skeletons({"json"}, writeSkeleton);
WriterRegistration atlases({"atlas"}, writeAtlas);

}  // namespace
}  // namespace gen
