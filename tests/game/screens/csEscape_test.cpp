/*
 * Presses Escape on running screens and checks how much a single press undoes. An open panel goes
 * before the screen under it, play is paused and resumed, and other screens step back towards the
 * main menu, where nothing more happens.
 */
#include "screens/csEscape.h"

#include <gtest/gtest.h>

#include <string>

#include "ScreenFixture.h"
#include "screens/csHelp.h"
#include "screens/csMain.h"
#include "screens/csPause.h"
#include "shops/shop_gold.h"
#include "shops/shop_prop.h"

namespace {

// Takes the scene name "csGame", so the pause test has a play screen without setting up a level.
class csPlayStandIn : public engine::Layer {
public:
    static ZuScene* __scene1() { return zu_build_scene<csPlayStandIn>("csGame", &csPlayStandIn::__scene1); }
};

class csEscapeTest : public screentest::ScreenFixture {
protected:
    // The half second lets the screen change or the closing panel finish, so the next press meets
    // a settled state.
    void escape() {
        cs_escape();
        runFor(0.5f);
    }
};

TEST_F(csEscapeTest, GoesBackOneScreenAndNothingOnTheMainMenu) {
    const struct {
        ZuSceneCreator screen;
        const char* after;
    } table[] = {{&csMap::__scene1, "csMain"}, {&csHelp::__scene1, "csMap"}, {&csMain::__scene1, "csMain"}};
    for (const auto& c : table) {
        open(c.screen);
        runFor(0.2f);
        SCOPED_TRACE(running());
        escape();
        EXPECT_EQ(running(), c.after);
    }
}

TEST_F(csEscapeTest, ClosesTheTopmostPanelFirst) {
    open(&csMap::__scene1);
    runFor(2.2f);
    // Two panels are stacked on the map here, so it takes three presses to reach the main menu.
    shop_prop::open(shop_prop::pageLocked, 1);
    runFor(0.5f);
    shop_gold::create();  // sent for gold from the unlock offer
    runFor(0.5f);
    ASSERT_NE(shop_gold::shop_ct, nullptr);

    escape();
    EXPECT_EQ(shop_gold::shop_ct, nullptr);
    ASSERT_NE(shop_prop::prop_ct, nullptr) << "the offer is back";
    EXPECT_EQ(shop_prop::prop_ct->page(), shop_prop::pageLocked);
    escape();
    EXPECT_EQ(shop_prop::prop_ct, nullptr);
    EXPECT_EQ(running(), "csMap") << "each Escape closes one thing";
    escape();
    EXPECT_EQ(running(), "csMain");
}

TEST_F(csEscapeTest, PausesPlayAndResumesIt) {
    open(&csPlayStandIn::__scene1);
    escape();
    ASSERT_NE(csPause::oncep, nullptr);
    escape();
    EXPECT_EQ(csPause::oncep, nullptr);
    EXPECT_EQ(running(), "csGame");
}

TEST_F(csEscapeTest, DoesNothingWhileTheScreenChanges) {
    open(&csMap::__scene1);
    runFor(0.2f);
    cs_escape();  // to the main menu, from the next frame on
    cs_escape();  // the map is on its way out: this one is dropped
    runFor(0.5f);
    EXPECT_EQ(running(), "csMain");
    // The click sound counts the accepted presses: two would mean that the second call had acted
    // as well.
    EXPECT_EQ(audio_->count("playEffect", "music/menu.wav"), 1);
}

}  // namespace
