/*
 * Writes a small JSON text from a table of clip names and parses it into a skeleton, and fills a
 * particle config by hand instead of reading the plist.
 */
#include "app/screens/Figures.h"

#include <map>
#include <vector>

using namespace eng;

namespace {
// The clips the screens ask of each figure.
const std::map<std::string, std::vector<std::string>> kClips = {
    {"Mom_body_animation.json", {"new animation 1"}},
    {"Boy_Setting_Face_Animation.json", {"Boy_Smile_Seeting_Animation", "Boy_Eating_Cry_Animation"}},
    {"Girl_Setting_Face_Animation.json", {"Girl_Smile_Seeting_Animation", "Girl_Eating_Cry_Animation"}},
};

constexpr float kStandInBurst = 1.0f;  // seconds, as a short real burst
}  // namespace

SkeletonAnimation* makeFigure(const std::string& json, const std::string& /*atlas*/) {
    std::string text = R"({"animations": {)";
    // Two clips give {"animations": {"A": {"duration": 1}, "B": {"duration": 1}}}; a file not in
    // the table gets an empty list, so its figure has no clips.
    if (auto it = kClips.find(json); it != kClips.end())
        for (std::size_t i = 0; i < it->second.size(); ++i)
            text += (i ? R"(, ")" : R"(")") + it->second[i] + R"(": {"duration": 1})";
    text += "}}";
    SkeletonAnimation* figure = SkeletonAnimation::createWithData(SkeletonData::parse(text, Atlas(), 1, json));
    figure->setName(json);
    return figure;
}

ParticleSystem* makeParticles(const std::string& plist) {
    ParticleConfig quiet;
    quiet.maxParticles = 0;
    // Splash::babyAnimation shortens a duration below 0 or above 2.5, so 1 passes unchanged.
    quiet.duration = kStandInBurst;
    ParticleSystem* effect = ParticleSystem::createWithConfig(quiet);
    effect->setName(plist);
    return effect;
}
