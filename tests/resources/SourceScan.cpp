/*
 * Finds string literals and localization calls in C++ source and notes the file, line and
 * enclosing function of each, working from tokens and braces rather than a full parse. scanFolders
 * reads the files in sorted order and passes each text to scanText, which appends to one shared
 * Scan. There the Lexer cuts the text into tokens, adjacent literals are joined, and a single walk
 * keeps a stack of open braces plus the head, the tokens of the declaration being read. When a
 * brace opens outside a function, the head decides what kind of scope it starts and what name its
 * contents are filed under.
 */
#include "SourceScan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace source_scan {

namespace fs = std::filesystem;

// Gives "core/a.cpp:12 (Foo::bar)", or just "core/a.cpp:12" when the place has no function name.
std::string Place::text() const {
    std::string out = file + ":" + std::to_string(line);
    if (!function.empty()) out += " (" + function + ")";
    return out;
}

namespace {

enum class TokenKind { Identifier, Literal, Number, Punct };

// The line is the one the token starts on. A literal's text has lost its quotes, so the string "("
// and the punctuation ( differ in kind alone.
struct Token {
    TokenKind kind;
    std::string text;  // decoded value for literals
    int line;
};

bool identifierStart(char c) {
    // Bytes from 0x80 up count as letters, which keeps a UTF-8 name in one token. The cast is
    // needed because isalpha is undefined for negative char values.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool identifierChar(char c) {
    return identifierStart(c) || std::isdigit(static_cast<unsigned char>(c));
}

// Appends a code point as one to four UTF-8 bytes. For 0xE9 the second branch gives 0xC0 | 3 =
// 0xC3, then 0x80 | 0x29 = 0xA9.
void appendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The tokens of a source text (comments, whitespace and #include/#pragma lines left out).
class Lexer {
  public:
    explicit Lexer(const std::string& text) : s_(text) {}

    // Runs once per Lexer, since it moves i_ and line_ to the end. The order of the tests matters:
    // comments go before quotes, and literal prefixes before identifiers.
    std::vector<Token> tokens() {
        std::vector<Token> out;
        // Stays true across blanks and comments, so an indented # still opens a directive; the
        // first token on the line clears it.
        bool lineStart = true;
        while (i_ < s_.size()) {
            char c = s_[i_];
            if (c == '\n') {
                ++line_;
                ++i_;
                lineStart = true;
                continue;
            }
            if (std::isspace(static_cast<unsigned char>(c))) {
                ++i_;
                continue;
            }
            if (c == '/' && peek(1) == '/') {
                while (i_ < s_.size() && s_[i_] != '\n') ++i_;
                // The newline is left in place for the branch above, which counts the line.
                continue;
            }
            if (c == '/' && peek(1) == '*') {
                i_ += 2;
                while (i_ < s_.size() && !(s_[i_] == '*' && peek(1) == '/')) {
                    if (s_[i_] == '\n') ++line_;
                    ++i_;
                }
                // An unclosed comment puts i_ past the end, which simply ends the outer loop.
                i_ += 2;
                continue;
            }
            if (c == '#' && lineStart) {
                if (skipDirective()) continue;
                // Steps over the # alone, so in a #define the name and the replacement become
                // ordinary tokens and its literals are found.
                ++i_;
                continue;
            }
            lineStart = false;
            // Must come before the identifier test, or the R of a raw string would become a name
            // and its contents would be read with escapes.
            if (c == '"' || ((c == 'R' || c == 'L' || c == 'u' || c == 'U') && literalPrefix())) {
                out.push_back(literal());
                continue;
            }
            if (c == '\'') {
                // Produces no token, but has to be skipped as a unit: '"' would otherwise open a
                // string and '{' a scope.
                characterLiteral();
                continue;
            }
            if (std::isdigit(static_cast<unsigned char>(c)) ||
                (c == '.' && std::isdigit(static_cast<unsigned char>(peek(1))))) {
                out.push_back(number());
                continue;
            }
            if (identifierStart(c)) {
                size_t start = i_;
                while (i_ < s_.size() && identifierChar(s_[i_])) ++i_;
                out.push_back({TokenKind::Identifier, s_.substr(start, i_ - start), line_});
                continue;
            }
            static const char* const twoChar[] = {"::", "->", "<<", ">>", "==", "!=", "<=", ">=", "&&", "||"};
            // Pairs are kept whole because later code compares "::" and "->" as single tokens, and
            // because "==" must not look like the "=" of an initialiser.
            std::string punct(1, c);
            for (const char* two : twoChar)
                if (c == two[0] && peek(1) == two[1]) punct = two;
            i_ += punct.size();
            out.push_back({TokenKind::Punct, punct, line_});
        }
        return out;
    }

  private:
    // Returns '\0' past the end, so callers can look ahead without checking the length.
    char peek(size_t ahead) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0'; }

    // #include and #pragma name no assets; other directives are read as code.
    bool skipDirective() {
        // Looks ahead with j and leaves i_ alone, so after a false return the caller is still at
        // the #.
        size_t j = i_ + 1;
        while (j < s_.size() && (s_[j] == ' ' || s_[j] == '\t')) ++j;
        size_t start = j;
        while (j < s_.size() && identifierChar(s_[j])) ++j;
        const std::string word = s_.substr(start, j - start);
        if (word != "include" && word != "pragma") return false;
        while (i_ < s_.size() && s_[i_] != '\n') {
            // A backslash before the newline carries the directive on to the next line. That
            // newline is counted here; the final one is left for tokens().
            if (s_[i_] == '\\' && peek(1) == '\n') {
                ++line_;
                ++i_;
            }
            ++i_;
        }
        return true;
    }

    // At R", u8", u8R", L", u", U" and their raw forms.
    bool literalPrefix() const {
        // Steps over an optional encoding prefix and an optional R, then requires a quote. For
        // u8R" j moves by 2 and then 1; if it has not moved there is no prefix.
        size_t j = i_;
        if (s_.compare(j, 2, "u8") == 0) {
            j += 2;
        } else if (s_[j] == 'L' || s_[j] == 'u' || s_[j] == 'U') {
            ++j;
        }
        if (j < s_.size() && s_[j] == 'R') ++j;
        if (j == i_ || j >= s_.size() || s_[j] != '"') return false;
        // Part of a longer identifier (e.g. `FOUR"`) is not a prefix.
        return i_ == 0 || !identifierChar(s_[i_ - 1]);
    }

    Token literal() {
        const int line = line_;
        bool raw = false;
        // Ends at a quote because the caller has already seen one, either at i_ or through
        // literalPrefix.
        while (s_[i_] != '"') {
            if (s_[i_] == 'R') raw = true;
            ++i_;
        }
        ++i_;  // opening quote
        std::string value;
        if (raw) {
            size_t open = s_.find('(', i_);
            // The closing mark is built from what stands between the quote and the parenthesis:
            // R"x(a)x" gives )x" and the value a. The contents are copied without decoding
            // escapes.
            const std::string delimiter = ")" + s_.substr(i_, open - i_) + "\"";
            size_t end = s_.find(delimiter, open);
            // Without a closing mark the literal takes the rest of the text.
            if (end == std::string::npos) end = s_.size();
            value = s_.substr(open + 1, end - open - 1);
            // Counts the lines inside the value for the tokens that follow, while the literal
            // itself keeps the line it started on.
            line_ += static_cast<int>(std::count(value.begin(), value.end(), '\n'));
            i_ = std::min(s_.size(), end + delimiter.size());
            return {TokenKind::Literal, value, line};
        }
        while (i_ < s_.size() && s_[i_] != '"' && s_[i_] != '\n') {
            char c = s_[i_++];
            if (c != '\\') {
                value += c;
                continue;
            }
            char e = s_[i_++];
            switch (e) {
                case 'n': value += '\n'; break;
                case 't': value += '\t'; break;
                case 'r': value += '\r'; break;
                case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
                    unsigned code = static_cast<unsigned>(e - '0');
                    // An octal escape has up to three digits, the first already taken: \101 goes
                    // 1, 8, 65 and gives 'A'. A fourth digit is ordinary text.
                    for (int k = 0; k < 2 && s_[i_] >= '0' && s_[i_] <= '7'; ++k) code = code * 8 + (s_[i_++] - '0');
                    value += static_cast<char>(code);
                    break;
                }
                case 'x': {
                    unsigned code = 0;
                    // A hex escape takes digits for as long as they last, as in C++: \x41 is 4 *
                    // 16 + 1 = 65.
                    while (std::isxdigit(static_cast<unsigned char>(s_[i_])))
                        code = code * 16 + static_cast<unsigned>(std::stoi(std::string(1, s_[i_++]), nullptr, 16));
                    value += static_cast<char>(code);
                    break;
                }
                case 'u':
                case 'U': {
                    const size_t digits = e == 'u' ? 4 : 8;
                    appendUtf8(value, std::stoul(s_.substr(i_, digits), nullptr, 16));
                    i_ += digits;
                    break;
                }
                // A backslash at the line's end continues the string: nothing is added to the
                // value, but the line counts.
                case '\n': ++line_; break;
                default: value += e; break;  // \" \\ \' \?
            }
        }
        ++i_;  // closing quote
        return {TokenKind::Literal, value, line};
    }

    void characterLiteral() {
        ++i_;
        while (i_ < s_.size() && s_[i_] != '\'' && s_[i_] != '\n') i_ += s_[i_] == '\\' ? 2 : 1;
        ++i_;
    }

    // Digits, letters, '.', digit separators and exponent signs.
    Token number() {
        size_t start = i_;
        while (i_ < s_.size()) {
            char c = s_[i_];
            // Takes a quote as a digit separator if a hex digit follows. In 1'000 it would
            // otherwise start a character literal and swallow the code up to the next quote.
            if (identifierChar(c) || c == '.' ||
                (c == '\'' && std::isxdigit(static_cast<unsigned char>(peek(1))))) {
                // A sign belongs to the number right after an exponent letter: 1e-5 is one token,
                // 1-5 is three.
                ++i_;
            } else if ((c == '+' || c == '-') && (s_[i_ - 1] == 'e' || s_[i_ - 1] == 'E' || s_[i_ - 1] == 'p' ||
                                                  s_[i_ - 1] == 'P')) {
                ++i_;
            } else {
                break;
            }
        }
        return {TokenKind::Number, s_.substr(start, i_ - start), line_};
    }

    // A reference, so the text must outlive the Lexer.
    const std::string& s_;
    size_t i_ = 0;
    int line_ = 1;
};

// Adjacent literals are one literal.
std::vector<Token> joinLiterals(std::vector<Token> tokens) {
    std::vector<Token> out;
    for (Token& token : tokens) {
        if (token.kind == TokenKind::Literal && !out.empty() && out.back().kind == TokenKind::Literal) {
            // The joined token keeps the first part's line. A key or file name split over several
            // lines is thus seen whole, as the compiler sees it.
            out.back().text += token.text;
            continue;
        }
        out.push_back(std::move(token));
    }
    return out;
}

// Class also covers struct, union and enum. Function also covers a variable initialised with "=
// {". Block is a brace inside either of those, or a brace initialiser without "=" outside a
// function.
enum class Scope { Namespace, Class, Function, Block };

struct Frame {
    Scope scope;
    std::string name;  // class name, or the function's qualified name
};

bool isKeyword(const Token& t, const char* word) {
    return t.kind == TokenKind::Identifier && t.text == word;
}

// The qualified name before the first top-level "(" of a declaration head, or the name before
// "=" for an initialiser.
std::string headName(const std::vector<Token>& head, const std::string& enclosingClass) {
    // Finds where the name ends, then walks back over identifiers joined by "::". For "void
    // Foo::bar(" it takes bar and Foo and stops at void, as no "::" stands between them.
    size_t open = head.size();
    for (size_t k = 0; k < head.size(); ++k) {
        if (head[k].kind == TokenKind::Punct && (head[k].text == "(" || head[k].text == "=")) {
            open = k;
            break;
        }
    }
    if (open == 0 || open == head.size()) return std::string();
    std::string name;
    size_t k = open;
    // An array: "kNames[] = {".
    if (head[k - 1].text == "]") {
        while (k > 0 && head[k - 1].text != "[") --k;
        // Steps from the brackets to the array's name, so "kNames[] =" gives kNames.
        if (k > 0) --k;
    }
    while (k > 0 && head[k - 1].kind == TokenKind::Identifier) {
        name = head[k - 1].text + name;
        k -= 1;
        if (k > 0 && head[k - 1].text == "::") {
            name = "::" + name;
            k -= 1;
        } else {
            break;
        }
    }
    if (name.empty()) return std::string();
    // A method defined inside its class gets the class in front; a name that is already qualified
    // is left as written.
    if (!enclosingClass.empty() && name.find("::") == std::string::npos) name = enclosingClass + "::" + name;
    return name;
}

bool isLocalizationMethod(const std::string& name) {
    return name == "getLocalizedString" || name == "getLocalizedStringUpperCase";
}

// Arguments of the call whose "(" is at `open`, split at top-level commas; `close` is set to the
// index of the matching ")".
std::vector<std::vector<Token>> callArguments(const std::vector<Token>& tokens, size_t open, size_t& close) {
    // Starts with one empty argument to collect into, and "()" clears it again. Brackets raise the
    // depth, so f(a, g(b, c)) has two arguments, the second being g(b, c).
    std::vector<std::vector<Token>> arguments(1);
    int depth = 0;
    for (size_t k = open + 1; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Punct) {
            if (t.text == "(" || t.text == "[" || t.text == "{") ++depth;
            if (t.text == ")" || t.text == "]" || t.text == "}") {
                if (depth == 0) {
                    close = k;
                    if (arguments.size() == 1 && arguments[0].empty()) arguments.clear();
                    return arguments;
                }
                --depth;
            }
            if (t.text == "," && depth == 0) {
                arguments.emplace_back();
                continue;
            }
        }
        arguments.back().push_back(t);
    }
    // The call is never closed: the arguments read so far are returned and close points past the
    // last token.
    close = tokens.size();
    return arguments;
}

// Puts one space between tokens, a spacing the comparisons in emptyText depend on. Literals get
// their quotes back, with escapes still decoded.
std::string joined(const std::vector<Token>& tokens) {
    std::string out;
    for (const Token& t : tokens) {
        if (!out.empty()) out += ' ';
        out += t.kind == TokenKind::Literal ? "\"" + t.text + "\"" : t.text;
    }
    return out;
}

bool emptyText(const std::vector<Token>& argument) {
    // A single literal passes whatever its text, and the caller then reads that text as the table.
    // The other forms are spelled-out empty strings.
    if (argument.size() == 1 && argument[0].kind == TokenKind::Literal) return true;
    const std::string text = joined(argument);
    return text == "std :: string ( )" || text == "std :: string { }" || text == "{ }";
}

}  // namespace

void scanText(const std::string& text, const std::string& file, Scan& into) {
    const std::vector<Token> tokens = joinLiterals(Lexer(text).tokens());
    std::vector<Frame> frames;
    std::vector<Token> head;
    // Literals and calls met in a declaration head (a constructor's initialisers): they belong to
    // the function whose body the head opens, if it opens one.
    std::vector<size_t> pendingLiterals, pendingCalls;
    // Drops the pending indices together with the head, so the literals of a declaration that
    // opens no body keep an empty function name.
    auto endHead = [&] {
        head.clear();
        pendingLiterals.clear();
        pendingCalls.clear();
    };

    auto currentFunction = [&]() -> std::string {
        // At most one Function frame is on the stack, since braces inside a function become
        // Blocks. Code in a lambda or a local class is therefore filed under the outer function.
        for (const Frame& frame : frames)
            if (frame.scope == Scope::Function) return frame.name;
        return std::string();
    };
    auto insideFunction = [&] {
        // Also true in a Block outside any function, such as a brace initialiser, where no head is
        // collected and currentFunction is empty.
        return !frames.empty() && (frames.back().scope == Scope::Function || frames.back().scope == Scope::Block);
    };
    auto enclosingClass = [&]() -> std::string {
        std::string name;
        // Nested classes are joined from the outside in, as Outer::Inner, and nameless ones are
        // skipped.
        for (const Frame& frame : frames)
            if (frame.scope == Scope::Class && !frame.name.empty()) name += (name.empty() ? "" : "::") + frame.name;
        return name;
    };

    for (size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.kind == TokenKind::Literal) {
            into.literals.push_back({{file, t.line, currentFunction()}, t.text});
            // Remembers an index rather than a pointer, because the vector may move its elements
            // as it grows before the name is known.
            if (!insideFunction()) pendingLiterals.push_back(into.literals.size() - 1);
        }
        if (t.kind == TokenKind::Identifier && isLocalizationMethod(t.text) && k + 1 < tokens.size() &&
            tokens[k + 1].text == "(") {
            // Outside a function the same tokens may be the method's own declaration or
            // definition, so there a call must follow "->" or ".".
            const bool member = k > 0 && (tokens[k - 1].text == "->" || tokens[k - 1].text == ".");
            if (insideFunction() || member) {
                size_t close = 0;
                // k is not moved past the call, so the main loop still visits literals and nested
                // calls among the arguments.
                std::vector<std::vector<Token>> arguments = callArguments(tokens, k + 1, close);
                LocalizationCall call;
                call.place = {file, t.line, currentFunction()};
                call.method = t.text;
                if (!arguments.empty()) {
                    call.keyExpression = joined(arguments[0]);
                    // The key counts as literal when it is the whole argument; for "a" + b just
                    // the expression text is stored.
                    if (arguments[0].size() == 1 && arguments[0][0].kind == TokenKind::Literal) {
                        call.literalKey = true;
                        call.key = arguments[0][0].text;
                    }
                }
                // A call that names no table is treated like one with a literal table, and
                // call.table is left untouched.
                if (arguments.size() < 2) {
                    call.literalTable = true;
                } else if (emptyText(arguments[1])) {
                    call.literalTable = true;
                    if (arguments[1].size() == 1 && arguments[1][0].kind == TokenKind::Literal)
                        call.table = arguments[1][0].text;
                }
                into.calls.push_back(call);
                if (!insideFunction()) pendingCalls.push_back(into.calls.size() - 1);
            }
        }

        if (t.kind != TokenKind::Punct) {
            if (!insideFunction()) head.push_back(t);
            continue;
        }
        if (t.text == "{") {
            Frame frame{Scope::Block, std::string()};
            if (!insideFunction()) {
                bool typeHead = false;
                bool namespaceHead = false;
                std::string typeName;
                for (size_t h = 0; h < head.size(); ++h) {
                    // Stops at the parameter list, so the struct in "void f(struct X x)" does not
                    // make the head a type.
                    if (head[h].text == "(") break;
                    // extern "C" { is treated like a namespace, so the functions inside it still
                    // get heads and names.
                    if (isKeyword(head[h], "namespace") || isKeyword(head[h], "extern")) namespaceHead = true;
                    // "template <class T>" declares no type.
                    const bool parameter = h > 0 && (head[h - 1].text == "<" || head[h - 1].text == ",");
                    if (!parameter && (isKeyword(head[h], "class") || isKeyword(head[h], "struct") ||
                                       isKeyword(head[h], "union") || isKeyword(head[h], "enum"))) {
                        typeHead = true;
                        // Takes the first name after the keyword: "enum class Kind : int" gives
                        // Kind. Reaching ":" first means the type has no name.
                        for (size_t n = h + 1; n < head.size(); ++n) {
                            if (head[n].kind == TokenKind::Identifier && head[n].text != "class" &&
                                head[n].text != "final") {
                                typeName = head[n].text;
                                break;
                            }
                            if (head[n].text == ":") break;
                        }
                    }
                }
                // Tell a type from a use of one: "struct Foo {" is a Class, while "struct Foo
                // make() {" and "struct Foo x = {" become Functions named make and x.
                bool equals = false;
                bool paren = false;
                for (const Token& h : head) {
                    if (h.text == "=") equals = true;
                    if (h.text == "(") paren = true;
                }
                if (namespaceHead) {
                    frame = {Scope::Namespace, std::string()};
                } else if (typeHead && !equals && !paren) {
                    frame = {Scope::Class, typeName};
                } else if (paren || equals) {
                    frame = {Scope::Function, headName(head, enclosingClass())};
                } else {
                    // A brace initialiser at namespace or class scope: code in it belongs to the
                    // variable being initialised.
                    frame = {Scope::Block, std::string()};
                }
            }
            if (frame.scope == Scope::Function && !insideFunction()) {
                // For "Foo::Foo() : a_("x.png") {" the literal was recorded before the body opened
                // and gets Foo::Foo here. This has to happen before endHead clears the indices.
                for (size_t index : pendingLiterals) into.literals[index].place.function = frame.name;
                for (size_t index : pendingCalls) into.calls[index].place.function = frame.name;
            }
            // Read before the push, because the new frame can change the answer. A brace opened
            // inside a function has no head to end.
            const bool wasInside = insideFunction();
            frames.push_back(frame);
            if (!wasInside) endHead();
        } else if (t.text == "}") {
            // A surplus closing brace is ignored, which can occur because both branches of an #if
            // are read. The pop comes first so that leaving a function's last brace starts a fresh
            // head.
            if (!frames.empty()) frames.pop_back();
            if (!insideFunction()) endHead();
        } else if (t.text == ";") {
            if (!insideFunction()) endHead();
        } else if (!insideFunction()) {
            // "public:" and the like end a head too.
            if (t.text == ":" && !head.empty() &&
                (isKeyword(head.back(), "public") || isKeyword(head.back(), "private") ||
                 isKeyword(head.back(), "protected"))) {
                endHead();
            } else {
                // Other colons stay in the head, since base classes and constructor initialisers
                // follow them.
                head.push_back(t);
            }
        }
    }
}

Scan scanFolders(const std::string& root, const std::vector<std::string>& folders) {
    Scan scan;
    for (const std::string& folder : folders) {
        const fs::path base = fs::path(root) / folder;
        std::error_code ec;
        // A listed folder that does not exist is skipped; the error code form returns false
        // instead of throwing.
        if (!fs::is_directory(base, ec)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(base, ec)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) files.push_back(entry.path());
        }
        // Directory iteration has no fixed order, so sorting keeps the results in the same order
        // from run to run.
        std::sort(files.begin(), files.end());
        for (const fs::path& path : files) {
            std::ifstream in(path, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            // With the root /src, /src/core/a.cpp becomes core/a.cpp, with forward slashes on
            // every platform. Callers compare Place::file with paths in this form.
            const std::string relative = fs::relative(path, root).generic_string();
            scan.files.push_back(relative);
            scanText(text.str(), relative, scan);
        }
    }
    return scan;
}

}  // namespace source_scan
