/*
 * Gathers the families' templates into one list searchable by name, and builds the set pieces they
 * share. The pieces take the height of a surface, such as a top, floor or feet, and turn it into
 * the box centre the builder wants. Two builder states steer them: chainedIn() decides how a crate
 * or bomb is held or enters, chainsOut() whether a drop lands on a button or an enemy. The aiming
 * at the end measures from the hero's shoulder.
 */
#include "Templates.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

// Built on the first call and constant from then on, so the pointers findTemplate hands out stay
// valid. The list keeps the order of the calls below.
const std::vector<Template>& templates() {
    static const std::vector<Template> list = [] {
        std::vector<Template> all;
        addClassicTemplates(all);
        addPageOneTemplates(all);
        addThrowingTemplates(all);
        addIntroTemplates(all);
        addThrowingHostageTemplates(all);
        addChainTemplates(all);
        addThrowingChainTemplates(all);
        addTimingTemplates(all);
        addStageTemplates(all);
        addMachineTemplates(all);
        addRiggingTemplates(all);
        addTimedThrowTemplates(all);
        addSnowCircusFinales(all);
        addRomeJapanFinales(all);
        addStoneAgeFinales(all);
        addFrontierFinales(all);
        return all;
    }();
    return list;
}

// A linear search: with duplicate names the first one added wins, and an unknown name gives null.
const Template* findTemplate(const std::string& name) {
    for (const Template& t : templates()) {
        if (name == t.name) return &t;
    }
    return nullptr;
}

int hangCrate(LevelBuilder& level, int x, int anchorY, int ropeLength, int side, int& crate,
              LevelBuilder::Flags flags) {
    // With anchorY -200, ropeLength 80 and side 40, the crate's top is at -120 and its centre at
    // -100.
    const int top = anchorY + ropeLength;
    crate = level.box(x, top + side / 2, side, side, flags);
    return level.rope(x, anchorY, crate, x, top, true);
}

int ledge(LevelBuilder& level, int x, int top, int width) {
    return level.box(x, top + 10, width, 20, {"f"});
}

int crateOnChainLedge(LevelBuilder& level, int x, int bottom, int side, LevelBuilder::Flags flags) {
    const int crate = level.box(x, bottom - side / 2, side, side, flags);
    level.chainTrigger(ledge(level, x, bottom, side + 10));
    return crate;
}

int crateLetInByChain(LevelBuilder& level, int x, int y, int side) {
    if (!level.chainedIn()) return level.box(x, y, side, side);
    const int crate = level.box(x, y, side, side, {"si"});
    level.chainTrigger(crate);
    return crate;
}

bool crateOverEnemy(LevelBuilder& level, int x, int anchorY, int ropeLength, int side, bool heavy, bool shielded) {
    int crate = 0;
    const int top = anchorY + ropeLength;
    if (level.chainedIn()) {
        // The ledge takes the crate's bottom, top + side, so the crate rests exactly where the
        // rope would have held it.
        crate = heavy ? crateOnChainLedge(level, x, top + side, side, {"hv"}) : crateOnChainLedge(level, x, top + side, side);
    } else if (heavy) {
        hangCrate(level, x, anchorY, ropeLength, side, crate, {"hv"});
    } else {
        hangCrate(level, x, anchorY, ropeLength, side, crate);
    }
    if (shielded && level.chainsOut()) {
        shieldedChainButton(level, x);
    } else {
        underTheDrop(level, x, kGroundTop, 30);
    }
    return !level.chainedIn();
}

void underTheDrop(LevelBuilder& level, int x, int feet, int buttonWidth) {
    if (level.chainsOut()) {
        level.chainButton(x, feet, buttonWidth);
    } else {
        level.character(Character::ArmedEnemy, x, feet);
    }
}

// With the default width of 40 the lip spans x - 34 to x - 26, six points short of the button's
// left edge.
void shieldedChainButton(LevelBuilder& level, int x, int buttonWidth) {
    // Every line from the shoulder to the button's top passes under the lip's top: at most 12
    // points over the ground that close to the button.
    level.box(x - buttonWidth / 2 - 10, kGroundTop - 10, 8, 20, {"f"});
    level.chainButton(x, kGroundTop, buttonWidth);
}

int firstBomb(LevelBuilder& level, int x, int floor, int side) {
    const bool enters = level.chainedIn();
    const int bomb = enters ? level.box(x, floor - side / 2, side, side, {"sc", "bo", "si"})
                            : level.box(x, floor - side / 2, side, side, {"sc", "bo"});
    if (enters) level.chainTrigger(bomb);
    return bomb;
}

BombRow bombRow(LevelBuilder& level, int left, int right, int floor, int step, int bombs, int side, bool two) {
    // The centre spacing keeps the next bomb's near side well inside the blast (1.5 x its side).
    const int spacing = side + 16;
    const int gap = side / 2 + 26;
    const int enemyX = right - (two ? 0 : 20);
    const int lastX = enemyX - gap;
    // Bombs are laid back from the last one, and squeezed together if the row would pass the left
    // limit. For left -60, right 150, side 36 and three bombs, lastX is 86 and firstX -18, which
    // puts the middle one at 34.
    const int firstX = std::max(left + side / 2 + 4, lastX - spacing * (bombs - 1));
    for (int k = 0; k < bombs; ++k) {
        // A single bomb is handled apart, since bombs - 1 would divide by zero.
        const int x = bombs == 1 ? lastX : firstX + (lastX - firstX) * k / (bombs - 1);
        const int y = floor + step * k;
        if (k + 1 == bombs) {
            // The last bracket widens into the enemies' shelf.
            const int shelfLeft = two ? x - gap - 24 : x - side / 2 - 3;
            const int shelfRight = two ? x + gap + 24 : enemyX + 24;
            ledge(level, (shelfLeft + shelfRight) / 2, y, shelfRight - shelfLeft);
            level.character(Character::ArmedEnemy, two ? x + gap : enemyX, y);
            if (two) level.character(Character::ArmedEnemy, x - gap, y);
        } else {
            ledge(level, x, y, side + 6);
        }
        // Tested apart from the shelf above, because a lone bomb is both first and last.
        if (k == 0) {
            firstBomb(level, x, y, side);
        } else {
            level.box(x, y - side / 2, side, side, {"f", "bo"});
        }
    }
    return BombRow{firstX, floor, side};
}

ShelfBracket bracketOverShelf(LevelBuilder& level, int ex, int shelf, int side, bool two) {
    const int gap = side / 2 + 16;
    const int bombX = ex - gap;
    // A ledge is 20 thick, so the bracket's underside clears the heads by 2 points. The bomb
    // itself is left to the caller.
    const int bracketTop = shelf - kCharacterHeight - 22;
    const int shelfLeft = (two ? bombX - gap : bombX) - 24;
    ledge(level, (shelfLeft + ex + 24) / 2, shelf, ex + 24 - shelfLeft);
    ledge(level, bombX, bracketTop, side + 6);
    level.character(Character::ArmedEnemy, ex, shelf);
    if (two) level.character(Character::ArmedEnemy, bombX - gap, shelf);
    return {bombX, bracketTop};
}

// Also holds beyond the target, where the line simply runs on; tx must differ from kShoulderX, or
// this divides by zero.
double lineY(double tx, double ty, double x) {
    return kShoulderY + (ty - kShoulderY) * (x - kShoulderX) / (tx - kShoulderX);
}

void aimAt(LevelBuilder& level, double tx, double ty) {
    // Only targets both far right and low are shortened, to 55% of the way; the direction stays
    // the same but for rounding. A tx of 110 becomes -34.
    const double t = (tx > 80 && ty > 100) ? 0.55 : 1.0;
    level.throwAt(static_cast<int>(std::lround(kShoulderX + (tx - kShoulderX) * t)),
                  static_cast<int>(std::lround(kShoulderY + (ty - kShoulderY) * t)));
}

}  // namespace levelgen
