// DBEngine, Workspace and Database.
#include "dao_p.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace dao {

namespace {

// Runs SQL that binds no values, through sqlite3_exec; the message SQLite writes is freed before
// raising, so the raised error is built from the handle and the result code alone.
void execPlain(sqlite3 *db, const char *sql)
{
    char *msg = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    sqlite3_free(msg);
    if (rc != SQLITE_OK)
        raiseSqlite(db, rc, Op::Other);
}

// True when only spaces, tabs, line breaks and ';' remain: " ;\n" and the empty text both end the
// statement loop of Execute.
bool isBlank(std::string_view s)
{
    for (char ch : s)
        if (ch != ' ' && ch != '\t' && ch != '\n' && ch != '\r' && ch != ';')
            return false;
    return true;
}

// Forces the file's bytes to disk by an fsync on a fresh read-only descriptor; a failed open or a
// failed fsync both raise 3043.
void syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        raise(err::DiskError, QStringLiteral("Datenträger- oder Netzwerkfehler."));
    // The descriptor is closed before the result is checked, so a failing fsync does not leave it
    // open.
    const int rc = ::fsync(fd);
    ::close(fd);
    if (rc != 0)
        raise(err::DiskError, QStringLiteral("Datenträger- oder Netzwerkfehler."));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Database

Database::Database() = default;
Database::Database(std::shared_ptr<Connection> c) : c_(std::move(c))
{}

// Every member but IsOpen goes through here, so a default-made Database and one closed through any
// copy both raise 3420.
Connection &Database::conn() const
{
    if (!c_ || !c_->isOpen())
        raise(err::ObjectInvalid, QStringLiteral("Objekt ist ungültig oder nicht mehr festgelegt."));
    return *c_;
}

bool Database::IsOpen() const
{
    return c_ && c_->isOpen();
}

QString Database::Name() const
{
    return conn().path;
}

bool Database::Updatable() const
{
    // sqlite3_db_readonly gives 1 for read-only and -1 for an unknown schema name, so only 0
    // counts as writable.
    return sqlite3_db_readonly(conn().handle(), "main") == 0;
}

namespace {
// At most this many prepared statements stay kept per connection.
constexpr std::size_t KeptStatements = 16;

// Kept statements belong to the connection's handle, so Close finalizes them before the handle is
// reset.
void finalizePrepared(Connection &c)
{
    for (const Connection::Prepared &p : c.prepared)
        sqlite3_finalize(p.stmt);
    c.prepared.clear();
}

} // namespace

// Looks up by exact SQL text and removes the entry, so the caller owns the statement while it runs
// and the same text cannot hand it out twice; nullptr when none is kept.
sqlite3_stmt *takePrepared(Connection &c, std::string_view sql)
{
    const auto it =
        std::find_if(c.prepared.begin(), c.prepared.end(), [&](const Connection::Prepared &p) { return p.sql == sql; });
    if (it == c.prepared.end())
        return nullptr;
    sqlite3_stmt *s = it->stmt;
    c.prepared.erase(it);
    return s;
}

// Reset and cleared bindings leave the kept statement without a lock and without the last values;
// release() hands its ownership to the list.
void keepPrepared(Connection &c, std::string_view sql, Stmt &s)
{
    sqlite3_reset(s.get());
    sqlite3_clear_bindings(s.get());
    // A taken statement is pushed back at the end, so the front is the one unused longest: with 16
    // kept, keeping a 17th finalizes that one.
    if (c.prepared.size() >= KeptStatements) {
        sqlite3_finalize(c.prepared.front().stmt);
        c.prepared.erase(c.prepared.begin());
    }
    c.prepared.push_back({std::string(sql), s.release()});
}

// With parameters, the text must be one statement; a kept statement for the same text is reused,
// else the text is prepared statement by statement from the tail each prepare leaves.
void Database::Execute(const SqlText &sql, const QVariantList &params)
{
    Connection &c = conn();
    sqlite3 *db = c.handle();
    std::string_view rest = sql.text();
    if (!params.isEmpty()) {
        // One statement with parameters: run it on its prepared statement when it ran before.
        if (sqlite3_stmt *kept = takePrepared(c, rest)) {
            Stmt s(db, kept, opOfSql(rest));
            s.bindAll(params);
            while (s.step()) {
            }
            // Counts rows changed by this statement alone, as RecordsAffected reports.
            c.recordsAffected = sqlite3_changes64(db);
            keepPrepared(c, rest, s);
            return;
        }
    }
    bool first = true;
    while (!isBlank(rest)) {
        const Op op = opOfSql(rest);
        Stmt s(db, rest, op);
        rest = s.tail();
        // A piece that holds no statement (only a comment) prepares as empty and is skipped
        // without counting as the first statement.
        if (s.empty())
            continue;
        if (sqlite3_column_count(s.get()) > 0)
            raise(err::CannotExecuteSelect, QStringLiteral("Eine Auswahlabfrage kann nicht ausgeführt werden."));
        // Bound values are allowed only when this is the first and only statement: "UPDATE T SET x
        // = ?; DELETE FROM B" raises here, while "DELETE FROM A; DELETE FROM B" runs both and
        // keeps the count of the second.
        if (!params.isEmpty() || sqlite3_bind_parameter_count(s.get()) > 0) {
            if (!first || !isBlank(rest))
                raise(err::CharactersAfterEnd, QStringLiteral("Zeichen nach dem Ende der SQL-Anweisung gefunden."));
            s.bindAll(params);
        }
        while (s.step()) {
        }
        c.recordsAffected = sqlite3_changes64(db);
        // Only a single statement run with parameters is kept; statements without parameters are
        // prepared anew each time.
        if (!params.isEmpty() && first && isBlank(rest)) {
            // The key is the full text, the same string takePrepared compares with on the next
            // call.
            keepPrepared(c, sql.text(), s);
            return;
        }
        first = false;
    }
}

long long Database::RecordsAffected() const
{
    return conn().recordsAffected;
}

// Gathers rows of both checks; integrity_check gives the single row "ok" when sound, and each
// foreign_key_check row names the table, the row id and the parent table.
QStringList Database::CheckIntegrity()
{
    sqlite3 *db = conn().handle();
    QStringList problems;
    try {
        Stmt s(db, "PRAGMA integrity_check", Op::Read);
        while (s.step()) {
            const QString line = s.column(0, ColKind::Text).toString();
            if (line != QLatin1String("ok"))
                problems << QStringLiteral("Strukturfehler: %1").arg(line);
        }
        Stmt fk(db, "PRAGMA foreign_key_check", Op::Read);
        while (fk.step())
            problems << QStringLiteral("Tabelle '%1', Datensatz %2: der verknüpfte Datensatz in '%3' fehlt.")
                            .arg(fk.column(0, ColKind::Text).toString())
                            .arg(fk.column(1, ColKind::Integer).toLongLong())
                            .arg(fk.column(2, ColKind::Text).toString());
    } catch (const vb::Error &e) {
        // A damaged file ends the check with one line added to the problems already found; any
        // other error is raised as usual.
        if (e.number() != err::UnrecognizedFormat)
            throw;
        problems << QStringLiteral("Die Datei ist beschädigt.");
    }
    return problems;
}

// Acts on the shared connection, so every copy of this Database is closed; a second call finds
// nothing left to finalize.
void Database::Close()
{
    if (!c_)
        return;
    // A forward record set still being read keeps its handle, which then reports 3420.
    for (const std::weak_ptr<Stmt> &w : c_->cursors)
        if (auto s = w.lock())
            s->finalize();
    c_->cursors.clear();
    finalizePrepared(*c_);
    c_->db.reset();
}

// ---------------------------------------------------------------------------------------------
// Workspace

struct Workspace::Impl
{
    // Weak references, so the workspace never keeps a dropped Database's connection alive.
    std::vector<std::weak_ptr<Connection>> opened;
    // The connections open at the outermost BeginTrans; one opened later is not part of that
    // transaction.
    std::vector<std::weak_ptr<Connection>> inTransaction;
    int depth = 0;

    // Pruning dropped and closed entries first keeps the list from growing with every open.
    void track(const std::shared_ptr<Connection> &c)
    {
        std::erase_if(opened, [](const std::weak_ptr<Connection> &w) {
            auto s = w.lock();
            return !s || !s->isOpen();
        });
        opened.push_back(c);
    }

    template <typename F>
    void forEachInTransaction(F f)
    {
        // Connections closed or destroyed since BeginTrans are skipped.
        for (auto &w : inTransaction)
            if (auto c = w.lock(); c && c->isOpen())
                f(c->db->getHandle());
    }
};

Workspace::Workspace() : d(std::make_shared<Impl>())
{}

Database Workspace::OpenDatabase(const QString &path, bool exclusive, bool readOnly, const QString &connect)
{
    auto c = openConnection(path, exclusive, readOnly, connect);
    d->track(c);
    return Database(c);
}

Database Workspace::CreateDatabase(const QString &path, const QString &connect)
{
    auto c = createConnection(path, connect);
    d->track(c);
    return Database(c);
}

namespace {
// For example verb "SAVEPOINT" and level 2 give "SAVEPOINT tv_level_2".
QByteArray savepointName(const char *verb, int level)
{
    return QByteArray(verb) + " tv_level_" + QByteArray::number(level);
}

[[noreturn]] void noTransaction()
{
    raise(err::CommitWithoutBegin,
          QStringLiteral("Sie haben versucht, eine Transaktion zu bestätigen oder zurückzusetzen, "
                         "ohne zuvor eine Transaktion zu beginnen."));
}

[[noreturn]] void transactionLost()
{
    raise(err::Reserved, QStringLiteral("Die Transaktion wurde nach einem Fehler bereits zurückgesetzt; es wurde "
                                        "nichts gespeichert."));
}
} // namespace

void Workspace::BeginTrans()
{
    // depth counts open levels, 0 to 5.
    if (d->depth >= 5)
        raise(err::TooManyTransactions,
              QStringLiteral("Transaktion kann nicht begonnen werden; zu viele Transaktionen sind "
                             "verschachtelt."));
    if (d->depth == 0) {
        // The outermost level takes a fresh snapshot of the open connections and begins a real
        // transaction on each.
        d->inTransaction.clear();
        for (auto &w : d->opened)
            if (auto c = w.lock(); c && c->isOpen())
                d->inTransaction.push_back(c);
        std::vector<sqlite3 *> begun;
        try {
            d->forEachInTransaction([&](sqlite3 *db) {
                execPlain(db, "BEGIN");
                begun.push_back(db);
            });
        } catch (...) {
            // A failing BEGIN rolls back those already begun, so no connection stays in a
            // transaction while depth stays unchanged.
            for (sqlite3 *db : begun)
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            d->inTransaction.clear();
            throw;
        }
    } else {
        // Level n (n >= 1) is a savepoint named after the depth before the increment: at depth 1
        // this makes tv_level_1.
        const QByteArray sql = savepointName("SAVEPOINT", d->depth);
        d->forEachInTransaction([&](sqlite3 *db) { execPlain(db, sql.constData()); });
    }
    ++d->depth;
}

void Workspace::CommitTrans()
{
    if (d->depth == 0)
        noTransaction();
    bool lost = false;
    // sqlite3_get_autocommit is non-zero outside a transaction, so a connection back in autocommit
    // mode had its transaction ended by SQLite without COMMIT.
    d->forEachInTransaction([&](sqlite3 *db) { lost = lost || sqlite3_get_autocommit(db); });
    if (lost) {
        d->forEachInTransaction([](sqlite3 *db) {
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        });
        // Every level is dropped at once, since the outer transaction is gone too.
        d->depth = 0;
        d->inTransaction.clear();
        transactionLost();
    }
    if (d->depth == 1) {
        d->forEachInTransaction([](sqlite3 *db) { execPlain(db, "COMMIT"); });
        d->inTransaction.clear();
    } else {
        // At depth 3 the innermost savepoint was made at depth 2, so this releases tv_level_2.
        const QByteArray sql = savepointName("RELEASE", d->depth - 1);
        d->forEachInTransaction([&](sqlite3 *db) { execPlain(db, sql.constData()); });
    }
    --d->depth;
}

void Workspace::Rollback()
{
    if (d->depth == 0)
        noTransaction();
    // Connections already back in autocommit are skipped, since a ROLLBACK without a transaction
    // would raise.
    if (d->depth == 1) {
        d->forEachInTransaction([](sqlite3 *db) {
            if (!sqlite3_get_autocommit(db))
                execPlain(db, "ROLLBACK");
        });
        d->inTransaction.clear();
    } else {
        const QByteArray to = savepointName("ROLLBACK TO", d->depth - 1);
        const QByteArray release = savepointName("RELEASE", d->depth - 1);
        d->forEachInTransaction([&](sqlite3 *db) {
            if (!sqlite3_get_autocommit(db)) {
                // ROLLBACK TO keeps the savepoint open; RELEASE removes it, so the next BeginTrans
                // at this depth does not stack a second one of the same name.
                execPlain(db, to.constData());
                execPlain(db, release.constData());
            }
        });
    }
    --d->depth;
}

// ---------------------------------------------------------------------------------------------
// DBEngine

Workspace &DBEngine::Workspaces(int index)
{
    // A function-local static: made on the first call and shared for the life of the process.
    static Workspace defaultWorkspace;
    if (index != 0)
        raise(err::ItemNotFound, QStringLiteral("Element in dieser Auflistung nicht gefunden."));
    return defaultWorkspace;
}

void DBEngine::CompactDatabase(const QString &src, const QString &dst, const QString &connect)
{
    if (dst.isEmpty())
        raise(err::InvalidPath, QStringLiteral("'%1' ist kein zulässiger Pfad.").arg(dst));
    // Checks run in this order, so an existing dst raises 3204 before its directory is looked at.
    if (QFileInfo::exists(dst))
        raise(err::DatabaseExists, QStringLiteral("Die Datenbank '%1' existiert bereits.").arg(dst));
    const QFileInfo dstInfo(dst);
    if (!dstInfo.absoluteDir().exists())
        raise(err::InvalidPath, QStringLiteral("'%1' ist kein zulässiger Pfad.").arg(dst));

    // The source is opened read-only and outside the try, so a failure to open it leaves nothing
    // to clean up.
    auto source = openConnection(src, false, true, connect);
    bool wrote = false;
    try {
        {
            // The inner scope finalizes the statement before the source connection is closed
            // below.
            sqlite3 *db = source->handle();
            Stmt s(db, "VACUUM INTO ?", Op::Other);
            s.bind(1, QVariant(dst));
            // The copy is the owner's alone from its first byte, whatever the umask; it keeps that
            // mode when it replaces the original.
            if (!createPrivateFile(dst))
                raise(err::InvalidPath, QStringLiteral("'%1' ist kein zulässiger Pfad.").arg(dst));
            // Set only once this call has created dst, so the handler never removes a file it did
            // not make.
            wrote = true;
            try {
                s.step();
            } catch (const vb::Error &e) {
                // A damaged source becomes 3056 naming src; an unopenable target becomes 3044
                // naming dst.
                if (e.number() == err::UnrecognizedFormat)
                    raise(err::CannotCompact, QStringLiteral("Die Datenbank '%1' ist beschädigt und kann nicht "
                                                             "komprimiert werden.")
                                                  .arg(src));
                if (e.number() == err::CannotOpenFile)
                    raise(err::InvalidPath, QStringLiteral("'%1' ist kein zulässiger Pfad.").arg(dst));
                throw;
            }
        }
        source->db.reset();
        syncFile(dst);
        // The copy must open with the same password and be sound before anyone replaces the
        // original with it.
        auto copy = openConnection(dst, false, true, connect);
        // Reopening with the same connect string proves the password was kept; the first
        // quick_check row must be "ok".
        Stmt check(copy->handle(), "PRAGMA quick_check", Op::Read);
        if (!check.step() || check.column(0, ColKind::Text).toString() != QLatin1String("ok"))
            raise(err::CannotCompact, QStringLiteral("Die komprimierte Kopie '%1' ist fehlerhaft.").arg(dst));
    } catch (...) {
        // Locals of the try block, including the copy's connection, are already destroyed here, so
        // dst is closed before it and its journal are removed.
        source->db.reset();
        if (wrote) {
            QFile::remove(dst);
            QFile::remove(dst + QStringLiteral("-journal"));
        }
        throw;
    }
}

} // namespace dao
