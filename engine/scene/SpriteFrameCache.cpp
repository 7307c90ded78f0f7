/*
 * Keeps sprite frames by name and fills itself from sheet files or in-memory dictionaries. Both
 * sources are parsed into the same sheet data and go through addFrames, which stores each frame
 * under its name and its aliases. Three containers must stay in step: the frames, the sheet each
 * name came from, and the set of sheets counted as loaded. Removing a frame also unmarks its
 * sheet, so that loading the sheet again brings the frame back.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/formats/SpriteSheetData.h"
#include "engine/render/ResourceFiles.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

namespace {
SpriteFrameCache* gInstance = nullptr;
}

// Goes up whenever frames are added or a removal pass runs, even one that frees nothing. Being
// static, it keeps counting when the instance is destroyed and made anew.
unsigned SpriteFrameCache::generation_ = 0;

SpriteFrameCache* SpriteFrameCache::getInstance() {
    if (!gInstance) gInstance = new SpriteFrameCache();
    return gInstance;
}

void SpriteFrameCache::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

SpriteFrameCache::~SpriteFrameCache() { removeSpriteFrames(); }

namespace {

// Adds the frames of a parsed sheet; format 3 and above are read with the newest keys and
// left to the caller's rules (the caller sees the format in the sheet's metadata).
void addFrames(SpriteFrameCache& cache, const SpriteSheetData& sheet, Texture2D* texture, const std::string& sheetName,
               std::map<std::string, std::string>& frameSheet) {
    if (!sheet.formatKnown()) {
        ENGINE_LOGW("sprite", "%s: sheet format %d is newer than this reader; frames read as format %d",
                    sheetName.c_str(), sheet.format, SpriteSheetData::kNewestFormat);
    }
    for (const FrameDef& def : sheet.frames) {
        SpriteFrame* f = SpriteFrame::create(texture, def.rect, def.rotated, def.offset, def.originalSize);
        if (!f) continue;
        // Named before it is stored, so that the aliases below share one frame object that keeps
        // its main name.
        f->setName(def.name);
        cache.addSpriteFrame(f, def.name);
        // Frames from an unnamed sheet get no entry here, so removing them unmarks no sheet.
        if (!sheetName.empty()) frameSheet[def.name] = sheetName;
        for (const std::string& alias : def.aliases) {
            cache.addSpriteFrame(f, alias);
            if (!sheetName.empty()) frameSheet[alias] = sheetName;
        }
    }
}

}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return addSpriteFramesWithFile(plist, ""); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // The sheet name alone decides: a second call with a different texture file returns true and
    // loads nothing.
    if (loadedSheets_.count(plist)) return true;
    std::vector<uint8_t> bytes;
    std::string full;
    if (!readResourceFile(plist, bytes, &full)) {
        ENGINE_LOGE("sprite", "cannot read sheet %s", plist.c_str());
        return false;
    }
    SpriteSheetData sheet;
    ParseStatus st = SpriteSheetData::parse(bytes.data(), bytes.size(), sheet, plist.c_str());
    if (!st) {
        ENGINE_LOGE("sprite", "sheet %s: %s", plist.c_str(), st.error.c_str());
        return false;
    }
    // The caller's texture comes first, then the name written in the sheet, and last a path
    // derived from the sheet's own.
    std::string texturePath = textureFile;
    if (texturePath.empty() && !sheet.textureFileName.empty()) {
        // A name from inside the file: it may not lead out of the resources.
        texturePath = FileUtils::getInstance()->resolveReferencedName(full, sheet.textureFileName);
        if (texturePath.empty()) {
            ENGINE_LOGE("sprite", "sheet %s: texture %s refused", plist.c_str(), sheet.textureFileName.c_str());
            return false;
        }
    } else if (texturePath.empty()) {
        texturePath = sheet.texturePathFor(full);
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
    if (!texture) {
        ENGINE_LOGE("sprite", "sheet %s: no texture %s", plist.c_str(), texturePath.c_str());
        return false;
    }
    addFrames(*this, sheet, texture, plist, frameSheet_);
    // Marked only after every step has succeeded, so a failed load can be tried again.
    loadedSheets_.insert(plist);
    return true;
}

// Unlike the file version, this does not check for an earlier load: a repeated call replaces the
// frames of the same names.
bool SpriteFrameCache::addSpriteFramesWithDictionary(const ValueMap& dict, Texture2D* texture,
                                                     const std::string& sheetName) {
    if (!texture) {
        ENGINE_LOGE("sprite", "sheet %s: no texture", sheetName.c_str());
        return false;
    }
    SpriteSheetData sheet;
    ParseStatus st = SpriteSheetData::fromValue(Value(dict), sheet, sheetName.empty() ? "<memory>" : sheetName.c_str());
    if (!st) {
        ENGINE_LOGE("sprite", "sheet %s: %s", sheetName.c_str(), st.error.c_str());
        return false;
    }
    addFrames(*this, sheet, texture, sheetName, frameSheet_);
    if (!sheetName.empty()) loadedSheets_.insert(sheetName);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return loadedSheets_.count(plist) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    ++generation_;
    // Retaining before the release below matters when the same frame is added again under its
    // name: a count of 1 goes to 2 and back, instead of reaching 0 and freeing the frame.
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        it->second->release();
        it->second = frame;
    } else {
        frames_.emplace(name, frame);
    }
    if (frame->getName().empty()) frame->setName(name);
}

// The cache keeps ownership, so a caller that holds the frame past a removal must retain it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    ++generation_;
    auto sheet = frameSheet_.find(name);
    if (sheet != frameSheet_.end()) {
        // The sheet's name lives in the entry erased next, so it is used first.
        loadedSheets_.erase(sheet->second);
        frameSheet_.erase(sheet);
    }
    it->second->release();
    frames_.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    ++generation_;
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 means that this map entry is the sole holder.
        if (it->second->referenceCount() == 1) {
            auto sheet = frameSheet_.find(it->first);
            if (sheet != frameSheet_.end()) {
                loadedSheets_.erase(sheet->second);
                frameSheet_.erase(sheet);
            }
            it->second->release();
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    ++generation_;
    // Releases only the cache's own references; frames retained elsewhere live on.
    for (auto& kv : frames_) kv.second->release();
    frames_.clear();
    frameSheet_.clear();
    loadedSheets_.clear();
}

}  // namespace engine
