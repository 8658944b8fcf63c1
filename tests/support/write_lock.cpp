/*
 * Holds a database file's write lock by opening it and starting an immediate transaction. release
 * rolls that transaction back, so nothing is stored.
 */
#include "support/write_lock.h"

#include <sqlite3.h>
#include <stdexcept>

WriteLock::WriteLock(const QString& file)
{
    if (sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string why = sqlite3_errmsg(db_);
        sqlite3_close(db_);
        throw std::runtime_error("no write lock: " + why);
    }
}

WriteLock::~WriteLock()
{
    release();
}

void WriteLock::release()
{
    if (!db_)
        return;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    // With db_ reset to null, a second release, or the destructor after release, does nothing.
    db_ = nullptr;
}
