#include "tests/screens/layout/LayoutOpenFaults.h"

#include <vector>

namespace layout {

namespace {

struct OpenFault {
    const char* screen;
    // The sizes it shows at, "" for every size.
    std::vector<const char*> sizes;
    const char* what;
};

const std::vector<OpenFault>& openFaults() {
    static const std::vector<OpenFault> list = {
        {"popups/exit", {"320x568", "1080x1920", "1080x2340", "1536x2048"},
         "the two pills are one size on every screen while their captions grow with it: they leave the card at "
         "320 wide and are smaller than their captions from 1080 wide"},
        {"gallery/flip", {"1080x2340"}, "the shooting hint is crossed by a sprite"},
        {"popups/consent_settings", {"1536x2048"}, "a partner's row shows at half contrast"},
    };
    return list;
}

}  // namespace

const char* openFault(const std::string& screen, const std::string& size) {
    for (const OpenFault& f : openFaults()) {
        if (screen != f.screen) continue;
        if (f.sizes.empty()) return f.what;
        for (const char* s : f.sizes)
            if (size == s) return f.what;
    }
    return nullptr;
}

}  // namespace layout
