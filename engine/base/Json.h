#pragma once
// A small streaming JSON writer (objects, arrays, strings with escapes, numbers, bools).
// Used for scene-tree dumps and machine-readable reports; keeps insertion order.
#include <string>
#include <vector>

namespace engine {

class JsonWriter {
public:
    explicit JsonWriter(bool pretty = true) : pretty_(pretty) {}

    JsonWriter& beginObject();
    JsonWriter& endObject();
    // An inline array keeps its items on one line (short lists of numbers).
    JsonWriter& beginArray(bool inlineItems = false);
    JsonWriter& endArray();
    JsonWriter& key(const std::string& k);
    JsonWriter& value(const std::string& s);
    JsonWriter& value(const char* s) { return value(std::string(s ? s : "")); }
    JsonWriter& value(double d);
    JsonWriter& value(int i);
    JsonWriter& value(bool b);
    JsonWriter& null();

    const std::string& str() const { return out_; }
    static std::string escape(const std::string& s);

private:
    void beforeValue();
    void newline();
    std::string out_;
    std::vector<bool> hasItems_;
    std::vector<bool> inline_;
    bool afterKey_ = false;
    bool pretty_;
};

}  // namespace engine
