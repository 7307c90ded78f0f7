/*
 * Rasterises a string with stb_truetype into a texture of the label's own and shows it as a
 * sprite. initWithString and the setters store their values and then call render, which picks a
 * font per character, breaks and measures lines, paints coverage into an 8-bit buffer and turns
 * that into the RGBA texture. Parsed fonts sit in one process-wide map; render holds shared
 * pointers to those it uses, so its glyphs can point at them during the call. The map takes no
 * lock, so rendering and purging belong on one thread.
 */
#include "engine/scene/Label.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/io/formats/Utf8.h"
#include "engine/render/Image.h"
#include "engine/render/ResourceFiles.h"
#include "engine/render/Texture2D.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

namespace {

// A font's bytes: the file mapped read-only where it can be, so that only the tables and glyphs
// a text touches are in memory (the CJK font is 5 MB, a label uses a few KB of it); read whole
// otherwise. Font files are replaced by renaming when a package updates them, which leaves this
// mapping on the old file.
struct FontFile {
    ~FontFile() {
        if (mapped) ::munmap(mapped, size);
    }
    const uint8_t* data() const { return mapped ? static_cast<const uint8_t*>(mapped) : bytes.data(); }
    bool load(const std::string& name) {
        std::string path = resolveResourcePath(name);
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st;
            // A zero-length file cannot be mapped, so it goes to the reading path below, where
            // empty bytes count as failure. The mapping outlives the descriptor, which is closed
            // either way.
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
                void* m = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
                if (m != MAP_FAILED) {
                    mapped = m;
                    size = static_cast<size_t>(st.st_size);
                }
            }
            ::close(fd);
        }
        if (!mapped && (!readResourceFile(name, bytes) || bytes.empty())) return false;
        // Offset of the first face: a .ttc holds several, a plain .ttf starts at 0. A negative
        // offset means the bytes are no font stb_truetype knows.
        int offset = stbtt_GetFontOffsetForIndex(data(), 0);
        return offset >= 0 && stbtt_InitFont(&info, data(), offset);
    }
    void* mapped = nullptr;
    // Length of the mapping, needed to unmap it; stays 0 when the font was read into bytes
    // instead.
    size_t size = 0;
    std::vector<uint8_t> bytes;
    // Points into data() rather than owning a copy, so the bytes must neither move nor go away
    // while this is in use. Instances are therefore shared by pointer and not copied.
    stbtt_fontinfo info{};
};

std::map<std::string, std::shared_ptr<FontFile>>& fontFiles() {
    static std::map<std::string, std::shared_ptr<FontFile>> files;
    return files;
}

// A null entry in the map means the font failed before: it is returned as it stands, without
// touching the disk, until purgeCachedData empties the map.
std::shared_ptr<FontFile> loadFont(const std::string& path) {
    auto& files = fontFiles();
    auto it = files.find(path);
    if (it != files.end()) return it->second;
    auto f = std::make_shared<FontFile>();
    std::shared_ptr<FontFile> result;
    if (f->load(path)) result = f;
    if (!result) ENGINE_LOGW("label", "cannot read font %s", path.c_str());
    files[path] = result;  // remembered either way, so a missing font is reported once
    return result;
}

bool isFontFileName(const std::string& name) {
    auto ends = [&](const char* ext) {
        size_t n = std::char_traits<char>::length(ext);
        return name.size() > n && name.compare(name.size() - n, n, ext) == 0;
    };
    return ends(".ttf") || ends(".ttc") || ends(".otf") || ends(".TTF");
}

bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x3000 && c <= 0x303F);
}

// One placed character of a line. The font pointer is borrowed from the shared pointers in render,
// so a Glyph must not outlive that call. index 0 is the font's missing-glyph box; advance is
// already scaled to pixels.
struct Glyph {
    FontFile* font;
    int index;
    float scale;
    float advance;
    char32_t cp;
};

}  // namespace

// Labels keep no font between renderings, so the textures they show are unaffected; the next
// render loads its fonts afresh, including ones that had failed.
void Label::purgeCachedData() { fontFiles().clear(); }

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                     TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* l = new Label();
    if (!l->initWithString(text, fontName, fontSize, dimensions, hAlign, vAlign)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool Label::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!Sprite::init()) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize > 0 ? fontSize : 12;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    return render();
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setFontSize(float size) {
    // A size of zero or less keeps the current one, whereas initWithString replaces it with 12.
    fontSize_ = size > 0 ? size : fontSize_;
    render();
}

void Label::setDimensions(const Size& d) {
    dimensions_ = d;
    render();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    hAlign_ = a;
    render();
}

void Label::setVerticalAlignment(TextVAlignment a) {
    vAlign_ = a;
    render();
}

// Does the whole job anew on each call. The sprite's texture is replaced only at the very end, so
// a false return leaves the previous picture in place.
bool Label::render() {
    std::shared_ptr<FontFile> primary;
    if (isFontFileName(fontName_)) primary = loadFont(fontName_);
    if (!primary) primary = loadFont(kDefaultFontPath);
    // The fallback (the CJK font, several MB) is read only once a text needs a character the
    // primary font lacks.
    std::shared_ptr<FontFile> fallback;
    bool fallbackRead = false;
    auto fallbackFont = [&fallback, &fallbackRead]() {
        if (!fallbackRead) {
            fallbackRead = true;
            fallback = loadFont(kFallbackFontPath);
        }
        return fallback;
    };
    if (!primary) primary = fallbackFont();
    if (!primary) {
        ENGINE_LOGE("label", "no font for \"%s\"", text_.c_str());
        return false;
    }
    const float px = fontSize_;
    // This scale makes ascent minus descent px high. Descent is negative below the baseline, so
    // subtracting it adds. With ascent 1900, descent -500 and gap 50 at 24 px, the scale is 0.01,
    // asc is 19 and lineHeight is 24.5 rounded up to 25.
    const float pScale = stbtt_ScaleForPixelHeight(&primary->info, px);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&primary->info, &ascent, &descent, &gap);
    const float asc = static_cast<float>(ascent) * pScale;
    const float lineHeight = std::ceil(static_cast<float>(ascent - descent + gap) * pScale);

    // Shape: pick a font per character, then break lines.
    std::u32string cps = decodeUtf8(text_);
    missingGlyphs_ = 0;
    // lines and widths run in parallel and must grow together. Both start with one entry, so an
    // empty text still gets the height of one line.
    std::vector<std::vector<Glyph>> lines(1);
    const float maxWidth = dimensions_.width > 0 ? dimensions_.width : 0;
    std::vector<float> widths(1, 0.0f);
    for (char32_t cp : cps) {
        // Dropped, so that "\r\n" counts as a single break.
        if (cp == '\r') continue;
        if (cp == '\n') {
            lines.emplace_back();
            widths.push_back(0);
            continue;
        }
        FontFile* f = primary.get();
        int idx = stbtt_FindGlyphIndex(&f->info, static_cast<int>(cp));
        // Index 0 means the font lacks the character. Calling fallbackFont() here is what fills
        // fallback, so it has to come before the comparison; when the fallback already serves as
        // primary, a second search would find nothing new.
        if (idx == 0 && fallbackFont() && fallback != primary) {
            int alt = stbtt_FindGlyphIndex(&fallback->info, static_cast<int>(cp));
            if (alt != 0) {
                f = fallback.get();
                idx = alt;
            }
        }
        if (idx == 0 && cp != ' ') ++missingGlyphs_;
        float scale = f == primary.get() ? pScale : stbtt_ScaleForPixelHeight(&f->info, px);
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&f->info, idx, &adv, &lsb);
        Glyph g{f, idx, scale, static_cast<float>(adv) * scale, cp};
        auto& line = lines.back();
        // A space does not start a new line itself; the next character that fails to fit does.
        // Requiring a non-empty line lets a character wider than the box stand alone instead of
        // leaving an empty line before it.
        if (maxWidth > 0 && widths.back() + g.advance > maxWidth && !line.empty() && cp != ' ') {
            // Break at the last space, or before this character when no space helps.
            size_t cut = line.size();
            // A CJK character can start the new line itself. For others the search runs backwards
            // for the nearest space (cut at it) or CJK character (cut after it); if there is none,
            // cut stays at the line's end and the word is split.
            if (!breaksAnywhere(cp)) {
                for (size_t i = line.size(); i-- > 0;) {
                    if (line[i].cp == ' ') {
                        cut = i;
                        break;
                    }
                    if (breaksAnywhere(line[i].cp)) {
                        cut = i + 1;
                        break;
                    }
                }
            }
            // Takes the part after the cut, without the space at it, before resize discards it.
            // For "ab cd" when an 'e' no longer fits, cut is 2, rest is "cd", the old line keeps
            // "ab", and the 'e' then makes "cde".
            std::vector<Glyph> rest(line.begin() + static_cast<long>(std::min(cut + (cut < line.size() && line[cut].cp == ' ' ? 1 : 0), line.size())), line.end());
            line.resize(cut);
            while (!line.empty() && line.back().cp == ' ') line.pop_back();
            // The width has to be stored before the push_back below, which may move the lines and
            // leave the reference dangling.
            float w = 0;
            for (auto& x : line) w += x.advance;
            widths.back() = w;
            lines.push_back(std::move(rest));
            float rw = 0;
            for (auto& x : lines.back()) rw += x.advance;
            widths.push_back(rw);
        }
        // Uses lines.back() and not the reference above, since a break may have added a new last
        // line.
        lines.back().push_back(g);
        widths.back() += g.advance;
    }
    float textW = 0;
    for (float w : widths) textW = std::max(textW, w);
    const float textH = lineHeight * static_cast<float>(lines.size());
    // A given box side wins over the measured text, and each side is at least one pixel. A text
    // 40.2 wide without a box gets 41.
    const int texW = std::max(1, static_cast<int>(std::ceil(dimensions_.width > 0 ? dimensions_.width : textW)));
    const int texH = std::max(1, static_cast<int>(std::ceil(dimensions_.height > 0 ? dimensions_.height : textH)));
    // Checked before the pixel buffer is allocated, which also bounds its size.
    if (texW > Texture2D::maxTextureSize() || texH > Texture2D::maxTextureSize()) {
        ENGINE_LOGE("label", "text \"%s\" needs %dx%d pixels, more than a texture holds", text_.c_str(), texW, texH);
        return false;
    }

    std::vector<uint8_t> alpha(static_cast<size_t>(texW) * static_cast<size_t>(texH), 0);
    float top = 0;
    // Negative when the text is taller than the box: 50 in 40 centred gives -5, and the rows
    // outside are clipped while painting.
    if (vAlign_ == TextVAlignment::Center) top = (static_cast<float>(texH) - textH) / 2;
    if (vAlign_ == TextVAlignment::Bottom) top = static_cast<float>(texH) - textH;
    std::vector<uint8_t> glyphBuf;
    for (size_t l = 0; l < lines.size(); ++l) {
        float x = 0;
        if (hAlign_ == TextHAlignment::Center) x = (static_cast<float>(texW) - widths[l]) / 2;
        if (hAlign_ == TextHAlignment::Right) x = static_cast<float>(texW) - widths[l];
        const float baseline = top + lineHeight * static_cast<float>(l) + asc;
        for (size_t i = 0; i < lines[l].size(); ++i) {
            const Glyph& g = lines[l][i];
            // Glyph indices mean something only within their own font, so kerning applies just to
            // neighbours from the same one.
            if (i > 0 && lines[l][i - 1].font == g.font) {
                x += static_cast<float>(stbtt_GetGlyphKernAdvance(&g.font->info, lines[l][i - 1].index, g.index)) * g.scale;
            }
            int x0, y0, x1, y1;
            // The fraction of the pen position goes to both the box and the bitmap call, which
            // must agree on it; the whole part goes into ox. floor keeps this right left of the
            // edge: x = -0.25 gives -1 and 0.75.
            float sx = x - std::floor(x);
            stbtt_GetGlyphBitmapBoxSubpixel(&g.font->info, g.index, g.scale, g.scale, sx, 0, &x0, &y0, &x1, &y1);
            int gw = x1 - x0, gh = y1 - y0;
            // Blank glyphs such as a space have an empty box and only move the pen.
            if (gw > 0 && gh > 0) {
                glyphBuf.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
                stbtt_MakeGlyphBitmapSubpixel(&g.font->info, glyphBuf.data(), gw, gh, gw, g.scale, g.scale, sx, 0,
                                              g.index);
                // x0 and y0 are offsets from the pen and the baseline with y pointing down, so y0
                // is negative for the part above the baseline.
                int ox = static_cast<int>(std::floor(x)) + x0, oy = static_cast<int>(std::lround(baseline)) + y0;
                for (int yy = 0; yy < gh; ++yy) {
                    int ty = oy + yy;
                    if (ty < 0 || ty >= texH) continue;
                    for (int xx = 0; xx < gw; ++xx) {
                        int tx = ox + xx;
                        if (tx < 0 || tx >= texW) continue;
                        uint8_t& d = alpha[static_cast<size_t>(ty) * static_cast<size_t>(texW) + static_cast<size_t>(tx)];
                        // The larger coverage wins where glyph boxes overlap, so a later glyph's
                        // empty corner does not erase its neighbour and sums cannot pass 255.
                        d = std::max(d, glyphBuf[static_cast<size_t>(yy) * static_cast<size_t>(gw) + static_cast<size_t>(xx)]);
                    }
                }
            }
            x += g.advance;
        }
    }
    Image img;
    img.width = texW;
    img.height = texH;
    img.rgba.resize(alpha.size() * 4);
    // Pixel i takes bytes 4i to 4i+3: pixel 3 has white in 12 to 14 and its coverage in 15.
    for (size_t i = 0; i < alpha.size(); ++i) {
        img.rgba[i * 4] = img.rgba[i * 4 + 1] = img.rgba[i * 4 + 2] = 255;
        img.rgba[i * 4 + 3] = alpha[i];
    }
    // Its own texture, at full precision whatever the default format: text edges need it.
    Texture2D* tex = Texture2D::createWithImage(img, PixelFormat::RGBA8888, true);
    if (!tex) return false;
    hasRect_ = false;
    setTexture(tex);
    // The new texture may differ in size from the last one, so the rectangle is set again to cover
    // all of it.
    setTextureRect(Rect(0, 0, static_cast<float>(texW), static_cast<float>(texH)));
    return true;
}

void Label::writeTreeFields(JsonWriter& out) const { out.key("text").value(text_); }

}  // namespace engine
