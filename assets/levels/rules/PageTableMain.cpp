// level_table: the figures of every committed page, as a Markdown table for a review or a
// closing note, read from what the solver recorded with each level (never by playing it).
//   level_table --packs DIR --curve FILE
// Per page: par (levels by value), the levels won with three stars by one plain move, cut-all
// wins (any / three stars), main families, families first met on the page (with their entries),
// chained levels and the finale. Levels whose tries were never recorded are counted apart.
#include "assets/levels/rules/LevelFacts.h"
#include "assets/levels/rules/PageCurve.h"
#include "assets/levels/rules/PageGates.h"
#include "assets/levels/rules/Variety.h"
#include "core/utils/ApplicationUtils.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

int usage(const char* why) {
    std::fprintf(stderr, "level_table: %s\nusage: level_table --packs DIR --curve FILE\n", why);
    return 2;
}

// A pack's levels; false with the reason when the file is not a pack.
bool readPack(const std::string& path, std::vector<levelrules::LevelFacts>& levels, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + " cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const rapidjson::Document doc = ApplicationUtils::documentFromJsonString(text.str());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("cs") || !doc["cs"].IsArray()) {
        error = path + " is not a level pack";
        return false;
    }
    for (const auto& entry : doc["cs"].GetArray()) levels.push_back(levelrules::levelFacts(entry));
    return true;
}

std::string ratio(int count, int of) {
    return std::to_string(count) + "/" + std::to_string(of);
}

// "3 × 2, 1 × 3": levels by par.
std::string parCounts(const std::vector<levelrules::LevelFacts>& levels) {
    std::map<int, int> byPar;
    for (const levelrules::LevelFacts& l : levels) ++byPar[l.par];
    std::string out;
    for (const auto& [par, n] : byPar)
        out += (out.empty() ? "" : ", ") + std::to_string(n) + " × " + std::to_string(par);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string packs, curvePath;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        if ((arg == "--packs" || arg == "--curve") && k + 1 < argc) {
            (arg == "--packs" ? packs : curvePath) = argv[++k];
        } else {
            return usage(("unknown argument " + arg).c_str());
        }
    }
    if (packs.empty() || curvePath.empty()) return usage("--packs and --curve are needed");
    levelrules::PageCurve curve;
    std::string error;
    if (!levelrules::loadPageCurve(curvePath, curve, error)) return usage(error.c_str());

    std::printf(
        "| Page | Par | Won by one plain move | Cut-all wins (3 stars) | Main families | New families "
        "(entries) | Chained | Finale |\n|---|---|---|---|---|---|---|---|\n");
    std::vector<std::string> families;  // each page's main families, for the lines under the table
    for (const levelrules::WorldCurve& world : curve.worlds) {
        std::set<std::string> met;  // templates of the world's earlier pages
        for (const levelrules::PageRow& row : world.pages) {
            const std::string name = levelrules::pageName(world.world, row.page);
            std::vector<levelrules::LevelFacts> levels;
            if (!readPack(packs + "/" + name + ".json", levels, error)) {
                std::printf("| %s | %s | | | | | | |\n", name.c_str(), error.c_str());
                continue;
            }
            const int n = static_cast<int>(levels.size());
            int tried = 0, plain = 0, cutAll = 0, cutAllStars = 0, chained = 0;
            std::map<std::string, std::vector<int>> fresh;  // template first met here → entries
            for (int k = 0; k < n; ++k) {
                const levelrules::LevelFacts& l = levels[static_cast<size_t>(k)];
                chained += l.chained ? 1 : 0;
                if (l.triesRecorded) {
                    ++tried;
                    plain += l.plainThreeStarWins > 0 ? 1 : 0;
                    cutAll += l.cutAllWon ? 1 : 0;
                    cutAllStars += l.cutAllThreeStars ? 1 : 0;
                }
                for (const std::string& t : l.templates) {
                    if (!met.count(t)) fresh[t].push_back(k);
                }
            }
            for (const auto& [t, entries] : fresh) met.insert(t);
            const std::string untried = tried < n ? " (" + std::to_string(n - tried) + " never tried)" : "";
            std::string freshText;
            for (const auto& [t, entries] : fresh) {
                std::string at;
                for (int k : entries) at += (at.empty() ? "" : ", ") + std::to_string(k);
                freshText += (freshText.empty() ? "" : "; ") + t + " (" + at + ")";
            }
            std::string finale = "no";
            for (const levelrules::Intro& intro : row.intros) {
                if (intro.at == n - 1 && n > 0 && levels.back().templates == intro.templates)
                    finale = intro.templates.front() + ", par " + std::to_string(levels.back().par);
            }
            std::vector<const levelrules::LevelFacts*> page;
            for (const levelrules::LevelFacts& l : levels) page.push_back(&l);
            std::string mains;
            for (const auto& [family, count] : levelrules::mainFamilyCounts(page))
                mains += (mains.empty() ? "" : ", ") + family + " " + std::to_string(count);
            families.push_back(name + ": " + mains);
            std::printf("| %s | %s | %s%s | %s (%d)%s | %d | %s | %s | %s |\n", name.c_str(),
                        parCounts(levels).c_str(), ratio(plain, tried).c_str(), untried.c_str(),
                        ratio(cutAll, tried).c_str(), cutAllStars, untried.c_str(),
                        levelrules::familiesOf(page), freshText.empty() ? "none" : freshText.c_str(),
                        ratio(chained, n).c_str(), finale.c_str());
        }
    }
    std::printf("\nMain families (levels):\n");
    for (const std::string& line : families) std::printf("- %s\n", line.c_str());
    return 0;
}
