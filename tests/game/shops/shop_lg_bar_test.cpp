// The status bar: its labels, the life refill it drives, its taps and its place on screen.
#include <gtest/gtest.h>

#include <ctime>

#include "ZuLabelBMFont.h"
#include "ZuLayout.h"
#include "ZuInit.h"
#include "ZuMenu.h"
#include "player/PageData.h"
#include "player/shop_lg.h"
#include "shops/ShopTestSupport.h"
#include "shops/shop_gold.h"
#include "shops/shop_prop.h"

using shoptest::ShopFixture;

namespace {

// bar() runs one frame after creating the bar so that its labels are current. The label readers go
// through oncep and return "(no bar)" without one, which fails a comparison instead of reading a
// null pointer.
class StatusBarTest : public ShopFixture {
protected:
    pdata_type& rec() { return *PageData::shareDatac(); }
    shop_lg* bar() {
        shop_lg* b = shop_lg::create();
        frame();
        return b;
    }
    std::string lives() { return shop_lg::oncep ? shop_lg::oncep->livesLabel()->getString() : "(no bar)"; }
    std::string gold() { return shop_lg::oncep ? shop_lg::oncep->goldLabel()->getString() : "(no bar)"; }
};

TEST_F(StatusBarTest, TheLivesLabelShowsExtraLivesAboveMax) {
    // Above the maximum the label shows the excess: 9 of 6 gives "max+3" and 255 of 9 gives
    // "max+246". At or below it the plain count is shown.
    struct Case {
        int lives, maxLives;
        const char* text;
    } cases[] = {{9, 6, "max+3"}, {6, 6, "6"}, {0, 6, "0"}, {5, 9, "5"}, {255, 9, "max+246"}};
    for (const Case& c : cases) {
        rec().lives = static_cast<uint8_t>(c.lives);
        rec().maxLives = static_cast<uint8_t>(c.maxLives);
        ASSERT_NE(bar(), nullptr);
        EXPECT_EQ(lives(), c.text) << c.lives << " of " << c.maxLives;
    }
    // Five bars were created on this one screen, one a case.
    EXPECT_EQ(all("shop_lg").size(), 1u) << "a new bar replaces the old one";
    // add_lives(3) on a full count: shown as three extra, and no refill runs.
    rec().lives = 6;
    rec().maxLives = 6;
    frame();
    shop_lg::add_lives(3);
    frame();
    EXPECT_EQ(lives(), "max+3");
    EXPECT_EQ(rec().lifeStart, 0);
}

TEST_F(StatusBarTest, LivesComeBackOneAtEachThreeHundredSecondBoundary) {
    rec().lives = 3;
    rec().maxLives = 6;
    ASSERT_NE(bar(), nullptr);
    shop_lg::sub_lives(0);  // starts the refill now, as spending a life does
    // Kept in a local because the record's own value is back to 0 by the end of the test.
    int32_t start = rec().lifeStart;
    ASSERT_NE(start, 0);
    struct Step {
        int at;  // seconds after the refill started
        const char* shown;
    } steps[] = {{299, "3"}, {300, "4"}, {599, "4"}, {600, "5"}, {899, "5"}, {900, "6"}, {1500, "6"}};
    for (const Step& s : steps) {
        // now_ counts microseconds and lifeStart seconds. The sum is widened to 64 bits first, as
        // the product would overflow 32. Times are measured from the start, so three lives and 900
        // seconds make six.
        now_ = (int64_t(start) + s.at) * 1000000;
        // Running a full interval of 64 frames takes in one check wherever the bar's frame counter
        // stands.
        frames(shop_lg::refillEveryFrames);  // one refill check
        EXPECT_EQ(lives(), s.shown) << s.at << " s";
    }
    EXPECT_EQ(rec().lifeStart, 0) << "the refill stops at max lives";
}

TEST_F(StatusBarTest, TheRefillIsCheckedEverySixtyFourthFrame) {
    rec().lives = 1;
    rec().maxLives = 6;
    // Set before the bar exists, because the bar's first frame already does a check; at 299
    // seconds it must give nothing.
    rec().lifeStart = shop_lg::now_sec() - 299;
    ASSERT_NE(bar(), nullptr);  // frame 0 checked: one second short
    // The refill is now 300 seconds old and a life is due, yet the next 63 frames must leave the
    // label alone.
    advance(1);
    frames(shop_lg::refillEveryFrames - 1);
    EXPECT_EQ(lives(), "1") << "frames 1..63 do not check";
    frame();
    EXPECT_EQ(lives(), "2");
}

TEST_F(StatusBarTest, TheGoldCountRollsToItsNewValueBothWays) {
    // The cases with a difference of one catch a step that rounds down to nothing; the last climbs
    // to the largest signed 32-bit number, which must still take 40 steps at most.
    struct Case {
        unsigned from, to;
    } cases[] = {{100, 1500}, {1500, 0}, {0, 1}, {7, 6}, {0, 2147483647u}};
    for (const Case& c : cases) {
        unsigned shown = c.from;
        int steps = 0;
        // The step limit keeps a roll that stands still from looping for ever.
        while (shown != c.to && steps < 100) {
            unsigned next = shop_lg::rollGold(shown, c.to);
            if (c.to > c.from) {
                EXPECT_GT(next, shown);
                EXPECT_LE(next, c.to);
            } else {
                EXPECT_LT(next, shown);
                EXPECT_GE(next, c.to);
            }
            shown = next;
            ++steps;
        }
        EXPECT_EQ(shown, c.to) << c.from << " -> " << c.to;
        EXPECT_LE(steps, 40);
    }
    // On screen: a price paid shows on the next frames.
    rec().gold = 500;
    ASSERT_NE(bar(), nullptr);
    // A new bar starts at the record's value without rolling. The payment then takes it from 500
    // to 220.
    EXPECT_EQ(gold(), "500");
    shop_lg::sub_golds(280);
    frames(20);
    EXPECT_EQ(gold(), "220");
}

TEST_F(StatusBarTest, TheButtonsOpenMoreLivesAndTheGoldShopButNotOverAnOpenShop) {
    ASSERT_NE(bar(), nullptr);
    ZuMenu* livesButton = shop_lg::oncep->livesButton();
    ZuMenu* goldButton = shop_lg::oncep->goldButton();
    tap(livesButton);
    settle();
    ASSERT_NE(shop_prop::prop_ct, nullptr);
    EXPECT_EQ(shop_prop::prop_ct->page(), shop_prop::pageMoreLives);
    shop_prop* open = shop_prop::prop_ct;

    // With the prop list open, the lives button does nothing (but clicks).
    shop_prop::open(shop_prop::pageList);
    settle();
    open = shop_prop::prop_ct;
    // Running frames doesn't move the clock, so time is stepped by hand; otherwise the tap would
    // fall within half a second of the last one and be dropped without a click.
    advance(1);
    int before = clicks();
    tap(livesButton);
    settle();
    EXPECT_EQ(shop_prop::prop_ct, open);
    EXPECT_EQ(shop_prop::prop_ct->page(), shop_prop::pageList);
    EXPECT_EQ(clicks(), before + 1);

    // The gold button opens the gold shop above everything and forgets the prop page.
    advance(1);
    tap(goldButton);
    settle();
    ASSERT_NE(shop_gold::shop_ct, nullptr);
    EXPECT_EQ(shop_prop::prop_ct, nullptr);
    // With the page stack emptied, closing the gold shop has no prop page to bring back. A gold
    // shop opened by a purchase short of gold keeps the stack.
    EXPECT_TRUE(shop_prop::prop_flags.empty());
    shop_gold::shop_ct->call_back(nullptr);
    settle();
    EXPECT_EQ(shop_prop::prop_ct, nullptr) << "nothing to go back to";
}

TEST_F(StatusBarTest, TapsCloserThanHalfASecondAreDropped) {
    struct Case {
        double gap;
        bool goldShopOpens;
    } cases[] = {{0.3, false}, {0.499, false}, {0.5, true}, {0.6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        // A new screen gives each case a start with no shop open, and the ten seconds below keep
        // its first tap clear of the last case's.
        newScreen();
        ASSERT_NE(bar(), nullptr);
        advance(10);
        tap(shop_lg::oncep->livesButton());
        int after = clicks();
        // No frame runs between the two taps, so this gap is all that separates them. Exactly 0.5
        // counts as far enough, and a dropped tap makes no click either.
        advance(c.gap);
        tap(shop_lg::oncep->goldButton());
        EXPECT_EQ(shop_gold::shop_ct != nullptr, c.goldShopOpens);
        EXPECT_EQ(clicks(), after + (c.goldShopOpens ? 1 : 0));
        settle();
    }
}

TEST_F(StatusBarTest, FourByThreeScreensKeepTheBarThirtyUnitsHigher) {
    // Height over width picks the type: 1024 / 768 is about 1.333 and gives 1, 1280 / 768 is about
    // 1.667 and gives 3, and 1700 / 768, about 2.21, fits no class and gives 0.
    struct Case {
        float w, h;
        int type;
    } cases[] = {{768, 1024, 1}, {768, 1363, 2}, {768, 1280, 3}, {768, 1150, 4}, {768, 1700, 0}};
    float tallTop = 0;
    for (const Case& c : cases) {
        // The framework measures the screen when it starts: start it again on each shape.
        __zu_init_reset();
        __zu_layout_settings_reset();
        setScreen(c.w, c.h);
        newScreen();
        ASSERT_NE(bar(), nullptr);
        EXPECT_EQ(SceneType::value, c.type) << c.w << " x " << c.h;
        ZuMenu* l = shop_lg::oncep->livesButton();
        float h = l->getContentSize().height;
        float fromTop = zu_pos_lt(0, 0).y - l->getPositionY();
        // On a 4:3 screen the button's centre is half its height below the top, so its upper edge
        // touches the top; on the others it sits 30 units lower.
        EXPECT_FLOAT_EQ(fromTop, h / 2 + (c.type == 1 ? 0 : 30));
        EXPECT_FLOAT_EQ(shop_lg::menuPy, shop_lg::oncep->goldButton()->getPositionY());
        EXPECT_FLOAT_EQ(shop_lg::oncep->goldButton()->getPositionY(), l->getPositionY());
        // The 4:3 case must stay first in the table, since the others are measured against the
        // value it leaves here.
        if (c.type == 1) tallTop = fromTop;
        else EXPECT_FLOAT_EQ(fromTop - tallTop, 30);
    }
}

TEST_F(StatusBarTest, TheAspectClassBoundsAreStrict) {
    // The ratio is height over width. A value on a bound belongs to no class: 1.335 gives 1, while
    // 1.33 and 1.34 give 0. Likewise 1.5 gives 4, but 1.45 and 1.55 give 0.
    struct Case {
        float r;
        int type;
    } cases[] = {{1.33f, 0}, {1.335f, 1}, {1.34f, 0}, {1.775f, 2}, {1.665f, 3}, {1.45f, 0}, {1.5f, 4}, {1.55f, 0}, {2.1f, 0}};
    for (const Case& c : cases) EXPECT_EQ(SceneType::of(c.r), c.type) << c.r;
}

// The map runs the daily check on entry; the bar then shows the bonus.
TEST_F(StatusBarTest, TheNextDayTheBarShowsTheDailyBonusAndFullLives) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so this is noon on 24 December 2026, local time.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 24;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    int32_t yesterday = static_cast<int32_t>(std::mktime(&t));
    t.tm_mday = 25;
    t.tm_hour = 9;
    // mktime writes the daylight-saving flag back into the struct, so it is set to "unknown" again
    // before the second call.
    t.tm_isdst = -1;
    now_ = int64_t(std::mktime(&t)) * 1000000;
    // Noon to nine the next morning is 21 hours, so the check has to go by the calendar day and
    // not by 24 hours passed.
    rec().lastDayCheck = yesterday;
    rec().lives = 1;
    rec().maxLives = 6;
    rec().gold = 20;
    ASSERT_NE(bar(), nullptr);
    // The bar alone doesn't hand out the bonus; the gold is still 20 until isnew_day runs.
    EXPECT_EQ(gold(), "20");
    EXPECT_TRUE(shop_lg::isnew_day());
    frames(30);
    // The bonus is 150 gold on top of 20, and lives go from 1 to the maximum of 6.
    EXPECT_EQ(gold(), "170");
    EXPECT_EQ(lives(), "6");
    EXPECT_FALSE(shop_lg::isnew_day()) << "once a day";
    frames(30);
    EXPECT_EQ(gold(), "170");
}

TEST_F(StatusBarTest, NewPriorityKeepsTheBarOfTheRunningScreenOnly) {
    shop_lg* first = bar();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(shop_lg::new_priority(0), first);
    // Holding the old bar past its screen keeps its address from being reused, so the comparison
    // of the two pointers means something. The release at the end balances it.
    first->retain();
    // A bar left behind on a screen that is no longer shown is replaced.
    newScreen();
    shop_lg* second = shop_lg::new_priority(0);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getScene(), director()->getRunningScene());
    first->release();
}

}  // namespace
