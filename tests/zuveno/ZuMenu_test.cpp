/*
 * Drives sprite-sheet buttons with simulated touches and counts the taps that reach their screen.
 * A tap has to pass several gates: touch priority, a single tracked finger, the newest scene and,
 * inside a scroll view, the window and the drag distance. Buttons must be in the running scene
 * before they receive touches, so the tests build the tree first and then call runScene. The
 * newest scene is process-wide state, which the fixture clears before and after each test.
 */
#include <gtest/gtest.h>

#include "ZuLayout.h"
#include "ZuMenu.h"
#include "ZuScrollView.h"
#include "ZuSheetTest.h"
#include "engine/scene/Layer.h"

using namespace zutest;

namespace {

// A screen layer whose buttons count their taps.
class Screen : public engine::Layer {
public:
    void onTap(ZuMenu* m) {
        ++taps;
        last = m;
    }
    int taps = 0;
    ZuMenu* last = nullptr;
};

class ZuMenuTest : public ZuSheetTest {
protected:
    void SetUp() override {
        ZuSheetTest::SetUp();
        scene = engine::Scene::create();
        screen = new Screen();
        screen->init();
        // The scene's child list keeps the screen alive from the next line on, so the fixture's
        // pointer owns nothing.
        screen->autorelease();
        scene->addChild(screen);
        // With a stale scene left here, the buttons of this test would be treated as belonging to
        // an old screen.
        zu_setNewestSceneForMenu(nullptr);
    }
    void TearDown() override {
        zu_setNewestSceneForMenu(nullptr);
        ZuSheetTest::TearDown();
    }
    ZuMenu* button(const char* frame) {
        // The handler is wrapped by menu_new_selector; a bare selector would leave the button
        // silent.
        ZuMenu* m = ZuMenu::create(nullptr, frame, screen,
                                   menu_new_selector(nullptr, 0, nullptr, zu_menu_selector(Screen::onTap)));
        screen->addChild(m);
        return m;
    }
    void tap(int id, engine::Vec2 p) {
        touchBegin(id, p.x, p.y);
        touchEnd(id, p.x, p.y);
    }
    engine::Scene* scene = nullptr;
    Screen* screen = nullptr;
};

}  // namespace

TEST_F(ZuMenuTest, ButtonsStandWhereDrawnAndLookPushedWhilePressed) {
    ZuMenu* placed = button("t1-06.png1");
    ZuMenu* centred = button("t1-02.png");
    // A ".png1" frame is placed at its drawn canvas point, while a plain ".png" frame goes to the
    // middle of the area.
    EXPECT_EQ(placed->getPosition(), zu_pos(200, 300));
    EXPECT_EQ(centred->getPosition(), zu_pos_mm(0, 0));
    runScene(scene);
    engine::Vec2 p = placed->getPosition();
    touchBegin(1, p.x, p.y);
    EXPECT_TRUE(placed->getSelectedSprite()->isVisible());
    // The pushed look is the selected sprite moved 4 right and 4 down from the normal one.
    EXPECT_EQ(placed->getSelectedSprite()->getPosition() - placed->getNormalSprite()->getPosition(), engine::Vec2(4, -4));
    touchEnd(1, p.x, p.y);
    EXPECT_EQ(screen->taps, 1);
    EXPECT_EQ(screen->last, placed);
}

TEST_F(ZuMenuTest, ACreateWithoutItsOwnSelectorDoesNothing) {
    button("t1-02.png");
    // The bare selector is accepted by create but is not used as the tap handler.
    ZuMenu* silent = ZuMenu::create(nullptr, "t1-06.png1", screen, zu_menu_selector(Screen::onTap));
    screen->addChild(silent);
    runScene(scene);
    tap(1, silent->getPosition());
    EXPECT_EQ(screen->taps, 0);
}

TEST_F(ZuMenuTest, OnlyButtonsOfTheNewestSceneFire) {
    ZuMenu* m = button("t1-02.png");
    runScene(scene);
    tap(1, m->getPosition());
    EXPECT_EQ(screen->taps, 1) << "with no newest scene yet, the button's own scene becomes it";
    engine::Scene* next = engine::Scene::create();
    // Announcing the next scene is enough to silence this one, even though it is still the scene
    // on display.
    zu_setNewestSceneForMenu(next);
    tap(2, m->getPosition());
    EXPECT_EQ(screen->taps, 1) << "a change has been asked for: the old screen is dead";
}

TEST_F(ZuMenuTest, ASecondFingerIsIgnoredAndPriorityChangesApplyToTheNextTouch) {
    ZuMenu* m = button("t1-02.png");
    runScene(scene);
    engine::Vec2 p = m->getPosition();
    touchBegin(1, p.x, p.y);
    // The first finger still holds the button, so the second one neither fires it on release nor
    // ends the press.
    touchBegin(2, p.x, p.y);
    touchEnd(2, p.x, p.y);
    EXPECT_EQ(screen->taps, 0);
    touchEnd(1, p.x, p.y);
    EXPECT_EQ(screen->taps, 1);

    class Blocker : public engine::Layer {
    public:
        bool onTouchBegan(engine::Touch*) override { return true; }
    };
    auto* blocker = new Blocker();
    blocker->init();
    blocker->autorelease();
    // Lower numbers are asked first, and a layer that returns true keeps the touch from those
    // behind it.
    blocker->setTouchPriority(-31);
    blocker->setTouchEnabled(true);
    scene->addChild(blocker);
    tap(3, p);
    EXPECT_EQ(screen->taps, 2) << "buttons at -128 come before a -31 blocker";
    // -30 comes after the blocker's -31, so the next tap is taken before it reaches the button and
    // the count stays at 2.
    m->setZuMenuPriority(-30);
    tap(4, p);
    EXPECT_EQ(screen->taps, 2);
}

TEST_F(ZuMenuTest, InsideAScrollViewADragOfMoreThanThirtyCancelsThePress) {
    ZuScrollView* view = ZuScrollView::create(engine::Size(768, 1280));
    view->setContentSize(engine::Size(768, 3000));
    screen->addChild(view);
    ZuMenu* m = ZuMenu::create(nullptr, "t1-02.png", screen,
                               menu_new_selector(nullptr, 0, nullptr, zu_menu_selector(Screen::onTap)));
    m->setPosition(engine::Vec2(300, 300));
    view->addChild(m);
    runScene(scene);
    EXPECT_TRUE(m->isInScrollView());
    // The counts add up over the cases: a move of 30 still fires, 31 either way does not, and no
    // move fires again.
    const struct {
        float dx;
        int taps;
    } cases[] = {{30, 1}, {31, 1}, {-31, 1}, {0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        // Worked out anew for each case, so that any scrolling by an earlier drag does not make
        // the press miss the button.
        engine::Vec2 p = m->convertToWorldSpace(m->getContentSize().toVec2() * 0.5f);
        touchBegin(1, p.x, p.y);
        touchMove(1, p.x + c.dx, p.y);
        // Returning does not revive a cancelled press, although the finger is lifted over the
        // button.
        touchMove(1, p.x, p.y);  // back over the button
        touchEnd(1, p.x, p.y);
        EXPECT_EQ(screen->taps, c.taps);
    }
}

TEST_F(ZuMenuTest, InsideAScrollViewTouchesOutsideItsWindowAreIgnored) {
    ZuScrollView* view = ZuScrollView::create(engine::Size(200, 200));
    view->setPosition(engine::Vec2(0, 0));
    screen->addChild(view);
    ZuMenu* m = ZuMenu::create(nullptr, "t1-02.png", screen,
                               menu_new_selector(nullptr, 0, nullptr, zu_menu_selector(Screen::onTap)));
    m->setPosition(engine::Vec2(300, 100));  // in the content, but right of the window
    view->addChild(m);
    runScene(scene);
    // The button starts at x = 300 while the window ends at 200, so the touch is refused however
    // well it hits the button.
    tap(1, m->convertToWorldSpace(engine::Vec2(16, 16)));
    EXPECT_EQ(screen->taps, 0);
}

TEST_F(ZuMenuTest, AMissingFrameEndsTheProgramAfterTheMessage) {
    EXPECT_EQ(ZuMenu::create(nullptr, "nowhere.png", screen, nullptr), nullptr);
    ASSERT_EQ(boxes().size(), 1u);
    // The message names both the sprite role and the frame, so the faulty call can be found.
    EXPECT_NE(boxes()[0].text.find("normal"), std::string::npos);
    EXPECT_NE(boxes()[0].text.find("nowhere.png"), std::string::npos);
    // The end takes effect with the next frame, after the message has been shown.
    frame();
    EXPECT_TRUE(director()->isEnded());
}
