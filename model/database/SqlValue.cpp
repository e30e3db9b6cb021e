#include "model/database/SqlValue.h"

#include <sqlite3.h>

int SqlValue::bind(sqlite3_stmt* statement, int index) const {
    switch (kind_) {
        case Kind::Null:
            return sqlite3_bind_null(statement, index);
        case Kind::Int32:
            return sqlite3_bind_int(statement, index, static_cast<int>(integer_));
        case Kind::Int64:
            return sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(integer_));
        case Kind::Double:
            return sqlite3_bind_double(statement, index, real_);
        case Kind::Text:
            // SQLite keeps its own copy: a statement kept for reuse never points at a freed text.
            return sqlite3_bind_text(statement, index, text_.data(), static_cast<int>(text_.size()),
                                     SQLITE_TRANSIENT);
    }
    return SQLITE_MISUSE;
}
