/*
 * Builds the button in one straight pass: embedded text to picture bytes, bytes to an image, image
 * to a texture, then two sprites, an item and a menu. The layer is touched only at the last step,
 * so each early return leaves it as it was. A tap runs zu_show_privacypolicy, which chooses the
 * page by app id at that moment.
 */
#include "bridge/ZuMenuAndroidPrivacyPolicy.h"

#include <string>

#include "ZuLayout.h"
#include "bridge/ZuBridgeFramework.h"
#include "bridge/ZuPlatform.h"
#include "bridge/ZuPrivacyPolicyPicture.h"
#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

engine::Menu* ZuMenuAndroidPrivacyPolicy::Create(engine::Node* layer, float fx, float fy) {
    if (!layer) return nullptr;
    std::string png = zuBase64DecodeV2(kZuPrivacyPolicyPicture);
    engine::Image image;
    std::string error;
    // The string holds binary data that may contain zero bytes, so its length comes from size().
    if (!engine::decodeImage(reinterpret_cast<const uint8_t*>(png.data()), png.size(), image, error)) {
        ENGINE_LOGE("bridge", "privacy-policy picture: %s", error.c_str());
        return nullptr;
    }
    // One texture for both states; the pressed picture sits a little lower right.
    engine::Texture2D* texture = engine::Texture2D::createWithImage(image, engine::PixelFormat::RGBA8888);
    if (!texture) return nullptr;
    engine::Sprite* normal = engine::Sprite::createWithTexture(texture);
    engine::Sprite* selected = engine::Sprite::createWithTexture(texture);
    selected->setPosition(engine::Vec2(4, -4));
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(normal, selected, nullptr, [](engine::Ref*) { zu_show_privacypolicy(); });
    engine::Menu* menu = engine::Menu::createWithItem(item);
    menu->setPosition(zu_pos_at(fx, fy));
    layer->addChild(menu, kZuPrivacyPolicyZOrder);
    return menu;
}
