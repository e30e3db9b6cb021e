/*
 * Steps a compiled SQLite statement row by row and converts the current row's columns to C++
 * types. The constructor copies the SQL text and the lower-cased column names, so both stay
 * readable after closing. Value getters reach the row through `columnSource`, which answers null
 * for a closed set or a bad index and so leads to a default value. The by-name getters look up the
 * index first; an unknown name becomes -1 and ends in that same default. `next` closes the set on
 * anything but a row, and closing resets the statement and tells the database.
 */
#include "model/database/ResultSet.h"

#include "model/database/Database.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// Folds ASCII letters only, so "UserID" becomes "userid" while the bytes of other UTF-8 letters
// stay as they are. A null name becomes an empty string, which keeps the later names at their
// column index.
std::string lowerCased(const char* name) {
    std::string text = name ? name : "";
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

ResultSet* ResultSet::create(Database* database, Statement* statement) {
    auto* rs = new ResultSet(database, statement);
    rs->autorelease();
    return rs;
}

ResultSet::ResultSet(Database* database, Statement* statement) : database_(database), statement_(statement) {
    // Without a statement the set is closed from the start: `next` answers false, there are no
    // columns and the database never lists it.
    if (!statement) return;
    query_ = statement->getQuery();
    if (sqlite3_stmt* compiled = statement->getStatement()) {
        int count = sqlite3_column_count(compiled);
        columnNames_.reserve(count);
        for (int i = 0; i < count; ++i) columnNames_.push_back(lowerCased(sqlite3_column_name(compiled, i)));
    }
    // Listed only when there is a statement, which matches `close`: it reports to the database
    // only while a statement is held.
    if (database) database->openResultSets_.push_back(this);
}

ResultSet::~ResultSet() {
    // Runs while both references are still held, so the statement is reset and the database told
    // before the members let go of them.
    close();
}

Database* ResultSet::getDatabase() const {
    return database_.get();
}

Statement* ResultSet::getStatement() const {
    return statement_.get();
}

bool ResultSet::next() {
    if (!statement_) return false;
    sqlite3_stmt* compiled = statement_->getStatement();
    // Stands when the statement has no compiled handle, so that case takes the closing path below.
    int rc = SQLITE_MISUSE;
    if (compiled && database_) {
        rc = database_->retryWhileBusy([compiled] { return sqlite3_step(compiled); }, compiled);
    } else if (compiled) {
        rc = sqlite3_step(compiled);
    }
    if (rc == SQLITE_ROW) return true;
    // The end of the rows and an error both arrive here, so a false answer alone does not tell
    // them apart.
    close();
    return false;
}

void ResultSet::close() {
    if (!statement_) return;
    // This resets the compiled statement, ending its read so it can be stepped from the start
    // again; the last line only drops the reference. The database is told in between, while
    // `getStatement` still answers. Dropping the reference also makes a second `close` do nothing.
    statement_->reset();
    if (database_) database_->postResultSetClosed(this);
    statement_.reset();
}

bool ResultSet::hasAnotherRow() const {
    // Nothing is stepped here. The code belongs to the connection, so work on another statement
    // changes the answer, and it still reads SQLITE_ROW while the last row is current.
    return database_ && database_->getSqlite3Handle() &&
           sqlite3_errcode(database_->getSqlite3Handle()) == SQLITE_ROW;
}

int ResultSet::columnCount() const {
    return static_cast<int>(columnNames_.size());
}

// The argument is not folded: for a column "UserId", "userid" finds it and "UserId" gives -1.
int ResultSet::columnIndexForName(const std::string& name) const {
    for (size_t i = 0; i < columnNames_.size(); ++i)
        if (columnNames_[i] == name) return static_cast<int>(i);
    return -1;
}

std::string ResultSet::columnNameForIndex(int index) const {
    if (index < 0 || index >= columnCount()) return std::string();
    return columnNames_[index];
}

sqlite3_stmt* ResultSet::columnSource(int index) const {
    // The range is checked against the names taken at construction. Whether a row is current is
    // not checked here; the caller must have had true from `next`.
    if (!statement_ || index < 0 || index >= columnCount()) return nullptr;
    return statement_->getStatement();
}

bool ResultSet::columnIndexIsNull(int index) const {
    sqlite3_stmt* s = columnSource(index);
    return !s || sqlite3_column_type(s, index) == SQLITE_NULL;
}

bool ResultSet::columnIsNull(const std::string& name) const {
    return columnIndexIsNull(columnIndexForName(name));
}

int ResultSet::intForColumnIndex(int index) const {
    sqlite3_stmt* s = columnSource(index);
    // SQLite keeps the low 32 bits of a wider integer: 4294967297 reads as 1. A NULL also reads as
    // 0, so ask `columnIndexIsNull` where the difference matters.
    return s ? sqlite3_column_int(s, index) : 0;
}

int ResultSet::intForColumn(const std::string& name) const {
    return intForColumnIndex(columnIndexForName(name));
}

long ResultSet::longForColumnIndex(int index) const {
    return static_cast<long>(int64ForColumnIndex(index));
}

long ResultSet::longForColumn(const std::string& name) const {
    return longForColumnIndex(columnIndexForName(name));
}

int64_t ResultSet::int64ForColumnIndex(int index) const {
    sqlite3_stmt* s = columnSource(index);
    return s ? sqlite3_column_int64(s, index) : 0;
}

int64_t ResultSet::int64ForColumn(const std::string& name) const {
    return int64ForColumnIndex(columnIndexForName(name));
}

bool ResultSet::boolForColumnIndex(int index) const {
    // Text goes through SQLite's integer conversion first, so "1" is true and "true", having no
    // digits, is false.
    return intForColumnIndex(index) != 0;
}

bool ResultSet::boolForColumn(const std::string& name) const {
    return boolForColumnIndex(columnIndexForName(name));
}

double ResultSet::doubleForColumnIndex(int index) const {
    sqlite3_stmt* s = columnSource(index);
    return s ? sqlite3_column_double(s, index) : 0.0;
}

double ResultSet::doubleForColumn(const std::string& name) const {
    return doubleForColumnIndex(columnIndexForName(name));
}

int64_t ResultSet::dateForColumnIndex(int index) const {
    double seconds = doubleForColumnIndex(index);
    // A damaged file may hold any real; converting one outside int64 would be undefined.
    if (std::isnan(seconds)) return 0;
    // As a double this literal rounds up to 2^63, the first value past int64, so >= is needed to
    // catch it. The next smaller double is 2^63 - 1024, which converts exactly.
    if (seconds >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (seconds <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(seconds);
}

int64_t ResultSet::dateForColumn(const std::string& name) const {
    return dateForColumnIndex(columnIndexForName(name));
}

std::string ResultSet::stringForColumnIndex(int index) const {
    sqlite3_stmt* s = columnSource(index);
    // The type is asked before the text, because SQLite leaves the type undefined once a value has
    // been converted.
    if (!s || sqlite3_column_type(s, index) == SQLITE_NULL) return std::string();
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, index));
    if (!text) return std::string();
    // The length is read after the text call, so it counts the bytes of the UTF-8 form. Passing it
    // on keeps zero bytes inside the text, where a plain C string would stop.
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, index)));
}

std::string ResultSet::stringForColumn(const std::string& name) const {
    return stringForColumnIndex(columnIndexForName(name));
}

const void* ResultSet::dataNoCopyForColumnIndex(int index, unsigned long* length) const {
    // Cleared first, so each null answer below comes with length 0.
    if (length) *length = 0;
    sqlite3_stmt* s = columnSource(index);
    if (!s || sqlite3_column_type(s, index) == SQLITE_NULL) return nullptr;
    const void* data = sqlite3_column_blob(s, index);
    int bytes = sqlite3_column_bytes(s, index);
    // An empty blob or text ends here just as NULL does; `columnIndexIsNull` tells them apart.
    if (!data || bytes <= 0) return nullptr;
    if (length) *length = static_cast<unsigned long>(bytes);
    return data;
}

const void* ResultSet::dataNoCopyForColumn(const std::string& name, unsigned long* length) const {
    return dataNoCopyForColumnIndex(columnIndexForName(name), length);
}

void* ResultSet::dataForColumnIndex(int index, unsigned long* length) const {
    // A local length sizes the copy even when the caller passes no `length`.
    unsigned long bytes = 0;
    const void* data = dataNoCopyForColumnIndex(index, &bytes);
    if (length) *length = 0;
    if (!data) return nullptr;
    void* copy = std::malloc(bytes);
    if (!copy) return nullptr;
    std::memcpy(copy, data, bytes);
    // Set only once the copy exists, so a failed allocation answers null and 0.
    if (length) *length = bytes;
    return copy;
}

void* ResultSet::dataForColumn(const std::string& name, unsigned long* length) const {
    return dataForColumnIndex(columnIndexForName(name), length);
}
