// level_generator: writes a page's candidate levels as a JSON array of pack entries.
//   level_generator --page world0-0 --out FILE [--seeds A-B] [--curve FILE]
// Without --seeds it makes the page's recorded levels; with them, every level of the page
// again for each seed from A to B (instances of one level get seeds apart by 1000). A page
// without a record yet gets, with --seeds and the page curve (--curve), first its hand-laid
// introductions (seed 1, each with its entry as "position"), then one level proposed for it for
// each seed, drawn from the families the curve allows on the page (its theme's flavour leaning
// the families it draws).
//   level_generator --page world0-0 --pack FILE
// writes the page's recorded levels as a level pack ({"cs": [...]}) whose entries keep the
// generation record and, as their solution, the intended one: for a page whose records were
// chosen because their intended solutions won.
//   level_generator --page NAME --remake PACK --out FILE
// makes every level of an assembled pack again from its entries' generation records (each with
// its entry as "position"): to compare with the pack after a template changed, and to solve anew.
//   level_generator --template NAME --out FILE [--seeds A-B]   one template alone
//   level_generator --list                                      the templates and pages
#include "Composition.h"
#include "Flavour.h"
#include "Pages.h"
#include "Templates.h"
#include "assets/levels/rules/PageCurve.h"
#include "core/utils/ApplicationUtils.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace levelgen;

namespace {

bool parseSeeds(const std::string& text, uint64_t& first, uint64_t& last) {
    const size_t dash = text.find('-');
    try {
        if (dash == std::string::npos) {
            first = last = std::stoull(text);
        } else {
            first = std::stoull(text.substr(0, dash));
            last = std::stoull(text.substr(dash + 1));
        }
    } catch (...) {
        return false;
    }
    return first <= last && last - first < 100000;
}

int usage(const char* why) {
    if (why) std::fprintf(stderr, "level_generator: %s\n", why);
    std::fprintf(stderr,
                 "usage: level_generator --page NAME --out FILE [--seeds A-B] [--curve FILE]\n"
                 "       level_generator --page NAME --pack FILE\n"
                 "       level_generator --page NAME --remake PACK --out FILE\n"
                 "       level_generator --template NAME --out FILE [--seeds A-B]\n"
                 "       level_generator --list\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string page, templateName, out, seeds, packFile, curvePath, remake;
    bool list = false;
    for (int k = 1; k < argc; ++k) {
        const std::string arg = argv[k];
        auto value = [&](std::string& into) {
            if (k + 1 >= argc) return false;
            into = argv[++k];
            return true;
        };
        if (arg == "--page") {
            if (!value(page)) return usage("--page needs a name");
        } else if (arg == "--template") {
            if (!value(templateName)) return usage("--template needs a name");
        } else if (arg == "--out") {
            if (!value(out)) return usage("--out needs a file");
        } else if (arg == "--pack") {
            if (!value(packFile)) return usage("--pack needs a file");
        } else if (arg == "--seeds") {
            if (!value(seeds)) return usage("--seeds needs A-B");
        } else if (arg == "--remake") {
            if (!value(remake)) return usage("--remake needs a pack");
        } else if (arg == "--curve") {
            if (!value(curvePath)) return usage("--curve needs a file");
        } else if (arg == "--list") {
            list = true;
        } else {
            return usage(("unknown argument " + arg).c_str());
        }
    }
    if (list) {
        for (const Template& t : templates()) std::printf("template %s world %d\n", t.name, t.world);
        for (const Page& p : pages()) std::printf("page %s world %d levels %zu\n", p.name.c_str(), p.world, p.levels.size());
        return 0;
    }
    if (page.empty() == templateName.empty()) return usage("give --page or --template");
    if (!packFile.empty()) {
        if (page.empty() || !seeds.empty() || !out.empty()) return usage("--pack goes with --page alone");
        out = packFile;
    }
    if (out.empty()) return usage("--out is required");
    uint64_t first = 0, last = 0;
    const bool seeded = !seeds.empty();
    if (seeded && !parseSeeds(seeds, first, last)) return usage("--seeds takes A-B with A <= B");

    std::vector<Composition> levels;
    std::vector<int> positions;  // each level's place on a recorded page
    int world = 0;
    int pageWorld = -1, pageIndex = -1;
    char rest = 0;
    const bool pageName = std::sscanf(page.c_str(), "world%d-%d%c", &pageWorld, &pageIndex, &rest) == 2 &&
                          (pageWorld == 0 || pageWorld == 1) && pageIndex >= 0 && pageIndex < (pageWorld == 0 ? 21 : 12);
    if (!remake.empty()) {
        if (!pageName || seeded || !packFile.empty()) return usage("--remake goes with --page and --out");
        world = pageWorld;
        std::ifstream in(remake, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string fault;
        // The game's depth-bounded parser: a hostile nesting must not exhaust the stack.
        const rapidjson::Document pack = ApplicationUtils::documentFromJsonString(text.str(), &fault);
        if (pack.HasParseError()) return usage((remake + " is not a level pack: " + fault).c_str());
        if (!pack.IsObject() || !pack.HasMember("cs") || !pack["cs"].IsArray())
            return usage((remake + " is not a level pack").c_str());
        for (const auto& entry : pack["cs"].GetArray()) {
            Composition c;
            std::string why;
            if (!entry.IsObject() || !entry.HasMember("d") || !entry["d"].IsObject() || !entry["d"].HasMember("gen") ||
                !compositionFromRecord(entry["d"]["gen"], c, why)) {
                std::fprintf(stderr, "level_generator: %s entry %zu: %s\n", remake.c_str(), levels.size(),
                             why.empty() ? "no generation record" : why.c_str());
                return 1;
            }
            positions.push_back(static_cast<int>(levels.size()));
            levels.push_back(c);
        }
    } else if (!page.empty() && !findPage(page)) {
        if (!pageName) return usage(("no page " + page).c_str());
        if (!seeded || !packFile.empty() || curvePath.empty())
            return usage(("page " + page + " has no record yet: give --seeds and --curve").c_str());
        levelrules::PageCurve curve;
        std::string error;
        if (!levelrules::loadPageCurve(curvePath, curve, error)) return usage(error.c_str());
        const levelrules::PageRow* row = curve.row(pageWorld, pageIndex);
        const std::set<std::string> allowed = curve.allowedFamilies(pageWorld, pageIndex);
        if (!row || allowed.empty()) return usage(("the curve has no families for page " + page).c_str());
        world = pageWorld;
        // The page's introductions first, laid by hand: one seed is all they need.
        for (const levelrules::Intro& intro : row->intros) {
            Composition c{intro.templates, {}};
            bool known = true;
            for (const std::string& t : intro.templates) {
                c.seeds.push_back(1 + 1000 * c.seeds.size());
                known = known && findTemplate(t);
            }
            if (!known) {
                std::fprintf(stderr, "level_generator: the intro at entry %d of %s is not all templates yet; left out\n",
                             intro.at, page.c_str());
                continue;
            }
            levels.push_back(c);
            positions.push_back(intro.at);
        }
        for (uint64_t s = first; s <= last; ++s) {
            levels.push_back(proposeComposition(pageWorld, pageIndex, s, &allowed));
            positions.push_back(-1);
        }
    } else if (!page.empty()) {
        const Page* p = findPage(page);
        world = p->world;
        for (const Composition& recorded : p->levels) {
            const int position = static_cast<int>(&recorded - p->levels.data());
            if (!seeded) {
                levels.push_back(recorded);
                positions.push_back(position);
                continue;
            }
            for (uint64_t s = first; s <= last; ++s) {
                Composition c = recorded;
                for (size_t k = 0; k < c.seeds.size(); ++k) c.seeds[k] = s + 1000 * k;
                levels.push_back(c);
                positions.push_back(position);
            }
        }
    } else {
        const Template* t = findTemplate(templateName);
        if (!t) return usage(("no template " + templateName).c_str());
        world = t->world;
        if (!seeded) first = last = 1;
        for (uint64_t s = first; s <= last; ++s) levels.push_back(Composition{{templateName}, {s}});
    }

    rapidjson::Document candidates(rapidjson::kArrayType);
    auto& a = candidates.GetAllocator();
    for (const Composition& c : levels) {
        rapidjson::Value entry;
        std::string error;
        if (!composeCandidate(c, world, entry, a, error)) {
            std::fprintf(stderr, "level_generator: %s\n", error.c_str());
            return 1;
        }
        // Its place on the page, for the level descriptor the solver gives the play view.
        const size_t k = static_cast<size_t>(&c - levels.data());
        if (k < positions.size() && positions[k] >= 0 && packFile.empty())
            entry["d"].AddMember("position", positions[k], a);
        if (!packFile.empty()) {
            // A pack entry: the solution is the intended one; what the level moves is the
            // candidate's business only.
            rapidjson::Value d(rapidjson::kObjectType);
            d.AddMember("gen", entry["d"]["gen"], a);
            d.AddMember("solution", entry["d"]["intended"], a);
            entry["d"] = d;
        }
        candidates.PushBack(entry, a);
    }
    if (!packFile.empty()) {
        rapidjson::Value cs(rapidjson::kArrayType);
        cs.Swap(candidates);
        candidates.SetObject();
        candidates.AddMember("cs", cs, a);
    }
    rapidjson::StringBuffer text;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(text);
    writer.SetIndent(' ', 1);
    writer.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    candidates.Accept(writer);
    std::ofstream file(out, std::ios::binary);
    file << text.GetString() << "\n";
    if (!file) {
        std::fprintf(stderr, "level_generator: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
