#pragma once

#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"

#include <memory>

// A world with its levels built and linked the way the launch load builds them; owns the levels.
struct TestWorld {
    TestWorld(int position, int count, int perPage) : world(std::make_unique<WorldDescriptor>()) {
        world->setPosition(position);
        world->levelsPerPage = perPage;
        LevelDescriptor* previous = nullptr;
        for (int i = 0; i < count; ++i) {
            auto* level = new LevelDescriptor();
            level->world = world.get();
            level->setPosition(i);
            if (previous) {
                previous->nextLevel = level;
                level->previousLevel = previous;
            }
            world->levels.push_back(level);
            previous = level;
        }
    }
    ~TestWorld() {
        for (LevelDescriptor* level : world->levels) delete level;
    }
    LevelDescriptor& at(int position) { return *world->levels.at(static_cast<size_t>(position)); }

    std::unique_ptr<WorldDescriptor> world;
};
