#pragma once
// A database file damaged as a failing disk or a crash leaves one: one leaf page of a table, in
// the middle of the table's pages, overwritten. The file still opens, and a read of the table
// hands out the rows stored before that page, then reports the file as damaged.
#include "dao/dao.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace daotest {

// Overwrites the middle one of the leaf pages of table in the database file at path (opened with
// connect, ";pwd=..."; no other connection may have it open) with bytes that start no page.
// Returns the number of that page; 0 when the table has fewer than three leaf pages or the file
// could not be written.
inline long long beschaedigeBlattseite(const QString &path, const QString &connect, const QString &table)
{
    long long seite = 0;
    long long groesse = 0;
    {
        dao::Database db = dao::DBEngine::Workspaces(0).OpenDatabase(path, false, true, connect);
        dao::Recordset rs =
            db.OpenRecordset("SELECT pageno, pgsize FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno",
                             dao::dbOpenDynaset, {table});
        const long long n = rs.RecordCount();
        if (n >= 3) {
            for (long long i = 0; i < n / 2; ++i)
                rs.MoveNext();
            seite = rs(0).Value().toLongLong();
            groesse = rs(1).Value().toLongLong();
        }
        rs.Close();
        db.Close();
    }
    if (seite == 0)
        return 0;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek((seite - 1) * groesse))
        return 0;
    // 0xA5 is no page type: SQLite finds the page damaged as soon as it reads it.
    const QByteArray muell(qsizetype(groesse), char(0xA5));
    if (f.write(muell) != muell.size() || !f.flush())
        return 0;
    return seite;
}

} // namespace daotest
