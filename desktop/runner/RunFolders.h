#pragma once

#include <string>
#include <vector>

namespace eng {
class Files;
}

namespace runner {

// The engine's file roots for level runs: the resource folder (none: an empty one) and a
// writable folder (none given: a fresh temporary one, removed afterwards). Put back as they were
// when it goes.
class RunFolders {
  public:
    RunFolders(const std::string& resources, const std::string& writable);
    ~RunFolders();
    RunFolders(const RunFolders&) = delete;
    RunFolders& operator=(const RunFolders&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }

  private:
    eng::Files& files_;
    std::string savedRoot_, savedWritable_, temporary_, error_;
    std::vector<std::string> savedPaths_;
    bool ok_ = false;
};

}  // namespace runner
