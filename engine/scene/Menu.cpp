/*
 * Follows one touch from start to finish and turns it into selection and activation of child
 * items. A touch that begins on an item moves the menu from Waiting to TrackingTouch; moves change
 * the selected item, and an end, a cancellation or leaving the scene returns it to Waiting. Hit
 * testing uses the children's drawing order, so the item seen on top gets the touch.
 */
#include "engine/scene/Menu.h"

#include "engine/core/Director.h"
#include "engine/core/Touch.h"

namespace engine {

Menu* Menu::create() { return createWithItems({}); }

Menu* Menu::createWithItem(MenuItem* item) { return createWithItems({item}); }

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    auto* m = new Menu();
    if (!m->initWithItems(items)) {
        delete m;
        return nullptr;
    }
    m->autorelease();
    return m;
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    // Plain fields suffice here because the menu is not running yet; onEnter registers with these
    // values.
    touchEnabled_ = true;
    touchPriority_ = kDefaultPriority;
    swallowsTouches_ = true;
    Size win = Director::getInstance()->getWinSize();
    setPosition(Vec2(win.width / 2, win.height / 2));
    int z = 0;
    // Null entries are skipped without using up a z value. Later items get a higher z and so win
    // where items overlap.
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void Menu::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority_, swallowsTouches_, this);
    registered_ = true;
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    const Vec2 location = touch->getLocation();
    // Topmost first: the last child in drawing order wins.
    sortAllChildren();
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || item->getParent() != this || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space makes scaled or rotated items respond where they are
        // drawn.
        Vec2 local = item->convertToNodeSpace(location);
        Size s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (state_ != State::Waiting || !visible_ || !enabled_) return false;
    // A hidden ancestor keeps the menu from being drawn, so it must not take touches either.
    for (Node* p = parent_; p; p = p->getParent())
        if (!p->isVisible()) return false;
    selectedItem_ = itemForTouch(touch);
    if (!selectedItem_) return false;
    state_ = State::TrackingTouch;
    selectedItem_->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (state_ != State::TrackingTouch) return;
    MenuItem* current = itemForTouch(touch);
    // Null counts as a value here: sliding off an item gives null and unselects it, and sliding
    // onto any item selects that one.
    if (current == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (state_ != State::TrackingTouch) return;
    // State and selection are reset before the callback runs, so a callback that removes this menu
    // or an item finds no touch in progress.
    state_ = State::Waiting;
    MenuItem* item = selectedItem_;
    selectedItem_ = nullptr;
    if (item) {
        // The callback may drop the last other reference to this menu, so one is held until the
        // block ends.
        RefPtr<Ref> hold(this);
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch* touch) {
    if (state_ != State::TrackingTouch) return;
    state_ = State::Waiting;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::onExit() {
    // Once unregistered, the menu may not hear how the touch ended. Left in TrackingTouch, it
    // would refuse every new touch after entering again.
    if (state_ == State::TrackingTouch) {
        if (selectedItem_) selectedItem_->unselected();
        selectedItem_ = nullptr;
        state_ = State::Waiting;
    }
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // The selection is not retained, so it is forgotten before the child can be freed.
    if (child == selectedItem_) selectedItem_ = nullptr;
    Layer::removeChild(child, cleanup);
}

void Menu::alignItemsVertically(float padding) {
    // Starting at -padding cancels the one gap too many that the loop adds. Two items 40 high with
    // padding 5 give -5 + 45 + 45 = 85, so y starts at 42.5 and the centres land at 22.5 and
    // -22.5.
    float height = -padding;
    for (Node* c : children_)
        if (c->getParent() == this) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2.0f;
    for (Node* c : children_) {
        if (c->getParent() != this) continue;
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(Vec2(0, y - h / 2.0f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (Node* c : children_)
        if (c->getParent() == this) width += c->getContentSize().width * c->getScaleX() + padding;
    // The row is centred on x = 0. Widths 30 and 50 with padding 10 total 90, so x starts at -45
    // and the centres are -30 and 20.
    float x = -width / 2.0f;
    for (Node* c : children_) {
        if (c->getParent() != this) continue;
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(Vec2(x + w / 2.0f, 0));
        x += w + padding;
    }
}

}  // namespace engine
