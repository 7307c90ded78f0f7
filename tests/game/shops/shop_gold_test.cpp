/*
 * Buys gold through taps on the shop's buttons and checks the record, the messages and the
 * open-shop pointers that follow. A tap puts the product's number, counted from 1, in
 * pendingProduct; the store answers on a later frame, and a good answer credits the gold and
 * clears the number. Some tests call iapcb_purchaseOK directly to play an answer that is repeated
 * or has no product to go with it. The last ones cover an answer that comes after closing, and the
 * gold and prop shops closing one another.
 */
#include "shops/shop_gold.h"

#include <gtest/gtest.h>

#include "ZuLabelBMFont.h"
#include "ZuMenu.h"
#include "ZuSandboxStore.h"
#include "player/PageData.h"
#include "player/shop_lg.h"
#include "shops/ShopTestSupport.h"
#include "shops/shop_prop.h"
#include "tests/engine/io/LogCapture.h"

using shoptest::ShopFixture;

namespace {

class ShopGoldTest : public ShopFixture {
protected:
    pdata_type& rec() { return *PageData::shareDatac(); }
    shop_gold* openShop() {
        shop_gold* shop = shop_gold::create();
        settle();
        return shop;
    }
    // Null when the backend is another kind of store, so the tests that buy assert on it first.
    ZuSandboxStore* sandbox() { return dynamic_cast<ZuSandboxStore*>(zu_iap_backend()); }
    // The label texts of the shop's content, in the order they were added.
    std::vector<std::string> texts(shop_gold* shop) {
        std::vector<std::string> out;
        for (engine::Node* n : shop->content()->getChildren())
            if (auto* l = dynamic_cast<ZuLabelBMFont*>(n)) out.push_back(l->getString());
        return out;
    }
};

TEST_F(ShopGoldTest, ShowsTheFourProductsWithTheRecordsPrices) {
    // Set before the shop opens, since the labels are checked right after. The escaped bytes are
    // the euro sign in UTF-8, so the price text isn't limited to ASCII.
    std::snprintf(rec().prices[2], pdata_type::priceSize, "%s", "4,99 \xe2\x82\xac");
    shop_gold* shop = openShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop_gold::shop_ct, shop);
    // The labels come in pairs of amount and price; the third price is the one taken from the
    // changed record.
    EXPECT_EQ(texts(shop), (std::vector<std::string>{"100", "$0.99", "400", "$1.99", "1400", "4,99 \xe2\x82\xac", "3200",
                                                     "$9.99"}));
    for (int i = 0; i < shop_gold::productCount; ++i) EXPECT_NE(button(shop, shop_gold::tagFirstProduct + i), nullptr);
    EXPECT_NE(shop_lg::oncep, nullptr) << "the status bar comes with the shop";
}

TEST_F(ShopGoldTest, BuyingThroughTheSandboxStoreCreditsTheProductOnceAndTheBarRollsUpToIt) {
    ASSERT_NE(sandbox(), nullptr) << "the desktop's store is the sandbox";
    rec().gold = 100;
    shop_gold* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // Offset 2 from the first tag is the third product: pendingProduct becomes 3, and its 1400
    // gold on top of 100 makes 1500.
    ZuMenu* third = button(shop, shop_gold::tagFirstProduct + 2);
    tap(third);
    EXPECT_EQ(rec().pendingProduct, 3);
    EXPECT_TRUE(shop->isBuying());
    tap(button(shop, shop_gold::tagFirstProduct));  // a second request while the first is open
    EXPECT_EQ(rec().pendingProduct, 3);
    frame();  // the store answers on the next frame
    // The record has the full sum at once, while the bar's label is still on its way.
    EXPECT_EQ(shop_lg::goldsNum(), 1500u);
    EXPECT_EQ(messages(), std::vector<std::string>{shop_gold::thanksText});
    EXPECT_EQ(rec().pendingProduct, 0);
    EXPECT_FALSE(shop->isBuying());

    // The gold label rolls from 100 to 1500 within a few dozen frames, never past it.
    unsigned last = 100;
    int steps = 0;
    // The limit of 60 frames ends the loop if the label stops moving; the roll itself must take
    // fewer than 30.
    for (; steps < 60 && last != 1500; ++steps) {
        frame();
        unsigned shown = static_cast<unsigned>(std::stoul(shop_lg::oncep->goldLabel()->getString()));
        EXPECT_GE(shown, last);
        EXPECT_LE(shown, 1500u);
        last = shown;
    }
    EXPECT_EQ(last, 1500u);
    EXPECT_LT(steps, 30);
    // A repeated answer finds no product being bought and credits nothing.
    shop->iapcb_purchaseOK();
    EXPECT_EQ(shop_lg::goldsNum(), 1500u);
}

TEST_F(ShopGoldTest, AFailedPurchaseSaysSoAndCreditsNothing) {
    ASSERT_NE(sandbox(), nullptr);
    sandbox()->setPurchasesSucceed(false);
    rec().gold = 42;
    shop_gold* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tap(button(shop, shop_gold::tagFirstProduct + 3));
    EXPECT_EQ(rec().pendingProduct, 4);
    // The answer comes through frames here as well, this time as a failure, and the gold stays at
    // 42.
    frames(2);
    EXPECT_EQ(shop_lg::goldsNum(), 42u);
    EXPECT_EQ(messages(), std::vector<std::string>{shop_gold::failedText});
    EXPECT_FALSE(shop->isBuying()) << "the player may try again";
}

// An answer with no product pending (0, or garbage from a damaged record) used to read before
// the start of the product table.
TEST_F(ShopGoldTest, AnAnswerWithNoPendingProductCreditsNothing) {
    engine::testing::LogCapture log("shops");
    shop_gold* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // With products numbered 1 to 4, these are none, one below, one past the end and far beyond.
    // Each answer must put the number back to 0 and log one line, which makes the four lines
    // counted below.
    for (int pending : {0, -1, 5, 1 << 30}) {
        rec().pendingProduct = pending;
        rec().gold = 7;
        shop->iapcb_purchaseOK();
        EXPECT_EQ(shop_lg::goldsNum(), 7u) << pending;
        EXPECT_EQ(rec().pendingProduct, 0);
    }
    EXPECT_TRUE(messages().empty()) << "no thanks for nothing";
    EXPECT_EQ(log.lines().size(), 4u);
}

TEST_F(ShopGoldTest, ClosingTheShopLeavesItsAnswerToArriveAndTheGoldToBeCredited) {
    rec().gold = 0;
    shop_gold* shop = openShop();
    ASSERT_NE(shop, nullptr);
    tap(button(shop, shop_gold::tagFirstProduct + 1));
    shop->call_back(nullptr);
    // The pointer is dropped at once, though the overlay still has to slide out. The store's
    // answer arrives during settle, after the close, and the second product's 400 gold is still
    // credited.
    EXPECT_EQ(shop_gold::shop_ct, nullptr);
    settle();
    EXPECT_TRUE(all("shop_gold").empty());
    EXPECT_EQ(shop_lg::goldsNum(), 400u);
}

TEST_F(ShopGoldTest, OpeningAGoldShopClosesTheOpenShops) {
    shop_prop::open(shop_prop::pageList);
    settle();
    ASSERT_NE(shop_prop::prop_ct, nullptr);
    shop_gold* first = openShop();
    EXPECT_EQ(shop_prop::prop_ct, nullptr);
    shop_gold* second = openShop();
    EXPECT_NE(first, second);
    // After the settle in openShop the first gold shop has slid out and been removed, so a count
    // of 1 shows that the two don't pile up.
    EXPECT_EQ(all("shop_gold").size(), 1u);
    EXPECT_TRUE(all("shop_prop").empty());
    // And a prop shop closes the gold shop.
    shop_prop::open(shop_prop::pageList);
    settle();
    EXPECT_EQ(shop_gold::shop_ct, nullptr);
    EXPECT_TRUE(all("shop_gold").empty());
}

}  // namespace
