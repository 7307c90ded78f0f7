#pragma once
// The game screen on the real sheets for a generated level of a chosen kind: a fresh framework
// and player record, the level generated, csGame run as the running screen until play has
// started, and helpers for HUD updates, frames, taps, drags and the result panel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GameTestSupport.h"
#include "ZuData.h"
#include "ZuLabelBMFont.h"
#include "ZuMenu.h"
#include "ZuParticle.h"
#include "ZuPlist.h"
#include "ZuScene.h"
#include "base/POS.h"
#include "base/zu_rand.h"
#include "board/csBoardState.h"
#include "csRun.h"
#include "game/csGame.h"
#include "game/csGameLinks.h"
#include "helpers/hNode.h"
#include "level/LASTEP.h"
#include "level/csGD.h"
#include "panels/csOver.h"
#include "panels/csPlay.h"
#include "player/PageData.h"
#include "player/shop_lg.h"
#include "shops/shop_prop.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/zuveno/ZuFixture.h"

namespace gametest {

class GameFixture : public zutest::ZuFixture {
protected:
    void SetUp() override {
        ZuFixture::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(std::string(BERRYWICK_SOURCE_DIR) + "/assets");
        setScreen(768, 1280);
        __zu_plist_reset_for_tests();
        for (const char* sheet : {"p1.plist", "p2.plist", "p3.plist", "p4.plist", "map.plist", "menu.plist"})
            zu_reg_plist(sheet, -1, -1);
        restartGenerator();
        csBoardState::reset();
        LASTEP::setStore(&steps_);
        shop_prop::prop_flags.clear();
        shop_lg::resetTapClock();
        zu_srand(zu_fixed_seed(77, 0));
    }
    void TearDown() override {
        game = nullptr;
        director()->setRenderer(nullptr);
        engine::Director::destroyInstance();
        __zu_scene_stack_reset();
        engine::AutoreleasePool::framePool().drain();
        deleteTstep(shareTstep());
        csEndRun();
        shop_prop::prop_flags.clear();
        // What the sheets, fonts and particle files registered goes with this test.
        __zu_particle_templates_reset();
        __zu_fnt_deltas_reset();
        zu_setNewestSceneForMenu(nullptr);
        __zu_plist_reset_for_tests();
        engine::ParticleSystem::restartSeeds();
        ZuFixture::TearDown();
    }

    // Generates levels from `from` (0-based) on until one of `kind` comes out (boss levels only
    // for kind 4); the description is left generated, nothing is built.
    void generate(unsigned kind, unsigned from = 1) {
        PageData::shareInstance();
        // The first-move tutorial holds the board on level 1; tests of it ask for it.
        if (!firstMoveTutorial) PageData::shareDatac()->firstGameDone = 1;
        // So does the prop introduction at the first star after level 4.
        if (!propTutorial) PageData::shareDatac()->propUnlocked[0] = 1;
        csGD* gd = share_sgd();
        for (unsigned l = from; l <= csGD::maxLevel; ++l) {
            gd->setData(l);
            if (gd->kind == kind) {
                gd->reset_gd();
                return;
            }
        }
        FAIL() << "no level of kind " << kind << " from " << from;
    }
    // Builds the game screen on the generated level and runs until play has started.
    csGame* start() {
        runScene(csGame::__scene1());
        game = csGame::oncep;
        frames(30);
        return game;
    }
    csGame* start(unsigned kind, unsigned from = 1) {
        generate(kind, from);
        return start();
    }

    // Runs frames until the board rests (and the first HUD update after it has run).
    bool settle(int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (game->settled()) {
                frames(7);
                return true;
            }
            frame();
        }
        return false;
    }
    // Runs frames until the result panel is open and has slid in; false after `limit` frames.
    bool untilResult(int limit = 600) {
        for (int i = 0; i < limit && !csOver::oncep; ++i) frame();
        if (!csOver::oncep) return false;
        frames(40);
        return true;
    }
    // A tap on the middle of `node` as it shows on screen, past the framework's tap lock.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        advance(1.0);
        const engine::Vec2 p = node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                                 : node->getPosition();
        touchBegin(touchId_, p.x, p.y);
        frame();
        touchEnd(touchId_, p.x, p.y);
        frame();
        ++touchId_;
    }
    void drag(const h_pos& a, const h_pos& b, int steps = 4) {
        const engine::Vec2 p0 = POS::_ptp(a), p1 = POS::_ptp(b);
        touchBegin(touchId_, p0.x, p0.y);
        frame();
        for (int i = 1; i <= steps; ++i) {
            const float t = float(i) / steps;
            touchMove(touchId_, p0.x + (p1.x - p0.x) * t, p0.y + (p1.y - p0.y) * t);
            frame();
        }
        touchEnd(touchId_, p1.x, p1.y);
        frame();
        ++touchId_;
    }
    // A result panel's button (or close button) by tag.
    static engine::Node* resultButton(int tag) {
        return csOver::oncep && csOver::oncep->content ? csOver::oncep->content->getChildByTag(tag) : nullptr;
    }
    static std::string text(engine::Node* label) {
        auto* l = dynamic_cast<ZuLabelBMFont*>(label);
        return l ? l->getString() : std::string("(no label)");
    }
    int sounds(const std::string& name) {
        int n = 0;
        for (const auto& c : audio_->calls())
            if (c.name.find(name) != std::string::npos) ++n;
        return n;
    }
    // The player record as saved in the store (not as it is in memory).
    pdata_type saved() {
        pdata_type r{};
        const std::string bytes = zu_base64_decode(engine::UserDefault::getInstance()->getStringForKey(PageData::key));
        EXPECT_EQ(bytes.size(), sizeof r) << "no player record in the store";
        if (bytes.size() == sizeof r) std::memcpy(&r, bytes.data(), sizeof r);
        return r;
    }

    csGame* game = nullptr;
    bool firstMoveTutorial = false;
    bool propTutorial = false;
    csMemoryStepStore steps_;
    int touchId_ = 1;
};

}  // namespace gametest
