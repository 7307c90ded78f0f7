/*
 * Checks that opening the menu gets the map's pictures decoded and into the texture cache before
 * the map asks for them. The tests either force the end with finish() or run frames until busy()
 * turns false, then look into the cache by file name.
 */
#include "screens/csPictureWarmer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "ScreenFixture.h"
#include "engine/render/ResourceFiles.h"
#include "engine/render/TextureCache.h"
#include "screens/csMain.h"

namespace {

using csPictureWarmerTest = screentest::ScreenFixture;

TEST_F(csPictureWarmerTest, TheMenuDecodesWhatTheMapNeedsSoTheMapDecodesNothing) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    open(&csMain::__scene1);
    EXPECT_TRUE(csPictureWarmer::busy());
    csPictureWarmer::finish();
    EXPECT_FALSE(csPictureWarmer::busy());
    EXPECT_NE(cache->getTextureForKey("map.png"), nullptr);
    EXPECT_NE(cache->getTextureForKey("p4.png"), nullptr);
    EXPECT_NE(cache->getTextureForKey("font/d-32.png"), nullptr);
    // The size of the cache is the measure: one picture loaded by the map in its first 20 frames
    // would raise the count.
    size_t warmed = cache->count();
    open(&csMap::__scene1);
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(cache->count(), warmed) << "the map, its numbers and the status bar found their pictures cached";
}

// The menu hands the pictures over by itself once they are decoded (they are not held decoded
// while it shows), as textures of their files.
TEST_F(csPictureWarmerTest, TheMenuHandsThePicturesOverAsSoonAsTheyAreDecoded) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    open(&csMain::__scene1);
    // The sleep gives the decoding real time, which the frames alone would not: up to 600 * 5 ms =
    // 3 s before the test gives up.
    for (int i = 0; i < 600 && csPictureWarmer::busy(); ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(csPictureWarmer::busy()) << "still held after 600 frames of the menu";
    engine::Texture2D* map = cache->getTextureForKey("map.png");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->sourceFile(), engine::resolveResourcePath("map.png"));
}

TEST_F(csPictureWarmerTest, MissingAndCachedPicturesAreLeftAlone) {
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // Put into the cache first, so that start() finds nothing left to decode for it.
    ASSERT_NE(cache->addImage("menu.png"), nullptr);
    size_t before = cache->count();
    csPictureWarmer::start({"menu.png"});
    EXPECT_FALSE(csPictureWarmer::busy()) << "nothing to do";
    // The missing picture must neither keep finish() from returning nor leave an entry in the
    // cache.
    csPictureWarmer::start({"no-such-picture.png", "menu.png"});
    csPictureWarmer::finish();
    EXPECT_EQ(cache->count(), before);
    EXPECT_EQ(cache->getTextureForKey("no-such-picture.png"), nullptr);
}

}  // namespace
