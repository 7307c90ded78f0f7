// Golden pictures of the remaining drawing nodes: progress timers at 0, 37 and 100 %, nested
// scissor clipping, a render texture drawn into and read back, a slide transition half-way.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "tests/engine/render/GoldenImage.h"
#include "tests/engine/render/TestPictures.h"

using namespace engine;

namespace {

// Clips its children to a rectangle of its own space, intersected with the enclosing clip.
class ClipNode : public Node {
public:
    // The outer rectangle is copied, so the caller's need not outlive the call. Null stands for no
    // enclosing clip: the huge rectangle, -1e6 to 1e6 on both axes, leaves the intersection in
    // visit unchanged. The node is autoreleased, so a pool must be open and a parent must take it
    // before that pool closes.
    static ClipNode* create(const Rect& r, const Rect* outer) {
        auto* n = new ClipNode();
        n->rect_ = r;
        n->outer_ = outer ? *outer : Rect(-1e6f, -1e6f, 2e6f, 2e6f);
        n->autorelease();
        return n;
    }
    // The node's own rectangle is carried into world space before it is cut with outer_, so outer_
    // has to be given in world units while rect_ is in local ones. Push and pop enclose
    // Node::visit, which confines the whole subtree to the clip and leaves the scissor stack as it
    // was found. The base visit receives parentToWorld, not the product computed here.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool dirty) override {
        const AffineTransform world = parentToWorld * nodeToParentTransform();
        renderer.pushScissor(world.apply(rect_).intersection(outer_));
        Node::visit(renderer, parentToWorld, dirty);
        renderer.popScissor();
    }
    Rect rect_, outer_;
};

class DrawingGolden : public golden::OffscreenSuite {
protected:
    // The director is a singleton, so it is destroyed after each test to keep its scenes, view
    // size and renderer out of the next one. The offscreen renderer stays, as it belongs to the
    // suite.
    void TearDown() override {
        Director::destroyInstance();
    }
    Texture2D* square(int size) {
        // Four quadrants: red bottom-left... the marker picture is enough to see orientation.
        return Texture2D::createWithImage(testpics::marker(size, size), PixelFormat::RGBA8888);
    }
};

// The picture is a 3 by 3 grid. Columns are the percentages 0, 37 and 100 centred at x = 22, 64
// and 106; rows are a radial timer, a bar and a reversed radial timer centred at y = 96, 56 and
// 18. Each picture is 32 wide, so neighbouring columns keep 10 units of background between them.
TEST_F(DrawingGolden, ProgressTimersAtZeroThirtySevenAndFullPercent) {
    AutoreleasePool::Scope pool;
    Node* root = LayerColor::create(Color4B(40, 40, 40, 255), 128, 128);
    Texture2D* tex = square(32);
    const float percents[] = {0, 37, 100};
    for (int i = 0; i < 3; ++i) {
        auto* radial = ProgressTimer::create(Sprite::createWithTexture(tex));
        radial->setPercentage(percents[i]);
        radial->setPosition(Vec2(22.0f + 42.0f * static_cast<float>(i), 96));
        root->addChild(radial);
        auto* bar = ProgressTimer::create(Sprite::createWithTexture(tex));
        bar->setType(ProgressTimer::Type::Bar);
        // Midpoint x = 0 pins the bar to its left edge, and the change rate (1, 0) lets it grow in
        // x while it keeps its full height.
        bar->setMidpoint(Vec2(0, 0.5f));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setPercentage(percents[i]);
        bar->setPosition(Vec2(22.0f + 42.0f * static_cast<float>(i), 56));
        root->addChild(bar);
        auto* back = ProgressTimer::create(Sprite::createWithTexture(tex));
        back->setReverseDirection(true);
        back->setPercentage(percents[i]);
        back->setPosition(Vec2(22.0f + 42.0f * static_cast<float>(i), 18));
        root->addChild(back);
    }
    Image img = golden::renderFrame(*renderer_, root, kSize, kSize);
    const Color4B grey(40, 40, 40, 255);
    // 0 %: nothing over the background.
    EXPECT_EQ(golden::pixelAt(img, 22, 96), grey);
    // The bar's left edge is at 22 - 16 = 6, so x = 10 is where a bar filling from the left would
    // show first.
    EXPECT_EQ(golden::pixelAt(img, 10, 56), grey);
    // 37 % radial: the right-hand quarter below three o'clock is drawn, the left half is not.
    EXPECT_NE(golden::pixelAt(img, 64 + 10, 96 - 4), grey);
    // 37 % is a sweep of about 133 degrees from twelve o'clock. The offset (10, -4) lies near 112
    // degrees and is covered; (-10, -4) lies near 248 degrees and is not.
    EXPECT_EQ(golden::pixelAt(img, 64 - 10, 96 - 4), grey);
    // Reversed, the sweep runs the other way.
    EXPECT_NE(golden::pixelAt(img, 64 - 10, 18 - 4), grey);
    // The same two offsets swap roles here, since the angles are now counted anticlockwise.
    EXPECT_EQ(golden::pixelAt(img, 64 + 10, 18 - 4), grey);
    // 37 % bar from the left: 11.8 of 32 units.
    EXPECT_NE(golden::pixelAt(img, 64 - 16 + 10, 52), grey);
    // The middle bar starts at x = 48 and ends near 59.8, so 58 is inside and 61 is outside.
    EXPECT_EQ(golden::pixelAt(img, 64 - 16 + 13, 52), grey);
    // 100 %: the whole picture.
    EXPECT_NE(golden::pixelAt(img, 106 - 14, 96 - 14), grey);
    // Offsets of 14 from the centre are 2 units inside the corners of a 32-unit picture.
    EXPECT_NE(golden::pixelAt(img, 106 + 14, 56 + 14), grey);
    EXPECT_TRUE(golden::matchesGolden(img, "progress_timers"));

    // Percentages outside 0..100 are clamped.
    auto* p = ProgressTimer::create(Sprite::createWithTexture(tex));
    p->setPercentage(150);
    EXPECT_EQ(p->getPercentage(), 100);
    p->setPercentage(-3);
    EXPECT_EQ(p->getPercentage(), 0);
    // A timer without a sprite is refused with null.
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
}

// The outer clip covers 16 to 80 and the inner one 48 to 112 on both axes, so red may appear from
// 48 to 80 alone.
TEST_F(DrawingGolden, NestedScissorsClipToTheirIntersection) {
    AutoreleasePool::Scope pool;
    Node* root = LayerColor::create(Color4B(0, 0, 0, 255), 128, 128);
    Rect outerRect(16, 16, 64, 64);
    auto* outer = ClipNode::create(outerRect, nullptr);
    root->addChild(outer);
    outer->addChild(LayerColor::create(Color4B(0, 0, 255, 255), 128, 128));
    // Both clip nodes sit at the origin, so outerRect has the same numbers in local and in world
    // units and can serve as the inner node's enclosing clip.
    auto* inner = ClipNode::create(Rect(48, 48, 64, 64), &outerRect);
    outer->addChild(inner);
    inner->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 128, 128));
    // After the clips are popped, drawing is whole again.
    auto* after = LayerColor::create(Color4B(0, 255, 0, 255), 8, 8);
    after->setPosition(Vec2(120, 0));
    root->addChild(after);
    Image img = golden::renderFrame(*renderer_, root, kSize, kSize);
    EXPECT_EQ(golden::pixelAt(img, 8, 8), Color4B(0, 0, 0, 255));
    EXPECT_EQ(golden::pixelAt(img, 20, 20), Color4B(0, 0, 255, 255));
    EXPECT_EQ(golden::pixelAt(img, 60, 60), Color4B(255, 0, 0, 255));
    // 79 is just inside the shared edge at 80 and 81 just outside. The points (81, 60) and (100,
    // 100) lie in the inner node's own rectangle, so red there would mean that the outer clip was
    // lost.
    EXPECT_EQ(golden::pixelAt(img, 79, 79), Color4B(255, 0, 0, 255));
    EXPECT_EQ(golden::pixelAt(img, 81, 60), Color4B(0, 0, 0, 255));
    EXPECT_EQ(golden::pixelAt(img, 100, 100), Color4B(0, 0, 0, 255));
    // This corner is outside both clips, so green shows here only if the scissor was really
    // lifted.
    EXPECT_EQ(golden::pixelAt(img, 124, 4), Color4B(0, 255, 0, 255));
    EXPECT_EQ(renderer_->scissorDepth(), 0);
    EXPECT_TRUE(golden::matchesGolden(img, "scissor_nested"));
}

TEST_F(DrawingGolden, ARenderTextureIsDrawnIntoShownAndReadBack) {
    AutoreleasePool::Scope pool;
    // The render texture calls below take no renderer, so the director is given the suite's one
    // first.
    Director::getInstance()->setRenderer(renderer_);
    RenderTexture* rt = RenderTexture::create(64, 64, PixelFormat::RGBA4444);
    ASSERT_NE(rt, nullptr);
    ASSERT_TRUE(rt->beginWithClear(0, 0, 1, 1));
    auto* red = LayerColor::create(Color4B(255, 0, 0, 255), 32, 32);
    rt->render(red);
    auto* pic = Sprite::createWithTexture(square(16));
    pic->setPosition(Vec2(48, 48));
    rt->render(pic);
    // Cutting a hole with (ZERO, SRC_ALPHA) and transparent colour, as board drawing does.
    auto* hole = LayerColor::create(Color4B(0, 0, 0, 0), 8, 8);
    // The result is source * 0 + destination * source alpha. With alpha 0 the blue (0, 0, 255,
    // 255) under the square becomes (0, 0, 0, 0), alpha included, where ordinary blending would
    // leave it untouched.
    hole->setBlendFunc(BlendFunc{gl::kZero, gl::kSrcAlpha});
    hole->setPosition(Vec2(40, 8));
    rt->render(hole);
    rt->end();
    EXPECT_EQ(renderer_->renderTargetDepth(), 0);

    Image back;
    ASSERT_TRUE(rt->newImage(back));
    ASSERT_EQ(back.width, 64);
    // Top row first: the red square is at the bottom-left.
    auto px = [&](int x, int yFromBottom) { return golden::pixelAt(back, x, yFromBottom); };
    EXPECT_EQ(px(4, 4), Color4B(255, 0, 0, 255));
    EXPECT_EQ(px(60, 4), Color4B(0, 0, 255, 255));
    // The hole covers x 40 to 48 and y 8 to 16, and this is its middle.
    EXPECT_EQ(px(44, 12), Color4B(0, 0, 0, 0));
    EXPECT_EQ(px(44, 55), Color4B(0, 200, 0, 255));  // the picture's green top band
    EXPECT_EQ(px(40, 55), Color4B(255, 255, 255, 255));  // and its top-left corner

    Node* root = LayerColor::create(Color4B(255, 255, 255, 255), 128, 128);
    // Centred at 64, the 64-unit texture begins at 32, so its pixel (x, y) lands at (32 + x, 32 +
    // y).
    rt->setPosition(Vec2(64, 64));
    root->addChild(rt);
    Image img = golden::renderFrame(*renderer_, root, kSize, kSize);
    EXPECT_EQ(golden::pixelAt(img, 32 + 4, 32 + 4), Color4B(255, 0, 0, 255));
    EXPECT_EQ(golden::pixelAt(img, 32 + 44, 32 + 12), Color4B(255, 255, 255, 255));  // the hole shows the page
    EXPECT_TRUE(golden::matchesGolden(img, "render_texture"));

    std::string error;
    Image shot;
    // With no renderer a capture has to report failure through its return value.
    Director::getInstance()->setRenderer(nullptr);
    EXPECT_FALSE(captureScreen(shot, error));
}

TEST_F(DrawingGolden, ASlideTransitionHalfWayShowsBothScenes) {
    AutoreleasePool::Scope pool;
    Director* d = Director::getInstance();
    d->getOpenGLView()->setFrameSize(Size(128, 128));
    // Frame and design size are equal, so one design unit is one pixel.
    d->getOpenGLView()->setDesignResolutionSize(128, 128, ResolutionPolicy::NoBorder);
    d->setRenderer(renderer_);
    Scene* a = Scene::create();
    a->addChild(LayerColor::create(Color4B(200, 50, 50, 255), 128, 128));
    auto* mark = LayerColor::create(Color4B(255, 255, 255, 255), 16, 16);
    mark->setPosition(Vec2(8, 8));
    a->addChild(mark);
    d->runWithScene(a);
    // One frame runs first so that scene a is on stage before it is replaced.
    d->mainLoop(1.0f / 60);
    Scene* b = Scene::create();
    b->addChild(LayerColor::create(Color4B(50, 50, 200, 255), 128, 128));
    auto* markB = LayerColor::create(Color4B(255, 255, 0, 255), 16, 16);
    markB->setPosition(Vec2(104, 104));
    b->addChild(markB);
    auto* t = TransitionSlideInL::create(1.0f, b);
    d->replaceScene(t);
    // 31 steps of 1/60 s are about 0.52 s of the 1 s slide, one step more than half.
    for (int i = 0; i < 31; ++i) d->mainLoop(1.0f / 60);
    // The incoming scene comes from the left; half-way its right edge is past the middle.
    float edge = b->getPositionX() + 128;
    ASSERT_GT(edge, 64);
    ASSERT_LT(edge, 128);
    Image img;
    ASSERT_TRUE(renderer_->readPixels(img.rgba, img.width, img.height));
    int e = static_cast<int>(edge);
    // Three pixels to either side keep clear of rounding at the seam, and row 64 crosses neither
    // of the 16-unit marks.
    EXPECT_EQ(golden::pixelAt(img, e - 3, 64), Color4B(50, 50, 200, 255));
    EXPECT_EQ(golden::pixelAt(img, e + 3, 64), Color4B(200, 50, 50, 255));
    EXPECT_TRUE(golden::matchesGolden(img, "slide_half_way"));

    // A screen capture is the same frame drawn again.
    Image shot;
    std::string error;
    ASSERT_TRUE(captureScreen(shot, error)) << error;
    // The comparison is exact, without the golden tolerance, so a capture must not move the
    // transition on.
    EXPECT_TRUE(shot.rgba == img.rgba);
    d->setRenderer(nullptr);
}

}  // namespace
