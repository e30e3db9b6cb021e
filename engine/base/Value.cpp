/*
 * Implements a dynamic value as a variant whose index doubles as its Type, so each accessor
 * switches on getType() and reads the matching alternative. Numeric conversions funnel through a
 * few helpers: saturate() for floating sources, textToInteger() for text, and asInt() or
 * asDouble() as the fallback for the remaining kinds. Containers live on the heap behind unique
 * pointers; a container kind must have a non-null pointer, because the accessors, the copy and the
 * comparison dereference it unchecked. Const container accessors leave the value alone, while the
 * mutable ones may replace its contents.
 */
#include "engine/base/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace eng {

namespace {

// Range checks come before the cast because converting an out-of-range double to an integer is
// undefined. For `unsigned char`, 300.7 gives 255, -5 gives 0 and 44.9 gives 44. The limits must
// be exact as doubles, which holds for the 8-bit and 32-bit types used here.
template <typename I>
I saturate(double d) {
    // NaN fails both comparisons below and would reach the cast, so it is dealt with first.
    if (std::isnan(d)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<I>::max());
    if (d <= lo) return std::numeric_limits<I>::min();
    if (d >= hi) return std::numeric_limits<I>::max();
    return static_cast<I>(d);
}

// Fewest significant digits that read back to the same value.
template <typename F>
std::string shortestText(F v) {
    // NaN never equals itself, so the read-back test in the loop could not succeed for it.
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buffer[64];
    // max_digits10 is enough for any finite value to survive the round trip (9 for an IEEE float,
    // 17 for a double), so the last pass is a sure fallback.
    const int maxDigits = std::numeric_limits<F>::max_digits10;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(v));
        // A float is read back with strtof, since going through double could round twice. 0.1f
        // stops at one digit: "0.1" already reads back to the same float, although its exact value
        // is slightly different.
        F back = sizeof(F) == sizeof(float) ? static_cast<F>(std::strtof(buffer, nullptr))
                                            : static_cast<F>(std::strtod(buffer, nullptr));
        if (back == v) break;
    }
    return buffer;
}

// Skips leading white space, stops at the first character that is not a digit and gives 0 when
// there is no number. The base is fixed at 10, so "0x10" reads as 0 and "010" as 10. Callers
// narrow the result themselves: "4294967295" becomes -1 in asInt().
long long textToInteger(const std::string& s) {
    return std::strtoll(s.c_str(), nullptr, 10);
}

// The match is exact, with no trimming, case folding or number parsing: "False", " 0" and "0.0"
// are all true.
bool textToBool(const std::string& s) {
    return !(s.empty() || s == "0" || s == "false");
}

// Every mismatched const access shares this one instance. It is never freed, so the reference
// stays usable during static destruction.
const ValueVector& emptyVector() {
    static const auto* v = new ValueVector();
    return *v;
}
const ValueMap& emptyMap() {
    static const auto* m = new ValueMap();
    return *m;
}
const ValueMapIntKey& emptyIntKeyMap() {
    static const auto* m = new ValueMapIntKey();
    return *m;
}

}  // namespace

const Value Value::Null;

Value::Value() = default;
Value::Value(unsigned char v) : data_(v) {}
Value::Value(int v) : data_(v) {}
Value::Value(unsigned int v) : data_(v) {}
Value::Value(float v) : data_(v) {}
Value::Value(double v) : data_(v) {}
Value::Value(bool v) : data_(v) {}
// Without this overload a string literal would pick the bool constructor, as pointer to bool is a
// built-in conversion and beats the one to std::string. Null is replaced because building a
// std::string from it is undefined.
Value::Value(const char* v) : data_(std::string(v ? v : "")) {}
Value::Value(std::string v) : data_(std::move(v)) {}
Value::Value(ValueVector v) : data_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : data_(std::make_unique<ValueMap>(std::move(v))) {}
Value::Value(ValueMapIntKey v) : data_(std::make_unique<ValueMapIntKey>(std::move(v))) {}

Value::Value(const Value& other) {
    *this = other;
}

Value::Value(Value&& other) noexcept : data_(std::move(other.data_)) {
    // A moved-from variant keeps its old index, which for a container would leave a null pointer
    // behind a container kind. Resetting to none keeps the accessors from dereferencing it.
    other.data_ = std::monostate{};
}

Value::~Value() = default;

// Written out by kind because unique_ptr makes the variant itself non-copyable. A new Type needs a
// case here, in operator== and in the conversions.
Value& Value::operator=(const Value& other) {
    if (this == &other) return *this;
    switch (other.getType()) {
        case Type::VECTOR:
            // Copying the vector copies each element through this same operator, which makes the
            // copy deep. It is finished before `data_` changes, so if it throws the old contents
            // remain.
            data_ = std::make_unique<ValueVector>(*std::get<std::unique_ptr<ValueVector>>(other.data_));
            break;
        case Type::MAP:
            data_ = std::make_unique<ValueMap>(*std::get<std::unique_ptr<ValueMap>>(other.data_));
            break;
        case Type::INT_KEY_MAP:
            data_ = std::make_unique<ValueMapIntKey>(*std::get<std::unique_ptr<ValueMapIntKey>>(other.data_));
            break;
        case Type::NONE:
            data_ = std::monostate{};
            break;
        case Type::BYTE:
            data_ = std::get<unsigned char>(other.data_);
            break;
        case Type::INTEGER:
            data_ = std::get<int>(other.data_);
            break;
        case Type::UNSIGNED:
            data_ = std::get<unsigned int>(other.data_);
            break;
        case Type::FLOAT:
            data_ = std::get<float>(other.data_);
            break;
        case Type::DOUBLE:
            data_ = std::get<double>(other.data_);
            break;
        case Type::BOOLEAN:
            data_ = std::get<bool>(other.data_);
            break;
        case Type::STRING:
            data_ = std::get<std::string>(other.data_);
            break;
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    // On self-move the reset below would wipe the value.
    if (this != &other) {
        data_ = std::move(other.data_);
        other.data_ = std::monostate{};
    }
    return *this;
}

bool Value::isNumber() const {
    switch (getType()) {
        case Type::BYTE:
        case Type::INTEGER:
        case Type::UNSIGNED:
        case Type::FLOAT:
        case Type::DOUBLE:
            return true;
        // Booleans and numeric text end up here even though they convert to numbers.
        default:
            return false;
    }
}

unsigned char Value::asByte() const {
    switch (getType()) {
        case Type::BYTE:
            return std::get<unsigned char>(data_);
        case Type::FLOAT:
        case Type::DOUBLE:
            // Saturates straight to the byte range: 300.0 gives 255, while the integer 300 takes
            // the default branch and keeps its low bits, 44.
            return saturate<unsigned char>(asDouble());
        default:
            return static_cast<unsigned char>(asInt());
    }
}

int Value::asInt() const {
    switch (getType()) {
        case Type::BYTE:
            return std::get<unsigned char>(data_);
        case Type::INTEGER:
            return std::get<int>(data_);
        case Type::UNSIGNED:
            return static_cast<int>(std::get<unsigned int>(data_));
        case Type::FLOAT:
            return saturate<int>(std::get<float>(data_));
        case Type::DOUBLE:
            return saturate<int>(std::get<double>(data_));
        case Type::BOOLEAN:
            return std::get<bool>(data_) ? 1 : 0;
        case Type::STRING:
            return static_cast<int>(textToInteger(std::get<std::string>(data_)));
        default:
            return 0;
    }
}

unsigned int Value::asUnsignedInt() const {
    switch (getType()) {
        case Type::UNSIGNED:
            return std::get<unsigned int>(data_);
        case Type::FLOAT:
            // Floating kinds do not go through asInt(), which would cap 3e9 at 2147483647 although
            // it fits an unsigned int.
            return saturate<unsigned int>(std::get<float>(data_));
        case Type::DOUBLE:
            return saturate<unsigned int>(std::get<double>(data_));
        case Type::STRING:
            return static_cast<unsigned int>(textToInteger(std::get<std::string>(data_)));
        default:
            return static_cast<unsigned int>(asInt());
    }
}

double Value::asDouble() const {
    switch (getType()) {
        case Type::BYTE:
            return std::get<unsigned char>(data_);
        case Type::INTEGER:
            return std::get<int>(data_);
        case Type::UNSIGNED:
            return std::get<unsigned int>(data_);
        case Type::FLOAT:
            return std::get<float>(data_);
        case Type::DOUBLE:
            return std::get<double>(data_);
        case Type::BOOLEAN:
            return std::get<bool>(data_) ? 1.0 : 0.0;
        case Type::STRING:
            return std::strtod(std::get<std::string>(data_).c_str(), nullptr);
        default:
            return 0.0;
    }
}

float Value::asFloat() const {
    if (getType() == Type::FLOAT) return std::get<float>(data_);
    // Parsed directly as a float, because strtod followed by narrowing could round twice.
    if (getType() == Type::STRING) return std::strtof(std::get<std::string>(data_).c_str(), nullptr);
    double d = asDouble();
    // Out-of-range doubles become infinities rather than undefined behaviour.
    if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max())
        return d > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    // Infinities and NaN skip the range test above, which requires a finite value, and keep their
    // meaning here.
    return static_cast<float>(d);
}

bool Value::asBool() const {
    switch (getType()) {
        case Type::BOOLEAN:
            return std::get<bool>(data_);
        case Type::STRING:
            return textToBool(std::get<std::string>(data_));
        case Type::FLOAT:
            // NaN compares unequal to zero, so it is true here even though asInt() turns it into
            // 0.
            return std::get<float>(data_) != 0.0f;
        case Type::DOUBLE:
            return std::get<double>(data_) != 0.0;
        case Type::BYTE:
        case Type::INTEGER:
        case Type::UNSIGNED:
            // Converting an int to unsigned never maps a non-zero value to zero, so negative
            // numbers are true as well.
            return asUnsignedInt() != 0;
        default:
            return false;
    }
}

std::string Value::asString() const {
    switch (getType()) {
        case Type::BYTE:
            return std::to_string(std::get<unsigned char>(data_));
        case Type::INTEGER:
            return std::to_string(std::get<int>(data_));
        case Type::UNSIGNED:
            return std::to_string(std::get<unsigned int>(data_));
        case Type::FLOAT:
            return shortestText(std::get<float>(data_));
        case Type::DOUBLE:
            return shortestText(std::get<double>(data_));
        case Type::BOOLEAN:
            return std::get<bool>(data_) ? "true" : "false";
        case Type::STRING:
            return std::get<std::string>(data_);
        default:
            return std::string();
    }
}

const ValueVector& Value::asValueVector() const {
    if (auto* p = std::get_if<std::unique_ptr<ValueVector>>(&data_)) return **p;
    return emptyVector();
}

const ValueMap& Value::asValueMap() const {
    if (auto* p = std::get_if<std::unique_ptr<ValueMap>>(&data_)) return **p;
    return emptyMap();
}

const ValueMapIntKey& Value::asIntKeyMap() const {
    if (auto* p = std::get_if<std::unique_ptr<ValueMapIntKey>>(&data_)) return **p;
    return emptyIntKeyMap();
}

// Asking for another kind discards what the value held: calling this on the integer 5 leaves an
// empty vector, even if the caller only meant to read. Read through a const Value to avoid that.
ValueVector& Value::asValueVector() {
    if (getType() != Type::VECTOR) data_ = std::make_unique<ValueVector>();
    return *std::get<std::unique_ptr<ValueVector>>(data_);
}

ValueMap& Value::asValueMap() {
    if (getType() != Type::MAP) data_ = std::make_unique<ValueMap>();
    return *std::get<std::unique_ptr<ValueMap>>(data_);
}

ValueMapIntKey& Value::asIntKeyMap() {
    if (getType() != Type::INT_KEY_MAP) data_ = std::make_unique<ValueMapIntKey>();
    return *std::get<std::unique_ptr<ValueMapIntKey>>(data_);
}

bool Value::operator==(const Value& other) const {
    // Kinds must match before any std::get on `other`, which would throw on a different
    // alternative. It also means the integer 1 and the unsigned 1 are unequal.
    if (getType() != other.getType()) return false;
    switch (getType()) {
        case Type::NONE:
            return true;
        case Type::BYTE:
            return std::get<unsigned char>(data_) == std::get<unsigned char>(other.data_);
        case Type::INTEGER:
            return std::get<int>(data_) == std::get<int>(other.data_);
        case Type::UNSIGNED:
            return std::get<unsigned int>(data_) == std::get<unsigned int>(other.data_);
        case Type::FLOAT:
            return std::get<float>(data_) == std::get<float>(other.data_);
        case Type::DOUBLE:
            return std::get<double>(data_) == std::get<double>(other.data_);
        case Type::BOOLEAN:
            return std::get<bool>(data_) == std::get<bool>(other.data_);
        case Type::STRING:
            return std::get<std::string>(data_) == std::get<std::string>(other.data_);
        case Type::VECTOR:
            // `this` is const here, so the const accessor is chosen and comparing never alters a
            // value. Elements are compared through this operator again, to any depth.
            return asValueVector() == other.asValueVector();
        case Type::MAP:
            return asValueMap() == other.asValueMap();
        case Type::INT_KEY_MAP:
            return asIntKeyMap() == other.asIntKeyMap();
    }
    return false;
}

void Value::clear() {
    data_ = std::monostate{};
}

}  // namespace eng
