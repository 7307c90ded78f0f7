#pragma once
// A board screen on the real sheets, built for a generated level (optionally with a changed
// shape or colours), with helpers to write piece kinds into cells, run frames and drag.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "ZuPlist.h"
#include "ZuScene.h"
#include "base/POS.h"
#include "base/zu_rand.h"
#include "board/csBoard.h"
#include "board/csBoardState.h"
#include "csRun.h"
#include "level/LASTEP.h"
#include "level/csGD.h"
#include "player/PageData.h"
#include "tests/zuveno/ZuFixture.h"

namespace boardtest {

class BoardFixture : public zutest::ZuFixture {
protected:
    void SetUp() override {
        ZuFixture::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(std::string(BERRYWICK_SOURCE_DIR) + "/assets");
        setScreen(768, 1280);
        for (const char* sheet : {"p1.plist", "p2.plist", "p3.plist", "p4.plist", "menu.plist"})
            zu_reg_plist(sheet, -1, -1);
        gametest::restartGenerator();
        csEndRun();  // whatever game state the last test left
        LASTEP::setStore(&steps_);
        zu_srand(1234);
    }
    void TearDown() override {
        board = nullptr;
        director()->setRenderer(nullptr);
        engine::Director::destroyInstance();
        __zu_scene_stack_reset();
        engine::AutoreleasePool::framePool().drain();
        // The game's process-wide state (level, move history, board search and new-piece state)
        // goes back to start, as at the end of a run.
        csEndRun();
        ZuFixture::TearDown();
    }

    // Generates level `level` (0-based), lets `edit` change the description, builds the board
    // and runs it until play has started.
    template <class Edit>
    csBoard* build(unsigned level, Edit edit, uint32_t seed = 1234) {
        // Seeded as a run with a fixed seed seeds itself: small seeds alone give patterned first draws.
        // Seed 0 goes on with the generator as it stands, as consecutive levels of one run do.
        if (seed) zu_srand(zu_fixed_seed(seed, 0));
        PageData::shareInstance();
        csGD* gd = share_sgd();
        gd->setData(level);
        gd->reset_gd();
        edit(*gd);
        ZuScene* scene = zu_build_scene<csBoard>("csBoard", nullptr);
        runScene(scene);
        board = csBoard::oncep;
        frames(30);
        return board;
    }
    csBoard* build(unsigned level) {
        return build(level, [](csGD&) {});
    }
    // A clear-count level on the full board with the given colours in play.
    csBoard* buildPlain(std::vector<int> colours = {1, 2, 3, 4, 5, 6}, uint32_t seed = 1234) {
        return build(0, [&](csGD& gd) {
            gd.kind = csGD::kindClear;
            gd.board.clear();
            gd.mireMask = bBack_type();
            gd.cellOrder.clear();
            gd.exitCells.clear();
            for (auto& h : gd.hardFlag) h = 0;
            gd.colourCount = static_cast<int>(colours.size());
            for (size_t i = 0; i < colours.size(); ++i) gd.colours[i] = colours[i];
        }, seed);
    }

    // Writes kinds into the board from nine rows, top row first, one character pair per cell:
    // type digit and class ('o' fruit, 'h' hard, 'f' food, 'g' goal icon); ".." empties the
    // cell, "**" keeps the piece there, "bg" writes the background (no lines anywhere).
    void paint(const std::vector<std::string>& rows) {
        for (int r = 0; r < 9; ++r) {
            for (int x = 0; x < 9; ++x) {
                const int y = 8 - r;
                const std::string cell = r < static_cast<int>(rows.size()) && rows[r].size() >= size_t(2 * x + 2)
                                             ? rows[r].substr(2 * x, 2)
                                             : std::string("bg");
                set(h_pos(x, y), cell);
            }
        }
    }
    // Types 4..7 placed so that no line and no possible move exists; test pieces use 1..3.
    static int background(int x, int y) { return 4 + (x + 2 * y) % 4; }
    void set(const h_pos& c, const std::string& pair) {
        if (!board->exists(c) || pair == "**") return;
        csCandy*& slot = board->pieces[c].candy;
        if (pair == "..") {
            if (slot) slot->removeFromParentAndCleanup(true);
            slot = nullptr;
            board->boardChanged();
            return;
        }
        int type = background(c.x, c.y), flag = 0;
        if (pair != "bg") {
            type = pair[0] - '0';
            flag = pair[1] == 'h' ? 1 : pair[1] == 'f' ? 2 : pair[1] == 'g' ? 3 : 0;
        }
        if (!slot) {
            slot = csCandy::create(type, flag);
            board->piecesLayer->addChild(slot);
            slot->setPos(c, false);
        }
        slot->setKind(type, flag);
        slot->lt = 0;
        board->boardChanged();
    }
    // One fresh search pass over the board as it is now.
    int groups() {
        board->frame += 4;
        board->game_find();
        int n = board->matchRing.size();
        return n;
    }
    int groupCells() {
        int n = 0;
        for (int i = 0; i < board->matchRing.size(); ++i) n += static_cast<int>(board->matchRing[i].size());
        return n;
    }

    void drag(const h_pos& a, const h_pos& b, int steps = 3) {
        engine::Vec2 p0 = POS::_ptp(a), p1 = POS::_ptp(b);
        touchBegin(1, p0.x, p0.y);
        frame();
        for (int i = 1; i <= steps; ++i) {
            float t = float(i) / steps;
            touchMove(1, p0.x + (p1.x - p0.x) * t, p0.y + (p1.y - p0.y) * t);
            frame();
        }
        touchEnd(1, p1.x, p1.y);
        frame();
    }
    void tap(const h_pos& a) {
        engine::Vec2 p = POS::_ptp(a);
        touchBegin(1, p.x, p.y);
        frame();
        touchEnd(1, p.x, p.y);
        frame();
    }
    // Runs frames until the board rests; false after `limit` frames.
    bool settle(int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (board->settled()) return true;
            frame();
        }
        return board->settled();
    }
    int sounds(const std::string& path) {
        int n = 0;
        for (const auto& c : audio_->calls())
            if (c.name.find(path) != std::string::npos) ++n;
        return n;
    }
    std::string kinds() {
        std::string s;
        for (int y = 8; y >= 0; --y)
            for (int x = 0; x < 9; ++x) {
                csCandy* p = board->pieces[h_pos(x, y)].candy;
                s += p ? std::to_string(p->type) + std::to_string(p->flag) : "..";
            }
        return s;
    }

    csBoard* board = nullptr;
    csMemoryStepStore steps_;
};

}  // namespace boardtest
