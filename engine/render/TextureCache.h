#pragma once
// Textures by file: each picture is decoded once (in the default pixel format of the moment)
// and kept until removed. A process-wide singleton; destroyInstance() releases everything.
// Missing files log under "texture" and give null. A file that is damaged or too large is
// refused once, logged once, and remembered: later requests give null at no cost, until
// removeAllTextures().
#include <cstdint>
#include <map>
#include <set>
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
    // The texture of the picture file at `fullPath` (resolved), decoded elsewhere (ahead of
    // need, on another thread) into `image`: cached as if addImage(fullPath) had read it, so it
    // keeps no copy of its pixels once a renderer holds them, and only its size in a run that
    // wants no pixels. An existing entry is returned as it is, a file refused before gives null.
    Texture2D* addDecodedFile(const Image& image, const std::string& fullPath);
    // Caches an already decoded picture under `key` (embedded particle textures); an existing
    // entry under that key is returned as it is. It keeps its pixels: nothing can give them again.
    Texture2D* addImage(const Image& image, const std::string& key);
    // Decodes encoded picture bytes (an embedded particle texture) and caches them under `key`;
    // an existing entry is returned as it is, a key refused before gives null at once.
    Texture2D* addImageData(const uint8_t* bytes, size_t size, const std::string& key);
    // What decoding a picture for a texture allows: the default limits, no side over what the
    // context accepts.
    static ImageLimits imageLimits();
    bool wasRefused(const std::string& key) const { return refused_.count(key) != 0; }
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
    // A texture read from the file `full` and now cached: see addImage(path).
    void adoptFileTexture(Texture2D* t, const std::string& full);
    Texture2D* decodeAndAdd(const uint8_t* bytes, size_t size, const std::string& key, const std::string& label);
    // A texture that knows only its size, for runs that draw nothing (see setPixelsWanted).
    Texture2D* sizeOnly(const uint8_t* bytes, size_t size, const std::string& key, const std::string& label);

    std::map<std::string, Texture2D*> textures_;  // retained
    std::set<std::string> refused_;               // keys whose pictures failed to decode
};

}  // namespace engine
