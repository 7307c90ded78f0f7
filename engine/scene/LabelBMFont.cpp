/*
 * Shows text as quads cut from the page textures of a bitmap font. initWithString finds or loads
 * the shared font, and relayout turns the text into glyph placements, reusing kept ones for short
 * texts. draw then works in two steps: quads in the node's own space are built once per layout,
 * and the transform and colour are applied to them on each draw. Any change to text, width or
 * alignment must pass through relayout, which marks those quads stale.
 */
#include "engine/scene/LabelBMFont.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <unordered_map>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/formats/BMFontData.h"
#include "engine/render/ResourceFiles.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

struct LabelBMFont::Font {
    BMFontData data;
    std::vector<RefPtr<Texture2D>> pages;
    // Layouts of short texts (digits, counters) already made with this font, by text and
    // options: labels that show the same few strings again and again do not lay them out again.
    // The key is plain bytes, so that looking one up allocates nothing.
    struct LayoutKey {
        // Not null-terminated when all 8 bytes are used; size tells the real length and also keeps
        // texts apart that differ only by trailing zero bytes.
        char text[8];
        uint32_t size;
        float widthLimit, offsetX, offsetY;
        int alignment;
        // Compares raw bytes, so a key must be zeroed in full before its fields are set, or
        // leftover padding would make equal keys differ.
        bool operator==(const LayoutKey& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
    };
    struct LayoutKeyHash {
        size_t operator()(const LayoutKey& k) const {
            uint64_t h = 1469598103934665603ull;  // FNV-1a over the key's bytes
            const auto* b = reinterpret_cast<const unsigned char*>(&k);
            for (size_t i = 0; i < sizeof k; ++i) h = (h ^ b[i]) * 1099511628211ull;
            return static_cast<size_t>(h);
        }
    };
    // Mutable because labels share the font as const yet add layouts to it. The font file is not
    // part of the key, as each font has its own map.
    mutable std::unordered_map<LayoutKey, std::shared_ptr<const TextLayout>, LayoutKeyHash> layouts;
};

namespace {

std::map<std::string, std::shared_ptr<const LabelBMFont::Font>>& fontCache() {
    static std::map<std::string, std::shared_ptr<const LabelBMFont::Font>> cache;
    return cache;
}

}  // namespace

// Labels hold their font by shared pointer, so those in use stay valid; only later loads read the
// files again.
void LabelBMFont::purgeCachedData() { fontCache().clear(); }

std::shared_ptr<const TextLayout> LabelBMFont::noLayout() {
    static const std::shared_ptr<const TextLayout> none = std::make_shared<const TextLayout>();
    return none;
}

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment, const Vec2& imageOffset) {
    auto* l = new LabelBMFont();
    if (!l->initWithString(text, fntFile, width, alignment, imageOffset)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

LabelBMFont::~LabelBMFont() = default;

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile, float width,
                                 TextAlignment alignment, const Vec2& imageOffset) {
    if (!Node::init()) return false;
    auto& cache = fontCache();
    auto it = cache.find(fntFile);
    if (it != cache.end()) {
        font_ = it->second;
    } else {
        std::vector<uint8_t> bytes;
        std::string full;
        if (!readResourceFile(fntFile, bytes, &full)) {
            ENGINE_LOGE("fnt", "cannot read font %s", fntFile.c_str());
            return false;
        }
        auto font = std::make_shared<Font>();
        ParseStatus st = BMFontData::parse(bytes.data(), bytes.size(), font->data, fntFile.c_str());
        if (!st) {
            ENGINE_LOGE("fnt", "font %s: %s", fntFile.c_str(), st.error.c_str());
            return false;
        }
        // Pages are stored in the order of the file, because a glyph's page number is an index
        // into this list. One page that fails gives up the whole font.
        for (size_t p = 0; p < font->data.pages().size(); ++p) {
            // Page names come from inside the file: they may not lead out of the resources.
            std::string page = FileUtils::getInstance()->resolveReferencedName(full, font->data.pages()[p]);
            Texture2D* t = page.empty() ? nullptr : TextureCache::getInstance()->addImage(page);
            if (!t) {
                ENGINE_LOGE("fnt", "font %s: cannot load page %s", fntFile.c_str(), font->data.pages()[p].c_str());
                return false;
            }
            font->pages.emplace_back(t);
        }
        font_ = font;
        // Reached only with every page loaded, so a font that failed is not remembered here and
        // the next label tries it again.
        cache[fntFile] = font_;
    }
    fntFile_ = fntFile;
    text_ = text;
    width_ = width;
    alignment_ = alignment;
    imageOffset_ = imageOffset;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Comes last, since it reads the font and the values stored above.
    relayout();
    return true;
}

void LabelBMFont::relayout() {
    if (!font_) return;
    BMFontLayoutOptions o;
    o.widthLimit = width_;
    o.alignment = alignment_;
    o.imageOffset = imageOffset_;
    localValid_ = false;
    constexpr size_t kShortText = 8, kKeptLayouts = 512;
    // The limit counts bytes, not characters: two Chinese characters of 3 bytes each fit, three
    // make 9 and are laid out anew each time.
    if (text_.size() > kShortText) {
        layout_ = std::make_shared<const TextLayout>(BMFontLayout::layout(font_->data, text_, o, fntFile_.c_str()));
        setContentSize(layout_->size);
        return;
    }
    Font::LayoutKey key;
    std::memset(&key, 0, sizeof key);  // padding included: keys compare and hash as bytes
    std::memcpy(key.text, text_.data(), text_.size());
    key.size = static_cast<uint32_t>(text_.size());
    key.widthLimit = o.widthLimit;
    key.offsetX = o.imageOffset.x;
    key.offsetY = o.imageOffset.y;
    key.alignment = static_cast<int>(alignment_);
    auto& kept = font_->layouts;
    auto it = kept.find(key);
    if (it != kept.end()) {
        layout_ = it->second;
    } else {
        layout_ = std::make_shared<const TextLayout>(BMFontLayout::layout(font_->data, text_, o, fntFile_.c_str()));
        // When 512 layouts are kept, all are dropped before the new one goes in. Labels still
        // showing one hold it through layout_.
        if (kept.size() >= kKeptLayouts) kept.clear();
        kept.emplace(key, layout_);
    }
    setContentSize(layout_->size);
}

void LabelBMFont::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void LabelBMFont::setWidth(float width) {
    width_ = width;
    relayout();
}

void LabelBMFont::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    relayout();
}

// Needs a font and a layout, which draw makes sure of. Vertices are grouped by page, and pageEnds_
// holds the running vertex count after each page: 3 glyphs on the first and 2 on the second give
// 12 and 20. A page without glyphs repeats the previous end.
void LabelBMFont::buildLocalQuads() {
    local_.clear();
    pageEnds_.clear();
    for (size_t page = 0; page < font_->pages.size(); ++page) {
        Texture2D* tex = font_->pages[page].get();
        const float tw = static_cast<float>(tex->getPixelsWide()), th = static_cast<float>(tex->getPixelsHigh());
        for (const GlyphPlacement& g : layout_->glyphs) {
            // Glyphs without area, such as a space may be, give no quad.
            if (static_cast<size_t>(g.page) != page || g.quad.size.width <= 0 || g.quad.size.height <= 0) continue;
            const Rect& q = g.quad;
            const Rect& t = g.textureRect;
            // Pixels become fractions of the page: a glyph from x 64 to 96 on a page 256 wide gets
            // u 0.25 to 0.375.
            float u0 = t.minX() / tw, u1 = t.maxX() / tw, v0 = t.minY() / th, v1 = t.maxY() / th;
            Vertex v[4];
            // The quad's lower y takes the larger v, because y grows upwards in the node and
            // downwards in the picture.
            v[0].pos = Vec2(q.minX(), q.minY()); v[0].u = u0; v[0].v = v1;
            v[1].pos = Vec2(q.maxX(), q.minY()); v[1].u = u1; v[1].v = v1;
            v[2].pos = Vec2(q.minX(), q.maxY()); v[2].u = u0; v[2].v = v0;
            v[3].pos = Vec2(q.maxX(), q.maxY()); v[3].u = u1; v[3].v = v0;
            local_.insert(local_.end(), v, v + 4);
        }
        pageEnds_.push_back(local_.size());
    }
    localValid_ = true;
}

void LabelBMFont::draw(Renderer& renderer, const AffineTransform& m) {
    if (!font_ || layout_->glyphs.empty() || displayedOpacity_ == 0) return;
    if (!localValid_) buildLocalQuads();
    // A renderer that does not read vertices gets a null pointer and the quad count, which saves
    // transforming them.
    const bool placed = renderer.readsVertices();
    Color4B c(displayedColor_, displayedOpacity_);
    // Scales the colour by opacity to match premultiplied blending: red 200 at opacity 128 becomes
    // 100.
    if (opacityModifyRGB_) {
        c.r = static_cast<uint8_t>(c.r * displayedOpacity_ / 255);
        c.g = static_cast<uint8_t>(c.g * displayedOpacity_ / 255);
        c.b = static_cast<uint8_t>(c.b * displayedOpacity_ / 255);
    }
    if (placed) vertices_.resize(local_.size());
    // local_ itself stays untransformed, so a moved or recoloured label needs no new quads.
    for (size_t i = 0; placed && i < local_.size(); ++i) {
        vertices_[i].pos = m.apply(local_[i].pos);
        vertices_[i].u = local_[i].u;
        vertices_[i].v = local_[i].v;
        vertices_[i].color = c;
    }
    // One batch per page, in page order.
    size_t begin = 0;
    // Each batch spans from the previous page's end to its own, four vertices to a quad: ends 12
    // and 20 give 3 quads, then 2. Pages without any are skipped.
    for (size_t page = 0; page < pageEnds_.size(); ++page) {
        const size_t end = pageEnds_[page];
        if (end > begin) {
            Texture2D* tex = font_->pages[page].get();
            renderer.drawQuads(tex, placed ? vertices_.data() + begin : nullptr, (end - begin) / 4,
                               tex->hasPremultipliedAlpha() ? blend_ : BlendFunc::kAlphaNonPremultiplied,
                               ProgramKind::PositionTextureColor, this);
        }
        begin = end;
    }
}

void LabelBMFont::writeTreeFields(JsonWriter& out) const { out.key("text").value(text_); }

}  // namespace engine
