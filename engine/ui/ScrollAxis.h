#pragma once

namespace eng {

// Motion of a scroll view's inner container along one axis, in points. The position may rest
// anywhere in [minimum, maximum]; a drag past an edge moves at half speed (bounce on) or stops at
// the edge (bounce off). Released, it glides on with the finger's speed and slows down (inertia
// on), and springs back to the edge it passed (bounce on).
class ScrollAxis {
  public:
    void setRange(float minimum, float maximum);
    float minimum() const { return min_; }
    float maximum() const { return max_; }

    // Jumps to `p` (kept in range) and stops any glide.
    void setPosition(float p);
    float position() const { return pos_; }

    void setBounce(bool on) { bounce_ = on; }
    void setInertia(bool on) { inertia_ = on; }

    // The finger went down: a glide stops where it is.
    void beginDrag();
    // The finger moved by `delta` points over `dt` seconds.
    void dragBy(float delta, float dt);
    // The finger rests: a release now has no speed to glide with.
    void holdStill() { velocity_ = 0.0f; }
    // The finger lifted: glide or spring back when there is somewhere to go.
    void endDrag();
    // Advances a glide or spring by `dt`; answers whether the position is still moving.
    bool step(float dt);

    bool dragging() const { return dragging_; }
    // Moving on its own after a release (gliding or springing back).
    bool gliding() const { return gliding_; }
    float velocity() const { return velocity_; }

  private:
    float clampToRange(float p) const;
    float overshoot() const;  // distance past the nearest edge, signed; 0 inside

    float min_ = 0.0f, max_ = 0.0f;
    float pos_ = 0.0f;
    float velocity_ = 0.0f;  // points per second
    bool bounce_ = true;
    bool inertia_ = true;
    bool dragging_ = false;
    bool gliding_ = false;
};

}  // namespace eng
