/*
 * Collects asset names from the catalogues, the scanned literals and the localisation calls, then
 * looks each one up in the resource folders or string tables and writes a line for each fault.
 * Checker does this in one pass over an Input: the collecting steps fill a map from name to the
 * places that asked for it, and the resolving steps read that map. Family rows turn literals and
 * calls that are not complete names into real ones, and two sets of row indices record which rows
 * matched and which gave names. Faults are gathered and never stop the run, so one report shows
 * them all.
 */
#include "AssetCheck.h"

#include "engine/platform/Files.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

namespace asset_check {

namespace fs = std::filesystem;

// Two entries are the same name only if all four fields agree, so a file and a key with the same
// text stay apart. Sorting by table before name keeps the keys of one table together in the
// report.
bool operator<(const AssetName& a, const AssetName& b) {
    return std::tie(a.kind, a.key, a.table, a.name) < std::tie(b.kind, b.key, b.table, b.name);
}

// Keeps catalogue order and duplicates. A misspelt group gives an empty list, which later appears
// as a row that gives no names.
std::vector<std::string> ExpandContext::group(const std::string& name) const {
    std::vector<std::string> out;
    for (const CatalogueName& entry : catalogue)
        if (entry.group == name) out.push_back(entry.asset.name);
    return out;
}

// Finds file entries stored without a table. A localisation key with the same text is not found
// here, because its key flag differs; collectedKey is for those.
bool Result::collected(AssetKind kind, const std::string& name) const {
    return names.count(AssetName{kind, name, std::string()}) > 0;
}

bool Result::collectedKey(const std::string& key, const std::string& table) const {
    return names.count(AssetName{AssetKind::Keys, key, table, true}) > 0;
}

// Empty when there are no faults, which lets a test compare it with an empty string.
std::string Result::report() const {
    std::string out;
    for (const std::string& fault : faults) out += fault + "\n";
    return out;
}

namespace {

// The length is tested first because the unsigned subtraction would wrap around for a text shorter
// than the ending.
bool endsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// compare() cuts the range to the text's length, so a text shorter than the start simply compares
// unequal.
bool startsWith(const std::string& text, const std::string& start) {
    return text.compare(0, start.size(), start) == 0;
}

// A sound format: one word ending in ".%s" (or ".%%s" before a first formatting), no spaces.
bool soundFormat(const std::string& literal) {
    if (literal.find_first_of(" \t\n") != std::string::npos) return false;
    // Both tests are needed: the last three characters of "hit.%%s" are "%%s", so the first test
    // alone would miss it.
    return endsWith(literal, ".%s") || endsWith(literal, ".%%s");
}

// Any percent sign counts, an escaped "%%" too, so such a literal is never taken as a finished
// file name.
bool holdsConversion(const std::string& literal) {
    return literal.find('%') != std::string::npos;
}

// The star has a meaning only as the first character: "*.png" matches "a.png", while "a*.png"
// matches just that exact text. A lone "*" matches everything.
bool literalMatches(const std::string& pattern, const std::string& literal) {
    if (!pattern.empty() && pattern[0] == '*') return endsWith(literal, pattern.substr(1));
    return pattern == literal;
}

std::string joinedOrigins(const std::set<std::string>& origins) {
    std::string out;
    for (const std::string& origin : origins) out += (out.empty() ? "" : "; ") + origin;
    return out;
}

std::string rowText(const FamilyRow& row) {
    std::string out = "family row " + row.file;
    out += row.literal.empty() ? " " + row.function : " \"" + row.literal + "\"";
    return out + " (" + row.source + ")";
}

// A table document: its text members in file order, first one per key.
struct TableFile {
    // Absent and unreadable are kept apart: an absent table has present false and an empty fault,
    // while a broken one has present true and a fault text.
    bool present = false;
    std::string fault;
    std::map<std::string, bool> textKeys;  // key -> value is a text (first member only)
};

// Returns what it finds and reports nothing itself; resolveKeys turns the outcome into faults.
TableFile readTable(const eng::Files& files, const std::string& name) {
    TableFile table;
    const std::string path = files.fullPathForFilename(name);
    if (path.empty()) return table;
    table.present = true;
    rapidjson::Document document;
    // Parse copies the strings it keeps, so the temporary text may be gone before the members are
    // read.
    document.Parse(files.readText(name).c_str());
    if (document.HasParseError() || !document.IsObject()) {
        table.fault = name + " is not a JSON object";
        return table;
    }
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
        const std::string key(member->name.GetString(), member->name.GetStringLength());
        // A repeated key keeps its first value: {"a": 1, "a": "x"} records "a" as not a text, even
        // though the second value is one.
        if (!table.textKeys.count(key)) table.textKeys[key] = member->value.IsString();
    }
    return table;
}

// Serves a single run: run() moves the result out and leaves the object without it. The input is
// held by reference and must outlive the checker.
class Checker {
  public:
    explicit Checker(const Input& input) : input_(input), files_(input.folder, std::string()) {
        files_.setSearchPaths(input.searchPaths);
    }

    // All names are collected before any is resolved, so one fault can list every place that
    // asked. The row check reads the sets filled by collectLiterals and collectCalls, so it has to
    // follow both.
    Result run() {
        collectCatalogue();
        collectLiterals();
        collectCalls();
        checkRowsStillApply();
        resolveFiles();
        resolveKeys();
        return std::move(result_);
    }

  private:
    // A name asked for in several places stays one entry with several origins, and so gives one
    // missing-file fault instead of one per place.
    void add(const AssetName& name, const std::string& origin) { result_.names[name].insert(origin); }

    // The row counts as used even when it gives nothing. It becomes productive as soon as one
    // match gives a name, so a row matching three literals passes if only one of them expands. The
    // test of row.expand is needed because calling an empty std::function throws.
    std::vector<std::string> expand(size_t r, const std::string& literal) {
        const FamilyRow& row = input_.families[r];
        usedRows_.insert(r);
        std::vector<std::string> names;
        if (row.expand) names = row.expand(ExpandContext{input_.catalogue, input_.scan, literal});
        if (!names.empty()) productiveRows_.insert(r);
        return names;
    }

    // In a Keys row, "i18n/fr.json" is stored as a file and goes to resolveFiles, while "TITLE" is
    // stored as a key and goes to resolveKeys. Other kinds are always files.
    void addExpanded(const FamilyRow& row, const std::vector<std::string>& values, const std::string& table,
                     const std::string& origin) {
        for (const std::string& value : values) {
            // A localisation row names keys, or the table files themselves.
            const bool key = row.kind == AssetKind::Keys && !(startsWith(value, "i18n/") && endsWith(value, ".json"));
            add(AssetName{row.kind, value, table, key}, origin);
        }
    }

    void collectCatalogue() {
        for (const CatalogueName& entry : input_.catalogue) add(entry.asset, "catalogue: " + entry.origin);
    }

    // Rows come first, and every row that fits is expanded. A matched literal is not added itself
    // unless the expansion returns it, so a format string is replaced by the names it stands for.
    void collectLiterals() {
        for (const source_scan::Literal& literal : input_.scan.literals) {
            bool matched = false;
            for (size_t r = 0; r < input_.families.size(); ++r) {
                const FamilyRow& row = input_.families[r];
                if (row.literal.empty() || row.file != literal.place.file || !literalMatches(row.literal, literal.value))
                    continue;
                // Set even if the expansion turns out empty; that case is reported once per row by
                // checkRowsStillApply.
                matched = true;
                addExpanded(row, expand(r, literal.value), row.table,
                            literal.place.text() + " \"" + literal.value + "\", " + row.source);
            }
            AssetKind kind;
            // literalKind leaves kind unset when it answers false, so kind may be read only past
            // this line. Literals that do not look like assets are dropped here without a fault.
            if (matched || !literalKind(literal.value, kind)) continue;
            // An unmatched "hero%i.png" ends here as a fault. So does every sound format such as
            // "hit.%s", which always needs a row because it contains a percent sign.
            if (holdsConversion(literal.value)) {
                fault(literal.place.text() + ": the literal \"" + literal.value +
                      "\" holds a conversion, and no family row expands it");
                continue;
            }
            add(AssetName{kind, literal.value, std::string()}, literal.place.text());
        }
    }

    void collectCalls() {
        for (const source_scan::LocalizationCall& call : input_.scan.calls) {
            // Only a call with both parts literal is complete. A literal key with a computed table
            // still goes through the rows below.
            if (call.literalKey && call.literalTable) {
                add(AssetName{AssetKind::Keys, call.key, call.table, true}, call.place.text());
                continue;
            }
            bool named = false;
            for (size_t r = 0; r < input_.families.size(); ++r) {
                const FamilyRow& row = input_.families[r];
                // Rows are matched by file and function, so several computed calls in one function
                // share the same rows, and each call receives all of their keys.
                if (!row.literal.empty() || row.file != call.place.file || row.function != call.place.function)
                    continue;
                named = true;
                // A table written at the call wins over the row's; the row's is used only when the
                // call computes its table.
                const std::string table = call.literalTable ? call.table : row.table;
                for (const std::string& key : expand(r, std::string()))
                    add(AssetName{AssetKind::Keys, key, table, true},
                        call.place.text() + " " + call.method + "(" + call.keyExpression + "), " + row.source);
            }
            if (!named)
                fault(call.place.text() + ": " + call.method + "(" + call.keyExpression +
                      ") is given a key that is not a literal, and no family row names this call");
        }
    }

    // Keeps the family list from going stale. A row gets at most one of the two faults: used but
    // without names, or never used. The empty-on-purpose marker excuses only the first, so such a
    // row must still match something in the code.
    void checkRowsStillApply() {
        for (size_t r = 0; r < input_.families.size(); ++r) {
            const FamilyRow& row = input_.families[r];
            // A row empty on purpose says why; any other empty row lost its source of values.
            if (usedRows_.count(r) && !productiveRows_.count(r) && !startsWith(row.source, kEmptyOnPurpose))
                fault(rowText(row) + ": gives no names (a row empty on purpose says why, starting with \"" +
                      kEmptyOnPurpose + "\")");
            if (usedRows_.count(r)) continue;
            fault(rowText(row) + ": " +
                  (row.literal.empty() ? "the file has no such localisation call any more"
                                       : "the file holds no such literal any more"));
        }
    }

    // Folders of the search list that hold the name as a file.
    std::vector<std::string> locations(const std::string& name) const {
        // An empty name, an absolute path or a name containing ".." is looked up nowhere and so
        // ends as missing. Folder and name are joined without a separator, so the folders have to
        // end in a slash. The error code form makes an unreadable path count as not found instead
        // of throwing.
        std::vector<std::string> found;
        if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos) return found;
        for (const std::string& folder : files_.searchPaths()) {
            std::error_code ec;
            if (fs::is_regular_file(folder + name, ec)) found.push_back(folder);
        }
        return found;
    }

    // Shortens folders for the report: with root "/res/", the folder "/res/hd/" becomes "hd/". A
    // folder outside the root is shown in full.
    std::string relativeFolder(const std::string& folder) const {
        const std::string& root = files_.resourceRoot();
        if (folder == root) return "the root";
        if (!startsWith(folder, root)) return "\"" + folder + "\"";
        return "\"" + folder.substr(root.size()) + "\"";
    }

    // Exactly one location is the only silent outcome. A second copy is a fault because the
    // earlier folder hides it, so changes to that copy would have no effect.
    void resolveFiles() {
        for (const auto& [asset, origins] : result_.names) {
            if (asset.key) continue;
            const std::vector<std::string> found = locations(asset.name);
            if (found.empty()) {
                fault(std::string("missing ") + assetKindName(asset.kind) + " \"" + asset.name +
                      "\", asked for at: " + joinedOrigins(origins));
            } else if (found.size() > 1) {
                std::string where;
                for (const std::string& folder : found) where += (where.empty() ? "" : " and ") + relativeFolder(folder);
                fault(std::string(assetKindName(asset.kind)) + " \"" + asset.name + "\" is in " + where +
                      ": only the first is ever found; asked for at: " + joinedOrigins(origins));
            }
        }
    }

    // Each key is looked up once per language: "PLAY" in table "menu" with languages en and de
    // needs both "i18n/menu/en.json" and "i18n/menu/de.json".
    void resolveKeys() {
        std::map<std::string, TableFile> tables;  // by file name
        for (const auto& [asset, origins] : result_.names) {
            if (!asset.key) continue;
            for (const std::string& language : input_.languages) {
                const std::string file = tableFile(asset.table, language);
                auto it = tables.find(file);
                if (it == tables.end()) {
                    // Each file is read once and then kept, found or not, so its own fault is
                    // reported once however many keys use it.
                    it = tables.emplace(file, readTable(files_, file)).first;
                    if (!it->second.present) fault("missing localisation table \"" + file + "\"");
                    if (!it->second.fault.empty()) fault(it->second.fault);
                }
                const TableFile& table = it->second;
                // With the table itself already reported, listing each of its keys as missing
                // would only bury the real cause.
                if (!table.present || !table.fault.empty()) continue;
                auto key = table.textKeys.find(asset.name);
                // A key whose value is a number or an object counts as missing too, and the
                // message says so. The end test must come first, since key->second is not readable
                // at the end.
                if (key == table.textKeys.end() || !key->second) {
                    fault("missing key \"" + asset.name + "\" in \"" + file + "\"" +
                          (key == table.textKeys.end() ? "" : " (its value is not a text)") +
                          ", asked for at: " + joinedOrigins(origins));
                }
            }
        }
    }

    void fault(const std::string& line) { result_.faults.push_back(line); }

    const Input& input_;
    eng::Files files_;
    Result result_;
    // Both sets hold indices into input_.families. productiveRows_ is always a subset of
    // usedRows_, because expand() fills the two together.
    std::set<size_t> usedRows_;
    std::set<size_t> productiveRows_;
};

}  // namespace

// Endings are case-sensitive apart from the two font spellings, so "A.PNG" is not taken as a
// picture. On false, `kind` is left as it was.
bool literalKind(const std::string& literal, AssetKind& kind) {
    if (endsWith(literal, ".png")) {
        kind = AssetKind::Pictures;
    } else if (endsWith(literal, ".ogg") || soundFormat(literal)) {
        kind = AssetKind::Sounds;
    } else if (endsWith(literal, ".ttf") || endsWith(literal, ".TTF")) {
        kind = AssetKind::Fonts;
    } else if (endsWith(literal, ".sqlite")) {
        kind = AssetKind::Database;
    } else if (endsWith(literal, ".json")) {
        kind = startsWith(literal, "i18n/") ? AssetKind::Keys : AssetKind::Packs;
    } else {
        return false;
    }
    return true;
}

// An empty table adds no folder: ("", "en") gives "i18n/en.json", and ("shop", "de") gives
// "i18n/shop/de.json".
std::string tableFile(const std::string& table, const std::string& language) {
    return "i18n/" + (table.empty() ? std::string() : table + "/") + language + ".json";
}

// A fresh Checker per call means no names or row marks carry over from one run to the next.
Result run(const Input& input) {
    return Checker(input).run();
}

}  // namespace asset_check
