/*
 * Text .fnt input is read in one pass, line by line, into glyph, kerning and page tables that are
 * then looked up by code point or page id. LineParser splits a line into a tag and fields and
 * converts the values, Required tracks which mandatory keys turned up, and parse() dispatches on
 * the tag. The common line has to precede page and char lines, since it supplies the page count
 * and size they are checked against. Everything is built in a local font and moved to the caller's
 * object only after the final checks, so a failure leaves that object empty.
 */
#include "engine/io/formats/BMFontData.h"

#include <charconv>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Checked before the page tables are allocated, so a huge pages= value cannot request a huge
// allocation.
constexpr int kMaxPages = 256;
constexpr int kMaxTextureSide = 16384;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Both views point into the text given to parse(), so a Field is usable only while that buffer
// lives; values that are kept get copied into strings.
struct Field {
    std::string_view key;
    std::string_view value;
};

// The converters return false after recording a message in the caller's string, which lets parse()
// test one bool per field and then report the text together with the line number.
class LineParser {
public:
    explicit LineParser(std::string& error) : error_(error) {}

    // Splits "tag key=value key="quoted value" ..." into the tag and its fields.
    bool split(std::string_view text, std::string_view& tag, std::vector<Field>& fields) {
        // A single index walks the line. For `char id=65` the tag is "char" and the one field is
        // id with value "65". A blank line yields an empty tag and no fields, and still returns
        // true.
        size_t i = 0;
        auto skip = [&] {
            while (i < text.size() && isBlank(text[i])) ++i;
        };
        skip();
        size_t start = i;
        while (i < text.size() && !isBlank(text[i])) ++i;
        tag = text.substr(start, i - start);
        fields.clear();
        for (;;) {
            skip();
            if (i >= text.size()) return true;
            size_t keyStart = i;
            while (i < text.size() && !isBlank(text[i]) && text[i] != '=') ++i;
            std::string_view key = text.substr(keyStart, i - keyStart);
            // The '=' must directly follow the key, so "x =5" is refused: the key ends at the
            // blank, and the blank is not '='.
            if (i >= text.size() || text[i] != '=')
                return fail("expected key=value, found '" + std::string(key) + "'");
            if (key.empty()) return fail("'=' without a key");
            ++i;
            std::string_view value;
            if (i < text.size() && text[i] == '"') {
                // The value runs to the next quote, with no escape sequences, so blanks and '='
                // may appear inside it but a quote cannot. The quotes themselves are dropped.
                size_t close = text.find('"', i + 1);
                if (close == std::string_view::npos) return fail("unterminated quote after " + std::string(key) + "=");
                value = text.substr(i + 1, close - i - 1);
                i = close + 1;
                if (i < text.size() && !isBlank(text[i])) return fail("text right after the quoted " + std::string(key));
            } else {
                size_t valueStart = i;
                while (i < text.size() && !isBlank(text[i])) ++i;
                value = text.substr(valueStart, i - valueStart);
            }
            fields.push_back({key, value});
        }
    }

    bool integer(const Field& f, int& out) {
        const char* b = f.value.data();
        const char* e = b + f.value.size();
        // from_chars takes a leading '-' but no '+', no blanks and no locale rules. Comparing
        // r.ptr with the end rejects trailing text such as "12px", and a number too large for int
        // comes back as an error code.
        auto r = std::from_chars(b, e, out);
        if (f.value.empty() || r.ec != std::errc() || r.ptr != e)
            return fail("bad number " + std::string(f.key) + "=" + std::string(f.value));
        return true;
    }
    bool flag(const Field& f, bool& out) {
        int v = 0;
        if (!integer(f, v)) return false;
        if (v != 0 && v != 1) return fail("bad flag " + std::string(f.key) + "=" + std::string(f.value));
        out = v == 1;
        return true;
    }
    bool list(const Field& f, int* out, int count) {
        std::string_view s = f.value;
        for (int k = 0; k < count; ++k) {
            // The last item takes the whole remainder, which is how surplus items are caught. With
            // count 4, "1,2,3,4,5" leaves "4,5" for the last one, the conversion stops at the
            // comma and the list fails. With "1,2" the second search finds no comma and fails too.
            size_t comma = k + 1 < count ? s.find(',') : s.size();
            if (comma == std::string_view::npos) return fail("bad list " + std::string(f.key) + "=" + std::string(f.value));
            std::string_view part = s.substr(0, comma);
            auto r = std::from_chars(part.data(), part.data() + part.size(), out[k]);
            if (part.empty() || r.ec != std::errc() || r.ptr != part.data() + part.size())
                return fail("bad list " + std::string(f.key) + "=" + std::string(f.value));
            s = k + 1 < count ? s.substr(comma + 1) : std::string_view();
        }
        return true;
    }
    bool fail(std::string message) {
        // The first message wins, so a later failure cannot hide the original cause.
        if (error_.empty()) error_ = std::move(message);
        return false;
    }

private:
    std::string& error_;
};

// Keys a line must carry, checked as they are read.
struct Required {
    std::vector<std::string_view> names;
    std::vector<bool> seen;
    // A fresh instance is made for each checked line. The names are views, so they must refer to
    // storage that outlives it, as the string literals passed here do.
    explicit Required(std::initializer_list<std::string_view> n) : names(n), seen(n.size(), false) {}
    void mark(std::string_view key) {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == key) seen[i] = true;
    }
    // The pointer refers into names and is valid only as long as this object; null means each
    // required key was seen.
    const std::string_view* missing() const {
        for (size_t i = 0; i < names.size(); ++i)
            if (!seen[i]) return &names[i];
        return nullptr;
    }
};

}  // namespace

// The pointer refers into the glyph table, so parsing into this object again or destroying it
// invalidates the result. Null means the font lacks the character.
const BMFontChar* BMFontData::findChar(char32_t id) const {
    auto it = chars_.find(id);
    return it == chars_.end() ? nullptr : &it->second;
}

int BMFontData::kerning(char32_t first, char32_t second) const {
    if (kernings_.empty()) return 0;
    // The key is ordered: the first character fills the upper 32 bits and the second the lower, so
    // the pair 65, 86 is a different entry from 86, 65. A pair without an entry adjusts nothing
    // and gives 0.
    auto it = kernings_.find(pairKey(first, second));
    return it == kernings_.end() ? 0 : it->second;
}

std::string BMFontData::pagePathFor(const std::string& fntPath, int page) const {
    if (page < 0 || static_cast<size_t>(page) >= pages_.size()) return {};
    const std::string& file = pages_[static_cast<size_t>(page)];
    size_t slash = fntPath.find_last_of('/');
    // For "fonts/a.fnt" and "a_0.png" the slash is at 5, so the prefix is "fonts/" and the result
    // "fonts/a_0.png". An absolute page name, or a font path without a folder, leaves the name as
    // written.
    if (file.empty() || file[0] == '/' || slash == std::string::npos) return file;
    return fntPath.substr(0, slash + 1) + file;
}

ParseStatus BMFontData::parse(const void* data, size_t size, BMFontData& out, const char* sourceName) {
    if (!sourceName) sourceName = "<memory>";
    out = BMFontData();
    // Null data counts as empty text whatever the size says, and then fails below for want of a
    // common line.
    std::string_view text(static_cast<const char*>(data), data ? size : 0);
    auto failAt = [&](int line, const std::string& message) {
        out = BMFontData();
        ENGINE_LOGE("fnt", "%s: line %d: %s", sourceName, line, message.c_str());
        return ParseStatus::failure(message, line);
    };
    // The format checks run before any line is split, so the other flavours get a clear message
    // rather than a confusing key=value error.
    if (text.size() >= 3 && text.substr(0, 3) == "BMF") return failAt(1, "binary .fnt files are not supported");
    // A UTF-8 byte order mark would otherwise stick to the first tag, and "info" would not be
    // recognised.
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    {
        size_t first = text.find_first_not_of(" \t\r\n");
        if (first != std::string_view::npos && text[first] == '<') return failAt(1, "XML .fnt files are not supported");
    }

    BMFontData font;
    bool haveCommon = false;
    bool haveInfo = false;
    std::vector<bool> pageSeen;
    std::vector<int> pageLine;
    std::vector<Field> fields;
    int lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t eol = text.find('\n', pos);
        // The last line may lack a newline: the view then runs to the end and pos becomes
        // text.size(), which ends the loop. Stripping '\r' below keeps it out of the last value on
        // lines ending in CRLF.
        std::string_view line = text.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        pos = eol == std::string_view::npos ? text.size() : eol + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.find('\0') != std::string_view::npos) return failAt(lineNo, "NUL byte in a text .fnt");

        // The parser holds a reference to this string, so both are created anew for each line and
        // no message carries over.
        std::string error;
        LineParser lp(error);
        std::string_view tag;
        if (!lp.split(line, tag, fields)) return failAt(lineNo, error);
        if (tag.empty()) continue;

        if (tag == "info") {
            if (haveInfo) return failAt(lineNo, "second info line");
            haveInfo = true;
            BMFontInfo& in = font.info_;
            for (const Field& f : fields) {
                // A key that matches no branch leaves ok true and is thereby ignored. The same
                // pattern serves the common, char and kerning lines.
                bool ok = true;
                if (f.key == "face") in.face = std::string(f.value);
                else if (f.key == "charset") in.charset = std::string(f.value);
                else if (f.key == "size") ok = lp.integer(f, in.size);
                else if (f.key == "bold") ok = lp.flag(f, in.bold);
                else if (f.key == "italic") ok = lp.flag(f, in.italic);
                else if (f.key == "unicode") ok = lp.flag(f, in.unicode);
                else if (f.key == "stretchH") ok = lp.integer(f, in.stretchH);
                else if (f.key == "smooth") ok = lp.flag(f, in.smooth);
                else if (f.key == "aa") ok = lp.integer(f, in.aa);
                else if (f.key == "padding") ok = lp.list(f, in.padding, 4);
                else if (f.key == "spacing") ok = lp.list(f, in.spacing, 2);
                else if (f.key == "outline") ok = lp.integer(f, in.outline);
                if (!ok) return failAt(lineNo, error);
            }
        } else if (tag == "common") {
            if (haveCommon) return failAt(lineNo, "second common line");
            haveCommon = true;
            BMFontCommon& c = font.common_;
            // The pages key is not required; without it the count stays at its default of 1, and
            // that page still needs its own page line.
            Required req{"lineHeight", "base", "scaleW", "scaleH"};
            for (const Field& f : fields) {
                bool ok = true;
                req.mark(f.key);
                if (f.key == "lineHeight") ok = lp.integer(f, c.lineHeight);
                else if (f.key == "base") ok = lp.integer(f, c.base);
                else if (f.key == "scaleW") ok = lp.integer(f, c.scaleW);
                else if (f.key == "scaleH") ok = lp.integer(f, c.scaleH);
                else if (f.key == "pages") ok = lp.integer(f, c.pages);
                else if (f.key == "packed") ok = lp.flag(f, c.packed);
                if (!ok) return failAt(lineNo, error);
            }
            if (const std::string_view* m = req.missing()) return failAt(lineNo, "common line without " + std::string(*m));
            if (c.lineHeight <= 0) return failAt(lineNo, "lineHeight must be positive");
            if (c.scaleW <= 0 || c.scaleH <= 0 || c.scaleW > kMaxTextureSide || c.scaleH > kMaxTextureSide)
                return failAt(lineNo, "bad page size " + std::to_string(c.scaleW) + "x" + std::to_string(c.scaleH));
            if (c.pages < 1 || c.pages > kMaxPages) return failAt(lineNo, "bad page count " + std::to_string(c.pages));
            // Sizing both tables here lets page lines arrive in any order and be stored by id.
            font.pages_.assign(static_cast<size_t>(c.pages), std::string());
            pageSeen.assign(static_cast<size_t>(c.pages), false);
        } else if (tag == "page") {
            if (!haveCommon) return failAt(lineNo, "page line before the common line");
            int id = -1;
            bool haveId = false, haveFile = false;
            std::string file;
            for (const Field& f : fields) {
                if (f.key == "id") {
                    if (!lp.integer(f, id)) return failAt(lineNo, error);
                    haveId = true;
                } else if (f.key == "file") {
                    file = std::string(f.value);
                    haveFile = true;
                }
            }
            if (!haveId) return failAt(lineNo, "page line without id");
            if (!haveFile || file.empty()) return failAt(lineNo, "page " + std::to_string(id) + " has no file name");
            // This range check must come before the id is used as an index into pageSeen and
            // pages_.
            if (id < 0 || id >= font.common_.pages)
                return failAt(lineNo, "page id " + std::to_string(id) + " outside 0.." + std::to_string(font.common_.pages - 1));
            if (pageSeen[static_cast<size_t>(id)]) return failAt(lineNo, "page " + std::to_string(id) + " given twice");
            pageSeen[static_cast<size_t>(id)] = true;
            font.pages_[static_cast<size_t>(id)] = std::move(file);
        } else if (tag == "chars") {
            for (const Field& f : fields)
                if (f.key == "count" && !lp.integer(f, font.declaredChars_)) return failAt(lineNo, error);
        } else if (tag == "char") {
            if (!haveCommon) return failAt(lineNo, "char line before the common line");
            // Page and channel are optional, so a char line that omits them keeps the defaults,
            // page 0 and channel 15.
            BMFontChar ch;
            int id = -1, x = 0, y = 0, w = 0, h = 0;
            Required req{"id", "x", "y", "width", "height", "xoffset", "yoffset", "xadvance"};
            for (const Field& f : fields) {
                bool ok = true;
                req.mark(f.key);
                if (f.key == "id") ok = lp.integer(f, id);
                else if (f.key == "x") ok = lp.integer(f, x);
                else if (f.key == "y") ok = lp.integer(f, y);
                else if (f.key == "width") ok = lp.integer(f, w);
                else if (f.key == "height") ok = lp.integer(f, h);
                else if (f.key == "xoffset") ok = lp.integer(f, ch.xOffset);
                else if (f.key == "yoffset") ok = lp.integer(f, ch.yOffset);
                else if (f.key == "xadvance") ok = lp.integer(f, ch.xAdvance);
                else if (f.key == "page") ok = lp.integer(f, ch.page);
                else if (f.key == "chnl") ok = lp.integer(f, ch.channel);
                if (!ok) return failAt(lineNo, error);
            }
            if (const std::string_view* m = req.missing()) return failAt(lineNo, "char line without " + std::string(*m));
            if (id < 0 || id > 0x10FFFF) return failAt(lineNo, "char id " + std::to_string(id) + " is not a code point");
            if (ch.page < 0 || ch.page >= font.common_.pages)
                return failAt(lineNo, "char " + std::to_string(id) + " on page " + std::to_string(ch.page) + ", which does not exist");
            // The size is subtracted from the page side instead of added to x, because x + w could
            // overflow int for extreme input; the earlier tests have already ruled out a negative
            // w or h. On a 256 wide page a 20 wide glyph fits at x = 236 but not at 237.
            // Zero-sized glyphs, such as a space, pass.
            if (x < 0 || y < 0 || w < 0 || h < 0 || x > font.common_.scaleW - w || y > font.common_.scaleH - h)
                return failAt(lineNo, "char " + std::to_string(id) + " lies outside its page");
            ch.id = static_cast<char32_t>(id);
            // The coordinates are at most 16384 by now, which a float holds exactly.
            ch.rect = Rect(float(x), float(y), float(w), float(h));
            // emplace does not overwrite, so a repeated id is reported through its second result.
            if (!font.chars_.emplace(ch.id, ch).second) return failAt(lineNo, "char " + std::to_string(id) + " given twice");
        } else if (tag == "kernings") {
            // Only announces a count.
        } else if (tag == "kerning") {
            int first = -1, second = -1, amount = 0;
            Required req{"first", "second", "amount"};
            for (const Field& f : fields) {
                bool ok = true;
                req.mark(f.key);
                if (f.key == "first") ok = lp.integer(f, first);
                else if (f.key == "second") ok = lp.integer(f, second);
                else if (f.key == "amount") ok = lp.integer(f, amount);
                if (!ok) return failAt(lineNo, error);
            }
            if (const std::string_view* m = req.missing()) return failAt(lineNo, "kerning line without " + std::string(*m));
            // The range check also makes the casts sound: a negative number would turn into a huge
            // char32_t and end up under a meaningless key. The characters need not have glyphs in
            // the font.
            if (first < 0 || first > 0x10FFFF || second < 0 || second > 0x10FFFF)
                return failAt(lineNo, "kerning pair is not two code points");
            // Assignment lets the last line win when a pair is repeated, unlike a repeated glyph,
            // which is an error.
            font.kernings_[pairKey(static_cast<char32_t>(first), static_cast<char32_t>(second))] = amount;
        }
        // Other tags belong to other generators; they carry nothing the label needs.
    }
    if (!haveCommon) return failAt(lineNo, "no common line (empty or truncated file)");
    // This has to wait until the whole text is read, since page lines may come after the glyphs
    // that use them.
    for (size_t i = 0; i < pageSeen.size(); ++i)
        if (!pageSeen[i]) return failAt(lineNo, "page " + std::to_string(i) + " has no page line");
    // A wrong count only draws a warning, as the glyphs themselves have been checked. The value is
    // -1 when no count was announced, which skips the comparison.
    if (font.declaredChars_ >= 0 && static_cast<size_t>(font.declaredChars_) != font.chars_.size())
        ENGINE_LOGW("fnt", "%s: announces %d chars but holds %zu", sourceName, font.declaredChars_, font.chars_.size());
    // The set of characters already reported missing starts out empty in the new font, so after a
    // reload each gap can be reported once more.
    out = std::move(font);
    return ParseStatus::success();
}

}  // namespace engine
