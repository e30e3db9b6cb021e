// The scan reads literals and localisation calls as the compiler reads the code.
#include "SourceScan.h"

#include <gtest/gtest.h>

namespace {

using source_scan::Scan;

// Each call scans into a new Scan, so no literal or call of an earlier case is left in the result.
// The name "x.cpp" only fills the places; the tests here check line and function.
Scan scan(const std::string& text) {
    Scan out;
    source_scan::scanText(text, "x.cpp", out);
    return out;
}

// Keeps the scan's order, so comparing the whole vector catches a missing, an extra and a
// misplaced literal alike.
std::vector<std::string> values(const Scan& s) {
    std::vector<std::string> out;
    for (const auto& literal : s.literals) out.push_back(literal.value);
    return out;
}

TEST(SourceScan, LiteralsAsTheCompilerReadsThem) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> literals;
    };
    // Each text is itself C++ inside a literal, so this test's own compiler removes one layer of
    // escapes before the scan sees it. The raw strings keep their backslashes: in the "escapes"
    // case the scan itself has to turn \x41 (hexadecimal) and \101 (octal) into "A", both being
    // 65. In the next case U+00F9 has to come out as its two UTF-8 bytes, C3 B9.
    const std::vector<Case> cases = {
        {"line comment", "// \"a.png\"\nint x;", {}},
        {"block comment", "/* \"a.png\"\n \"b.png\" */ auto s = \"c.png\";", {"c.png"}},
        {"comment marks inside a literal", "auto s = \"a//b.png\"; auto t = \"/*c.png\";", {"a//b.png", "/*c.png"}},
        {"adjacent literals are one", "auto s = \"Misc/\" \"coins.png\";", {"Misc/coins.png"}},
        {"adjacent literals across lines", "auto s = \"Misc/\"\n    \"coins.png\";", {"Misc/coins.png"}},
        {"escapes", R"(auto s = "a\"b\\c\x41\101\n.png";)", {"a\"b\\cAA\n.png"}},
        {"universal character", R"(auto s = "\u00f9.png";)", {"\xc3\xb9.png"}},
        {"raw literal", "auto s = R\"(a\"b.png)\"; auto t = R\"x(c)\"d)x\";", {"a\"b.png", "c)\"d"}},
        {"prefixed literals", "auto s = u8\"a.png\"; auto t = L\"b.png\";", {"a.png", "b.png"}},
        {"include lines name no assets", "#include \"a.json\"\n#pragma once\nauto s = \"b.json\";", {"b.json"}},
        {"character literals and digit separators", "char q = '\"'; int n = 1'000'000; auto s = \"a.png\";",
         {"a.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(values(scan(c.text)), c.literals);
    }
}

TEST(SourceScan, EachLiteralKnowsItsLineAndFunction) {
    // Every piece ends in a newline, so piece n is line n of the text; a piece put in between
    // shifts all expected lines after it.
    const Scan s = scan(
        "namespace {\n"
        "const char* const kNames[] = {\"a.png\"};\n"
        "}\n"
        "class Badge {\n"
        "  public:\n"
        "    std::string picture = \"b.png\";\n"
        "    std::string title() const { return \"c.png\"; }\n"
        "};\n"
        "std::string Badge::draw(int n) const {\n"
        "    auto f = [] { return \"d.png\"; };\n"
        "    if (n) { return \"e.png\"; }\n"
        "    return f();\n"
        "}\n"
        "Badge::Badge() : picture(\"f.png\") {}\n");
    // Stops the test on a wrong count, because the loop below indexes the literals by position.
    ASSERT_EQ(s.literals.size(), 6u);
    const std::vector<std::pair<int, std::string>> expected = {
        {2, "kNames"}, {6, ""}, {7, "Badge::title"}, {10, "Badge::draw"}, {11, "Badge::draw"}, {14, "Badge::Badge"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(s.literals[i].value);
        EXPECT_EQ(s.literals[i].place.line, expected[i].first);
        EXPECT_EQ(s.literals[i].place.function, expected[i].second);
    }
}

TEST(SourceScan, LocalisationCallsWithTheirKeyAndTable) {
    const Scan s = scan(
        "class Manager {\n"
        "    std::string getLocalizedString(const std::string& key, const std::string& table = std::string());\n"
        "};\n"
        "std::string Manager::getLocalizedString(const std::string& key, const std::string& table) { return key; }\n"
        "void show(const std::string& name) {\n"
        "    m->getLocalizedString(\"level.play\");\n"
        "    m->getLocalizedString(\"banner.description\", \"gdpr\");\n"
        "    m->getLocalizedStringUpperCase(\"skip.button\", std::string());\n"
        "    m->getLocalizedString(\"shop.bundle.\" + name, \"\");\n"
        "    m->getLocalizedString(\"title\", table);\n"
        "}\n");
    ASSERT_EQ(s.calls.size(), 5u);
    struct Expected {
        bool literalKey;
        std::string key;
        bool literalTable;
        std::string table;
        std::string method;
    };
    // The fourth key begins with a literal but goes on with "+ name", so it is no literal key and
    // stays empty. The fifth call passes a variable as its table, so the empty table there comes
    // with literalTable false.
    const std::vector<Expected> expected = {
        {true, "level.play", true, "", "getLocalizedString"},
        {true, "banner.description", true, "gdpr", "getLocalizedString"},
        {true, "skip.button", true, "", "getLocalizedStringUpperCase"},
        {false, "", true, "", "getLocalizedString"},
        {true, "title", false, "", "getLocalizedString"},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.calls[i].literalKey, expected[i].literalKey);
        EXPECT_EQ(s.calls[i].key, expected[i].key);
        EXPECT_EQ(s.calls[i].literalTable, expected[i].literalTable);
        EXPECT_EQ(s.calls[i].table, expected[i].table);
        EXPECT_EQ(s.calls[i].method, expected[i].method);
        EXPECT_EQ(s.calls[i].place.function, "show");
        EXPECT_EQ(s.calls[i].place.line, static_cast<int>(6 + i));
    }
    // The expression is kept as source text, with its quotes, not as a decoded value.
    EXPECT_EQ(s.calls[3].keyExpression, "\"shop.bundle.\" + name");
}

}  // namespace
