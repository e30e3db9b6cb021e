#pragma once

#include <memory>

class WorldManager;
namespace eng {
class SettingsStore;
}

namespace runner {

// The player's records for a run that shows the power-up or skip button: the launch load on the
// run's writable folder (its "database.sqlite" and "settings.sqlite"), so that a fresh folder is a
// new player. A world manager its caller already shares serves the run as it is (a tool running
// many trials loads one for all of them). Put back as it was afterwards.
class PlayerRecords {
  public:
    explicit PlayerRecords(bool wanted);
    ~PlayerRecords();
    PlayerRecords(const PlayerRecords&) = delete;
    PlayerRecords& operator=(const PlayerRecords&) = delete;

  private:
    std::unique_ptr<eng::SettingsStore> settings_;
    std::unique_ptr<WorldManager> manager_;
};

}  // namespace runner
