/*
 * Checks the main menu's entrance animation, its buttons, its sound and the privacy link. The
 * animation is sampled at fixed times by stepping frames, while the button tests first wait until
 * everything has grown, since a button still at scale zero has no area to tap. Sounds are judged
 * by the calls the recording audio has counted.
 */
#include "screens/csMain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "ZuSprite.h"
#include "bridge/ZuMenuAndroidPrivacyPolicy.h"

namespace {

class csMainTest : public screentest::ScreenFixture {
protected:
    csMain* menu() { return dynamic_cast<csMain*>(runningLayer()); }
    // Null if no child has the tag or it is not a menu.
    ZuMenu* button(int tag) { return dynamic_cast<ZuMenu*>(menu()->getChildByTag(tag)); }
};

TEST_F(csMainTest, TheTitlePopsUpAndTheButtonsFollowOneAfterAnother) {
    open(&csMain::__scene1);
    ASSERT_NE(menu(), nullptr);
    engine::Node* title = menu()->getChildByTag(csMain::tagTitle);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(dynamic_cast<ZuSprite*>(title)->getFrameName(), "p1-02.png1");
    for (int tag : {csMain::tagPlay, csMain::tagShare, csMain::tagMoreApps}) {
        ASSERT_NE(button(tag), nullptr) << tag;
        EXPECT_EQ(button(tag)->getLocalZOrder(), csMain::zItems);
        // The picture number comes from the tag: 103 gives "p1-03.png1". The single zero in the
        // name suits tags 101 to 109 only.
        EXPECT_EQ(dynamic_cast<engine::Sprite*>(button(tag)->getNormalSprite())->getFrameName(),
                  "p1-0" + std::to_string(tag - 100) + ".png1");
    }
    // Button n waits n x 0.1 + 0.2 s before it grows: 0.5, 0.6 and 0.7 s. Times are after the
    // first frame.
    const struct {
        float at;
        bool title, play, share, more;
    } cases[] = {
        {0.05f, true, false, false, false},
        {0.52f, true, true, false, false},
        {0.62f, true, true, true, false},
        {0.72f, true, true, true, true},
    };
    // Opening the screen has already run one frame, so the clock starts at 1/60 s.
    float now = 1.0f / 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at);
        // Runs only the time since the previous row, so the rows must stay in ascending order.
        runFor(c.at - now);
        now = c.at;
        EXPECT_EQ(title->getScale() > 0, c.title);
        EXPECT_EQ(button(csMain::tagPlay)->getScale() > 0, c.play);
        EXPECT_EQ(button(csMain::tagShare)->getScale() > 0, c.share);
        EXPECT_EQ(button(csMain::tagMoreApps)->getScale() > 0, c.more);
    }
    EXPECT_NEAR(title->getScale(), 1.0f, 0.05f) << "popped to 1.2 and settled back";
}

TEST_F(csMainTest, PlayGoesToTheMapOnceEvenWhenTappedTwice) {
    open(&csMain::__scene1);
    runFor(1.2f);
    ZuMenu* play = button(csMain::tagPlay);
    ASSERT_NE(play, nullptr);
    tapNode(play);
    tapNode(play);  // the change applies at the next frame: this tap belongs to the old screen
    frame();
    EXPECT_EQ(running(), "csMap");
    // A single entry shows that the map took the menu's place and was not put on top of it or
    // added twice.
    EXPECT_EQ(zu_get_scene_stack_name_array(), std::vector<std::string>{"csMap"});
    EXPECT_EQ(audio_->count("playEffect", "music/menu.wav"), 1);
}

TEST_F(csMainTest, SoundFollowsTheRecordsSwitch) {
    const struct {
        uint8_t soundOn;
        int music, clicks;
    } cases[] = {{1, 1, 1}, {0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.soundOn));
        // The switch is set before the screen opens, because the menu starts its music on
        // entering.
        record()->soundOn = c.soundOn;
        audio_->clearCalls();
        // Music from the row before must not play on into this one. The calls are cleared again
        // afterwards so that the stop itself leaves nothing in the record.
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
        audio_->clearCalls();
        open(&csMain::__scene1);
        runFor(1.2f);
        EXPECT_EQ(audio_->count("playMusic", "music/beijing.mp3"), c.music);
        tapNode(button(csMain::tagShare));
        EXPECT_EQ(audio_->count("playEffect", "music/menu.wav"), c.clicks);
        EXPECT_EQ(running(), "csMain") << "sharing stays on the menu";
    }
}

TEST_F(csMainTest, ThePrivacyLinkSitsAtTheFootOfTheScreen) {
    open(&csMain::__scene1);
    engine::Node* link = nullptr;
    // The link is found by its drawing order; if several children shared it, the last would be
    // taken.
    for (engine::Node* c : menu()->getChildren()) {
        if (c->getLocalZOrder() == kZuPrivacyPolicyZOrder) link = c;
    }
    ASSERT_NE(link, nullptr);
    // The factors apply to the 768 x 1280 design size that the fixture sets, which puts the link
    // at (384, 38.4).
    EXPECT_FLOAT_EQ(link->getPositionX(), 0.5f * 768);
    EXPECT_FLOAT_EQ(link->getPositionY(), 0.03f * 1280);
}

}  // namespace
