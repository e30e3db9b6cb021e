// The classic levels that bring in a mechanic after the first pages: each is laid out by hand
// (no random choice), easy, and won by one stroke. The families they introduce vary with their
// seed in ClassicTemplates.cpp. Document frame, y down; the builder turns the strokes for the
// runner.
#include "Templates.h"

namespace levelgen {

namespace {

// Inverse gravity: an armed enemy on a platform that falls upwards, held down by two long ropes
// in the middle of the level; one level stroke cuts both and the platform carries him into the
// roof.
void tutorialInverse(LevelBuilder& level, GeneratorRandom&, const Region&) {
    const int x = -10, width = 90, top = 130;
    const int platform = level.box(x, top + 10, width, 20, {"ig", "hv"});
    level.rope(x - width / 2 + 6, kGroundTop, platform, x - width / 2 + 6, top + 20, true);
    level.rope(x + width / 2 - 6, kGroundTop, platform, x + width / 2 - 6, top + 20, true);
    level.character(Character::ArmedEnemy, x, top);
    level.box(x, -190, width + 70, 20, {"f"});
    level.wait(30);
    const int y = top + 20 + (kGroundTop - top - 20) / 2;
    level.stroke(x - width / 2 - 30, y, x + width / 2 + 30, y);
}

// A motor pin: a long paddle turning slowly high over an unarmed enemy on a ledge. The paddle
// neither reaches him nor shields him: the stroke through his waist wins, whatever the paddle's
// angle.
void tutorialMotor(LevelBuilder& level, GeneratorRandom&, const Region&) {
    const int x = -10, feet = 90;
    ledge(level, x, feet, 70);
    level.character(Character::Enemy, x, feet);
    const int paddle = level.box(x, -180, 110, 14, {"sc"});
    level.motorPin(x, -180, paddle, 1, 100000, true);
    level.markMoving(paddle);
    level.wait(30);
    level.stroke(x - 50, feet - 40, x + 50, feet - 40);
}

}  // namespace

void addIntroTemplates(std::vector<Template>& list) {
    list.push_back({"tutorial_inverse", 0, 130, tutorialInverse});
    list.push_back({"tutorial_motor", 0, 120, tutorialMotor});
}

}  // namespace levelgen
