#pragma once
// A dynamically typed value for property lists and other loose data:
// null, bool, integer, real, string, array (ValueVector) or dictionary (ValueMap).
// Conversions between scalar kinds follow what property-list readers expect:
// "12" reads as 12, 1.9 as integer 1, "true"/"1" as true.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Vector, Map };

    Value() = default;
    Value(bool v) : type_(Type::Bool), i_(v ? 1 : 0) {}           // NOLINT
    Value(int v) : type_(Type::Integer), i_(v) {}                   // NOLINT
    Value(int64_t v) : type_(Type::Integer), i_(v) {}               // NOLINT
    Value(double v) : type_(Type::Real), d_(v) {}                   // NOLINT
    Value(float v) : type_(Type::Real), d_(v) {}                    // NOLINT
    Value(const char* v) : type_(Type::String), s_(v ? v : "") {}  // NOLINT
    Value(std::string v) : type_(Type::String), s_(std::move(v)) {}  // NOLINT
    Value(ValueVector v);                                           // NOLINT
    Value(ValueMap v);                                              // NOLINT

    Value(const Value& o);
    Value(Value&& o) noexcept = default;
    Value& operator=(const Value& o);
    Value& operator=(Value&& o) noexcept = default;
    ~Value() = default;

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }

    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;

    // Container access; a value of another kind reads as an empty container.
    const ValueVector& asVector() const;
    const ValueMap& asMap() const;
    ValueVector& asVector();  // converts this value into a vector when it is not one
    ValueMap& asMap();        // converts this value into a map when it is not one

    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

private:
    Type type_ = Type::Null;
    int64_t i_ = 0;
    double d_ = 0;
    std::string s_;
    std::unique_ptr<ValueVector> vec_;
    std::unique_ptr<ValueMap> map_;
};

// Looks up a key in a map; returns a null Value when absent.
const Value& valueAt(const ValueMap& map, const std::string& key);

}  // namespace engine
