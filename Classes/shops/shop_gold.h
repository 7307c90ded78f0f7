#pragma once
// The gold shop: a modal overlay on the running scene offering the four gold products for real
// money through the store interface. It is the store's delegate for its purchases: the product
// being bought is kept in the player record's pending product until the answer, and a
// successful answer credits that product's gold once. The scene owns the overlay (the store
// keeps it alive until its answer); shop_ct names the open one.
#include "ZuStore.h"
#include "engine/scene/Layer.h"

class ZuMenu;

class shop_gold : public engine::Layer, public ZuIAPDelegate {
public:
    static constexpr int zOrder = 4192;
    static constexpr int blockerPriority = -95;
    static constexpr int buttonPriority = -96;
    static constexpr int tagFirstProduct = 256;  // 256..259: products 1..4
    static constexpr int productCount = 4;
    static constexpr const char* thanksText = "Thank you.";
    static constexpr const char* failedText = "Purchase failed, Please try later.";

    // Gold of products 1..4, and the same amounts as texts.
    static const unsigned m_size[productCount];
    static const char str_ofn[productCount][32];

    // The gold shop open now, or null.
    static shop_gold* shop_ct;

    // With a running scene: closes an open gold shop and prop shop (no sound) and adds a new
    // gold shop at z 4192, returned; else null.
    static shop_gold* create();

    const char* className() const override { return "shop_gold"; }
    bool init() override;
    // Buys the product of the button's tag. Ignored while an answer is awaited.
    void call_gets(ZuMenu* button);
    // Closes (with the click when a button is given), then shows the prop shop's page still on
    // its stack, if any, so that a player sent here for gold returns to the offer.
    void call_back(ZuMenu* button);
    void call_none(ZuMenu*) {}
    // Closes with the exit animation and nothing else; closing twice does nothing.
    void end_gold();

    void iapcb_purchaseOK() override;
    void iapcb_purchaseFailed() override;
    void iapcb_product_info(std::string id, std::string title, std::string price,
                            std::set<std::string> ids) override {}

    bool isClosing() const { return closing_; }
    bool isBuying() const { return buying_; }
    engine::Node* content() const { return content_; }

protected:
    shop_gold() = default;
    ~shop_gold() override;

private:
    engine::Node* content_ = nullptr;  // children
    engine::Node* dim_ = nullptr;
    bool closing_ = false;
    bool buying_ = false;
};
