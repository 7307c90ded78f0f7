/*
 * Builds one-picture buttons from sprite-sheet frames and decides which touches and taps get
 * through to their handlers. A caller first records a handler with menu_new_selector, and the next
 * ZuMenu::create takes it from there. Touches pass through the menu's own checks (scroll view
 * window, one finger at a time, drag distance) before engine::Menu sees them. A tap then has to
 * pass the scene check in ZuMenuItemSprite::activate, and clicked finally calls the target's
 * member. The recorded handler and the newest scene live in ZuContext and are shared by the
 * buttons.
 */
#include "ZuMenu.h"

#include <cmath>
#include <cstring>

#include "ZuContext.h"
#include "ZuGbkTexts.h"
#include "ZuInit.h"
#include "ZuLayout.h"
#include "ZuMessage.h"
#include "ZuPlist.h"
#include "ZuScrollView.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/Sprite.h"

using engine::Node;
using engine::Vec2;

namespace {


}  // namespace

// The menus' part of the framework's run.
struct ZuMenuState {
    // Carries the arguments of menu_new_selector to the next ZuMenu::create, so the two calls must
    // come as a pair, with no other button created between them.
    struct Pending {
        const char* file = nullptr;
        int line = 0;
        const char* text = nullptr;
        ZuMenuHandler callback = nullptr;
    };
    Pending pending;
    Node* newestScene = nullptr;  // compared, never dereferenced after its screen is gone
};

namespace {
ZuMenuState& st() { return zu_context().menu.get(); }

// Climbs to the topmost ancestor. A node without a parent is its own root, so an item that has
// been taken off its screen does not match the newest scene.
Node* rootOf(Node* n) {
    while (n && n->getParent()) n = n->getParent();
    return n;
}

}  // namespace

ZuMenuHandler menu_new_selector(const char* file, int line, const char* text, ZuMenuHandler callback) {
    st().pending = ZuMenuState::Pending{file, line, text, callback};
    return callback;
}

void zu_setNewestSceneForMenu(Node* scene) { st().newestScene = scene; }
Node* zu_getNewestSceneForMenu() { return st().newestScene; }

// ----- item ----------------------------------------------------------------------------------

ZuMenuItemSprite* ZuMenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* m = new ZuMenuItemSprite();
    if (!m->initWithImages(normal, selected, disabled, std::move(callback))) {
        delete m;
        return nullptr;
    }
    m->autorelease();
    return m;
}

void ZuMenuItemSprite::activate() {
    Node* root = rootOf(this);
    // With no scene set yet, the first activated button makes its own root the newest scene; from
    // then on, buttons under other roots are ignored until the scene is set again.
    if (!st().newestScene) {
        st().newestScene = root;
    } else if (root != st().newestScene) {
        return;  // a button of a screen being left, or of one kept below
    }
    engine::MenuItemSprite::activate();
}

// ----- menu ----------------------------------------------------------------------------------

ZuMenu::ZuMenu() { zu_init(); }

ZuMenu* ZuMenu::create(const char* sheet, const char* normal, const char* selected, const char* disabled,
                       engine::Ref* target, ZuMenuHandler callback) {
    // The sheet has to be loaded first: both the sprite frames and the point looked up further
    // down come from it.
    zu_load_sheet_for_frame(sheet, normal);
    if (!normal) normal = "";
    if (!selected || !*selected) selected = normal;
    if (!disabled || !*disabled) disabled = normal;

    auto* menu = new ZuMenu();
    menu->autorelease();
    Node* images[3] = {nullptr, nullptr, nullptr};
    const char* names[3] = {normal, selected, disabled};
    // A sprite is made per state even when the names are equal, so the pressed picture can be
    // moved without moving the normal one.
    for (int i = 0; i < 3; ++i) {
        images[i] = engine::Sprite::createWithSpriteFrameName(names[i]);
        if (!images[i]) {
            zu_msg_gbk("", kZuGbkMissingFrame, names[i]);
            engine::Director::getInstance()->end();
            return nullptr;
        }
    }
    // The lambda holds the menu by plain pointer and takes no reference, so the item does not keep
    // its own menu alive.
    ZuMenuItemSprite* item =
        ZuMenuItemSprite::create(images[0], images[1], images[2], [menu](engine::Ref* sender) { menu->clicked(sender); });

    // The handler comes from the pending record, not from the callback parameter, which only
    // serves the warning below.
    menu->callback_ = st().pending.callback;
    menu->selectorText_ = st().pending.text ? st().pending.text : "";
    menu->file_ = st().pending.file ? st().pending.file : "";
    menu->line_ = st().pending.line;
    menu->target_ = target;
    // Clearing the handler makes it single-use: a second create without a new menu_new_selector
    // gets a null one instead of the previous button's.
    st().pending.callback = nullptr;
    if (!menu->callback_ && callback) {
        ENGINE_LOGW("zumenu", "button %s created without menu_new_selector: it will do nothing", normal);
    }

    menu->initWithItems({item});
    menu->setContentSize(item->getContentSize());
    menu->ignoreAnchorPointForPosition(false);
    item->setPosition(Vec2(item->getContentSize().width * 0.5f, item->getContentSize().height * 0.5f));
    menu->inScrollViewKnown_ = false;

    // A name ending in "1" stands for the trimmed picture, whose recorded point is where it sits
    // in the artist's layout: "play1" is placed at zu_point_of("play1"), while "play" takes the
    // default position and is left for the caller to place.
    size_t n = std::strlen(normal);
    if (n > 0 && normal[n - 1] == '1') {
        Vec2 p = zu_point_of(normal);
        menu->setPosition(zu_pos(p.x, p.y));
    } else {
        menu->setPosition(zu_pos_mm(0, 0));
    }
    return menu;
}

ZuMenu* ZuMenu::create(const char* sheet, const char* frame, engine::Ref* target, ZuMenuHandler callback) {
    ZuMenu* menu = create(sheet, frame, nullptr, nullptr, target, callback);
    if (menu) {
        if (Node* pressed = menu->getSelectedSprite()) pressed->setPosition(pressed->getPosition() + Vec2(4, -4));
    }
    return menu;
}

void ZuMenu::clicked(engine::Ref*) {
    // Does nothing when either pointer is null. The handler was cast to a member of Ref, so the
    // target must really be an object of the class that member belongs to.
    if (target_ && callback_) (target_->*callback_)(this);
}

void ZuMenu::setZuMenuPriority(int priority) {
    priority_ = priority;
    touchPriority_ = priority;
    // Before registration it is enough to store the number, because registerWithTouchDispatcher
    // passes priority_ on; afterwards the dispatcher has to be told as well.
    if (running_ && registered_) engine::Director::getInstance()->getTouchDispatcher()->setPriority(priority, this);
}

void ZuMenu::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, priority_, true, this);
    registered_ = true;
}

// The ancestor walk runs once and its answer is kept, so the first call should come when the menu
// is already in its final place. A later move into or out of a scroll view is not noticed.
bool ZuMenu::isInScrollView() {
    if (!inScrollViewKnown_) {
        inScrollViewKnown_ = true;
        inScrollView_ = false;
        scrollView_ = nullptr;
        for (Node* p = parent_; p; p = p->getParent()) {
            if (auto* sv = dynamic_cast<ZuScrollView*>(p)) {
                inScrollView_ = true;
                scrollView_ = sv;
                break;
            }
        }
    }
    return inScrollView_;
}

engine::MenuItemSprite* ZuMenu::getMenuItemSprite() const {
    for (Node* c : children_)
        if (auto* item = dynamic_cast<engine::MenuItemSprite*>(c)) return item;
    return nullptr;
}

Node* ZuMenu::getNormalSprite() const {
    auto* item = getMenuItemSprite();
    return item ? item->getNormalImage() : nullptr;
}

Node* ZuMenu::getSelectedSprite() const {
    auto* item = getMenuItemSprite();
    return item ? item->getSelectedImage() : nullptr;
}

Node* ZuMenu::getDisabledSprite() const {
    auto* item = getMenuItemSprite();
    return item ? item->getDisabledImage() : nullptr;
}

bool ZuMenu::onTouchBegan(engine::Touch* touch) {
    if (isInScrollView()) {
        Node* svParent = scrollView_->getParent();
        // The scroll view's position is relative to its parent, while touches are compared in
        // world space. With an origin of (100, 50) and a view 200 wide, a touch at x = 350 is
        // refused even if the button has been scrolled to that spot.
        Vec2 origin = svParent ? svParent->convertToWorldSpace(scrollView_->getPosition()) : scrollView_->getPosition();
        engine::Size view = scrollView_->getViewSize();
        engine::Rect visible(origin.x, origin.y, view.width, view.height);
        if (!visible.containsPoint(touch->getLocation())) return false;
    }
    // One finger at a time: a second touch is refused while the first is still tracked.
    if (touchTracked_) return false;
    if (engine::Menu::onTouchBegan(touch)) {
        touchTracked_ = true;
        trackedId_ = touch->getId();
        touchDown_ = touch->getLocation();
        return true;
    }
    touchTracked_ = false;
    return false;
}

void ZuMenu::onTouchMoved(engine::Touch* touch) {
    if (!touchTracked_ || touch->getId() != trackedId_) return;
    if (isInScrollView()) {
        Vec2 d = touch->getLocation() - touchDown_;
        if (std::fabs(d.x) > kScrollCancelDistance || std::fabs(d.y) > kScrollCancelDistance) {
            // Ends the tracking, so the later end of this touch is ignored and cannot fire the
            // button. A move from y = 100 to y = 131 cancels; one to y = 130 does not.
            touchTracked_ = false;
            engine::Menu::onTouchCancelled(touch);
            return;
        }
    }
    engine::Menu::onTouchMoved(touch);
}

void ZuMenu::onTouchEnded(engine::Touch* touch) {
    if (!touchTracked_) return;
    // The handler may remove this button from its screen; the extra reference keeps the object
    // alive for the member access after the call.
    engine::RefPtr<engine::Ref> hold(this);
    engine::Menu::onTouchEnded(touch);
    if (touch->getId() == trackedId_) touchTracked_ = false;
}

void ZuMenu::onTouchCancelled(engine::Touch* touch) {
    if (!touchTracked_) return;
    engine::Menu::onTouchCancelled(touch);
    if (touch->getId() == trackedId_) touchTracked_ = false;
}
