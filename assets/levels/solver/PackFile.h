#pragma once

#include <rapidjson/document.h>

#include <string>

namespace solver {

// Writes a pack's entries in the pack format ({"cs": [{"tr", "j", "d"}, ...]}): each entry's
// "tr", "d" and each element of its level on a line of its own, so that a change to a page reads
// as a JSON diff. False when the file cannot be written.
bool writePack(const std::string& path, const rapidjson::Value& cs);

}  // namespace solver
