/*
 * Writes small sprite sheets into the fixture's resource folder and checks how they are
 * registered, loaded, looked up and dropped, along with the cache of raw resource files.
 * Registering maps frame names to the sheet that holds them; adding a sheet puts its frames into
 * the engine's frame cache and records their canvas points. Problems are seen as recorded message
 * boxes, not as return values. The registry and the frame cache are shared state, so both are
 * cleared around each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ZuFixture.h"
#include "ZuPlist.h"
#include "ZuSheets.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace zutest;

namespace {

class ZuPlistTest : public ZuFixture {
protected:
    void SetUp() override {
        ZuFixture::SetUp();
        __zu_plist_reset_for_tests();
        engine::SpriteFrameCache::destroyInstance();
    }
    void TearDown() override {
        __zu_plist_reset_for_tests();
        engine::SpriteFrameCache::destroyInstance();
        ZuFixture::TearDown();
    }
    // Writes the property list and a 128 x 128 picture, so the sheet can really be loaded. With an
    // empty texture name the picture takes the sheet's name up to its last dot: "menu.plist" gives
    // "menu.png".
    void writeSheet(const std::string& plist, const std::vector<SheetFrame>& frames, const std::string& textureName) {
        writeResource(plist, sheetPlist(frames, textureName));
        std::string png = textureName.empty() ? plist.substr(0, plist.rfind('.')) + ".png" : textureName;
        writeResource(png, solidPng(128, 128));
    }
};

// A 100 x 50 picture on a 768 x 1280 canvas, offset (10, -20) from the centre, so it was drawn
// around (384 + 10, 640 - 20) = (394, 620).
const SheetFrame kTitle{"p9-05.png", 0, 0, 100, 50, 10, -20, 768, 1280};

}  // namespace

TEST_F(ZuPlistTest, RegisteringTwiceRegistersOnceAndNamesBothForms) {
    writeSheet("menu.plist", {kTitle}, "menu.png");
    zu_reg_plist("menu.plist", -1, -1);
    zu_reg_plist("menu.plist", -1, -1);
    EXPECT_TRUE(boxes().empty());
    ASSERT_NE(zu_get_plist_for_png("p9-05.png"), nullptr);
    // The same name with "1" added stands for the trimmed picture and must lead to the same sheet.
    EXPECT_STREQ(zu_get_plist_for_png("p9-05.png1"), "menu.plist");
    EXPECT_EQ(zu_get_plist_for_png("p9-06.png"), nullptr);
}

TEST_F(ZuPlistTest, AFrameInTwoSheetsStopsRegistrationNamingBothSheets) {
    writeSheet("a.plist", {kTitle}, "a.png");
    SheetFrame other = kTitle;
    other.name = "p9-07.png";
    writeSheet("b.plist", {kTitle, other}, "b.png");
    // This sheet clashes with nothing, so its frame can be unknown at the end only because the
    // call stopped before reaching it.
    writeSheet("c.plist", {SheetFrame{"p9-08.png", 0, 0, 4, 4, 0, 0, 4, 4}}, "c.png");
    zu_reg_plist("a.plist", -1, -1);
    zu_reg_plist("%c.plist", 'b', 'c');  // b then c: registration stops inside b
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].text.find("plist=b.plist, png=p9-05.png"), std::string::npos) << boxes()[0].text;
    EXPECT_NE(boxes()[0].text.find("a.plist"), std::string::npos);
    EXPECT_EQ(zu_get_plist_for_png("p9-08.png"), nullptr) << "later files of the call are not processed";
}

TEST_F(ZuPlistTest, TrimmedFramesRecordWhereTheyWereDrawn) {
    writeSheet("p9.plist", {kTitle}, "p9.png");
    zu_add_plist("p9.plist", -1, -1);
    // The plain name answers for the whole canvas, 768/2 and 1280/2, and the name ending in "1"
    // for the trimmed picture at its drawn place. An unknown name yields the zero point.
    EXPECT_EQ(zu_point_of("p9-05.png"), engine::Vec2(384, 640));
    EXPECT_EQ(zu_point_of("p9-05.png1"), engine::Vec2(394, 620));
    EXPECT_EQ(zu_size_of("p9-05.png1"), engine::Size(100, 50));
    EXPECT_EQ(zu_size_of("p9-05.png"), engine::Size(768, 1280));
    EXPECT_EQ(zu_point_of("missing.png1"), engine::Vec2(0, 0));
    auto* trimmed = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("p9-05.png1");
    ASSERT_NE(trimmed, nullptr);
    // The trimmed frame no longer carries the canvas: its original size is its own size and its
    // offset is zero. Placing it at zu_point_of therefore puts it where it was drawn, without
    // adding the offset twice.
    EXPECT_EQ(trimmed->getOriginalSize(), engine::Size(100, 50));
    EXPECT_EQ(trimmed->getOffset(), engine::Vec2(0, 0));
}

TEST_F(ZuPlistTest, ASheetWithoutTextureNameUsesItsOwnNameWithPng) {
    // The sheet lies in a subfolder, so the derived picture name must keep the folder: "ui/a.png",
    // not "a.png".
    writeResource("ui/a.plist", sheetPlist({kTitle}, ""));
    writeResource("ui/a.png", solidPng(128, 128));
    zu_add_plist("ui/a.plist", -1, -1);
    EXPECT_TRUE(ZuPositionsOfPlist::shareZuPositionsOfPlist()->isLoaded("ui/a.plist"));
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("p9-05.png"), nullptr);
}

TEST_F(ZuPlistTest, ASheetWhoseTextureIsMissingIsNotMarkedLoadedAndRetries) {
    writeResource("t.plist", sheetPlist({kTitle}, "t.png"));
    zu_add_plist("t.plist", -1, -1);
    EXPECT_FALSE(ZuPositionsOfPlist::shareZuPositionsOfPlist()->isLoaded("t.plist"));
    writeResource("t.png", solidPng(128, 128));
    // Nothing is reset between the two calls, so a failed load must leave no mark that would make
    // this one return early.
    zu_add_plist("t.plist", -1, -1);
    EXPECT_TRUE(ZuPositionsOfPlist::shareZuPositionsOfPlist()->isLoaded("t.plist"));
}

TEST_F(ZuPlistTest, ASheetNamingATextureOutsideTheResourcesLoadsNothingFromThere) {
    // dir_ holds res/ (the resource root) and a picture beside it.
    std::ofstream(dir_ + "x.png", std::ios::binary) << solidPng(128, 128);
    // Two ways out of the resource root: climbing from res/ui/ by two folders, and an absolute
    // path.
    for (const std::string& texture : {std::string("../../x.png"), dir_ + "x.png"}) {
        SCOPED_TRACE(texture);
        // Each path starts from an empty registry, so the second result does not depend on the
        // first.
        __zu_plist_reset_for_tests();
        writeResource("ui/t.plist", sheetPlist({kTitle}, texture));
        zu_add_plist("ui/t.plist", -1, -1);
        EXPECT_FALSE(ZuPositionsOfPlist::shareZuPositionsOfPlist()->isLoaded("ui/t.plist"));
        EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("p9-05.png1"), nullptr);
    }
    // The texture cache is asked too, since refusing the frames while still keeping the outside
    // picture under this path would not be enough.
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(dir_ + "x.png"), nullptr);
}

TEST_F(ZuPlistTest, NumberedNamesExpandOnlyWithBothBounds) {
    for (int i = 1; i <= 3; ++i) {
        SheetFrame f = kTitle;
        // Each sheet needs its own frame name, because one name in two loaded sheets is an error
        // that ends the director.
        f.name = "p" + std::to_string(i) + "-01.png";
        writeSheet("p" + std::to_string(i) + ".plist", {f}, "p" + std::to_string(i) + ".png");
    }
    zu_add_plist("p%d.plist", 1, 3);
    auto* reg = ZuPositionsOfPlist::shareZuPositionsOfPlist();
    EXPECT_TRUE(reg->isLoaded("p1.plist") && reg->isLoaded("p2.plist") && reg->isLoaded("p3.plist"));
    __zu_plist_reset_for_tests();
    // With one bound at -1 the name is used as it stands, so just this one sheet loads. The reset
    // before it makes sure the mark on p1 comes from this call.
    zu_add_plist("p1.plist", 1, -1);
    EXPECT_TRUE(ZuPositionsOfPlist::shareZuPositionsOfPlist()->isLoaded("p1.plist"));
    EXPECT_FALSE(ZuPositionsOfPlist::shareZuPositionsOfPlist()->isLoaded("p2.plist"));
}

TEST_F(ZuPlistTest, TheSameFrameNameFromTwoLoadedSheetsEndsTheDirector) {
    writeSheet("a.plist", {kTitle}, "a.png");
    writeSheet("b.plist", {kTitle}, "b.png");
    // Neither sheet was registered, so the clash has to be found while loading. The message names
    // the sheet being added first and the earlier owner second.
    zu_add_plist("a.plist", -1, -1);
    zu_add_plist("b.plist", -1, -1);
    ASSERT_FALSE(boxes().empty());
    EXPECT_NE(boxes().back().text.find("sprite1 p9-05.png, plist1 b.plist, plist2 a.plist"), std::string::npos)
        << boxes().back().text;
    frame();
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(ZuPlistTest, UnusedFramesGoOnlyWhenNoSheetWasRegistered) {
    writeSheet("p9.plist", {kTitle}, "p9.png");
    zu_add_plist("p9.plist", -1, -1);
    frame();  // the frame pool lets go of the new frames
    zu_plist_remove_unused_png1();
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("p9-05.png1"), nullptr);
    EXPECT_FALSE(ZuPositionsOfPlist::shareZuPositionsOfPlist()->isLoaded("p9.plist")) << "reloads on next use";
    // The same steps as above, now after registering, so the different outcome comes from the
    // registration alone.
    zu_reg_plist("p9.plist", -1, -1);
    zu_add_plist("p9.plist", -1, -1);
    frame();
    zu_plist_remove_unused_png1();
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("p9-05.png1"), nullptr)
        << "registered sheets stay for the life of the program";
}

TEST_F(ZuPlistTest, ResourceFilesAreReadOnceAndKeptEvenWhenMissing) {
    writeResource("lastep.dat", "abc");
    ZuFileCache a = zu_get_resource_file_cache("lastep.dat");
    ASSERT_EQ(a.size, 3);
    // The file changes on disk after the first read; getting the same pointer back shows that it
    // was not read again.
    writeResource("lastep.dat", "changed");
    ZuFileCache b = zu_get_resource_file_cache("lastep.dat");
    EXPECT_EQ(b.data, a.data) << "the cached buffer is handed out again";
    ZuFileCache missing = zu_get_resource_file_cache("none.dat");
    EXPECT_EQ(missing.data, nullptr);
    EXPECT_EQ(missing.size, -1);
    // The missing file counts as an entry of its own, with null data and size -1, beside the one
    // that was found.
    EXPECT_EQ(zu_get_all_resource_file_cache().size(), 2u);
    zu_remove_resource_file_cache("lastep.dat");
    // Removing the entry sends the next request back to the disk, which now holds the 7 bytes of
    // "changed".
    EXPECT_EQ(zu_get_resource_file_cache("lastep.dat").size, 7);
    zu_remove_resource_file_cache("lastep.dat");
    zu_remove_resource_file_cache("none.dat");
}
