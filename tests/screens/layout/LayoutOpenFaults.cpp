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
    // None is open; a fault found later goes here until it is mended.
    static const std::vector<OpenFault> list = {};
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
