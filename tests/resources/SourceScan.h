#pragma once

#include <string>
#include <vector>

// What the asset check reads from C++ sources, as the compiler reads them: comments are skipped,
// adjacent string literals are one literal, escapes are decoded, and #include lines are not
// literals. Every item carries the file (relative to the scanned root), its line and the function
// it sits in ("Class::function"; empty outside any function).
namespace source_scan {

struct Place {
    std::string file;
    int line = 0;
    std::string function;

    // "file:line (function)".
    std::string text() const;
};

struct Literal {
    Place place;
    std::string value;
};

// A call of getLocalizedString or getLocalizedStringUpperCase.
struct LocalizationCall {
    Place place;
    std::string method;
    // Set when the first argument is a string literal.
    bool literalKey = false;
    std::string key;
    // Set when the table argument is absent, a literal or an empty std::string().
    bool literalTable = false;
    std::string table;
    // The first argument as written (for messages).
    std::string keyExpression;
};

struct Scan {
    std::vector<Literal> literals;
    std::vector<LocalizationCall> calls;
    std::vector<std::string> files;
};

// One source text; `file` names it in the places.
void scanText(const std::string& text, const std::string& file, Scan& into);

// Every .h and .cpp below root/<folder> for each folder that exists, files in name order.
Scan scanFolders(const std::string& root, const std::vector<std::string>& folders);

}  // namespace source_scan
