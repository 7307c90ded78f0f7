#pragma once
// The framework's one-picture button: a one-item menu built from a sprite-sheet frame, placed
// where the artist drew it, pressed-looking while the finger is on it, calling a member of the
// screen with itself when the tap ends on it. Buttons inside a scroll view ignore touches
// outside its window and give way to a drag; only buttons of the newest scene fire.
#include <string>

#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

class ZuMenu;
class ZuScrollView;

// A member function of any Ref-derived class that takes the tapped button.
using ZuMenuHandler = void (engine::Ref::*)(ZuMenu*);
#define zu_menu_selector(member) static_cast<ZuMenuHandler>(&member)

// Records file, line, selector text and callback for the next ZuMenu::create; returns the callback.
ZuMenuHandler menu_new_selector(const char* file, int line, const char* text, ZuMenuHandler callback);

// The scene whose buttons may fire (set on every screen change).
void zu_setNewestSceneForMenu(engine::Node* scene);
engine::Node* zu_getNewestSceneForMenu();

class ZuMenuItemSprite : public engine::MenuItemSprite {
public:
    static ZuMenuItemSprite* create(engine::Node* normal, engine::Node* selected, engine::Node* disabled,
                                    Callback callback);
    const char* className() const override { return "ZuMenuItemSprite"; }
    // Activates only when the item belongs to the newest scene.
    void activate() override;
};

class ZuMenu : public engine::Menu {
public:
    static constexpr int kDefaultPriority = -128;
    // A drag of more than this many design units inside a scroll view cancels the press.
    static constexpr float kScrollCancelDistance = 30.0f;

    // The general form; null or empty sheet: the registry finds it. Missing selected/disabled
    // frames use the normal one. A frame the cache lacks ends the program after a message.
    static ZuMenu* create(const char* sheet, const char* normal, const char* selected, const char* disabled,
                          engine::Ref* target, ZuMenuHandler callback);
    // One picture; the pressed picture is shifted by (+4, -4).
    static ZuMenu* create(const char* sheet, const char* frame, engine::Ref* target, ZuMenuHandler callback);
    const char* className() const override { return "ZuMenu"; }

    void setZuMenuPriority(int priority);
    int getZuMenuPriority() const { return priority_; }
    bool isInScrollView();
    ZuScrollView* getScrollView() { return isInScrollView() ? scrollView_ : nullptr; }
    engine::MenuItemSprite* getMenuItemSprite() const;
    engine::Node* getNormalSprite() const;
    engine::Node* getSelectedSprite() const;
    engine::Node* getDisabledSprite() const;
    bool isTouchTracked() const { return touchTracked_; }
    const std::string& getSelectorText() const { return selectorText_; }

    void addChild(engine::Node* child) override { engine::Menu::addChild(child); }
    void addChild(engine::Node* child, int z) override { engine::Menu::addChild(child, z); }
    void addChild(engine::Node* child, int z, int tag) override { engine::Menu::addChild(child, z, tag); }
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

protected:
    ZuMenu();
    void clicked(engine::Ref* sender);

    bool inScrollView_ = false;
    ZuScrollView* scrollView_ = nullptr;  // an ancestor: not retained
    bool inScrollViewKnown_ = false;
    bool touchTracked_ = false;
    int trackedId_ = 0;
    engine::Vec2 touchDown_;
    engine::Ref* target_ = nullptr;  // the screen that owns the button: not retained
    ZuMenuHandler callback_ = nullptr;
    std::string selectorText_;
    std::string file_;
    int line_ = 0;
    int priority_ = kDefaultPriority;
};
