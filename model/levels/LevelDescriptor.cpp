/*
 * Keeps a level's result and lock state, and derives its names, theme and analytics maps from its
 * place in its world. Results pass through setStars, which also opens levels; saveState takes a
 * snapshot that later calls compare against, so it must run before the change to be measured.
 * Loading the level object is left to the world, while a mission is made on demand and then kept.
 */
#include "model/levels/LevelDescriptor.h"

#include "model/levels/WorldDescriptor.h"
#include "model/seasons/MissionDescriptor.h"

LevelDescriptor::LevelDescriptor() = default;
// Defined here, where MissionDescriptor is a complete type, as the unique_ptr member needs for
// deletion.
LevelDescriptor::~LevelDescriptor() = default;

void LevelDescriptor::setStars(int value) {
    if (value > stars) stars = value;
    // Tests the best result, not the value passed in: a worse replay keeps the old stars and still
    // opens the next level. With stopsUnlocking the result is stored but the locks stay as they
    // are.
    if (!stopsUnlocking && stars >= 0) {
        locked = false;
        if (nextLevel) nextLevel->locked = false;
    }
}

void LevelDescriptor::saveState() {
    savedStars = stars;
    savedLocked = locked;
    savedSkipped = skipped;
}

bool LevelDescriptor::didChangeFromSavedState() const {
    return stars != savedStars || locked != savedLocked || skipped != savedSkipped;
}

int LevelDescriptor::newStars() const {
    // A snapshot of -1 is raised to 0, so going from -1 to 2 stars gains 2, not 3; going from 1 to
    // 3 also gains 2.
    return stars - (savedStars > 0 ? savedStars : 0);
}

void LevelDescriptor::setPosition(int value) {
    position = value;
    if (position == 0) locked = false;
}

std::string LevelDescriptor::name() const {
    int worldNumber = world ? world->position + 1 : 0;
    return std::to_string(worldNumber) + "-" + std::to_string(position + 1);
}

std::string LevelDescriptor::status() const {
    if (stars < 0) return "undone";
    if (stars == 0) return "skipped";
    return "start:" + std::to_string(stars);
}

bool LevelDescriptor::load() {
    if (!world) return !levelDocument.IsNull();
    return world->loadLevel(this);
}

void LevelDescriptor::loadMission() {
    if (!mission) {
        mission = std::make_unique<MissionDescriptor>();
        // Both positions must be set before load().
        mission->worldPosition = world ? world->position : 0;
        mission->levelPosition = position;
        mission->load();
    }
    // Runs on every call, so a mission kept from an earlier play starts again from the beginning.
    mission->reset();
}

ThemeType LevelDescriptor::findThemeType() {
    if (!world) return themeType;
    // A mission level uses its position directly as the page; other levels ask the world which
    // page holds them.
    int page = mission ? position : world->pageIndex(position);
    themeType = world->themeForPage(page);
    return themeType;
}

eng::ValueMap LevelDescriptor::eventDictionary() const {
    return {{"world", eng::Value(world ? world->position + 1 : 0)},
            {"level", eng::Value(position + 1)},
            {"status", eng::Value(status())}};
}

eng::ValueMap LevelDescriptor::dnaEventDictionaryWithShotsAllowed(int shotsAllowed, int shotsUsed) const {
    return {{"worldID", eng::Value(world ? world->position + 1 : 0)},
            {"game_mode", eng::Value(world ? world->gameMode() : std::string("not_defined"))},
            {"levelID", eng::Value(position + 1)},
            {"stars", eng::Value(stars)},
            {"shotsAllowed", eng::Value(shotsAllowed)},
            {"shotsUsed", eng::Value(shotsUsed)}};
}
