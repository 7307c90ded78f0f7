/*
 * Checks how a particle template becomes a ParticleConfig, covering values that are read,
 * defaulted, clamped and refused. A test usually starts from one complete key map, changes a few
 * entries, turns it into plist text with PlistWriter and hands that text to ParticleConfig::parse,
 * so writing and reading both lie on the path. Texture bytes take a longer way: they are
 * compressed, Base64 encoded, written as a string and must come back unchanged. Failures are
 * judged by the returned status, by the reset output object and by the captured log. The last test
 * feeds damaged text and checks only rules that must hold whatever the damage was.
 */
#include "engine/io/formats/ParticleConfig.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <random>

#include "engine/io/formats/Base64.h"
#include "engine/io/formats/PlistWriter.h"
#include "tests/engine/io/formats/FormatsTestSupport.h"

using namespace engine;
using formats_test::LogCapture;

namespace {

// Image bytes as they would sit in a template: a PNG signature and some payload.
std::string fakePng() {
    // The length is given because the image is handled as counted bytes, not as text. The payload
    // below starts with a zero byte and runs through the values 0 to 250 again and again, so code
    // that stopped at a NUL would lose nearly all of it. The total is 8 + 3000 = 3008 bytes.
    std::string s("\x89PNG\r\n\x1A\n", 8);
    for (int i = 0; i < 3000; ++i) s.push_back(static_cast<char>((i * 7) % 251));
    return s;
}

// Compresses in one call; windowBits picks the wrapper. In zlib, 15 gives a zlib header, and 15 +
// 16 = 31 gives a gzip header and trailer around the same kind of deflate data.
std::string compress(const std::string& in, int windowBits) {
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // Z_FINISH reaches Z_STREAM_END in a single call only if the whole result fits, so the buffer
    // is sized from deflateBound before any input is set. The bound must be asked after
    // deflateInit2, since it depends on the chosen wrapper and level.
    std::string out(deflateBound(&zs, static_cast<uLong>(in.size())) + 32, '\0');
    // The cast is there because next_in may be declared without const; deflate only reads the
    // input.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    zs.avail_in = static_cast<uInt>(in.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    // Drops the unused tail. Left in place, its zero bytes would be encoded as if they belonged to
    // the compressed stream.
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

// Every key a template carries, each with a distinct value.
ValueMap fullTemplate() {
    // Tests change or erase single entries of the returned map, so everything here has to parse
    // without an error. A new value that is refused would make the other tests fail for the wrong
    // reason.
    ValueMap m;
    m["maxParticles"] = Value(200);
    m["duration"] = Value(2.5);
    m["emitterType"] = Value(1);
    m["positionType"] = Value(2);
    m["angle"] = Value(90.0);
    m["angleVariance"] = Value(-15.0);  // a ± range: read as its magnitude
    m["speed"] = Value(120.0);
    m["speedVariance"] = Value(30.0);
    m["gravityx"] = Value(1.5);
    m["gravityy"] = Value(-98.0);
    m["radialAcceleration"] = Value(4.0);
    m["radialAccelVariance"] = Value(5.0);
    m["tangentialAcceleration"] = Value(6.0);
    m["tangentialAccelVariance"] = Value(7.0);
    m["rotationIsDir"] = Value(true);
    m["maxRadius"] = Value(80.0);
    m["maxRadiusVariance"] = Value(8.0);
    m["minRadius"] = Value(10.0);
    m["minRadiusVariance"] = Value(1.0);
    m["rotatePerSecond"] = Value(45.0);
    m["rotatePerSecondVariance"] = Value(9.0);
    m["particleLifespan"] = Value(0.8);
    m["particleLifespanVariance"] = Value(0.2);
    const char* parts[] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i) {
        // With i from 0 to 3 the start colour runs 0.1, 0.2, 0.3, 0.4 and the finish colour 0.5 to
        // 0.8. The variances run 0.01 to 0.04 and 0.02 to 0.08, so a swapped channel or a swapped
        // group shows up in the comparisons.
        m[std::string("startColor") + parts[i]] = Value(0.1 + 0.1 * i);
        m[std::string("startColorVariance") + parts[i]] = Value(0.01 * (i + 1));
        m[std::string("finishColor") + parts[i]] = Value(0.5 + 0.1 * i);
        m[std::string("finishColorVariance") + parts[i]] = Value(0.02 * (i + 1));
    }
    // Has to follow the loop, which has already stored 0.1 under this key.
    m["startColorRed"] = Value(1.7);  // clamped to 1
    m["startParticleSize"] = Value(32.0);
    m["startParticleSizeVariance"] = Value(4.0);
    m["finishParticleSize"] = Value(-1.0);  // "same as the start size"
    m["finishParticleSizeVariance"] = Value(2.0);
    m["rotationStart"] = Value(10.0);
    m["rotationStartVariance"] = Value(11.0);
    m["rotationEnd"] = Value(12.0);
    m["rotationEndVariance"] = Value(13.0);
    m["sourcePositionx"] = Value(160.0);
    m["sourcePositiony"] = Value(240.0);
    m["sourcePositionVariancex"] = Value(20.0);
    m["sourcePositionVariancey"] = Value(25.0);
    m["blendFuncSource"] = Value(770);
    m["blendFuncDestination"] = Value(1);
    m["emissionRate"] = Value(111.0);
    m["textureFileName"] = Value("part/spark.png");
    // 31 makes this a gzip stream; the zlib and uncompressed forms are tried separately.
    m["textureImageData"] = Value(Base64::encode(compress(fakePng(), 31), 64));
    m["yCoordFlipped"] = Value(-1);
    return m;
}

// Uses EXPECT because GoogleTest's ASSERT macros work only in functions returning void. After a
// failed write the caller still gets whatever text was produced.
std::string xmlOf(const ValueMap& m) {
    std::string xml;
    EXPECT_TRUE(PlistWriter::write(Value(m), xml).ok());
    return xml;
}

// The last argument is the name that the log checks look for in front of "not loaded".
ParseStatus parse(const std::string& xml, ParticleConfig& out) {
    return ParticleConfig::parse(xml.data(), xml.size(), out, "part/test.plist");
}

}  // namespace

TEST(ParticleConfig, ReadsEveryKey) {
    LogCapture logs;
    ParticleConfig c;
    ParseStatus s = parse(xmlOf(fullTemplate()), c);
    // Stops here on failure, because a refused template leaves a reset object and every comparison
    // below would only add noise.
    ASSERT_TRUE(s.ok()) << s.error;
    EXPECT_EQ(c.maxParticles, 200);
    EXPECT_FLOAT_EQ(c.duration, 2.5f);
    EXPECT_EQ(c.emitterMode, ParticleConfig::EmitterMode::Radius);
    EXPECT_EQ(c.positionType, ParticleConfig::PositionType::Grouped);
    EXPECT_FLOAT_EQ(c.angle, 90);
    // The template holds -15, so the sign has been dropped.
    EXPECT_FLOAT_EQ(c.angleVariance, 15);
    EXPECT_FLOAT_EQ(c.speed, 120);
    EXPECT_FLOAT_EQ(c.speedVariance, 30);
    EXPECT_EQ(c.gravity, Vec2(1.5f, -98));
    EXPECT_FLOAT_EQ(c.radialAcceleration, 4);
    EXPECT_FLOAT_EQ(c.radialAccelerationVariance, 5);
    EXPECT_FLOAT_EQ(c.tangentialAcceleration, 6);
    EXPECT_FLOAT_EQ(c.tangentialAccelerationVariance, 7);
    EXPECT_TRUE(c.rotationIsDir);
    EXPECT_FLOAT_EQ(c.maxRadius, 80);
    EXPECT_FLOAT_EQ(c.maxRadiusVariance, 8);
    EXPECT_FLOAT_EQ(c.minRadius, 10);
    EXPECT_FLOAT_EQ(c.minRadiusVariance, 1);
    EXPECT_FLOAT_EQ(c.rotatePerSecond, 45);
    EXPECT_FLOAT_EQ(c.rotatePerSecondVariance, 9);
    EXPECT_FLOAT_EQ(c.particleLifespan, 0.8f);
    EXPECT_FLOAT_EQ(c.particleLifespanVariance, 0.2f);
    EXPECT_FLOAT_EQ(c.startColor.r, 1);  // clamped
    EXPECT_FLOAT_EQ(c.startColor.g, 0.2f);
    EXPECT_FLOAT_EQ(c.startColor.a, 0.4f);
    // Blue is index 2, so 0.01 * (2 + 1) = 0.03. In the same way the finish variance for alpha,
    // index 3, is 0.02 * 4 = 0.08.
    EXPECT_FLOAT_EQ(c.startColorVariance.b, 0.03f);
    EXPECT_FLOAT_EQ(c.finishColor.r, 0.5f);
    EXPECT_FLOAT_EQ(c.finishColor.a, 0.8f);
    EXPECT_FLOAT_EQ(c.finishColorVariance.a, 0.08f);
    EXPECT_FLOAT_EQ(c.startParticleSize, 32);
    EXPECT_FLOAT_EQ(c.startParticleSizeVariance, 4);
    EXPECT_FLOAT_EQ(c.finishParticleSize, ParticleConfig::kStartSizeEqualToEnd);
    EXPECT_FLOAT_EQ(c.finishParticleSizeVariance, 2);
    EXPECT_FLOAT_EQ(c.rotationStart, 10);
    EXPECT_FLOAT_EQ(c.rotationStartVariance, 11);
    EXPECT_FLOAT_EQ(c.rotationEnd, 12);
    EXPECT_FLOAT_EQ(c.rotationEndVariance, 13);
    EXPECT_EQ(c.sourcePosition, Vec2(160, 240));
    EXPECT_EQ(c.sourcePositionVariance, Vec2(20, 25));
    EXPECT_EQ(c.blendSource, 770u);
    EXPECT_EQ(c.blendDestination, 1u);
    // The template has no blendAdditive key, and the flag is not inferred from the two factors.
    EXPECT_FALSE(c.blendAdditive);
    // The written rate wins over the derived one, which would be 200 particles / 0.8 s = 250. The
    // flag on the next line records that the number came from the file.
    EXPECT_FLOAT_EQ(c.emissionRate, 111);
    EXPECT_TRUE(c.emissionRateInFile);
    EXPECT_EQ(c.textureFileName, "part/spark.png");
    const std::string png = fakePng();
    // Compares every byte, which shows that both Base64 and gzip were undone and that zero bytes
    // survived.
    EXPECT_EQ(std::string(c.textureImage.begin(), c.textureImage.end()), png);
    EXPECT_EQ(c.yCoordFlipped, -1);
    // The clamped red, the negative variance and the special finish size are accepted without a
    // "particle" log entry.
    EXPECT_EQ(logs.count("particle"), 0u);
}

TEST(ParticleConfig, MissingKeysTakeTheDefaults) {
    ParticleConfig c;
    ASSERT_TRUE(parse(xmlOf(ValueMap{{"maxParticles", Value(50)}, {"particleLifespan", Value(2.0)}}), c).ok());
    // An untouched object supplies the expected colours, so changing those defaults needs no edit
    // here. The duration, modes and blend factors below are spelled out and do need one.
    const ParticleConfig d;
    EXPECT_EQ(c.maxParticles, 50);
    EXPECT_EQ(c.duration, -1);
    EXPECT_EQ(c.emitterMode, ParticleConfig::EmitterMode::Gravity);
    EXPECT_EQ(c.positionType, ParticleConfig::PositionType::Free);
    EXPECT_EQ(c.startColor, d.startColor);
    EXPECT_EQ(c.finishColor, d.finishColor);
    EXPECT_EQ(c.blendSource, ParticleConfig::kGlOne);
    EXPECT_EQ(c.blendDestination, ParticleConfig::kGlOneMinusSrcAlpha);
    EXPECT_FLOAT_EQ(c.emissionRate, 25);  // 50 particles living 2 s
    EXPECT_FALSE(c.emissionRateInFile);
    EXPECT_TRUE(c.textureFileName.empty());
    EXPECT_TRUE(c.textureImage.empty());
    EXPECT_EQ(c.yCoordFlipped, 1);
}

TEST(ParticleConfig, AcceptsTheOtherWaysTemplatesWriteValues) {
    ValueMap m = fullTemplate();
    m["maxParticles"] = Value("200");            // numbers as strings
    m["angle"] = Value(" 90.5 ");
    m["rotationIsDir"] = Value(1);               // flags as 0/1
    m["blendAdditive"] = Value("true");
    // The short spelling must go first, so that 3.5 can only have been read from the long one.
    m.erase("radialAccelVariance");
    m["radialAccelerationVariance"] = Value(3.5);  // the long spelling
    // The key is the same for each wrapper, so the parser has to tell them apart from the bytes
    // themselves.
    m["textureImageData"] = Value(Base64::encode(compress(fakePng(), 15)));  // zlib, not gzip
    ParticleConfig c;
    ParseStatus s = parse(xmlOf(m), c);
    ASSERT_TRUE(s.ok()) << s.error;
    EXPECT_EQ(c.maxParticles, 200);
    EXPECT_FLOAT_EQ(c.angle, 90.5f);
    EXPECT_TRUE(c.rotationIsDir);
    EXPECT_TRUE(c.blendAdditive);
    EXPECT_EQ(c.blendSource, ParticleConfig::kGlSrcAlpha);  // additive wins over the written factors
    EXPECT_EQ(c.blendDestination, ParticleConfig::kGlOne);
    EXPECT_FLOAT_EQ(c.radialAccelerationVariance, 3.5f);
    EXPECT_EQ(c.textureImage.size(), fakePng().size());

    // Uncompressed bytes pass here because of what they contain: the refusal table has a row of
    // plain text under the same key that is turned down. The same c is parsed into again, over the
    // values of the first load.
    m["textureImageData"] = Value(Base64::encode(fakePng()));  // uncompressed PNG bytes
    ASSERT_TRUE(parse(xmlOf(m), c).ok());
    EXPECT_EQ(c.textureImage.size(), fakePng().size());

    // Written as <data>: the plist reader has already decoded the Base64.
    for (int windowBits : {31, 15}) {
        // At this point m still holds the uncompressed image, so its Base64 text is what must be
        // found and swapped for a <data> element.
        std::string xml = xmlOf(m);
        const std::string encoded = Base64::encode(fakePng());
        const std::string asData = "<data>" + Base64::encode(compress(fakePng(), windowBits)) + "</data>";
        size_t at = xml.find("<string>" + encoded + "</string>");
        // Without this stop, replace would be given npos as its position and throw.
        ASSERT_NE(at, std::string::npos);
        // 17 is the length of the two tags around the text, 8 for <string> and 9 for </string>.
        xml.replace(at, encoded.size() + 17, asData);
        ParticleConfig d;
        ParseStatus s2 = parse(xml, d);
        ASSERT_TRUE(s2.ok()) << s2.error;
        EXPECT_EQ(std::string(d.textureImage.begin(), d.textureImage.end()), fakePng()) << windowBits;
    }
}

TEST(ParticleConfig, RefusesBadTemplatesAndSaysWhy) {
    std::string gz = compress(fakePng(), 31);
    std::string corrupt = gz;
    // XOR with a nonzero constant is sure to change the byte. The middle of the stream is hit so
    // that the gzip header stays intact and the damage is met while inflating.
    corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x5A);
    struct Case {
        const char* name;
        const char* key;
        Value value;  // null: remove the key
        const char* fragment;
    };
    // Each row breaks one key of a template that otherwise loads, so the error can only come from
    // that key. "H4sIA" has 5 characters, one more than a full Base64 group of 4. Cutting 20 bytes
    // from the gzip stream removes its 8-byte trailer and 12 bytes of data. The corrupt and
    // truncated rows expect only the key name, since the detail depends on where inflating stops.
    // A valid stream that yields zero bytes is refused too.
    const std::vector<Case> cases = {
        {"no maxParticles", "maxParticles", Value(), "no 'maxParticles'"},
        {"zero particles", "maxParticles", Value(0), "outside 1.."},
        {"negative particles", "maxParticles", Value(-5), "outside 1.."},
        {"too many particles", "maxParticles", Value(10000000), "outside 1.."},
        {"fractional particles", "maxParticles", Value(2.5), "not a whole number"},
        {"nan", "speed", Value(std::nan("")), "'speed' is not a finite number"},
        {"infinity", "angle", Value(HUGE_VAL), "'angle' is not a finite number"},
        {"text number", "gravityx", Value("fast"), "'gravityx' is not a number"},
        {"empty text number", "gravityy", Value(""), "'gravityy' is an empty string"},
        {"array for number", "duration", Value(ValueVector{Value(1)}), "'duration' is not a number"},
        {"bad flag", "rotationIsDir", Value(2), "'rotationIsDir' is not 0 or 1"},
        {"bad emitter", "emitterType", Value(2), "unknown emitterType"},
        {"bad position type", "positionType", Value(7), "unknown positionType"},
        {"bad blend", "blendFuncSource", Value(12345), "not a blend factor"},
        {"negative rate", "emissionRate", Value(-1.0), "negative emissionRate"},
        {"texture name not text", "textureFileName", Value(5), "'textureFileName' is not a string"},
        {"bad base64", "textureImageData", Value("H4sI!!!!"), "textureImageData: invalid character"},
        {"truncated base64", "textureImageData", Value("H4sIA"), "textureImageData: truncated"},
        {"not compressed", "textureImageData", Value(Base64::encode("just some bytes")), "neither gzip nor zlib"},
        {"corrupt gzip", "textureImageData", Value(Base64::encode(corrupt)), "textureImageData:"},
        {"truncated gzip", "textureImageData", Value(Base64::encode(gz.substr(0, gz.size() - 20))), "textureImageData:"},
        {"gzip of nothing", "textureImageData", Value(Base64::encode(compress("", 31))), "inflates to nothing"},
    };
    LogCapture logs;
    for (const Case& c : cases) {
        // A fresh copy for each row keeps one fault from leaking into the next.
        ValueMap m = fullTemplate();
        if (c.value.isNull()) m.erase(c.key);
        else m[c.key] = c.value;
        logs.clear();
        ParticleConfig out;
        // A value that no row would produce. It must read 0 afterwards, which proves that a failed
        // parse resets the caller's object instead of leaving old settings in it.
        out.maxParticles = 77;
        ParseStatus s = parse(xmlOf(m), out);
        EXPECT_FALSE(s.ok()) << c.name;
        EXPECT_NE(s.error.find(c.fragment), std::string::npos) << c.name << ": " << s.error;
        EXPECT_EQ(out.maxParticles, 0) << c.name << ": not reset";
        EXPECT_TRUE(out.textureImage.empty()) << c.name;
        // Exactly one entry, naming the source, is expected per failure; a second message for the
        // same refusal would fail the row.
        EXPECT_EQ(logs.count("particle", "part/test.plist: not loaded"), 1u) << c.name;
    }
    logs.clear();
    ParticleConfig out;
    // These two fail before any particle key matters, one by having an array as its root and one
    // by ending early, yet they are logged the same way. The count of 2 relies on the clear above.
    EXPECT_FALSE(parse("<plist><array/></plist>", out).ok());
    EXPECT_FALSE(parse("<plist><dict><key>maxParticles</key>", out).ok());
    EXPECT_EQ(logs.count("particle", "not loaded"), 2u);
}

// Here the load succeeds and the value is moved to the nearest allowed one, unlike a negative
// emissionRate, which is refused.
TEST(ParticleConfig, ClampsValuesThatAreOnlyOutOfRange) {
    ValueMap m = fullTemplate();
    m["finishColorGreen"] = Value(-0.5);
    m["particleLifespan"] = Value(-3.0);
    m["minRadius"] = Value(-4.0);
    m["startParticleSize"] = Value(-7.0);
    // Only -1 means "same as the start size"; -2 is an ordinary bad size and becomes 0.
    m["finishParticleSize"] = Value(-2.0);
    // Any negative duration tried here ends as -1, the value also used when the key is missing.
    m["duration"] = Value(-5.0);
    // Only the sign counts: -7 is read as -1.
    m["yCoordFlipped"] = Value(-7);
    ParticleConfig c;
    ASSERT_TRUE(parse(xmlOf(m), c).ok());
    EXPECT_FLOAT_EQ(c.finishColor.g, 0);
    EXPECT_FLOAT_EQ(c.particleLifespan, 0);
    EXPECT_FLOAT_EQ(c.minRadius, 0);
    EXPECT_FLOAT_EQ(c.startParticleSize, 0);
    EXPECT_FLOAT_EQ(c.finishParticleSize, 0);
    EXPECT_FLOAT_EQ(c.duration, -1);
    EXPECT_EQ(c.yCoordFlipped, -1);
}

// The generator is seeded through testSeed and each round damages the intact text anew, so damage
// does not pile up. The assertions are fatal so that the first bad round ends the test instead of
// reporting up to 2000 times.
TEST(ParticleConfig, MutatedTemplatesGiveErrorsOrValidConfigsNeverACrash) {
    const std::string good = xmlOf(fullTemplate());
    std::mt19937 rng(formats_test::testSeed("ParticleConfig mutation"));
    LogCapture logs;
    int loaded = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string bad = formats_test::mutate(good, rng);
        ParticleConfig c;
        ParseStatus s = parse(bad, c);
        if (s.ok()) {
            ++loaded;
            ASSERT_GT(c.maxParticles, 0);
            // The rate may be derived by dividing by the lifespan, and a lifespan can be clamped
            // to 0, so a finite result is worth checking.
            ASSERT_TRUE(std::isfinite(c.emissionRate));
            ASSERT_GE(c.startColor.r, 0);
            ASSERT_LE(c.startColor.r, 1);
        } else {
            ASSERT_EQ(c.maxParticles, 0);
        }
    }
    // If no round loaded, the checks in the success branch would never have run and the test would
    // pass without having tested them.
    EXPECT_GT(loaded, 0);  // the damage lands in unimportant places now and then
}
