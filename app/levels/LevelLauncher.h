#pragma once

#include <functional>

namespace eng {
class Scene;
}
class LevelDescriptor;

// The one road from the mode tiles, the level pages and the mission cards into a level: the open
// sound, a new level scene that has loaded the level, the push with the 0.3 s slide-in from the
// bottom and 0.3 s of blocked touches. The level scene is built by the factory its own code
// registers at launch; the shell's lists cannot name it. Main thread only.
class LevelLauncher {
  public:
    // A new autoreleased level scene that has loaded `level` with the introduction (as a mission
    // when `mission`), not pushed yet; null when the level cannot be loaded (the scene writes its
    // own log line).
    using SceneFactory = std::function<eng::Scene*(LevelDescriptor* level, bool mission)>;

    LevelLauncher() = delete;

    // Replaces the factory; null removes it.
    static void setSceneFactory(SceneFactory factory);
    static bool hasSceneFactory();

    // Plays the open sound and pushes the factory's scene over the running one, touches blocked
    // for 0.3 s from now. True when a scene was pushed; otherwise nothing is pushed and no block is
    // taken (without a factory, one log line that the level scene is not available).
    static bool startLevel(LevelDescriptor* level, bool mission);
};
