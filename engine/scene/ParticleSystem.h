#pragma once
// A particle emitter drawn as textured quads in one batch: gravity mode (speed, gravity,
// radial and tangential acceleration) or radius mode (particles circling in or out), colours,
// sizes and spins that change over each particle's life, emission for a duration or forever,
// and three position types (free: particles stay where they were born in the world;
// relative: they follow the emitter's parent; grouped: they move with the emitter).
//
// `create(file)` reads a particle property list; `createWithConfig` takes one already read.
// Both return autoreleased systems, or null with a "particle" log line when the file is
// unreadable or bad or its texture cannot be loaded. The texture comes from the template's
// texture file (beside the template) or, failing that, its embedded image.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/io/formats/ParticleConfig.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

class ParticleSystem : public Node {
public:
    enum class Mode { Gravity = 0, Radius = 1 };
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };
    static constexpr float kDurationInfinity = -1;
    static constexpr float kStartSizeEqualToEndSize = -1;
    static constexpr float kStartRadiusEqualToEndRadius = -1;

    struct GravityParams {
        Vec2 gravity;
        float speed = 0, speedVar = 0;
        float tangentialAccel = 0, tangentialAccelVar = 0;
        float radialAccel = 0, radialAccelVar = 0;
        bool rotationIsDir = false;
    };
    struct RadiusParams {
        float startRadius = 0, startRadiusVar = 0;
        float endRadius = 0, endRadiusVar = 0;
        float rotatePerSecond = 0, rotatePerSecondVar = 0;
    };

    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config, const std::string& templatePath = "");
    static ParticleSystem* createWithTotalParticles(int count);
    // Systems are seeded in creation order from the run's seed; this starts the order again
    // (engine::shutdown calls it, so that a second run draws the same particles).
    static void restartSeeds();
    ~ParticleSystem() override;
    const char* className() const override { return "ParticleSystem"; }

    bool initWithTotalParticles(int count);
    bool initWithConfig(const ParticleConfig& config, const std::string& templatePath);

    // --- life ----------------------------------------------------------------------------
    void resetSystem();
    void stopSystem();
    bool isActive() const { return active_; }
    bool isFull() const { return static_cast<int>(particles_.size()) >= totalParticles_; }
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    int getTotalParticles() const { return totalParticles_; }
    void setTotalParticles(int n);
    // Removes the system from its parent once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool on) { autoRemoveOnFinish_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    float getElapsed() const { return elapsed_; }
    void update(float dt) override;
    // The file the system was read from (empty otherwise).
    const std::string& getTemplateFile() const { return templateFile_; }

    // --- emitter ---------------------------------------------------------------------------
    void setEmitterMode(Mode m) { mode_ = m; }
    Mode getEmitterMode() const { return mode_; }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    void setDuration(float d) { duration_ = d; }
    float getDuration() const { return duration_; }
    void setSourcePosition(const Vec2& p) { sourcePosition_ = p; }
    const Vec2& getSourcePosition() const { return sourcePosition_; }
    void setPosVar(const Vec2& v) { posVar_ = v; }
    const Vec2& getPosVar() const { return posVar_; }
    void setLife(float v) { life_ = v; }
    float getLife() const { return life_; }
    void setLifeVar(float v) { lifeVar_ = v; }
    float getLifeVar() const { return lifeVar_; }
    void setAngle(float v) { angle_ = v; }
    float getAngle() const { return angle_; }
    void setAngleVar(float v) { angleVar_ = v; }
    float getAngleVar() const { return angleVar_; }
    void setEmissionRate(float v) { emissionRate_ = v; }
    float getEmissionRate() const { return emissionRate_; }

    void setStartSize(float v) { startSize_ = v; }
    float getStartSize() const { return startSize_; }
    void setStartSizeVar(float v) { startSizeVar_ = v; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setEndSize(float v) { endSize_ = v; }
    float getEndSize() const { return endSize_; }
    void setEndSizeVar(float v) { endSizeVar_ = v; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setStartColor(const Color4F& c) { startColor_ = c; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColorVar(const Color4F& c) { endColorVar_ = c; }
    const Color4F& getEndColorVar() const { return endColorVar_; }
    void setStartSpin(float v) { startSpin_ = v; }
    float getStartSpin() const { return startSpin_; }
    void setStartSpinVar(float v) { startSpinVar_ = v; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setEndSpin(float v) { endSpin_ = v; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpinVar(float v) { endSpinVar_ = v; }
    float getEndSpinVar() const { return endSpinVar_; }

    // Mode parameter blocks, whole (what copies of a template take over).
    const GravityParams& getGravityParams() const { return gravity_; }
    void setGravityParams(const GravityParams& p) { gravity_ = p; }
    const RadiusParams& getRadiusParams() const { return radius_; }
    void setRadiusParams(const RadiusParams& p) { radius_ = p; }
    void setGravity(const Vec2& g) { gravity_.gravity = g; }
    const Vec2& getGravity() const { return gravity_.gravity; }
    void setSpeed(float v) { gravity_.speed = v; }
    float getSpeed() const { return gravity_.speed; }
    void setSpeedVar(float v) { gravity_.speedVar = v; }
    void setRadialAccel(float v) { gravity_.radialAccel = v; }
    void setTangentialAccel(float v) { gravity_.tangentialAccel = v; }
    void setStartRadius(float v) { radius_.startRadius = v; }
    void setEndRadius(float v) { radius_.endRadius = v; }
    void setRotatePerSecond(float v) { radius_.rotatePerSecond = v; }

    // --- drawing ---------------------------------------------------------------------------
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // Blend (SRC_ALPHA, ONE) or back to the usual alpha blend.
    void setBlendAdditive(bool on);
    bool isBlendAdditive() const { return blend_ == BlendFunc::kAdditive; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void writeTreeFields(JsonWriter& out) const override;

private:
    struct Particle {
        Vec2 pos, startPos;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // gravity
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        // radius
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    void addParticle();
    float random11();

    std::vector<Particle> particles_;
    std::vector<Vertex> vertices_;
    int totalParticles_ = 0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0, emitCounter_ = 0;
    std::string templateFile_;

    Mode mode_ = Mode::Gravity;
    PositionType positionType_ = PositionType::Free;
    float duration_ = kDurationInfinity;
    Vec2 sourcePosition_, posVar_;
    float life_ = 1, lifeVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    float emissionRate_ = 0;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    GravityParams gravity_;
    RadiusParams radius_;
    float yCoordFlipped_ = 1;

    Texture2D* texture_ = nullptr;  // retained
    BlendFunc blend_ = BlendFunc::kAlphaPremultiplied;
    std::minstd_rand rng_;
};

}  // namespace engine
