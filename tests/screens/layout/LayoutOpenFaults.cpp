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

const char* const kReturningHome =
    "the throwing-star tile's title and caption lie under its lock, its count over the play button, and the skin "
    "tile's picture is cut by its mask";

const std::vector<OpenFault>& openFaults() {
    static const std::vector<OpenFault> list = {
        {"gallery/modecard", {}, "the mode card's title lies under its lock and its counter"},
        {"gallery/home2", {}, "the skin tile's picture is cut by its mask, and at 1536 wide the classic tile's title "
                              "lies under its play button"},
        {"gallery/minigames", {}, "a locked card's count and unlock text lie over its play button's caption"},
        {"home/returning", {}, kReturningHome},
        // The banner's case shows the same home under it.
        {"popups/consent_banner", {}, kReturningHome},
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
