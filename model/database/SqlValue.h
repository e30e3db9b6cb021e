#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

struct sqlite3_stmt;

// One value bound to a "?" of an SQL text. Values never become part of the text, so quotes,
// "%" and the decimal separator of the current locale mean nothing to SQLite.
// Integers of up to 32 bits (and bool) bind as 32-bit, wider ones as 64-bit; floats as doubles;
// texts byte for byte (a null `const char*` binds NULL); nullptr binds NULL.
class SqlValue {
  public:
    enum class Kind { Null, Int32, Int64, Double, Text };

    SqlValue(std::nullptr_t = nullptr) {}  // NOLINT: implicit, values are written as arguments

    template <typename T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    SqlValue(T value) {  // NOLINT
        static_assert(!(std::is_unsigned_v<T> && sizeof(T) >= sizeof(int64_t)),
                      "unsigned 64-bit values do not fit SQLite's integers; convert explicitly");
        if constexpr (sizeof(T) < sizeof(int32_t) || (std::is_signed_v<T> && sizeof(T) == sizeof(int32_t))) {
            kind_ = Kind::Int32;
        } else {
            kind_ = Kind::Int64;
        }
        integer_ = static_cast<int64_t>(value);
    }

    template <typename T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
    SqlValue(T value) : kind_(Kind::Double), real_(static_cast<double>(value)) {}  // NOLINT

    SqlValue(const char* text) {  // NOLINT
        if (text) {
            kind_ = Kind::Text;
            text_ = text;
        }
    }
    SqlValue(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}  // NOLINT

    Kind kind() const { return kind_; }
    int64_t integer() const { return integer_; }
    double real() const { return real_; }
    const std::string& text() const { return text_; }

    // Binds the value to parameter `index` (1-based); answers SQLite's result code.
    int bind(sqlite3_stmt* statement, int index) const;

  private:
    Kind kind_ = Kind::Null;
    int64_t integer_ = 0;
    double real_ = 0.0;
    std::string text_;
};
