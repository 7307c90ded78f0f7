#pragma once
// The prop shop: a modal overlay on the running scene that sells lives, prop unlocks and packs
// of prop uses for gold. It shows one page at a time; the pages to show are a stack of page
// codes (prop_flags), so that one page can open another and closing returns to the one below.
// When the gold does not cover a price the overlay closes and the gold shop opens instead;
// nothing is spent. The scene owns the overlay; prop_ct names the open one (null while none is
// open or the last one is on its way out).
//
// Openers empty the stack, push one page and call create(), or call open() which does all that.
#include <vector>

#include "engine/scene/Layer.h"

class ZuLabelBMFont;
class ZuMenu;
class ZuSprite;

// The prop the prop pages are about (0..5; values of 6 and above read as 5, below 0 as 0).
struct DATA {
    static int m_prop_tag;
};

class shop_prop : public engine::Layer {
public:
    // Page codes.
    static constexpr unsigned pageNoLives = 0x1000;    // out of lives: the refill timer
    static constexpr unsigned pageMoreLives = 0x2000;  // two life offers
    static constexpr unsigned pageLocked = 0x3000;     // a locked prop: the unlock offer
    static constexpr unsigned pageUnlocked = 0x4000;   // the unlock done
    static constexpr unsigned pageList = 0x5000;       // the six props
    static constexpr unsigned pagePacks = 0x6000;      // an unlocked prop: three packs of uses

    static constexpr int zOrder = 4160;
    static constexpr int blockerPriority = -63;
    static constexpr int buttonPriority = -64;
    static constexpr int propCount = 6;

    // Button and label tags.
    static constexpr int tagMoreLives = 2103;
    static constexpr int tagSixLives = 2202;
    static constexpr int tagNineLives = 2203;
    static constexpr int tagUnlock = 2002;
    static constexpr int tagUnlockOk = 2004;
    static constexpr int tagFirstProp = 2302;  // 2302..2307: props 0..5 on the list
    static constexpr int tagFirstPack = 2407;  // 2407..2409: packs of 3, 8 and 14
    static constexpr int tagTimer = 4096;
    static constexpr int tagLivesPrice = 8192;  // 8192, 8193: the two life offers' prices
    static constexpr int unlockBonusUses = 8;   // uses added on unlocking, on top of its first 3

    static const int unlockPrices[propCount];
    static const int packPrices[propCount][3];
    static const int packSizes[3];

    // The page stack; the last code is the page to show.
    static std::vector<unsigned> prop_flags;
    // The overlay open now, or null.
    static shop_prop* prop_ct;

    // Shows the page on top of the stack: closes an open gold shop and prop overlay (no sound)
    // and adds a new overlay to the running scene at z 4160. Nothing with an empty stack or no
    // running scene; a code that names no page is dropped from the stack and logged.
    static void create();
    // Empties the stack, pushes `page`, sets DATA::m_prop_tag to `prop` when it is 0 or more and
    // shows the page. The board's prop requests are open((mode + 1) * 0x1000, prop).
    static void open(unsigned page, int prop = -1);
    // The page of one prop: its packs when it is unlocked, else the unlock offer.
    static void open_prop(int prop);
    static bool isPage(unsigned code);

    // Prices: unlocking prop (0..5), the pack of that tag for this overlay's prop, the uses in a
    // pack, and a life offer (it depends on lives and max lives). 0 for tags that name none.
    static int uLockNum(int prop);
    int PropsNum(int packTag) const;
    static int PropnNum(int packTag);
    static int LivesNum(int offerTag);
    // Lives an offer gives.
    static int livesOf(int offerTag);

    const char* className() const override { return "shop_prop"; }
    bool init() override;
    void new_clild();
    // Closes with the exit animation; the overlay takes no more taps and removes itself after
    // 0.3 s. Closing twice does nothing.
    void end_prop();

    void call_back(ZuMenu* button);
    void call_moreLive(ZuMenu* button);
    void call_getLives(ZuMenu* button);
    void call_showProp(ZuMenu* button);
    void call_ulockPrs(ZuMenu* button);
    void call_ulockOks(ZuMenu* button);
    void call_getProps(ZuMenu* button);
    void call_none(ZuMenu*) {}
    void upNum(float dt);

    unsigned page() const { return page_; }
    int prop() const { return prop_; }
    bool isClosing() const { return closing_; }
    engine::Node* content() const { return content_; }

protected:
    shop_prop() = default;
    ~shop_prop() override;

private:
    ZuMenu* addButton(const char* frame, int tag, void (shop_prop::*handler)(ZuMenu*), const char* name);
    ZuSprite* addPicture(const char* frame);
    ZuLabelBMFont* addLabel(const char* text, const char* font, const engine::Vec2& at, int tag = -1);
    void showTimer();
    void buildNoLives();
    void buildMoreLives();
    void buildLocked();
    void buildUnlocked();
    void buildList();
    void buildPacks();

    engine::Node* content_ = nullptr;  // children
    engine::Node* dim_ = nullptr;
    ZuMenu* blocker_ = nullptr;
    ZuSprite* panel_ = nullptr;
    const char* panelFrame_ = "";
    ZuLabelBMFont* timer_ = nullptr;
    ZuLabelBMFont* prices_[3] = {nullptr, nullptr, nullptr};
    unsigned page_ = 0;
    int prop_ = 0;
    bool closing_ = false;
};
