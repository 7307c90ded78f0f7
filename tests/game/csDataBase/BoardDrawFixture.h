#pragma once
// A fresh director with the null renderer, the game's real sprite sheets (p3 holds the mire
// and highlight pictures, p4 the board), a 768 x 1280 screen, a hand-stepped clock and a known
// random state; message boxes are recorded, not shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "GameTestSupport.h"
#include "ZuPlist.h"
#include "base/POS.h"
#include "base/bBack_type.h"
#include "base/zu_rand.h"
#include "engine/io/FileUtils.h"
#include "engine/io/MessageBox.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrameCache.h"

namespace drawtest {

inline void useGameSheets() {
    engine::FileUtils::getInstance()->setResourceRoot(std::string(BERRYWICK_SOURCE_DIR) + "/assets");
    __zu_plist_reset_for_tests();
    zu_reg_plist("p3.plist", -1, -1);
    zu_reg_plist("p4.plist", -1, -1);
}

inline void dropGameSheets() {
    __zu_plist_reset_for_tests();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::FileUtils::destroyInstance();
}

// A shape map: every cell present except `holes`; the spare byte as construction leaves it.
inline bBack_type shapeWithout(const std::vector<h_pos>& holes) {
    bBack_type b;
    for (const h_pos& p : holes) b[p] = 0;
    return b;
}

class BoardDrawFixture : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto* view = director()->getOpenGLView();
        view->setFrameSize(engine::Size(768, 1280));
        view->setDesignResolutionSize(768, 1280, engine::ResolutionPolicy::NoBorder);
        useGameSheets();
        gametest::restartGenerator();
        __zu_set_now_source([] { return 1700000000LL * 1000000; });
        engine::MessageBox::setBackend(nullptr);
        engine::MessageBox::clearShown();
        savedCentre_ = POS::shareOb();
        POS::shareOb() = engine::Vec2(384, 440);
    }
    void TearDown() override {
        POS::shareOb() = savedCentre_;
        __zu_set_now_source(nullptr);
        engine::MessageBox::clearShown();
        EngineFixture::TearDown();
        dropGameSheets();
    }

    // Records of the last frame (and of render targets drawn before it) made by nodes of `cls`.
    std::vector<engine::DrawRecord> recordsOf(const std::string& cls) const {
        std::vector<engine::DrawRecord> out;
        for (const auto& r : renderer_.records()) {
            if (r.sourceClass == cls) out.push_back(r);
        }
        return out;
    }
    size_t quadsOf(const std::string& cls) const {
        size_t n = 0;
        for (const auto& r : recordsOf(cls)) n += r.count;
        return n;
    }

    engine::Vec2 savedCentre_;
};

}  // namespace drawtest
