/*
 * Simulates a particle emitter as a scene node and draws it as one batch of quads. Creation turns
 * a template or a bare count into a seeded, scheduled node; each update then emits, ages, moves
 * and compacts the particle list, and draw turns the survivors into four vertices each. Random
 * values are drawn only at birth, in addParticle, which stores a start value and a change per
 * second, so that update merely adds dt times the change. The size of the particle list is both
 * the live count and what emission checks against the limit. Adding or removing a random draw
 * changes the pictures a given seed produces.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Image.h"
#include "engine/render/ResourceFiles.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

constexpr float kDegToRad = 0.01745329252f;

// Systems draw from their own generators, seeded in creation order from the program's seed,
// so that a headless run with --seed gives the same pictures every time.
uint32_t g_seedCounter = 0;

// The arithmetic wraps modulo 2^32, which is well defined for unsigned values. The counter goes up
// before it is added, so systems created one after another get adjacent seeds: base product plus
// 1, plus 2 and so on.
uint32_t nextSeed() {
    const LaunchOptions& o = LaunchOptions::current();
    uint32_t base = o.hasSeed ? static_cast<uint32_t>(o.seed) : 12345u;
    return base * 2654435761u + (++g_seedCounter);
}

float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

}  // namespace

// Affects only systems initialised afterwards; existing ones keep their generators as they are.
void ParticleSystem::restartSeeds() { g_seedCounter = 0; }

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    std::vector<uint8_t> bytes;
    std::string full;
    if (!readResourceFile(plistFile, bytes, &full)) {
        ENGINE_LOGE("particle", "cannot read %s", plistFile.c_str());
        return nullptr;
    }
    ParticleConfig config;
    ParseStatus st = ParticleConfig::parse(bytes.data(), bytes.size(), config, plistFile.c_str());
    if (!st) {
        ENGINE_LOGE("particle", "%s: %s", plistFile.c_str(), st.error.c_str());
        return nullptr;
    }
    // The full path goes in so that a texture name can be resolved beside the template, while
    // templateFile_ keeps the name the caller asked for, which writeTreeFields prints.
    ParticleSystem* p = createWithConfig(config, full);
    if (p) p->templateFile_ = plistFile;
    return p;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, const std::string& templatePath) {
    auto* p = new ParticleSystem();
    // A failed init is deleted directly, which is right only because autorelease has not yet been
    // called; the other order would free the object twice.
    if (!p->initWithConfig(config, templatePath)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    auto* p = new ParticleSystem();
    if (!p->initWithTotalParticles(count)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

ParticleSystem::~ParticleSystem() { safeRelease(texture_); }

bool ParticleSystem::initWithTotalParticles(int count) {
    if (!Node::init()) return false;
    if (count <= 0 || count > ParticleConfig::kMaxParticlesLimit) {
        ENGINE_LOGE("particle", "particle count %d outside 1..%d", count, ParticleConfig::kMaxParticlesLimit);
        return false;
    }
    totalParticles_ = count;
    // Room for the whole limit up front, so emission does not reallocate unless setTotalParticles
    // raises the limit later.
    particles_.reserve(static_cast<size_t>(count));
    // Comes after the range check, so a refused count does not use up a seed and shift those of
    // later systems.
    rng_.seed(nextSeed());
    setAnchorPoint(Vec2(0.5f, 0.5f));
    scheduleUpdate();
    return true;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& c, const std::string& templatePath) {
    if (!initWithTotalParticles(c.maxParticles)) return false;
    mode_ = c.emitterMode == ParticleConfig::EmitterMode::Radius ? Mode::Radius : Mode::Gravity;
    // Converted by number, so both enums must keep the same values: Free 0, Relative 1, Grouped 2.
    positionType_ = static_cast<PositionType>(static_cast<int>(c.positionType));
    // Any negative duration becomes exactly -1, because update tests for infinity by equality. A
    // duration left at -2 would count as already over and stop the system on its first update.
    duration_ = c.duration < 0 ? kDurationInfinity : c.duration;
    angle_ = c.angle;
    angleVar_ = c.angleVariance;
    // The template's source position places the emitter node.
    setPosition(c.sourcePosition);
    // sourcePosition_ is left alone: the node already stands at the template's source position,
    // and setting both would apply the offset twice.
    posVar_ = c.sourcePositionVariance;
    gravity_.gravity = c.gravity;
    gravity_.speed = c.speed;
    gravity_.speedVar = c.speedVariance;
    gravity_.radialAccel = c.radialAcceleration;
    gravity_.radialAccelVar = c.radialAccelerationVariance;
    gravity_.tangentialAccel = c.tangentialAcceleration;
    gravity_.tangentialAccelVar = c.tangentialAccelerationVariance;
    gravity_.rotationIsDir = c.rotationIsDir;
    // Radius mode starts at the maximum radius and ends at the minimum.
    radius_.startRadius = c.maxRadius;
    radius_.startRadiusVar = c.maxRadiusVariance;
    // A value of exactly -1 passes through and is read by addParticle as "same as the start
    // radius"; endSize_ below has the same convention for size.
    radius_.endRadius = c.minRadius;
    radius_.endRadiusVar = c.minRadiusVariance;
    radius_.rotatePerSecond = c.rotatePerSecond;
    radius_.rotatePerSecondVar = c.rotatePerSecondVariance;
    life_ = c.particleLifespan;
    lifeVar_ = c.particleLifespanVariance;
    startColor_ = c.startColor;
    startColorVar_ = c.startColorVariance;
    endColor_ = c.finishColor;
    endColorVar_ = c.finishColorVariance;
    startSize_ = c.startParticleSize;
    startSizeVar_ = c.startParticleSizeVariance;
    endSize_ = c.finishParticleSize;
    endSizeVar_ = c.finishParticleSizeVariance;
    startSpin_ = c.rotationStart;
    startSpinVar_ = c.rotationStartVariance;
    endSpin_ = c.rotationEnd;
    endSpinVar_ = c.rotationEndVariance;
    emissionRate_ = c.emissionRate;
    // Only the sign counts; zero is taken as not flipped.
    yCoordFlipped_ = c.yCoordFlipped < 0 ? -1.0f : 1.0f;
    blend_ = c.blendAdditive ? BlendFunc::kAdditive : BlendFunc{c.blendSource, c.blendDestination};

    // The texture: the named file beside the template, else the embedded picture.
    Texture2D* tex = nullptr;
    if (!c.textureFileName.empty()) {
        // The name comes from inside the template: beside it, else in the search paths, and in
        // neither case anywhere outside the resources. Refusals are logged where they are made;
        // a name refused beside the template is not tried again elsewhere.
        FileUtils* files = FileUtils::getInstance();
        const std::string& name = c.textureFileName;
        std::string beside = templatePath.empty() ? std::string() : files->resolveReferencedName(templatePath, name);
        // An empty result for a non-empty template path means the name was refused, which differs
        // from a resolved path where no file exists: only the latter goes on to the search paths.
        bool refused = !templatePath.empty() && beside.empty();
        if (!beside.empty() && files->isFileExist(beside)) {
            tex = TextureCache::getInstance()->addImage(beside);
        } else if (!refused) {
            std::string found = files->fullPathForReferencedName(name);
            if (!found.empty()) tex = TextureCache::getInstance()->addImage(found);
        }
    }
    // Also reached when the named file was refused, not found or failed to load, so an embedded
    // picture can still save the template.
    if (!tex && !c.textureImage.empty()) {
        std::string key = (templatePath.empty() ? std::string("<particle>") : templatePath) + "#" + c.textureFileName;
        // Through the cache, so that a picture refused once is not decoded again per emitter.
        tex = TextureCache::getInstance()->addImageData(c.textureImage.data(), c.textureImage.size(), key);
        if (!tex) {
            ENGINE_LOGE("particle", "%s: embedded texture refused", templatePath.c_str());
            return false;
        }
    }
    // A template that names no texture and embeds none passes this test and gives a system with a
    // null texture_.
    if (!tex && (!c.textureFileName.empty() || !c.textureImage.empty())) {
        ENGINE_LOGE("particle", "%s: cannot load texture %s", templatePath.c_str(), c.textureFileName.c_str());
        return false;
    }
    if (tex) setTexture(tex);
    return true;
}

// An out-of-range count is ignored and the old limit stays. Lowering the limit drops particles at
// once from the end of the list, where the newest are: with 100 live and n = 40, the oldest 40
// remain.
void ParticleSystem::setTotalParticles(int n) {
    if (n <= 0 || n > ParticleConfig::kMaxParticlesLimit) return;
    totalParticles_ = n;
    if (static_cast<int>(particles_.size()) > n) particles_.resize(static_cast<size_t>(n));
}

// The system owns one reference to the texture it holds, given back here on a change or in the
// destructor. The new texture is retained before the old one is released.
void ParticleSystem::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    safeRetain(texture);
    safeRelease(texture_);
    texture_ = texture;
}

// Switching off does not bring back an earlier setBlendFunc value; it sets the non-premultiplied
// alpha blend, whose source factor draw may replace for premultiplied textures.
void ParticleSystem::setBlendAdditive(bool on) {
    blend_ = on ? BlendFunc::kAdditive : BlendFunc::kAlphaNonPremultiplied;
}

// Live particles vanish at once. The generator is not reseeded, so the new run continues the
// random sequence and does not repeat the last one.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// Ends emission only: live particles go on moving and ageing in update until they die. For an
// endless system elapsed_ becomes -1.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

// Result lies in [-1, 1), so a base of 10 with a variance of 3 gives values from 7 up to 13.
float ParticleSystem::random11() {
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(rng_);
}

void ParticleSystem::addParticle() {
    Particle p;
    // Clamped at zero: life 1, variance 2 and a draw of -0.75 give -0.5, stored as 0. Such a
    // particle is removed by the same update that emitted it and is not drawn.
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * random11());
    // Matters in gravity mode only; in radius mode update overwrites the position from angle and
    // radius.
    p.pos = Vec2(sourcePosition_.x + posVar_.x * random11(), sourcePosition_.y + posVar_.y * random11());
    Color4F s(clamp01(startColor_.r + startColorVar_.r * random11()), clamp01(startColor_.g + startColorVar_.g * random11()),
              clamp01(startColor_.b + startColorVar_.b * random11()), clamp01(startColor_.a + startColorVar_.a * random11()));
    Color4F e(clamp01(endColor_.r + endColorVar_.r * random11()), clamp01(endColor_.g + endColorVar_.g * random11()),
              clamp01(endColor_.b + endColorVar_.b * random11()), clamp01(endColor_.a + endColorVar_.a * random11()));
    p.color = s;
    // Stands in for a zero lifetime only as a divisor, so that the changes per second stay finite.
    const float ttl = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    // Change per second: red going from 1 to 0.25 over 3 seconds gives -0.25.
    p.deltaColor = Color4F((e.r - s.r) / ttl, (e.g - s.g) / ttl, (e.b - s.b) / ttl, (e.a - s.a) / ttl);
    float startSize = std::max(0.0f, startSize_ + startSizeVar_ * random11());
    p.size = startSize;
    // Compared before variance is applied, so only a base of exactly -1 means constant size.
    if (endSize_ == kStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, endSize_ + endSizeVar_ * random11());
        p.deltaSize = (endSize - startSize) / ttl;
    }
    float startA = startSpin_ + startSpinVar_ * random11();
    float endA = endSpin_ + endSpinVar_ * random11();
    p.rotation = startA;
    p.deltaRotation = (endA - startA) / ttl;
    // Free keeps the emitter's world origin at birth, Relative its position within the parent.
    // Grouped needs neither, as draw uses the current transform alone.
    if (positionType_ == PositionType::Free) {
        p.startPos = nodeToWorldTransform().apply(Vec2());
    } else if (positionType_ == PositionType::Relative) {
        p.startPos = position_;
    }
    const float a = (angle_ + angleVar_ * random11()) * kDegToRad;
    if (mode_ == Mode::Gravity) {
        float speed = gravity_.speed + gravity_.speedVar * random11();
        p.dir = Vec2(std::cos(a), std::sin(a)) * speed;
        p.radialAccel = gravity_.radialAccel + gravity_.radialAccelVar * random11();
        p.tangentialAccel = gravity_.tangentialAccel + gravity_.tangentialAccelVar * random11();
        // Negated because draw negates rotation again. A direction of (0, 1) gives -90 here and a
        // turn of +90 degrees when drawn. Set at birth only; later bends in the path do not re-aim
        // the particle.
        if (gravity_.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
    } else {
        float startR = radius_.startRadius + radius_.startRadiusVar * random11();
        float endR = radius_.endRadius == kStartRadiusEqualToEndRadius ? startR
                                                                          : radius_.endRadius + radius_.endRadiusVar * random11();
        p.radius = startR;
        p.deltaRadius = (endR - startR) / ttl;
        p.angle = a;
        // Holds radians per second despite its name, since update adds it to an angle in radians.
        p.degreesPerSecond = (radius_.rotatePerSecond + radius_.rotatePerSecondVar * random11()) * kDegToRad;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (dt < 0) return;
    if (active_ && emissionRate_ > 0) {
        const float rate = 1.0f / emissionRate_;
        // Time spent at the limit is not saved up, which would otherwise release a burst as soon
        // as particles die.
        if (static_cast<int>(particles_.size()) < totalParticles_) emitCounter_ += dt;
        // At 10 particles a second the interval is 0.1, so a dt of 0.25 emits two and carries
        // about 0.05 over to the next update.
        while (static_cast<int>(particles_.size()) < totalParticles_ && emitCounter_ > rate) {
            addParticle();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        if (duration_ != kDurationInfinity && duration_ < elapsed_) stopSystem();
    } else if (active_) {
        elapsed_ += dt;
        if (duration_ != kDurationInfinity && duration_ < elapsed_) stopSystem();
    }
    // Compacts in place while keeping order: live is the next slot to write. If the second of four
    // particles dies, the third and fourth move down one slot and live ends at 3.
    size_t live = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) continue;
        if (mode_ == Mode::Gravity) {
            // Points away from the emitter's origin. Exactly at the origin it stays zero, which
            // avoids a division by zero and leaves gravity alone to act.
            Vec2 radial;
            float len = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
            if (len > 0) radial = Vec2(p.pos.x / len, p.pos.y / len);
            // The radial direction turned by 90 degrees: (1, 0) becomes (0, 1).
            Vec2 tangential(-radial.y, radial.x);
            Vec2 acc = radial * p.radialAccel + tangential * p.tangentialAccel + gravity_.gravity;
            // Velocity changes before position, so the move already uses the new velocity. The y
            // flip applies to the position only; dir stays unflipped.
            p.dir += acc * dt;
            p.pos.x += p.dir.x * dt;
            p.pos.y += p.dir.y * dt * yCoordFlipped_;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The minus signs put angle 0 at (-radius, 0).
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius * yCoordFlipped_);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        if (live != i) particles_[live] = p;
        ++live;
    }
    particles_.resize(live);
    // An active system is kept even when momentarily empty, since it may emit again; an endless
    // one therefore goes only after stopSystem.
    if (!active_ && particles_.empty() && autoRemoveOnFinish_ && parent_) {
        unscheduleUpdate();
        // Deleted at the end of the frame, not in the middle of its own update.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& m) {
    if (particles_.empty()) return;
    const bool premultiplied = texture_ && texture_->hasPremultipliedAlpha();
    BlendFunc blend = blend_;
    // Premultiplied textures take premultiplied colours: the source factor becomes ONE.
    if (premultiplied && blend.src == gl::kSrcAlpha) blend.src = gl::kOne;
    const float opacity = static_cast<float>(displayedOpacity_) / 255.0f;
    // The transform without its translation, for values that are offsets and not points.
    const AffineTransform linear{m.a, m.b, m.c, m.d, 0, 0};
    vertices_.resize(particles_.size() * 4);
    Vertex* v = vertices_.data();
    for (const Particle& p : particles_) {
        Vec2 centre;
        if (positionType_ == PositionType::Free) {
            // Moving the emitter leaves these particles behind, but its current rotation and scale
            // still act on their offsets.
            centre = p.startPos + linear.apply(p.pos);
        } else if (positionType_ == PositionType::Relative) {
            // Cancels the emitter's own movement since birth. Born at x = 100 with the emitter now
            // at 130, the offset of -30 brings an unrotated, unscaled particle back to 100.
            centre = m.apply(p.pos + (p.startPos - position_));
        } else {
            centre = m.apply(p.pos);
        }
        const float h = p.size * 0.5f;
        const float r = -p.rotation * kDegToRad;
        const float cr = std::cos(r), sr = std::sin(r);
        const Vec2 corners[4] = {Vec2(-h, -h), Vec2(h, -h), Vec2(-h, h), Vec2(h, h)};
        float a = clamp01(p.color.a) * opacity;
        Color4F c(clamp01(p.color.r), clamp01(p.color.g), clamp01(p.color.b), a);
        // The alpha here already includes the node's opacity, so fading dims the colour too: red
        // 1, alpha 0.5 and opacity 0.5 give (0.25, 0, 0, 0.25).
        if (premultiplied) c = Color4F(c.r * a, c.g * a, c.b * a, a);
        Color4B cb = c.toColor4B();
        for (int k = 0; k < 4; ++k) {
            Vec2 o(corners[k].x * cr - corners[k].y * sr, corners[k].x * sr + corners[k].y * cr);
            v[k].pos = centre + linear.apply(o);
            v[k].color = cb;
        }
        // Must match the order of corners above: v = 1 goes to the two corners at -h and v = 0 to
        // those at +h.
        v[0].u = 0; v[0].v = 1;
        v[1].u = 1; v[1].v = 1;
        v[2].u = 0; v[2].v = 0;
        v[3].u = 1; v[3].v = 0;
        v += 4;
    }
    // The count is in quads, a quarter of the number of vertices.
    renderer.drawQuads(texture_, vertices_.data(), particles_.size(), blend, ProgramKind::PositionTextureColor, this);
}

void ParticleSystem::writeTreeFields(JsonWriter& out) const {
    if (!templateFile_.empty()) out.key("file").value(templateFile_);
    out.key("particles").value(static_cast<int>(particles_.size()));
    out.key("active").value(active_);
}

}  // namespace engine
