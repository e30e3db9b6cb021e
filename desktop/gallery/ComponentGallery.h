#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {
class Scene;
}

namespace gallery {

// The components the desktop program can show on their own (`slicer --show NAME`), each opened on
// a plain scene as its opener in the game would open it. Main thread only; the launch's managers
// must be up.
class ComponentGallery {
  public:
    using Opener = std::function<bool(eng::Scene* scene)>;
    struct Entry {
        std::string name;
        std::string description;
        Opener open;
    };

    // Every entry, in the order `--show` lists them.
    static const std::vector<Entry>& entries();
    static const Entry* find(const std::string& name);
    // "Components:" and one line per entry.
    static std::string listing();

    // A plain scene in the background colour of the level theme of type 0.
    static eng::Scene* plainScene();
    // Runs the plain scene and opens the entry on it once the scene runs (one log line when it
    // cannot be opened); false when no scene can be made.
    static bool show(const Entry& entry);
};

}  // namespace gallery
