/*
 * Opens the pause panel over a small fake game screen, presses its buttons and checks the touches,
 * the sound switch, the restart and the ways out. SetUp() opens that screen for each test, pause()
 * puts the panel on top and waits for its slide, and tapButton() presses a button by its tag. The
 * fake screen counts in static members how often it is built and tapped, so the counts survive
 * when a restart replaces the screen object.
 */
#include "screens/csPause.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ScreenFixture.h"
#include "ZuMenu.h"
#include "engine/io/formats/Base64.h"
#include "level/csGD.h"
#include "player/shop_lg.h"

namespace {

// A stand-in for the game screen: a screen built by its creator like the real one, with a
// button of its own to show what the panel's blocker swallows.
class csFakeGame : public engine::Layer {
public:
    static int built;
    static int taps;
    static ZuScene* __scene1() { return zu_build_scene<csFakeGame>("csGame", &csFakeGame::__scene1); }
    bool init() override {
        if (!Layer::init()) return false;
        ++built;
        ZuMenu* b = ZuMenu::create(nullptr, "p26-01.png1", this,
                                   menu_new_selector(__FILE__, __LINE__, "csFakeGame::tapped",
                                                     zu_menu_selector(csFakeGame::tapped)));
        if (b) {
            b->setZuMenuPriority(-16);  // as the game's own buttons (its pause button)
            b->setPosition(engine::Vec2(384, 300));
            addChild(b, 0, 77);
        }
        return true;
    }
    void tapped(ZuMenu*) { ++taps; }
    const char* className() const override { return "csFakeGame"; }
};
int csFakeGame::built = 0;
int csFakeGame::taps = 0;

class csPauseTest : public screentest::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Reset before the screen opens, so this first building counts as 1 and a restart brings
        // the count to 2.
        csFakeGame::built = csFakeGame::taps = 0;
        open(&csFakeGame::__scene1);
    }
    // Null when a panel is already open. The pointer does not keep the panel alive: it is removed
    // after its closing slide or goes with its screen.
    csPause* pause() {
        csPause* p = csPause::create();
        runFor(0.4f);  // slid in
        return p;
    }
    // The sound switch of the record as stored.
    int storedSound() {
        std::string bytes;
        // Byte 10 of the decoded record is the sound switch. A record that does not decode or has
        // fewer than 11 bytes gives -1, which matches neither on nor off and so fails the
        // comparison.
        if (!engine::Base64::decode(store_->get("data").value_or(""), bytes).ok() || bytes.size() < 11) return -1;
        return static_cast<uint8_t>(bytes[10]);
    }
    void tapButton(csPause* p, int tag) {
        ASSERT_NE(p->button(tag), nullptr) << tag;
        tapNode(p->button(tag));
    }
};

TEST_F(csPauseTest, OpensOnceOverThePlayAndSwallowsItsTouches) {
    csPause* p = pause();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(csPause::oncep, p);
    EXPECT_EQ(p->getParent(), director()->getRunningScene());
    EXPECT_EQ(p->getLocalZOrder(), csPause::zOrder);
    EXPECT_EQ(csPause::create(), nullptr) << "a second panel is never opened";
    // Walks the tags as one unbroken run, so a gap between the first and the last would fail as a
    // missing button.
    for (int tag = csPause::tagRestart; tag <= csPause::tagMoreApps; ++tag) {
        ASSERT_NE(p->button(tag), nullptr) << tag;
        EXPECT_EQ(p->button(tag)->getZuMenuPriority(), csPause::buttonPriority);
        EXPECT_EQ(p->button(tag)->getLocalZOrder(), tag - 1500);
    }
    // The middle of the fake game's own button, which would count the tap if the panel let it
    // through.
    tap(384, 300);
    EXPECT_EQ(csFakeGame::taps, 0) << "the game below takes no tap while paused";
    p->call_back(nullptr);
    // No frame runs between closing and this tap, so the panel is still there to slide away but
    // must no longer hold back touches.
    tap(384, 300);
    EXPECT_EQ(csFakeGame::taps, 1) << "closing gives the touches back at once";
}

TEST_F(csPauseTest, TheSoundButtonsSwapAndTheRecordKeepsTheSwitch) {
    // The button on show is named for what pressing it does: with sound on it is tagSoundOff, and
    // after the press tagSoundOn takes its place.
    const struct {
        uint8_t soundAtOpen;
        int press;
        uint8_t soundAfter;
        bool musicAfter;
    } cases[] = {
        {1, csPause::tagSoundOff, 0, false},
        {0, csPause::tagSoundOn, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        record()->soundOn = c.soundAtOpen;
        // The switch is held in the record and in hNode, so both are set to the same state before
        // the panel opens.
        hNode::setSound(c.soundAtOpen != 0);
        engine::AudioEngine::getInstance()->stopBackgroundMusic();
        if (c.soundAtOpen) hNode::PlayBack("music/beijing.mp3");
        csPause* p = pause();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->button(csPause::tagSoundOff)->isVisible(), c.soundAtOpen == 1);
        EXPECT_EQ(p->button(csPause::tagSoundOn)->isVisible(), c.soundAtOpen == 0);
        tapButton(p, c.press);
        EXPECT_EQ(record()->soundOn, c.soundAfter);
        EXPECT_EQ(hNode::getSound(), c.soundAfter == 1);
        EXPECT_EQ(audio_->isMusicPlaying(), c.musicAfter);
        EXPECT_EQ(p->button(csPause::tagSoundOff)->isVisible(), c.soundAfter == 1);
        EXPECT_EQ(p->button(csPause::tagSoundOn)->isVisible(), c.soundAfter == 0);
        EXPECT_EQ(storedSound(), c.soundAfter) << "saved at once";
        p->call_back(nullptr);
        EXPECT_FALSE(audio_->isMusicPlaying()) << "play goes on without music";
        // Lets the panel slide away and clear oncep; otherwise pause() would return null in the
        // next case.
        runFor(0.4f);
        EXPECT_EQ(csPause::oncep, nullptr);
    }
}

TEST_F(csPauseTest, RestartPlaysTheSameLevelAgainWithFreshCountersAndNoLifeTaken) {
    share_sgd()->setData(12);
    // A copy, not a reference: the restart works on the shared object, and the copy keeps the
    // level as it was generated. The two counters are changed after it, so that a reset to 0 can
    // be seen.
    csGD before = *sharec_sgd();
    share_sgd()->movesUsed = 9;
    share_sgd()->score = 4000;
    int lives = shop_lg::livesNum();
    csPause* p = pause();
    ASSERT_NE(p, nullptr);
    tapButton(p, csPause::tagRestart);
    frame();
    EXPECT_EQ(running(), "csGame");
    EXPECT_EQ(csFakeGame::built, 2) << "the game screen is built again";
    EXPECT_EQ(csPause::oncep, nullptr) << "the panel went with the old screen";
    EXPECT_EQ(sharec_sgd()->movesUsed, 0);
    EXPECT_EQ(sharec_sgd()->score, 0);
    EXPECT_EQ(sharec_sgd()->level, before.level);
    EXPECT_EQ(sharec_sgd()->kind, before.kind);
    EXPECT_EQ(sharec_sgd()->moves, before.moves);
    EXPECT_EQ(0, std::memcmp(sharec_sgd()->goals, before.goals, sizeof before.goals)) << "not generated again";
    EXPECT_EQ(shop_lg::livesNum(), lives);
}

TEST_F(csPauseTest, LeaveGoesToTheMapAndCloseReturnsToPlay) {
    csPause* p = pause();
    ASSERT_NE(p, nullptr);
    // Keeps the panel alive past its removal, so that getParent() can still be called on it. The
    // release() below gives this hold back.
    p->retain();
    p->call_back(nullptr);
    // Comes while the panel is still sliding out and must be ignored, sound included.
    p->call_back(nullptr);
    EXPECT_EQ(audio_->count("playEffect", "music/menu.wav"), 1) << "closing twice clicks once";
    runFor(0.4f);
    EXPECT_EQ(p->getParent(), nullptr) << "removed after its slide";
    p->release();
    EXPECT_EQ(running(), "csGame");

    p = pause();
    ASSERT_NE(p, nullptr) << "a new panel opens after the last one went";
    tapButton(p, csPause::tagLeave);
    frame();
    EXPECT_EQ(running(), "csMap");
}

}  // namespace
