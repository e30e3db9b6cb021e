#pragma once

namespace eng {
class Scene;
}

namespace runner {

// The engine without a window: a headless GL view of the given size (one point a pixel), the
// director stepped by hand and an empty running scene. The destructor resets the director.
class HeadlessEngine {
  public:
    HeadlessEngine(int width, int height);
    ~HeadlessEngine();
    HeadlessEngine(const HeadlessEngine&) = delete;
    HeadlessEngine& operator=(const HeadlessEngine&) = delete;

    bool ok() const { return scene_ != nullptr; }
    eng::Scene* scene() const { return scene_; }
    // One frame at 1/60 s: updates, then drawing unless `draw` is false (many trial runs need
    // only what the frame does, not its picture).
    void step(bool draw = true);

  private:
    eng::Scene* scene_ = nullptr;
};

}  // namespace runner
