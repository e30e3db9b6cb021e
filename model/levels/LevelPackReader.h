#pragma once

#include <rapidjson/document.h>

#include <string>

class LevelDescriptor;

// Reads level packs and mission files: "Levels/<name>.json" found through the resource search
// paths, a root object whose "cs" array holds one entry per level, each an object with "tr" (the
// par, a 32-bit integer, 0 when absent), "j" (the level object) and "d" (extra data, any type).
// Nothing here trusts the content: every value's type is checked before it is read, and every
// fault gives one log line naming the file (and the entry) instead of a crash.
namespace LevelPackReader {

// "Levels/<name>.json".
std::string pathForPack(const std::string& name);

// Reads and parses the file; a file that is missing, does not parse, or lacks an object root with
// a "cs" array is logged once here. A missing or unparsable file gives a null document.
rapidjson::Document readPack(const std::string& path);
// The parsing and checks of `readPack` on a text already read; `path` names it in the log.
rapidjson::Document parsePack(const std::string& text, const std::string& path);

// The pack's "cs" array, or null when the pack has none (the fault was logged by `readPack`).
const rapidjson::Value* entries(const rapidjson::Value& pack);

// What an entry holds once checked. `level` is null unless the entry is usable.
struct Entry {
    // Empty when usable; otherwise why the level is unavailable.
    std::string fault;
    int par = 0;
    const rapidjson::Value* level = nullptr;
    const rapidjson::Value* extra = nullptr;
};
// Entry `index` of `cs` (an array).
Entry readEntry(const rapidjson::Value& cs, int index);

// Gives the level its par and deep copies of "j" and "d" (each in the level's own pool). A faulty
// entry leaves it unloaded with par 0.
void applyEntry(const Entry& entry, LevelDescriptor& level);

// The line logged for a faulty entry.
std::string faultLine(const std::string& path, int index, const std::string& fault);

}  // namespace LevelPackReader
