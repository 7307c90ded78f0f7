/*
 * Builds the screen the shop tests run on, and finds, taps and reads its nodes. SetUp brings the
 * shared static state (sheets, random seed, page stack, tap clock, player record) to a known start
 * before newScreen makes the running scene, and TearDown clears the framework's part before the
 * base fixture goes. The finders share one walk over the node tree, and tap turns a found node
 * into a touch at its centre.
 */
#include "shops/ShopTestSupport.h"

#include <functional>

#include "ZuLabelBMFont.h"
#include "ZuMenu.h"
#include "ZuParticle.h"
#include "ZuPlist.h"
#include "ZuRand.h"
#include "ZuScene.h"
#include "engine/scene/Layer.h"
#include "helpers/hNode.h"
#include "player/PageData.h"
#include "player/shop_lg.h"
#include "shops/shop_prop.h"

namespace shoptest {

namespace {
const char* const kSheets[] = {"p1.plist", "p2.plist", "p3.plist", "p4.plist", "map.plist", "menu.plist"};

ZuScene* makeScreen() {
    engine::Layer* layer = engine::Layer::create();
    // The extra reference keeps the layer alive until the scene holds it as a child; release then
    // gives it back.
    layer->retain();
    ZuScene* scene = ZuScene::create("csShopTest", layer, nullptr);
    scene->addChild(layer);
    layer->release();
    layer->addChild(hNode::create(true));
    return scene;
}

// Visits a node before its children, the root included, so "first found" means first in that
// order. A listed child whose parent is another node is skipped.
void walk(engine::Node* n, const std::function<void(engine::Node*)>& f) {
    f(n);
    for (engine::Node* c : n->getChildren())
        if (c->getParent() == n) walk(c, f);
}
}  // namespace

void ShopFixture::SetUp() {
    ZuFixture::SetUp();
    setScreen(768, 1280);
    engine::FileUtils::getInstance()->setResourceRoot(std::string(BERRYWICK_SOURCE_DIR) + "/assets");
    __zu_plist_reset_for_tests();
    for (const char* sheet : kSheets) zu_reg_plist(sheet, -1, -1);
    // A fixed seed gives each test the same random sequence.
    zu_srand(20261225);
    shop_prop::prop_flags.clear();
    DATA::m_prop_tag = 0;
    shop_lg::resetTapClock();
    PageData::shareInstance();
    newScreen();
}

void ShopFixture::TearDown() {
    shop_prop::prop_flags.clear();
    __zu_particle_templates_reset();
    __zu_fnt_deltas_reset();
    zu_setNewestSceneForMenu(nullptr);
    __zu_plist_reset_for_tests();
    ZuFixture::TearDown();
}

void ShopFixture::newScreen() {
    // The menus' scene pointer is cleared before the old scene is replaced and set once the new
    // one runs, so it doesn't point at a scene that has gone.
    zu_setNewestSceneForMenu(nullptr);
    scene_ = makeScreen();
    runScene(scene_);
    zu_setNewestSceneForMenu(scene_);
}

void ShopFixture::tap(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    engine::Rect box = node->getBoundingBox();
    engine::Vec2 centre(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    // The bounding box is in the parent's coordinates, so the parent converts its centre; a node
    // without a parent is taken as already in world space.
    engine::Vec2 p = node->getParent() ? node->getParent()->convertToWorldSpace(centre) : centre;
    int id = touchId_++;
    touchBegin(id, p.x, p.y);
    touchEnd(id, p.x, p.y);
}

ZuMenu* ShopFixture::button(engine::Node* root, int tag) {
    ZuMenu* found = nullptr;
    if (!root) return nullptr;
    walk(root, [&](engine::Node* n) {
        // A node with the right tag that isn't a ZuMenu casts to null, and the search goes on.
        if (!found && n->getTag() == tag) found = dynamic_cast<ZuMenu*>(n);
    });
    return found;
}

std::vector<engine::Node*> ShopFixture::all(const char* className) {
    std::vector<engine::Node*> out;
    walk(director()->getRunningScene(), [&](engine::Node* n) {
        if (std::string(n->className()) == className) out.push_back(n);
    });
    return out;
}

std::string ShopFixture::labelText(engine::Node* root, int tag) {
    std::string text;
    // A separate flag is needed because a matching label may itself hold an empty text.
    bool found = false;
    if (!root) return text;
    walk(root, [&](engine::Node* n) {
        if (found || n->getTag() != tag) return;
        if (auto* l = dynamic_cast<ZuLabelBMFont*>(n)) {
            text = l->getString();
            found = true;
        }
    });
    return text;
}

int ShopFixture::clicks() const {
    int n = 0;
    for (const auto& c : audio_->calls())
        if (c.op == "playEffect" && c.name == "music/menu.wav") ++n;
    return n;
}

std::vector<std::string> ShopFixture::messages() {
    std::vector<std::string> out;
    for (const auto& b : boxes()) out.push_back(b.text);
    return out;
}

}  // namespace shoptest
