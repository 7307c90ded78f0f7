#pragma once
// Sprite frames by name, filled from sprite-sheet property lists (formats 0 to 2; format 3
// and above are left to the caller's rules) or one by one. A process-wide singleton;
// destroyInstance() releases every frame.
//
// Failures (unreadable or malformed sheet, missing texture) log under "sprite" and return
// false; the frames of a failed sheet are not added. Lookups of unknown names give null.
#include <map>
#include <set>
#include <string>

#include "engine/base/Value.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Loads a sheet (resource-relative path) once; its texture is the metadata's
    // "textureFileName" beside the sheet, else the sheet's name with ".png".
    bool addSpriteFramesWithFile(const std::string& plist);
    // Loads a sheet with an explicit texture file.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Adds the frames of an already parsed sheet on `texture`.
    bool addSpriteFramesWithDictionary(const ValueMap& sheet, Texture2D* texture, const std::string& sheetName = "");
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // Stores `frame` under `name` (retained), replacing an earlier frame of that name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Not retained for the caller; null for an unknown name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    // Drops frames that nothing but the cache holds; sheets that lose frames may load again.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t count() const { return frames_.size(); }
    // Counts every change to any cache's frames (added, replaced, removed, the cache gone): a
    // frame pointer kept by a caller is still the one stored under its name while this stays
    // the same. Never goes back, across instances.
    static unsigned generation() { return generation_; }

private:
    static unsigned generation_;
    SpriteFrameCache() = default;
    ~SpriteFrameCache();
    std::map<std::string, SpriteFrame*> frames_;  // retained
    std::map<std::string, std::string> frameSheet_;  // frame name -> sheet it came from
    std::set<std::string> loadedSheets_;
};

}  // namespace engine
