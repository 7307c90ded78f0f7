/*
 * Builds a scene of plain coloured layers and starts it from the application callbacks. The launch
 * callback sets the design size and frame rate before it runs the scene; after that the motion
 * comes from repeating actions and the button's callback. That callback and the scene share the
 * "taps" node, whose child count numbers the marks.
 */
#include "EngineDemo.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"

using namespace engine;

namespace {

constexpr float kDesignWidth = 768, kDesignHeight = 1280;

LayerColor* box(const Color4B& c, float w, float h, const char* name) {
    LayerColor* l = LayerColor::create(c, w, h);
    l->setName(name);
    return l;
}

}  // namespace

Scene* createEngineDemoScene() {
    Scene* scene = Scene::create();
    scene->setName("EngineDemo");

    scene->addChild(box(Color4B(250, 240, 214, 255), kDesignWidth, kDesignHeight, "background"), -10);

    // The layer is placed by its lower left corner, so it travels between x 324 and 524 and stays
    // inside the 768 wide design.
    LayerColor* mover = box(Color4B(231, 76, 60, 255), 120, 120, "box");
    mover->setPosition(Vec2(324, 800));
    scene->addChild(mover, 1);
    // Glide left and right for ever, easing at both ends, while a small diamond spins above it.
    auto* right = EaseSineInOut::create(MoveBy::create(1.5f, Vec2(200, 0)));
    auto* left = EaseSineInOut::create(MoveBy::create(1.5f, Vec2(-200, 0)));
    mover->runAction(RepeatForever::create(Sequence::create(right, left)));
    LayerColor* spinner = box(Color4B(52, 152, 219, 255), 60, 60, "spinner");
    // Layers ignore their anchor for placement by default; turning that off makes (384, 1000) the
    // centre of the diamond.
    spinner->ignoreAnchorPointForPosition(false);
    spinner->setAnchorPoint(Vec2(0.5f, 0.5f));
    spinner->setPosition(Vec2(384, 1000));
    spinner->setRotation(45);
    scene->addChild(spinner, 1);
    spinner->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));

    Node* taps = Node::create();
    taps->setName("taps");
    scene->addChild(taps, 2);

    auto* normal = box(Color4B(46, 160, 67, 255), 240, 100, "button-normal");
    auto* pressed = box(Color4B(30, 110, 45, 255), 240, 100, "button-pressed");
    // The callback keeps a bare pointer to taps, so that node has to live as long as the button;
    // here both are children of one scene.
    auto* item = MenuItemSprite::create(normal, pressed, nullptr, [taps](Ref*) {
        int n = static_cast<int>(taps->getChildrenCount()) + 1;
        Node* mark = LayerColor::create(Color4B(255, 205, 60, 255), 30, 30);
        mark->setName("tap-" + std::to_string(n));
        // The remainder keeps x between 0 and 680: tap 17 lands at 680, tap 18 at 0 and tap 19 at
        // 40.
        mark->setPosition(Vec2(40.0f * static_cast<float>(n % 18), 1100));
        mark->setScale(0.2f);
        taps->addChild(mark);
        mark->runAction(EaseBackOut::create(ScaleTo::create(0.3f, 1.0f)));
    });
    item->setName("button-item");
    Menu* menu = Menu::createWithItem(item);
    menu->setName("button");
    menu->setPosition(Vec2(384, 300));
    scene->addChild(menu, 3);
    return scene;
}

bool EngineDemoApp::applicationDidFinishLaunching() {
    Director* d = Director::getInstance();
    d->getOpenGLView()->setDesignResolutionSize(kDesignWidth, kDesignHeight, ResolutionPolicy::NoBorder);
    d->setDisplayStats(false);
    d->setAnimationInterval(1.0 / 60.0);
    d->runWithScene(createEngineDemoScene());
    return true;
}

void EngineDemoApp::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }

void EngineDemoApp::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }
