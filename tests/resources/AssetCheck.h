#pragma once

#include "AssetKinds.h"
#include "SourceScan.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// The check that every asset the code names is in a resource folder, found the way the game finds
// it: under the root first, then under each of the game's search paths in order.
//
// Names come from the code, never from a hand-kept list:
// - the catalogues as the game builds them (AssetCatalogue.h);
// - a scan of the system folders' sources (SourceScan.h): string literals that end like an asset
//   (".png", ".ogg", ".ttf", ".TTF", ".json", ".sqlite", and the sound formats "name.%s"), and the
//   literal keys given to the localisation look-ups with their table;
// - the families (AssetFamilies.h): names the code builds from pieces, each row tied to a literal
//   of one file or to the localisation call of one function.
//
// It fails, with every fault listed with where the name was asked for, on: a name not found; a
// name found in more than one of the searched folders (only the first is ever used); a key missing
// from one of its table's languages; a scanned literal holding a conversion ("%i", "%s") that no
// family row expands; a localisation call whose key is not a literal and whose function no family
// row names; a family row whose literal or call no longer occurs in the code, or that gives no
// names without saying why.
namespace asset_check {

struct AssetName {
    AssetKind kind;
    // A file name, or a localisation key.
    std::string name;
    // Keys only: the table ("" for the main table).
    std::string table;
    // A localisation key (kind Keys) rather than a file.
    bool key = false;
};
bool operator<(const AssetName& a, const AssetName& b);

// One name from a catalogue; `group` says which list of which catalogue (rows pick by it).
struct CatalogueName {
    AssetName asset;
    std::string group;
    std::string origin;
};

// What a family row's expansion may read.
struct ExpandContext {
    const std::vector<CatalogueName>& catalogue;
    const source_scan::Scan& scan;
    // Literal rows: the literal matched (for rows that match by ending, the literal itself).
    const std::string& literal;

    // The catalogue names of one group.
    std::vector<std::string> group(const std::string& name) const;
};

inline constexpr const char* kEmptyOnPurpose = "none: ";

struct FamilyRow {
    AssetKind kind;
    // The source file the row is about, relative to the scanned root.
    std::string file;
    // A literal of that file the row expands; "*<ending>" matches every literal with that ending.
    // Empty for a call row.
    std::string literal;
    // Call rows: the function ("Class::function") whose localisation call has a key that is not a
    // literal.
    std::string function;
    // Where the values come from (catalogue, table, rule); a row that gives nothing on purpose
    // starts with kEmptyOnPurpose and says why.
    std::string source;
    // Keys: the table of the names.
    std::string table;
    std::function<std::vector<std::string>(const ExpandContext&)> expand;
};

struct Input {
    // The resource folder to check (its own root; the search paths are added under it).
    std::string folder;
    std::vector<std::string> searchPaths;
    source_scan::Scan scan;
    std::vector<CatalogueName> catalogue;
    std::vector<FamilyRow> families;
    // Languages every table must hold each key in.
    std::vector<std::string> languages;
};

struct Result {
    // Every name collected, with where each was asked for.
    std::map<AssetName, std::set<std::string>> names;
    // One line per fault.
    std::vector<std::string> faults;

    bool collected(AssetKind kind, const std::string& name) const;
    bool collectedKey(const std::string& key, const std::string& table = std::string()) const;
    // The faults, one per line.
    std::string report() const;
};

Result run(const Input& input);

// The kind a scanned literal names, if it looks like an asset name; false otherwise.
bool literalKind(const std::string& literal, AssetKind& kind);
// The table file of a table in a language: "i18n/<language>.json" or "i18n/<table>/<language>.json".
std::string tableFile(const std::string& table, const std::string& language);

}  // namespace asset_check
