/*
 * Neither overload looks at its input: one returns an empty string, the other clears its
 * out-parameters, either of which may be null. The instance is created on first use and never
 * deleted.
 */
#include "core/utils/EncryptManager.h"

EncryptManager* EncryptManager::sharedInstance() {
    static auto* instance = new EncryptManager();
    return instance;
}

std::string EncryptManager::decrypt(const unsigned char*, int32_t, const unsigned char*, int32_t,
                                    const std::string&) {
    return std::string();
}

void EncryptManager::decrypt(const unsigned char*, int32_t, const unsigned char*, int32_t, const std::string&,
                             unsigned char** output, int32_t* outputLength) {
    if (output) *output = nullptr;
    if (outputLength) *outputLength = 0;
}
