#pragma once

#include <string>

namespace eng {

// Text conversions for the Java bridge. Java strings are UTF-16; JNI's own "UTF" functions use
// modified UTF-8, which encodes characters outside the BMP (emoji) as two 3-byte halves and NUL
// as two bytes, so the bridge converts through UTF-16 itself.

// A byte sequence that is not valid UTF-8 (stray continuation byte, overlong form, encoded
// surrogate, value above U+10FFFF, cut-off sequence) becomes one U+FFFD per offending byte.
std::u16string utf8ToUtf16(const std::string& text);

// An unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(const std::u16string& text);

}  // namespace eng
