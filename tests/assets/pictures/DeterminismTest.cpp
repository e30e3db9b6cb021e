// The same sources give the same bytes: the tool run again, for a whole kind and for one picture of
// every kit function, writes exactly the files the build wrote (the build's run is the first run).
// And the tool's rows are the build's picture names: the build reads the names from the same tables.
#include "PictureKit.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, just like an empty file, so a caller that
// compares contents must rule out emptiness first, as expectSameBytes does.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs the tool; answers its output, and its exit status in `status`.
std::string run(const std::string& arguments, int& status) {
    // Only the tool's path is quoted here. The arguments reach the shell as written, so callers
    // quote their own paths and may add redirections.
    const std::string command = std::string("'") + MAKE_PICTURES + "' " + arguments;
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return out;
    }
    char buffer[4096];
    // Output is drained to its end before pclose, so a long listing cannot stall the tool on a
    // full pipe.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    // This is the wait status of pclose, not the bare exit code: on Linux an exit code of 1
    // arrives as 256. Compare it only with 0.
    status = pclose(pipe);
    return out;
}

struct Row {
    std::string kind, name, function;
};

// Each line of the listing becomes one row, split at tabs; a field the line lacks stays empty. A
// failing tool is reported here, but the caller still gets the rows that were read.
std::vector<Row> rows() {
    int status = 0;
    std::stringstream lines(run("--list", status));
    EXPECT_EQ(status, 0);
    std::vector<Row> out;
    for (std::string line; std::getline(lines, line);) {
        std::stringstream fields(line);
        Row r;
        std::getline(fields, r.kind, '\t');
        std::getline(fields, r.name, '\t');
        std::getline(fields, r.function, '\t');
        out.push_back(r);
    }
    return out;
}

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "pictures-again-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs the mutable buffer. If
        // it fails, path_ stays empty.
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

void expectSameBytes(const std::string& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string again = readAll(folder + "/" + name);
        ASSERT_FALSE(again.empty()) << "not written again";
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both pictures' raw bytes.
        EXPECT_TRUE(again == readAll(eng::testkit::gameResourceFolder() + name)) << "different bytes";
    }
}

TEST(PictureTool, AWholeKindMadeAgainIsByteForByteTheSame) {
    TempFolder folder;
    int status = 0;
    run("--kind icons --out '" + folder.path() + "'", status);
    ASSERT_EQ(status, 0);
    std::vector<std::string> names;
    for (const Row& r : rows())
        if (r.kind == "icons") names.push_back(r.name);
    ASSERT_EQ(names.size(), 20u);
    expectSameBytes(folder.path(), names);
    size_t written = 0;
    // Names may contain a folder, so the walk is recursive, and the folders themselves add nothing
    // to the count.
    for (const auto& entry : fs::recursive_directory_iterator(folder.path()))
        written += entry.is_regular_file();
    EXPECT_EQ(written, names.size()) << "a kind writes its own pictures and nothing else";
}

TEST(PictureTool, OnePictureOfEveryKitFunctionMadeAgainIsTheSame) {
    std::map<std::string, std::vector<std::string>> byKind;  // the first row of each function
    std::set<std::string> functions;
    // The key includes the kind, so one function name used by two kinds is tried in both. Rows
    // a/f, a/f, b/f pick the first and the third.
    for (const Row& r : rows())
        if (functions.insert(r.kind + "/" + r.function).second) byKind[r.kind].push_back(r.name);
    EXPECT_GE(functions.size(), 60u);
    TempFolder folder;
    for (const auto& [kind, names] : byKind) {
        SCOPED_TRACE(kind);
        std::string arguments = "--kind " + kind + " --out '" + folder.path() + "'";
        for (const std::string& name : names) arguments += " --only '" + name + "'";
        int status = 0;
        run(arguments, status);
        ASSERT_EQ(status, 0);
        expectSameBytes(folder.path(), names);
    }
}

TEST(PictureTool, ItsRowsAreThePictureNamesOfTheBuild) {
    std::set<std::string> listed;
    for (const Row& r : rows()) listed.insert(r.name);
    std::set<std::string> manifest;
    std::stringstream lines(readAll(GAME_RESOURCE_MANIFEST));
    // 9 is the length of "pictures" plus the tab: "pictures", tab, "skull.png" gives "skull.png".
    // Lines of other sorts are skipped.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("pictures\t", 0) == 0) manifest.insert(line.substr(9));
    EXPECT_EQ(listed, manifest);
    EXPECT_EQ(listed.size(), 334u);
}

TEST(PictureTool, RefusesANameItHasNoRowFor) {
    TempFolder folder;
    int status = 0;
    // popen captures standard output only, so the expected complaint on standard error is silenced
    // here.
    run("--kind icons --out '" + folder.path() + "' --only Icons/none.png 2>/dev/null", status);
    EXPECT_NE(status, 0);
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

}  // namespace
