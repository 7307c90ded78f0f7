/*
 * Shows the engine's drawing features as a ring of scenes, each made afresh when it is needed. The
 * app callback sets up the director and runs page 0; from there a tap on the page's touch layer
 * builds the following page and slides it in. The page builders start from a common frame with
 * title and hint, then add their own nodes, and motion comes from repeating actions or scheduled
 * callbacks. Pictures made in code are shared between pages through the texture cache under fixed
 * keys, while resources that cannot be loaded are replaced by a note or left out.
 */
#include "Gallery.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

#include "engine/actions/ProgressTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateTo.h"
#include "engine/core/Director.h"
#include "engine/io/formats/SpriteSheetData.h"
#include "engine/render/ResourceFiles.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Transition.h"

namespace engine {

namespace {

constexpr float kW = 768, kH = 1280;
// Indexed by page number, so the order has to match the cases in createPage. The titles also end
// up in the scene names that pageName builds.
const char* kTitles[GalleryApp::kPageCount] = {"Sprites", "Sheets", "Labels", "Particles", "Progress",
                                               "RenderTexture", "Clipping", "Transitions"};

// --- pictures made in code ----------------------------------------------------------------

Image blankImage(int w, int h) {
    Image img;
    img.width = w;
    img.height = h;
    // Four bytes per pixel, all zero, so whatever is not painted later stays fully transparent.
    // The casts make the product a size_t before it can overflow an int.
    img.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    return img;
}

// Pixels lie row after row without padding. In the 256 wide atlas, (100, 0) starts at byte 400 and
// (0, 1) at byte 1024. The caller must keep x and y inside the image, as no range is tested here.
void put(Image& img, int x, int y, Color4B c) {
    uint8_t* p = &img.rgba[(static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// A fruit-like badge w x h: a red body, a green leaf band on top, a white corner mark.
Color4B badgePixel(int x, int y, int w, int h) {
    // The order of the tests matters: the white mark overlaps the green band and has to win there.
    // Being in one corner only, it shows which way a flipped or turned copy faces.
    if (x < 3 && y < 3) return {255, 255, 255, 255};
    if (y < h / 4) return {40, 170, 60, 255};
    // For 80x60 the ellipse is centred on (40, 36) with half axes 40 and about 24.5. Its top would
    // reach y 11.5, but the band has already claimed rows 0 to 14. Pixels outside the ellipse
    // become orange.
    float cx = static_cast<float>(x) - static_cast<float>(w) / 2, cy = static_cast<float>(y) - static_cast<float>(h) * 0.6f;
    bool inside = cx * cx / (static_cast<float>(w * w) / 4) + cy * cy / (static_cast<float>(h * h) / 6) < 1;
    return inside ? Color4B(220, 40, 50, 255) : Color4B(250, 160, 40, 255);
}

// An atlas with the badge stored plainly at (0,0) and turned clockwise at (100,0), as packers do.
Texture2D* galleryAtlas() {
    const std::string key = "<gallery-atlas>";
    // The pixels are painted only when the cache has no texture under this key, so pages that come
    // round again reuse the same one.
    if (Texture2D* t = TextureCache::getInstance()->getTextureForKey(key)) return t;
    const int w = 80, h = 60;
    Image a = blankImage(256, 128);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color4B c = badgePixel(x, y, w, h);
            put(a, x, y, c);
            // A clockwise quarter turn: the row becomes the column, counted from the right. The
            // top left pixel (0, 0) goes to (159, 0) and the bottom left (0, 59) to (100, 0). The
            // turned copy fills columns 100 to 159 and rows 0 to 79, clear of the plain one.
            put(a, 100 + (h - 1 - y), x, c);
        }
    }
    return TextureCache::getInstance()->addImage(a, key);
}

// A soft round dot for particles.
Texture2D* dotTexture() {
    const std::string key = "<gallery-dot>";
    if (Texture2D* t = TextureCache::getInstance()->getTextureForKey(key)) return t;
    Image d = blankImage(32, 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // 15.5 is the middle of pixels 0 to 31, and dividing by 16 makes r reach 1 at the rim.
            // The corners come out near 1.37 and are therefore empty.
            float r = std::hypot(static_cast<float>(x) - 15.5f, static_cast<float>(y) - 15.5f) / 16.0f;
            // Squaring makes the edge fade out softly: halfway out, at r 0.5, alpha is 0.25,
            // stored as 63. Colour stays white throughout so that the particle colours alone
            // decide the tint.
            float a = r >= 1 ? 0 : (1 - r) * (1 - r);
            put(d, x, y, Color4B(255, 255, 255, static_cast<uint8_t>(a * 255)));
        }
    }
    return TextureCache::getInstance()->addImage(d, key);
}

// Adds the label above the page's pictures and returns it, or gives null and adds nothing when no
// label can be made. The page builders ignore the result, so a page still appears without its
// text.
Label* text(Node* parent, const std::string& s, float size, Vec2 at, Color3B color = Color3B(60, 40, 30)) {
    Label* l = Label::create(s, "Arial", size);
    if (!l) return nullptr;
    l->setColor(color);
    l->setPosition(at);
    parent->addChild(l, 50);
    return l;
}

void dot(Node* parent, Vec2 at) {
    auto* d = LayerColor::create(Color4B(20, 20, 20, 255), 8, 8);
    // The square is placed by its lower left corner; stepping back half of its 8 units centres it
    // on the point.
    d->setPosition(at - Vec2(4, 4));
    parent->addChild(d, 40);
}

// The page frame: background, title, hint, and a layer that turns a tap into "next page".
class PageLayer : public Layer {
public:
    static PageLayer* create(int index) {
        auto* p = new PageLayer();
        p->index_ = index;
        p->init();
        p->setTouchEnabled(true);
        p->autorelease();
        return p;
    }
    // Claiming the touch is what brings the matching onTouchEnded, where the page changes.
    bool onTouchBegan(Touch*) override { return true; }
    void onTouchEnded(Touch*) override {
        Director* d = Director::getInstance();
        // A tap is dropped while a scene change is pending or a slide is still running. Otherwise
        // a quick second tap would replace the transition itself before it had handed over.
        if (d->getNextScene() || dynamic_cast<TransitionScene*>(d->getRunningScene())) return;
        int next = (index_ + 1) % GalleryApp::kPageCount;
        Scene* page = GalleryApp::createPage(next);
        const TransitionSlideIn::Edge edges[4] = {TransitionSlideIn::Edge::Right, TransitionSlideIn::Edge::Left,
                                                  TransitionSlideIn::Edge::Top, TransitionSlideIn::Edge::Bottom};
        // The edge depends on the page being left: page 0 brings the next one in from the right, 1
        // from the left, 2 from the top, 3 from the bottom, and page 4 starts again at the right.
        d->replaceScene(TransitionSlideIn::create(0.5f, page, edges[index_ % 4]));
    }
    const char* className() const override { return "GalleryPage"; }

private:
    int index_ = 0;
};

Scene* framePage(int index, Color4B background) {
    Scene* s = Scene::create();
    s->setName(GalleryApp::pageName(index));
    s->addChild(LayerColor::create(background, kW, kH), -100);
    s->addChild(PageLayer::create(index), 100);
    // The sum runs from 0 to 765. The particle page's 20 + 24 + 40 = 84 counts as dark and gets a
    // light title; the pale pages are far above 300.
    const bool dark = background.r + background.g + background.b < 300;
    text(s, std::to_string(index + 1) + "/" + std::to_string(GalleryApp::kPageCount) + "  " + kTitles[index], 48,
         Vec2(kW / 2, kH - 70), dark ? Color3B(240, 240, 240) : Color3B(60, 40, 30));
    text(s, "tap for the next page", 24, Vec2(kW / 2, 40), Color3B(120, 100, 90));
    return s;
}

// --- pages --------------------------------------------------------------------------------

Scene* spritesPage(int index) {
    Scene* s = framePage(index, Color4B(250, 240, 214, 255));
    Texture2D* atlas = galleryAtlas();
    // The same picture stored plainly and turned in the atlas.
    auto* plain = Sprite::createWithSpriteFrame(SpriteFrame::create(atlas, Rect(0, 0, 80, 60)));
    plain->setPosition(Vec2(200, 1000));
    s->addChild(plain);
    // The rectangle carries the size of the upright picture, 80x60, although the turned copy
    // covers 60x80 in the atlas. The flag tells the frame to swap the sides and turn the picture
    // back, so both sprites should look alike.
    auto* turned = Sprite::createWithSpriteFrame(SpriteFrame::create(atlas, Rect(100, 0, 80, 60), true, Vec2(), Size(80, 60)));
    turned->setPosition(Vec2(400, 1000));
    s->addChild(turned);
    text(s, "plain / rotated in the sheet", 24, Vec2(300, 940));
    // A trimmed frame: 80x60 picture in a 200x200 canvas, offset (40, -30); anchors at corners.
    const Vec2 anchors[3] = {Vec2(0, 0), Vec2(0.5f, 0.5f), Vec2(1, 1)};
    for (int i = 0; i < 3; ++i) {
        auto* t = Sprite::createWithSpriteFrame(SpriteFrame::create(atlas, Rect(100, 0, 80, 60), true, Vec2(40, -30),
                                                                    Size(200, 200)));
        t->setAnchorPoint(anchors[i]);
        Vec2 at(140.0f + 240.0f * static_cast<float>(i), 640);
        t->setPosition(at);
        s->addChild(t);
        auto* canvas = LayerColor::create(Color4B(0, 0, 0, 30), 200, 200);
        // Undoes the anchor to find the canvas's lower left corner. For the middle sprite at (380,
        // 640) with anchor (0.5, 0.5) that is (280, 540), so the shade shows the full canvas and
        // the dot its anchor point.
        canvas->setPosition(at - Vec2(200 * anchors[i].x, 200 * anchors[i].y));
        s->addChild(canvas, -1);
        dot(s, at);
    }
    text(s, "trimmed frames on anchors (0,0) (0.5,0.5) (1,1)", 24, Vec2(kW / 2, 500));
    // Flips, tint, opacity, a spinning sprite.
    const char* labels[4] = {"flip x", "flip y", "tint", "spin"};
    for (int i = 0; i < 4; ++i) {
        auto* sp = Sprite::createWithTexture(atlas, Rect(0, 0, 80, 60));
        sp->setPosition(Vec2(120.0f + 175.0f * static_cast<float>(i), 300));
        if (i == 0) sp->setFlippedX(true);
        if (i == 1) sp->setFlippedY(true);
        if (i == 2) {
            sp->setColor(Color3B(120, 160, 255));
            sp->setOpacity(160);
        }
        if (i == 3) sp->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
        s->addChild(sp);
        text(s, labels[i], 24, Vec2(120.0f + 175.0f * static_cast<float>(i), 230));
    }
    return s;
}

// The first frames of a shipped sheet, each on its own canvas scaled into a cell: trimmed
// pictures land where the artist put them on the canvas.
Scene* sheetsPage(int index) {
    Scene* s = framePage(index, Color4B(242, 238, 230, 255));
    const char* sheet = "p1.plist";
    std::vector<uint8_t> bytes;
    SpriteSheetData data;
    // The sheet is read here for its format and frame order, and loaded through the cache so that
    // sprites can be made by frame name. If any of the three steps fails, the page shows a note
    // instead of frames.
    if (!readResourceFile(sheet, bytes) || !SpriteSheetData::parse(bytes.data(), bytes.size(), data, sheet) ||
        !SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet)) {
        text(s, "(no sprite sheet p1.plist under the resource root)", 24, Vec2(kW / 2, 640));
        return s;
    }
    text(s, std::string(sheet) + ": format " + std::to_string(data.format) + ", " + std::to_string(data.frames.size()) +
                 " frames on their canvases",
         24, Vec2(kW / 2, 1130));
    const int columns = 4, rows = 3;
    const float cellW = 170, cellH = 300;
    // At most twelve cells are filled, and a shorter sheet ends the loop early.
    for (int i = 0; i < columns * rows && i < static_cast<int>(data.frames.size()); ++i) {
        const FrameDef& f = data.frames[static_cast<size_t>(i)];
        Sprite* sp = Sprite::createWithSpriteFrameName(f.name);
        // A frame without a sprite leaves its cell empty; the later ones keep their places because
        // the position follows i.
        if (!sp) continue;
        Size canvas = sp->getContentSize();
        // The smaller ratio keeps the whole canvas inside the cell, with 40 units of height left
        // for the name. A 200x200 canvas gives min(0.85, 1.3) = 0.85.
        float scale = std::min(cellW / canvas.width, (cellH - 40) / canvas.height);
        // Cells fill from left to right and then downwards. Column centres run from x 109 to 649
        // in steps of 180, row centres from y 930 to 310 in steps of 310.
        Vec2 centre(24 + cellW / 2 + (cellW + 10) * static_cast<float>(i % columns),
                    1080 - cellH / 2 - (cellH + 10) * static_cast<float>(i / columns));
        sp->setScale(scale);
        // Raised by 20, a picture of the full 260 height spans from 110 below the centre to 150
        // above it, leaving the bottom 40 units to the name.
        sp->setPosition(centre + Vec2(0, 20));
        s->addChild(sp);
        auto* back = LayerColor::create(Color4B(0, 0, 0, 25), canvas.width * scale, canvas.height * scale);
        back->setPosition(centre + Vec2(-canvas.width * scale / 2, 20 - canvas.height * scale / 2));
        s->addChild(back, -1);
        text(s, f.name + (f.rotated ? " (rotated)" : ""), 18, centre + Vec2(0, -cellH / 2 + 12));
    }
    return s;
}

Scene* labelsPage(int index) {
    Scene* s = framePage(index, Color4B(236, 244, 250, 255));
    text(s, "TrueType: Berrywick 浆果小镇 你好！", 36, Vec2(kW / 2, 1080), Color3B(200, 40, 60));
    const TextHAlignment aligns[3] = {TextHAlignment::Left, TextHAlignment::Center, TextHAlignment::Right};
    const char* names[3] = {"left", "centre", "right"};
    for (int i = 0; i < 3; ++i) {
        // Height 0 leaves the box open downwards: the text wraps at 220 and its content height
        // then tells how tall the shade behind it has to be.
        Label* l = Label::create(std::string(names[i]) + ": a label that wraps inside its box of 220 units",
                                 "Arial", 26, Size(220, 0), aligns[i]);
        if (!l) continue;
        l->setColor(Color3B(30, 50, 90));
        l->setAnchorPoint(Vec2(0.5f, 1));
        l->setPosition(Vec2(134.0f + 250.0f * static_cast<float>(i), 1000));
        s->addChild(l);
        auto* box = LayerColor::create(Color4B(30, 50, 90, 30), 220, l->getContentSize().height);
        // The label hangs from its top centre, so the shade starts half a width to the left and
        // one text height below y 1000.
        box->setPosition(Vec2(l->getPositionX() - 110, 1000 - l->getContentSize().height));
        s->addChild(box, -1);
    }
    // The two fonts are handled apart: without the large one the page shows a note and never tries
    // the small one, while a missing small one is just skipped.
    if (LabelBMFont* b = LabelBMFont::create("Level 12  3/5  +4", "font/d-64.fnt")) {
        b->setPosition(Vec2(kW / 2, 560));
        s->addChild(b);
        LabelBMFont* w = LabelBMFont::create("a bitmap label, 300 wide, centred", "font/d-32.fnt", 300,
                                             TextAlignment::Center);
        if (w) {
            w->setPosition(Vec2(kW / 2, 400));
            w->setColor(Color3B(40, 120, 60));
            s->addChild(w);
        }
    } else {
        text(s, "(bitmap fonts: no font/d-64.fnt under the resource root)", 24, Vec2(kW / 2, 560));
    }
    return s;
}

// Makes an emitter with the settings common to the page; callers adjust the returned one further.
// At 120 particles a second living 1.6 s on average, about 192 are alive at once, which just fits
// the pool of 200.
ParticleSystem* emitter(ParticleSystem::Mode mode, Vec2 at, Color4F start, Color4F end) {
    ParticleSystem* p = ParticleSystem::createWithTotalParticles(200);
    p->setTexture(dotTexture());
    p->setEmitterMode(mode);
    p->setPosition(at);
    p->setLife(1.6f);
    p->setLifeVar(0.4f);
    p->setEmissionRate(120);
    p->setStartSize(36);
    p->setStartSizeVar(10);
    p->setEndSize(8);
    p->setStartColor(start);
    p->setEndColor(end);
    p->setBlendAdditive(true);
    // Each mode gets only its own parameters. Here a particle shot straight up at 420 is slowed by
    // 500 a second, so it peaks after 0.84 s, some 176 units up, and is nearly back at the
    // emitter's height when it dies at 1.6 s.
    if (mode == ParticleSystem::Mode::Gravity) {
        p->setAngle(90);
        p->setAngleVar(20);
        p->setSpeed(420);
        p->setSpeedVar(60);
        p->setGravity(Vec2(0, -500));
    } else {
        // Particles start on a circle of 160 and wind inwards to 10 while turning half a circle
        // each second. An angle spread of 180 either way lets them start all around.
        p->setStartRadius(160);
        p->setEndRadius(10);
        p->setRotatePerSecond(180);
        p->setAngleVar(180);
    }
    return p;
}

Scene* particlesPage(int index) {
    Scene* s = framePage(index, Color4B(20, 24, 40, 255));
    s->addChild(emitter(ParticleSystem::Mode::Gravity, Vec2(200, 500), Color4F(1, 0.6f, 0.2f, 1), Color4F(1, 0, 0, 0)));
    s->addChild(emitter(ParticleSystem::Mode::Radius, Vec2(560, 800), Color4F(0.4f, 0.7f, 1, 1), Color4F(0.6f, 0.2f, 1, 0)));
    // A free emitter on the move leaves a trail; the grouped one carries its particles along.
    for (int k = 0; k < 2; ++k) {
        ParticleSystem* trail = emitter(ParticleSystem::Mode::Gravity, Vec2(384, 300), Color4F(0.5f, 1, 0.5f, 1),
                                        Color4F(1, 1, 0.3f, 0));
        // Replaces the fountain settings: slow and weightless particles stay close to where they
        // were born, so the difference between the two position types becomes visible.
        trail->setSpeed(30);
        trail->setGravity(Vec2());
        trail->setStartSize(24);
        trail->setPositionType(k == 0 ? ParticleSystem::PositionType::Free : ParticleSystem::PositionType::Grouped);
        // The clock lives on the heap because the callback outlasts this function; each emitter
        // gets its own, so the two do not disturb each other.
        auto t = std::make_shared<float>(0.0f);
        float y = k == 0 ? 1000.0f : 260.0f;
        trail->schedule(
            [trail, t, y](float dt) {
                *t += dt;
                // Swings between x 134 and 634, one full sweep taking pi seconds, about 3.1.
                trail->setPosition(Vec2(384 + 250 * std::sin(*t * 2), y));
            },
            "move");
        s->addChild(trail);
    }
    // The shipped templates, when the resource root has them; short ones restart every 2 s.
    const char* shipped[3] = {"part/start.plist", "part/levemenu.plist", "part/xingxing2.plist"};
    for (int i = 0; i < 3; ++i) {
        ParticleSystem* t = ParticleSystem::create(shipped[i]);
        // The first template that cannot be loaded ends the loop, so the ones after it are not
        // tried.
        if (!t) break;
        t->setPosition(Vec2(140.0f + 244.0f * static_cast<float>(i), 140));
        t->schedule([t](float) { t->resetSystem(); }, 2.0f, "again");
        s->addChild(t);
    }
    text(s, "gravity", 26, Vec2(200, 420), Color3B(240, 240, 240));
    text(s, "radius", 26, Vec2(560, 600), Color3B(240, 240, 240));
    text(s, "free (trail) / grouped", 26, Vec2(384, 1100), Color3B(240, 240, 240));
    return s;
}

Scene* progressPage(int index) {
    Scene* s = framePage(index, Color4B(244, 236, 250, 255));
    Texture2D* atlas = galleryAtlas();
    const char* names[3] = {"radial", "radial reversed", "bar from the left"};
    for (int i = 0; i < 3; ++i) {
        auto* p = ProgressTimer::create(Sprite::createWithTexture(atlas, Rect(0, 0, 80, 60)));
        p->setScale(2.5f);
        if (i == 1) p->setReverseDirection(true);
        // The first two timers keep the type they are created with. For the bar, the midpoint on
        // the left edge is the side that stays put, and the change rate (1, 0) lets only the width
        // grow.
        if (i == 2) {
            p->setType(ProgressTimer::Type::Bar);
            p->setMidpoint(Vec2(0, 0.5f));
            p->setBarChangeRate(Vec2(1, 0));
        }
        p->setPosition(Vec2(140.0f + 244.0f * static_cast<float>(i), 900));
        // Fills from 0 to 100 in 3 s; every repeat begins at 0 again, so the picture empties at
        // once rather than running backwards.
        p->runAction(RepeatForever::create(ProgressFromTo::create(3.0f, 0, 100)));
        s->addChild(p);
        text(s, names[i], 24, Vec2(140.0f + 244.0f * static_cast<float>(i), 780));
    }
    // Fixed percentages, as a reference.
    const float fixed[3] = {0, 37, 100};
    for (int i = 0; i < 3; ++i) {
        auto* p = ProgressTimer::create(Sprite::createWithTexture(atlas, Rect(0, 0, 80, 60)));
        p->setScale(2);
        p->setPercentage(fixed[i]);
        p->setPosition(Vec2(140.0f + 244.0f * static_cast<float>(i), 500));
        s->addChild(p);
        text(s, std::to_string(static_cast<int>(fixed[i])) + " %", 24, Vec2(140.0f + 244.0f * static_cast<float>(i), 400));
    }
    return s;
}

// A square frame of turning colours, drawn into a render texture each frame: a colour square
// is drawn in, then the inside is cut out with (ZERO, SRC_ALPHA).
class ColourFrame : public Node {
public:
    static ColourFrame* create(float size, float border) {
        auto* f = new ColourFrame();
        f->init();
        f->size_ = size;
        f->rt_ = RenderTexture::create(static_cast<int>(size), static_cast<int>(size), PixelFormat::RGBA4444);
        f->rt_->setPosition(Vec2());
        // The child list keeps the texture alive, so rt_ needs no reference of its own. The square
        // and the hole are not children and are retained below instead; the destructor gives those
        // two references back.
        f->addChild(f->rt_);
        // Half as large again as the texture, so that it covers the corners at every angle. For
        // size 160 the half side is 120, while a corner lies only 113.1 from the centre.
        f->square_ = LayerColor::create(Color4B(255, 255, 255, 255), size * 1.5f, size * 1.5f);
        f->square_->retain();
        f->square_->ignoreAnchorPointForPosition(false);
        f->square_->setAnchorPoint(Vec2(0.5f, 0.5f));
        f->square_->setPosition(Vec2(size / 2, size / 2));
        // A border on both sides is taken off: size 160 with border 12 leaves a hole of 136.
        f->hole_ = LayerColor::create(Color4B(0, 0, 0, 0), size - 2 * border, size - 2 * border);
        f->hole_->retain();
        f->hole_->setPosition(Vec2(border, border));
        // The source counts for nothing and what is already there is multiplied by the source
        // alpha. As the hole's alpha is 0, colour and alpha both become 0 inside it and the border
        // is left as it was. Ordinary blending of a transparent layer would change nothing.
        f->hole_->setBlendFunc(BlendFunc{gl::kZero, gl::kSrcAlpha});
        f->scheduleUpdate();
        f->autorelease();
        return f;
    }
    ~ColourFrame() override {
        safeRelease(square_);
        safeRelease(hole_);
    }
    void update(float dt) override {
        t_ += dt;
        square_->setRotation(t_ * 90);
        // Each channel swings between 1 and 255, so the cast never leaves the byte range. The
        // offsets 0, 2 and 4 radians, roughly thirds of a circle, keep the channels out of step.
        square_->setColor(Color3B(static_cast<uint8_t>(128 + 127 * std::sin(t_ * 3)),
                                  static_cast<uint8_t>(128 + 127 * std::sin(t_ * 3 + 2)),
                                  static_cast<uint8_t>(128 + 127 * std::sin(t_ * 3 + 4))));
        // Clearing to transparent removes the last frame's drawing. When the texture cannot be
        // begun, nothing is drawn and end() is not called either.
        if (!rt_->beginWithClear(0, 0, 0, 0)) return;
        rt_->render(square_);
        // Has to follow the square, since it cuts into what is already in the texture.
        rt_->render(hole_);
        rt_->end();
    }

private:
    float size_ = 0, t_ = 0;
    RenderTexture* rt_ = nullptr;
    LayerColor* square_ = nullptr;  // retained, drawn only into the texture
    LayerColor* hole_ = nullptr;    // retained
};

Scene* renderTexturePage(int index) {
    Scene* s = framePage(index, Color4B(230, 246, 232, 255));
    for (int i = 0; i < 3; ++i) {
        // Borders of 12, 22 and 32 leave openings of 136, 116 and 96, so the 80x60 sprite fits
        // even in the narrowest.
        auto* f = ColourFrame::create(160, 12.0f + 10.0f * static_cast<float>(i));
        f->setPosition(Vec2(140.0f + 244.0f * static_cast<float>(i), 800));
        s->addChild(f);
    }
    // The sprites inside show that the frame's middle is really transparent.
    for (int i = 0; i < 3; ++i) {
        auto* sp = Sprite::createWithTexture(galleryAtlas(), Rect(0, 0, 80, 60));
        sp->setPosition(Vec2(140.0f + 244.0f * static_cast<float>(i), 800));
        s->addChild(sp, -1);
    }
    text(s, "colour frames drawn into 16-bit render textures", 24, Vec2(kW / 2, 640));
    return s;
}

// Clips its children to a rectangle of its own space.
class ClipBox : public Node {
public:
    static ClipBox* create(const Rect& r) {
        auto* c = new ClipBox();
        c->init();
        c->rect_ = r;
        c->autorelease();
        return c;
    }
    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool dirty) override {
        // Leaves before the push, so that a hidden box does not put a scissor on the stack without
        // the matching pop.
        if (!visible_) return;
        // The scissor needs world space, so the rectangle goes through this node's own transform
        // and then the parent's. It must be pushed before the children are visited and popped
        // after them, or it would miss them or clip later siblings too.
        renderer.pushScissor((parentToWorld * nodeToParentTransform()).apply(rect_));
        Node::visit(renderer, parentToWorld, dirty);
        renderer.popScissor();
    }

private:
    Rect rect_;
};

Scene* clippingPage(int index) {
    Scene* s = framePage(index, Color4B(250, 250, 250, 255));
    auto* box = ClipBox::create(Rect(0, 0, 500, 400));
    box->setPosition(Vec2(134, 500));
    s->addChild(box);
    // Ten units larger on every side and outside the clip box, this leaves a visible rim around
    // the clipped area.
    auto* frame = LayerColor::create(Color4B(0, 0, 0, 40), 520, 420);
    frame->setPosition(Vec2(124, 490));
    s->addChild(frame, -1);
    Node* stripes = Node::create();
    box->addChild(stripes);
    // The stripes run from x -300 to past 750 and are 700 tall, so they overhang the 500x400 box
    // on all sides even when tilted and shifted. That excess is what the clipping has to hide.
    for (int i = 0; i < 16; ++i) {
        auto* st = LayerColor::create(i % 2 ? Color4B(240, 120, 40, 255) : Color4B(60, 140, 220, 255), 60, 700);
        st->setPosition(Vec2(-300.0f + 70.0f * static_cast<float>(i), -150));
        st->setRotation(20);
        stripes->addChild(st);
    }
    auto t = std::make_shared<float>(0.0f);
    stripes->schedule(
        [stripes, t](float dt) {
            *t += dt;
            // Colours alternate every 70 units, so the pattern repeats after 140. Jumping back
            // there, every 2.3 s or so, cannot be seen; another stripe spacing would need another
            // modulus.
            stripes->setPositionX(std::fmod(*t * 60, 140.0f));
        },
        "scroll");
    text(s, "stripes clipped by the scissor stack", 24, Vec2(kW / 2, 440));
    return s;
}

Scene* transitionsPage(int index) {
    Scene* s = framePage(index, Color4B(255, 236, 220, 255));
    text(s, "Every page change is a slide:", 30, Vec2(kW / 2, 800));
    // This order repeats the edge table in PageLayer::onTouchEnded, and the two have to change
    // together.
    text(s, "from the right, left, top and bottom in turn.", 30, Vec2(kW / 2, 750));
    text(s, "Tap to go round again.", 30, Vec2(kW / 2, 650));
    auto* sp = Sprite::createWithTexture(galleryAtlas(), Rect(0, 0, 80, 60));
    sp->setScale(3);
    sp->setPosition(Vec2(kW / 2, 400));
    s->addChild(sp);
    return s;
}

}  // namespace

std::string GalleryApp::pageName(int index) {
    // The second remainder handles negative numbers, for which % gives a negative result in C++:
    // -1 becomes -1 + 8 = 7, and 8 becomes 0.
    index = ((index % kPageCount) + kPageCount) % kPageCount;
    return "Gallery-" + std::to_string(index + 1) + "-" + kTitles[index];
}

Scene* GalleryApp::createPage(int index) {
    index = ((index % kPageCount) + kPageCount) % kPageCount;
    // The index is already between 0 and 7, so the default case is page 7 alone. A new page needs
    // its case here, a title in kTitles and a higher kPageCount.
    switch (index) {
        case 0: return spritesPage(index);
        case 1: return sheetsPage(index);
        case 2: return labelsPage(index);
        case 3: return particlesPage(index);
        case 4: return progressPage(index);
        case 5: return renderTexturePage(index);
        case 6: return clippingPage(index);
        default: return transitionsPage(index);
    }
}

bool GalleryApp::applicationDidFinishLaunching() {
    Director* d = Director::getInstance();
    d->getOpenGLView()->setDesignResolutionSize(kW, kH, ResolutionPolicy::NoBorder);
    d->setAnimationInterval(1.0 / 60.0);
    // Set before the first page is built, because the format applies to textures created
    // afterwards, the atlas made in code among them.
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
    d->runWithScene(createPage(0));
    return true;
}

// Stops the frame loop while the app is hidden; applicationWillEnterForeground starts it again,
// and the current page stays in place in between.
void GalleryApp::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void GalleryApp::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }

}  // namespace engine
