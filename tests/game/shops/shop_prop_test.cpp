/*
 * Opens the prop shop's pages, taps their offers and checks what was paid, what was given and
 * which page comes next. Three static values tie the steps together: prop_ct is the open page,
 * prop_flags the stack of pages that closing goes back through, and DATA::m_prop_tag the chosen
 * prop. A purchase changes the player record at once, while one short of gold gives way to the
 * gold shop and leaves the stack for the return. Overlays slide in and out, so the helpers run
 * frames before a test looks at the nodes.
 */
#include "shops/shop_prop.h"

#include <gtest/gtest.h>

#include <cstring>

#include "ZuData.h"
#include "ZuLabelBMFont.h"
#include "ZuInit.h"
#include "ZuLayout.h"
#include "ZuMenu.h"
#include "engine/io/UserDefault.h"
#include "player/PageData.h"
#include "player/shop_lg.h"
#include "shops/ShopTestSupport.h"
#include "shops/shop_gold.h"
#include "tests/engine/io/LogCapture.h"

using shoptest::ShopFixture;

namespace {

class ShopPropTest : public ShopFixture {
protected:
    pdata_type& rec() { return *PageData::shareDatac(); }
    // Opens a page as its callers do and lets it slide in.
    shop_prop* openPage(unsigned page, int prop = -1) {
        // The result is read back from prop_ct after the slide, so it is null when the request
        // opened nothing. The default of -1 names no prop.
        shop_prop::open(page, prop);
        settle();
        return shop_prop::prop_ct;
    }
    void tapTag(int tag) {
        // A failed ASSERT leaves this helper but not the test that called it, so the caller's next
        // lines still run.
        ASSERT_NE(shop_prop::prop_ct, nullptr);
        ZuMenu* b = button(shop_prop::prop_ct, tag);
        ASSERT_NE(b, nullptr) << "no button " << tag;
        tap(b);
        settle();
    }
    // The close button has tag 0 on the pages closed this way.
    void tapClose() { tapTag(0); }
    std::vector<unsigned> stack() { return shop_prop::prop_flags; }
};

TEST_F(ShopPropTest, LifeOffersArePricedByLivesAndMaxLives) {
    // Six lives cost lives x 80 / maxLives, held between 100 and 666: 12 of 6 gives 160, and 255
    // of 6 gives 3400, cut to 666. Nine lives cost a flat 500 while the maximum is 6, then lives x
    // 120 / maxLives between 150 and 999: 30 of 9 gives 400. An unknown tag costs 0.
    struct Case {
        int lives, maxLives, tag, price;
    } cases[] = {
        {6, 6, shop_prop::tagSixLives, 100},    // 80: raised to the floor
        {12, 6, shop_prop::tagSixLives, 160},   // more lives than max
        {0, 6, shop_prop::tagSixLives, 100},
        {255, 6, shop_prop::tagSixLives, 666},  // the ceiling
        {0, 6, shop_prop::tagNineLives, 500},   // while max lives is 6
        {200, 6, shop_prop::tagNineLives, 500},
        {9, 9, shop_prop::tagNineLives, 150},   // 120: raised to the floor
        {30, 9, shop_prop::tagNineLives, 400},
        {255, 9, shop_prop::tagNineLives, 999},
        {18, 9, shop_prop::tagSixLives, 160},
        {5, 6, 2204, 0},                        // no such offer
    };
    for (const Case& c : cases) {
        rec().lives = static_cast<uint8_t>(c.lives);
        rec().maxLives = static_cast<uint8_t>(c.maxLives);
        EXPECT_EQ(shop_prop::LivesNum(c.tag), c.price) << c.lives << " of " << c.maxLives << ", offer " << c.tag;
    }
}

TEST_F(ShopPropTest, APackBoughtWithExactlyItsPriceLeavesNoGoldAndIsSavedAtOnce) {
    // The uses follow from the pack alone (3, 8 or 14), while the price depends on the prop as
    // well: pack 2 costs 470 for prop 4 and 350 for prop 3.
    struct Case {
        int prop, pack, price, uses;
    } cases[] = {{0, 0, 100, 3}, {1, 1, 280, 8}, {4, 2, 470, 14}, {3, 2, 350, 14}, {5, 0, 140, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("prop " + std::to_string(c.prop) + " pack " + std::to_string(c.pack));
        rec().propUnlocked[c.prop] = 1;
        rec().props[c.prop] = 2;
        // Gold equal to the price is the edge case: it must be enough and leave exactly 0.
        rec().gold = c.price;
        shop_prop* overlay = openPage(shop_prop::pagePacks, c.prop);
        ASSERT_NE(overlay, nullptr);
        // The overlay's PropsNum gives a pack's price; the one in shop_lg, used below, gives the
        // uses the player owns.
        EXPECT_EQ(overlay->PropsNum(shop_prop::tagFirstPack + c.pack), c.price);
        tapTag(shop_prop::tagFirstPack + c.pack);
        EXPECT_EQ(shop_lg::goldsNum(), 0u);
        EXPECT_EQ(shop_lg::PropsNum(c.prop), 2 + c.uses);
        // The uses are in the stored record too, not only in memory.
        std::string stored = zu_base64_decode(engine::UserDefault::getInstance()->getStringForKey(PageData::key));
        ASSERT_EQ(stored.size(), size_t(PageData::recordSize));
        int32_t uses = 0;
        // The uses lie in the decoded record as 32-bit integers from byte 820 on, one for each
        // prop, so prop 4 is at 836. memcpy reads them without asking for alignment. A change to
        // the record's layout has to be followed here.
        std::memcpy(&uses, stored.data() + 820 + 4 * c.prop, 4);
        EXPECT_EQ(uses, 2 + c.uses);
        EXPECT_EQ(shop_prop::prop_ct, overlay) << "the pack page stays open after a purchase";
        EXPECT_EQ(shop_gold::shop_ct, nullptr);
        overlay->end_prop();
        settle();
    }
}

// Every purchase with one gold too few: nothing is spent, the prop shop gives way to the gold
// shop, and closing the gold shop without buying brings the same offer back.
TEST_F(ShopPropTest, ShortOfGoldTheGoldShopOpensAndClosingItReturnsToTheOffer) {
    struct Case {
        const char* name;
        unsigned page;
        int prop, tag, price;
        bool unlocked;
    } cases[] = {
        {"six lives", shop_prop::pageMoreLives, 0, shop_prop::tagSixLives, 100, false},
        {"nine lives", shop_prop::pageMoreLives, 0, shop_prop::tagNineLives, 500, false},
        {"unlock prop 1", shop_prop::pageLocked, 1, shop_prop::tagUnlock, 240, false},
        {"pack of 8 of prop 4", shop_prop::pagePacks, 4, shop_prop::tagFirstPack + 1, 280, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With 2 lives of 6 the six-lives price is 2 x 80 / 6 = 26, raised to the floor of 100,
        // and the nine-lives offer is at its flat 500. Both match the table.
        rec().lives = 2;
        rec().maxLives = 6;
        rec().propUnlocked[c.prop] = c.unlocked;
        rec().props[c.prop] = c.unlocked ? 3 : 0;
        // One gold short is the closest a purchase can come and still be refused.
        rec().gold = c.price - 1;
        ASSERT_NE(openPage(c.page, c.prop), nullptr);
        tapTag(c.tag);
        EXPECT_EQ(shop_lg::goldsNum(), unsigned(c.price - 1));
        EXPECT_EQ(shop_lg::livesNum(), 2);
        EXPECT_EQ(rec().maxLives, 6);
        EXPECT_EQ(shop_lg::PropsNum(c.prop), c.unlocked ? 3 : 0);
        EXPECT_EQ(shop_lg::isPropUnlocked(c.prop), c.unlocked);
        EXPECT_EQ(shop_prop::prop_ct, nullptr);
        ASSERT_NE(shop_gold::shop_ct, nullptr);
        EXPECT_TRUE(all("shop_prop").empty()) << "the prop shop has gone";
        // The refused page stays on the stack although its overlay has gone; this entry is what
        // the gold shop's close button returns to.
        EXPECT_EQ(stack(), std::vector<unsigned>{c.page});

        // The close button is found as the menu in the shop's content whose tag lies below the
        // product tags, so the test needs no tag of its own for it.
        ZuMenu* close = nullptr;
        for (engine::Node* n : shop_gold::shop_ct->content()->getChildren())
            if (auto* m = dynamic_cast<ZuMenu*>(n); m && m->getTag() < shop_gold::tagFirstProduct) close = m;
        ASSERT_NE(close, nullptr);
        tap(close);
        settle();
        EXPECT_EQ(shop_gold::shop_ct, nullptr);
        ASSERT_NE(shop_prop::prop_ct, nullptr);
        EXPECT_EQ(shop_prop::prop_ct->page(), c.page);
        // The stack entry is just the page, so the prop has to be remembered apart from it and is
        // checked separately.
        EXPECT_EQ(shop_prop::prop_ct->prop(), c.prop);
        shop_prop::prop_ct->end_prop();
        settle();
    }
}

TEST_F(ShopPropTest, UnlockingAPropCostsItsPriceGivesElevenUsesAndShowsTheUnlockPage) {
    rec().gold = 200;
    ASSERT_NE(openPage(shop_prop::pageLocked, 3), nullptr);
    // Prop 3 costs 160, which leaves 40 of the 200 gold.
    EXPECT_EQ(shop_prop::uLockNum(3), 160);
    tapTag(shop_prop::tagUnlock);
    EXPECT_EQ(shop_lg::goldsNum(), 40u);
    EXPECT_TRUE(shop_lg::isPropUnlocked(3));
    EXPECT_EQ(shop_lg::PropsNum(3), 11);
    ASSERT_NE(shop_prop::prop_ct, nullptr);
    EXPECT_EQ(shop_prop::prop_ct->page(), shop_prop::pageUnlocked);
    // The unlock page takes the place of the offer on the stack instead of lying on top of it, so
    // OK closes everything and doesn't lead back to an offer already bought.
    EXPECT_EQ(stack(), std::vector<unsigned>{shop_prop::pageUnlocked});
    EXPECT_EQ(all("shop_prop").size(), 1u) << "the unlock offer has gone";
    auto sparks = all("ZuCCParticleSystemQuad");
    // Asserted, not just expected, because the next line reads the first element.
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_TRUE(sparks[0]->isVisible()) << "shown once the page has slid in";
    frames(60 * 3);
    EXPECT_TRUE(all("ZuCCParticleSystemQuad").empty()) << "the effect removes itself";

    tapTag(shop_prop::tagUnlockOk);
    EXPECT_EQ(shop_prop::prop_ct, nullptr);
    EXPECT_TRUE(stack().empty());
    EXPECT_TRUE(all("shop_prop").empty());
}

TEST_F(ShopPropTest, TheNineLivesOfferRaisesMaxLivesAndIsRepricedAtOnce) {
    rec().lives = 0;
    rec().maxLives = 6;
    rec().gold = 1000;
    ASSERT_NE(openPage(shop_prop::pageMoreLives), nullptr);
    // The price labels are numbered from tagLivesPrice: the first belongs to six lives, the next
    // to nine.
    EXPECT_EQ(labelText(shop_prop::prop_ct, shop_prop::tagLivesPrice + 1), "500");
    tapTag(shop_prop::tagNineLives);
    EXPECT_EQ(shop_lg::goldsNum(), 500u);
    EXPECT_EQ(rec().maxLives, 9);
    // The offer gives nine lives as well as raising the maximum, so 0 becomes 9 and the count is
    // full at once.
    EXPECT_EQ(shop_lg::livesNum(), 9);
    EXPECT_EQ(rec().lifeStart, 0) << "at max lives no refill runs";
    // 9 x 120 / 9 = 120, raised to 150; the six-lives offer is 9 x 80 / 9 = 80, raised to 100.
    EXPECT_EQ(labelText(shop_prop::prop_ct, shop_prop::tagLivesPrice + 1), "150");
    EXPECT_EQ(labelText(shop_prop::prop_ct, shop_prop::tagLivesPrice), "100");
}

TEST_F(ShopPropTest, ClosingMoreLivesAfterTheRefillPageClosesEverythingOnceLivesAreFull) {
    // Both cases buy six lives from zero. With a maximum of 6 that is full, and the timer page has
    // nothing left to count; with 9, three lives are still missing, so closing goes back to it.
    struct Case {
        int maxLives;
        bool backToTimer;
    } cases[] = {{6, false}, {9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("max lives " + std::to_string(c.maxLives));
        rec().lives = 0;
        rec().maxLives = static_cast<uint8_t>(c.maxLives);
        rec().lifeStart = shop_lg::now_sec();
        rec().gold = 1000;
        ASSERT_NE(openPage(shop_prop::pageNoLives), nullptr);
        tapTag(shop_prop::tagMoreLives);
        ASSERT_NE(shop_prop::prop_ct, nullptr);
        EXPECT_EQ(shop_prop::prop_ct->page(), shop_prop::pageMoreLives);
        // The lives page lies on top of the timer page, which is how closing knows where to
        // return.
        EXPECT_EQ(stack(), (std::vector<unsigned>{shop_prop::pageNoLives, shop_prop::pageMoreLives}));
        tapTag(shop_prop::tagSixLives);
        EXPECT_EQ(shop_lg::livesNum(), 6);
        tapClose();
        if (c.backToTimer) {
            ASSERT_NE(shop_prop::prop_ct, nullptr);
            EXPECT_EQ(shop_prop::prop_ct->page(), shop_prop::pageNoLives);
            shop_prop::prop_ct->end_prop();
            settle();
        } else {
            EXPECT_EQ(shop_prop::prop_ct, nullptr);
            EXPECT_TRUE(stack().empty());
        }
        EXPECT_TRUE(all("shop_prop").empty());
    }
}

// Lives are one byte: an offer that would carry them past 255 is not sold (it used to wrap
// round to a handful of lives, or, capped, to take gold for lives never given).
TEST_F(ShopPropTest, LifeOffersThatWouldPassTheTopOfTheCountAreNotSold) {
    // The edges are exact: 249 + 6 and 246 + 9 make 255 and are sold, 250 + 6 and 247 + 9 make 256
    // and are not.
    struct Case {
        int lives, tag;
        bool sold;
        int after;
    } cases[] = {
        {249, shop_prop::tagSixLives, true, 255},
        {250, shop_prop::tagSixLives, false, 250},
        {246, shop_prop::tagNineLives, true, 255},
        {247, shop_prop::tagNineLives, false, 247},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lives) + " lives, offer " + std::to_string(c.tag));
        rec().lives = static_cast<uint8_t>(c.lives);
        rec().maxLives = 9;
        // Enough for either offer at its ceiling of 666 or 999, so a refusal here can't come from
        // a lack of gold, and the gold shop must stay closed.
        rec().gold = 5000;
        ASSERT_NE(openPage(shop_prop::pageMoreLives), nullptr);
        // Read before the tap, because the price depends on the lives and a purchase changes them.
        int price = shop_prop::LivesNum(c.tag);
        tapTag(c.tag);
        EXPECT_EQ(shop_lg::livesNum(), c.after);
        EXPECT_EQ(shop_lg::goldsNum(), c.sold ? 5000u - unsigned(price) : 5000u);
        EXPECT_EQ(shop_gold::shop_ct, nullptr);
        shop_prop::prop_ct->end_prop();
        settle();
    }
}

TEST_F(ShopPropTest, ThePropListOpensThePacksOfAnUnlockedPropAndTheOfferOfALockedOne) {
    rec().propUnlocked[2] = 1;
    rec().props[2] = 7;
    shop_prop* list = openPage(shop_prop::pageList);
    ASSERT_NE(list, nullptr);
    // An unlocked prop shows its uses; a locked one pulses grey.
    ZuMenu* unlocked = button(list, shop_prop::tagFirstProp + 2);
    ZuMenu* locked = button(list, shop_prop::tagFirstProp + 5);
    ASSERT_NE(unlocked, nullptr);
    ASSERT_NE(locked, nullptr);
    // The count is a label inside the button itself, so it is looked for among the button's
    // children.
    std::string count;
    for (engine::Node* n : unlocked->getChildren())
        if (auto* l = dynamic_cast<ZuLabelBMFont*>(n)) count = l->getString();
    EXPECT_EQ(count, "7");
    // The grey pulses, so the test asks for a red value under 200 rather than one exact shade; an
    // unlocked prop keeps its full colour.
    EXPECT_LT(locked->getColor().r, 200);
    EXPECT_EQ(unlocked->getColor(), engine::Color3B(255, 255, 255));

    struct Case {
        int prop;
        unsigned page;
    } cases[] = {{2, shop_prop::pagePacks}, {5, shop_prop::pageLocked}};
    for (const Case& c : cases) {
        // Closing a page builds the list anew, so the button is looked up through prop_ct in each
        // round and the pointers taken above are not used again.
        tapTag(shop_prop::tagFirstProp + c.prop);
        ASSERT_NE(shop_prop::prop_ct, nullptr);
        EXPECT_EQ(shop_prop::prop_ct->page(), c.page);
        EXPECT_EQ(shop_prop::prop_ct->prop(), c.prop);
        EXPECT_EQ(DATA::m_prop_tag, c.prop);
        // The list stays on the stack below the page opened from it.
        EXPECT_EQ(stack(), (std::vector<unsigned>{shop_prop::pageList, c.page}));
        tapClose();
        ASSERT_NE(shop_prop::prop_ct, nullptr);
        EXPECT_EQ(shop_prop::prop_ct->page(), shop_prop::pageList) << "closing goes back to the list";
    }
    // Two rounds made two closing clicks, so the taps on the props themselves add none.
    EXPECT_EQ(clicks(), 2) << "the close button clicks";
    tapClose();
    EXPECT_EQ(shop_prop::prop_ct, nullptr);
    EXPECT_TRUE(all("shop_prop").empty());
}

TEST_F(ShopPropTest, BoardRequestsOpenThePageOfTheirModeAndUnknownOnesNothing) {
    engine::testing::LogCapture log("shops");
    // A board request is (mode + 1) x 0x1000: mode 2 becomes 0x3000 and mode 0 becomes 0x1000. The
    // mode alone picks the page, so mode 5 shows the packs of prop 1 though this test hasn't
    // unlocked it.
    struct Case {
        int mode, prop;
        unsigned page;
    } cases[] = {{2, 4, shop_prop::pageLocked}, {5, 1, shop_prop::pagePacks}, {0, 0, shop_prop::pageNoLives}};
    for (const Case& c : cases) {
        shop_prop::open(static_cast<unsigned>(c.mode + 1) * 0x1000, c.prop);
        settle();
        ASSERT_NE(shop_prop::prop_ct, nullptr);
        EXPECT_EQ(shop_prop::prop_ct->page(), c.page);
        EXPECT_EQ(shop_prop::prop_ct->prop(), c.prop);
        EXPECT_EQ(all("shop_prop").size(), 1u) << "opening one closes the one before";
    }
    shop_prop* before = shop_prop::prop_ct;
    // This is the request of mode 6, which has no page. It must log a line and keep the open
    // overlay, not close it first and then find nothing to show.
    shop_prop::open(7 * 0x1000, 0);
    settle();
    EXPECT_EQ(shop_prop::prop_ct, before) << "a request for no page leaves the shop as it was";
    // Pages opened by a board request leave nothing on the stack to go back to.
    EXPECT_TRUE(stack().empty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("no page 0x7000"), std::string::npos);
    // The pre-level screen's prop buttons open the packs or the unlock offer.
    rec().propUnlocked[3] = 1;
    // open_prop picks the page from the record: prop 3 was just unlocked and gets the packs, prop
    // 4 is locked and gets the offer.
    for (int prop : {3, 4}) {
        shop_prop::open_prop(prop);
        settle();
        ASSERT_NE(shop_prop::prop_ct, nullptr);
        EXPECT_EQ(shop_prop::prop_ct->page(), prop == 3 ? shop_prop::pagePacks : shop_prop::pageLocked);
        EXPECT_EQ(shop_prop::prop_ct->prop(), prop);
    }
    // A prop index past the last reads as the last prop.
    shop_prop::open(shop_prop::pageLocked, 9);
    settle();
    ASSERT_NE(shop_prop::prop_ct, nullptr);
    // There are six props, so 9 is brought down to index 5.
    EXPECT_EQ(shop_prop::prop_ct->prop(), 5);
}

TEST_F(ShopPropTest, TheRefillPageCountsDownToTheNextLife) {
    rec().lives = 0;
    rec().maxLives = 6;
    // Zero means that no refill is running, although lives are missing.
    rec().lifeStart = 0;
    ASSERT_NE(openPage(shop_prop::pageNoLives), nullptr);
    // The refill starts when the page asks for it: a full period to go.
    EXPECT_EQ(labelText(shop_prop::prop_ct, shop_prop::tagTimer), "05:00");
    advance(1);
    // 61 frames are just over a second's worth and give the page time to refresh its label. The
    // clock moves by advance alone, so the steps of 1, 298 and 1 add up to exactly 300 seconds.
    frames(61);
    EXPECT_EQ(labelText(shop_prop::prop_ct, shop_prop::tagTimer), "04:59");
    advance(298);
    frames(61);
    EXPECT_EQ(labelText(shop_prop::prop_ct, shop_prop::tagTimer), "00:01");
    EXPECT_EQ(shop_lg::livesNum(), 0);
    advance(1);
    frames(61);
    EXPECT_EQ(shop_lg::livesNum(), 1) << "a life at 300 s";
    // Lives are still below the maximum, so the next period starts straight away.
    EXPECT_EQ(labelText(shop_prop::prop_ct, shop_prop::tagTimer), "05:00");
}

TEST_F(ShopPropTest, AClosingOverlayTakesNoMoreTaps) {
    rec().propUnlocked[0] = 1;
    rec().gold = 1000;
    shop_prop* overlay = openPage(shop_prop::pagePacks, 0);
    ASSERT_NE(overlay, nullptr);
    ZuMenu* pack = button(overlay, shop_prop::tagFirstPack);
    ASSERT_NE(pack, nullptr);
    // The extra reference keeps the overlay and its pack button alive after the exit removes them
    // from the scene, so both pointers can still be used below.
    overlay->retain();
    overlay->end_prop();
    EXPECT_EQ(shop_prop::prop_ct, nullptr);
    // No frame has run since end_prop, so the button is still on screen under the touch. With 1000
    // gold the pack could be paid for, which leaves the closing state as the reason nothing is
    // spent.
    tap(pack);
    EXPECT_EQ(shop_lg::goldsNum(), 1000u);
    settle();
    EXPECT_EQ(overlay->getParent(), nullptr) << "removed after its exit";
    overlay->release();
}

TEST_F(ShopPropTest, NothingOpensWithAnEmptyStackOrNoRunningScene) {
    shop_prop::prop_flags.clear();
    // create takes no page of its own; with nothing on the stack it has none to show, and prop_ct
    // stays null.
    shop_prop::create();
    EXPECT_EQ(shop_prop::prop_ct, nullptr);
    EXPECT_TRUE(all("shop_prop").empty());
}

}  // namespace

namespace {

// A screen layer below the shops that counts the touches reaching it.
class TouchCounter : public engine::Layer {
public:
    // Returning true claims the touch, so a touch that gets this far is counted once, when it
    // begins.
    bool onTouchBegan(engine::Touch*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

TEST_F(ShopPropTest, NoTapReachesTheScreenBelowAnOpenShopOnAnyWindowShape) {
    for (float h : {1280.0f, 1700.0f, 1024.0f}) {
        SCOPED_TRACE(h);
        // The screen is measured when the framework starts, so these resets must come before the
        // new size for the layout to follow it.
        __zu_init_reset();
        __zu_layout_settings_reset();
        setScreen(768, h);
        newScreen();
        auto* below = new TouchCounter();
        below->init();
        // The scene takes its own reference in addChild, so the one from new is handed to the
        // autorelease pool and the layer goes with the scene.
        below->autorelease();
        below->setTouchEnabled(true);
        scene_->addChild(below);
        shop_prop::open(shop_prop::pageList);
        settle();
        // The points are fractions of the view, close to its edge and corners, where a cover made
        // for one window shape would leave a gap on another.
        for (engine::Vec2 at : {zu_view_at(0.02, 0.01), zu_view_at(0.98, 0.01), zu_view_at(0.5, 0.005)}) {
            int id = touchId_++;
            touchBegin(id, at.x, at.y);
            touchEnd(id, at.x, at.y);
        }
        EXPECT_EQ(below->touches, 0);
        shop_prop::prop_ct->end_prop();
        settle();
        // The same spot is tapped again with the shop gone. The count of 1 proves that the layer
        // does receive touches there, without which the 0 above would show nothing.
        engine::Vec2 at = zu_view_at(0.5, 0.005);
        // The id is raised in the second call, so the beginning and the end of the touch share
        // one.
        touchBegin(touchId_, at.x, at.y);
        touchEnd(touchId_++, at.x, at.y);
        EXPECT_EQ(below->touches, 1) << "once the shop has gone";
    }
}

}  // namespace
