#pragma once
// Textures by file: each picture is decoded once (in the default pixel format of the moment)
// and kept until removed. A process-wide singleton; destroyInstance() releases everything.
// Missing or corrupt files log under "texture" and give null; nothing is cached for them.
#include <map>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();
    // Whether pictures loaded from files are decoded. A run whose renderer draws nothing (the
    // headless null renderer) turns it off: its textures then only know their size, which is
    // all layout needs, and a launch does not spend its time inflating sheets. On by default
    // and again after engine::shutdown().
    static void setPixelsWanted(bool wanted);
    static bool pixelsWanted();

    // The texture of the picture file `path` (resource-relative or absolute). Not retained for
    // the caller: the cache holds it.
    Texture2D* addImage(const std::string& path);
    // Caches an already decoded picture under `key` (embedded particle textures); an existing
    // entry under that key is returned as it is.
    Texture2D* addImage(const Image& image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    // The key a texture is cached under, or empty.
    std::string getKeyForTexture(const Texture2D* texture) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops textures that nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    // dropPixels() on every cached texture.
    void dropAllPixels();
    size_t count() const { return textures_.size(); }

private:
    TextureCache() = default;
    ~TextureCache();
    std::map<std::string, Texture2D*> textures_;  // retained
};

}  // namespace engine
