/*
 * Shows the gold shop over the running scene and turns a platform purchase into gold. A tap on a
 * product goes to call_gets(), which stores its number in the player record and sends the request;
 * an iapcb_ callback then clears the pending number and, on success, credits the matching amount.
 * buying_ holds back a second request until the answer, and closing_ makes closing happen once.
 * Leaving through the close button opens the prop shop.
 */
#include "shops/shop_gold.h"

#include "ZuLabelBMFont.h"
#include "ZuLayout.h"
#include "ZuMenu.h"
#include "ZuMessage.h"
#include "ZuSprite.h"
#include "ZuUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "helpers/hNode.h"
#include "player/PageData.h"
#include "player/shop_lg.h"
#include "shops/shop_overlay.h"
#include "shops/shop_prop.h"

using engine::Vec2;

namespace {
constexpr const char* kTag = "shops";
constexpr const char* kFont = "font/d-64.fnt";
constexpr const char* kPanel = "p2-02.png1";
constexpr float kLabelScale = 0.75f;
}  // namespace

// Gold per product, in button order; str_ofn holds the same amounts as label text, so the two
// tables must change together. Pending product n counts from 1 and pays m_size[n - 1]: 3 pays
// 1400.
const unsigned shop_gold::m_size[productCount] = {100, 400, 1400, 3200};
const char shop_gold::str_ofn[productCount][32] = {"100", "400", "1400", "3200"};
shop_gold* shop_gold::shop_ct = nullptr;

// A replaced shop can be destroyed after create() has stored its successor, so only a pointer to
// this object is cleared.
shop_gold::~shop_gold() {
    if (shop_ct == this) shop_ct = nullptr;
}

shop_gold* shop_gold::create() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    // Uses end_gold() and not call_back(), which would also open the prop shop that the next line
    // is there to close.
    if (shop_ct) shop_ct->end_gold();
    if (shop_prop::prop_ct) shop_prop::prop_ct->end_prop();
    auto* shop = new shop_gold();
    if (!shop->init()) {
        shop->release();
        ENGINE_LOGE(kTag, "gold shop: could not be built");
        return nullptr;
    }
    shop->autorelease();
    scene->addChild(shop, zOrder);
    shop_ct = shop;
    return shop;
}

bool shop_gold::init() {
    if (!Layer::init()) return false;
    if (!shop_overlay::addBlocker(this, this,
                                  menu_new_selector(__FILE__, __LINE__, "shop_gold::call_none",
                                                    zu_menu_selector(shop_gold::call_none)),
                                  blockerPriority)) {
        return false;
    }
    dim_ = shop_overlay::addDim(this);
    shop_lg::new_priority(0);
    content_ = shop_overlay::addContent(this);

    ZuSprite* panel = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, kPanel);
    if (!panel) return false;
    content_->addChild(panel, 0);
    ZuMenu* close = ZuMenu::create(nullptr, "p2-01.png1", this,
                                   menu_new_selector(__FILE__, __LINE__, "shop_gold::call_back",
                                                     zu_menu_selector(shop_gold::call_back)));
    if (!close) return false;
    close->setZuMenuPriority(buttonPriority);
    content_->addChild(close, 1);
    zu_a_to_b(kPanel, panel, "p2-01.png1", close);
    shop_lg::menu_action(close);
    if (ZuSprite* picture = ZuSprite::zucreate(__FILE__, __LINE__, nullptr, "p19-01.png1")) {
        content_->addChild(picture, 1);
        zu_a_to_b(kPanel, panel, "p19-01.png1", picture);
    }

    const pdata_type& r = *PageData::shareDatac();
    float firstX = 0;
    for (int i = 0; i < productCount; ++i) {
        char frame[32];
        // Product pictures start at p19-02, as p19-01 is the picture added above: i = 3 loads
        // p19-05.png1. A missing button fails the whole shop, a missing label is just left out.
        std::snprintf(frame, sizeof frame, "p19-%02d.png1", i + 2);
        ZuMenu* b = ZuMenu::create(nullptr, frame, this,
                                   menu_new_selector(__FILE__, __LINE__, "shop_gold::call_gets",
                                                     zu_menu_selector(shop_gold::call_gets)));
        if (!b) return false;
        b->setZuMenuPriority(buttonPriority);
        content_->addChild(b, 1, tagFirstProduct + i);
        zu_a_to_b(kPanel, panel, frame, b);
        shop_lg::menu_action(b);
        if (i == 0) firstX = b->getPositionX();
        if (ZuLabelBMFont* amount = ZuLabelBMFont::create(str_ofn[i], kFont)) {
            amount->setScale(kLabelScale);
            amount->setAnchorPoint(Vec2(0, 0.5f));
            amount->setColor(shop_overlay::kWhite);
            // The amounts share one x, 280 units left of the first button's, so with the
            // left-middle anchor they form a left-aligned column whatever each button's own x.
            amount->setPosition(Vec2(firstX - 280, b->getPositionY()));
            content_->addChild(amount, 2);
        }
        if (ZuLabelBMFont* price = ZuLabelBMFont::create(r.prices[i], kFont)) {
            price->setScale(kLabelScale);
            price->setColor(shop_overlay::kGreen);
            price->setPosition(b->getPosition() + Vec2(0, 5));
            content_->addChild(price, 2);
        }
    }
    return true;
}

void shop_gold::call_gets(ZuMenu* button) {
    if (closing_ || !button) return;
    // One purchase at a time: the record holds one pending product, and a second request
    // would have the first answer credit the second product.
    if (buying_) return;
    hNode::playSound();
    // Gets the product back from the tag: a remainder of 2 gives n = 3. This needs tagFirstProduct
    // to be a multiple of 16.
    int n = button->getTag() % 16 + 1;
    if (n < 1 || n > productCount) return;
    PageData::shareDatac()->pendingProduct = n;
    PageData::save();
    // Set before the request: if the answer came inside the call, setting it afterwards would
    // leave it true and block later purchases.
    buying_ = true;
    zu_iap_purchase(PageData::productId(n), this);
}

void shop_gold::iapcb_purchaseOK() {
    buying_ = false;
    pdata_type& r = *PageData::shareDatac();
    int n = r.pendingProduct;
    // The answer ends the purchase, so a repeated answer cannot credit it twice.
    r.pendingProduct = 0;
    // 0 means nothing is pending, as after a failed or already answered purchase.
    if (n < 1 || n > productCount) {
        PageData::save();
        ENGINE_LOGE(kTag, "gold shop: a purchase answer came with no product being bought (%d); nothing credited", n);
        return;
    }
    zu_msg_utf8("", "%s", thanksText);
    shop_lg::add_golds(m_size[n - 1]);
}

void shop_gold::iapcb_purchaseFailed() {
    buying_ = false;
    PageData::shareDatac()->pendingProduct = 0;
    PageData::save();
    zu_msg_utf8("", "%s", failedText);
}

void shop_gold::end_gold() {
    if (closing_) return;
    closing_ = true;
    // Given up at once, so a shop opened during the slide-out does not try to end this one again.
    if (shop_ct == this) shop_ct = nullptr;
    shop_overlay::close(this, content_, dim_);
}

void shop_gold::call_back(ZuMenu* button) {
    if (closing_) return;
    if (button) hNode::playSound();
    end_gold();
    shop_prop::create();
}
