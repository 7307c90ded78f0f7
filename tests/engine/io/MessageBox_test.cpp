/*
 * Follows one show() call along its three routes: the log, the list returned by shown(), and the
 * installed back end. The list and the back end are static state shared by the tests, so the
 * fixture resets both after each one.
 */
#include "engine/io/MessageBox.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>

#include "tests/engine/io/LogCapture.h"

using namespace engine;
using engine::testing::LogCapture;

namespace {
class MessageBoxTest : public ::testing::Test {
protected:
    void TearDown() override {
        MessageBox::clearShown();
        MessageBox::setBackend(nullptr);
    }
};
}  // namespace

TEST_F(MessageBoxTest, HeadlessBoxesAreLoggedAndListedInOrder) {
    LogCapture log("msgbox", LogLevel::Info);
    MessageBox::show("Invalid NDK", "Need A NDK with CJK Support.");
    MessageBox::show("", "场景已达12个，不能再压入了。");
    // ASSERT stops the test on a wrong count, since the indexing below would run past the end. The
    // second box has an empty title and must still be listed.
    ASSERT_EQ(MessageBox::shown().size(), 2u);
    EXPECT_EQ(MessageBox::shown()[0].title, "Invalid NDK");
    EXPECT_EQ(MessageBox::shown()[0].text, "Need A NDK with CJK Support.");
    EXPECT_EQ(MessageBox::shown()[1].text, "场景已达12个，不能再压入了。");
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[0].find("Invalid NDK"), std::string::npos);
    EXPECT_NE(log.lines()[0].find("Need A NDK with CJK Support."), std::string::npos);
    MessageBox::clearShown();
    EXPECT_TRUE(MessageBox::shown().empty());
}

TEST_F(MessageBoxTest, EveryBoxReachesTheBackEndAfterTheList) {
    auto recording = std::make_unique<RecordingMessageBoxBackend>();
    // setBackend() takes ownership, so the raw pointer is kept to read the recorded boxes while
    // that back end stays installed.
    RecordingMessageBoxBackend* boxes = recording.get();
    MessageBox::setBackend(std::move(recording));
    MessageBox::show("Share", "The picture is saved in /tmp/share.png");
    ASSERT_EQ(boxes->boxes.size(), 1u);
    EXPECT_EQ(boxes->boxes[0].title, "Share");
    EXPECT_EQ(boxes->boxes[0].text, "The picture is saved in /tmp/share.png");
    EXPECT_EQ(MessageBox::shown().size(), 1u);
}

TEST_F(MessageBoxTest, DesktopBoxNeverBlocksWithoutARealDisplay) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Under a real video driver the box could wait for a click, so the test stops here unless SDL
    // chose offscreen.
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "offscreen");
    MessageBox::setBackend(std::make_unique<SdlMessageBoxBackend>());
    auto started = std::chrono::steady_clock::now();
    MessageBox::show("ERROR", "can't use app store on play store.");
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    ASSERT_EQ(MessageBox::shown().size(), 1u);
    EXPECT_EQ(MessageBox::shown()[0].title, "ERROR");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
