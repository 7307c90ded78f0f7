#pragma once
// The sprite-sheet registry: which sheet holds a frame name (known at launch without loading
// any image), sheets loaded on first use, each frame also in a trimmed form "<name>1" with the
// point and size where the artist drew it on the page canvas, a cache of raw resource files,
// and particle templates cloned for each use.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace engine {
class SpriteFrame;
class Texture2D;
}  // namespace engine

// Registers frame owners for one sheet (first = last = -1: `name` is the file) or for the sheets
// a printf format with one integer conversion names for first..last. Loads no image.
void zu_reg_plist(const char* name, int first, int last);
// The sheet registered for a frame name (plain or with "1"), or null.
const char* zu_get_plist_for_png(const char* frameName);
// Makes sure the sheet of a frame is loaded: `sheet` when given, else the one registered for
// the frame name. Buttons and sprites call it before they look a frame up.
void zu_load_sheet_for_frame(const char* sheet, const char* frameName);
// Loads sheets into the positions registry (same naming rules as zu_reg_plist).
void zu_add_plist(const char* name, int first, int last);
void zu_plist_add(const char* name, int first, int last);
// The canvas point / size recorded for a frame name; (0, 0) for names not held.
engine::Vec2 zu_point_of(const char* name);
engine::Size zu_size_of(const char* name);
// Frees frames nothing else holds (only when no sheet was registered with zu_reg_plist).
void zu_plist_remove_unused_png1();
void zu_disable_FrameNameToPlist_check();

class ZuPositionsOfPlist {
public:
    static ZuPositionsOfPlist* shareZuPositionsOfPlist();
    // Drops every registry entry (tests and program end).
    static void purgeZuPositionsOfPlist();

    void addPlist(const char* sheet);
    void addPng1s(const char* sheet, const engine::ValueMap& contents, engine::Texture2D* texture);
    void removeUnusedFrames();

    bool hasPoint(const std::string& name) const;
    engine::Vec2 pointOf(const std::string& name) const;
    engine::Size sizeOf(const std::string& name) const;
    engine::SpriteFrame* frameOf(const std::string& name) const;
    bool isLoaded(const std::string& sheet) const;

private:
    friend struct ZuSheetState;  // the framework's run owns the instance
    struct Impl;
    ZuPositionsOfPlist();
    ~ZuPositionsOfPlist();
    Impl* impl_;
};

// A raw resource file held in memory until program end (the buffer belongs to the cache).
struct ZuFileCache {
    unsigned char* data = nullptr;
    int size = -1;
    std::string name;
};
ZuFileCache zu_get_resource_file_cache(const char* name);
std::vector<ZuFileCache> zu_get_all_resource_file_cache();
void zu_remove_resource_file_cache(const char* name);

// Resets the frame-name registry and the switch (tests only).
void __zu_plist_reset_for_tests();
