#include "engine/render/TextureCache.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/ResourceFiles.h"

namespace engine {

namespace {
TextureCache* gInstance = nullptr;
bool gPixelsWanted = true;
}  // namespace

void TextureCache::setPixelsWanted(bool wanted) { gPixelsWanted = wanted; }
bool TextureCache::pixelsWanted() { return gPixelsWanted; }

TextureCache* TextureCache::getInstance() {
    if (!gInstance) gInstance = new TextureCache();
    return gInstance;
}

void TextureCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        ENGINE_LOGE("texture", "empty texture file name");
        return nullptr;
    }
    std::string full = resolveResourcePath(path);
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second;
    std::vector<uint8_t> bytes;
    if (!readResourceFile(path, bytes, &full)) {
        ENGINE_LOGE("texture", "cannot read %s", path.c_str());
        return nullptr;
    }
    Image image;
    std::string error;
    Texture2D* t = nullptr;
    if (!gPixelsWanted) {
        int w = 0, h = 0;
        if (!readImageSize(bytes.data(), bytes.size(), w, h, error)) {
            ENGINE_LOGE("texture", "%s: %s", path.c_str(), error.c_str());
            return nullptr;
        }
        t = Texture2D::createSizeOnly(w, h, Texture2D::defaultAlphaPixelFormat(), true);
    } else {
        if (!decodeImage(bytes.data(), bytes.size(), image, error)) {
            ENGINE_LOGE("texture", "%s: %s", path.c_str(), error.c_str());
            return nullptr;
        }
        t = Texture2D::createWithImage(image, Texture2D::defaultAlphaPixelFormat(), true);
    }
    if (!t) {
        ENGINE_LOGE("texture", "%s: cannot make a texture", path.c_str());
        return nullptr;
    }
    t->retain();
    textures_[full] = t;
    return t;
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    Texture2D* t = Texture2D::createWithImage(image, Texture2D::defaultAlphaPixelFormat(), true);
    if (!t) {
        ENGINE_LOGE("texture", "%s: cannot make a texture", key.c_str());
        return nullptr;
    }
    t->retain();
    textures_[key] = t;
    return t;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(key);
    if (it == textures_.end()) it = textures_.find(resolveResourcePath(key));
    return it == textures_.end() ? nullptr : it->second;
}

std::string TextureCache::getKeyForTexture(const Texture2D* texture) const {
    for (const auto& kv : textures_) {
        if (kv.second == texture) return kv.first;
    }
    return {};
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            textures_.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = textures_.find(key);
    if (it == textures_.end()) it = textures_.find(resolveResourcePath(key));
    if (it == textures_.end()) return;
    it->second->release();
    textures_.erase(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->referenceCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& kv : textures_) kv.second->release();
    textures_.clear();
}

void TextureCache::dropAllPixels() {
    for (auto& kv : textures_)
        if (kv.second) kv.second->dropPixels();
}

}  // namespace engine
