#pragma once

#include "engine/base/Ref.h"
#include "model/database/Statement.h"

#include <cstdint>
#include <string>
#include <vector>

class Database;
struct sqlite3_stmt;

// A forward cursor over the rows of one query. Made autoreleased by `Database::executeQuery`:
// it lives to the end of the frame; do not retain it. It starts before the first row; `next`
// moves on and closes it after the last row. Closing only detaches it from its statement; the
// column getters may be used only while it is open, after a `next` that answered true.
// It keeps its connection alive until it is destroyed.
class ResultSet : public eng::Ref {
  public:
    // Autoreleased. The statement's use count is the caller's to raise.
    static ResultSet* create(Database* database, Statement* statement);
    ResultSet(Database* database, Statement* statement);
    // Closes the result set when it is still open.
    ~ResultSet() override;

    virtual Database* getDatabase() const;
    // Null once closed.
    virtual Statement* getStatement() const;
    // The SQL text of its statement.
    const std::string& getQuery() const { return query_; }

    // True while a row is available; steps again while SQLite answers busy or locked (the
    // connection's retry limit applies). Anything else closes the result set.
    bool next();
    void close();
    // Whether the connection's last result code is SQLITE_ROW.
    bool hasAnotherRow() const;

    int columnCount() const;
    // Index of the first column whose lower-cased name equals `name` exactly; -1 when none.
    int columnIndexForName(const std::string& name) const;
    // The lower-cased name; empty when out of range.
    std::string columnNameForIndex(int index) const;

    // An unknown name or an index out of range reads as NULL.
    bool columnIndexIsNull(int index) const;
    bool columnIsNull(const std::string& name) const;

    int intForColumnIndex(int index) const;
    int intForColumn(const std::string& name) const;
    long longForColumnIndex(int index) const;
    long longForColumn(const std::string& name) const;
    int64_t int64ForColumnIndex(int index) const;
    int64_t int64ForColumn(const std::string& name) const;
    bool boolForColumnIndex(int index) const;
    bool boolForColumn(const std::string& name) const;
    double doubleForColumnIndex(int index) const;
    double doubleForColumn(const std::string& name) const;
    // Whole seconds since the epoch from a stored floating-point date, cut toward zero.
    int64_t dateForColumnIndex(int index) const;
    int64_t dateForColumn(const std::string& name) const;
    // Empty for NULL.
    std::string stringForColumnIndex(int index) const;
    std::string stringForColumn(const std::string& name) const;
    // A copy made with malloc that the caller frees, and its length; null and 0 for NULL or an
    // empty value. `length` may be null.
    void* dataForColumnIndex(int index, unsigned long* length) const;
    void* dataForColumn(const std::string& name, unsigned long* length) const;
    // Points into SQLite's own buffer: valid only until the next `next` or `close`.
    const void* dataNoCopyForColumnIndex(int index, unsigned long* length) const;
    const void* dataNoCopyForColumn(const std::string& name, unsigned long* length) const;

  private:
    // The compiled statement when open and `index` names a column, else null.
    sqlite3_stmt* columnSource(int index) const;

    std::vector<std::string> columnNames_;
    std::string query_;
    eng::RefPtr<Database> database_;
    eng::RefPtr<Statement> statement_;
};
