/*
 * Exercises a persistent key-value store against real files in a temporary folder. Tables of
 * tagged entries are written through one helper and read back through another, first on the same
 * store object and then on a second one opened on the same path, which shows that the values came
 * from disk. Inner braces matter throughout: they end a store or close a stream before the next
 * step opens that file. Log captures are created just before the opening they watch, so that they
 * count only its messages.
 */
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/base/Log.h"

namespace {

using eng::SettingsStore;

// Selects both the setter and getter pair and the Entry field in use. A new value needs a case in
// store() and in expectStored(), or its entries are neither written nor checked.
enum class Kind { Bool, Int, Float, Double, Text };

// Only the field matching kind carries the value; the others stay zero or empty. The key is a
// borrowed pointer, so it must outlive the entry, as string literals do.
struct Entry {
    const char* key = "";
    Kind kind = Kind::Bool;
    bool b = false;
    int i = 0;
    float f = 0;
    double d = 0;
    std::string s;
};

Entry entry(const char* key, Kind kind) {
    Entry e;
    e.key = key;
    e.kind = kind;
    return e;
}
Entry boolEntry(const char* key, bool v) {
    Entry e = entry(key, Kind::Bool);
    e.b = v;
    return e;
}
Entry intEntry(const char* key, int v) {
    Entry e = entry(key, Kind::Int);
    e.i = v;
    return e;
}
Entry floatEntry(const char* key, float v) {
    Entry e = entry(key, Kind::Float);
    e.f = v;
    return e;
}
Entry doubleEntry(const char* key, double v) {
    Entry e = entry(key, Kind::Double);
    e.d = v;
    return e;
}
Entry textEntry(const char* key, std::string v) {
    Entry e = entry(key, Kind::Text);
    e.s = std::move(v);
    return e;
}

void store(SettingsStore& s, const Entry& e) {
    switch (e.kind) {
        case Kind::Bool:
            s.setBool(e.key, e.b);
            break;
        case Kind::Int:
            s.setInt(e.key, e.i);
            break;
        case Kind::Float:
            s.setFloat(e.key, e.f);
            break;
        case Kind::Double:
            s.setDouble(e.key, e.d);
            break;
        case Kind::Text:
            s.setString(e.key, e.s);
            break;
    }
}

// Reads back with a default that differs from the stored value, so a missing key shows.
void expectStored(const SettingsStore& s, const Entry& e) {
    // Names the key in a failure message, since loops check many entries from one line.
    SCOPED_TRACE(e.key);
    switch (e.kind) {
        case Kind::Bool:
            EXPECT_EQ(s.getBool(e.key, !e.b), e.b);
            break;
        case Kind::Int:
            // Flipping the lowest bit gives a different default without overflow: 42 becomes 43,
            // and INT_MAX becomes INT_MAX - 1, where adding 1 would be undefined.
            EXPECT_EQ(s.getInt(e.key, e.i ^ 1), e.i);
            break;
        case Kind::Float:
            // The comparison is exact, so lost digits fail. Sample values must stay small enough
            // for the added 1 to count: 16777216.0f + 1.0f rounds back to 16777216.0f.
            EXPECT_EQ(s.getFloat(e.key, e.f + 1.0f), e.f);
            break;
        case Kind::Double:
            EXPECT_EQ(s.getDouble(e.key, e.d + 1.0), e.d);
            break;
        case Kind::Text:
            EXPECT_EQ(s.getString(e.key, e.s + "?"), e.s);
            break;
    }
}

// Covers both integer limits, fractions, a very small double, empty text, and quotes in a key and
// a value, which would break a statement built by pasting text together. Keys must be distinct,
// because all entries are written before the first is read.
std::vector<Entry> sampleEntries() {
    return {
        boolEntry("SOUND_KEY", true),
        boolEntry("BLOOD_KEY", false),
        intEntry("LAUNCH_COUNT_KEY", 42),
        intEntry("int min", INT_MIN),
        intEntry("int max", INT_MAX),
        floatEntry("ratio", 0.1f),
        floatEntry("negative float", -3.25e-7f),
        doubleEntry("INITIAL_INSTALL_DATE_KEY", 1767225600.123456789),
        doubleEntry("tiny", 1e-300),
        textEntry("CURRENT_CHARACTER_KEY", "ninja"),
        textEntry("empty text", ""),
        textEntry("it's a key; DROP TABLE settings;--", "quote ' and \"double\""),
        textEntry("utf8", "\xe4\xbd\xa0\xe5\xa5\xbd"),
    };
}

class SettingsStoreTest : public ::testing::Test {
  protected:
    std::string file() const { return dir.path() + "settings.sqlite"; }
    // Outlives the stores local to a test body, so they are closed before the folder is removed.
    TempFolder dir;
};

TEST_F(SettingsStoreTest, MissingKeysAnswerTheDefault) {
    SettingsStore s(file());
    EXPECT_TRUE(s.isPersistent());
    EXPECT_FALSE(s.getBool("SOUND_KEY"));
    EXPECT_TRUE(s.getBool("ANALYTICS_ENABLED_KEY", true));
    EXPECT_EQ(s.getInt("OFFER_CONDITION_INDEX"), 0);
    EXPECT_EQ(s.getInt("game_skin", 1), 1);
    EXPECT_EQ(s.getFloat("f"), 0.0f);
    // Asks for the same key with another default; had the previous read stored its 0, this would
    // not answer 2.5.
    EXPECT_EQ(s.getFloat("f", 2.5f), 2.5f);
    EXPECT_EQ(s.getDouble("PLAYING_TIME_KEY"), 0.0);
    EXPECT_EQ(s.getDouble("d", -1.5), -1.5);
    EXPECT_EQ(s.getString("CURRENT_SWORD_KEY"), "");
    EXPECT_EQ(s.getString("t", "fallback"), "fallback");
}

TEST_F(SettingsStoreTest, EveryTypeReadsBackNowAndAfterReopening) {
    const auto entries = sampleEntries();
    {
        SettingsStore s(file());
        for (const auto& e : entries) store(s, e);
        for (const auto& e : entries) expectStored(s, e);
    }
    SettingsStore reopened(file());
    for (const auto& e : entries) expectStored(reopened, e);
}

TEST_F(SettingsStoreTest, SetReplacesAndDeleteRemovesForGood) {
    {
        SettingsStore s(file());
        s.setInt("game_in", 5);
        // A key holds one value whatever its type, so this text replaces the integer 5.
        s.setString("game_in", "text now");
        s.setInt("COHORT", 3);
        s.setBool("kept", true);
        s.deleteKey("COHORT");
        // Deleting an absent key must do no harm.
        s.deleteKey("never set");
        EXPECT_EQ(s.getInt("COHORT", -1), -1);
        EXPECT_EQ(s.getString("game_in"), "text now");
    }
    SettingsStore s(file());
    EXPECT_EQ(s.getInt("COHORT", -1), -1);
    EXPECT_EQ(s.getString("game_in"), "text now");
    EXPECT_TRUE(s.getBool("kept"));
}

TEST_F(SettingsStoreTest, ReadingThroughAnotherTypeConverts) {
    SettingsStore s(file());
    s.setBool("b", true);
    s.setInt("i", 7);
    s.setDouble("d", 2.75);
    s.setString("t", "12 apples");
    EXPECT_EQ(s.getInt("b"), 1);
    EXPECT_TRUE(s.getBool("i"));
    // The fraction is cut off, not rounded: 2.75 gives 2. Text below gives its leading number, so
    // "12 apples" reads as 12.
    EXPECT_EQ(s.getInt("d"), 2);
    EXPECT_EQ(s.getInt("t"), 12);
    EXPECT_EQ(s.getString("i"), "7");
}

TEST_F(SettingsStoreTest, FlushPutsEverythingIntoTheMainFile) {
    SettingsStore s(file());
    s.setInt("game_arms", 4);
    s.setString("CURRENT_SWORD_KEY", "katana");
    s.flush();
    EXPECT_EQ(s.getInt("game_arms"), 4);
    // The main file alone, without the write-ahead log beside it, must hold the values.
    const std::string copy = dir.path() + "copy.sqlite";
    {
        // The copy is taken while the store is still open, so its content is owed to flush() and
        // not to closing.
        std::ifstream in(file(), std::ios::binary);
        std::ofstream out(copy, std::ios::binary);
        out << in.rdbuf();
    }
    SettingsStore fromCopy(copy);
    EXPECT_EQ(fromCopy.getInt("game_arms"), 4);
    EXPECT_EQ(fromCopy.getString("CURRENT_SWORD_KEY"), "katana");
}

// The child sets values without flushing and is killed; the next start must see them.
TEST_F(SettingsStoreTest, ValuesSurviveAKilledProcess) {
    const auto entries = sampleEntries();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Opened only after the fork, because an SQLite connection must not be carried into a
        // child process.
        SettingsStore s(file());
        for (const auto& e : entries) store(s, e);
        s.deleteKey("BLOOD_KEY");
        // This signal cannot be caught and no destructor runs, so the store gets no chance to
        // close in order.
        raise(SIGKILL);
        // Reached only if the signal fails; it stops the child from running the remaining tests,
        // and the parent then sees a normal exit and fails.
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    eng::LogCapture capture;
    SettingsStore s(file());
    for (const auto& e : entries)
        if (std::string(e.key) != "BLOOD_KEY") expectStored(s, e);
    // The stored value was false, so answering true shows that the deletion survived as well.
    EXPECT_TRUE(s.getBool("BLOOD_KEY", true));
    EXPECT_TRUE(capture.lines().empty());
}

// Damaged files: the store logs one line, starts empty, and keeps what is set from then on.
TEST_F(SettingsStoreTest, ADamagedFileIsReplacedByAnEmptyStore) {
    struct Case {
        const char* label;
        // Turns the file (a valid store with a hundred keys) into a damaged one.
        void (*damage)(const std::string& path);
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](const std::string& path) {
             std::ofstream(path, std::ios::binary | std::ios::trunc) << "garbage\n";
         }},
        {"header kept, pages overwritten",
         [](const std::string& path) {
             // Opening for both reading and writing keeps the existing bytes; output alone would
             // truncate the file.
             std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
             f.seekp(4096 + 8);  // inside the second page, past its header
             std::string junk(8000, '\x5a');
             f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
         }},
        {"cut in half",
         [](const std::string& path) {
             std::ifstream in(path, std::ios::binary);
             std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
             in.close();
             // The extra 100 bytes put the cut inside a page: 40960 bytes become 20580, while five
             // 4096-byte pages end at 20480.
             std::ofstream(path, std::ios::binary | std::ios::trunc)
                 << bytes.substr(0, bytes.size() / 2 + 100);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // All cases share one path, so each must begin without the file left by the previous one.
        std::remove(file().c_str());
        {
            SettingsStore s(file());
            // About 20000 bytes of text spread the data over several pages, giving the overwrite
            // and the cut something to hit.
            for (int i = 0; i < 100; ++i)
                s.setString("key " + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
        }
        c.damage(file());

        eng::LogCapture capture;
        {
            SettingsStore s(file());
            EXPECT_EQ(capture.count("is damaged"), 1u);
            EXPECT_TRUE(s.isPersistent());
            EXPECT_EQ(s.getString("key 1", "absent"), "absent");
            s.setInt("after", 9);
        }
        SettingsStore again(file());
        EXPECT_EQ(again.getInt("after"), 9);
        // Still one message in total, so the second opening found a sound file.
        EXPECT_EQ(capture.count("is damaged"), 1u);
    }
}

TEST_F(SettingsStoreTest, AnEmptyFileIsAValidEmptyStore) {
    std::ofstream(file()).close();
    eng::LogCapture capture;
    SettingsStore s(file());
    EXPECT_TRUE(s.isPersistent());
    s.setBool("x", true);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SettingsStoreTest, AnUnopenableFileIsLeftAloneAndValuesLiveInMemory) {
    eng::LogCapture capture;
    SettingsStore s(dir.path() + "no-such-folder/settings.sqlite");
    EXPECT_FALSE(s.isPersistent());
    EXPECT_EQ(capture.count("cannot open"), 1u);
    s.setInt("LAUNCH_COUNT_KEY", 2);
    EXPECT_EQ(s.getInt("LAUNCH_COUNT_KEY"), 2);
    s.flush();
    // Neither the missing folder nor a substitute file was created.
    EXPECT_EQ(dir.list(), std::vector<std::string>{});
}

TEST(SettingsStoreShared, LivesInTheWritableFolder) {
    TempFolder dir;
    // Must be set before shared() is called, so that the store's path falls in this folder.
    setenv("GAME_WRITABLE_DIR", dir.path().c_str(), 1);
    SettingsStore& shared = SettingsStore::shared();
    EXPECT_EQ(shared.path(), dir.path() + "settings.sqlite");
    shared.setInt("k", 1);
    // The file exists right after setting a value, with no flush.
    EXPECT_TRUE(std::ifstream(dir.path() + "settings.sqlite").good());
    unsetenv("GAME_WRITABLE_DIR");
}

}  // namespace
