/*
 * Checks the embedded privacy policy picture and the button built from it. The picture is decoded
 * from its base64 text and compared with its declared size. For the button, a fixture resets the
 * init, layout, settings and stored values, then puts a recording host in place of the platform. A
 * simulated tap travels through the menu to that host, whose page list shows what would have been
 * opened.
 */
#include "bridge/ZuMenuAndroidPrivacyPolicy.h"

#include <gtest/gtest.h>

#include <string>

#include "BridgeTestSupport.h"
#include "EngineFixture.h"
#include "ZuInit.h"
#include "ZuLayout.h"
#include "bridge/ZuBridgeFramework.h"
#include "bridge/ZuPrivacyPolicyPicture.h"
#include "engine/render/Image.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"

namespace {

class PrivacyButtonTest : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        __zu_init_reset();
        __zu_layout_settings_reset();
        engine::UserDefault::getInstance()->setStore(std::make_unique<engine::MemoryKeyValueStore>());
        zu_bridge_settings_set(ZuBridgeSettings::defaults());
        zu_platform_set_host(&host_);
        auto* view = director()->getOpenGLView();
        // Frame and design size are equal, so the NoBorder policy scales by 1 and design positions
        // match frame positions.
        view->setFrameSize(engine::Size(768, 1280));
        view->setDesignResolutionSize(768, 1280, engine::ResolutionPolicy::NoBorder);
    }
    void TearDown() override {
        // The host is a member of this fixture and was registered by address, so it is withdrawn
        // before the fixture is destroyed.
        zu_platform_set_host(nullptr);
        zu_bridge_settings_reset();
        EngineFixture::TearDown();
        engine::UserDefault::destroyInstance();
        __zu_init_reset();
    }
    bridgetest::RecordingHost host_;
};

TEST(ZuPrivacyPolicyPicture, DecodesToThePngItClaims) {
    std::string png = zuBase64DecodeV2(kZuPrivacyPolicyPicture);
    engine::Image image;
    std::string error;
    ASSERT_TRUE(engine::decodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), image, error)) << error;
    EXPECT_EQ(image.width, kZuPrivacyPolicyPictureWidth);
    EXPECT_EQ(image.height, kZuPrivacyPolicyPictureHeight);
}

TEST_F(PrivacyButtonTest, SitsOnTopAtItsFractionAndOpensThePrivacyPage) {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer);
    runScene(scene);
    engine::Menu* menu = ZuMenuAndroidPrivacyPolicy::Create(layer, 0.5f, 0.03f);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), layer);
    EXPECT_EQ(menu->getLocalZOrder(), kZuPrivacyPolicyZOrder);
    engine::Vec2 at = zu_pos_at(0.5, 0.03);
    EXPECT_FLOAT_EQ(menu->getPosition().x, at.x);
    EXPECT_FLOAT_EQ(menu->getPosition().y, at.y);
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    auto* item = dynamic_cast<engine::MenuItemSprite*>(menu->getChildren()[0]);
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->getContentSize().width, kZuPrivacyPolicyPictureWidth);
    // The pressed picture is shifted by 4 units on each axis, which makes the press visible.
    EXPECT_FLOAT_EQ(item->getSelectedImage()->getPosition().x, 4);
    EXPECT_FLOAT_EQ(item->getSelectedImage()->getPosition().y, -4);

    frame();
    touchBegin(1, at.x, at.y);
    touchEnd(1, at.x, at.y);
    ASSERT_EQ(host_.pages.size(), 1u);
    EXPECT_EQ(host_.pages[0], ZuBridgeSettings::defaults().privacy_url);

    // A null parent layer yields no menu.
    EXPECT_EQ(ZuMenuAndroidPrivacyPolicy::Create(nullptr, 0.5f, 0.5f), nullptr);
}

}  // namespace
