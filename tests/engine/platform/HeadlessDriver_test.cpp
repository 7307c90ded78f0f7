#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/platform/HeadlessDriver.h"
#include "engine/platform/WindowBackend.h"

using namespace engine;

TEST(HeadlessDriverClock, TheWallClockMovesOneFrameTimePerFrameWhileTheDriverRuns) {
    Director::destroyInstance();
    {
        HeadlessDriver driver(LaunchOptions{});
        std::string error;
        ASSERT_TRUE(driver.setUp(error)) << error;
        int64_t start = Clock::nowMicros();
        EXPECT_LE(std::llabs(start - Clock::systemMicros()), 5000000) << "it starts at the real time";
        driver.frames(60);
        EXPECT_EQ(Clock::nowMicros() - start, 60 * HeadlessDriver::kFrameMicros);
        ScriptStep wait{};
        wait.kind = ScriptStep::Kind::Wait;
        wait.line = 1;
        wait.seconds = 300;
        ASSERT_EQ(driver.execute(wait, error), 0) << error;
        EXPECT_EQ(Clock::nowMicros() - start, (60 + 18000) * HeadlessDriver::kFrameMicros);
    }
    int64_t after = Clock::nowMicros();
    EXPECT_LE(std::llabs(after - Clock::systemMicros()), 1000) << "the system clock is back after the run";
    Director::destroyInstance();
}

TEST(WindowBackend, TheOptionsPickTheHeadlessDriverOrTheWindow) {
    LaunchOptions headless;
    headless.headless = true;
    EXPECT_NE(dynamic_cast<HeadlessDriver*>(createWindowBackend(headless).get()), nullptr);
    EXPECT_NE(dynamic_cast<DesktopWindow*>(createWindowBackend(LaunchOptions{}).get()), nullptr);
}
