/*
 * Reads an XML property list in one forward pass and builds a Value tree from it.
 * PlistReader::read sets up a Parser over the caller's bytes; parseDocument checks the prologue
 * and the plist element, then parseValue, parseDict and parseArray recurse through the content,
 * with the small scanning methods moving one shared cursor. The first failure is recorded with its
 * position and every caller passes false upward, so parsing stops there. The tree is handed to the
 * caller only when the whole document was good. On request, the order of the keys of one chosen
 * dictionary is recorded as well.
 */
#include "engine/io/formats/PlistReader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/base/FloatChars.h"
#include "engine/base/Log.h"
#include "engine/io/formats/Base64.h"
#include "engine/io/formats/Utf8.h"

namespace engine {

namespace {

// Character classes by table: the reader spends most of its time asking these.
enum : uint8_t { kSpaceClass = 1, kNameStartClass = 2, kNameClass = 4 };
// Runs at compile time to fill kClasses. Bytes from 0x80 up count as name characters, so names
// with UTF-8 letters pass without being decoded.
constexpr std::array<uint8_t, 256> makeClasses() {
    std::array<uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        uint8_t v = 0;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') v |= kSpaceClass;
        bool start = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
        if (start) v |= kNameStartClass | kNameClass;
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') v |= kNameClass;
        t[static_cast<size_t>(c)] = v;
    }
    return t;
}
constexpr std::array<uint8_t, 256> kClasses = makeClasses();

// The cast matters: where char is signed, a byte such as 0xC3 would otherwise give a negative
// index.
inline uint8_t classOf(char c) { return kClasses[static_cast<unsigned char>(c)]; }
inline bool isSpace(char c) { return classOf(c) & kSpaceClass; }
inline bool isNameStart(char c) { return classOf(c) & kNameStartClass; }
inline bool isNameChar(char c) { return classOf(c) & kNameClass; }

// Returns a narrower view of the same characters, so the result lives only as long as the text
// behind `s`.
std::string_view trimSpace(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Short-name equality without a library call (these names are 3 to 7 bytes).
inline bool same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

enum class Kind { Plist, Dict, Array, Key, String, Integer, Real, True, False, Date, Data, Unknown };

// Sorts by length first, so a name is compared with five candidates at most. Names are
// case-sensitive: "Dict" is Unknown.
Kind kindOf(std::string_view name) {
    switch (name.size()) {
        case 3:
            if (same(name, "key")) return Kind::Key;
            break;
        case 4:
            if (same(name, "dict")) return Kind::Dict;
            if (same(name, "real")) return Kind::Real;
            if (same(name, "true")) return Kind::True;
            if (same(name, "date")) return Kind::Date;
            if (same(name, "data")) return Kind::Data;
            break;
        case 5:
            if (same(name, "plist")) return Kind::Plist;
            if (same(name, "array")) return Kind::Array;
            if (same(name, "false")) return Kind::False;
            break;
        case 6:
            if (same(name, "string")) return Kind::String;
            break;
        case 7:
            if (same(name, "integer")) return Kind::Integer;
            break;
        default: break;
    }
    return Kind::Unknown;
}

// `name` points into the input buffer and is not a copy; it stays usable because the buffer
// outlives the Parser.
struct StartTag {
    std::string_view name;
    bool selfClosing = false;
};

// Recursive-descent parser for one document, used once. p_ is the only read position: a method
// expects it at the place noted beside its declaration and, on success, leaves it just past what
// it consumed. On false the error is already recorded, so callers just return false.
class Parser {
public:
    // Neither the bytes nor the options are copied; both must stay alive while the Parser is in
    // use.
    Parser(const char* data, size_t size, const PlistReadOptions& options)
        : begin_(data), p_(data), end_(data + size), options_(options) {}

    bool parseDocument(Value& out);

    int errorLine() const {
        int line = 1;
        const char* stop = errorAt_ ? errorAt_ : p_;
        if (stop > end_) stop = end_;
        for (const char* q = begin_; q < stop; ++q)
            if (*q == '\n') ++line;
        return line;
    }
    const std::string& error() const { return error_; }

private:
    // The first error wins. `at` is given when the useful place is not the cursor, for instance
    // the start of a comment that never ends; without it the cursor position is taken.
    bool fail(std::string message, const char* at = nullptr) {
        if (error_.empty()) {
            error_ = std::move(message);
            errorAt_ = at ? at : p_;
        }
        return false;
    }
    bool atEnd() const { return p_ >= end_; }
    // N includes the literal's terminating zero, so "<!--" has N = 5 and compares 4 bytes. The
    // length test comes first, so nothing past end_ is read.
    template <size_t N>
    bool startsWith(const char (&s)[N]) const {
        constexpr size_t n = N - 1;
        if (static_cast<size_t>(end_ - p_) < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (p_[i] != s[i]) return false;
        return true;
    }
    void skipSpace() {
        while (p_ < end_ && isSpace(*p_)) ++p_;
    }

    bool skipComment();            // at "<!--"
    bool skipProcessingInstruction();  // at "<?"
    bool skipDoctype();            // at "<!DOCTYPE"
    // Skips whitespace, comments and processing instructions; stops at anything else.
    bool skipMisc();
    bool readName(std::string_view& name);
    bool readStartTag(StartTag& tag);  // at '<'
    bool readEndTag(std::string_view expected);  // at "</"
    bool readText(std::string& out, std::string_view element);  // character data up to and incl. the end tag
    bool readEntity(std::string& out);  // at '&'
    // `pathMatch` is the number of leading keyOrderPath entries that lead to this value, or -1
    // once the route has left that path.
    bool parseValue(Value& out, const StartTag& tag, int depth, int pathMatch);
    bool parseDict(Value& out, int depth, int pathMatch);
    bool parseArray(Value& out, int depth);
    bool parseInteger(std::string_view text, Value& out, const char* at);
    bool parseReal(std::string_view text, Value& out, const char* at);
    bool checkDate(std::string_view text, const char* at);

    const char* begin_;
    const char* p_;
    const char* end_;
    const PlistReadOptions& options_;
    std::string error_;
    // Null until the first failure.
    const char* errorAt_ = nullptr;
    // Set once the dictionary at keyOrderPath has been read, so that no later one is recorded.
    bool keyOrderDone_ = false;
};

// Searching starts after the four opening characters, so their dashes cannot serve as part of the
// end mark. As in XML, "--" may appear only as part of the closing mark.
bool Parser::skipComment() {
    const char* start = p_;
    p_ += 4;
    while (p_ + 3 <= end_) {
        if (p_[0] == '-' && p_[1] == '-') {
            if (p_[2] != '>') return fail("'--' inside a comment", p_);
            p_ += 3;
            return true;
        }
        ++p_;
    }
    // The error points at the opening of the comment, since the end of the input would say little
    // about where the mistake is.
    p_ = end_;
    return fail("unterminated comment", start);
}

bool Parser::skipProcessingInstruction() {
    const char* start = p_;
    p_ += 2;
    while (p_ + 2 <= end_) {
        if (p_[0] == '?' && p_[1] == '>') {
            p_ += 2;
            return true;
        }
        ++p_;
    }
    p_ = end_;
    return fail("unterminated <?...?>", start);
}

// Skips the declaration without interpreting it, so entities declared there stay unknown to
// readEntity. A '>' ends it only outside quotes and outside the [...] part, because both may
// contain that character.
bool Parser::skipDoctype() {
    const char* start = p_;
    p_ += 9;
    int brackets = 0;
    char quote = 0;
    while (p_ < end_) {
        char c = *p_++;
        if (quote) {
            // Only the same kind of quote closes the string; an apostrophe inside double quotes is
            // plain text.
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '[') {
            ++brackets;
        } else if (c == ']') {
            if (--brackets < 0) return fail("unbalanced ']' in <!DOCTYPE>", p_ - 1);
        } else if (c == '>' && brackets == 0) {
            return true;
        }
    }
    return fail("unterminated <!DOCTYPE>", start);
}

// Returning true means only that nothing malformed was skipped. The cursor may then be at the end,
// at text, at a tag, or at another "<!" construct such as a DOCTYPE or CDATA, so callers test for
// these themselves.
bool Parser::skipMisc() {
    for (;;) {
        skipSpace();
        if (end_ - p_ < 2 || p_[0] != '<' || (p_[1] != '!' && p_[1] != '?')) return true;
        if (startsWith("<!--")) {
            if (!skipComment()) return false;
        } else if (startsWith("<?")) {
            if (!skipProcessingInstruction()) return false;
        } else {
            return true;
        }
    }
}

// The name is a view into the input. The first character has the stricter rule: "a1" is a name,
// "1a" is not.
bool Parser::readName(std::string_view& name) {
    const char* start = p_;
    if (atEnd() || !isNameStart(*p_)) return fail("expected an element name");
    while (p_ < end_ && isNameChar(*p_)) ++p_;
    name = std::string_view(start, static_cast<size_t>(p_ - start));
    return true;
}

bool Parser::readStartTag(StartTag& tag) {
    const char* start = p_;
    ++p_;  // '<'
    if (!readName(tag.name)) return false;
    for (;;) {
        // Remembered before the blanks are skipped, because an attribute must be separated from
        // what precedes it: a="1"b="2" is refused at b.
        bool hadSpace = p_ < end_ && isSpace(*p_);
        skipSpace();
        if (atEnd()) return fail("truncated tag <" + std::string(tag.name), start);
        if (*p_ == '>') {
            ++p_;
            tag.selfClosing = false;
            return true;
        }
        if (*p_ == '/') {
            if (p_ + 1 < end_ && p_[1] == '>') {
                p_ += 2;
                tag.selfClosing = true;
                return true;
            }
            return fail("stray '/' in tag <" + std::string(tag.name) + ">");
        }
        // An attribute: name = "value" (the plist element's version; others are ignored).
        if (!hadSpace) return fail("malformed tag <" + std::string(tag.name) + ">");
        std::string_view attr;
        if (!readName(attr)) return false;
        skipSpace();
        if (atEnd() || *p_ != '=') return fail("attribute '" + std::string(attr) + "' without a value");
        ++p_;
        skipSpace();
        if (atEnd() || (*p_ != '"' && *p_ != '\'')) return fail("attribute '" + std::string(attr) + "' not quoted");
        char quote = *p_++;
        // Looks for the same quote character that opened the value, so the other kind, and a '>',
        // may occur inside.
        const char* close = static_cast<const char*>(std::memchr(p_, quote, static_cast<size_t>(end_ - p_)));
        if (!close) return fail("unterminated attribute value", start);
        // XML forbids '<' in a value. The test also catches a missing closing quote, where the
        // search would run on into a later tag and swallow the elements between.
        if (std::memchr(p_, '<', static_cast<size_t>(close - p_))) return fail("'<' inside an attribute value");
        p_ = close + 1;
    }
}

// Consumes the whole end tag before comparing names, and reports a mismatch at the tag's start.
// Blanks are allowed before '>' but not after "</".
bool Parser::readEndTag(std::string_view expected) {
    const char* start = p_;
    p_ += 2;  // "</"
    std::string_view name;
    if (!readName(name)) return false;
    skipSpace();
    if (atEnd() || *p_ != '>') return fail("malformed end tag </" + std::string(name), start);
    ++p_;
    if (!same(name, expected))
        return fail("mismatched tags: <" + std::string(expected) + "> closed by </" + std::string(name) + ">", start);
    return true;
}

bool Parser::readEntity(std::string& out) {
    const char* start = p_;
    const char* semi = nullptr;
    // Looks at no more than 11 bytes after '&', which leaves room for a 10-character name; the
    // longest usual reference, #x10FFFF, has 8. A bare '&' in a long text therefore fails quickly
    // instead of pairing with some distant ';'.
    for (const char* q = p_ + 1; q < end_ && q < p_ + 12; ++q) {
        if (*q == ';') {
            semi = q;
            break;
        }
    }
    if (!semi) return fail("bare '&' or unterminated entity", start);
    std::string_view name(p_ + 1, static_cast<size_t>(semi - p_ - 1));
    // Moves past the reference before it is interpreted, which is why the errors below pass
    // `start` explicitly.
    p_ = semi + 1;
    if (name == "lt") out.push_back('<');
    else if (name == "gt") out.push_back('>');
    else if (name == "amp") out.push_back('&');
    else if (name == "quot") out.push_back('"');
    else if (name == "apos") out.push_back('\'');
    else if (name.size() >= 2 && name[0] == '#') {
        // Only a lower-case x marks hexadecimal: #x41 and #65 both give 'A', while #X41 is refused
        // as a bad decimal number.
        bool hex = name[1] == 'x';
        std::string_view digits = name.substr(hex ? 2 : 1);
        uint32_t cp = 0;
        if (digits.empty()) return fail("empty character reference", start);
        // Needs both tests: the error code catches overflow and a missing digit, the end pointer
        // catches leftovers such as the z in #12z.
        auto r = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
        if (r.ec != std::errc() || r.ptr != digits.data() + digits.size())
            return fail("bad character reference &" + std::string(name) + ";", start);
        // Zero, the surrogate range and values above 0x10FFFF are no characters, so they are
        // stopped before being encoded as UTF-8.
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return fail("character reference &" + std::string(name) + "; is not a character", start);
        appendUtf8(out, static_cast<char32_t>(cp));
    } else {
        return fail("unknown entity &" + std::string(name) + ";", start);
    }
    return true;
}

// Appends to `out` and also consumes the element's end tag, so callers must not read that tag
// again. Comments are dropped from the text, and a child element is an error.
bool Parser::readText(std::string& out, std::string_view element) {
    const char* open = p_;
    for (;;) {
        // Copy the plain run up to the next markup, entity or carriage return in one go.
        const char* run = p_;
        while (p_ < end_ && *p_ != '<' && *p_ != '&' && *p_ != '\r') ++p_;
        out.append(run, static_cast<size_t>(p_ - run));
        if (atEnd()) return fail("unclosed <" + std::string(element) + ">", open);
        char c = *p_;
        // Line ends become a single '\n': both "a\r\nb" and "a\rb" are stored as "a\nb".
        if (c == '\r') {
            out.push_back('\n');
            ++p_;
            if (p_ < end_ && *p_ == '\n') ++p_;
        } else if (c == '&') {
            // The decoded character goes straight to `out` and is not scanned again, so &amp;lt;
            // yields the four characters &lt; and not '<'.
            if (!readEntity(out)) return false;
        } else if (startsWith("</")) {
            return readEndTag(element);
        } else if (startsWith("<!--")) {
            if (!skipComment()) return false;
        } else if (startsWith("<![CDATA[")) {
            // The section's content is copied as it stands, with '&' and '<' as ordinary
            // characters, up to the first "]]>". The loop then goes on, so text may continue after
            // the section.
            const char* start = p_;
            p_ += 9;
            const char* q = p_;
            while (q + 3 <= end_ && !(q[0] == ']' && q[1] == ']' && q[2] == '>')) ++q;
            if (q + 3 > end_) return fail("unterminated CDATA section", start);
            out.append(p_, static_cast<size_t>(q - p_));
            p_ = q + 3;
        } else {
            return fail("element inside <" + std::string(element) + ">");
        }
    }
}

// Takes an optional sign, then decimal or 0x digits, with blanks around them allowed: " -0x10 "
// gives -16. `at` is where the element's text began and is used for error positions.
bool Parser::parseInteger(std::string_view text, Value& out, const char* at) {
    std::string_view t = trimSpace(text);
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    // More than two characters are required, so a bare "0x" stays decimal and fails at the 'x'.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    }
    uint64_t magnitude = 0;
    if (t.empty() || t[0] == '+' || t[0] == '-')
        return fail("bad integer '" + std::string(text) + "'", at);
    auto r = std::from_chars(t.data(), t.data() + t.size(), magnitude, base);
    if (r.ec == std::errc::result_out_of_range) return fail("integer out of range '" + std::string(text) + "'", at);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size())
        return fail("bad integer '" + std::string(text) + "'", at);
    constexpr uint64_t kMaxPositive = static_cast<uint64_t>(INT64_MAX);
    // The negative side reaches one further: 9223372036854775808 is accepted with a minus sign and
    // refused without one.
    if (magnitude > kMaxPositive + (negative ? 1 : 0))
        return fail("integer out of range '" + std::string(text) + "'", at);
    // Negated while still unsigned, because the magnitude of the smallest int64 does not fit the
    // signed type and negating it there would overflow.
    int64_t v = negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    out = Value(v);
    return true;
}

// The sign is removed here and put back on the result, so "+1.5" and "1.5" read alike and a
// doubled sign such as "--1" is refused.
bool Parser::parseReal(std::string_view text, Value& out, const char* at) {
    std::string_view t = trimSpace(text);
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    if (t.empty() || t[0] == '+' || t[0] == '-') return fail("bad real '" + std::string(text) + "'", at);
    double v = 0;
    auto r = floatFromChars(t.data(), t.data() + t.size(), v);
    if (r.ec == std::errc::result_out_of_range) return fail("real out of range '" + std::string(text) + "'", at);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return fail("bad real '" + std::string(text) + "'", at);
    out = Value(negative ? -v : v);
    return true;
}

// Compares the trimmed text with a 20-character pattern in which 'd' stands for a digit and the
// rest must match literally. It judges the form only, not whether the day exists.
bool Parser::checkDate(std::string_view text, const char* at) {
    // YYYY-MM-DDTHH:MM:SSZ, the form property lists write.
    static const char kShape[] = "dddd-dd-ddTdd:dd:ddZ";
    std::string_view t = trimSpace(text);
    bool good = t.size() == sizeof kShape - 1;
    for (size_t i = 0; good && i < t.size(); ++i)
        good = kShape[i] == 'd' ? (t[i] >= '0' && t[i] <= '9') : t[i] == kShape[i];
    return good || fail("bad date '" + std::string(text) + "'", at);
}

// Called with the start tag already read; on success the value's end tag has been consumed too.
// Containers recurse back into this method with depth + 1.
bool Parser::parseValue(Value& out, const StartTag& tag, int depth, int pathMatch) {
    // Bounds the recursion, and with it the stack used by deeply nested input. The plist's own
    // value has depth 1.
    if (depth > options_.maxDepth) return fail("nesting deeper than " + std::to_string(options_.maxDepth));
    // Taken before the text is read, so a bad number or date is reported where its text begins,
    // not after its end tag.
    const char* at = p_;
    Kind kind = kindOf(tag.name);
    switch (kind) {
        case Kind::Dict:
            if (tag.selfClosing) {
                out = Value(ValueMap{});
                // An empty dictionary can be the one at keyOrderPath as well. read() has already
                // cleared the list, so marking it done is enough.
                if (pathMatch >= 0 && static_cast<size_t>(pathMatch) == options_.keyOrderPath.size())
                    keyOrderDone_ = true;
                return true;
            }
            return parseDict(out, depth, pathMatch);
        case Kind::Array:
            if (tag.selfClosing) {
                out = Value(ValueVector{});
                return true;
            }
            return parseArray(out, depth);
        case Kind::True:
        case Kind::False:
            // The long form is accepted too, with nothing but blanks between the two tags.
            if (!tag.selfClosing) {
                skipSpace();
                if (!startsWith("</")) return fail("<" + std::string(tag.name) + "> must be empty");
                if (!readEndTag(tag.name)) return false;
            }
            out = Value(kind == Kind::True);
            return true;
        case Kind::String:
        case Kind::Integer:
        case Kind::Real:
        case Kind::Date:
        case Kind::Data: {
            // Stays empty for a self-closing tag, which gives an empty string for a string element
            // and an error for integer, real and date.
            std::string text;
            if (!tag.selfClosing && !readText(text, tag.name)) return false;
            switch (kind) {
                case Kind::Integer: return parseInteger(text, out, at);
                case Kind::Real: return parseReal(text, out, at);
                case Kind::Date:
                    if (!checkDate(text, at)) return false;
                    out = Value(std::string(trimSpace(text)));
                    return true;
                // The decoded bytes are stored in a string Value, so afterwards nothing
                // distinguishes them from string text. That is why the particle reader inspects
                // the first bytes of its image data.
                case Kind::Data: {
                    std::string bytes;
                    ParseStatus s = Base64::decode(text, bytes);
                    if (!s) return fail("bad <data>: " + s.error, at);
                    out = Value(std::move(bytes));
                    return true;
                }
                default:
                    out = Value(std::move(text));
                    return true;
            }
        }
        case Kind::Key: return fail("<key> outside a <dict>");
        case Kind::Plist: return fail("nested <plist>");
        case Kind::Unknown: break;
    }
    return fail("unknown element <" + std::string(tag.name) + ">");
}

// Reads key and value pairs up to the dictionary's end tag. The map itself is ordered by key, so
// the order in the file survives only through `order`.
bool Parser::parseDict(Value& out, int depth, int pathMatch) {
    ValueMap map;
    // True when the whole path has been matched. With keyOrderPath {"frames"} the top dictionary
    // has pathMatch 0 against size 1 and is not recorded; the one under "frames" gets 1 and is. An
    // empty path selects the top dictionary itself.
    const bool recordHere = options_.keyOrder && !keyOrderDone_ && pathMatch >= 0 &&
                            static_cast<size_t>(pathMatch) == options_.keyOrderPath.size();
    std::vector<std::string> order;
    for (;;) {
        if (!skipMisc()) return false;
        if (atEnd()) return fail("unclosed <dict>");
        if (*p_ != '<') return fail("text inside <dict>");
        if (startsWith("</")) {
            if (!readEndTag("dict")) return false;
            break;
        }
        // Errors about this pair point here, at its key, even when they are noticed only further
        // on.
        const char* keyAt = p_;
        StartTag keyTag;
        if (!readStartTag(keyTag)) return false;
        if (!same(keyTag.name, "key")) return fail("expected <key> in <dict>, found <" + std::string(keyTag.name) + ">", keyAt);
        std::string key;
        if (!keyTag.selfClosing && !readText(key, "key")) return false;
        if (!skipMisc()) return false;
        if (atEnd()) return fail("key '" + key + "' has no value (truncated)", keyAt);
        if (*p_ != '<') return fail("text inside <dict>");
        if (startsWith("</")) return fail("key '" + key + "' has no value", keyAt);
        StartTag valueTag;
        if (!readStartTag(valueTag)) return false;
        if (same(valueTag.name, "key")) return fail("key '" + key + "' has no value", keyAt);
        // One step further along the path when this key is the next entry; otherwise -1, which
        // rules out everything below this value.
        int childMatch = -1;
        if (pathMatch >= 0 && static_cast<size_t>(pathMatch) < options_.keyOrderPath.size() &&
            options_.keyOrderPath[static_cast<size_t>(pathMatch)] == key)
            childMatch = pathMatch + 1;
        Value value;
        if (!parseValue(value, valueTag, depth + 1, childMatch)) return false;
        // Must come before the insertion below, which moves the key away.
        if (recordHere) order.push_back(key);
        // Tools write keys sorted, so appending at the end is the usual case and costs one
        // comparison instead of a walk down the tree.
        if (map.empty() || map.rbegin()->first < key) {
            // The last key is strictly smaller here, so the new one cannot be a duplicate and
            // needs no check. After "a" and "c", a "b" takes the other branch.
            map.emplace_hint(map.end(), std::move(key), std::move(value));
        } else {
            auto inserted = map.emplace(std::move(key), std::move(value));
            // Names the key through the entry already in the map, since `key` has been handed to
            // emplace and may have been moved from.
            if (!inserted.second) return fail("duplicate key '" + inserted.first->first + "'", keyAt);
        }
    }
    // Handed over only once the end tag has been read, so the caller's list is not filled from a
    // broken dictionary.
    if (recordHere) {
        *options_.keyOrder = std::move(order);
        keyOrderDone_ = true;
    }
    out = Value(std::move(map));
    return true;
}

bool Parser::parseArray(Value& out, int depth) {
    ValueVector items;
    for (;;) {
        if (!skipMisc()) return false;
        if (atEnd()) return fail("unclosed <array>");
        if (*p_ != '<') return fail("text inside <array>");
        if (startsWith("</")) {
            if (!readEndTag("array")) return false;
            break;
        }
        StartTag tag;
        if (!readStartTag(tag)) return false;
        // The element is created first and filled in place. The reference stays valid during the
        // call because nested arrays grow vectors of their own, not this one.
        items.emplace_back();
        // -1 because path entries are dictionary keys: a dictionary inside an array is not
        // recorded.
        if (!parseValue(items.back(), tag, depth + 1, -1)) return false;
    }
    out = Value(std::move(items));
    return true;
}

// Enforces the document's frame: optional byte order mark, prologue, one plist element with
// exactly one value, and nothing but blanks, comments and processing instructions after it.
bool Parser::parseDocument(Value& out) {
    // These formats are recognised by their first bytes before any XML is expected, so the caller
    // gets a telling message instead of "expected <plist>".
    if (startsWith("bplist")) return fail("binary property lists are not supported");
    if (startsWith("\xFF\xFE") || startsWith("\xFE\xFF")) return fail("UTF-16 property lists are not supported");
    if (startsWith("\xEF\xBB\xBF")) p_ += 3;
    bool seenDoctype = false;
    // Lets comments and processing instructions stand on both sides of the DOCTYPE, and allows one
    // DOCTYPE at most.
    for (;;) {
        if (!skipMisc()) return false;
        if (startsWith("<!DOCTYPE")) {
            if (seenDoctype) return fail("second <!DOCTYPE>");
            seenDoctype = true;
            if (!skipDoctype()) return false;
            continue;
        }
        break;
    }
    if (atEnd()) return fail("no <plist> element (empty or truncated input)");
    if (*p_ != '<' || startsWith("</") || startsWith("<!")) return fail("expected <plist>");
    StartTag root;
    if (!readStartTag(root)) return false;
    if (root.name != "plist") return fail("root element is <" + std::string(root.name) + ">, not <plist>");
    if (root.selfClosing) return fail("<plist> holds no value");
    if (!skipMisc()) return false;
    if (atEnd()) return fail("unclosed <plist>");
    if (*p_ != '<') return fail("text inside <plist>");
    if (startsWith("</")) return fail("<plist> holds no value");
    StartTag valueTag;
    if (!readStartTag(valueTag)) return false;
    // Starts at depth 1 with no path entries matched yet, which is 0 and not -1.
    if (!parseValue(out, valueTag, 1, 0)) return false;
    if (!skipMisc()) return false;
    if (atEnd()) return fail("unclosed <plist>");
    if (!startsWith("</")) return fail("<plist> holds more than one value");
    if (!readEndTag("plist")) return false;
    if (!skipMisc()) return false;
    if (!atEnd()) return fail("content after </plist>");
    return true;
}

}  // namespace

// Resets `out` and the optional key list, parses into a local tree, and moves that to `out` only
// on success. Failures are logged here, in one place, with the line number.
ParseStatus PlistReader::read(const void* data, size_t size, Value& out, const char* sourceName,
                              const PlistReadOptions& options) {
    if (!sourceName) sourceName = "<memory>";
    out = Value();
    if (options.keyOrder) options.keyOrder->clear();
    // Null with size 0 is let through and ends in the parser's own error for empty input.
    if (!data && size) {
        ENGINE_LOGE("plist", "%s: no data", sourceName);
        return ParseStatus::failure("no data");
    }
    Parser parser(static_cast<const char*>(data), size, options);
    Value root;
    if (!parser.parseDocument(root)) {
        int line = parser.errorLine();
        ENGINE_LOGE("plist", "%s: line %d: %s", sourceName, line, parser.error().c_str());
        // The list may already be filled when the error comes later in the document, so it is
        // cleared again to match the empty `out`.
        if (options.keyOrder) options.keyOrder->clear();
        return ParseStatus::failure(parser.error(), line);
    }
    out = std::move(root);
    return ParseStatus::success();
}

}  // namespace engine
