#pragma once
// A framework fixture with one registered sheet "t.plist": a full-canvas frame "t1-01.png", its
// trimmed twin drawn at canvas point (394, 620), and a few 32x32 frames for animations and
// buttons ("t1-02.png" ... "t1-05.png", "t1-06.png1" placed at (200, 300) on the canvas).
#include "ZuFixture.h"
#include "ZuPlist.h"
#include "ZuSheets.h"
#include "engine/scene/SpriteFrameCache.h"

namespace zutest {

class ZuSheetTest : public ZuFixture {
protected:
    void SetUp() override {
        ZuFixture::SetUp();
        __zu_plist_reset_for_tests();
        engine::SpriteFrameCache::destroyInstance();
        std::vector<SheetFrame> frames = {
            {"t1-01.png", 0, 0, 100, 50, 10, -20, 768, 1280},
            {"t1-02.png", 0, 64, 32, 32, 0, 0, 32, 32},
            {"t1-03.png", 32, 64, 32, 32, 0, 0, 32, 32},
            {"t1-04.png", 64, 64, 32, 32, 0, 0, 32, 32},
            {"t1-05.png", 96, 64, 32, 32, 0, 0, 32, 32},
            // Drawn with its centre at (200, 300) on a 768 x 1280 canvas.
            {"t1-06.png", 0, 96, 32, 32, 200 - 384, 300 - 640, 768, 1280},
        };
        writeResource("t.plist", sheetPlist(frames, "t.png"));
        writeResource("t.png", solidPng(128, 128));
        zu_reg_plist("t.plist", -1, -1);
    }
    void TearDown() override {
        __zu_plist_reset_for_tests();
        engine::SpriteFrameCache::destroyInstance();
        ZuFixture::TearDown();
    }
};

}  // namespace zutest
