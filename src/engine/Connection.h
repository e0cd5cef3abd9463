#pragma once

#include "engine/DbError.h"
#include "engine/Maintenance.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct sqlite3;

namespace ajanda::db {

// One open SQLite handle, shared by a Database and the statements, record
// sets and transactions opened on it. Closing the database invalidates them.
struct Connection {
    sqlite3* db = nullptr;
    QString path;
    bool readOnly = false;
    int depth = 0;         // transaction nesting
    int savepointSeq = 0;
    bool ownOuter = false; // the outermost level is one of our Transactions
    // Work waiting for the outermost commit, each with the nesting level it
    // was registered at and its key (see Database::runAfterCommit). Levels
    // never fall along the list: the items of the innermost open level are
    // its tail.
    struct AfterCommit {
        int depth = 0;
        QByteArray key;
        std::function<void()> fn;
    };
    std::vector<AfterCommit> afterCommit;
    std::unique_ptr<FileLock> lock; // exclusive opens

    ~Connection();
    void close();
    [[noreturn]] void fail(int rc, const QString& context = {}) const;
    void check(int rc, const QString& context = {}) const; // throws unless OK/ROW/DONE
    void exec(const QString& sql) const; // simple statement without values
};

// Throws 3420 when the connection is gone or closed.
Connection& liveConnection(const std::shared_ptr<Connection>& c);

// The SQL default expression that stands for Jet's Now().
QString nowDefaultSql();

} // namespace ajanda::db
