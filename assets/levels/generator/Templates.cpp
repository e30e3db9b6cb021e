#include "Templates.h"

namespace levelgen {

const std::vector<Template>& templates() {
    static const std::vector<Template> list = [] {
        std::vector<Template> all;
        addClassicTemplates(all);
        addPageOneTemplates(all);
        addThrowingTemplates(all);
        return all;
    }();
    return list;
}

const Template* findTemplate(const std::string& name) {
    for (const Template& t : templates()) {
        if (name == t.name) return &t;
    }
    return nullptr;
}

int hangCrate(LevelBuilder& level, int x, int anchorY, int ropeLength, int side, int& crate,
              LevelBuilder::Flags flags) {
    const int top = anchorY + ropeLength;
    crate = level.box(x, top + side / 2, side, side, flags);
    return level.rope(x, anchorY, crate, x, top, true);
}

int ledge(LevelBuilder& level, int x, int top, int width) {
    return level.box(x, top + 10, width, 20, {"f"});
}

}  // namespace levelgen
