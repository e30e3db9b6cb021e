#pragma once

#include "engine/base/Ref.h"

#include <string>

struct sqlite3_stmt;

// One compiled SQLite statement with the SQL text it was compiled from. Destroying it finalizes
// the compiled statement, so it must go before its connection closes.
class Statement : public eng::Ref {
  public:
    Statement() = default;
    ~Statement() override;

    virtual const std::string& getQuery() const;
    virtual void setQuery(const std::string& query);
    virtual sqlite3_stmt* getStatement() const;

    // Finalizes any compiled statement held, then takes `statement` (owned from now on).
    void setStatement(sqlite3_stmt* statement);
    // sqlite3_reset on the compiled statement; 0 when there is none.
    int reset();
    // Finalizes and drops the compiled statement.
    void close();

    // How many open result sets read this statement.
    int getUseCount() const { return useCount_; }
    void setUseCount(int count) { useCount_ = count; }

  private:
    int useCount_ = 0;
    std::string query_;
    sqlite3_stmt* statement_ = nullptr;
};
