// Labels drawn for real: a bitmap-font label's alignment and width limit, a TrueType label
// with Chinese text, and what bad fonts do.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LayerColor.h"
#include "tests/engine/render/GoldenImage.h"
#include "tests/engine/render/TestPictures.h"

using namespace engine;

namespace {

// A font with three glyphs: 'A' a solid 8x10 block, 'B' a 6x10 block with a hole, ' '.
// Kerning pulls B closer after A.
const char* kFnt =
    "info face=\"Blocks\" size=10 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 "
    "padding=0,0,0,0 spacing=0,0\n"
    "common lineHeight=12 base=10 scaleW=32 scaleH=16 pages=1 packed=0\n"
    "page id=0 file=\"blocks.png\"\n"
    "chars count=3\n"
    "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=0 xadvance=9 page=0 chnl=15\n"
    "char id=66 x=10 y=0 width=6 height=10 xoffset=0 yoffset=0 xadvance=7 page=0 chnl=15\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

// Each test gets its own temporary directory holding the font page and its .fnt file, and a log
// sink that gathers lines into log_. Tests write further font files beside these and search log_
// for what loading said.
class LabelGolden : public golden::OffscreenSuite {
protected:
    void SetUp() override {
        golden::OffscreenSuite::SetUp();
        // mkdtemp replaces the X's in place, so the template has to be a writable array and not a
        // string literal.
        char tmpl[] = "/tmp/berrywick-fnt-XXXXXX";
        dir_ = mkdtemp(tmpl);
        // The page has the 32x16 size that kFnt gives as scaleW and scaleH, and the ink below has
        // to stay in step with its char lines: A covers x 0 to 7 and B covers x 10 to 15, both in
        // rows 0 to 9. B's hole is x 12 and 13, rows 3 to 6.
        Image page = testpics::blank(32, 16);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 16; ++x) {
                bool ink = x < 8 || (x >= 10 && !(x >= 12 && x < 14 && y >= 3 && y < 7));
                if (x == 8 || x == 9) ink = false;
                if (!ink) continue;
                uint8_t* p = &page.rgba[static_cast<size_t>((y * 32 + x) * 4)];
                // Solid white ink lets a label's colour come through unchanged when it tints the
                // glyphs.
                p[0] = p[1] = p[2] = p[3] = 255;
            }
        }
        std::string error;
        ASSERT_TRUE(writePngFile(page, dir_ + "/blocks.png", error)) << error;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test reads it.
        std::ofstream(dir_ + "/blocks.fnt") << kFnt;
        // The sink captures this fixture, so TearDown has to put the previous one back before the
        // fixture is gone.
        previous_ = setLogSink([this](LogLevel, const std::string& tag, const std::string& text) {
            log_ += tag + ": " + text + "\n";
        });
    }
    void TearDown() override {
        setLogSink(previous_);
        // Fonts and textures loaded from dir_ are dropped along with the directory, so the next
        // test starts without them.
        LabelBMFont::purgeCachedData();
        TextureCache::destroyInstance();
        Director::destroyInstance();
        std::string cmd = "rm -rf '" + dir_ + "'";
        (void)std::system(cmd.c_str());
    }
    std::string dir_, log_;
    LogSink previous_;
};

TEST_F(LabelGolden, BitmapLabelsAlignInsideTheirWidthLimit) {
    AutoreleasePool::Scope pool;
    Node* root = LayerColor::create(Color4B(30, 30, 80, 255), 128, 128);
    const std::string font = dir_ + "/blocks.fnt";
    // One column per alignment: the left edges are 2, 44 and 86, each column is 40 wide, and the
    // last ends at 126 inside the 128-wide root.
    const TextAlignment aligns[] = {TextAlignment::Left, TextAlignment::Center, TextAlignment::Right};
    for (int i = 0; i < 3; ++i) {
        // "AB AB ABA" is 50 units wide: it breaks at the last space that fits, into two lines.
        auto* l = LabelBMFont::create("AB AB ABA", font, 40, aligns[i]);
        ASSERT_NE(l, nullptr) << log_;
        l->setAnchorPoint(Vec2(0, 1));
        l->setPosition(Vec2(2.0f + 42.0f * static_cast<float>(i), 124));
        root->addChild(l);
        // The faint box shows the label's content area in the picture. The label hangs from its
        // top-left corner at y 124, so the box starts one label height lower, and z order -1 keeps
        // it behind the text.
        auto* box = LayerColor::create(Color4B(255, 255, 255, 50), l->getContentSize().width, l->getContentSize().height);
        box->setPosition(Vec2(l->getPositionX(), 124 - l->getContentSize().height));
        root->addChild(box, -1);
        // The width is the limit itself, not that of the longest line: "AB AB" takes 9 - 2 + 7 + 4
        // + 9 - 2 + 7 = 32. The height is two lines of lineHeight 12.
        EXPECT_EQ(l->getContentSize(), Size(40, 24)) << i;
    }
    // No limit, one line, kerned and tinted; centred on its position.
    auto* free = LabelBMFont::create("ABBA A", font);
    free->setColor(Color3B(255, 200, 0));
    free->setPosition(Vec2(64, 40));
    root->addChild(free);
    // Width of "ABBA A": A9 -2 B7 B7 A9 space4 A8(last glyph's width counts its advance) ...
    EXPECT_GT(free->getContentSize().width, 30);
    // A line's height comes from lineHeight, 12, and not from the glyphs, which are 10 high.
    EXPECT_EQ(free->getContentSize().height, 12);

    Image img = golden::renderFrame(*renderer_, root, kSize, kSize);
    EXPECT_TRUE(golden::matchesGolden(img, "label_bmfont"));
}

TEST_F(LabelGolden, ChangingTheTextResizesTheLabelAndTheTreeShowsIt) {
    AutoreleasePool::Scope pool;
    auto* l = LabelBMFont::create("A", dir_ + "/blocks.fnt");
    ASSERT_NE(l, nullptr);
    float w1 = l->getContentSize().width;
    l->setString("AAAA");
    EXPECT_GT(l->getContentSize().width, w1);
    // The anchor was not set here, so this checks that new text leaves the default centre anchor
    // alone.
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
    JsonWriter out;
    l->writeTree(out);
    EXPECT_NE(out.str().find("\"text\": \"AAAA\""), std::string::npos) << out.str();
    // A character the font lacks takes no room and draws nothing.
    l->setString("AZA");
    NullRenderer r;
    r.beginFrame(FrameSetup());
    l->visit(r, AffineTransform::identity(), false);
    ASSERT_EQ(r.records().size(), 1u);
    // Two quads for the two A's; the Z adds none, and the label still goes out as a single draw.
    EXPECT_EQ(r.records()[0].count, 2u);
}

// Labels keep their glyph quads between frames and a font keeps the layouts of short texts:
// what a label draws must still follow its text and options, and match a fresh label's.
TEST_F(LabelGolden, KeptLayoutsAndQuadsFollowTextAndOptions) {
    AutoreleasePool::Scope pool;
    const std::string font = dir_ + "/blocks.fnt";
    // A new renderer for each call means the records hold this one visit and nothing from earlier
    // draws.
    auto drawn = [](LabelBMFont* l) {
        NullRenderer r;
        r.beginFrame(FrameSetup());
        l->visit(r, AffineTransform::identity(), false);
        return r.records();
    };
    // Draws count as equal when their quad counts and the bounds of their first quads agree; later
    // quads are not compared.
    auto same = [](const std::vector<DrawRecord>& a, const std::vector<DrawRecord>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].count != b[i].count || !(a[i].firstQuadBounds == b[i].firstQuadBounds)) return false;
        return true;
    };
    auto* l = LabelBMFont::create("AB", font);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(drawn(l).size(), 1u);
    EXPECT_EQ(drawn(l)[0].count, 2u);

    l->setString("BAAB");
    EXPECT_TRUE(same(drawn(l), drawn(LabelBMFont::create("BAAB", font)))) << "new text after a draw";
    l->setString("AB");
    EXPECT_TRUE(same(drawn(l), drawn(LabelBMFont::create("AB", font)))) << "back to a text laid out before";

    // The same text under other options is another layout.
    auto* right = LabelBMFont::create("AB", font, 40, TextAlignment::Right);
    ASSERT_NE(right, nullptr);
    // Both labels are centred on the origin. "AB" is 14 wide, so unlimited it starts at -7, while
    // right-aligned in 40 it starts at -20 + 26 = 6, a shift of 13.
    EXPECT_GT(drawn(right)[0].firstQuadBounds.minX(), drawn(l)[0].firstQuadBounds.minX() + 10);
    l->setWidth(40);
    l->setAlignment(TextAlignment::Right);
    EXPECT_TRUE(same(drawn(l), drawn(right))) << "width and alignment changed after a draw";

}

TEST_F(LabelGolden, BadFontsGiveNullAndATaggedLine) {
    AutoreleasePool::Scope pool;
    // The lengths 10 and 7 are those of the text being replaced. The first copy names a page that
    // is not on disk, the second has a width that is not a number.
    std::ofstream(dir_ + "/nopage.fnt") << std::string(kFnt).replace(std::string(kFnt).find("blocks.png"), 10, "gone.png");
    std::ofstream(dir_ + "/badnum.fnt") << std::string(kFnt).replace(std::string(kFnt).find("width=8"), 7, "width=x8");
    EXPECT_EQ(LabelBMFont::create("A", dir_ + "/nopage.fnt"), nullptr);
    EXPECT_EQ(LabelBMFont::create("A", dir_ + "/badnum.fnt"), nullptr);
    EXPECT_EQ(LabelBMFont::create("A", dir_ + "/missing.fnt"), nullptr);
    // Each failure has its own wording or path, so the log tells a missing page from a missing
    // font file. The "fnt: " prefix is the tag, joined on by the sink in SetUp.
    EXPECT_NE(log_.find("fnt: font " + dir_ + "/nopage.fnt: cannot load page"), std::string::npos) << log_;
    EXPECT_NE(log_.find("fnt: font " + dir_ + "/badnum.fnt"), std::string::npos) << log_;
    EXPECT_NE(log_.find("fnt: cannot read font " + dir_ + "/missing.fnt"), std::string::npos) << log_;
}

TEST_F(LabelGolden, TrueTypeLabelsDrawChineseAndWrapInTheirBox) {
    AutoreleasePool::Scope pool;
    Node* root = LayerColor::create(Color4B(250, 240, 214, 255), 128, 128);
    auto* hello = Label::create("Hi 你好", "Arial", 20);
    ASSERT_NE(hello, nullptr) << log_;
    EXPECT_EQ(hello->missingGlyphCount(), 0);
    hello->setColor(Color3B(200, 30, 30));
    hello->setPosition(Vec2(64, 110));
    root->addChild(hello);
    // A height of 0 leaves the box open downwards: the width stays 60 while the height grows with
    // the lines, at least two here.
    auto* wrapped = Label::create("one two three", "Arial", 14, Size(60, 0), TextHAlignment::Center);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->getContentSize().width, 60);
    EXPECT_GE(wrapped->getContentSize().height, 2 * 14);
    wrapped->setColor(Color3B(0, 0, 0));
    wrapped->setPosition(Vec2(64, 50));
    root->addChild(wrapped);
    // Chinese breaks between characters; an empty text is an empty, drawable label.
    auto* cjk = Label::create("你好你好你好", "Arial", 20, Size(50, 0));
    ASSERT_NE(cjk, nullptr);
    // At size 20 two characters fit in 50 and a third would need about 60, so six characters make
    // three lines. The text has no spaces to break at.
    EXPECT_GE(cjk->getContentSize().height, 3 * 20);
    auto* empty = Label::create("", "Arial", 20);
    ASSERT_NE(empty, nullptr);
    EXPECT_LE(empty->getContentSize().width, 1);
    JsonWriter out;
    hello->writeTree(out);
    EXPECT_NE(out.str().find("\"text\": \"Hi 你好\""), std::string::npos) << out.str();
    // Only hello and wrapped were added to root, so the other two labels do not affect the golden
    // picture.
    Image img = golden::renderFrame(*renderer_, root, kSize, kSize);
    EXPECT_TRUE(golden::matchesGolden(img, "label_ttf", 24, 0.01));
}

}  // namespace
