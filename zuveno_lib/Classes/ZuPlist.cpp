/*
 * Finds out which sprite sheet holds a frame, loads sheets with their textures, and caches whole
 * resource files. zu_reg_plist reads only the frame names, so that zu_load_sheet_for_frame can
 * later load the owning sheet on demand. Loading goes through ZuPositionsOfPlist::addPlist, which
 * fills the engine's frame cache and then has addPng1s record a second, trimmed frame under the
 * name plus "1", with points and sizes for both. The registry, the positions and the file cache
 * share one state in ZuContext; exit hooks free the last two.
 */
#include "ZuPlist.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

#include "ZuContext.h"
#include "ZuExitHooks.h"
#include "ZuGbkTexts.h"
#include "ZuMessage.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/formats/PlistReader.h"
#include "engine/io/formats/SpriteSheetData.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

using engine::FileUtils;
using engine::RefPtr;
using engine::Size;
using engine::SpriteFrame;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {


}  // namespace

// The sheets' part of the framework's run: the registry, the positions of the loaded sheets
// and the cache of whole resource files.
struct ZuSheetState {
    struct Registry {
        // Sheet files already seen, including those that could not be read.
        std::set<std::string> registered;
        std::map<std::string, std::string> owner;  // frame name (plain and "1") -> sheet
        // Governs the ownership check in addPng1s; zu_reg_plist reports duplicates whatever its
        // value.
        bool duplicateCheck = true;
    };
    Registry registry;
    // Null until shareZuPositionsOfPlist is first called, and again after a purge.
    ZuPositionsOfPlist* positions = nullptr;  // owned
    std::map<std::string, ZuFileCache> fileCache;
    bool fileCacheHooked = false;
    ~ZuSheetState();
};

namespace {
using Registry = ZuSheetState::Registry;
Registry& registry() { return zu_context().sheets.get().registry; }

// Expands `name` into file names: itself when first or last is -1, otherwise a printf format
// with one integer conversion for first..last. Names longer than 511 characters are dropped.
std::vector<std::string> expandNames(const char* name, int first, int last) {
    std::vector<std::string> out;
    if (!name || !*name) return out;
    // One -1 is enough to take the name literally. Otherwise "ui%d.plist" with 1 and 3 gives
    // ui1.plist, ui2.plist and ui3.plist, and a first above last gives nothing.
    if (first == -1 || last == -1) {
        out.emplace_back(name);
        return out;
    }
    for (int i = first; i <= last; ++i) {
        char buf[512];
        int n = std::snprintf(buf, sizeof buf, name, i);
        // snprintf returns the length it wanted to write, so 512 or more means the name was cut
        // short.
        if (n < 0 || n >= static_cast<int>(sizeof buf)) {
            ENGINE_LOGW("zuplist", "sheet name too long for %s with %d", name, i);
            continue;
        }
        out.emplace_back(buf);
    }
    return out;
}

// Parses a sheet into `out`. The full path is handed back because addPlist resolves the texture's
// name against it.
bool readSheet(const std::string& file, Value& out, std::string* fullPathOut) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(file);
    if (full.empty()) {
        ENGINE_LOGW("zuplist", "sheet %s not found", file.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    if (fu->readFile(full, bytes) != engine::FileStatus::Ok) return false;
    engine::ParseStatus st = engine::PlistReader::read(bytes.data(), bytes.size(), out, file.c_str());
    if (!st) {
        ENGINE_LOGW("zuplist", "sheet %s: %s", file.c_str(), st.error.c_str());
        return false;
    }
    if (fullPathOut) *fullPathOut = full;
    return true;
}

}  // namespace

// ----- frame-name registry ---------------------------------------------------------------------

void zu_reg_plist(const char* name, int first, int last) {
    Registry& r = registry();
    for (const std::string& file : expandNames(name, first, last)) {
        if (r.registered.count(file)) continue;
        // Marked before reading, so a sheet that is missing or broken is not tried again on the
        // next registration.
        r.registered.insert(file);
        Value doc;
        if (!readSheet(file, doc, nullptr)) continue;
        const ValueMap& frames = engine::valueAt(doc.asMap(), "frames").asMap();
        for (const auto& kv : frames) {
            // Both names are claimed for the sheet, so a sheet holding "a" as well as "a1"
            // collides with itself: "a" has already claimed "a1".
            for (const std::string& key : {kv.first, kv.first + "1"}) {
                auto it = r.owner.find(key);
                if (it != r.owner.end()) {
                    std::string text = std::string(kZuGbkRegDuplicateHead) + file + ", png=" + key + kZuGbkRegDuplicateIn + it->second;
                    zu_msg_gbk("", "%s", text.c_str());
                    // A duplicate ends the whole call: names recorded so far stay, while the rest
                    // of this sheet and the following sheets of the range are not registered.
                    return;
                }
                r.owner[key] = file;
            }
        }
    }
}

// The result points into the registry's own string and is valid until the registry is reset; null
// means that no registered sheet has the frame.
const char* zu_get_plist_for_png(const char* frameName) {
    if (!frameName) return nullptr;
    auto& owner = registry().owner;
    auto it = owner.find(frameName);
    return it == owner.end() ? nullptr : it->second.c_str();
}

void zu_disable_FrameNameToPlist_check() { registry().duplicateCheck = false; }

void __zu_plist_reset_for_tests() {
    // A fresh registry also switches the duplicate check back on.
    registry() = Registry{};
    ZuPositionsOfPlist::purgeZuPositionsOfPlist();
}

// ----- positions registry ------------------------------------------------------------------------

struct ZuPositionsOfPlist::Impl {
    // The maps are keyed by frame name, both plain and with "1" added. The references here keep
    // frames alive apart from the engine's cache.
    std::map<std::string, RefPtr<SpriteFrame>> frames;
    std::map<std::string, Vec2> points;
    std::map<std::string, Size> sizes;
    // Frame name to the sheet that first claimed it, kept even after removeUnusedFrames.
    std::map<std::string, std::string> owners;
    std::set<std::string> loaded;
};

namespace {
// Returns the pointer by reference, so that creating and purging write straight to the shared
// state.
ZuPositionsOfPlist*& sharedPositions() { return zu_context().sheets.get().positions; }
}  // namespace

ZuPositionsOfPlist::ZuPositionsOfPlist() : impl_(new Impl()) {}
ZuPositionsOfPlist::~ZuPositionsOfPlist() { delete impl_; }

ZuPositionsOfPlist* ZuPositionsOfPlist::shareZuPositionsOfPlist() {
    ZuPositionsOfPlist*& p = sharedPositions();
    if (!p) {
        p = new ZuPositionsOfPlist();
        // Registered with each creation, so an object made after a purge is freed at exit as well.
        zu_atexit([](void*) { purgeZuPositionsOfPlist(); }, nullptr);
    }
    return p;
}

void ZuPositionsOfPlist::purgeZuPositionsOfPlist() {
    ZuPositionsOfPlist*& p = sharedPositions();
    delete p;
    p = nullptr;
}

bool ZuPositionsOfPlist::isLoaded(const std::string& sheet) const { return impl_->loaded.count(sheet) > 0; }

void ZuPositionsOfPlist::addPlist(const char* sheet) {
    if (!sheet || !*sheet || impl_->loaded.count(sheet)) return;
    Value doc;
    std::string full;
    if (!readSheet(sheet, doc, &full)) return;
    const ValueMap& root = doc.asMap();
    std::string textureFile;
    const ValueMap& meta = engine::valueAt(root, "metadata").asMap();
    std::string named = engine::valueAt(meta, "textureFileName").asString();
    if (!named.empty()) {
        // A name from inside the sheet: it may not lead out of the resources.
        textureFile = engine::FileUtils::getInstance()->resolveReferencedName(full, named);
        if (textureFile.empty()) return;
    } else {
        // Without a texture name in the metadata the picture is expected beside the sheet:
        // "ui/menu.plist" leads to "ui/menu.png".
        auto dot = full.find_last_of('.');
        textureFile = (dot == std::string::npos ? full : full.substr(0, dot)) + ".png";
    }
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(textureFile);
    if (!texture) {
        // Not marked loaded: a later call tries again.
        ENGINE_LOGW("zuplist", "sheet %s: texture %s did not load", sheet, textureFile.c_str());
        return;
    }
    // The plain frames must be in the engine's cache before addPng1s runs, because it fetches them
    // from there by name.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithDictionary(root, texture, sheet);
    impl_->loaded.insert(sheet);
    addPng1s(sheet, root, texture);
}

// Records two entries per frame: the plain name stands for the whole source picture, the name plus
// "1" for the trimmed part. With a source of 100 x 60 and an offset of (5, -3), the plain point is
// (50, 30) and the trimmed one (55, 27), the centre of the visible part within the source.
void ZuPositionsOfPlist::addPng1s(const char* sheet, const ValueMap& contents, engine::Texture2D* texture) {
    const ValueMap& meta = engine::valueAt(contents, "metadata").asMap();
    int format = engine::valueAt(meta, "format").asInt();
    if (format > 3) zu_msg_utf8("Assert error", "%s function:%s line:%d", __FILE__, "addPng1s", __LINE__);
    auto* cache = engine::SpriteFrameCache::getInstance();
    const ValueMap& frames = engine::valueAt(contents, "frames").asMap();
    for (const auto& kv : frames) {
        const std::string& k = kv.first;
        const std::string k1 = k + "1";
        const ValueMap& d = kv.second.asMap();
        engine::Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size source;
        // Formats 1 and 2 store geometry as text, and only 2 can mark a frame as rotated. Format 0
        // has separate numbers, where the original size may be negative and is taken as its
        // absolute value. Format 3 ends the program after a message.
        if (format == 1 || format == 2) {
            engine::SpriteSheetData::parseRect(engine::valueAt(d, "frame").asString(), rect);
            rotated = format == 2 && engine::valueAt(d, "rotated").asBool();
            engine::SpriteSheetData::parsePoint(engine::valueAt(d, "offset").asString(), offset);
            engine::SpriteSheetData::parseSize(engine::valueAt(d, "sourceSize").asString(), source);
        } else if (format == 0) {
            rect = engine::Rect(engine::valueAt(d, "x").asFloat(), engine::valueAt(d, "y").asFloat(),
                                engine::valueAt(d, "width").asFloat(), engine::valueAt(d, "height").asFloat());
            offset = Vec2(engine::valueAt(d, "offsetX").asFloat(), engine::valueAt(d, "offsetY").asFloat());
            source = Size(static_cast<float>(std::abs(engine::valueAt(d, "originalWidth").asInt())),
                          static_cast<float>(std::abs(engine::valueAt(d, "originalHeight").asInt())));
        } else if (format == 3) {
            zu_msg_gbk("", kZuGbkFormat3Unsupported, sheet);
            engine::Director::getInstance()->end();
            return;
        }
        // The trimmed picture alone, centred on its own anchor.
        SpriteFrame* trimmed = SpriteFrame::create(texture, rect, rotated, Vec2(), rect.size);
        if (trimmed) cache->addSpriteFrame(trimmed, k1);
        impl_->frames[k1] = trimmed;
        impl_->frames[k] = cache->getSpriteFrameByName(k);
        impl_->points[k] = Vec2(source.width * 0.5f, source.height * 0.5f);
        impl_->points[k1] = Vec2(offset.x + source.width * 0.5f, offset.y + source.height * 0.5f);
        SpriteFrame* plain = impl_->frames[k].get();
        // The size comes from the engine's frame when it has one, otherwise from the sheet's own
        // source size.
        impl_->sizes[k] = plain ? plain->getOriginalSize() : source;
        impl_->sizes[k1] = rect.size;
        if (registry().duplicateCheck) {
            for (const std::string& name : {k, k1}) {
                auto it = impl_->owners.find(name);
                // Loading the same sheet again, as happens after removeUnusedFrames, is no
                // conflict; only a different sheet claiming the name is.
                if (it != impl_->owners.end() && it->second != sheet) {
                    zu_msg_gbk("", kZuGbkSameNameOtherSheet, name.c_str(), sheet, it->second.c_str());
                    engine::Director::getInstance()->end();
                    return;
                }
                if (it == impl_->owners.end()) impl_->owners[name] = sheet;
            }
        }
    }
}

void ZuPositionsOfPlist::removeUnusedFrames() {
    bool removed = false;
    for (auto it = impl_->frames.begin(); it != impl_->frames.end();) {
        // Held only by this registry and by the engine's frame cache.
        if (it->second && it->second->referenceCount() == 2) {
            it = impl_->frames.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    // Erased frames can come back only by reading their sheets again, so the sheets are forgotten
    // as loaded. Points, sizes and owners stay.
    if (removed) impl_->loaded.clear();
    // Runs after the loop because the references held here would otherwise still count as uses.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
}

bool ZuPositionsOfPlist::hasPoint(const std::string& name) const { return impl_->points.count(name) > 0; }

// An unknown name gives a default point, which can't be told from a recorded one; hasPoint makes
// the difference.
Vec2 ZuPositionsOfPlist::pointOf(const std::string& name) const {
    auto it = impl_->points.find(name);
    return it == impl_->points.end() ? Vec2() : it->second;
}

Size ZuPositionsOfPlist::sizeOf(const std::string& name) const {
    auto it = impl_->sizes.find(name);
    return it == impl_->sizes.end() ? Size() : it->second;
}

// The pointer is borrowed: a caller that keeps the frame must retain it, since removeUnusedFrames
// or a purge may drop it.
SpriteFrame* ZuPositionsOfPlist::frameOf(const std::string& name) const {
    auto it = impl_->frames.find(name);
    return it == impl_->frames.end() ? nullptr : it->second.get();
}

void zu_add_plist(const char* name, int first, int last) {
    for (const std::string& file : expandNames(name, first, last))
        ZuPositionsOfPlist::shareZuPositionsOfPlist()->addPlist(file.c_str());
}

void zu_plist_add(const char* name, int first, int last) { zu_add_plist(name, first, last); }

void zu_load_sheet_for_frame(const char* sheet, const char* frameName) {
    // The registry also knows the names with "1", so "play1" leads to the sheet that holds "play".
    // If no sheet is found, nothing is loaded and no message appears.
    if (!sheet || !*sheet) sheet = zu_get_plist_for_png(frameName);
    if (sheet && *sheet) zu_add_plist(sheet, -1, -1);
}

Vec2 zu_point_of(const char* name) {
    return name ? ZuPositionsOfPlist::shareZuPositionsOfPlist()->pointOf(name) : Vec2();
}

Size zu_size_of(const char* name) {
    return name ? ZuPositionsOfPlist::shareZuPositionsOfPlist()->sizeOf(name) : Size();
}

void zu_plist_remove_unused_png1() {
    // Registered sheets are kept for the life of the program.
    if (!registry().owner.empty()) return;
    ZuPositionsOfPlist::shareZuPositionsOfPlist()->removeUnusedFrames();
}

// ----- resource file cache -------------------------------------------------------------------

ZuSheetState::~ZuSheetState() {
    delete positions;
    for (auto& kv : fileCache) std::free(kv.second.data);
}

namespace {
std::map<std::string, ZuFileCache>& fileCache() { return zu_context().sheets.get().fileCache; }

void freeFileCache(void*) {
    for (auto& kv : fileCache()) std::free(kv.second.data);
    fileCache().clear();
    // Lets the next use of the cache register the hook again.
    zu_context().sheets.get().fileCacheHooked = false;
}
}  // namespace

// The entry is returned by value, but its data pointer is the cache's own buffer: callers must not
// free it, and it dangles once the entry is removed or the exit hook has run.
ZuFileCache zu_get_resource_file_cache(const char* name) {
    if (!zu_context().sheets.get().fileCacheHooked) {
        zu_context().sheets.get().fileCacheHooked = true;
        zu_atexit(freeFileCache, nullptr);
    }
    // A null name shares the empty key; nothing is read for it and an entry without contents is
    // cached.
    std::string key = name ? name : "";
    auto it = fileCache().find(key);
    if (it != fileCache().end()) return it->second;
    ZuFileCache entry;
    entry.name = key;
    std::vector<uint8_t> bytes;
    if (!key.empty() && FileUtils::getInstance()->readFile(key, bytes) == engine::FileStatus::Ok) {
        // The extra byte is not counted in size: a 5-byte file takes 6 bytes and reports 5.
        entry.data = static_cast<unsigned char*>(std::malloc(bytes.size() + 1));
        if (entry.data) {
            std::memcpy(entry.data, bytes.data(), bytes.size());
            entry.data[bytes.size()] = 0;  // text files can be read as C strings
            entry.size = static_cast<int>(bytes.size());
        }
    }
    // Whatever the read gave, it is cached: a missing file is not looked for again.
    fileCache()[key] = entry;
    return entry;
}

// The copies share their data pointers with the cache, under the same limits as a single lookup.
std::vector<ZuFileCache> zu_get_all_resource_file_cache() {
    std::vector<ZuFileCache> out;
    for (auto& kv : fileCache()) out.push_back(kv.second);
    return out;
}

// After this the next lookup reads the file again, which is also how a file cached as missing gets
// another chance.
void zu_remove_resource_file_cache(const char* name) {
    auto it = fileCache().find(name ? name : "");
    if (it == fileCache().end()) return;
    std::free(it->second.data);
    fileCache().erase(it);
}
