/*
 * Owns one compiled SQLite handle and finalizes it when it is replaced, closed or destroyed;
 * `close` nulls the pointer, so repeated calls do nothing.
 */
#include "model/database/Statement.h"

#include <sqlite3.h>

Statement::~Statement() {
    close();
}

const std::string& Statement::getQuery() const {
    return query_;
}

void Statement::setQuery(const std::string& query) {
    query_ = query;
}

sqlite3_stmt* Statement::getStatement() const {
    return statement_;
}

void Statement::setStatement(sqlite3_stmt* statement) {
    // Without this, setting the handle already held would finalize it and then store it.
    if (statement_ == statement) return;
    close();
    statement_ = statement;
}

int Statement::reset() {
    return statement_ ? sqlite3_reset(statement_) : 0;
}

void Statement::close() {
    if (statement_) sqlite3_finalize(statement_);
    statement_ = nullptr;
}
