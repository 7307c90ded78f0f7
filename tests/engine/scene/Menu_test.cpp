/*
 * Drives a one-button menu with simulated touches and checks when the button looks pressed and
 * when its callback runs. The fixture builds the button, puts it in a running scene and counts
 * callback runs in `fired`. Each test sends touches by finger id and then reads that counter and
 * the item's state. Since a press alone must not fire, most checks hinge on where and how the
 * touch ends.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"

using namespace engine;
using enginetest::EngineFixture;

namespace {

// A scene with one 100x100 button centred on (200, 200).
class MenuTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        normal = LayerColor::create(Color4B(0, 255, 0, 255), 100, 100);
        pressed = LayerColor::create(Color4B(0, 128, 0, 255), 100, 100);
        disabled = LayerColor::create(Color4B(90, 90, 90, 255), 100, 100);
        // The callback writes to fixture members through `this`, so the item must not fire after
        // the fixture is gone.
        item = MenuItemSprite::create(normal, pressed, disabled, [this](Ref* sender) {
            ++fired;
            lastSender = sender;
        });
        menu = Menu::createWithItem(item);
        // The button covers 150 to 250 on both axes, so (210, 190) hits it while (400, 400) and
        // (10, 10) miss.
        menu->setPosition(Vec2(200, 200));
        scene->addChild(menu);
        runScene(scene);
    }
    Scene* scene = nullptr;
    Node *normal = nullptr, *pressed = nullptr, *disabled = nullptr;
    MenuItemSprite* item = nullptr;
    Menu* menu = nullptr;
    int fired = 0;
    Ref* lastSender = nullptr;
};

}  // namespace

TEST_F(MenuTest, TapOnTheItemShowsThePressedImageAndFiresOnRelease) {
    touchBegin(1, 210, 190);
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(normal->isVisible());
    EXPECT_EQ(fired, 0);
    touchEnd(1, 210, 190);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(lastSender, item);
    EXPECT_TRUE(normal->isVisible());
}

TEST_F(MenuTest, SlidingOffTheItemUnselectsItAndReleasingThereDoesNotFire) {
    touchBegin(1, 200, 200);
    touchMove(1, 400, 400);
    EXPECT_FALSE(item->isSelected());
    touchMove(1, 205, 205);
    EXPECT_TRUE(item->isSelected()) << "coming back reselects";
    touchMove(1, 400, 400);
    touchEnd(1, 400, 400);
    EXPECT_EQ(fired, 0);
}

TEST_F(MenuTest, DisabledHiddenOrMissedItemsDoNotTakeTheTouch) {
    item->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    touchBegin(1, 200, 200);
    touchEnd(1, 200, 200);
    item->setEnabled(true);
    touchBegin(2, 10, 10);
    touchEnd(2, 10, 10);
    // Hides the scene, not the item, so the menu must take its ancestors' visibility into account.
    // The one check of `fired` below covers all three cases.
    scene->setVisible(false);
    touchBegin(3, 200, 200);
    touchEnd(3, 200, 200);
    EXPECT_EQ(fired, 0);
}

TEST_F(MenuTest, ASecondFingerIsIgnoredWhileTheFirstIsDown) {
    touchBegin(1, 200, 200);
    touchBegin(2, 210, 210);
    touchEnd(2, 210, 210);
    EXPECT_EQ(fired, 0);
    touchEnd(1, 200, 200);
    EXPECT_EQ(fired, 1);
}

TEST_F(MenuTest, CancellationUnselectsWithoutFiring) {
    touchBegin(1, 200, 200);
    touchCancel(1, 200, 200);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(fired, 0);
    touchBegin(2, 200, 200);
    touchEnd(2, 200, 200);
    EXPECT_EQ(fired, 1) << "the menu is ready for the next touch";
}

TEST_F(MenuTest, ACallbackMayRemoveItsOwnMenu) {
    item->setCallback([this](Ref*) {
        ++fired;
        menu->removeFromParent();
    });
    touchBegin(1, 200, 200);
    touchEnd(1, 200, 200);
    EXPECT_EQ(fired, 1);
    // The counts are read after a whole frame, so a removal put off while the touch was being
    // dispatched has had time to finish.
    frame();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(director()->getTouchDispatcher()->handlerCount(), 0u);
}

TEST_F(MenuTest, ALowerPriorityHandlerSeesTheTouchFirst) {
    // A full-screen layer that claims every touch, as popups do.
    class Blocker : public Layer {
    public:
        bool onTouchBegan(Touch*) override { return true; }
    };
    auto* b = new Blocker();
    b->init();
    b->autorelease();
    b->setTouchPriority(Menu::kDefaultPriority - 1);
    b->setTouchEnabled(true);
    scene->addChild(b, 20);
    touchBegin(1, 200, 200);
    touchEnd(1, 200, 200);
    EXPECT_EQ(fired, 0);
    // The layer keeps z 20 and still claims touches, so only the new priority can let the menu go
    // first: lower numbers are asked earlier.
    b->setTouchPriority(Menu::kDefaultPriority + 1);
    touchBegin(2, 200, 200);
    touchEnd(2, 200, 200);
    EXPECT_EQ(fired, 1);
}
