#pragma once
// Another program holding a database file's write lock, as `sqlite3` does in BEGIN IMMEDIATE: every
// write of the program waits its busy time out and then fails with "database is locked".
#include <QString>

struct sqlite3;

class WriteLock {
public:
    explicit WriteLock(const QString& file);
    ~WriteLock();
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

    // Ends the transaction without storing anything; the program may write again.
    void release();

private:
    sqlite3* db_ = nullptr;
};
