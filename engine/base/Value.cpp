/*
 * Implements a tagged value whose scalars sit in plain fields and whose containers sit behind
 * owning pointers. Copies are deep, so two values do not share a container. The scalar readers
 * switch on the tag and fall back to false, zero or an empty string for kinds they cannot convert,
 * while the const container readers fall back to shared empty objects.
 */
#include "engine/base/Value.h"

#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
const Value kNull;
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;
}  // namespace

Value::Value(ValueVector v) : type_(Type::Vector), vec_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(v))) {}

Value::Value(const Value& o) : type_(o.type_), i_(o.i_), d_(o.d_), s_(o.s_) {
    if (o.vec_) vec_ = std::make_unique<ValueVector>(*o.vec_);
    if (o.map_) map_ = std::make_unique<ValueMap>(*o.map_);
}

Value& Value::operator=(const Value& o) {
    if (this != &o) {
        // The full copy is made before this value is overwritten, so assigning an element of its
        // own vector, as in v = v.asVector()[0], still reads live data.
        Value copy(o);
        *this = std::move(copy);
    }
    return *this;
}

bool Value::asBool() const {
    switch (type_) {
        case Type::Bool:
        case Type::Integer: return i_ != 0;
        case Type::Real: return d_ != 0;
        // Other text counts by its leading number: "2.5" is true, while "0", "no" and "TRUE" are
        // false.
        case Type::String: return s_ == "true" || s_ == "YES" || s_ == "yes" || std::atof(s_.c_str()) != 0;
        default: return false;
    }
}

int64_t Value::asInt64() const {
    switch (type_) {
        case Type::Bool:
        case Type::Integer: return i_;
        case Type::Real: return static_cast<int64_t>(d_);
        // Parsing stops at the first non-digit: "12abc" gives 12 and "abc" gives 0.
        case Type::String: return std::strtoll(s_.c_str(), nullptr, 10);
        default: return 0;
    }
}

int Value::asInt() const { return static_cast<int>(asInt64()); }

double Value::asDouble() const {
    switch (type_) {
        case Type::Bool:
        case Type::Integer: return static_cast<double>(i_);
        case Type::Real: return d_;
        case Type::String: return std::strtod(s_.c_str(), nullptr);
        default: return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

std::string Value::asString() const {
    switch (type_) {
        case Type::String: return s_;
        case Type::Bool: return i_ ? "true" : "false";
        case Type::Integer: return std::to_string(i_);
        case Type::Real: {
            char buf[64];
            // Nine significant digits are enough to round-trip a float, but not every double.
            std::snprintf(buf, sizeof buf, "%.9g", d_);
            return buf;
        }
        default: return "";
    }
}

const ValueVector& Value::asVector() const { return vec_ ? *vec_ : kEmptyVector; }
const ValueMap& Value::asMap() const { return map_ ? *map_ : kEmptyMap; }

ValueVector& Value::asVector() {
    // Any earlier content is discarded here, not wrapped as a first element.
    if (type_ != Type::Vector) *this = Value(ValueVector{});
    return *vec_;
}

ValueMap& Value::asMap() {
    if (type_ != Type::Map) *this = Value(ValueMap{});
    return *map_;
}

bool Value::operator==(const Value& o) const {
    // Kinds are not converted for comparison, so integer 1 and real 1.0 differ.
    if (type_ != o.type_) return false;
    switch (type_) {
        case Type::Null: return true;
        case Type::Bool:
        case Type::Integer: return i_ == o.i_;
        case Type::Real: return d_ == o.d_;
        case Type::String: return s_ == o.s_;
        case Type::Vector: return *vec_ == *o.vec_;
        case Type::Map: return *map_ == *o.map_;
    }
    return false;
}

const Value& valueAt(const ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? kNull : it->second;
}

}  // namespace engine
