#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Standard Base64 (RFC 4648 alphabet, "=" padding). Output buffers come from malloc; the caller frees
// them with free.
class Base64 {
  public:
    // Decodes the text into a new buffer of (length / 4) * 3 + 1 bytes and answers the number of
    // decoded bytes. Characters outside the alphabet (line breaks, blanks) are skipped; the first "="
    // ends the data; a final group without padding and with fewer than four characters is dropped.
    static int32_t decode(const std::string& text, unsigned char** output);
    // The same for the characters of the vector; a null vector gives an empty buffer and 0.
    static int32_t decode(const std::vector<char>* text, unsigned char** output);
    // Encodes the bytes into a new buffer (no terminating zero) and answers the number of characters
    // written, line feeds included. With lineLength above 0 a line feed follows each group that brings
    // the line to lineLength characters or more (76 gives lines of 76). Nothing to encode (an empty or
    // null vector) sets the output to null and answers 0.
    static int32_t encode(const std::vector<unsigned char>* bytes, char** output, uint32_t lineLength);
};
