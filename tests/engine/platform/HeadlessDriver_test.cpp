/*
 * Runs the headless driver in process and checks the global state it takes over while it lives:
 * the wall clock and the decoding of textures. Each driver sits in its own block, because its
 * destructor is what hands the system clock and pixel decoding back, and the checks after the
 * block depend on that. The Director and the texture cache are singletons, so the tests destroy
 * them around a run to keep one run's state out of the next. A separate test checks which window
 * backend the launch options select.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#if defined(__EMSCRIPTEN__)
#include "engine/platform/web/PageWindow.h"
using PlatformWindow = engine::PageWindow;
#else
#include "engine/platform/DesktopWindow.h"
using PlatformWindow = engine::DesktopWindow;
#endif
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/WindowBackend.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

using namespace engine;

TEST(HeadlessDriverClock, TheWallClockMovesOneFrameTimePerFrameWhileTheDriverRuns) {
    Director::destroyInstance();
    {
        HeadlessDriver driver(LaunchOptions{});
        std::string error;
        ASSERT_TRUE(driver.setUp(error)) << error;
        int64_t start = Clock::nowMicros();
        // The tolerance is five seconds in microseconds, wide enough for a slow setUp on a busy
        // machine.
        EXPECT_LE(std::llabs(start - Clock::systemMicros()), 5000000) << "it starts at the real time";
        driver.frames(60);
        EXPECT_EQ(Clock::nowMicros() - start, 60 * HeadlessDriver::kFrameMicros);
        ScriptStep wait{};
        wait.kind = ScriptStep::Kind::Wait;
        wait.line = 1;
        wait.seconds = 300;
        ASSERT_EQ(driver.execute(wait, error), 0) << error;
        // The wait of 300 seconds is 18000 frames at 60 a second, added to the 60 frames already
        // run since start. The comparison is exact because the clock steps by frames and not by
        // elapsed time.
        EXPECT_EQ(Clock::nowMicros() - start, (60 + 18000) * HeadlessDriver::kFrameMicros);
    }
    int64_t after = Clock::nowMicros();
    // The run moved its own clock about five minutes ahead, so a clock left behind by the driver
    // would miss this one-millisecond limit by far.
    EXPECT_LE(std::llabs(after - Clock::systemMicros()), 1000) << "the system clock is back after the run";
    Director::destroyInstance();
}

TEST(WindowBackend, TheOptionsPickTheHeadlessDriverOrTheWindow) {
    LaunchOptions headless;
    headless.headless = true;
    // The owner returned by createWindowBackend is a temporary that lives to the end of the full
    // expression, so the raw pointer is still valid during the cast.
    EXPECT_NE(dynamic_cast<HeadlessDriver*>(createWindowBackend(headless).get()), nullptr);
    EXPECT_NE(dynamic_cast<PlatformWindow*>(createWindowBackend(LaunchOptions{}).get()), nullptr);
}

// Textures the null renderer would never draw are not decoded: a picture loaded while it runs
// knows its size and holds no pixels; with GLES2 offscreen, and after the run, pixels again.
TEST(HeadlessDriverTextures, TheNullRendererReadsOnlyTheSizesOfPictures) {
    Director::destroyInstance();
    const std::string picture = std::string(BERRYWICK_SOURCE_DIR) + "/assets/pshou.png";
    struct Case {
        const char* render;
        bool pixels;
    } cases[] = {
        {"null", false},
#if !defined(__EMSCRIPTEN__)
        {"offscreen", true},  // the web build draws only on a page
#endif
    };
    int width = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.render);
        // Without this the second case would get the first case's texture from the cache, and
        // nothing would be loaded under its own renderer.
        TextureCache::destroyInstance();
        {
            LaunchOptions o;
            o.headless = true;
            o.render = c.render;
            HeadlessDriver driver(o);
            std::string error;
            ASSERT_TRUE(driver.setUp(error)) << error;
            EXPECT_EQ(TextureCache::pixelsWanted(), c.pixels);
            Texture2D* t = TextureCache::getInstance()->addImage(picture);
            ASSERT_NE(t, nullptr);
            EXPECT_GT(t->getPixelsWide(), 0);
            // Zero means no case has run yet: the first case records the width and a later one
            // must match it, so a size read without decoding is held against the decoded one.
            if (width == 0) width = t->getPixelsWide();
            EXPECT_EQ(t->getPixelsWide(), width) << "the same size either way";
            // Decoded pictures go to the GPU at once and keep no copy; size-only ones have none.
            EXPECT_TRUE(t->data().empty());
            EXPECT_EQ(t->gpu().texture != 0, c.pixels);
        }
        EXPECT_TRUE(TextureCache::pixelsWanted()) << "decoding is back once the driver is gone";
    }
    TextureCache::destroyInstance();
    Director::destroyInstance();
}
