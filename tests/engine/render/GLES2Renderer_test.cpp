// The GLES2 back end on an offscreen surface: batching, blend factors the board drawing uses,
// untextured triangles through the shader registry, and limits.
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Offscreen.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "tests/engine/io/LogCapture.h"
#include "tests/engine/io/TempDir.h"
#include "tests/engine/render/GoldenImage.h"
#include "tests/engine/render/TestPictures.h"

using namespace engine;

namespace {

// Fixture for tests that draw with the suite's shared renderer on a 128x128 surface. The renderer
// outlives each test, so whatever a test leaves in it, such as a pushed scissor or target, would
// reach the next one.
class GLES2RendererTest : public golden::OffscreenSuite {
protected:
    // Drops the cached shaders and textures after each test while the shared renderer still
    // exists, so the next test starts with empty caches.
    void TearDown() override {
        ShaderCache::destroyInstance();
        TextureCache::destroyInstance();
        Director::destroyInstance();
    }
    // Viewport, design and frame size are all equal, so one design unit is one pixel and the
    // coordinates in the tests can be read as pixel positions from the bottom left.
    void begin(Color4F clear = Color4F(0, 0, 0, 1)) {
        FrameSetup setup;
        setup.viewportWidth = setup.viewportHeight = kSize;
        setup.designSize = Size(kSize, kSize);
        setup.frameSize = setup.designSize;
        setup.clearColor = clear;
        renderer_->beginFrame(setup);
    }
    // Fills the corners in the order bottom left, bottom right, top left, top right. The texture's
    // v runs the other way from y: it is 1 at the bottom edge and 0 at the top, because image rows
    // are stored from the top down. Swapping it would turn pictures upside down.
    static void quad(Vertex v[4], Rect r, Color4B c) {
        v[0].pos = Vec2(r.minX(), r.minY()); v[0].u = 0; v[0].v = 1;
        v[1].pos = Vec2(r.maxX(), r.minY()); v[1].u = 1; v[1].v = 1;
        v[2].pos = Vec2(r.minX(), r.maxY()); v[2].u = 0; v[2].v = 0;
        v[3].pos = Vec2(r.maxX(), r.maxY()); v[3].u = 1; v[3].v = 0;
        for (int i = 0; i < 4; ++i) v[i].color = c;
    }
    Image frame() {
        // Ending the frame comes first, since quads may still be waiting in the batch and would be
        // missing from the pixels read.
        renderer_->endFrame();
        Image img;
        EXPECT_TRUE(renderer_->readPixels(img.rgba, img.width, img.height));
        return img;
    }
};

TEST_F(GLES2RendererTest, ConsecutiveDrawsOfOneTextureAndBlendShareADrawCall) {
    // Textures made by the create functions are autoreleased; this scope frees them when the test
    // ends.
    AutoreleasePool::Scope pool;
    Texture2D* a = Texture2D::createWithImage(testpics::marker(8, 8), PixelFormat::RGBA8888);
    Texture2D* b = Texture2D::createWithImage(testpics::marker(8, 8), PixelFormat::RGBA4444);
    Vertex v[4];
    quad(v, Rect(0, 0, 4, 4), Color4B());
    // The expected count is the number of batches left after merging. Each entry runs in a frame
    // of its own, and the lambdas use a, b and v by reference.
    struct Case {
        const char* label;
        int expectedCalls;
        std::function<void()> draw;
    } cases[] = {
        {"one texture, 300 quads", 1,
         [&] {
             for (int i = 0; i < 300; ++i)
                 renderer_->drawQuads(a, v, 1, BlendFunc::kAlphaPremultiplied, ProgramKind::PositionTextureColor, nullptr);
         }},
        {"textures alternate", 10,
         [&] {
             // The texture differs from the one before at each step, so no two neighbours can
             // merge and ten quads cost ten calls.
             for (int i = 0; i < 10; ++i)
                 renderer_->drawQuads(i % 2 ? a : b, v, 1, BlendFunc::kAlphaPremultiplied,
                                      ProgramKind::PositionTextureColor, nullptr);
         }},
        {"a blend change splits", 2,
         [&] {
             renderer_->drawQuads(a, v, 1, BlendFunc::kAlphaPremultiplied, ProgramKind::PositionTextureColor, nullptr);
             renderer_->drawQuads(a, v, 1, BlendFunc::kAdditive, ProgramKind::PositionTextureColor, nullptr);
         }},
        {"a scissor change splits", 2,
         [&] {
             renderer_->drawQuads(a, v, 1, BlendFunc::kAlphaPremultiplied, ProgramKind::PositionTextureColor, nullptr);
             // The scissor applies to a whole draw call, so the quad already batched has to be
             // drawn before the rectangle changes, or it would be clipped as well.
             renderer_->pushScissor(Rect(0, 0, 2, 2));
             renderer_->drawQuads(a, v, 1, BlendFunc::kAlphaPremultiplied, ProgramKind::PositionTextureColor, nullptr);
             renderer_->popScissor();
         }},
        {"more quads than 16-bit indices reach", 2,
         [&] {
             std::vector<Vertex> many;
             // Each quad has four vertices, so 20000 quads need 80000, while a 16-bit index
             // reaches 65536 vertices, or 16384 quads. One call cannot hold them, and the
             // remaining 3616 fit in a second.
             for (int i = 0; i < 20000; ++i) many.insert(many.end(), v, v + 4);
             renderer_->drawQuads(a, many.data(), 20000, BlendFunc::kAlphaPremultiplied,
                                  ProgramKind::PositionTextureColor, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        begin();
        c.draw();
        // The last batch is drawn here, so the count is complete only after this call.
        renderer_->endFrame();
        EXPECT_EQ(renderer_->drawCallsThisFrame(), c.expectedCalls);
    }
}

TEST_F(GLES2RendererTest, ATextureReleasedMidFrameStillDrawsWhatWasBatched) {
    AutoreleasePool::Scope pool;
    Texture2D* t;
    {
        // The inner pool takes away the reference held by autorelease, which leaves the retain as
        // the only one. Without this block the outer pool would keep the texture alive and the
        // release further down would not destroy it.
        AutoreleasePool::Scope inner;
        t = Texture2D::createWithImage(testpics::marker(8, 8), PixelFormat::RGBA8888);
        t->retain();
    }
    Texture2D* other = Texture2D::createWithImage(testpics::blank(4, 4), PixelFormat::RGBA8888);
    begin();
    Vertex v[4];
    quad(v, Rect(0, 0, 64, 64), Color4B());
    renderer_->drawQuads(t, v, 1, BlendFunc::kAlphaPremultiplied, ProgramKind::PositionTextureColor, nullptr);
    t->release();  // as a label does when its text changes while the frame is drawn
    quad(v, Rect(64, 64, 8, 8), Color4B());
    // Another texture forces the first batch out, at a time when the first texture's last
    // reference has already gone. The red pixel read below shows that its quad was still drawn
    // with its picture.
    renderer_->drawQuads(other, v, 1, BlendFunc::kAlphaPremultiplied, ProgramKind::PositionTextureColor, nullptr);
    Image img = frame();
    EXPECT_EQ(golden::pixelAt(img, 8, 8), Color4B(220, 0, 0, 255));
}

// A picture read from a file lives on the GPU only, once drawn: the file gives the pixels again
// to another GL context. A picture made in memory keeps its copy, having no other source.
TEST_F(GLES2RendererTest, FileTexturesKeepNoCopyOnceDrawnAndAreReadAgainForAnotherContext) {
    AutoreleasePool::Scope pool;
    engine::testing::TempDir dir;
    std::string error;
    ASSERT_TRUE(writePngFile(testpics::marker(8, 8), dir.file("m.png"), error)) << error;
    // The two ways into the cache: by path, where the file can be read again, and as a picture in
    // memory under a made-up key, which has nothing to be read from.
    Texture2D* file = TextureCache::getInstance()->addImage(dir.file("m.png"));
    Texture2D* made = TextureCache::getInstance()->addImage(testpics::marker(8, 8), "<made>");
    ASSERT_NE(file, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(file->hasPixelsInMemory()) << "loaded while a renderer is at work, it went to the GPU at once";
    EXPECT_TRUE(made->hasPixelsInMemory());

    // Both pictures side by side; the marker is red left, blue right, green on top.
    auto draw = [&](Renderer& r) {
        FrameSetup setup;
        setup.viewportWidth = setup.viewportHeight = kSize;
        setup.designSize = setup.frameSize = Size(kSize, kSize);
        r.beginFrame(setup);
        Vertex v[4];
        quad(v, Rect(0, 0, 64, 128), Color4B());
        r.drawQuads(file, v, 1, BlendFunc::kAlphaPremultiplied, ProgramKind::PositionTextureColor, nullptr);
        quad(v, Rect(64, 0, 64, 128), Color4B());
        r.drawQuads(made, v, 1, BlendFunc::kAlphaPremultiplied, ProgramKind::PositionTextureColor, nullptr);
        r.endFrame();
        Image img;
        EXPECT_TRUE(r.readPixels(img.rgba, img.width, img.height));
        return img;
    };
    auto expectMarkers = [](const Image& img) {
        // Each 8x8 marker is stretched to 64x128, so a texel is 8 pixels wide and 16 high. Height
        // 120 lies in the top row of texels, from 112 to 128, and is green; height 16 is far below
        // it, where the left and right colours show.
        for (int left : {0, 64}) {
            EXPECT_EQ(golden::pixelAt(img, left + 16, 16), Color4B(220, 0, 0, 255)) << left;
            EXPECT_EQ(golden::pixelAt(img, left + 48, 16), Color4B(0, 0, 220, 255)) << left;
            EXPECT_EQ(golden::pixelAt(img, left + 32, 120), Color4B(0, 200, 0, 255)) << left;
        }
    };
    expectMarkers(draw(*renderer_));
    EXPECT_FALSE(file->hasPixelsInMemory());
    EXPECT_TRUE(made->hasPixelsInMemory());

    // A filter change is a GL setting, not new pixels: nothing is read again.
    file->setAliasTexParameters();
    expectMarkers(draw(*renderer_));
    EXPECT_FALSE(file->hasPixelsInMemory());

    {
        // Texture names belong to the context that made them, so both pictures must be uploaded
        // again here: one from its file, the other from its kept copy. The block ends the second
        // renderer before the first draws again.
        std::unique_ptr<Renderer> second = createOffscreenRenderer(kSize, kSize, error);
        ASSERT_NE(second, nullptr) << error;
        expectMarkers(draw(*second));
        EXPECT_FALSE(file->hasPixelsInMemory());
    }

    // New pixels have no file behind them: they stay.
    file->updateWithImage(testpics::marker(8, 8), true);
    expectMarkers(draw(*renderer_));
    EXPECT_TRUE(file->hasPixelsInMemory());
}

// A file decoded ahead (on another thread) and handed to the cache is a file texture like any
// other: no copy once on the GPU, read again from the file for another context; a size that no
// file load would allow is refused there too.
TEST_F(GLES2RendererTest, PicturesDecodedAheadAreFileTextures) {
    AutoreleasePool::Scope pool;
    engine::testing::TempDir dir;
    std::string error;
    ASSERT_TRUE(writePngFile(testpics::marker(8, 8), dir.file("m.png"), error)) << error;
    // The file is written as well as passed in decoded form, because the second context below can
    // get its pixels only from the path.
    Texture2D* t = TextureCache::getInstance()->addDecodedFile(testpics::marker(8, 8), dir.file("m.png"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->sourceFile(), dir.file("m.png"));
    EXPECT_FALSE(t->hasPixelsInMemory()) << "handed over while a renderer is at work, it went to the GPU at once";
    // The same pointer must come back, so loading by name later neither decodes the file again nor
    // makes a second texture.
    EXPECT_EQ(TextureCache::getInstance()->addImage(dir.file("m.png")), t) << "cached under the file's name";
    std::unique_ptr<Renderer> second = createOffscreenRenderer(kSize, kSize, error);
    ASSERT_NE(second, nullptr) << error;
    FrameSetup setup;
    setup.viewportWidth = setup.viewportHeight = kSize;
    setup.designSize = setup.frameSize = Size(kSize, kSize);
    second->beginFrame(setup);
    Vertex v[4];
    quad(v, Rect(0, 0, 64, 128), Color4B());
    second->drawQuads(t, v, 1, BlendFunc::kAlphaPremultiplied, ProgramKind::PositionTextureColor, nullptr);
    second->endFrame();
    Image img;
    ASSERT_TRUE(second->readPixels(img.rgba, img.width, img.height));
    EXPECT_EQ(golden::pixelAt(img, 16, 16), Color4B(220, 0, 0, 255));
    EXPECT_FALSE(t->hasPixelsInMemory());

    // Only the size is set and there are no pixels behind it, so the refusal has to come from the
    // width before any pixel is touched.
    Image huge;
    huge.width = 20000;
    huge.height = 4;
    engine::testing::LogCapture log("texture", LogLevel::Error);
    EXPECT_EQ(TextureCache::getInstance()->addDecodedFile(huge, dir.file("huge.png")), nullptr);
    // The cache remembers the refused path, and the single log line shows that the refusal is
    // reported once.
    EXPECT_TRUE(TextureCache::getInstance()->wasRefused(dir.file("huge.png")));
    EXPECT_EQ(log.lines().size(), 1u);
}

// The file changed under a texture whose copy was dropped: said, and the texture draws empty.
TEST_F(GLES2RendererTest, AFileThatNoLongerGivesThePictureIsReported) {
    AutoreleasePool::Scope pool;
    engine::testing::TempDir dir;
    std::string error;
    ASSERT_TRUE(writePngFile(testpics::marker(8, 8), dir.file("m.png"), error)) << error;
    Texture2D* file = TextureCache::getInstance()->addImage(dir.file("m.png"));
    ASSERT_NE(file, nullptr);
    begin();
    Vertex v[4];
    quad(v, Rect(0, 0, 64, 64), Color4B());
    renderer_->drawQuads(file, v, 1, BlendFunc::kAlphaPremultiplied, ProgramKind::PositionTextureColor, nullptr);
    // The returned picture is not needed; the call ends the frame, so the texture has been drawn
    // before its copy is checked.
    frame();
    ASSERT_FALSE(file->hasPixelsInMemory());
    // The file is still a valid PNG but now 16x8, while the texture was made as 8x8. Reading it
    // succeeds, so only a comparison of the sizes can notice the change.
    ASSERT_TRUE(writePngFile(testpics::marker(16, 8), dir.file("m.png"), error)) << error;
    // Capturing starts after the first load and draw, so the one expected line can come only from
    // the second context's attempt to read the file.
    engine::testing::LogCapture log("texture", LogLevel::Error);
    std::unique_ptr<Renderer> second = createOffscreenRenderer(kSize, kSize, error);
    ASSERT_NE(second, nullptr) << error;
    FrameSetup setup;
    setup.viewportWidth = setup.viewportHeight = kSize;
    setup.designSize = setup.frameSize = Size(kSize, kSize);
    second->beginFrame(setup);
    second->drawQuads(file, v, 1, BlendFunc::kAlphaPremultiplied, ProgramKind::PositionTextureColor, nullptr);
    second->endFrame();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("16x8"), std::string::npos) << log.lines()[0];
}

TEST_F(GLES2RendererTest, BoardBlendsCutAndReplaceInARenderTarget) {
    AutoreleasePool::Scope pool;
    // Drawing calls take a program kind, so the name is looked up once in the registry and turned
    // into one. An unknown name gives null and not a default program.
    ProgramKind colourOnly = ShaderCache::getInstance()->programForKey("ShaderPositionColor")->kind();
    EXPECT_EQ(ShaderCache::getInstance()->programForKey("NoSuchShader"), nullptr);
    Texture2D* target = Texture2D::createRenderTarget(32, 32, PixelFormat::RGBA4444);
    ASSERT_TRUE(renderer_->pushRenderTarget(target));
    // Starts from zero alpha, so whatever alpha is read back later comes from the draws below.
    renderer_->clear(Color4F(0, 0, 0, 0));
    Vertex v[4];
    // The board picture: opaque orange everywhere.
    quad(v, Rect(0, 0, 32, 32), Color4B(250, 150, 0, 255));
    renderer_->drawQuads(nullptr, v, 1, BlendFunc::kAlphaNonPremultiplied, colourOnly, nullptr);
    // A missing cell: transparent colour with (ONE, SRC_ALPHA) leaves nothing.
    quad(v, Rect(0, 0, 16, 16), Color4B(0, 0, 0, 0));
    // The result is source * 1 + target * source alpha. With a source of (0, 0, 0, 0) that is 0 +
    // 250 * 0 = 0 for red and 0 + 255 * 0 = 0 for alpha, so the cell becomes a transparent hole
    // and not a black square.
    renderer_->drawQuads(nullptr, v, 1, BlendFunc{gl::kOne, gl::kSrcAlpha}, colourOnly, nullptr);
    // An outline bar: (ONE, ZERO) replaces whatever is there, as two indexed triangles.
    Vertex bar[4];
    quad(bar, Rect(16, 28, 16, 4), Color4B(30, 0, 0, 255));
    // The two triangles share the edge between corners 1 and 2, matching the corner order that
    // quad fills in.
    const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    renderer_->drawTriangles(nullptr, bar, 4, idx, 6, BlendFunc::kDisable, colourOnly, nullptr);
    Image img;
    // Read while the target is still pushed: after the pop the pixels would be those of the
    // 128x128 surface.
    ASSERT_TRUE(renderer_->readPixels(img.rgba, img.width, img.height));
    renderer_->popRenderTarget();
    EXPECT_EQ(golden::pixelAt(img, 4, 4), Color4B(0, 0, 0, 0));
    // The exact colour shows that the target keeps eight bits per channel although RGBA4444 was
    // asked for. Four bits hold only multiples of 17, which would turn 250 into 255 and 150 into
    // 153.
    EXPECT_EQ(golden::pixelAt(img, 20, 4), Color4B(250, 150, 0, 255));
    EXPECT_EQ(golden::pixelAt(img, 20, 30), Color4B(30, 0, 0, 255));
}

TEST_F(GLES2RendererTest, BadCallsAreRefusedAndTheFrameStaysUsable) {
    AutoreleasePool::Scope pool;
    std::string log;
    // The sink writes into the local string by reference, so the previous sink must be put back
    // before the test returns.
    LogSink previous = setLogSink([&](LogLevel, const std::string& tag, const std::string& text) {
        log += tag + ": " + text + "\n";
    });
    // The background is blue and the triangle red, so anything drawn by the refused call would
    // show in the pixel checked below.
    begin(Color4F(0, 0, 1, 1));
    Vertex v[4];
    quad(v, Rect(0, 0, 8, 8), Color4B(255, 0, 0, 255));
    // Four vertices allow indices 0 to 3. One index out of range refuses the whole call, since the
    // GPU would otherwise read past the vertices.
    const uint16_t bad[3] = {0, 1, 9};
    renderer_->drawTriangles(nullptr, v, 4, bad, 3, BlendFunc::kDisable, ProgramKind::PositionColor, nullptr);
    // A refused push leaves nothing on the stack, so no pop belongs to it.
    EXPECT_FALSE(renderer_->pushRenderTarget(nullptr));
    // Popping at depth zero must leave the depth at zero. The push that follows then makes it 1,
    // which is the number the message at the end of the frame gives.
    renderer_->popScissor();  // none pushed
    renderer_->pushScissor(Rect(0, 0, 1, 1));  // left pushed: the frame's end drops it
    Image img = frame();
    EXPECT_EQ(renderer_->scissorDepth(), 0);
    EXPECT_EQ(golden::pixelAt(img, 4, 4), Color4B(0, 0, 255, 255));
    EXPECT_NE(log.find("render: triangle index 9 out of range"), std::string::npos) << log;
    EXPECT_NE(log.find("render: scissor popped with none pushed"), std::string::npos) << log;
    EXPECT_NE(log.find("render: 1 scissor rectangles still pushed"), std::string::npos) << log;
    // Pictures larger than the context allows are refused.
    Image huge;
    // One pixel over the limit in width and a single row high keeps the buffer small. The pixels
    // are all supplied, so the size is the only ground for refusing the picture.
    huge.width = Texture2D::maxTextureSize() + 1;
    huge.height = 1;
    huge.rgba.assign(static_cast<size_t>(huge.width) * 4, 0);
    EXPECT_EQ(Texture2D::createWithImage(huge, PixelFormat::RGBA8888), nullptr);
    EXPECT_NE(log.find("texture: image"), std::string::npos) << log;
    setLogSink(previous);
}

}  // namespace
