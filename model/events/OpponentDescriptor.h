#pragma once

#include <cstdint>
#include <string>

class OperationDescriptor;

// One entry of an operation's leaderboard: another participant (an Opponents_v3 row, owned by its
// operation once added to it) or the player's own entry, which each operation makes with itself
// and which never has a row.
class OpponentDescriptor {
  public:
    // Stores the score: `EventManager::persistOpponentProgression` on the shared event manager.
    // An entry without a row (id -1, the player's always) writes nothing.
    bool persist();

    // Not owned; none for the player entry.
    OperationDescriptor* operation = nullptr;
    // The participant's id on the leaderboard service.
    std::string userId;
    std::string displayName;
    std::string avatarURL;
    std::string location;
    std::string language;
    // Its Opponents_v3 row; -1 while it has none.
    int32_t id = -1;
    int32_t score = 0;
    // True only for the player entry.
    bool isMe = false;
};

// Whether `a` ranks before `b`: the higher score first; on equal scores the player entry before an
// opponent. Entries of equal standing (two opponents of one score, an entry and itself) answer
// false both ways, so the order is one `std::sort` can use.
bool compareOpponents(const OpponentDescriptor* a, const OpponentDescriptor* b);
