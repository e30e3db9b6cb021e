#include "Templates.h"

#include <cmath>

namespace levelgen {

const std::vector<Template>& templates() {
    static const std::vector<Template> list = [] {
        std::vector<Template> all;
        addClassicTemplates(all);
        addPageOneTemplates(all);
        addThrowingTemplates(all);
        addIntroTemplates(all);
        addThrowingHostageTemplates(all);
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

bool crateOverEnemy(LevelBuilder& level, int x, int anchorY, int ropeLength, int side, bool heavy) {
    int crate = 0;
    const int top = anchorY + ropeLength;
    if (level.chainedIn()) {
        crate = heavy ? level.box(x, top + side / 2, side, side, {"hv"}) : level.box(x, top + side / 2, side, side);
        level.chainTrigger(ledge(level, x, top + side, side + 10));
    } else if (heavy) {
        hangCrate(level, x, anchorY, ropeLength, side, crate, {"hv"});
    } else {
        hangCrate(level, x, anchorY, ropeLength, side, crate);
    }
    if (level.chainsOut()) {
        level.chainButton(x, kGroundTop, 30);
    } else {
        level.character(Character::ArmedEnemy, x, kGroundTop);
    }
    return !level.chainedIn();
}

double lineY(double tx, double ty, double x) {
    return kShoulderY + (ty - kShoulderY) * (x - kShoulderX) / (tx - kShoulderX);
}

void aimAt(LevelBuilder& level, double tx, double ty) {
    const double t = (tx > 80 && ty > 100) ? 0.55 : 1.0;
    level.throwAt(static_cast<int>(std::lround(kShoulderX + (tx - kShoulderX) * t)),
                  static_cast<int>(std::lround(kShoulderY + (ty - kShoulderY) * t)));
}

}  // namespace levelgen
