/*
 * Tests product information and purchase requests against the built-in sandbox store and against
 * one installed by the test. A request returns 1 when accepted and 0 when refused. The sandbox
 * answers at the next frame, while another store may answer inside the call itself. Answers are
 * written down as text and compared as a whole list, so a missing, extra or misplaced call fails
 * the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZuFixture.h"
#include "engine/scene/Node.h"

namespace {

// Writes down every answer, in order.
class RecordingDelegate : public ZuIAPDelegate {
public:
    void iapcb_purchase(std::string id) override { calls.push_back("purchase " + id); }
    void iapcb_purchaseCancel(std::string id) override { calls.push_back("cancel " + id); }
    void iapcb_purchaseOK() override { calls.push_back("purchaseOK"); }
    void iapcb_purchaseFailed() override { calls.push_back("purchaseFailed"); }
    void iapcb_product_info(std::string id, std::string title, std::string price, std::set<std::string> ids) override {
        // Only the size of the id set is written down, which is enough to show that the whole
        // request comes along with each answer.
        calls.push_back("info " + id + " " + title + " " + price + " of " + std::to_string(ids.size()));
    }
    void iapcb_product_infoInvalidID(std::string id) override { calls.push_back("invalid " + id); }
    void iapcb_product_infoOK() override { calls.push_back("infoOK"); }
    void iapcb_product_infoFailed() override { calls.push_back("infoFailed"); }
    std::vector<std::string> calls;
};

// A delegate that is also a node: the store keeps it alive until its answer.
class NodeDelegate : public engine::Node, public RecordingDelegate {};

class ZuStore : public zutest::ZuFixture {};

TEST_F(ZuStore, SandboxAnswersProductInformationAtTheNextFrame) {
    // Information requests are refused until this has been called; the purchase tests below do
    // without it.
    zu_init();
    RecordingDelegate d;
    EXPECT_TRUE(zu_is_have_iap());
    EXPECT_STREQ(zu_iap_backend()->name(), "sandbox");
    // The ids are asked for out of order and answered in sorted order. The unknown "1234_09" is
    // reported as invalid, yet it counts among the five and the request still ends with infoOK.
    EXPECT_EQ(zu_iap_getinfo({"1234_03", "1234_01", "1234_02", "1234_04", "1234_09"}, &d), 1);
    // Nothing may arrive inside the call, so a caller can finish its own setup before the first
    // answer.
    EXPECT_TRUE(d.calls.empty());
    frame();
    EXPECT_EQ(d.calls, (std::vector<std::string>{"info 1234_01 100 Gold $0.99 of 5", "info 1234_02 400 Gold $1.99 of 5",
                                                 "info 1234_03 1400 Gold $4.99 of 5", "info 1234_04 3200 Gold $9.99 of 5",
                                                 "invalid 1234_09", "infoOK"}));
}

TEST_F(ZuStore, SandboxPurchasesSucceedOrFailInOrder) {
    RecordingDelegate d;
    EXPECT_EQ(zu_iap_purchase("1234_02", &d), 1);
    frame();
    EXPECT_EQ(d.calls, (std::vector<std::string>{"purchase 1234_02", "purchaseOK"}));

    d.calls.clear();
    // An id the sandbox does not know gets the same pair of answers as a failed purchase: first
    // the cancel with the id, then the overall result.
    zu_iap_purchase("other", &d);
    frame();
    EXPECT_EQ(d.calls, (std::vector<std::string>{"cancel other", "purchaseFailed"}));

    d.calls.clear();
    // The cast holds because no other store has been installed in this test, so the backend is
    // still the sandbox.
    static_cast<ZuSandboxStore*>(zu_iap_backend())->setPurchasesSucceed(false);
    zu_iap_purchase("1234_04", &d);
    frame();
    EXPECT_EQ(d.calls, (std::vector<std::string>{"cancel 1234_04", "purchaseFailed"}));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ZuStore, DelegateNodeIsKeptAliveUntilItsAnswer) {
    // Taken before the node exists, so that the count matches again only if the node has really
    // been freed.
    int64_t before = engine::Ref::liveCount();
    auto* shop = new NodeDelegate();
    zu_iap_purchase("0001_01", shop);
    // Gives up the test's own reference. From here on the node lives only through the one the
    // store took, and shop must not be used again.
    shop->release();  // the screen closed; the answer is still on its way
    frame();
    // No crash, nothing leaked: the store held the node and let it go after answering.
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

TEST_F(ZuStore, InformationRequestPreconditions) {
    RecordingDelegate d;
    EXPECT_EQ(zu_iap_getinfo({}, &d), 0);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].title, "error");
    EXPECT_EQ(boxes()[0].text, "must size()!=0");
    // Gets past the half second in which a further message box would be suppressed.
    advance(1);
    // zu_init has not been called in this test, so even a request with a valid id is refused.
    EXPECT_EQ(zu_iap_getinfo({"1234_01"}, &d), 0);
    ASSERT_EQ(boxes().size(), 2u);
    EXPECT_EQ(boxes()[1].title, "");
    EXPECT_EQ(boxes()[1].text, "PageData's zu_iap_getinfo cannot call before any scene initialization");
    // A refused request must not leave an answer waiting, so a frame is run before the list is
    // checked.
    frame();
    EXPECT_TRUE(d.calls.empty());
}

// A store that answers at once, inside the request, as a platform store may.
class ImmediateStore : public ZuIAPBackend {
public:
    const char* name() const override { return "immediate"; }
    // Both calls reach the delegate before this returns, so nothing needs to be kept alive for a
    // later frame.
    void purchase(const std::string& id, ZuIAPDelegate* d) override {
        d->iapcb_purchase(id);
        d->iapcb_purchaseOK();
    }
    void getInfo(const std::set<std::string>& ids, ZuIAPDelegate* d) override {
        // The price goes through the shared helper and not straight to the delegate, which is how
        // it gets cleaned on the way. The literal is split because "6" would otherwise be read as
        // part of the hex escape.
        for (const auto& id : ids) __zu_iap_answer_product_info(d, id, "t", "\xef\xbf\xa5" "6.00", ids);
        d->iapcb_product_infoOK();
    }
};

TEST_F(ZuStore, InstalledStoreAnswersThroughThePriceCleaner) {
    zu_init();
    // Ownership of the store passes to the library with the unique_ptr, so the test keeps no
    // pointer to it.
    zu_iap_set_backend(std::make_unique<ImmediateStore>());
    RecordingDelegate d;
    zu_iap_getinfo({"a"}, &d);
    // No frame is run first, since this store answers inside the request. The yen sign arrives in
    // its normal-width form.
    EXPECT_EQ(d.calls, (std::vector<std::string>{"info a t \xc2\xa5" "6.00 of 1", "infoOK"}));
}

TEST(ZuPrice, CleaningKeepsWhatTheFontsCanShow) {
    const struct {
        const char* what;
        std::string in, out;
    } cases[] = {
        {"plain ASCII unchanged", "$0.99", "$0.99"},
        {"pound, yen, euro, er stay", "£1 ¥2 €3 р4", "£1 ¥2 €3 р4"},
        {"full-width yen becomes yen", "￥6.00", "¥6.00"},
        {"Chinese characters become spaces", "价格6元", "  6 "},
        {"control characters become spaces", "a\tb", "a b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Replacement works by character and not by byte: two Chinese characters of three UTF-8
        // bytes each become two spaces.
        EXPECT_EQ(zu_limit_iapinfo_price_char(c.in), c.out);
    }
}

}  // namespace
