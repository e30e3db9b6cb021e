// level_assemble: a page's pack from its solved candidates, and the page's generation record.
//   level_assemble --page NAME --levels N --pack FILE --record FILE [--curve FILE]
//                  [--world-packs DIR] SOLVED...
//   level_assemble --scripts-of PACK --into DIR   (each level's solution as DIR/<entry>.script.json
//                                                  and its winning frame in DIR/<entry>.win)
// SOLVED are level_solver's results ({"candidate": k, "position": p, "entry": {...}}), in
// candidate order. A page with a generation record keeps its record's order: at each position
// the first accepted candidate made for it (results without positions: the first N accepted).
// Any other page is chosen and ordered by the page curve (--curve) against the world's other
// committed packs (--world-packs, the folder of "world<W>-<P>.json"): the page's par, naive and
// family rules, its intros at their entries, the variety rules; a page that cannot be filled
// names the rules that starved it. The pack is written in the pack format ({"cs": [{"tr", "j",
// "d"}, ...]}), one level element to a line, so that a change to a page reads as a JSON diff; the
// record names the templates, seeds and generator version of every chosen candidate and its
// difficulty figures.
#include "assets/levels/generator/Pages.h"
#include "assets/levels/rules/LevelFacts.h"
#include "assets/levels/rules/PageChoice.h"
#include "assets/levels/rules/PageCurve.h"
#include "assets/levels/solver/PackFile.h"
#include "core/utils/ApplicationUtils.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool readJson(const std::string& path, rapidjson::Document& doc) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    doc = ApplicationUtils::documentFromJsonString(s.str());
    return !doc.HasParseError() && doc.IsObject();
}

bool writePretty(const std::string& path, const rapidjson::Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 1);
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);  // points and lists on one line
    v.Accept(writer);
    std::ofstream out(path, std::ios::binary);
    out << buffer.GetString() << "\n";
    return static_cast<bool>(out);
}

}  // namespace

// The solutions of a pack as scripts for the level runner.
int writeScripts(const std::string& packPath, const std::string& folder) {
    rapidjson::Document pack;
    if (!readJson(packPath, pack) || !pack.HasMember("cs") || !pack["cs"].IsArray()) {
        std::fprintf(stderr, "level_assemble: %s is not a level pack\n", packPath.c_str());
        return 3;
    }
    const rapidjson::Value& cs = pack["cs"];
    for (rapidjson::SizeType k = 0; k < cs.Size(); ++k) {
        const rapidjson::Value& e = cs[k];
        if (!e.IsObject() || !e.HasMember("d") || !e["d"].IsObject() || !e["d"].HasMember("solution")) {
            std::fprintf(stderr, "level_assemble: %s entry %u has no solution\n", packPath.c_str(), k);
            return 1;
        }
        const std::string base = folder + "/" + std::to_string(k);
        if (!writePretty(base + ".script.json", e["d"]["solution"])) return 3;
        std::ofstream win(base + ".win");
        win << (e["d"].HasMember("winFrame") && e["d"]["winFrame"].IsInt() ? e["d"]["winFrame"].GetInt() : 0) << "\n";
    }
    return 0;
}

namespace {

// The levels of the world's committed pages other than `page`, and the main families of the
// levels just before and after it.
bool readWorld(const std::string& folder, int world, int page, levelrules::WorldSoFar& around) {
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) return true;
    for (const auto& file : std::filesystem::directory_iterator(folder, ec)) {
        int w = -1, p = -1;
        const std::string name = file.path().stem().string();
        if (file.path().extension() != ".json" || !levelrules::parsePageName(name, w, p) || w != world || p == page)
            continue;
        rapidjson::Document pack;
        if (!readJson(file.path().string(), pack) || !pack.HasMember("cs") || !pack["cs"].IsArray()) {
            std::fprintf(stderr, "level_assemble: %s is not a level pack\n", file.path().string().c_str());
            return false;
        }
        for (const auto& e : pack["cs"].GetArray()) around.levels.push_back(levelrules::levelFacts(e));
        if (p == page - 1 && !pack["cs"].Empty())
            around.before = levelrules::levelFacts(pack["cs"][pack["cs"].Size() - 1]).mainFamily();
        if (p == page + 1 && !pack["cs"].Empty()) around.after = levelrules::levelFacts(pack["cs"][0]).mainFamily();
    }
    return true;
}

bool acceptedEntry(const rapidjson::Value& entry) {
    return entry.HasMember("d") && entry["d"].IsObject() && entry["d"].HasMember("solution") &&
           entry.HasMember("tr") && entry["tr"].IsInt() && entry["tr"].GetInt() >= 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--scripts-of" && std::string(argv[3]) == "--into")
        return writeScripts(argv[2], argv[4]);
    std::string page, packPath, recordPath, curvePath, worldPacks;
    long levels = 0;
    std::vector<std::string> solved;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--page") {
            page = value();
        } else if (arg == "--levels") {
            levels = std::strtol(value().c_str(), nullptr, 10);
        } else if (arg == "--pack") {
            packPath = value();
        } else if (arg == "--record") {
            recordPath = value();
        } else if (arg == "--curve") {
            curvePath = value();
        } else if (arg == "--world-packs") {
            worldPacks = value();
        } else {
            solved.push_back(arg);
        }
    }
    int world = -1, pageIndex = -1;
    const bool recorded = levelgen::findPage(page) != nullptr;
    if (page.empty() || packPath.empty() || recordPath.empty() || levels < 1 ||
        !levelrules::parsePageName(page, world, pageIndex) || (!recorded && curvePath.empty())) {
        std::fprintf(stderr,
                     "usage: level_assemble --page NAME --levels N --pack FILE --record FILE [--curve FILE]\n"
                     "                      [--world-packs DIR] SOLVED...   (--curve for a page without a record)\n");
        return 2;
    }
    levelrules::PageCurve curve;
    std::string error;
    if (!curvePath.empty() && !levelrules::loadPageCurve(curvePath, curve, error)) {
        std::fprintf(stderr, "level_assemble: %s\n", error.c_str());
        return 3;
    }

    // Every solved candidate, in candidate order.
    std::vector<rapidjson::Document> results;
    std::vector<levelrules::Candidate> candidates;
    int rejected = 0;
    for (const std::string& path : solved) {
        rapidjson::Document result;
        if (!readJson(path, result) || !result.HasMember("entry") || !result["entry"].IsObject()) {
            std::fprintf(stderr, "level_assemble: %s is not a solved candidate; left out\n", path.c_str());
            continue;
        }
        levelrules::Candidate c;
        c.id = result.HasMember("candidate") && result["candidate"].IsInt() ? result["candidate"].GetInt()
                                                                             : static_cast<int>(results.size());
        c.accepted = acceptedEntry(result["entry"]);
        c.facts = levelrules::levelFacts(result["entry"]);
        rejected += c.accepted ? 0 : 1;
        candidates.push_back(std::move(c));
        results.push_back(std::move(result));
    }

    std::vector<int> chosen;
    std::string summary;
    if (recorded) {
        // The record's page: its order is the record's.
        std::vector<int> atPosition(static_cast<size_t>(levels), -1);
        bool positioned = false;
        for (size_t k = 0; k < candidates.size(); ++k) {
            const rapidjson::Value& r = results[k];
            if (!r.HasMember("position") || !r["position"].IsInt()) continue;
            positioned = true;
            const int p = r["position"].GetInt();
            if (candidates[k].accepted && p >= 0 && p < levels && atPosition[static_cast<size_t>(p)] < 0)
                atPosition[static_cast<size_t>(p)] = static_cast<int>(k);
        }
        for (size_t k = 0; k < candidates.size() && !positioned && static_cast<long>(chosen.size()) < levels; ++k) {
            if (candidates[k].accepted) chosen.push_back(static_cast<int>(k));
        }
        if (positioned) {
            std::string missing;
            for (size_t p = 0; p < atPosition.size(); ++p) {
                if (atPosition[p] < 0) missing += " " + std::to_string(p);
            }
            if (!missing.empty()) {
                std::fprintf(stderr, "level_assemble: %s: no accepted candidate at the record's positions%s\n",
                             page.c_str(), missing.c_str());
                return 1;
            }
            chosen = atPosition;
        }
        if (static_cast<long>(chosen.size()) < levels) {
            std::fprintf(stderr, "level_assemble: %s: %zu accepted candidates of the %ld the page needs (%d rejected)\n",
                         page.c_str(), chosen.size(), levels, rejected);
            return 1;
        }
        summary = page + ": " + std::to_string(levels) + " levels in the record's order";
    } else {
        levelrules::WorldSoFar around;
        if (!readWorld(worldPacks, world, pageIndex, around)) return 3;
        const levelrules::PageChoice choice =
            levelrules::choosePage(candidates, curve, world, pageIndex, static_cast<int>(levels), around);
        if (choice.chosen.empty()) {
            std::fprintf(stderr, "level_assemble: %s\n", choice.report.c_str());
            return 1;
        }
        chosen = choice.chosen;
        summary = choice.report;
    }

    rapidjson::Document pack(rapidjson::kObjectType), record(rapidjson::kObjectType);
    auto& pa = pack.GetAllocator();
    auto& ra = record.GetAllocator();
    rapidjson::Value cs(rapidjson::kArrayType), picked(rapidjson::kArrayType);
    for (int k : chosen) {
        const rapidjson::Value& entry = results[static_cast<size_t>(k)]["entry"];
        const levelrules::LevelFacts& f = candidates[static_cast<size_t>(k)].facts;
        cs.PushBack(rapidjson::Value(entry, pa), pa);
        rapidjson::Value c(rapidjson::kObjectType);
        c.AddMember("candidate", candidates[static_cast<size_t>(k)].id, ra);
        c.AddMember("tr", entry["tr"].GetInt(), ra);
        if (entry["d"].HasMember("gen")) c.AddMember("gen", rapidjson::Value(entry["d"]["gen"], ra), ra);
        // What its place in the page's rise was decided on.
        rapidjson::Value difficulty(rapidjson::kObjectType);
        difficulty.AddMember("par", f.par, ra);
        difficulty.AddMember("naive", f.naive, ra);
        difficulty.AddMember("effects", f.effectsCount, ra);
        difficulty.AddMember("winFrame", f.winFrame, ra);
        difficulty.AddMember("shape", rapidjson::Value(f.shape.c_str(), ra), ra);
        c.AddMember("difficulty", difficulty, ra);
        picked.PushBack(c, ra);
    }
    pack.AddMember("cs", cs, pa);
    const rapidjson::Value& entries = pack["cs"];
    record.AddMember("page", rapidjson::Value(page.c_str(), ra), ra);
    record.AddMember("candidates", static_cast<unsigned>(solved.size()), ra);
    record.AddMember("rejected", rejected, ra);
    record.AddMember("chosen", picked, ra);
    if (!solver::writePack(packPath, entries) || !writePretty(recordPath, record)) {
        std::fprintf(stderr, "level_assemble: %s or %s cannot be written\n", packPath.c_str(), recordPath.c_str());
        return 3;
    }
    std::printf("level_assemble: %s (%d candidates rejected by the solver)\n", summary.c_str(), rejected);
    return 0;
}
