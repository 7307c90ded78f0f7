// Sprites drawn for real: plain, rotated and trimmed frames on their anchors, flips, tint and
// opacity, compared with golden pictures.
#include <gtest/gtest.h>

#include <functional>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "tests/engine/render/GoldenImage.h"
#include "tests/engine/render/TestPictures.h"

using namespace engine;

namespace {

class SpriteGolden : public golden::OffscreenSuite {
protected:
    void TearDown() override { Director::destroyInstance(); }

    // An atlas holding the 24x16 marker as stored plainly at (0,0) and turned at (32,0).
    Texture2D* atlas(PixelFormat format = PixelFormat::RGBA8888) {
        Image a = testpics::blank(64, 32);
        Image m = testpics::marker(24, 16);
        testpics::blit(a, m, 0, 0, false);
        testpics::blit(a, m, 32, 0, true);
        return Texture2D::createWithImage(a, format);
    }

    Node* dot(Node* parent, Vec2 at) {
        auto* d = LayerColor::create(Color4B(255, 255, 0, 255), 2, 2);
        d->setPosition(at - Vec2(1, 1));
        parent->addChild(d, 10);
        return d;
    }
};

TEST_F(SpriteGolden, PlainRotatedAndTrimmedFramesSitOnTheirAnchors) {
    AutoreleasePool::Scope pool;
    Texture2D* tex = atlas();
    Node* root = LayerColor::create(Color4B(60, 60, 60, 255), 128, 128);

    // Row 1: the plain frame and the rotated copy must look the same.
    auto* plain = Sprite::createWithSpriteFrame(SpriteFrame::create(tex, Rect(0, 0, 24, 16)));
    plain->setPosition(Vec2(20, 110));
    root->addChild(plain);
    dot(root, plain->getPosition());
    auto* turned =
        Sprite::createWithSpriteFrame(SpriteFrame::create(tex, Rect(32, 0, 24, 16), true, Vec2(), Size(24, 16)));
    turned->setPosition(Vec2(60, 110));
    root->addChild(turned);
    dot(root, turned->getPosition());

    // Row 2: a trimmed frame (24x16 picture in a 40x40 canvas, moved right 5 and down 6),
    // anchored at its bottom-left and at its top-right corner: the canvas, not the picture,
    // is what the anchor refers to.
    for (int i = 0; i < 2; ++i) {
        auto* trimmed = Sprite::createWithSpriteFrame(
            SpriteFrame::create(tex, Rect(32, 0, 24, 16), true, Vec2(5, -6), Size(40, 40)));
        trimmed->setAnchorPoint(i == 0 ? Vec2(0, 0) : Vec2(1, 1));
        trimmed->setPosition(i == 0 ? Vec2(10, 40) : Vec2(118, 90));
        root->addChild(trimmed);
        dot(root, trimmed->getPosition());
        auto* canvas = LayerColor::create(Color4B(255, 255, 255, 40), 40, 40);
        canvas->setPosition(trimmed->getPosition() - Vec2(40 * trimmed->getAnchorPoint().x, 40 * trimmed->getAnchorPoint().y));
        root->addChild(canvas, -1);
    }

    // Row 3: flipped in x, rotated 90 degrees, tinted at half opacity.
    auto* flipped = Sprite::createWithTexture(tex, Rect(0, 0, 24, 16));
    flipped->setFlippedX(true);
    flipped->setPosition(Vec2(20, 12));
    root->addChild(flipped);
    auto* spun = Sprite::createWithTexture(tex, Rect(0, 0, 24, 16));
    spun->setRotation(90);
    spun->setPosition(Vec2(64, 16));
    root->addChild(spun);
    auto* faded = Sprite::createWithTexture(tex, Rect(0, 0, 24, 16));
    faded->setColor(Color3B(255, 255, 0));
    faded->setOpacity(128);
    faded->setPosition(Vec2(104, 12));
    root->addChild(faded);

    Image img = golden::renderFrame(*renderer_, root, kSize, kSize);
    // The plain and the rotated frame draw the same pixels.
    for (int y = 102; y < 118; ++y) {
        for (int x = 8; x < 32; ++x) {
            ASSERT_EQ(golden::pixelAt(img, x, y), golden::pixelAt(img, x + 40, y)) << x << "," << y;
        }
    }
    // The top-left corner of the plain picture is white and green is on top.
    EXPECT_EQ(golden::pixelAt(img, 8, 117), Color4B(255, 255, 255, 255));
    EXPECT_EQ(golden::pixelAt(img, 20, 116).g, 200);
    // Trimmed, anchor (0,0) at (10,40): picture centre = canvas centre (30,60) + (5,-6).
    EXPECT_EQ(golden::pixelAt(img, 35 - 6, 54), Color4B(220, 0, 0, 255));
    EXPECT_EQ(golden::pixelAt(img, 35 + 6, 54), Color4B(0, 0, 220, 255));
    EXPECT_TRUE(golden::matchesGolden(img, "sprite_frames"));
}

TEST_F(SpriteGolden, SixteenBitFormatsKeepTheirColoursClose) {
    AutoreleasePool::Scope pool;
    const PixelFormat formats[] = {PixelFormat::RGBA8888, PixelFormat::RGBA4444, PixelFormat::RGB565,
                                   PixelFormat::RGB5A1};
    Node* root = Node::create();
    for (int i = 0; i < 4; ++i) {
        auto* s = Sprite::createWithTexture(atlas(formats[i]), Rect(0, 0, 24, 16));
        s->setPosition(Vec2(20.0f + 28.0f * static_cast<float>(i), 64));
        root->addChild(s);
    }
    Image img = golden::renderFrame(*renderer_, root, kSize, kSize);
    for (int i = 0; i < 4; ++i) {
        Color4B red = golden::pixelAt(img, 20 + 28 * i - 6, 60);
        Color4B blue = golden::pixelAt(img, 20 + 28 * i + 6, 60);
        EXPECT_NEAR(red.r, 220, 12) << pixelFormatName(formats[i]);
        EXPECT_NEAR(blue.b, 220, 12) << pixelFormatName(formats[i]);
        EXPECT_LE(red.g + red.b + blue.r + blue.g, 0) << pixelFormatName(formats[i]);
    }
    EXPECT_TRUE(golden::matchesGolden(img, "sprite_formats"));
}

// A sprite keeps its corners and texture coordinates between draws: after any change made
// once it has been drawn, it must draw what a fresh sprite set up the same way draws.
TEST_F(SpriteGolden, ChangesAfterADrawShowInTheNextDraw) {
    AutoreleasePool::Scope pool;
    Texture2D* tex = atlas();
    Texture2D* wide = Texture2D::createWithImage(testpics::blank(128, 32), PixelFormat::RGBA8888);
    SpriteFrame* plain = SpriteFrame::create(tex, Rect(0, 0, 24, 16));
    SpriteFrame* trimmed = SpriteFrame::create(tex, Rect(32, 0, 24, 16), true, Vec2(5, -6), Size(40, 40));
    struct Case {
        const char* what;
        std::function<void(Sprite*)> change;
    } cases[] = {
        {"flipped across", [](Sprite* s) { s->setFlippedX(true); }},
        {"flipped upside down", [](Sprite* s) { s->setFlippedY(true); }},
        {"flip set to what it was", [](Sprite* s) { s->setFlippedX(false); }},
        {"another rectangle", [](Sprite* s) { s->setTextureRect(Rect(4, 2, 10, 12)); }},
        {"a turned, trimmed frame", [trimmed](Sprite* s) { s->setSpriteFrame(trimmed); }},
        {"a texture of another size", [wide](Sprite* s) { s->setTexture(wide); }},
        {"a tint and opacity", [](Sprite* s) {
             s->setColor(Color3B(10, 200, 30));
             s->setOpacity(128);
         }},
    };
    auto drawn = [](Sprite* s) {
        NullRenderer r;
        r.beginFrame(FrameSetup());
        s->visit(r, AffineTransform::identity(), false);
        return r.records();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite* used = Sprite::createWithSpriteFrame(plain);
        ASSERT_EQ(drawn(used).size(), 1u);
        c.change(used);
        Sprite* fresh = Sprite::createWithSpriteFrame(plain);
        c.change(fresh);
        Vertex a[4], b[4];
        ASSERT_TRUE(used->getLocalQuad(a));
        ASSERT_TRUE(fresh->getLocalQuad(b));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(a[i].pos, b[i].pos) << "corner " << i;
            EXPECT_EQ(a[i].u, b[i].u) << "corner " << i;
            EXPECT_EQ(a[i].v, b[i].v) << "corner " << i;
            EXPECT_EQ(a[i].color, b[i].color) << "corner " << i;
        }
        const auto ra = drawn(used), rb = drawn(fresh);
        ASSERT_EQ(ra.size(), 1u);
        ASSERT_EQ(rb.size(), 1u);
        EXPECT_EQ(ra[0].firstQuadBounds, rb[0].firstQuadBounds);
        EXPECT_EQ(ra[0].texture, rb[0].texture);
    }
}

}  // namespace
