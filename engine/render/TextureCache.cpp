/*
 * Keeps one retained texture per key, so that a picture is decoded once and then shared. Files are
 * keyed by full path: addImage resolves the name, looks it up, reads the file, and then either
 * decodes it or, when pixels are not wanted, takes only its size. Content that fails to decode or
 * exceeds the limits has its key put in refused_, which stops further attempts until
 * removeAllTextures. File textures then pass through adoptFileTexture, which records the source,
 * offers them to the active renderer and trims the heap. Returned pointers are not retained for
 * the caller.
 */
#include "engine/render/TextureCache.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLES2Renderer.h"
#include "engine/render/ResourceFiles.h"

namespace engine {

namespace {
TextureCache* gInstance = nullptr;

// Decoding a sheet needs tens of MB for a moment. The C library keeps freed blocks of that size
// inside its heap when they were not mapped on their own, where they stay resident for the rest
// of the run; hand the free pages back after a large picture.
void giveBackDecodingMemory(size_t decodedBytes) {
#if defined(__GLIBC__)
    // Trimming walks the heap and costs time, so small pictures skip it. The bound is 1048576
    // bytes, which a 512x512 picture at 4 bytes per pixel just reaches.
    if (decodedBytes >= (size_t(1) << 20)) malloc_trim(0);
#else
    (void)decodedBytes;
#endif
}

// Consulted when a file or decoded file is added, so switching it leaves textures already in the
// cache as they are.
bool gPixelsWanted = true;
}  // namespace

void TextureCache::setPixelsWanted(bool wanted) { gPixelsWanted = wanted; }
bool TextureCache::pixelsWanted() { return gPixelsWanted; }

// Created on first use and without a lock, so calls belong on one thread.
TextureCache* TextureCache::getInstance() {
    if (!gInstance) gInstance = new TextureCache();
    return gInstance;
}

// Deleting the cache releases its textures; those retained elsewhere live on. The pointer is reset
// so that a later getInstance starts an empty cache instead of returning the deleted one.
void TextureCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

ImageLimits TextureCache::imageLimits() {
    ImageLimits limits;
    // Worked out afresh on each call, because a renderer may set the texture limit after the cache
    // exists. Only the side length is narrowed; the pixel count keeps its default.
    limits.maxSide = std::min(limits.maxSide, Texture2D::maxTextureSize());
    return limits;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        ENGINE_LOGE("texture", "empty texture file name");
        return nullptr;
    }
    // Looking up the resolved path lets different names for one file share a texture.
    std::string full = resolveResourcePath(path);
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second;
    if (refused_.count(full)) return nullptr;
    std::vector<uint8_t> bytes;
    // An unreadable file is not put in refused_, so the same name works once the file can be read.
    // The call also receives full, and the key used from here on is whatever path it reports.
    if (!readResourceFile(path, bytes, &full)) {
        ENGINE_LOGE("texture", "cannot read %s", path.c_str());
        return nullptr;
    }
    // The full path is the key, while the name as given serves only for log lines.
    Texture2D* t = gPixelsWanted ? decodeAndAdd(bytes.data(), bytes.size(), full, path)
                                 : sizeOnly(bytes.data(), bytes.size(), full, path);
    if (t) adoptFileTexture(t, full);
    return t;
}

void TextureCache::adoptFileTexture(Texture2D* t, const std::string& full) {
    // The file can give the pixels again: once they are on the GPU the texture keeps no copy,
    // and with a renderer at work they go there now rather than at the first draw (a sheet that
    // is registered early may not be drawn for a while).
    t->setSourceFile(full);
    ENGINE_LOGD("texture", "%s: %dx%d %s", full.c_str(), t->getPixelsWide(), t->getPixelsHigh(),
                pixelFormatName(t->getPixelFormat()));
    // The source file has to be set before this, because pixelsUploaded keeps the memory copy of a
    // texture that has none.
    GLES2Renderer::uploadToActive(t);
    // Comes last so that a copy dropped by the upload is already free. The size is counted as
    // decoded RGBA whatever the texture's own format: 1024x1024 gives 4194304 bytes.
    giveBackDecodingMemory(static_cast<size_t>(t->getPixelsWide()) * static_cast<size_t>(t->getPixelsHigh()) * 4);
}

// For a file whose picture the caller has already decoded. It uses the same key and refusal list
// as addImage, but has to apply the size limits itself, since no decodeImage call here does so.
Texture2D* TextureCache::addDecodedFile(const Image& image, const std::string& full) {
    auto it = textures_.find(full);
    if (it != textures_.end()) return it->second;
    if (refused_.count(full)) return nullptr;
    const ImageLimits limits = imageLimits();
    // The product is taken in 64 bits: 50000 x 50000 is 2500000000, more than a 32-bit int can
    // hold.
    if (image.width > limits.maxSide || image.height > limits.maxSide ||
        int64_t(image.width) * int64_t(image.height) > limits.maxPixels) {
        ENGINE_LOGE("texture", "%s: image %dx%d is larger than allowed; refused until the cache is cleared",
                    full.c_str(), image.width, image.height);
        refused_.insert(full);
        return nullptr;
    }
    Texture2D* t = gPixelsWanted
                       ? Texture2D::createWithImage(image, Texture2D::defaultAlphaPixelFormat(), true)
                       : Texture2D::createSizeOnly(image.width, image.height, Texture2D::defaultAlphaPixelFormat(), true);
    if (!t) {
        ENGINE_LOGE("texture", "%s: cannot make a texture; refused until the cache is cleared", full.c_str());
        refused_.insert(full);
        return nullptr;
    }
    // The texture arrives autoreleased. Without this retain the pool would free it and leave a
    // dangling pointer in the map.
    t->retain();
    textures_[full] = t;
    adoptFileTexture(t, full);
    return t;
}

// The key is used as it stands, without path resolution. No source file is set, so the texture
// keeps its pixels in memory after an upload.
Texture2D* TextureCache::addImageData(const uint8_t* bytes, size_t size, const std::string& key) {
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    if (refused_.count(key)) return nullptr;
    return decodeAndAdd(bytes, size, key, key);
}

Texture2D* TextureCache::decodeAndAdd(const uint8_t* bytes, size_t size, const std::string& key,
                                      const std::string& label) {
    Image image;
    std::string error;
    if (!decodeImage(bytes, size, image, error, imageLimits())) {
        ENGINE_LOGE("texture", "%s: %s; refused until the cache is cleared", label.c_str(), error.c_str());
        // The same bytes would fail again, so remembering the key saves decoding and logging on
        // each further request.
        refused_.insert(key);
        return nullptr;
    }
    Texture2D* t = Texture2D::createWithImage(image, Texture2D::defaultAlphaPixelFormat(), true);
    if (!t) {
        ENGINE_LOGE("texture", "%s: cannot make a texture; refused until the cache is cleared", label.c_str());
        refused_.insert(key);
        return nullptr;
    }
    t->retain();
    textures_[key] = t;
    return t;
}

// Makes a texture with the picture's dimensions but no pixels, so code that lays things out by
// texture size behaves as it would with the real picture.
Texture2D* TextureCache::sizeOnly(const uint8_t* bytes, size_t size, const std::string& key,
                                  const std::string& label) {
    int w = 0, h = 0;
    std::string error;
    const ImageLimits limits = imageLimits();
    if (!readImageSize(bytes, size, w, h, error)) {
        ENGINE_LOGE("texture", "%s: %s; refused until the cache is cleared", label.c_str(), error.c_str());
        refused_.insert(key);
        return nullptr;
    }
    // The same bounds as for a picture that is decoded, so a run without pixels refuses what a
    // run with them would.
    if (w > limits.maxSide || h > limits.maxSide || int64_t(w) * int64_t(h) > limits.maxPixels) {
        ENGINE_LOGE("texture", "%s: image %dx%d is larger than allowed; refused until the cache is cleared",
                    label.c_str(), w, h);
        refused_.insert(key);
        return nullptr;
    }
    Texture2D* t = Texture2D::createSizeOnly(w, h, Texture2D::defaultAlphaPixelFormat(), true);
    if (!t) {
        refused_.insert(key);
        return nullptr;
    }
    t->retain();
    textures_[key] = t;
    return t;
}

// An existing key wins and the new image is ignored; updateWithImage on the held texture is the
// way to change its pixels. Neither refused_ nor gPixelsWanted is consulted, so after a failure
// another image can be added under the same key.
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
    // The key is tried as given first, since textures made in memory have keys that are not paths.
    // A short file name is found on the second try, by its full path.
    if (it == textures_.end()) it = textures_.find(resolveResourcePath(key));
    return it == textures_.end() ? nullptr : it->second;
}

// Searches the whole map, as entries are ordered by key and not by texture. An empty string means
// the texture is not held here.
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
            // Erasing invalidates the iterator, so the loop must end here. Nothing is missed,
            // since each entry is added with a newly made texture and no texture is stored twice.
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
        // A count of 1 means that the cache's own reference is the last one, so the release frees
        // the texture.
        if (it->second->referenceCount() == 1) {
            it->second->release();
            // erase returns the following entry, which is why only the other branch advances the
            // iterator.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    for (auto& kv : textures_) kv.second->release();
    textures_.clear();
    // Lets refused keys be tried again, as the log lines promise.
    refused_.clear();
}

// Entries keep their place, size and format. A texture with a source file can still get its pixels
// back through pixelsForUpload; one made in memory cannot.
void TextureCache::dropAllPixels() {
    for (auto& kv : textures_)
        if (kv.second) kv.second->dropPixels();
}

}  // namespace engine
