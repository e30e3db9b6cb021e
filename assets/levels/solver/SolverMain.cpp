// level_solver: solves one candidate of a candidates file and writes the solved pack entry.
// --index is the level position of the page's first level; a candidate's "d" "position" adds its
// place on the page.
//   level_solver --candidates FILE --entry N --out FILE [--resources DIR] [--budget FRAMES]
//                [--world W --index I] [--naive-ceiling SHARE|none]
//   level_solver --candidates FILE --count   (prints the number of candidates)
//   level_solver --buttons PACK --world W --index I [--resources DIR]
//                (prints, for each level of an assembled pack that reaches under an in-level
//                button at one of the button rule's screens, what does; exit status 1 if any)
//   level_solver --tries PACK --world W --index I [--resources DIR]
//                (records the player's tries, each plain move alone and cut-all, in the
//                "checks" of every level of an assembled pack solved before they were recorded,
//                with its par and first frame of rest; the pack is rewritten in place, its other
//                levels and members as they were)
// Written: {"candidate": N, "position": its place on the page when it has one, "entry": the pack
// entry}. The entry keeps "j" and the generation record, adds "solution", "winFrame" and "checks"
// to "d" and sets "tr" to the solution's count; a rejected candidate's entry says why in "checks".
// It is written to a temporary name first and then renamed, so that an interrupted run leaves no
// half-written result and a resumed one skips what is done.
#include "assets/levels/solver/ButtonRule.h"
#include "assets/levels/solver/PackFile.h"
#include "assets/levels/solver/Solver.h"
#include "core/utils/ApplicationUtils.h"
#include "desktop/runner/PlayerRecords.h"
#include "desktop/runner/RunFolders.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

int usage(const char* why) {
    std::fprintf(
        stderr,
        "level_solver: %s\nusage: level_solver --candidates FILE --entry N --out FILE [--resources DIR]\n"
        "       [--budget FRAMES] [--world W --index I] [--naive-ceiling SHARE]\n"
        "       level_solver --buttons PACK --world W --index I [--resources DIR]\n"
        "       level_solver --tries PACK --world W --index I [--resources DIR]\n",
        why);
    return 2;
}

bool readNumber(const char* text, long long low, long long high, long long& out) {
    char* end = nullptr;
    const long long v = std::strtoll(text, &end, 10);
    if (!end || *end || end == text || v < low || v > high) return false;
    out = v;
    return true;
}

// The "i" of each element of the level, in list order.
std::vector<int> elementIndexes(const rapidjson::Value& level) {
    std::vector<int> order;
    for (const char* key : {"switches", "poly", "gems", "pins"}) {
        if (!level.HasMember(key) || !level[key].IsArray()) continue;
        for (const rapidjson::Value& e : level[key].GetArray())
            order.push_back(e.IsObject() && e.HasMember("i") && e["i"].IsInt() ? e["i"].GetInt() : -1);
    }
    return order;
}

std::string readText(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ok = static_cast<bool>(in) || in.eof();
    return text.str();
}

// Reads an assembled pack and runs `work` on it with the engine's file roots and one player's
// records set, as a level run needs; 3 when the pack cannot be read.
int withPack(const std::string& pack, const std::string& resources,
             const std::function<int(rapidjson::Document&)>& work) {
    bool ok = false;
    const std::string text = readText(pack, ok);
    std::string fault;
    rapidjson::Document doc = ApplicationUtils::documentFromJsonString(text, &fault);
    if (!ok || doc.HasParseError() || !doc.IsObject() || !doc.HasMember("cs") || !doc["cs"].IsArray()) {
        std::fprintf(stderr, "level_solver: %s is not a level pack\n", pack.c_str());
        return 3;
    }
    runner::RunFolders folders(resources, "");
    if (!folders.ok()) {
        std::fprintf(stderr, "%s\n", folders.error().c_str());
        return 3;
    }
    runner::PlayerRecords records(true);
    return work(doc);
}

// The button rule over an assembled pack's levels and their recorded solutions.
int checkButtons(const std::string& pack, const std::string& resources, int world, int index) {
    return withPack(pack, resources, [&](rapidjson::Document& doc) {
        int breaking = 0;
        const rapidjson::Value& levels = doc["cs"];
        for (const solver::Screen& screen : solver::buttonScreens()) {
            for (rapidjson::SizeType k = 0; k < levels.Size(); ++k) {
                const std::vector<std::string> breaches =
                    solver::entryBreaches(levels[k], screen, world, index + static_cast<int>(k));
                for (const std::string& b : breaches) std::printf("entry %u: %s\n", k, b.c_str());
                breaking += breaches.empty() ? 0 : 1;
            }
        }
        return breaking > 0 ? 1 : 0;
    });
}

bool hasTries(const rapidjson::Value& checks) {
    return checks.HasMember("plain") && checks["plain"].IsObject() && checks.HasMember("cutAll") &&
           checks["cutAll"].IsObject();
}

// The player's tries of an assembled pack's levels that were solved before the solver made them.
int recordTries(const std::string& pack, const std::string& resources, int world, int index) {
    return withPack(pack, resources, [&](rapidjson::Document& doc) {
        rapidjson::Value& levels = doc["cs"];
        int recorded = 0;
        for (rapidjson::SizeType k = 0; k < levels.Size(); ++k) {
            rapidjson::Value& e = levels[k];
            if (!e.IsObject() || !e.HasMember("j") || !e.HasMember("tr") || !e["tr"].IsInt() ||
                !e.HasMember("d") || !e["d"].IsObject() || !e["d"].HasMember("checks") ||
                !e["d"]["checks"].IsObject()) {
                std::fprintf(stderr, "level_solver: %s entry %u is not a solved level\n", pack.c_str(), k);
                return 3;
            }
            rapidjson::Value& checks = e["d"]["checks"];
            if (hasTries(checks)) continue;
            const int restFrames = checks.HasMember("restFrames") && checks["restFrames"].IsInt()
                                       ? checks["restFrames"].GetInt()
                                       : 0;
            solver::SolverOptions options;
            options.world = world;
            options.index = index + static_cast<int>(k);
            const solver::Report r = solver::playerTries(e["j"], e["tr"].GetInt(), restFrames, options);
            r.writeTries(checks, doc.GetAllocator());
            ++recorded;
            std::printf(
                "entry %u: par %d, %d of %d plain moves win with three stars; cut-all %s in %d moves\n", k,
                e["tr"].GetInt(), r.plainThreeStarWins, r.plainTries,
                r.cutAllThreeStars ? "wins with three stars" : (r.cutAllWon ? "wins" : "loses"),
                r.cutAllMoves);
        }
        if (recorded == 0) return 0;
        const std::string partial = pack + ".partial";
        std::error_code ec;
        if (solver::writePack(partial, levels))
            std::filesystem::rename(partial, pack, ec);
        else
            ec = std::make_error_code(std::errc::io_error);
        if (ec) {
            std::fprintf(stderr, "level_solver: %s cannot be written\n", pack.c_str());
            return 3;
        }
        return 0;
    });
}

}  // namespace

int main(int argc, char** argv) {
    std::string candidates, out, resources, buttonsPack, triesPack;
    long long entry = -1, budget = -1, world = -1, index = 0;
    double ceiling = 1.0;
    bool count = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--count") {
            count = true;
            continue;
        }
        if (i + 1 >= argc) return usage(("no value after " + arg).c_str());
        const char* value = argv[++i];
        if (arg == "--candidates") {
            candidates = value;
        } else if (arg == "--buttons") {
            buttonsPack = value;
        } else if (arg == "--tries") {
            triesPack = value;
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--resources") {
            resources = value;
        } else if (arg == "--entry") {
            if (!readNumber(value, 0, 100000, entry)) return usage("--entry takes a whole number");
        } else if (arg == "--budget") {
            if (!readNumber(value, 1, 1LL << 40, budget))
                return usage("--budget takes a whole number of frames");
        } else if (arg == "--world") {
            if (!readNumber(value, 0, 10000, world)) return usage("--world takes a whole number");
        } else if (arg == "--index") {
            if (!readNumber(value, 0, 100000, index)) return usage("--index takes a whole number");
        } else if (arg == "--naive-ceiling" && std::string(value) == "none") {
            ceiling = 2.0;  // above every share: no ceiling
        } else if (arg == "--naive-ceiling") {
            char* end = nullptr;
            ceiling = std::strtod(value, &end);
            if (!end || *end || !(ceiling > 0.0 && ceiling <= 1.0))
                return usage("--naive-ceiling takes a share in (0, 1] or none");
        } else {
            return usage(("unknown option " + arg).c_str());
        }
    }
    if (!buttonsPack.empty())
        return checkButtons(buttonsPack, resources, static_cast<int>(world), static_cast<int>(index));
    if (!triesPack.empty())
        return recordTries(triesPack, resources, static_cast<int>(world), static_cast<int>(index));
    if (candidates.empty() || (!count && (out.empty() || entry < 0)))
        return usage("--candidates, --entry and --out are needed");

    std::ifstream in(candidates, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) return usage(("the candidates file " + candidates + " cannot be read").c_str());
    std::string fault;
    rapidjson::Document doc = ApplicationUtils::documentFromJsonString(text.str(), &fault);
    if (doc.HasParseError() || !doc.IsArray()) {
        std::fprintf(stderr, "level_solver: %s is not a JSON array of entries\n", candidates.c_str());
        return 3;
    }
    if (count) {
        std::printf("%u\n", doc.Size());
        return 0;
    }
    if (entry >= static_cast<long long>(doc.Size())) {
        std::fprintf(stderr, "level_solver: %s has no entry %lld\n", candidates.c_str(), entry);
        return 3;
    }
    rapidjson::Value& item = doc[static_cast<rapidjson::SizeType>(entry)];
    if (!item.IsObject() || !item.HasMember("j") || !item["j"].IsObject()) {
        std::fprintf(stderr, "level_solver: entry %lld has no level object \"j\"\n", entry);
        return 3;
    }
    solver::SolverOptions options;
    if (budget > 0) options.frameBudget = budget;
    options.world = static_cast<int>(world);
    options.index = static_cast<int>(index);
    options.naiveCeiling = ceiling;
    solver::Moves intended;
    if (item.HasMember("d") && item["d"].IsObject()) {
        const rapidjson::Value& d = item["d"];
        if (d.HasMember("moving") && d["moving"].IsArray()) {
            // Places in the level's element list (switches, poly, gems, pins in that order); the
            // solver watches elements by their "i".
            const std::vector<int> order = elementIndexes(item["j"]);
            for (const rapidjson::Value& m : d["moving"].GetArray()) {
                if (m.IsInt() && m.GetInt() >= 0 && m.GetInt() < static_cast<int>(order.size()))
                    options.moving.push_back(order[static_cast<size_t>(m.GetInt())]);
            }
        }
        // Its place on the page: the level descriptor's position is the page's first and this.
        if (d.HasMember("position") && d["position"].IsInt() && d["position"].GetInt() >= 0)
            options.index += d["position"].GetInt();
        if (d.HasMember("intended")) {
            std::string why;
            if (!solver::movesFromScript(d["intended"], intended, why))
                std::fprintf(stderr, "level_solver: entry %lld: its intended solution is left out: %s\n",
                             entry, why.c_str());
        }
    }

    solver::Report report;
    {
        runner::RunFolders folders(resources, "");
        if (!folders.ok()) {
            std::fprintf(stderr, "%s\n", folders.error().c_str());
            return 3;
        }
        // One player's records serve every trial: a run loads its own only when none is shared.
        runner::PlayerRecords records(true);
        report = solver::solveLevel(item["j"], intended, options);
    }

    rapidjson::Document result(rapidjson::kObjectType);
    auto& a = result.GetAllocator();
    rapidjson::Value solved(rapidjson::kObjectType);
    solved.AddMember("tr", report.accepted ? static_cast<int>(report.solution.size()) : 0, a);
    solved.AddMember("j", rapidjson::Value(item["j"], a), a);
    rapidjson::Value d(rapidjson::kObjectType);
    if (item.HasMember("d") && item["d"].IsObject() && item["d"].HasMember("gen"))
        d.AddMember("gen", rapidjson::Value(item["d"]["gen"], a), a);
    report.write(d, a);
    solved.AddMember("d", d, a);
    result.AddMember("candidate", static_cast<int>(entry), a);
    if (item.HasMember("d") && item["d"].IsObject() && item["d"].HasMember("position") &&
        item["d"]["position"].IsInt())
        result.AddMember("position", item["d"]["position"].GetInt(), a);
    result.AddMember("entry", solved, a);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    result.Accept(writer);

    const std::string partial = out + ".partial";
    {
        std::ofstream file(partial, std::ios::binary);
        file << buffer.GetString() << "\n";
        if (!file) {
            std::fprintf(stderr, "level_solver: %s cannot be written\n", partial.c_str());
            return 3;
        }
    }
    std::error_code ec;
    std::filesystem::rename(partial, out, ec);
    if (ec) {
        std::fprintf(stderr, "level_solver: %s cannot be written\n", out.c_str());
        return 3;
    }
    std::printf("level_solver: entry %lld: %s (%lld frames, %d trials)\n", entry,
                report.accepted ? ("par " + std::to_string(report.solution.size())).c_str()
                                : report.rejection.c_str(),
                report.frames, report.trials);
    return 0;
}
