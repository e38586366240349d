#pragma once
// A particle emitter as a node: add it to any node (sprites, skeletons, menu items) and it emits
// from its own position, drawn with the node's visibility, opacity, z orders and scale (uneven
// scales too).
//
// A system whose emission has a finite duration removes itself from its parent once its last
// particle has died, so a burst can be added and forgotten. Code that keeps a pointer to a burst
// past its end must hold a reference (Ptr) or switch auto-removal off. Endless systems
// (duration -1) stay until removed or stopped.
#include <string>
#include <vector>

#include "engine/node/node.h"
#include "engine/particles/particle_config.h"

namespace eng {

class Texture;
class Sprite;

class ParticleSystem : public Node {
public:
    // From a ".plist" along the search paths. A missing or malformed file is logged and gives a
    // system that emits nothing and removes itself at its first frame, never null.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    ParticleSystem();
    ~ParticleSystem() override;

    // --- emission ------------------------------------------------------------------------------
    bool isActive() const { return active_; }
    // Stops emitting; living particles run out their lives.
    void stopSystem();
    // Starts again from the beginning, without its particles.
    void resetSystem();
    bool isFull() const { return static_cast<int>(particles_.size()) >= config_.maxParticles; }
    std::size_t getParticleCount() const { return particles_.size(); }
    int getTotalParticles() const { return config_.maxParticles; }
    void setTotalParticles(int n) { config_.maxParticles = n; }
    float getDuration() const { return config_.duration; }
    void setDuration(float seconds) { config_.duration = seconds; }
    float getEmissionRate() const { return config_.effectiveEmissionRate(); }
    void setEmissionRate(float perSecond) { config_.emissionRate = perSecond; }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setPositionType(ParticlePositionType t) { config_.positionType = t; }
    ParticlePositionType getPositionType() const { return config_.positionType; }
    void setSourcePosition(Vec2 p) { config_.sourcePosition = p; }
    void setPosVar(Vec2 v) { config_.sourcePositionVar = v; }
    const ParticleConfig& getConfig() const { return config_; }
    ParticleConfig& config() { return config_; }
    const std::string& getFileName() const { return file_; }

    // --- look ----------------------------------------------------------------------------------
    // The whole texture, or a sprite's texture and rect (particles that look like a prop).
    void setTexture(Texture* tex);
    void setTextureWithRect(Texture* tex, const Rect& rect);
    void setTextureFromSprite(Sprite* sprite);
    Texture* getTexture() const { return texture_; }
    bool isAdditive() const { return config_.additive(); }

    // --- per particle, for tests and tools --------------------------------------------------
    // Where each living particle is drawn now, in world space.
    std::vector<Vec2> particleWorldPositions() const;

    void update(float dt) override;
    void onEnter() override;
    void draw(DrawContext& ctx, const Affine& world) override;

private:
    struct Particle {
        Vec2 pos;     // from the emission origin, in the system's own units
        Vec2 origin;  // where it was emitted: world (free), parent space (relative), unused (grouped)
        Color4F color, deltaColor;
        float size, deltaSize;
        float spin, deltaSpin;
        float timeToLive;
        // gravity mode
        Vec2 dir;
        float radialAccel, tangentialAccel;
        // radius mode
        float angle, degreesPerSecond, radius, deltaRadius;
    };
    void applyConfig(const ParticleConfig& c);
    void emit();
    Vec2 worldPosition(const Particle& p, const Affine& world) const;

    ParticleConfig config_;
    std::vector<Particle> particles_;
    Texture* texture_ = nullptr;  // retained
    Rect textureRect_;
    bool active_ = true;
    bool autoRemove_ = true;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    std::string file_;
};

}  // namespace eng
