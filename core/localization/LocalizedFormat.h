#pragma once

#include <string>

// Fills a localised text written as a printf format with its one value, without ever handing the
// text to printf (translations are data, and a stray conversion such as "%n" or a second "%s" would
// read or write memory that was never passed).
//
// A text is filled when its only conversion is the one the caller expects, once, besides any
// number of "%%" (each shows one "%", as printf shows it). A text without any "%" is shown as it
// stands. Any other text (another conversion, the expected one twice, a flag or width, a lone "%"
// at the end) is shown exactly as it stands, with one log line naming it.
class LocalizedFormat {
  public:
    LocalizedFormat() = delete;

    // The text with its one "%s" replaced by `value`.
    static std::string withText(const std::string& format, const std::string& value);
    // The text with its one "%i" (conversion 'i') or "%d" (conversion 'd') replaced by `value`.
    // Any other `conversion` fills nothing: the text is shown as it stands, with one log line.
    static std::string withNumber(const std::string& format, char conversion, int value);

    // The text with its one integer conversion, "%i" or "%d" (whichever it uses), replaced by
    // `value`; any other text as `withNumber` shows it.
    static std::string withInteger(const std::string& format, int value);

  private:
    static std::string fill(const std::string& format, char conversion, const std::string& value);
};
