/*
 * Emits, moves and draws the particles of one emitter set up by a ParticleConfig. Each update
 * emits what the elapsed time allows, ages and moves the living particles, erases the expired ones
 * and may then take a finished system off its parent. emit settles start values and changes per
 * second at birth, so update only has to add them up. What a particle's origin means depends on
 * the position type, and emit and worldPosition must agree on it. Random numbers come from a
 * shared stream, so the number and order of draws are part of the result.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/base/random.h"
#include "engine/math/portable_math.h"
#include "engine/render/draw_context.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace eng {

namespace {

// 10 with a variance of 2 gives 8 to 12. A number is drawn even when the variance is 0, so the
// stream advances equally either way.
float varied(float base, float var) { return base + var * randomMinus1To1(); }

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Braces evaluate their elements from left to right, so the draws come in the order red, green,
// blue, alpha with every compiler.
Color4F variedColor(const Color4F& base, const Color4F& var) {
    return {clamp01(varied(base.r, var.r)), clamp01(varied(base.g, var.g)), clamp01(varied(base.b, var.b)),
            clamp01(varied(base.a, var.a))};
}

// The linear part of a transform (no translation): how a length in node units looks in the world.
Affine linearPart(const Affine& t) { return {t.a, t.b, t.c, t.d, 0, 0}; }

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* ps = make<ParticleSystem>();
    ps->file_ = plistFile;
    // A missing or broken file still gives a node, one that emits nothing.
    ps->applyConfig(ParticleConfig::load(plistFile));
    return ps;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* ps = make<ParticleSystem>();
    ps->applyConfig(config);
    return ps;
}

ParticleSystem::ParticleSystem() { setAnchorPoint({0.5f, 0.5f}); }

ParticleSystem::~ParticleSystem() {
    if (texture_) texture_->release();
}

void ParticleSystem::applyConfig(const ParticleConfig& c) {
    config_ = c;
    if (!c.textureFile.empty()) {
        // A missing image is reported by the cache; the particles are then drawn as flat quads.
        if (Texture* t = TextureCache::get().addImage(c.textureFile)) setTexture(t);
    }
    // Room for the full count up front spares reallocations during emission. A negative count from
    // a hand-made config would turn into a huge size_t, hence the max.
    particles_.reserve(static_cast<std::size_t>(std::max(0, c.maxParticles)));
}

void ParticleSystem::setTexture(Texture* tex) {
    setTextureWithRect(tex, tex ? Rect(0, 0, float(tex->getPixelsWide()), float(tex->getPixelsHigh())) : Rect());
}

void ParticleSystem::setTextureWithRect(Texture* tex, const Rect& rect) {
    // Retaining first keeps the texture alive when the same one is set again and this system holds
    // its last reference.
    if (tex) tex->retain();
    if (texture_) texture_->release();
    texture_ = tex;
    textureRect_ = rect;
}

void ParticleSystem::setTextureFromSprite(Sprite* sprite) {
    if (sprite) setTextureWithRect(sprite->getTexture(), sprite->getTextureRect());
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Also after a removal with cleanup and a new parent: the system picks up where it was.
    scheduleUpdate();
}

// Ends emission only. Living particles go on until they expire, and automatic removal waits for
// the last one.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p{};
    // A variance larger than the life can go below 0; it is held at 0, and such a particle is
    // erased in the same update.
    p.timeToLive = std::max(0.0f, varied(c.life, c.lifeVar));
    // Drawn one by one: the order a call's arguments are evaluated in differs between compilers
    // and processors, and the shared stream must give the same particles everywhere.
    const float offsetX = c.sourcePositionVar.x * randomMinus1To1();
    const float offsetY = c.sourcePositionVar.y * randomMinus1To1();
    p.pos = c.sourcePosition + Vec2(offsetX, offsetY);
    switch (c.positionType) {
    // Free keeps a world position, Relative a position in the parent's space; Grouped needs none.
    case ParticlePositionType::Free: p.origin = convertToWorldSpace({0, 0}); break;
    case ParticlePositionType::Relative: p.origin = getPosition(); break;
    case ParticlePositionType::Grouped: break;
    }

    Color4F start = variedColor(c.startColor, c.startColorVar), end = variedColor(c.endColor, c.endColorVar);
    p.color = start;
    // Changes are per second of life: from size 16 to 4 over 2 s is -6. With a life of 0 they are
    // all 0 instead of a division by zero.
    float inv = p.timeToLive > 0 ? 1 / p.timeToLive : 0;
    p.deltaColor = {(end.r - start.r) * inv, (end.g - start.g) * inv, (end.b - start.b) * inv, (end.a - start.a) * inv};

    p.size = std::max(0.0f, varied(c.startSize, c.startSizeVar));
    // Keeping the start size means this particle's varied size, and it takes no draw from the
    // stream.
    float endSize =
        c.endSize == ParticleConfig::kSameAsStart ? p.size : std::max(0.0f, varied(c.endSize, c.endSizeVar));
    p.deltaSize = (endSize - p.size) * inv;
    p.spin = varied(c.startSpin, c.startSpinVar);
    p.deltaSpin = (varied(c.endSpin, c.endSpinVar) - p.spin) * inv;

    float a = degToRad(varied(c.angle, c.angleVar));
    if (c.mode == EmitterMode::Gravity) {
        float speed = varied(c.speed, c.speedVar);
        p.dir = Vec2(portable::cos(a), portable::sin(a)) * speed;
        p.radialAccel = varied(c.radialAccel, c.radialAccelVar);
        p.tangentialAccel = varied(c.tangentialAccel, c.tangentialAccelVar);
    } else {
        p.radius = varied(c.startRadius, c.startRadiusVar);
        p.deltaRadius = (varied(c.endRadius, c.endRadiusVar) - p.radius) * inv;
        p.angle = a;
        // Despite its name the field holds radians per second, to match p.angle, which update
        // passes to cos and sin.
        p.degreesPerSecond = degToRad(varied(c.rotatePerSecond, c.rotatePerSecondVar));
        // Replaces the position set above, so the source variance has no effect in radius mode
        // though its two draws are taken.
        p.pos = c.sourcePosition + Vec2(portable::cos(a), portable::sin(a)) * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    const ParticleConfig& c = config_;
    // 1. emission
    if (active_) {
        float rate = c.effectiveEmissionRate();
        if (rate > 0) {
            float step = 1 / rate;
            // A full system saves up no time, so places that come free later are not filled in one
            // burst.
            if (!isFull()) emitCounter_ += dt;
            // At 50 per second a step is 0.02, so a frame of 0.05 emits two and carries 0.01 over.
            // The factor 0.999 lets a counter that rounding left just short of a step still emit.
            while (!isFull() && emitCounter_ > 0 && emitCounter_ >= step * 0.999f) {
                emit();
                emitCounter_ -= step;
            }
            // A burst rate above the frame rate emits a whole batch on the first frame.
            if (isFull()) emitCounter_ = 0;
        }
        elapsed_ += dt;
        if (c.duration != ParticleConfig::kEndless && elapsed_ >= c.duration) stopSystem();
    }

    // 2. the living particles
    for (Particle& p : particles_) {
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        if (c.mode == EmitterMode::Gravity) {
            Vec2 radial;
            float len = p.pos.length();
            // Radial points away from the node's own origin, not from sourcePosition. Exactly at
            // the origin it stays zero and gravity alone acts.
            if (len > 0) radial = p.pos / len;
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + c.gravity;
            // Velocity changes before position: 100 with gravity -60 over 0.5 s becomes 70 and
            // moves the particle by 35.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = c.sourcePosition + Vec2(portable::cos(p.angle), portable::sin(p.angle)) * p.radius;
        }
        p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
        p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
        p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
        p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.spin += p.deltaSpin * dt;
    }
    // Keeps the emission order, so draw still submits older particles first.
    std::erase_if(particles_, [](const Particle& p) { return p.timeToLive <= 0; });

    // 3. the end of a burst
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
        unscheduleUpdate();
        // This can drop the last reference to the system, so no member may be touched after it.
        removeFromParent();
    }
}

// A Free particle stays at its origin, though its offset follows the system's present rotation and
// scale. For Relative, a system that emitted at x 100 and now stands at 130 shifts the particle
// back by 30 before the transform.
Vec2 ParticleSystem::worldPosition(const Particle& p, const Affine& world) const {
    switch (config_.positionType) {
    case ParticlePositionType::Free: return p.origin + linearPart(world).apply(p.pos);
    // Where the system stood at emission, seen from where it stands now.
    case ParticlePositionType::Relative: return world.apply(p.pos + (p.origin - getPosition()));
    case ParticlePositionType::Grouped: break;
    }
    return world.apply(p.pos);
}

std::vector<Vec2> ParticleSystem::particleWorldPositions() const {
    std::vector<Vec2> out;
    Affine world = getNodeToWorldTransform();
    for (const Particle& p : particles_) out.push_back(worldPosition(p, world));
    return out;
}

void ParticleSystem::draw(DrawContext& ctx, const Affine& world) {
    if (particles_.empty()) return;
    Affine linear = linearPart(world);
    float opacity = getDisplayedOpacity() / 255.0f;
    Color3B tint = getDisplayedColor();
    Rect rect = texture_ ? textureRect_ : Rect(0, 0, 1, 1);
    bool additive = config_.additive();
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        Vec2 at = worldPosition(p, world);
        float r = degToRad(p.spin);
        float cs = portable::cos(r), sn = portable::sin(r);
        // Spin clockwise like a node's rotation, the image scaled to the particle's size and
        // centred on the particle.
        float kx = p.size / std::max(1.0f, rect.size.width), ky = p.size / std::max(1.0f, rect.size.height);
        // Width and height scale separately, which makes every particle a square of side p.size: a
        // 64 by 32 image at size 16 gets 0.25 and 0.5.
        Affine spin{cs * kx, -sn * kx, sn * ky, cs * ky, 0, 0};
        Affine centre{1, 0, 0, 1, -rect.size.width / 2, -rect.size.height / 2};
        Affine m = linear * spin * centre;
        // Added last because the position is already in world space and must not pass through the
        // linear part again.
        m.tx += at.x;
        m.ty += at.y;
        // The colour parts stay within 0 to 1, so the products fit a byte: alpha 0.5 at a
        // displayed opacity of 128 gives 64.
        Color4B col{static_cast<uint8_t>(p.color.r * tint.r), static_cast<uint8_t>(p.color.g * tint.g),
                    static_cast<uint8_t>(p.color.b * tint.b), static_cast<uint8_t>(p.color.a * opacity * 255)};
        ctx.addSprite(texture_, rect, rect.size, m, col);
        // Marks the quad addSprite has just appended; other blend factors leave its blend as it
        // is.
        if (additive) ctx.quads.back().blend = Blend::Add;
    }
}

}  // namespace eng
