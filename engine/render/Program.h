#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Mat4.h"
#include "engine/base/Ref.h"

namespace eng {

// A linked GL program. Attribute locations are fixed (GLState::ATTRIB_*): "a_position" (vec2 or
// vec4), "a_color" (vec4, normalised bytes), "a_texCoord" (vec2). Built-in uniforms: "u_mvp"
// (projection × model-view) and the sampler "u_texture" on unit 0.
class Program : public Ref {
  public:
    // Answers autoreleased, or null with a log line carrying the compiler's message.
    static Program* create(const std::string& vertexSource, const std::string& fragmentSource);
    ~Program() override;

    uint32_t glName() const { return program_; }
    // Makes the program current (through the state cache).
    void use() const;
    // Sets "u_mvp" on this program (uses it first).
    void setTransform(const Mat4& mvp) const;
    int uniformLocation(const char* name) const;

  private:
    Program() = default;
    bool init(const std::string& vertexSource, const std::string& fragmentSource);

    uint32_t program_ = 0;
    int mvpLocation_ = -1;
};

}  // namespace eng
