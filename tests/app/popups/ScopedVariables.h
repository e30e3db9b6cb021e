/*
 * Changes the process's environment and logs each variable's prior value before every change, so
 * that the destructor can undo them all.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace shell_test {

// Environment variables set for a scope: each is put back as it was (set or not) at the end.
class ScopedVariables {
  public:
    ScopedVariables() = default;
    // A copy would restore the same variables a second time, at its own end.
    ScopedVariables(const ScopedVariables&) = delete;
    ScopedVariables& operator=(const ScopedVariables&) = delete;
    ~ScopedVariables() {
        // Newest first, so the oldest saved value wins: set("A", "1") then set("A", "2") on an
        // unset A restores "1", then unsets it.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

    void set(const std::string& name, const std::string& value) {
        remember(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void unset(const std::string& name) {
        remember(name);
        unsetenv(name.c_str());
    }

  private:
    void remember(const std::string& name) {
        const char* now = std::getenv(name.c_str());
        // Copies the text, since the pointer from getenv may not outlast the coming change; an
        // empty value stays distinct from an unset one.
        saved_.emplace_back(name, now ? std::optional<std::string>(now) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace shell_test
