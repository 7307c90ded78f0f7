/*
 * Exercises bitmap-font labels and particle cloning against real asset files. Font anchor deltas
 * and particle templates live in process-wide tables, so the fixture clears them around the tests.
 * The label tests follow a delta from its table into the node's anchor, and the particle test
 * checks that a clone shares no settings with its source.
 */
#include <gtest/gtest.h>

#include "ZuFixture.h"
#include "ZuLabelBMFont.h"
#include "ZuParticle.h"

using namespace zutest;

namespace {

// Labels and particles read the game's shipped fonts and templates.
class ZuShippedAssetsTest : public ZuFixture {
protected:
    void SetUp() override {
        ZuFixture::SetUp();
        engine::FileUtils::getInstance()->setResourceRoot(std::string(BERRYWICK_SOURCE_DIR) + "/assets");
        __zu_fnt_deltas_reset();
    }
    void TearDown() override {
        // Both tables outlive a test, so a leftover delta would shift the labels of the next one.
        __zu_fnt_deltas_reset();
        __zu_particle_templates_reset();
        ZuFixture::TearDown();
    }
};

}  // namespace

TEST_F(ZuShippedAssetsTest, ALabelIsCentredAndGrowsWithItsText) {
    ZuLabelBMFont* l = ZuLabelBMFont::create("12", "font/d-32.fnt");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    engine::Size before = l->getContentSize();
    // The wrapper takes its size from the inner label, which is why a longer string must widen it
    // too.
    EXPECT_EQ(before, l->getInnerLabel()->getContentSize());
    l->setString("12345/678");
    EXPECT_GT(l->getContentSize().width, before.width);
    EXPECT_EQ(l->getString(), "12345/678");
}

TEST_F(ZuShippedAssetsTest, TheLongestMatchingFontKeyGivesTheAnchorDelta) {
    // Both keys match "font/d-32.fnt"; the longer one wins, whatever the shorter one holds.
    zu_setFNTanchorDeltaY("d-32", 0.1f);
    zu_setFNTanchorDeltaY("font/d-32.fnt", 0.2f);
    EXPECT_FLOAT_EQ(zu_getFNTanchorDeltaY("font/d-32.fnt"), 0.2f);
    EXPECT_FLOAT_EQ(zu_getFNTanchorDeltaY("font/d-64.fnt"), 0.0f);
    ZuLabelBMFont* l = ZuLabelBMFont::create("7", "font/d-32.fnt");
    ASSERT_NE(l, nullptr);
    EXPECT_FLOAT_EQ(l->getAnchorDeltaY(), 0.2f);
    EXPECT_EQ(l->getAnchorPoint(), engine::Vec2(0.5f, 0.5f)) << "callers see the anchor they asked for";
    // Going through the base type reaches the real node anchor, 0.5 + 0.2 = 0.7, while the label's
    // own getter hides the shift.
    EXPECT_FLOAT_EQ(static_cast<engine::Node*>(l)->getAnchorPoint().y, 0.7f) << "the node uses it moved by the delta";
    // With the long key gone, the lookup falls back to "d-32" and its 0.1.
    zu_setFNTanchorDeltaY("font/d-32.fnt", 0);
    EXPECT_FLOAT_EQ(zu_getFNTanchorDeltaY("font/d-32.fnt"), 0.1f) << "a delta of 0 removes the key";
}

TEST_F(ZuShippedAssetsTest, ParticleCopiesAreIndependentOfEachOtherAndOfTheTemplate) {
    ZuCCParticleSystemQuad* a = zu_particle_clone("part/snow.plist");
    ZuCCParticleSystemQuad* b = zu_particle_clone("part/snow.plist");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->getTotalParticles(), b->getTotalParticles());
    EXPECT_FLOAT_EQ(a->getLife(), b->getLife());
    EXPECT_NE(a->getTexture(), nullptr);
    float life = a->getLife();
    // Changes one copy only; neither the sibling nor a clone made afterwards may see the new life.
    a->setLife(life + 5);
    EXPECT_FLOAT_EQ(b->getLife(), life);
    EXPECT_FLOAT_EQ(zu_particle_clone("part/snow.plist")->getLife(), life);
    EXPECT_EQ(zu_particle_clone("part/none.plist"), nullptr);
}
