#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Program.h"

namespace eng {

// The built-in programs, by name, built on first use in the current GL context.
class ProgramCache {
  public:
    // Vertex colour only (vector drawing, colour layers).
    static constexpr const char* POSITION_COLOR = "position_color";
    // Texture only, no vertex colour: for custom commands (trails). Vertices: a_position,
    // a_texCoord; uniform u_mvp.
    static constexpr const char* POSITION_TEXTURE = "position_texture";
    // Texture × vertex colour (sprites).
    static constexpr const char* POSITION_TEXTURE_COLOR = "position_texture_color";

    ProgramCache() = default;
    ~ProgramCache();
    ProgramCache(const ProgramCache&) = delete;
    ProgramCache& operator=(const ProgramCache&) = delete;

    // A built-in or added program; null (with a log line) for an unknown name.
    Program* program(const std::string& name);
    // Adds (or replaces) a program under a name.
    void add(const std::string& name, Program* program);
    // Frees every program (before the GL context goes away).
    void clear();

  private:
    std::map<std::string, RefPtr<Program>> programs_;
};

}  // namespace eng
