/*
 * Turns a particle template, given as property-list bytes or as an already read Value, into a
 * ParticleConfig with its values checked. The bytes go through PlistReader to a Value; fromValue
 * then reads the keys into a local config, checks them, clamps or derives what the file left
 * loose, and unpacks the embedded image last. The caller's `out` is reset at the start and gets
 * the result only after the last check has passed, so a failure leaves defaults there, not a
 * half-filled config.
 */
#include "engine/io/formats/ParticleConfig.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/base/FloatChars.h"
#include "engine/base/Log.h"
#include "engine/io/formats/Base64.h"
#include "engine/io/formats/Inflate.h"
#include "engine/io/formats/PlistReader.h"

namespace engine {

namespace {

// Typed access to the keys of one dictionary. The getters share a convention: true when the key is
// absent, with `out` untouched or left at its default, and false after recording an error. That
// lets fromValue chain them with && and ask for error() once at the end.
class Reader {
public:
    // Keeps a reference, so the map has to outlive the Reader; in fromValue it belongs to `root`.
    explicit Reader(const ValueMap& m) : m_(m) {}
    const std::string& error() const { return error_; }
    bool has(const char* key) const { return m_.count(key) != 0; }

    // Brings the accepted spellings to a double first, so the finite and range checks below cover
    // integers, reals and strings alike. `out` is written only after they pass.
    bool number(const char* key, float& out) {
        const Value& v = valueAt(m_, key);
        double d = 0;
        switch (v.type()) {
            case Value::Type::Null: return true;  // default stays
            case Value::Type::Integer: d = static_cast<double>(v.asInt64()); break;
            case Value::Type::Real: d = v.asDouble(); break;
            case Value::Type::String: {
                std::string s = v.asString();
                size_t a = s.find_first_not_of(" \t\r\n");
                size_t b = s.find_last_not_of(" \t\r\n");
                // A string of blanks is an error, not a missing key: the default is not used for
                // it.
                if (a == std::string::npos) return fail(key, "is an empty string");
                const char* first = s.data() + a;
                const char* last = s.data() + b + 1;
                auto r = floatFromChars(first, last, d);
                // The whole trimmed text must be consumed: " 12 " reads as 12, while "12px" stops
                // at 'p' and is refused.
                if (r.ec != std::errc() || r.ptr != last) return fail(key, "is not a number: \"" + s + "\"");
                break;
            }
            default: return fail(key, "is not a number");
        }
        if (!std::isfinite(d)) return fail(key, "is not a finite number");
        // The limit lies just under the largest float (about 3.4e38), so the cast below cannot
        // overflow to infinity.
        if (std::fabs(d) > 3.0e38) return fail(key, "is out of range");
        out = static_cast<float>(d);
        return true;
    }
    // Goes through number(), so "5" in a string and a real 5.0 both count as whole numbers, and
    // 5.5 is refused. The has() test comes first because `f` starts at 0 and would otherwise
    // overwrite the caller's default.
    bool integer(const char* key, int& out) {
        if (!has(key)) return true;
        float f = 0;
        if (!number(key, f)) return false;
        // 2.0e9 is below the largest 32-bit int (2147483647), which keeps the conversion to int
        // defined.
        if (f != std::floor(f) || std::fabs(f) > 2.0e9f) return fail(key, "is not a whole number");
        out = static_cast<int>(f);
        return true;
    }
    // Numbers must be exactly 0 or 1, and strings exactly one of four lower-case spellings with no
    // trimming, so "True" or " 1" is refused.
    bool flag(const char* key, bool& out) {
        const Value& v = valueAt(m_, key);
        switch (v.type()) {
            case Value::Type::Null: return true;
            case Value::Type::Bool: out = v.asBool(); return true;
            case Value::Type::Integer:
            case Value::Type::Real: {
                double d = v.asDouble();
                if (d != 0 && d != 1) return fail(key, "is not 0 or 1");
                out = d == 1;
                return true;
            }
            case Value::Type::String: {
                std::string s = v.asString();
                // The comma expression sets `out` and then returns true to report success,
                // whatever the flag's own value is.
                if (s == "true" || s == "1") return out = true, true;
                if (s == "false" || s == "0") return out = false, true;
                return fail(key, "is not a boolean: \"" + s + "\"");
            }
            default: return fail(key, "is not a boolean");
        }
    }
    bool text(const char* key, std::string& out) {
        const Value& v = valueAt(m_, key);
        if (v.isNull()) return true;
        if (v.type() != Value::Type::String) return fail(key, "is not a string");
        out = v.asString();
        return true;
    }
    // Reads four keys built from the prefix, such as startColorRed to startColorAlpha. A missing
    // component keeps the default already in `out`, and 1.7 ends up as 1.
    bool color(const char* prefix, Color4F& out) {
        static const char* const kParts[] = {"Red", "Green", "Blue", "Alpha"};
        float* slots[] = {&out.r, &out.g, &out.b, &out.a};
        for (int i = 0; i < 4; ++i) {
            std::string key = std::string(prefix) + kParts[i];
            if (!number(key.c_str(), *slots[i])) return false;
            *slots[i] = std::min(1.f, std::max(0.f, *slots[i]));
        }
        return true;
    }
    // Keeps the first message only, and returns false so that a getter can report and leave in one
    // statement.
    bool fail(const char* key, const std::string& what) {
        if (error_.empty()) error_ = std::string("'") + key + "' " + what;
        return false;
    }

private:
    const ValueMap& m_;
    std::string error_;
};

// Takes the GL enum value as it is written in the file; 770 is 0x0302 and passes, 2 does not.
bool isBlendFactor(uint32_t v) {
    // ZERO, ONE, SRC_COLOR .. SRC_ALPHA_SATURATE, and the constant-colour factors of ES 2.
    return v == 0 || v == 1 || (v >= 0x0300 && v <= 0x0308) || (v >= 0x8001 && v <= 0x8004);
}

float magnitude(float v) { return std::fabs(v); }

const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool isBase64Char(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// textureImageData is Base64 text in a <string>; a template that wrote it as <data> hands over
// the bytes themselves. Their first bytes tell: gzip and PNG start with bytes Base64 never
// uses, and a zlib header's second byte is one too unless the text merely looks like one.
bool alreadyDecoded(const std::string& s) {
    if (s.size() >= 8 && std::memcmp(s.data(), kPng, 8) == 0) return true;
    Inflate::Container c = Inflate::sniff(s.data(), s.size());
    if (c == Inflate::Container::Gzip) return true;
    // The container test runs first, so s[1] is looked at only when a zlib header was found. Bytes
    // 0x78 0x9C count as raw data because 0x9C is no Base64 character. Text beginning "HK" is 0x48
    // 0x4B, which also meets the zlib header's divisible-by-31 rule, but 'K' is a Base64
    // character, so it is still treated as text.
    return c == Inflate::Container::Zlib && !isBase64Char(static_cast<unsigned char>(s[1]));
}

// Single exit for the refusals in fromValue: it resets `out`, logs under "particle" and returns
// the same message, without a line number since a Value has none.
ParseStatus particleFail(ParticleConfig& out, const char* sourceName, const std::string& message) {
    out = ParticleConfig();
    ENGINE_LOGE("particle", "%s: not loaded: %s", sourceName, message.c_str());
    return ParseStatus::failure(message);
}

}  // namespace

ParseStatus ParticleConfig::parse(const void* data, size_t size, ParticleConfig& out, const char* sourceName) {
    if (!sourceName) sourceName = "<memory>";
    out = ParticleConfig();
    Value root;
    ParseStatus s = PlistReader::read(data, size, root, sourceName);
    if (!s) {
        // The reader has already logged the cause and its line; this adds a line under the
        // particle tag.
        ENGINE_LOGE("particle", "%s: not loaded", sourceName);
        return s;
    }
    return fromValue(root, out, sourceName);
}

ParseStatus ParticleConfig::fromValue(const Value& root, ParticleConfig& out, const char* sourceName) {
    if (!sourceName) sourceName = "<memory>";
    out = ParticleConfig();
    if (root.type() != Value::Type::Map) return particleFail(out, sourceName, "the document is not a dictionary");
    const ValueMap& m = root.asMap();
    Reader r(m);
    ParticleConfig c;

    // The one required key; the others fall back to the defaults of ParticleConfig.
    if (!r.has("maxParticles")) return particleFail(out, sourceName, "no 'maxParticles'");
    // These four are read into plain ints and converted only after their range checks, so no enum
    // or unsigned field holds an unchecked number.
    int emitter = 0, position = 0, blendSrc = static_cast<int>(kGlOne), blendDst = static_cast<int>(kGlOneMinusSrcAlpha);
    // && stops at the first bad key, so r.error() names the earliest one in this order. A new key
    // added to the chain needs its default set in ParticleConfig, because an absent key leaves the
    // field alone.
    bool ok = r.integer("maxParticles", c.maxParticles) && r.number("duration", c.duration) &&
              r.integer("emitterType", emitter) && r.integer("positionType", position) &&
              r.number("angle", c.angle) && r.number("angleVariance", c.angleVariance) &&
              r.number("sourcePositionx", c.sourcePosition.x) && r.number("sourcePositiony", c.sourcePosition.y) &&
              r.number("sourcePositionVariancex", c.sourcePositionVariance.x) &&
              r.number("sourcePositionVariancey", c.sourcePositionVariance.y) &&
              r.number("gravityx", c.gravity.x) && r.number("gravityy", c.gravity.y) &&
              r.number("speed", c.speed) && r.number("speedVariance", c.speedVariance) &&
              r.number("radialAcceleration", c.radialAcceleration) &&
              r.number("tangentialAcceleration", c.tangentialAcceleration) &&
              r.flag("rotationIsDir", c.rotationIsDir) && r.number("maxRadius", c.maxRadius) &&
              r.number("maxRadiusVariance", c.maxRadiusVariance) && r.number("minRadius", c.minRadius) &&
              r.number("minRadiusVariance", c.minRadiusVariance) && r.number("rotatePerSecond", c.rotatePerSecond) &&
              r.number("rotatePerSecondVariance", c.rotatePerSecondVariance) &&
              r.number("particleLifespan", c.particleLifespan) &&
              r.number("particleLifespanVariance", c.particleLifespanVariance) &&
              r.color("startColor", c.startColor) && r.color("startColorVariance", c.startColorVariance) &&
              r.color("finishColor", c.finishColor) && r.color("finishColorVariance", c.finishColorVariance) &&
              r.number("startParticleSize", c.startParticleSize) &&
              r.number("startParticleSizeVariance", c.startParticleSizeVariance) &&
              r.number("finishParticleSize", c.finishParticleSize) &&
              r.number("finishParticleSizeVariance", c.finishParticleSizeVariance) &&
              r.number("rotationStart", c.rotationStart) && r.number("rotationStartVariance", c.rotationStartVariance) &&
              r.number("rotationEnd", c.rotationEnd) && r.number("rotationEndVariance", c.rotationEndVariance) &&
              r.integer("blendFuncSource", blendSrc) && r.integer("blendFuncDestination", blendDst) &&
              r.flag("blendAdditive", c.blendAdditive) && r.text("textureFileName", c.textureFileName) &&
              r.integer("yCoordFlipped", c.yCoordFlipped);
    // The variances of the accelerations are written under two spellings.
    for (const char* key : {"radialAccelVariance", "radialAccelerationVariance"})
        if (ok && r.has(key)) ok = r.number(key, c.radialAccelerationVariance);
    // The longer spelling is read second here and in the loop above, so it wins when a file has
    // both.
    for (const char* key : {"tangentialAccelVariance", "tangentialAccelerationVariance"})
        if (ok && r.has(key)) ok = r.number(key, c.tangentialAccelerationVariance);
    // The flag separates a written 0 from an absent key: the first stays 0, the second is derived
    // further down.
    if (ok && r.has("emissionRate")) {
        ok = r.number("emissionRate", c.emissionRate);
        c.emissionRateInFile = true;
    }
    if (!ok) return particleFail(out, sourceName, r.error());

    if (c.maxParticles <= 0 || c.maxParticles > kMaxParticlesLimit)
        return particleFail(out, sourceName, "maxParticles " + std::to_string(c.maxParticles) + " outside 1.." +
                                                 std::to_string(kMaxParticlesLimit));
    if (emitter != 0 && emitter != 1) return particleFail(out, sourceName, "unknown emitterType " + std::to_string(emitter));
    if (position < 0 || position > 2) return particleFail(out, sourceName, "unknown positionType " + std::to_string(position));
    // The sign is tested before the cast, since a negative int would turn into a large unsigned
    // value and could not be judged as the number in the file.
    if (blendSrc < 0 || !isBlendFactor(static_cast<uint32_t>(blendSrc)))
        return particleFail(out, sourceName, "blendFuncSource " + std::to_string(blendSrc) + " is not a blend factor");
    if (blendDst < 0 || !isBlendFactor(static_cast<uint32_t>(blendDst)))
        return particleFail(out, sourceName, "blendFuncDestination " + std::to_string(blendDst) + " is not a blend factor");
    if (c.emissionRate < 0) return particleFail(out, sourceName, "negative emissionRate");
    if (c.duration < 0 && c.duration != -1) c.duration = -1;

    c.emitterMode = static_cast<EmitterMode>(emitter);
    c.positionType = static_cast<PositionType>(position);
    c.blendSource = static_cast<uint32_t>(blendSrc);
    c.blendDestination = static_cast<uint32_t>(blendDst);
    // Overrides the two factors, but only after they were checked: a file with an invalid factor
    // is refused even when blendAdditive is set.
    if (c.blendAdditive) {
        c.blendSource = kGlSrcAlpha;
        c.blendDestination = kGlOne;
    }
    c.yCoordFlipped = c.yCoordFlipped < 0 ? -1 : 1;
    // Has to come before the emission rate is derived, which divides by the lifespan.
    c.particleLifespan = std::max(0.f, c.particleLifespan);
    c.maxRadius = std::max(0.f, c.maxRadius);
    c.minRadius = std::max(0.f, c.minRadius);
    for (float* v : {&c.angleVariance, &c.sourcePositionVariance.x, &c.sourcePositionVariance.y, &c.speedVariance,
                     &c.radialAccelerationVariance, &c.tangentialAccelerationVariance, &c.maxRadiusVariance,
                     &c.minRadiusVariance, &c.rotatePerSecondVariance, &c.particleLifespanVariance,
                     &c.startParticleSizeVariance, &c.finishParticleSizeVariance, &c.rotationStartVariance,
                     &c.rotationEndVariance})
        *v = magnitude(*v);
    if (c.startParticleSize < 0) c.startParticleSize = 0;
    // Only exactly -1 is kept as the marker; -0.5 or -2 becomes 0.
    if (c.finishParticleSize < 0 && c.finishParticleSize != kStartSizeEqualToEnd) c.finishParticleSize = 0;
    // 200 particles with a lifespan of 4 s give 50 per second. With a lifespan of 0 the count
    // itself is taken as the rate, which avoids dividing by zero.
    if (!c.emissionRateInFile)
        c.emissionRate = c.particleLifespan > 0 ? float(c.maxParticles) / c.particleLifespan : float(c.maxParticles);

    // Decoded last, so a template with a bad setting is refused before any unpacking is done.
    std::string encoded;
    if (!r.text("textureImageData", encoded)) return particleFail(out, sourceName, r.error());
    // An absent key or only blanks means there is no embedded image, which is not an error;
    // textureImage then stays empty.
    if (encoded.find_first_not_of(" \t\r\n") != std::string::npos) {
        std::string packed;
        if (alreadyDecoded(encoded)) {
            packed = std::move(encoded);  // written as <data>: the reader has undone the Base64
        } else {
            ParseStatus b = Base64::decode(encoded, packed);
            if (!b) return particleFail(out, sourceName, "textureImageData: " + b.error);
        }
        // Tested after both routes, so a PNG is taken directly whether it came as raw bytes or as
        // Base64. Anything else has to be gzip or zlib data.
        if (packed.size() >= 8 && std::memcmp(packed.data(), kPng, 8) == 0) {
            c.textureImage.assign(packed.begin(), packed.end());
        } else {
            // Writes straight into the config under the default output cap of 64 MiB.
            ParseStatus z = Inflate::decompress(packed.data(), packed.size(), c.textureImage);
            if (!z) return particleFail(out, sourceName, "textureImageData: " + z.error);
            if (c.textureImage.empty()) return particleFail(out, sourceName, "textureImageData inflates to nothing");
        }
    }
    out = std::move(c);
    return ParseStatus::success();
}

}  // namespace engine
