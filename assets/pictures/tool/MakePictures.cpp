// make_pictures: draws the game's pictures from the recipe tables into the build's resource
// folder, one kind per run.
//
//   make_pictures --kind KIND --out FOLDER [--only NAME]... [--jobs N]
//       Writes every picture of the kind (or only the named ones) under FOLDER, each under its
//       name ("Icons/IconViewTypeTick.png"). Fails, writing nothing, when the catalogue names a
//       picture of the kind that has no recipe row.
//   make_pictures --list
//       One line per row: kind, name, kit function, size, "tinted" or "-", the size's rule.
//   make_pictures --sheet KIND --from FOLDER --out FILE
//       The kind's review sheet from the pictures in FOLDER.
//
// The same sources give the same bytes: no clock, no shared random engine, fixed PNG settings.
#include "kit/Catalogue.h"
#include "recipes/Recipes.h"
#include "tool/ReviewSheet.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace pictures;

int usage() {
    std::fprintf(stderr,
                 "usage: make_pictures --kind KIND --out FOLDER [--only NAME]... [--jobs N]\n"
                 "       make_pictures --list\n"
                 "       make_pictures --sheet KIND --from FOLDER --out FILE\n"
                 "kinds: icons characters swords backgrounds play interface\n");
    return 2;
}

bool endsWithName(const std::string& path, const std::string& name) {
    return path == name || (path.size() > name.size() && path[path.size() - name.size() - 1] == '/' &&
                            path.compare(path.size() - name.size(), name.size(), name) == 0);
}

// Faults of the tables themselves: a name twice, a size that is not positive, a catalogue name
// without a row.
bool checkTables(Kind kind, const std::vector<Recipe>& recipes, const Catalogue& catalogue) {
    bool ok = true;
    std::set<std::string> seen;
    for (const Recipe& r : recipes) {
        if (!seen.insert(r.name).second) {
            std::fprintf(stderr, "make_pictures: %s has two rows\n", r.name.c_str());
            ok = false;
        }
        if (r.size.width <= 0 || r.size.height <= 0 || !r.draw) {
            std::fprintf(stderr, "make_pictures: %s has no size or no drawing\n", r.name.c_str());
            ok = false;
        }
    }
    for (const std::string& name : catalogueNamesFor(kind, catalogue)) {
        const bool found = std::any_of(recipes.begin(), recipes.end(),
                                       [&](const Recipe& r) { return endsWithName(r.name, name); });
        if (!found) {
            std::fprintf(stderr, "make_pictures: the catalogue names %s, which has no %s recipe\n",
                         name.c_str(), kindName(kind));
            ok = false;
        }
    }
    return ok;
}

bool make(const std::vector<const Recipe*>& work, const std::string& folder, int jobs) {
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex report;
    const auto worker = [&]() {
        for (size_t i = next++; i < work.size(); i = next++) {
            const Recipe& recipe = *work[i];
            const std::filesystem::path path = std::filesystem::path(folder) / recipe.name;
            std::error_code ec;
            std::filesystem::create_directories(path.parent_path(), ec);
            std::string error;
            bool written = false;
            {
                Canvas canvas(recipe.size.width, recipe.size.height);
                recipe.draw(canvas);
                written = writePng(path.string(), canvas.width(), canvas.height(), canvas.rgba(), &error);
            }
            if (!written) {
                std::lock_guard<std::mutex> lock(report);
                std::fprintf(stderr, "make_pictures: %s: %s\n", recipe.name.c_str(), error.c_str());
                ok = false;
            }
        }
    };
    std::vector<std::thread> threads;
    for (int j = 1; j < jobs; ++j) threads.emplace_back(worker);
    worker();
    for (std::thread& t : threads) t.join();
    return ok;
}

int run(int argc, char** argv) {
    std::string kindText, out, from, sheet;
    std::vector<std::string> only;
    bool list = false;
    int jobs = static_cast<int>(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--list") {
            list = true;
        } else if (arg == "--kind" && hasValue) {
            kindText = argv[++i];
        } else if (arg == "--out" && hasValue) {
            out = argv[++i];
        } else if (arg == "--only" && hasValue) {
            only.push_back(argv[++i]);
        } else if (arg == "--sheet" && hasValue) {
            sheet = argv[++i];
        } else if (arg == "--from" && hasValue) {
            from = argv[++i];
        } else if (arg == "--jobs" && hasValue) {
            jobs = std::max(1, std::atoi(argv[++i]));
        } else {
            return usage();
        }
    }

    const Catalogue catalogue;
    if (list) {
        for (Kind kind : kKinds) {
            for (const Recipe& r : recipesFor(kind, catalogue))
                std::printf("%s\t%s\t%s\t%dx%d\t%s\t%s\n", kindName(kind), r.name.c_str(), r.function.c_str(),
                            r.size.width, r.size.height, r.tinted ? "tinted" : "-", r.rule.c_str());
        }
        return 0;
    }
    if (!sheet.empty()) {
        Kind kind;
        if (!kindForName(sheet, kind) || from.empty() || out.empty()) return usage();
        std::string error;
        if (!writeReviewSheet(recipesFor(kind, catalogue), from, out, &error)) {
            std::fprintf(stderr, "make_pictures: sheet %s: %s\n", sheet.c_str(), error.c_str());
            return 1;
        }
        return 0;
    }
    Kind kind;
    if (!kindForName(kindText, kind) || out.empty()) return usage();
    const std::vector<Recipe> recipes = recipesFor(kind, catalogue);
    if (!checkTables(kind, recipes, catalogue)) return 1;
    std::vector<const Recipe*> work;
    for (const Recipe& r : recipes)
        if (only.empty() || std::find(only.begin(), only.end(), r.name) != only.end()) work.push_back(&r);
    for (const std::string& name : only) {
        if (std::none_of(recipes.begin(), recipes.end(), [&](const Recipe& r) { return r.name == name; })) {
            std::fprintf(stderr, "make_pictures: no %s recipe is called %s\n", kindName(kind), name.c_str());
            return 1;
        }
    }
    return make(work, out, jobs) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const int status = run(argc, argv);
    // Cairo and fontconfig keep caches for the life of the process: free them, so the leak check
    // of the sanitizer build sees only what is ours.
    cairo_debug_reset_static_data();
    FcFini();
    return status;
}
