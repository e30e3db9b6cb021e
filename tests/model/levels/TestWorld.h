#pragma once

#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"

#include <memory>

// A world with its levels built and linked the way the launch load builds them; owns the levels.
struct TestWorld {
    TestWorld(int position, int count, int perPage) : world(std::make_unique<WorldDescriptor>()) {
        world->setPosition(position);
        world->levelsPerPage = perPage;
        addLevels(*world, count);
    }
    // Appends `count` new linked levels to the world (a season too); the caller deletes them.
    static void addLevels(WorldDescriptor& target, int count) {
        LevelDescriptor* previous = target.levels.empty() ? nullptr : target.levels.back();
        for (int i = 0; i < count; ++i) {
            auto* level = new LevelDescriptor();
            level->world = &target;
            level->setPosition(static_cast<int>(target.levels.size()));
            if (previous) {
                previous->nextLevel = level;
                level->previousLevel = previous;
            }
            target.levels.push_back(level);
            previous = level;
        }
    }
    ~TestWorld() {
        for (LevelDescriptor* level : world->levels) delete level;
    }
    LevelDescriptor& at(int position) { return *world->levels.at(static_cast<size_t>(position)); }

    std::unique_ptr<WorldDescriptor> world;
};
