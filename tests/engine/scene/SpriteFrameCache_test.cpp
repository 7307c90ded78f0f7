// Sprite sheets into the frame cache: the three formats with rotated and trimmed frames,
// missing textures, malformed files, newer formats, unused-frame removal.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/engine/render/TestPictures.h"

using namespace engine;

namespace {

// Writes property lists and pictures into a temporary directory, loads them through the sprite
// frame cache or the texture cache, and checks what comes back along with the log lines. The small
// builders wrap a body in the plist envelope and add the metadata that picks the format and the
// texture. In the fixture tests a sheet path goes to addSpriteFramesWithFile, after which frames
// are looked up by name and sprites made from them. The caches are singletons that keep state
// between calls, so frame names, file names and the moment the log is cleared all matter. The last
// test stands outside the fixture and follows the texture cache through failures, remembered
// refusals and a clear.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\"><dict>" +
           body + "</dict></plist>\n";
}

// An empty texture name leaves the textureFileName key out rather than writing an empty string.
std::string meta(int format, const std::string& texture) {
    return "<key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer>" + (texture.empty() ? "" : "<key>textureFileName</key><string>" + texture + "</string>") +
           "</dict>";
}

// Each test gets its own directory with a 64x64 sheet.png, large enough for every frame rectangle
// used with it, and fresh caches, because TearDown destroys the singletons.
class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/berrywick-sheets-XXXXXX";
        dir_ = mkdtemp(tmpl);
        Image img;
        img.width = 64;
        img.height = 64;
        img.rgba.assign(64 * 64 * 4, 255);
        std::string error;
        // A failed assertion in SetUp keeps the test body from running, so no test goes on without
        // its sheet picture.
        ASSERT_TRUE(writePngFile(img, dir_ + "/sheet.png", error)) << error;
        previous_ = setLogSink([this](LogLevel, const std::string& tag, const std::string& text) {
            log_ += tag + ": " + text + "\n";
        });
    }
    void TearDown() override {
        // The sink writes to log_, a member of this fixture, so it is put back before the fixture
        // goes.
        setLogSink(previous_);
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        Director::destroyInstance();
        std::string cmd = "rm -rf '" + dir_ + "'";
        (void)std::system(cmd.c_str());
    }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
        return dir_ + "/" + name;
    }
    std::string dir_;
    std::string log_;
    LogSink previous_;
};

// One sheet and what should come of it. The fields from rect onwards are read only when `loads` is
// true, so refused cases leave them empty.
struct SheetCase {
    const char* label;
    std::string body;
    bool loads;
    const char* frame;
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size original;
};

TEST_F(SpriteFrameCacheTest, SheetFormatsGiveTheirFramesOrFailCleanly) {
    // Format 0 gives an original width of -20 and expects 20, so the sign is dropped. The rotated
    // frame keeps its 30x20 rectangle as written, with the turn reported by the flag alone. Its
    // offset must be the written (10,-20), not one worked out from sourceColorRect, whose centre
    // would give x = 9 + 15 - 384 = -360. The malformed body opens two dictionaries that it never
    // closes, so the closing tags do not match.
    const SheetCase cases[] = {
        {"format 0", meta(0, "sheet.png") +
                         "<key>frames</key><dict><key>a.png</key><dict><key>x</key><real>2</real><key>y</key>"
                         "<real>3</real><key>width</key><real>10</real><key>height</key><real>12</real>"
                         "<key>offsetX</key><real>1</real><key>offsetY</key><real>-2</real>"
                         "<key>originalWidth</key><integer>-20</integer><key>originalHeight</key>"
                         "<integer>16</integer></dict></dict>",
         true, "a.png", Rect(2, 3, 10, 12), false, Vec2(1, -2), Size(20, 16)},
        {"format 1", meta(1, "sheet.png") +
                         "<key>frames</key><dict><key>b.png</key><dict><key>frame</key><string>{{4,5},{8,9}}"
                         "</string><key>offset</key><string>{0,1}</string><key>sourceSize</key>"
                         "<string>{10,11}</string></dict></dict>",
         true, "b.png", Rect(4, 5, 8, 9), false, Vec2(0, 1), Size(10, 11)},
        {"format 2 rotated and trimmed", meta(2, "sheet.png") +
                         "<key>frames</key><dict><key>c.png</key><dict><key>frame</key><string>{{6,7},{30,20}}"
                         "</string><key>rotated</key><true/><key>offset</key><string>{10,-20}</string>"
                         "<key>sourceColorRect</key><string>{{9,30},{30,20}}</string>"
                         "<key>sourceSize</key><string>{768,1280}</string></dict></dict>",
         true, "c.png", Rect(6, 7, 30, 20), true, Vec2(10, -20), Size(768, 1280)},
        {"no metadata: texture named after the sheet",
         "<key>frames</key><dict><key>d.png</key><dict><key>x</key><real>0</real><key>y</key><real>0</real>"
         "<key>width</key><real>4</real><key>height</key><real>4</real><key>offsetX</key><real>0</real>"
         "<key>offsetY</key><real>0</real><key>originalWidth</key><integer>4</integer>"
         "<key>originalHeight</key><integer>4</integer></dict></dict>",
         true, "d.png", Rect(0, 0, 4, 4), false, Vec2(), Size(4, 4)},
        {"missing texture", meta(2, "nothere.png") +
                                "<key>frames</key><dict><key>e.png</key><dict><key>frame</key><string>{{0,0},{1,1}}"
                                "</string><key>offset</key><string>{0,0}</string><key>sourceSize</key>"
                                "<string>{1,1}</string></dict></dict>",
         false, "e.png", {}, false, {}, {}},
        {"malformed", meta(2, "sheet.png") + "<key>frames</key><dict><key>f.png</key><dict>", false, "f.png", {},
         false, {}, {}},
        {"format 3 handed on", meta(3, "sheet.png") +
                                   "<key>frames</key><dict><key>g.png</key><dict><key>textureRect</key>"
                                   "<string>{{1,2},{3,4}}</string><key>textureRotated</key><false/>"
                                   "<key>spriteOffset</key><string>{0,0}</string><key>spriteSourceSize</key>"
                                   "<string>{3,4}</string><key>spriteSize</key><string>{3,4}</string>"
                                   "<key>aliases</key><array/></dict></dict>",
         true, "g.png", Rect(1, 2, 3, 4), false, Vec2(), Size(3, 4)},
    };
    int n = 0;
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.label);
        AutoreleasePool::Scope pool;
        // A file of its own for each case, since the cache keeps track of loaded sheets by path
        // and lives through the whole loop.
        std::string name = "s" + std::to_string(n++);
        // The no-metadata case needs the texture named after the sheet.
        if (std::string(c.frame) == "d.png") name = "sheet";
        std::string path = write(name + ".plist", plist(c.body));
        // Lines from earlier cases would otherwise satisfy the search for a sprite line below.
        log_.clear();
        auto* cache = SpriteFrameCache::getInstance();
        EXPECT_EQ(cache->addSpriteFramesWithFile(path), c.loads);
        // Frames of earlier cases are not removed, but every case uses a different frame name, so
        // a hit can only come from this sheet.
        SpriteFrame* f = cache->getSpriteFrameByName(c.frame);
        if (!c.loads) {
            EXPECT_EQ(f, nullptr);
            EXPECT_NE(log_.find("sprite: "), std::string::npos) << log_;
            // A refused sheet must not count as loaded.
            EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(path));
            continue;
        }
        ASSERT_NE(f, nullptr) << log_;
        EXPECT_EQ(f->getRect(), c.rect);
        EXPECT_EQ(f->isRotated(), c.rotated);
        EXPECT_EQ(f->getOffset(), c.offset);
        EXPECT_EQ(f->getOriginalSize(), c.original);
        // 64 is the width of sheet.png, which shows that the frame reached the real texture, also
        // when its name came from the sheet's own file name.
        EXPECT_EQ(f->getTexture()->getPixelsWide(), 64);
        EXPECT_EQ(f->getName(), c.frame);
        EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(path));
    }
}

TEST_F(SpriteFrameCacheTest, ASpriteFromAFrameNameShowsItInTheTree) {
    AutoreleasePool::Scope pool;
    // A 30x20 picture trimmed out of a 100x80 canvas, so that the frame's size and the sprite's
    // size differ.
    std::string path = write("t.plist", plist(meta(2, "sheet.png") +
                                              "<key>frames</key><dict><key>p9-05.png</key><dict><key>frame</key>"
                                              "<string>{{0,0},{30,20}}</string><key>offset</key><string>{10,-20}"
                                              "</string><key>sourceSize</key><string>{100,80}</string></dict>"
                                              "</dict>"));
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path));
    Sprite* s = Sprite::createWithSpriteFrameName("p9-05.png");
    ASSERT_NE(s, nullptr);
    // The sprite takes the untrimmed canvas size, not the 30x20 of the frame's rectangle.
    EXPECT_EQ(s->getContentSize(), Size(100, 80));
    // Centred in the canvas and moved by the offset: (100-30)/2 + 10, (80-20)/2 - 20.
    EXPECT_EQ(s->getOffsetPosition(), Vec2(45, 10));
    EXPECT_EQ(s->getFrameName(), "p9-05.png");
    EXPECT_EQ(Sprite::createWithSpriteFrameName("nope.png"), nullptr);
    EXPECT_NE(log_.find("sprite: no sprite: unknown frame nope.png"), std::string::npos) << log_;
}

TEST_F(SpriteFrameCacheTest, RemovingUnusedFramesKeepsTheHeldOnesAndAllowsAReload) {
    AutoreleasePool::Scope pool;
    // Two frames side by side in one sheet, so that one can be held while the other is left to the
    // cache alone.
    std::string path = write("u.plist", plist(meta(1, "sheet.png") +
                                              "<key>frames</key><dict>"
                                              "<key>keep.png</key><dict><key>frame</key><string>{{0,0},{2,2}}"
                                              "</string><key>offset</key><string>{0,0}</string><key>sourceSize"
                                              "</key><string>{2,2}</string></dict>"
                                              "<key>drop.png</key><dict><key>frame</key><string>{{2,0},{2,2}}"
                                              "</string><key>offset</key><string>{0,0}</string><key>sourceSize"
                                              "</key><string>{2,2}</string></dict></dict>"));
    auto* cache = SpriteFrameCache::getInstance();
    {
        AutoreleasePool::Scope loading;  // the frames' creation references end with it
        ASSERT_TRUE(cache->addSpriteFramesWithFile(path));
    }
    // Taken once the loading pool has ended, this is the one reference to a frame from outside the
    // cache; drop.png has none and is therefore removed.
    RefPtr<SpriteFrame> held(cache->getSpriteFrameByName("keep.png"));
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameByName("drop.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("keep.png"), held.get());
    // Losing one frame is enough for the sheet to stop counting as loaded. If it still counted,
    // the reload below could be skipped and drop.png would stay missing.
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded(path));
    ASSERT_TRUE(cache->addSpriteFramesWithFile(path));
    EXPECT_NE(cache->getSpriteFrameByName("drop.png"), nullptr);
}

// Uses no fixture, so it sets up and takes down its own directory, log sink and singletons.
TEST(TextureCacheTest, CorruptAndMissingPicturesGiveNullAndATaggedLine) {
    std::string log;
    // The sink holds a reference to the local `log`, so the previous sink has to be back in place
    // before this function returns.
    LogSink previous = setLogSink([&](LogLevel, const std::string& tag, const std::string& text) {
        log += tag + ": " + text + "\n";
    });
    char tmpl[] = "/tmp/berrywick-tex-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    // A PNG signature followed by garbage, and a truncated real PNG.
    std::ofstream(dir + "/bad.png", std::ios::binary) << "\x89PNG\r\n\x1a\n garbage";
    Image img;
    img.width = img.height = 8;
    img.rgba.assign(8 * 8 * 4, 100);
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_TRUE(encodePng(img, png, error));
    // Forty bytes cover the 8-byte signature, the 25-byte header chunk and 7 bytes of the next
    // chunk: the size can be read, but the image data is cut off.
    std::ofstream(dir + "/cut.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), 40);
    auto* cache = TextureCache::getInstance();
    EXPECT_EQ(cache->addImage(dir + "/bad.png"), nullptr);
    EXPECT_EQ(cache->addImage(dir + "/cut.png"), nullptr);
    EXPECT_EQ(cache->addImage(dir + "/none.png"), nullptr);
    // Failed pictures are not counted as textures.
    EXPECT_EQ(cache->count(), 0u);
    EXPECT_NE(log.find("texture: " + dir + "/bad.png"), std::string::npos) << log;
    EXPECT_NE(log.find("texture: " + dir + "/cut.png"), std::string::npos) << log;
    // A file that cannot be read gets wording of its own, while the two damaged files are logged
    // with their path straight after the tag.
    EXPECT_NE(log.find("texture: cannot read " + dir + "/none.png"), std::string::npos) << log;
    {
        AutoreleasePool::Scope pool;
        EXPECT_EQ(Sprite::create(dir + "/none.png"), nullptr);
    }
    // A damaged picture is refused once: asking again neither decodes nor logs it again, until
    // the cache is cleared (a replaced file then loads).
    std::vector<uint8_t> bomb = testpics::imageBomb();
    std::ofstream(dir + "/bomb.png", std::ios::binary).write(reinterpret_cast<const char*>(bomb.data()),
                                                             static_cast<std::streamsize>(bomb.size()));
    // Emptied so that every texture line found from here on belongs to bomb.png.
    log.clear();
    // Six requests in all, through the cache and through Sprite::create, so both routes have to
    // share the remembered refusal.
    for (int i = 0; i < 3; ++i) {
        AutoreleasePool::Scope pool;
        EXPECT_EQ(cache->addImage(dir + "/bomb.png"), nullptr);
        EXPECT_EQ(Sprite::create(dir + "/bomb.png"), nullptr);
    }
    std::string refusal = "texture: " + dir + "/bomb.png: image 20000x20000 is larger than allowed";
    size_t first = log.find(refusal);
    EXPECT_NE(first, std::string::npos) << log;
    // Searching from one past the first hit finds a second texture line whatever its wording, so
    // this allows exactly one.
    EXPECT_EQ(log.find("texture: ", first + 1), std::string::npos) << log;
    // The same path now holds the complete 8x8 picture. The next request still gives null, because
    // the refusal goes by path and the file is not looked at again.
    std::ofstream(dir + "/bomb.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                             static_cast<std::streamsize>(png.size()));
    EXPECT_EQ(cache->addImage(dir + "/bomb.png"), nullptr);
    // Clearing the cache also forgets the refusals, so the next request reads the replaced file.
    cache->removeAllTextures();
    EXPECT_NE(cache->addImage(dir + "/bomb.png"), nullptr);
    setLogSink(previous);
    TextureCache::destroyInstance();
    Director::destroyInstance();
    std::string cmd = "rm -rf '" + dir + "'";
    (void)std::system(cmd.c_str());
}

}  // namespace
