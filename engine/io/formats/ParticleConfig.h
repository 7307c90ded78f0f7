#pragma once
// A particle-system template as read from a particle property list: every emitter setting,
// plain data from which the particle system node is built. Owns its decoded image bytes.
//
// Numbers may be written as <real>, <integer> or a numeric <string>; flags as <true/>/<false/>,
// 0/1 or "true"/"false". Missing keys take the defaults below. Refused (status error, a
// "particle" line logged, `out` reset to defaults): a document that is not a dictionary, no or
// a bad maxParticles, a key of the wrong type, NaN or infinity, an unknown emitter or position
// type, a blend factor that is not a GL blend factor, and textureImageData that is not valid
// Base64 of gzip or zlib data (raw PNG bytes are taken as they are, and so are bytes a
// template wrote as <data>). Clamped, not refused:
// colour components to [0, 1], negative lifespans and radii to 0, negative variances to their
// magnitude (they are ± ranges), particle sizes below 0 other than the "same as the start
// size" value -1 to 0.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/io/formats/ParseStatus.h"

namespace engine {

struct ParticleConfig {
    enum class EmitterMode { Gravity = 0, Radius = 1 };
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

    static constexpr int kMaxParticlesLimit = 100000;
    static constexpr float kStartSizeEqualToEnd = -1.f;  // finishParticleSize -1: keep the start size
    static constexpr uint32_t kGlZero = 0, kGlOne = 1, kGlSrcAlpha = 0x0302, kGlOneMinusSrcAlpha = 0x0303;

    int maxParticles = 0;
    float duration = -1;  // seconds; -1 (any negative value reads as -1) emits forever
    EmitterMode emitterMode = EmitterMode::Gravity;
    PositionType positionType = PositionType::Free;

    float angle = 0, angleVariance = 0;  // degrees
    Vec2 sourcePosition, sourcePositionVariance;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAcceleration = 0, radialAccelerationVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;
    bool rotationIsDir = false;

    // Radius mode.
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    float particleLifespan = 1, particleLifespanVariance = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color4F finishColor{1, 1, 1, 1}, finishColorVariance{0, 0, 0, 0};
    float startParticleSize = 0, startParticleSizeVariance = 0;
    float finishParticleSize = 0, finishParticleSizeVariance = 0;
    float rotationStart = 0, rotationStartVariance = 0;
    float rotationEnd = 0, rotationEndVariance = 0;

    // Blend factors as GL enums; blendAdditive in the file turns them into SRC_ALPHA, ONE.
    uint32_t blendSource = kGlOne, blendDestination = kGlOneMinusSrcAlpha;
    bool blendAdditive = false;

    // Particles per second: the file's emissionRate, else maxParticles / particleLifespan.
    float emissionRate = 0;
    bool emissionRateInFile = false;

    std::string textureFileName;        // as written, relative to the template's folder
    std::vector<uint8_t> textureImage;  // decoded textureImageData (image file bytes); may be empty
    int yCoordFlipped = 1;              // 1 or -1 (any negative value reads as -1)

    // Reads property-list bytes.
    static ParseStatus parse(const void* data, size_t size, ParticleConfig& out, const char* sourceName = "<memory>");
    static ParseStatus fromValue(const Value& root, ParticleConfig& out, const char* sourceName = "<memory>");
};

}  // namespace engine
