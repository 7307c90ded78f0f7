/*
 * Appends JSON text to out_ as the calls arrive. Two stacks hold one entry per open container:
 * hasItems_ says whether a comma is due, inline_ whether items share a line. Keys, values and
 * opening brackets go through beforeValue, which writes the separators. Callers must balance begin
 * and end calls and write a key before each value in an object, as nothing here checks it.
 */
#include "engine/base/Json.h"

#include <cmath>
#include <cstdio>

namespace engine {

std::string JsonWriter::escape(const std::string& s) {
    std::string o;
    o.reserve(s.size() + 2);
    // Unsigned, because as negative chars the UTF-8 bytes would pass the c < 0x20 test and be
    // escaped.
    for (unsigned char c : s) {
        switch (c) {
            case '"': o += "\\\""; break;
            case '\\': o += "\\\\"; break;
            case '\n': o += "\\n"; break;
            case '\r': o += "\\r"; break;
            case '\t': o += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    o += buf;
                } else {
                    o += static_cast<char>(c);  // UTF-8 passes through
                }
        }
    }
    return o;
}

void JsonWriter::newline() {
    if (!pretty_) return;
    if (!inline_.empty() && inline_.back()) {
        out_ += ' ';
        return;
    }
    out_ += '\n';
    // Two spaces per open container. endObject pops its entry first, so the closing bracket lines
    // up with the line that opened it.
    out_.append(hasItems_.size() * 2, ' ');
}

void JsonWriter::beforeValue() {
    // key() has already written the comma and line break for this pair.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasItems_.empty()) {
        bool first = !hasItems_.back();
        if (!first) out_ += ',';
        hasItems_.back() = true;
        // The first inline item follows the bracket directly, giving [1, 2] in pretty mode.
        if (!(first && inline_.back())) newline();
    }
}

JsonWriter& JsonWriter::beginObject() {
    beforeValue();
    out_ += '{';
    hasItems_.push_back(false);
    inline_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    bool had = hasItems_.back();
    bool wasInline = inline_.back();
    hasItems_.pop_back();
    inline_.pop_back();
    // An empty container closes on the same line, as {}.
    if (had && !wasInline) newline();
    out_ += '}';
    return *this;
}

JsonWriter& JsonWriter::beginArray(bool inlineItems) {
    beforeValue();
    out_ += '[';
    hasItems_.push_back(false);
    inline_.push_back(inlineItems);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    endObject();
    // endObject has done the popping and line break; only its brace has to be replaced.
    out_.back() = ']';
    return *this;
}

JsonWriter& JsonWriter::key(const std::string& k) {
    beforeValue();
    out_ += '"';
    out_ += escape(k);
    out_ += pretty_ ? "\": " : "\":";
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(const std::string& s) {
    beforeValue();
    out_ += '"';
    out_ += escape(s);
    out_ += '"';
    return *this;
}

JsonWriter& JsonWriter::value(double d) {
    beforeValue();
    // JSON has no notation for NaN or infinity.
    if (!std::isfinite(d)) {
        out_ += "null";
        return *this;
    }
    char buf[64];
    // Keeps six significant digits: 1234567.0 is written as 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%.6g", d);
    out_ += buf;
    return *this;
}

JsonWriter& JsonWriter::value(int i) {
    beforeValue();
    out_ += std::to_string(i);
    return *this;
}

JsonWriter& JsonWriter::value(bool b) {
    beforeValue();
    out_ += b ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    beforeValue();
    out_ += "null";
    return *this;
}

}  // namespace engine
