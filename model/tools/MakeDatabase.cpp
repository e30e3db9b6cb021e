// Build tool: makes an SQLite database from a schema script, so the build needs no sqlite3
// program. The file is written next to the output and renamed over it once whole; it is left in
// the rollback-journal mode with no journal beside it.
//   make_database <script.sql> <output.sqlite>
#include <sqlite3.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <script.sql> <output.sqlite>\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make_database: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream script;
    script << in.rdbuf();

    const std::string output = argv[2];
    // Its own temporary name, so that two build folders making it at once do not meet.
    const std::string temp = output + ".building-" + std::to_string(getpid());
    std::remove(temp.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(temp.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "make_database: cannot create %s: %s\n", temp.c_str(), sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    char* error = nullptr;
    std::string sql = "PRAGMA journal_mode=DELETE; BEGIN; " + script.str() + "\nCOMMIT;";
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "make_database: %s: %s\n", argv[1], error ? error : "failed");
        sqlite3_free(error);
        sqlite3_close(db);
        std::remove(temp.c_str());
        return 1;
    }
    if (sqlite3_close(db) != SQLITE_OK || std::rename(temp.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "make_database: cannot write %s\n", output.c_str());
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
