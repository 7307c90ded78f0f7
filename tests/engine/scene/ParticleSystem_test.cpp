// Particle systems from templates: motion in both modes, the texture from a file or embedded
// (gzip + Base64), duration and auto-removal, position types, and bad templates.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <fstream>
#include <unistd.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/formats/Base64.h"
#include "engine/render/Image.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/TestPictures.h"

using namespace engine;

namespace {

// Writes particle templates into a temporary directory, loads them by full path, and checks the
// settings, texture and log lines that result. The motion tests skip templates: they set up a
// one-particle system in code, step it with fixed time slices and read the particle's place from
// the first quad that a NullRenderer records. The last test lets the Director drive an emitter in
// a scene until it removes itself. The fixture keeps the encoded picture in png_, so the same
// bytes serve both as a file and as embedded data.
std::string gzip(const std::vector<uint8_t>& in) {
    z_stream z{};
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
    // own.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The buffer is sized from deflateBound, so one deflate call with Z_FINISH can write the whole
    // stream; the unused tail is cut off by total_out afterwards.
    std::string out(deflateBound(&z, in.size()) + 32, '\0');
    z.next_in = const_cast<Bytef*>(in.data());
    z.avail_in = static_cast<uInt>(in.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Half a second at 20 particles a second gives about 10 particles, well under the limit of 50, and
// each lives for 1 s. `extra` goes inside the dictionary after the common keys, so a test adds
// only its texture keys.
std::string particlePlist(const std::string& extra) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>maxParticles</key><integer>50</integer>"
           "<key>duration</key><real>0.5</real>"
           "<key>particleLifespan</key><real>1</real>"
           "<key>emissionRate</key><real>20</real>"
           "<key>startParticleSize</key><real>8</real>"
           "<key>finishParticleSize</key><real>4</real>"
           "<key>speed</key><real>100</real>"
           "<key>angle</key><real>90</real>"
           "<key>gravityx</key><real>0</real><key>gravityy</key><real>-50</real>"
           "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>"
           "<key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>"
           "<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0.5</real>"
           "<key>finishColorBlue</key><real>0</real><key>finishColorAlpha</key><real>0</real>"
           "<key>sourcePositionx</key><real>100</real><key>sourcePositiony</key><real>200</real>"
           "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>" +
           extra + "</dict></plist>";
}

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the template has to be a writable array.
        char tmpl[] = "/tmp/berrywick-part-XXXXXX";
        dir_ = mkdtemp(tmpl);
        Image dot;
        dot.width = dot.height = 4;
        dot.rgba.assign(4 * 4 * 4, 255);
        std::string error;
        ASSERT_TRUE(encodePng(dot, png_, error));
        std::ofstream(dir_ + "/dot.png", std::ios::binary).write(reinterpret_cast<const char*>(png_.data()),
                                                                  static_cast<std::streamsize>(png_.size()));
        // Lines of every level are kept, so the tests find refusals whatever level they are logged
        // at.
        previous_ = setLogSink([this](LogLevel, const std::string& tag, const std::string& text) {
            log_ += tag + ": " + text + "\n";
        });
    }
    void TearDown() override {
        setLogSink(previous_);
        TextureCache::destroyInstance();
        Director::destroyInstance();
        std::string cmd = "rm -rf '" + dir_ + "'";
        (void)std::system(cmd.c_str());
    }
    // Returns the full path, so that a call can stand directly inside ParticleSystem::create.
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
        return dir_ + "/" + name;
    }
    std::string dir_, log_;
    std::vector<uint8_t> png_;
    LogSink previous_;
};

TEST_F(ParticleSystemTest, TemplateSettingsReachTheSystemAndItsTextureLoadsBesideIt) {
    AutoreleasePool::Scope pool;
    // The texture is given by bare name while the template is given by full path, so dot.png is
    // found only if the name is resolved against the template's folder.
    auto* p = ParticleSystem::create(
        write("file.plist", particlePlist("<key>textureFileName</key><string>dot.png</string>")));
    ASSERT_NE(p, nullptr) << log_;
    EXPECT_EQ(p->getTotalParticles(), 50);
    EXPECT_EQ(p->getPosition(), Vec2(100, 200));
    EXPECT_EQ(p->getDuration(), 0.5f);
    EXPECT_EQ(p->getGravity(), Vec2(0, -50));
    EXPECT_EQ(p->getBlendFunc(), BlendFunc::kAdditive);
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(p->getEmitterMode(), ParticleSystem::Mode::Gravity);
}

TEST_F(ParticleSystemTest, EmbeddedTexturesDecodeAndBrokenOnesRefuseTheTemplate) {
    AutoreleasePool::Scope pool;
    std::string data = Base64::encode(gzip(png_));
    // The named file does not exist, so the 4-pixel texture can only have come from the embedded
    // data, which is gzipped first and Base64-encoded second.
    auto* p = ParticleSystem::create(write(
        "embedded.plist", particlePlist("<key>textureFileName</key><string>not-shipped.png</string>"
                                        "<key>textureImageData</key><string>" + data + "</string>")));
    ASSERT_NE(p, nullptr) << log_;
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->getPixelsHigh(), 4);

    // Valid Base64 and gzip around bytes that are no picture.
    std::string notPng = Base64::encode(gzip(std::vector<uint8_t>(64, 7)));
    log_.clear();
    EXPECT_EQ(ParticleSystem::create(write("junk.plist", particlePlist("<key>textureImageData</key><string>" + notPng +
                                                                       "</string>"))),
              nullptr);
    EXPECT_NE(log_.find("particle: "), std::string::npos) << log_;
    log_.clear();
    // The exclamation marks and the space are outside the Base64 alphabet, so this one fails at
    // the first layer.
    EXPECT_EQ(ParticleSystem::create(write("b64.plist", particlePlist("<key>textureImageData</key><string>!!not "
                                                                      "base64!!</string>"))),
              nullptr);
    EXPECT_NE(log_.find("particle: "), std::string::npos) << log_;
    log_.clear();
    // The first 200 characters end inside the emissionRate key, before the dictionary is closed.
    EXPECT_EQ(ParticleSystem::create(write("cut.plist", particlePlist("").substr(0, 200))), nullptr);
    EXPECT_NE(log_.find("particle: "), std::string::npos) << log_;
    EXPECT_EQ(ParticleSystem::create(dir_ + "/none.plist"), nullptr);
}

// A few KB of template that unpack to a picture header claiming gigabytes: refused from the
// header, and once only, however many emitters ask for it.
TEST_F(ParticleSystemTest, AnEmbeddedImageBombIsRefusedOnceFromItsHeader) {
    AutoreleasePool::Scope pool;
    std::string bomb = write("bomb.plist", particlePlist("<key>textureImageData</key><string>" +
                                                         Base64::encode(gzip(testpics::imageBomb())) + "</string>"));
    // Each create call returns null, but the log below may hold a single refusal, so the outcome
    // has to be remembered between emitters.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ParticleSystem::create(bomb), nullptr);
    size_t refusals = 0;
    // Each search starts one character past the last match, so every occurrence is counted once.
    for (size_t at = log_.find("larger than allowed"); at != std::string::npos; at = log_.find("larger than allowed", at + 1))
        ++refusals;
    EXPECT_EQ(refusals, 1u) << log_;
    EXPECT_NE(log_.find("20000x20000"), std::string::npos) << log_;
    EXPECT_EQ(TextureCache::getInstance()->count(), 0u);
}

TEST_F(ParticleSystemTest, GravityModeFollowsSpeedAndGravity) {
    AutoreleasePool::Scope pool;
    // At 1000 particles a second a 0.01 s step is due ten, but the total of 1 caps it, so the one
    // recorded quad is a known particle. Its life of 10 s outlasts the second simulated here.
    auto* p = ParticleSystem::createWithTotalParticles(1);
    p->setEmissionRate(1000);
    p->setLife(10);
    p->setAngle(0);
    p->setSpeed(100);
    p->setGravity(Vec2(0, -100));
    p->setStartSize(4);
    // With this value the end size follows the start size, so the quad is still 4 wide when
    // checked.
    p->setEndSize(ParticleSystem::kStartSizeEqualToEndSize);
    p->update(0.01f);  // emits the one particle
    ASSERT_EQ(p->getParticleCount(), 1);
    for (int i = 0; i < 100; ++i) p->update(0.01f);
    NullRenderer r;
    r.beginFrame(FrameSetup());
    p->visit(r, AffineTransform::identity(), false);
    ASSERT_EQ(r.records().size(), 1u);
    Rect b = r.records()[0].firstQuadBounds;
    // After one second: x = 100, y = -1/2 * 100 (stepwise integration lands a little lower).
    EXPECT_NEAR(b.midX(), 100, 1.5);
    // If speed is updated before position, 100 steps of 0.01 s add up to -0.01 * (1 + 2 + ... +
    // 100) = -50.5, inside the tolerance of 2.
    EXPECT_NEAR(b.midY(), -50, 2);
    EXPECT_NEAR(b.size.width, 4, 0.01);
}

TEST_F(ParticleSystemTest, RadiusModeCirclesFromStartToEndRadius) {
    AutoreleasePool::Scope pool;
    auto* p = ParticleSystem::createWithTotalParticles(1);
    p->setEmitterMode(ParticleSystem::Mode::Radius);
    p->setEmissionRate(1000);
    p->setLife(1);
    p->setStartRadius(100);
    p->setEndRadius(0);
    // The particle turns about 45 degrees in the half second simulated, so neither x nor y alone
    // gives the radius; hypot takes the angle out.
    p->setRotatePerSecond(90);
    p->setStartSize(2);
    p->setEndSize(2);
    // A short first step emits the particle while using up little of its 1 s life: 0.002 s shrinks
    // the radius of 100 by only 0.2.
    p->update(0.002f);
    ASSERT_EQ(p->getParticleCount(), 1);
    for (int i = 0; i < 50; ++i) p->update(0.01f);
    NullRenderer r;
    r.beginFrame(FrameSetup());
    p->visit(r, AffineTransform::identity(), false);
    ASSERT_EQ(r.records().size(), 1u);
    Rect b = r.records()[0].firstQuadBounds;
    float radius = std::hypot(b.midX(), b.midY());
    EXPECT_NEAR(radius, 50, 1.5);  // half-way through its life, half-way in
}

TEST_F(ParticleSystemTest, FreeParticlesStayBehindAMovingEmitterGroupedOnesFollowIt) {
    AutoreleasePool::Scope pool;
    float x[2];
    for (int k = 0; k < 2; ++k) {
        auto* p = ParticleSystem::createWithTotalParticles(1);
        p->setPositionType(k == 0 ? ParticleSystem::PositionType::Free : ParticleSystem::PositionType::Grouped);
        p->setEmissionRate(1000);
        p->setLife(10);
        p->setStartSize(2);
        p->setEndSize(2);
        p->update(0.01f);
        // The emitter moves after the particle is born and no update follows, so any difference in
        // x comes from how visit places the two position types.
        p->setPosition(Vec2(300, 0));
        NullRenderer r;
        r.beginFrame(FrameSetup());
        p->visit(r, AffineTransform::identity(), false);
        x[k] = r.records()[0].firstQuadBounds.midX();
    }
    EXPECT_NEAR(x[0], 0, 0.5);
    EXPECT_NEAR(x[1], 300, 0.5);
}

TEST_F(ParticleSystemTest, AFinishedSystemRemovesItselfWhenAskedTo) {
    AutoreleasePool::Scope pool;
    Director* d = Director::getInstance();
    Scene* s = Scene::create();
    d->runWithScene(s);
    d->mainLoop(1.0f / 60);
    auto* p = ParticleSystem::create(write("short.plist", particlePlist("")));
    ASSERT_NE(p, nullptr) << log_;
    // A template with no texture keys still loads, with a null texture; a template whose embedded
    // data is broken is refused.
    EXPECT_EQ(p->getTexture(), nullptr);
    p->setAutoRemoveOnFinish(true);
    s->addChild(p);
    d->mainLoop(1.0f / 60);
    // With the frame above this makes 13 frames, about 0.22 s: some four particles are out and the
    // 0.5 s duration is still running.
    for (int i = 0; i < 12; ++i) d->mainLoop(1.0f / 60);
    EXPECT_GT(p->getParticleCount(), 0);
    EXPECT_TRUE(p->isActive());
    // Duration 0.5 s, lives of 1 s: gone after about 1.5 s.
    for (int i = 0; i < 120 && s->getChildrenCount() > 0; ++i) d->mainLoop(1.0f / 60);
    EXPECT_EQ(s->getChildrenCount(), 0u);
}

}  // namespace
