// Names read from inside data files (a sheet's texture, a font's pages, a particle template's
// picture) may only lead to files inside the resource root: the loaders refuse the rest, with a
// line naming the file, and never show a picture from outside.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/formats/Base64.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/SpriteFrameCache.h"
#include "tests/engine/io/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Builds a small resource tree in a temporary directory, with one picture inside the root, one
// outside it and a symbolic link leading from inside to outside. The text builders put the name
// under test into an otherwise complete sheet, font or particle file, which is then handed to its
// loader by a path relative to the root. The fixture gathers error lines in errors_, which is
// emptied before each refused name and then searched for that name. Every test ends by asking the
// texture cache about the outside picture, so the singletons must live until TearDown.
void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Fills side * side RGBA pixels, so side 4 gives 64 bytes. A failed ASSERT_TRUE returns from this
// helper only, which is why it returns void; the caller carries on with the failure recorded.
void writePicture(const std::string& path, int side) {
    fs::create_directories(fs::path(path).parent_path());
    Image img;
    img.width = img.height = side;
    img.rgba.assign(static_cast<size_t>(side * side * 4), 200);
    std::string error;
    ASSERT_TRUE(writePngFile(img, path, error)) << error;
}

// One format 2 frame of 4x4 at the origin, which just fits the 4x4 ok.png. The name goes in
// unescaped, so it must hold no XML special characters.
std::string sheet(const std::string& texture) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
           "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict></dict>"
           "<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>" +
           texture + "</string></dict></dict></plist>\n";
}

// The single glyph is id 65, the letter A, which is the text the font test asks its labels to
// show.
std::string font(const std::string& page) {
    return "info face=\"x\" size=8\ncommon lineHeight=8 base=7 scaleW=8 scaleH=8 pages=1\n"
           "page id=0 file=\"" + page + "\"\nchars count=1\n"
           "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n";
}

// With no embedded data the textureImageData key is left out altogether, so the template relies on
// its file name alone.
std::string particles(const std::string& texture, const std::string& embedded = "") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>maxParticles</key><integer>10</integer><key>particleLifespan</key><real>1</real>"
           "<key>emissionRate</key><real>5</real><key>textureFileName</key><string>" + texture + "</string>" +
           (embedded.empty() ? "" : "<key>textureImageData</key><string>" + embedded + "</string>") +
           "</dict></plist>";
}

class DataFileNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Names are appended straight to root_, so it has to end in a slash. Being a subfolder of
        // the temporary directory, it leaves room beside it for files outside the root.
        root_ = top_.file("assets/");
        writePicture(root_ + "shared/ok.png", 4);
        writePicture(top_.file("elsewhere/x.png"), 8);
        fs::create_directories(root_ + "part");
        // The link's own path lies under the root and only its target lies outside, so a check of
        // the path text alone would let it pass.
        fs::create_symlink(top_.file("elsewhere/x.png"), root_ + "part/link.png");
        FileUtils::getInstance()->setResourceRoot(root_);
        // The sink writes to a member of this fixture, so it has to be taken out again before the
        // fixture is destroyed.
        previous_ = setLogSink([this](LogLevel level, const std::string& tag, const std::string& text) {
            if (level >= LogLevel::Error) errors_ += tag + ": " + text + "\n";
        });
    }
    void TearDown() override {
        setLogSink(previous_);
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        Director::destroyInstance();
        FileUtils::destroyInstance();
    }
    // Nothing from outside the root made it into the texture cache.
    void expectNothingFromOutside() {
        // The outside picture could be stored under its real path or under the link's path, so
        // both keys are looked up.
        for (const std::string& key : {top_.file("elsewhere/x.png"), root_ + "part/link.png"})
            EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(key), nullptr) << key;
    }
    engine::testing::TempDir top_;
    std::string root_, errors_;
    LogSink previous_;
};

}  // namespace

TEST_F(DataFileNamesTest, SheetTexturesOutsideTheRootAreRefused) {
    // The names are relative to ui/, where the sheets are written: one step up stays in the root,
    // two steps leave it. All three refused names lead to a picture that exists, so a missing file
    // cannot explain the refusal.
    const struct {
        const char* label;
        std::string texture;
        bool loads;
    } cases[] = {
        {"inside, up one folder", "../shared/ok.png", true},
        {"climbs out", "../../elsewhere/x.png", false},
        {"absolute", top_.file("elsewhere/x.png"), false},
        {"link out of the root", "../part/link.png", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        errors_.clear();
        // Each case gets its own sheet, ui/s0.plist to ui/s3.plist, so an earlier load cannot
        // answer for a later one.
        std::string name = "ui/s" + std::to_string(n++) + ".plist";
        writeText(root_ + name, sheet(c.texture));
        EXPECT_EQ(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(name), c.loads) << errors_;
        if (!c.loads) {
            EXPECT_NE(errors_.find(c.texture), std::string::npos) << errors_;
        }
    }
    expectNothingFromOutside();
}

TEST_F(DataFileNamesTest, FontPagesOutsideTheRootAreRefused) {
    AutoreleasePool::Scope pool;
    writeText(root_ + "font/good.fnt", font("../shared/ok.png"));
    // The control case: the same font text loads with a page inside the root, so the nulls below
    // come from the page name.
    EXPECT_NE(LabelBMFont::create("A", "font/good.fnt"), nullptr) << errors_;
    for (const std::string& page : {std::string("../../elsewhere/x.png"), top_.file("elsewhere/x.png")}) {
        SCOPED_TRACE(page);
        errors_.clear();
        writeText(root_ + "font/bad.fnt", font(page));
        EXPECT_EQ(LabelBMFont::create("A", "font/bad.fnt"), nullptr);
        EXPECT_NE(errors_.find(page), std::string::npos) << errors_;
    }
    expectNothingFromOutside();
}

TEST_F(DataFileNamesTest, ParticlePicturesOutsideTheRootAreRefused) {
    AutoreleasePool::Scope pool;
    writePicture(root_ + "part/dot.png", 4);
    writeText(root_ + "part/good.plist", particles("dot.png"));
    ParticleSystem* good = ParticleSystem::create("part/good.plist");
    ASSERT_NE(good, nullptr) << errors_;
    EXPECT_NE(good->getTexture(), nullptr);

    // The last name has no folders or dots to climb with; only following the link shows that it
    // leaves the root.
    for (const std::string& texture :
         {std::string("../../elsewhere/x.png"), top_.file("elsewhere/x.png"), std::string("link.png")}) {
        SCOPED_TRACE(texture);
        errors_.clear();
        writeText(root_ + "part/bad.plist", particles(texture));
        EXPECT_EQ(ParticleSystem::create("part/bad.plist"), nullptr);
        EXPECT_NE(errors_.find(texture), std::string::npos) << errors_;
    }

    // With a picture of its own, a template whose name is refused still shows that picture.
    std::vector<uint8_t> png;
    std::string error;
    Image img;
    // Two pixels wide, unlike the 4 of dot.png and the 8 of the outside picture, so the width
    // checked below tells which one was used.
    img.width = img.height = 2;
    img.rgba.assign(16, 255);
    ASSERT_TRUE(encodePng(img, png, error)) << error;
    writeText(root_ + "part/embedded.plist", particles(top_.file("elsewhere/x.png"), Base64::encode(std::string(png.begin(), png.end()))));
    ParticleSystem* embedded = ParticleSystem::create("part/embedded.plist");
    ASSERT_NE(embedded, nullptr) << errors_;
    ASSERT_NE(embedded->getTexture(), nullptr);
    EXPECT_EQ(embedded->getTexture()->getPixelsWide(), 2);
    expectNothingFromOutside();
}
