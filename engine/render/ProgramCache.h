#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Program.h"

namespace eng {

// One of the built-in programs: its slot in the cache and its name. Nodes pass these to
// `Renderer::program`, which answers from the slot without looking a name up.
struct BuiltinProgram {
    int slot;
    const char* name;
    operator std::string() const { return name; }
};

// The built-in programs, built on first use in the current GL context, and programs added by name.
class ProgramCache {
  public:
    // Vertex colour only (vector drawing, colour layers).
    static constexpr BuiltinProgram POSITION_COLOR{0, "position_color"};
    // Texture only, no vertex colour: for custom commands (trails). Vertices: a_position,
    // a_texCoord; uniform u_mvp.
    static constexpr BuiltinProgram POSITION_TEXTURE{1, "position_texture"};
    // Texture × vertex colour (sprites).
    static constexpr BuiltinProgram POSITION_TEXTURE_COLOR{2, "position_texture_color"};
    static constexpr int BUILTIN_COUNT = 3;

    ProgramCache() = default;
    ~ProgramCache();
    ProgramCache(const ProgramCache&) = delete;
    ProgramCache& operator=(const ProgramCache&) = delete;

    // A built-in program, from its slot (no name look-up: this is the per-draw path).
    Program* program(BuiltinProgram builtin);
    // Builds every built-in program not built yet: a screen about to play calls it as it is made,
    // so that none of its frames compiles one.
    void buildBuiltins();
    // A built-in or added program by name; null (with a log line) for an unknown name.
    Program* program(const std::string& name);
    // Adds (or replaces) a program under a name.
    void add(const std::string& name, Program* program);
    // Frees every program (before the GL context goes away).
    void clear();

  private:
    static Program* build(int slot);

    RefPtr<Program> builtins_[BUILTIN_COUNT];
    std::map<std::string, RefPtr<Program>> programs_;
};

}  // namespace eng
