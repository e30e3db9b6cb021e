#pragma once

#include <string>

namespace eng {

// Decodes UTF-8 into code points. Malformed input never fails: a byte that does not start a
// well-formed sequence (stray continuation, truncated, overlong form, surrogate, above U+10FFFF)
// is dropped and decoding goes on with the next byte.
std::u32string decodeUtf8(const std::string& text);

}  // namespace eng
