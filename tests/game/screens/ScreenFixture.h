#pragma once
// The game's screens in-process on the shipped assets: a fresh framework (memory store,
// recording audio, hand-stepped clock), the launch's design resolution and sheets, a fresh
// player record, and helpers to open a screen, run frames and tap in design units.
#include <string>

#include "ZuInit.h"
#include "ZuMenu.h"
#include "ZuParticle.h"
#include "ZuPlist.h"
#include "ZuRand.h"
#include "ZuScene.h"
#include "engine/io/FileUtils.h"
#include "game/csGameLinks.h"
#include "helpers/hNode.h"
#include "player/PageData.h"
#include "player/shop_lg.h"
#include "screens/csMap.h"
#include "shops/shop_prop.h"
#include "tests/zuveno/ZuFixture.h"

namespace screentest {

class ScreenFixture : public zutest::ZuFixture {
protected:
    void SetUp() override {
        ZuFixture::SetUp();
        setScreen(768, 1280);
        engine::FileUtils::getInstance()->setResourceRoot(std::string(BERRYWICK_SOURCE_DIR) + "/assets");
        const char* sheets[] = {"p1.plist", "p2.plist", "p3.plist", "p4.plist", "map.plist", "menu.plist"};
        for (const char* s : sheets) zu_reg_plist(s, -1, -1);
        zu_srand(7);
        zu_init();
        __zu_scene_stack_reset();
        zu_setNewestSceneForMenu(nullptr);
        csMap::endRun();
        csGameLinks::reset();
        shop_prop::prop_flags.clear();
        DATA::m_prop_tag = 0;
        shop_lg::resetTapClock();
        record();  // a fresh record on the empty store
    }

    void TearDown() override {
        shop_prop::prop_flags.clear();
        hNode::remove_node(hNode::only);
        ZuFixture::TearDown();  // the director goes: the record is saved and released
        __zu_scene_stack_reset();
        __zu_plist_reset_for_tests();
        __zu_particle_templates_reset();
        zu_setNewestSceneForMenu(nullptr);
    }

    static pdata_type* record() { return PageData::shareDatac(); }

    // Builds a screen as the launch builds the first one and brings it in (one frame); a screen
    // that was running is replaced and the scene stack starts again from the new one.
    ZuScene* open(ZuSceneCreator creator) {
        bool replacing = director()->getRunningScene() != nullptr;
        if (replacing) __zu_scene_stack_reset();
        ZuScene* scene = zu_get_launch_scene(creator);
        if (replacing) {
            director()->replaceScene(scene);
        } else {
            director()->runWithScene(scene);
        }
        zu_setNewestSceneForMenu(scene);
        frame();
        return scene;
    }
    std::string running() {
        auto* s = dynamic_cast<ZuScene*>(director()->getRunningScene());
        return s ? s->getSceneName() : "";
    }
    engine::Layer* runningLayer() {
        auto* s = dynamic_cast<ZuScene*>(director()->getRunningScene());
        return s ? s->getSceneLayer() : nullptr;
    }
    void runFor(float seconds) { frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    void tap(float x, float y) {
        touchBegin(1, x, y);
        touchEnd(1, x, y);
    }
    // Taps the centre of a node (in world coordinates).
    void tapNode(engine::Node* node) {
        engine::Rect r = node->getBoundingBox();
        engine::Vec2 c = node->getParent()->convertToWorldSpace(engine::Vec2(r.midX(), r.midY()));
        tap(c.x, c.y);
    }
};

}  // namespace screentest
