/*
 * Reads level packs in stages: file to text, text to document, document to a checked entry, entry
 * to level. Each stage reports a fault through a null or a message, so the caller can go on with
 * the next level. An entry only points into its pack, so the pack must stay alive and unchanged
 * until applyEntry has made its copies.
 */
#include "model/levels/LevelPackReader.h"

#include "core/utils/ApplicationUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/LevelSizeBound.h"

namespace LevelPackReader {

std::string pathForPack(const std::string& name) {
    return "Levels/" + name + ".json";
}

rapidjson::Document readPack(const std::string& path) {
    const eng::Files& files = eng::Files::shared();
    if (!files.fileExists(path)) {
        eng::log("Level pack %s is missing", path.c_str());
        return rapidjson::Document();
    }
    return parsePack(files.readText(path), path);
}

rapidjson::Document parsePack(const std::string& text, const std::string& path) {
    std::string fault;
    rapidjson::Document pack = ApplicationUtils::documentFromJsonString(text, &fault);
    if (pack.HasParseError()) {
        eng::log("Level pack %s does not parse: %s", path.c_str(), fault.c_str());
        // Null root, as for a missing file.
        pack.SetNull();
    } else if (!pack.IsObject()) {
        // Only logged: the document is returned as parsed, and `entries` gives null for it, which
        // callers must check.
        eng::log("Level pack %s has no object at its root", path.c_str());
    } else if (!entries(pack)) {
        eng::log("Level pack %s has no \"cs\" array", path.c_str());
    }
    return pack;
}

const rapidjson::Value* entries(const rapidjson::Value& pack) {
    if (!pack.IsObject()) return nullptr;
    auto cs = pack.FindMember("cs");
    if (cs == pack.MemberEnd() || !cs->value.IsArray()) return nullptr;
    return &cs->value;
}

Entry readEntry(const rapidjson::Value& cs, int index) {
    Entry entry;
    // Indexes count from 0, so a "cs" of 5 entries accepts 0 to 4, and 5 gives a fault that names
    // the size.
    if (!cs.IsArray() || index < 0 || static_cast<rapidjson::SizeType>(index) >= cs.Size()) {
        entry.fault = "no such entry (\"cs\" has " + std::to_string(cs.IsArray() ? cs.Size() : 0) + ")";
        return entry;
    }
    const rapidjson::Value& element = cs[static_cast<rapidjson::SizeType>(index)];
    if (!element.IsObject()) {
        entry.fault = "the entry is not an object";
        return entry;
    }
    auto tr = element.FindMember("tr");
    // An absent "tr" is allowed, but one of another type makes the whole entry unusable instead of
    // falling back to 0.
    if (tr != element.MemberEnd() && !tr->value.IsInt()) {
        entry.fault = "\"tr\" is not a 32-bit integer";
        return entry;
    }
    // A pack this reader parsed is already bounded; a document built elsewhere may not be.
    if (ApplicationUtils::jsonDepth(element) > ApplicationUtils::kJsonMaxDepth) {
        entry.fault = "nested deeper than " + std::to_string(ApplicationUtils::kJsonMaxDepth) +
                      " arrays or objects";
        return entry;
    }
    auto j = element.FindMember("j");
    if (j == element.MemberEnd() || !j->value.IsObject()) {
        entry.fault = "no \"j\" object";
        return entry;
    }
    // The size check comes last, and `level` is set only after it passes. Every earlier return
    // therefore leaves `level` null, which is how applyEntry recognises a faulty entry.
    entry.fault = LevelSizeBound::fault(j->value);
    if (!entry.fault.empty()) return entry;
    entry.par = tr != element.MemberEnd() ? tr->value.GetInt() : 0;
    entry.level = &j->value;
    auto d = element.FindMember("d");
    if (d != element.MemberEnd()) entry.extra = &d->value;
    return entry;
}

void applyEntry(const Entry& entry, LevelDescriptor& level) {
    if (!entry.level) {
        level.par = 0;
        return;
    }
    level.par = entry.par;
    // A deep copy into the level's own allocator; a shallow one would still point into the pack's
    // memory and dangle once the pack is freed.
    ApplicationUtils::copyJsonValue(level.levelDocument, *entry.level, level.levelDocument.GetAllocator());
    // "d" is optional: without it the level's extraDocument is left as it was.
    if (entry.extra) {
        ApplicationUtils::copyJsonValue(level.extraDocument, *entry.extra, level.extraDocument.GetAllocator());
    }
}

std::string faultLine(const std::string& path, int index, const std::string& fault) {
    return "Level pack " + path + ", entry " + std::to_string(index) + ": " + fault +
           "; the level is unavailable";
}

}  // namespace LevelPackReader
