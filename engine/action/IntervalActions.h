#pragma once

#include "engine/action/Action.h"
#include "engine/base/Types.h"

#include <cstdint>

namespace eng {

// Interval actions over a node's position, opacity and scale. Each reads its start value when it
// starts (so in a sequence it starts where the step before it left the node) and sets
// start + (end - start) × t. Durations in seconds; all `create` functions answer autoreleased.

class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    Vec2 start_;
    Vec2 end_;
};

// Moves by a delta from wherever the node is when it starts.
class MoveBy : public MoveTo {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;

  private:
    Vec2 delta_;
};

// Opacity (0-255), rounded to the nearest byte.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float start_ = 0.0f;
    float end_ = 0.0f;
};

// Fade to 255.
class FadeIn {
  public:
    static FadeTo* create(float duration) { return FadeTo::create(duration, 255); }
};

// Fade to 0.
class FadeOut {
  public:
    static FadeTo* create(float duration) { return FadeTo::create(duration, 0); }
};

// Both scales to one value, or x and y to their own.
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    float startX_ = 1.0f, startY_ = 1.0f;
    float endX_ = 1.0f, endY_ = 1.0f;
};

}  // namespace eng
