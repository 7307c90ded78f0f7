/*
 * Turns a sprite sheet's property list into plain frame records. Bytes go through PlistReader,
 * which also reports the order of the "frames" keys, and the resulting Value goes to fromValue,
 * which reads the metadata first because the format picks the frame keys and the texture size
 * bounds each frame. Each entry then passes through readFrame, where a FrameReader fetches typed
 * fields and a Cursor scans the brace strings. A fault in the document or its metadata empties the
 * result and fails the call, while a fault in one frame drops that frame alone.
 */
#include "engine/io/formats/SpriteSheetData.h"

#include <charconv>
#include <cmath>

#include "engine/base/FloatChars.h"
#include "engine/base/Log.h"
#include "engine/io/formats/PlistReader.h"

namespace engine {

namespace {

// Scanner over one brace string. A failed step does not restore `i`, so callers give up on the
// first false instead of trying another form at the same place. It only views the text, which must
// outlive it.
struct Cursor {
    std::string_view s;
    size_t i = 0;
    void skipSpace() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    }
    bool take(char c) {
        skipSpace();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    // Reads one number within ±1e9 and leaves `i` just past it; whatever follows is for the next
    // take() or done() to judge. A leading '+' is refused.
    bool number(float& out) {
        skipSpace();
        const char* b = s.data() + i;
        const char* e = s.data() + s.size();
        if (b < e && *b == '+') return false;
        // Whole numbers are the rule in sheets: read them directly.
        {
            // The digit loop stops after ten digits, so `whole` stays below 10^10 and cannot
            // overflow. The result counts only if the number really ends there: "12," gives 12,
            // but "12.5" or an eleventh digit falls through to the general parser below, which
            // starts again from `b`.
            const char* q = b;
            bool negative = q < e && *q == '-';
            if (negative) ++q;
            const char* digits = q;
            long long whole = 0;
            while (q < e && *q >= '0' && *q <= '9' && q - digits < 10) whole = whole * 10 + (*q++ - '0');
            if (q > digits && (q == e || (*q != '.' && *q != 'e' && *q != 'E' && !(*q >= '0' && *q <= '9')))) {
                // Ten digits can still exceed the limit: "1000000000" passes and "2000000000" is
                // refused, matching the bound on the slower path.
                if (whole > 1000000000LL) return false;
                out = static_cast<float>(negative ? -whole : whole);
                i = static_cast<size_t>(q - s.data());
                return true;
            }
        }
        // Parsed as double and checked for finiteness and range before narrowing, so the float
        // conversion cannot overflow.
        double v = 0;
        auto r = floatFromChars(b, e, v);
        if (r.ec != std::errc() || !std::isfinite(v) || std::fabs(v) > 1e9) return false;
        out = static_cast<float>(v);
        i = static_cast<size_t>(r.ptr - s.data());
        return true;
    }
    // Relies on && running left to right: each step starts where the previous one stopped. "{ 3 ,
    // -4.5 }" gives a = 3 and b = -4.5, since take() and number() both skip leading space.
    bool pair(float& a, float& b) { return take('{') && number(a) && take(',') && number(b) && take('}'); }
    // Trailing space is accepted, any other leftover is not; this is what makes "{1,2}x" fail.
    bool done() {
        skipSpace();
        return i == s.size();
    }
};

// Numbers in format-0 frames and metadata may be written as <integer>, <real> or <string>.
bool readNumber(const Value& v, double& out) {
    switch (v.type()) {
        // Integers are passed on without a range check, so callers must bound the result before
        // casting it to a narrower type.
        case Value::Type::Integer: out = static_cast<double>(v.asInt64()); return true;
        case Value::Type::Real: out = v.asDouble(); return std::isfinite(out);
        case Value::Type::String: {
            std::string s = v.asString();
            const char* b = s.data();
            const char* e = b + s.size();
            auto r = floatFromChars(b, e, out);
            // The whole string has to be used up, so "12px" is not read as 12.
            return r.ec == std::errc() && r.ptr == e && std::isfinite(out);
        }
        default: return false;
    }
}

// Accepts a boolean, the integers 0 and 1, or exactly "true", "false", "1" or "0". Other spellings
// such as "YES" are errors instead of silently meaning false.
bool readBool(const Value& v, bool& out) {
    switch (v.type()) {
        case Value::Type::Bool: out = v.asBool(); return true;
        case Value::Type::Integer:
            if (v.asInt64() != 0 && v.asInt64() != 1) return false;
            out = v.asInt64() == 1;
            return true;
        case Value::Type::String: {
            std::string s = v.asString();
            if (s == "true" || s == "1") return out = true, true;
            if (s == "false" || s == "0") return out = false, true;
            return false;
        }
        default: return false;
    }
}

// Typed access to one frame dictionary. Every getter returns false after recording an error, so
// calls can be chained with && and the message names the first key that failed. It keeps a
// reference to the dictionary, which must outlive it.
class FrameReader {
public:
    explicit FrameReader(const ValueMap& d) : d_(d) {}

    const std::string& error() const { return error_; }

    // An absent key yields `fallback` when optional; a key that is present but malformed is an
    // error either way.
    bool number(const char* key, double& out, bool required, double fallback = 0) {
        const Value& v = valueAt(d_, key);
        if (v.isNull()) {
            if (required) return fail(std::string("missing '") + key + "'");
            out = fallback;
            return true;
        }
        return readNumber(v, out) || fail(std::string("'") + key + "' is not a number");
    }
    bool flag(const char* key, bool& out) {
        const Value& v = valueAt(d_, key);
        if (v.isNull()) {
            out = false;
            return true;
        }
        return readBool(v, out) || fail(std::string("'") + key + "' is not a boolean");
    }
    // One lookup per key; *present tells whether the key was there.
    bool text(const char* key, std::string& out, bool required, bool* present = nullptr) {
        const Value& v = valueAt(d_, key);
        if (present) *present = !v.isNull();
        if (v.isNull()) {
            out.clear();
            return !required || fail(std::string("missing '") + key + "'");
        }
        if (v.type() != Value::Type::String) return fail(std::string("'") + key + "' is not a string");
        out = v.asString();
        return true;
    }
    // When an optional key is absent this succeeds and leaves `out` as it was, so the caller needs
    // `present` to tell a value that was read from the default.
    bool rect(const char* key, Rect& out, bool required, bool* present = nullptr) {
        std::string s;
        bool here = false;
        if (!text(key, s, required, &here)) return false;
        if (present) *present = here;
        if (!here) return true;
        return SpriteSheetData::parseRect(s, out) || fail(std::string("bad rectangle '") + key + "' = \"" + s + "\"");
    }
    bool point(const char* key, Vec2& out, bool required) {
        std::string s;
        bool here = false;
        if (!text(key, s, required, &here)) return false;
        if (!here) return true;
        return SpriteSheetData::parsePoint(s, out) || fail(std::string("bad point '") + key + "' = \"" + s + "\"");
    }
    bool size(const char* key, Size& out, bool required, bool* present = nullptr) {
        std::string s;
        bool here = false;
        if (!text(key, s, required, &here)) return false;
        if (present) *present = here;
        if (!here) return true;
        return SpriteSheetData::parseSize(s, out) || fail(std::string("bad size '") + key + "' = \"" + s + "\"");
    }
    // Keeps the first message and ignores later ones. It returns false so that it can end an ||
    // expression.
    bool fail(std::string message) {
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

private:
    const ValueMap& d_;
    std::string error_;
};

// Fills `f` from one entry using the keys of `format`, then applies the checks common to all
// formats. On false, `error` is set and `f` may be half filled, so the caller must discard it.
bool readFrame(int format, const std::string& name, const Value& entry, const Size& textureSize, FrameDef& f,
               std::string& error) {
    if (entry.type() != Value::Type::Map) {
        error = "frame entry is not a dictionary";
        return false;
    }
    FrameReader r(entry.asMap());
    f.name = name;
    bool haveColorRect = false;
    bool ok = true;
    if (format == 0) {
        double x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0, ow = 0, oh = 0;
        // The fallbacks `w` and `h` are passed by value, which works because && has already read
        // width and height by the time the original sizes are fetched.
        ok = r.number("x", x, true) && r.number("y", y, true) && r.number("width", w, true) &&
             r.number("height", h, true) && r.number("offsetX", ox, false) && r.number("offsetY", oy, false) &&
             r.number("originalWidth", ow, false, w) && r.number("originalHeight", oh, false, h);
        // Bounds the values before the casts below: converting a double too large for long long is
        // undefined behaviour.
        for (double v : {x, y, w, h, ox, oy, ow, oh})
            if (ok && std::fabs(v) > 1e9) ok = r.fail("a number out of range");
        if (ok && (w < 0 || h < 0)) ok = r.fail("negative width or height");
        if (ok) {
            f.rect = Rect(float(x), float(y), float(w), float(h));
            f.offset = Vec2(float(ox), float(oy));
            // Canvas sizes are whole pixels; some packers write them negative.
            f.originalSize = Size(float(std::abs(static_cast<long long>(ow))), float(std::abs(static_cast<long long>(oh))));
        }
    } else if (format == 1 || format == 2) {
        // sourceColorRect is optional here; `haveColorRect` records whether the file supplied it,
        // otherwise it is derived at the end. Only format 2 goes on to read "rotated", so format 1
        // frames stay unrotated.
        ok = r.rect("frame", f.rect, true) && r.point("offset", f.offset, true) &&
             r.size("sourceSize", f.originalSize, true) &&
             r.rect("sourceColorRect", f.sourceColorRect, false, &haveColorRect);
        if (ok && format == 2) ok = r.flag("rotated", f.rotated);
    } else {  // 3 and newer
        ok = r.rect("textureRect", f.rect, true) && r.point("spriteOffset", f.offset, true) &&
             r.size("spriteSourceSize", f.originalSize, true) && r.flag("textureRotated", f.rotated);
        // spriteSize is only checked for form: a malformed one rejects the frame, but the picture
        // size kept is the one in textureRect.
        Size trimmed;
        if (ok) ok = r.size("spriteSize", trimmed, false);
        const Value& aliases = valueAt(entry.asMap(), "aliases");
        if (ok && !aliases.isNull()) {
            if (aliases.type() != Value::Type::Vector) {
                ok = r.fail("'aliases' is not an array");
            } else {
                for (const Value& a : aliases.asVector()) {
                    if (a.type() != Value::Type::String || a.asString().empty()) {
                        ok = r.fail("an alias is not a name");
                        break;
                    }
                    f.aliases.push_back(a.asString());
                }
            }
        }
    }
    if (ok && (f.rect.origin.x < 0 || f.rect.origin.y < 0)) ok = r.fail("frame starts outside the texture");
    // Skipped when the sheet gives no texture size. A rotated frame swaps its sides in the
    // texture: a 30×50 picture at x = 100 covers 50 pixels across, so it ends at 150 and is
    // refused on a texture 128 wide.
    if (ok && textureSize.width > 0 && textureSize.height > 0) {
        float w = f.rotated ? f.rect.size.height : f.rect.size.width;
        float h = f.rotated ? f.rect.size.width : f.rect.size.height;
        if (f.rect.origin.x + w > textureSize.width || f.rect.origin.y + h > textureSize.height)
            ok = r.fail("frame lies outside the texture");
    }
    if (!ok) {
        error = r.error();
        return false;
    }
    // Centres the picture on the canvas, then shifts it by the offset; y is subtracted because the
    // offset points up and this rectangle counts down. Canvas 100×80, picture 60×40 and offset
    // (5,10) give x = 20 + 5 = 25 and y = 20 - 10 = 10.
    if (!haveColorRect) {
        f.sourceColorRect = Rect((f.originalSize.width - f.rect.size.width) * 0.5f + f.offset.x,
                                 (f.originalSize.height - f.rect.size.height) * 0.5f - f.offset.y,
                                 f.rect.size.width, f.rect.size.height);
    }
    return true;
}

// Common exit for errors that reject the whole sheet: clears `out`, logs, and returns the same
// text as the status. The log line must come before the message is moved away.
ParseStatus sheetFail(SpriteSheetData& out, const char* sourceName, std::string message) {
    out = SpriteSheetData();
    ENGINE_LOGE("sheet", "%s: %s", sourceName, message.c_str());
    return ParseStatus::failure(std::move(message));
}

}  // namespace

// `out` is written only on success, as in the two parsers below, so a caller's default survives
// bad text.
bool SpriteSheetData::parsePoint(std::string_view text, Vec2& out) {
    Cursor c{text};
    float x = 0, y = 0;
    if (!c.pair(x, y) || !c.done()) return false;
    out = Vec2(x, y);
    return true;
}

bool SpriteSheetData::parseSize(std::string_view text, Size& out) {
    Cursor c{text};
    float w = 0, h = 0;
    if (!c.pair(w, h) || !c.done() || w < 0 || h < 0) return false;
    out = Size(w, h);
    return true;
}

bool SpriteSheetData::parseRect(std::string_view text, Rect& out) {
    Cursor c{text};
    float x = 0, y = 0, w = 0, h = 0;
    // The outer braces and middle comma are taken here, the inner groups by pair():
    // "{{2,3},{10,20}}" gives origin (2,3) and size 10×20.
    if (!c.take('{') || !c.pair(x, y) || !c.take(',') || !c.pair(w, h) || !c.take('}') || !c.done()) return false;
    if (w < 0 || h < 0) return false;
    out = Rect(x, y, w, h);
    return true;
}

// Linear search by exact name; aliases are not looked at. The pointer refers into `frames` and is
// invalid once that vector is changed or destroyed.
const FrameDef* SpriteSheetData::findFrame(std::string_view name) const {
    for (const FrameDef& f : frames)
        if (f.name == name) return &f;
    return nullptr;
}

std::string SpriteSheetData::texturePathFor(const std::string& sheetPath) const {
    size_t slash = sheetPath.find_last_of('/');
    if (!textureFileName.empty()) {
        // An absolute name, or a sheet path without a folder, needs no prefix. Otherwise
        // "ui/hud.plist" with "hud.png" gives "ui/hud.png".
        if (textureFileName[0] == '/' || slash == std::string::npos) return textureFileName;
        return sheetPath.substr(0, slash + 1) + textureFileName;
    }
    size_t dot = sheetPath.find_last_of('.');
    // A dot before the last slash belongs to a folder, not to an extension: "v1.2/hud" becomes
    // "v1.2/hud.png" instead of being cut to "v1.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return sheetPath + ".png";
    return sheetPath.substr(0, dot) + ".png";
}

ParseStatus SpriteSheetData::parse(const void* data, size_t size, SpriteSheetData& out, const char* sourceName) {
    if (!sourceName) sourceName = "<memory>";
    out = SpriteSheetData();
    Value root;
    std::vector<std::string> order;
    PlistReadOptions options;
    // Asks the reader to record the key order of the top-level "frames" dictionary, because the
    // map itself sorts its keys and would lose it.
    options.keyOrderPath = {"frames"};
    options.keyOrder = &order;
    ParseStatus s = PlistReader::read(data, size, root, sourceName, options);
    if (!s) {
        ENGINE_LOGE("sheet", "%s: not loaded", sourceName);
        return s;
    }
    return fromValue(root, out, sourceName, &order);
}

ParseStatus SpriteSheetData::fromValue(const Value& root, SpriteSheetData& out, const char* sourceName,
                                       const std::vector<std::string>* frameOrder) {
    if (!sourceName) sourceName = "<memory>";
    out = SpriteSheetData();
    if (root.type() != Value::Type::Map) return sheetFail(out, sourceName, "the document is not a dictionary");
    const ValueMap& top = root.asMap();
    const Value& meta = valueAt(top, "metadata");
    // Everything is built in this local and moved to `out` at the end, so an early return never
    // exposes a half-read sheet.
    SpriteSheetData sheet;
    if (!meta.isNull()) {
        if (meta.type() != Value::Type::Map) return sheetFail(out, sourceName, "'metadata' is not a dictionary");
        sheet.hasMetadata = true;
        const ValueMap& m = meta.asMap();
        const Value& format = valueAt(m, "format");
        if (!format.isNull()) {
            double f = 0;
            // Requires a whole number from 0 to 1000, which also keeps the cast to int in range.
            // 2.0 is accepted as 2, while 2.5 or -1 rejects the sheet; a missing key leaves format
            // 0.
            if (!readNumber(format, f) || f != std::floor(f) || f < 0 || f > 1000)
                return sheetFail(out, sourceName, "bad 'format' \"" + format.asString() + "\"");
            sheet.format = static_cast<int>(f);
        }
        for (auto [key, field] : {std::pair<const char*, std::string*>{"textureFileName", &sheet.textureFileName},
                                  {"realTextureFileName", &sheet.realTextureFileName}}) {
            const Value& v = valueAt(m, key);
            if (v.isNull()) continue;
            if (v.type() != Value::Type::String) return sheetFail(out, sourceName, std::string("'") + key + "' is not a string");
            *field = v.asString();
        }
        const Value& size = valueAt(m, "size");
        // The type test comes first so that only strings reach parseSize. A missing size is
        // allowed and leaves (0,0), which turns off the texture bounds check in readFrame.
        if (!size.isNull() && (size.type() != Value::Type::String || !parseSize(size.asString(), sheet.textureSize)))
            return sheetFail(out, sourceName, "bad 'size' \"" + size.asString() + "\"");
    }
    const Value& frames = valueAt(top, "frames");
    if (frames.isNull()) return sheetFail(out, sourceName, "no 'frames' dictionary");
    if (frames.type() != Value::Type::Map) return sheetFail(out, sourceName, "'frames' is not a dictionary");
    if (!sheet.formatKnown())
        ENGINE_LOGW("sheet", "%s: format %d is newer than %d; frames read with the format-%d keys", sourceName,
                    sheet.format, kNewestFormat, kNewestFormat);

    const ValueMap& entries = frames.asMap();
    // Iterators into the map avoid copying names and entries; they stay valid because `root` is
    // not modified here.
    std::vector<ValueMap::const_iterator> names;
    names.reserve(entries.size());
    // The given order is used only if it has as many names as there are entries and every name is
    // found. The names in it must be distinct, since these are the only checks.
    bool orderUsable = frameOrder && frameOrder->size() == entries.size();
    if (orderUsable) {
        for (const std::string& n : *frameOrder) {
            auto it = entries.find(n);
            if (it == entries.end()) {
                orderUsable = false;
                break;
            }
            names.push_back(it);
        }
    }
    if (!orderUsable) {
        // Drops what a failed match left behind before falling back to map order. With entries a
        // and b and the order {a, x}, a was already pushed and would otherwise appear twice.
        names.clear();
        for (auto it = entries.begin(); it != entries.end(); ++it) names.push_back(it);
    }
    sheet.frames.reserve(entries.size());
    for (ValueMap::const_iterator entry : names) {
        // A fresh record for each entry, so fields or aliases left by a rejected frame cannot leak
        // into the next one.
        FrameDef f;
        std::string error;
        if (readFrame(sheet.format, entry->first, entry->second, sheet.textureSize, f, error)) {
            sheet.frames.push_back(std::move(f));
        } else {
            ENGINE_LOGE("sheet", "%s: frame '%s' skipped: %s", sourceName, entry->first.c_str(), error.c_str());
            // Comes after the log line, which still needs the text that is moved here.
            sheet.frameErrors.push_back({entry->first, std::move(error)});
        }
    }
    if (!sheet.frameErrors.empty())
        ENGINE_LOGW("sheet", "%s: %zu of %zu frames skipped", sourceName, sheet.frameErrors.size(), entries.size());
    // Success does not promise frames: if every entry was bad, `frames` is empty and `frameErrors`
    // lists them all.
    out = std::move(sheet);
    return ParseStatus::success();
}

}  // namespace engine
