#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace eng {

class Value;

using ValueVector = std::vector<Value>;
// Both maps iterate in ascending key order (text keys compared byte by byte), so JSON written
// from a map and anything built by walking one come out the same on every run.
using ValueMap = std::map<std::string, Value>;
using ValueMapIntKey = std::map<int, Value>;

// A dynamic value: none, byte, int, unsigned, float, double, bool, text, vector, text-keyed map
// or int-keyed map. Copies are deep.
//
// Conversions (`asX` on a value of another kind):
// - numbers, bytes and bools convert to each other; a bool is 0 or 1 and a number is true when
//   it is not zero; integers keep their low bits (-1 as unsigned is 4294967295, 300 as a byte 44);
//   floating values drop their fraction and saturate at the target's limits (NaN gives 0);
// - text converts to a number by reading the leading number ("12abc" gives 12, "abc" 0) and to a
//   bool as false when it is empty, "0" or "false", true otherwise; a number converts to text in
//   decimal (floating values with the fewest digits that read back to the same value; a bool
//   gives "true" or "false");
// - none and the containers convert to 0, false and empty text; a container asked of a value of
//   another kind is empty (the const accessors) or replaces the value with an empty container of
//   that kind (the mutable accessors, so `v.asValueMap()["k"] = 1` builds a map).
class Value {
  public:
    enum class Type {
        NONE,
        BYTE,
        INTEGER,
        UNSIGNED,
        FLOAT,
        DOUBLE,
        BOOLEAN,
        STRING,
        VECTOR,
        MAP,
        INT_KEY_MAP
    };

    static const Value Null;

    Value();
    Value(unsigned char v);
    Value(int v);
    Value(unsigned int v);
    Value(float v);
    Value(double v);
    Value(bool v);
    Value(const char* v);  // null gives empty text
    Value(std::string v);
    Value(ValueVector v);
    Value(ValueMap v);
    Value(ValueMapIntKey v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;

    Type getType() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return getType() == Type::NONE; }
    // True for byte, int, unsigned, float and double.
    bool isNumber() const;

    unsigned char asByte() const;
    int asInt() const;
    unsigned int asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    const ValueMapIntKey& asIntKeyMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();
    ValueMapIntKey& asIntKeyMap();

    // Same kind and equal contents (containers compared deeply). A float and a double holding the
    // same number are different values.
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    // Sets the value to none.
    void clear();

  private:
    // The alternatives are in `Type` order; containers sit behind pointers so `Value` can hold
    // containers of itself.
    using Data = std::variant<std::monostate, unsigned char, int, unsigned int, float, double, bool,
                              std::string, std::unique_ptr<ValueVector>, std::unique_ptr<ValueMap>,
                              std::unique_ptr<ValueMapIntKey>>;
    Data data_;
};

}  // namespace eng
