/*
 * Turns a Value tree into XML text by one depth-first walk that appends straight to the caller's
 * string, with tabs for nesting. The walk carries a path string beside the output, so that a
 * failure deep in the tree can be reported by its place. A false result is passed up through the
 * whole recursion, and the public entry then throws away the text written so far, logs the place
 * and returns a failed status.
 */
#include "engine/io/formats/PlistWriter.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/io/formats/Base64.h"

namespace engine {

namespace {

void indent(std::string& out, int depth) { out.append(static_cast<size_t>(depth), '\t'); }

void appendEscaped(std::string& out, const std::string& s) {
    for (char c : s) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '\r': out += "&#13;"; break;  // a raw CR would be read back as LF
            default: out.push_back(c);
        }
    }
}

// Appends v as one element and recurses for containers. On failure it returns at once without
// trimming path, so path still names the offending value when write() builds its message: a null
// as the third item under the key frames gives /frames[2]. On success path is as it was on entry.
bool writeValue(const Value& v, std::string& out, int depth, std::string& path) {
    indent(out, depth);
    switch (v.type()) {
        // The indentation already appended stays in out here; write() clears the string on
        // failure.
        case Value::Type::Null: return false;
        case Value::Type::Bool: out += v.asBool() ? "<true/>\n" : "<false/>\n"; return true;
        case Value::Type::Integer:
            out += "<integer>";
            out += std::to_string(v.asInt64());
            out += "</integer>\n";
            return true;
        case Value::Type::Real: {
            // Seventeen significant digits let a finite double be parsed back to the same value;
            // the default six of %g would turn 0.1234567 into 0.123457.
            double d = v.asDouble();
            char buf[40];
            if (std::isnan(d)) std::snprintf(buf, sizeof buf, "nan");
            else if (std::isinf(d)) std::snprintf(buf, sizeof buf, d > 0 ? "+infinity" : "-infinity");
            else std::snprintf(buf, sizeof buf, "%.17g", d);
            out += "<real>";
            out += buf;
            out += "</real>\n";
            return true;
        }
        case Value::Type::String: {
            std::string s = v.asString();
            if (s.find('\0') != std::string::npos) {
                out += "<data>";
                out += Base64::encode(s);
                out += "</data>\n";
            } else if (s.empty()) {
                out += "<string></string>\n";
            } else {
                out += "<string>";
                appendEscaped(out, s);
                out += "</string>\n";
            }
            return true;
        }
        case Value::Type::Vector: {
            const ValueVector& items = v.asVector();
            if (items.empty()) {
                out += "<array/>\n";
                return true;
            }
            out += "<array>\n";
            size_t base = path.size();
            for (size_t i = 0; i < items.size(); ++i) {
                path += "[" + std::to_string(i) + "]";
                if (!writeValue(items[i], out, depth + 1, path)) return false;
                path.resize(base);
            }
            indent(out, depth);
            out += "</array>\n";
            return true;
        }
        case Value::Type::Map: {
            const ValueMap& map = v.asMap();
            if (map.empty()) {
                out += "<dict/>\n";
                return true;
            }
            out += "<dict>\n";
            size_t base = path.size();
            for (const auto& [key, item] : map) {
                if (key.find('\0') != std::string::npos) {
                    // The key is cut at its first NUL and a visible \0 is added, since the message
                    // is later logged as a C string and would end at a real NUL.
                    path += "/" + key.substr(0, key.find('\0')) + "\\0";
                    return false;
                }
                indent(out, depth + 1);
                out += "<key>";
                appendEscaped(out, key);
                out += "</key>\n";
                path += "/" + key;
                if (!writeValue(item, out, depth + 1, path)) return false;
                path.resize(base);
            }
            indent(out, depth);
            out += "</dict>\n";
            return true;
        }
    }
    return false;
}

}  // namespace

ParseStatus PlistWriter::write(const Value& root, std::string& out) {
    out.clear();
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n";
    std::string path;
    if (!writeValue(root, out, 0, path)) {
        out.clear();
        // An empty path means the root itself was refused.
        std::string message = "the value at '" + (path.empty() ? std::string("/") : path) +
                              "' has no plist form (a null, or a key holding a NUL byte)";
        ENGINE_LOGE("plist", "write: %s", message.c_str());
        return ParseStatus::failure(message);
    }
    out += "</plist>\n";
    return ParseStatus::success();
}

}  // namespace engine
