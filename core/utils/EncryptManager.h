#pragma once

#include <cstdint>
#include <string>

// Decryptor kept for enciphered data; there is no cipher behind it on this platform.
class EncryptManager {
  public:
    // The process-lifetime instance (it holds no state).
    static EncryptManager* sharedInstance();

    // Always an empty text.
    std::string decrypt(const unsigned char* data, int32_t dataLength, const unsigned char* key,
                        int32_t keyLength, const std::string& text);
    // No result to give: sets *output to null and *outputLength to 0 so the caller never reads
    // stale values.
    void decrypt(const unsigned char* data, int32_t dataLength, const unsigned char* key, int32_t keyLength,
                 const std::string& text, unsigned char** output, int32_t* outputLength);
};
