/*
 * Menu items keep an enabled and a selected flag and run a callback on activation. The sprite
 * variant holds up to three image children and, after each change of state or image, recomputes
 * which one is visible. The images stay attached the whole time; only their visibility switches.
 */
#include "engine/scene/MenuItem.h"

#include "engine/base/Json.h"

namespace engine {

namespace {
constexpr int kNormalTag = 0x1001, kSelectedTag = 0x1002, kDisabledTag = 0x1003;
}

MenuItem* MenuItem::create(Callback callback) {
    auto* m = new MenuItem();
    m->initWithCallback(std::move(callback));
    m->autorelease();
    return m;
}

bool MenuItem::initWithCallback(Callback callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = std::move(callback);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void MenuItem::activate() {
    // A disabled item or one without a callback ignores activation.
    if (!enabled_ || !callback_) return;
    // Keep this item alive for the whole call: callbacks often remove their own menu.
    RefPtr<Ref> hold(this);
    // Calls a copy, because the callback may call setCallback on this item and so destroy the
    // function object while it runs.
    Callback cb = callback_;
    cb(this);
}

// Ignores scale and rotation. Position (100, 50), size 40 x 20 and a centre anchor give the origin
// (80, 40).
Rect MenuItem::rect() const {
    return Rect(position_.x - contentSize_.width * anchorPoint_.x, position_.y - contentSize_.height * anchorPoint_.y,
                contentSize_.width, contentSize_.height);
}

void MenuItem::writeTreeFields(JsonWriter& out) const {
    out.key("enabled").value(enabled_);
    out.key("selected").value(selected_);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* m = new MenuItemSprite();
    if (!m->initWithImages(normal, selected, disabled, std::move(callback))) {
        delete m;
        return nullptr;
    }
    m->autorelease();
    return m;
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback) {
    // Checked before anything is attached, so a refused item has taken no children.
    if (!normal) return false;
    initWithCallback(std::move(callback));
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    // Setting the same image again must stop here: it already has this parent, so adding it would
    // be refused and the removal below would then detach it.
    if (slot == image) return;
    if (image) {
        addChild(image, 0, tag);
        // A zero anchor makes the image's position refer to its bottom-left corner, in line with
        // the item's own origin.
        image->setAnchorPoint(Vec2(0, 0));
    }
    if (slot) removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, kNormalTag);
    // Only the normal image sets the item's size, so the touch area stays the same when another
    // image shows. Clearing the normal image leaves the old size.
    if (normal_) setContentSize(normal_->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, kSelectedTag);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, kDisabledTag);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateImagesVisibility();
}

// Disabled takes precedence over selected, and a missing image falls back to the normal one. A
// selected item that is disabled without a disabled image therefore shows the normal image.
void MenuItemSprite::updateImagesVisibility() {
    Node* show = normal_;
    if (!enabled_) {
        if (disabled_) show = disabled_;
    } else if (selected_ && selectedImage_) {
        show = selectedImage_;
    }
    if (normal_) normal_->setVisible(show == normal_);
    if (selectedImage_) selectedImage_->setVisible(show == selectedImage_);
    if (disabled_) disabled_->setVisible(show == disabled_);
}

}  // namespace engine
