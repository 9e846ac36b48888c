/*
 * Exercises the dao layer against real database files in a temporary directory: opening, read-only
 * use, table, dynaset and forward-only record sets, action queries, transactions, foreign keys,
 * German text rules, date numbers and compaction. Each DaoTest runs SetUp first, which creates a
 * fresh password-protected database with five tables in db at path, and the tests and addGroup
 * work through that shared handle. A failure is checked through the number errorNumber reports for
 * the call, so each test names the exact engine error a misuse must give. Some tests close db and
 * change the file on disk with QFile, with SQLite directly or with daotest::beschaedigeBlattseite,
 * then open it again. The two OleDate tests need no database and compare the date conversions with
 * fixed cases.
 */
#include "common/testing/error_number.h"
#include "common/testing/file_mode.h"
#include "dao/dao.h"
#include "dao/oledate.h"
#include "dao/testing/damaged_page.h"
#include "dao/testing/database_fixture.h"
#include "datenumber_cases.h"

#include <SQLiteCpp/Database.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iomanip>

namespace {

// Connect string for every database the tests create or open; the open tests below change only the
// password part or the letter case of its key.
const QString kConnect = QStringLiteral(";pwd=geheim-123");

using vbtest::errorNumber;

// dir, path and db are not declared here; SetUp fills path and db for each test, and the tests
// also rely on count for scalar checks.
class DaoTest : public daotest::DatenbankTest
{
protected:
    // An invalid temporary directory stops the test at once, because every path below is built
    // inside it.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("test.mdb"));
        // Creating the file with the password is what makes the wrong-password cases later answer
        // 3031.
        db = ws().CreateDatabase(path, kConnect);
        // Person cascades from Gruppe, Detail cascades from Person and Plan restricts deletes of
        // Gruppe, which CascadesAndRefusals depends on. Druck has no key and an untyped Wert
        // column, which SeekKey and the print-out test depend on.
        db.Execute("CREATE TABLE Gruppe (GNr INTEGER PRIMARY KEY AUTOINCREMENT, "
                   "  GName TEXT COLLATE NOCASEDE DEFAULT '', Aktiv BOOLEAN NOT NULL DEFAULT 0);"
                   "CREATE TABLE Person (PNr INTEGER PRIMARY KEY AUTOINCREMENT, "
                   "  GNr INTEGER NOT NULL REFERENCES Gruppe (GNr) ON DELETE CASCADE, "
                   "  Name TEXT COLLATE NOCASEDE DEFAULT '', Stunden REAL DEFAULT 0, Datum REAL DEFAULT 0, "
                   "  Code TEXT UNIQUE);"
                   "CREATE TABLE Detail (PNr INTEGER PRIMARY KEY REFERENCES Person (PNr) ON DELETE CASCADE, "
                   "  Bezahlt BOOLEAN NOT NULL DEFAULT 0);"
                   "CREATE TABLE Plan (Nr INTEGER PRIMARY KEY AUTOINCREMENT, "
                   "  GNr INTEGER NOT NULL REFERENCES Gruppe (GNr) ON DELETE RESTRICT);"
                   "CREATE TABLE Druck (Nr INTEGER, Text TEXT, Wert)");
    }

    // Workspace 0 carries the transactions, so BeginTrans, CommitTrans and Rollback in the tests
    // act on db through it.
    static dao::Workspace &ws() { return dao::DBEngine::Workspaces(0); }

    // Returns the new group's key by moving to the last record in key order; with AUTOINCREMENT
    // the newest row has the highest key, so the third call on an empty table returns 3.
    qlonglong addGroup(const QString &name, bool aktiv = false)
    {
        dao::Recordset rs = db.OpenRecordset("Gruppe", dao::dbOpenTable);
        rs.AddNew();
        rs("GName") = name;
        rs("Aktiv") = aktiv;
        rs.Update();
        // Without an index the table set has no key order, and MoveLast would not be sure to land
        // on the row just added.
        rs.Index("PrimaryKey");
        rs.MoveLast();
        return rs("GNr").Value().toLongLong();
    }
};

// ---- opening: the three roads of start-up ---------------------------------------------------

TEST_F(DaoTest, OpenTellsMissingWrongPasswordAndForeignFilesApart)
{
    // db is closed first so that each later open is a connection of its own.
    db.Close();
    EXPECT_TRUE(ws().OpenDatabase(path, false, false, kConnect).IsOpen());
    EXPECT_TRUE(ws().OpenDatabase(path, false, false, QStringLiteral(";PWD=geheim-123")).IsOpen());

    const QString missing = dir.filePath(QStringLiteral("fehlt.mdb"));
    // A missing file gives 3024, never a new empty database.
    EXPECT_EQ(errorNumber([&] { ws().OpenDatabase(missing, false, false, kConnect); }), 3024);
    EXPECT_FALSE(QFileInfo::exists(missing)) << "opening must never create a file";

    EXPECT_EQ(errorNumber([&] { ws().OpenDatabase(path, false, false, QStringLiteral(";pwd=falsch")); }), 3031);
    EXPECT_EQ(errorNumber([&] { ws().OpenDatabase(path, false, false, QString()); }), 3031);
    EXPECT_EQ(errorNumber([&] { ws().OpenDatabase(path, false, false, QStringLiteral(";pwd=GEHEIM-123")); }), 3031);

    // Not a database, an empty file, another program's database, a damaged header, a cut file.
    const QString text = dir.filePath(QStringLiteral("text.mdb"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("Dies ist keine Datenbank.\n").repeated(200));
    }
    const QString empty = dir.filePath(QStringLiteral("leer.mdb"));
    QFile(empty).open(QIODevice::WriteOnly);
    const QString other = dir.filePath(QStringLiteral("fremd.mdb"));
    {
        // A real SQLite file without this program's password and tables, which must still be
        // refused as foreign.
        SQLite::Database o(other.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        o.exec("CREATE TABLE Kunden (Id INTEGER PRIMARY KEY, Name TEXT)");
    }
    const QString damaged = dir.filePath(QStringLiteral("kaputt.mdb"));
    QFile::copy(path, damaged);
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Overwrites the first 100 bytes, where the header lies, of an otherwise good copy.
        f.write(QByteArray(100, '\x5a'));
    }
    const QString cut = dir.filePath(QStringLiteral("gekuerzt.mdb"));
    {
        dao::Database big = ws().OpenDatabase(path, false, false, kConnect);
        const qlonglong g = 1;
        big.Execute("INSERT INTO Gruppe (GNr, GName) VALUES (?, 'Gruppe')", {g});
        // Each of 3000 rows gets 80 hex characters, which spreads Person over many pages, so
        // cutting the file to a third surely drops table data while its first pages stay intact.
        big.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                    "INSERT INTO Person (GNr, Name) SELECT 1, printf('Name %d %s', i, hex(randomblob(40))) FROM n");
        big.Close();
        QFile::copy(path, cut);
        QFile f(cut);
        // Keeps only the first third of the file.
        ASSERT_TRUE(f.resize(f.size() / 3));
    }
    // The cut file is left out of this loop because it may open; it is checked by reading below.
    for (const QString &p : {text, empty, other, damaged}) {
        const qint64 size = QFileInfo(p).size();
        // Any foreign or damaged file gives the same 3343, and opening must not write to it, which
        // the size check after it shows.
        EXPECT_EQ(errorNumber([&] { ws().OpenDatabase(p, false, false, kConnect); }), 3343) << p.toStdString();
        EXPECT_EQ(QFileInfo(p).size(), size) << "a foreign file must stay untouched";
    }
    // A cut file may open (its first pages are intact) but reading it fails as damaged.
    EXPECT_EQ(errorNumber([&] {
                  dao::Database d = ws().OpenDatabase(cut, false, false, kConnect);
                  // The error comes from reading, when the query reaches the pages past the cut,
                  // not from the open.
                  dao::Recordset rs = d.OpenRecordset("SELECT COUNT(*), MAX(Name) FROM Person");
              }),
              3343);
}

// A database opened read-only says so, and every way of writing is refused with 3027 and leaves
// the file as it was; opened for writing, it says that it can write.
TEST_F(DaoTest, ADatabaseOpenedReadOnlyTellsSoAndRefusesEveryWrite)
{
    const qlonglong g = addGroup(QStringLiteral("Alt"));
    EXPECT_TRUE(db.Updatable());
    db.Close();
    // Asking a closed handle anything gives 3420, the same as any other closed object.
    EXPECT_EQ(errorNumber([&] { db.Updatable(); }), 3420);
    // Reads the whole file so that the bytes before and after the failed writes can be compared.
    const auto inhalt = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray vorher = inhalt();

    // Opened read-only: the third argument is the one that differs from the writable opens
    // elsewhere.
    dao::Database lesend = ws().OpenDatabase(path, false, true, kConnect);
    EXPECT_FALSE(lesend.Updatable());
    const struct
    {
        const char *name;
        std::function<void()> schreibe;
    } wege[] = {
        {"Execute", [&] { lesend.Execute("UPDATE Gruppe SET GName = 'Neu'"); }},
        {"AddNew",
         [&] {
             dao::Recordset rs = lesend.OpenRecordset("Gruppe", dao::dbOpenTable);
             rs.AddNew();
             rs("GName") = QStringLiteral("Neu");
             rs.Update();
         }},
        {"Edit",
         [&] {
             dao::Recordset rs = lesend.SeekKey("Gruppe", g);
             rs.Edit();
             rs("GName") = QStringLiteral("Neu");
             rs.Update();
         }},
        {"Delete", [&] { lesend.SeekKey("Gruppe", g).Delete(); }},
        {"in a transaction",
         [&] {
             // The transaction road: the error is passed on after Rollback so errorNumber still
             // sees 3027 and the workspace is not left inside a transaction for the code after the
             // loop.
             ws().BeginTrans();
             try {
                 lesend.Execute("DELETE FROM Gruppe");
             } catch (...) {
                 ws().Rollback();
                 throw;
             }
             ws().CommitTrans();
         }},
    };
    for (const auto &weg : wege) {
        SCOPED_TRACE(weg.name);
        EXPECT_EQ(errorNumber(weg.schreibe), 3027);
    }
    dao::Recordset rs = lesend.OpenRecordset("SELECT GName FROM Gruppe", dao::dbOpenDynaset);
    EXPECT_EQ(rs(0).Value().toString(), QString("Alt"));
    rs.Close();
    lesend.Close();
    // Byte for byte the same file, so no refused write changed anything on disk.
    EXPECT_EQ(inhalt(), vorher);
    // SQLite creates a file with this suffix when a write transaction starts; there being none
    // shows no write began.
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral("-journal")));
}

TEST_F(DaoTest, CreateRefusesAnExistingFile)
{
    EXPECT_EQ(errorNumber([&] { ws().CreateDatabase(path, kConnect); }), 3204);
    dao::Recordset rs = db.OpenRecordset("SELECT COUNT(*) AS n FROM Gruppe");
    // The alias is n and the lookup is N: field names match in any letter case.
    EXPECT_EQ(rs("N").Value().toInt(), 0) << "the existing file keeps its tables";
}

TEST_F(DaoTest, ClosedObjectsRaise3420)
{
    dao::Database nothing;
    EXPECT_FALSE(nothing.IsOpen());
    EXPECT_EQ(errorNumber([&] { nothing.Execute("DELETE FROM Gruppe"); }), 3420);
    dao::Recordset rs = db.OpenRecordset("Gruppe");
    db.Close();
    EXPECT_EQ(errorNumber([&] { rs.MoveFirst(); }), 3420);
    // A second Close on an already closed database raises nothing.
    db.Close(); // twice is harmless
}

// ---- table record sets -----------------------------------------------------------------------

TEST_F(DaoTest, TableAddNewSeekEditDelete)
{
    dao::Recordset rs = db.OpenRecordset("Gruppe", dao::dbOpenTable);
    EXPECT_EQ(rs.Type(), dao::dbOpenTable);
    EXPECT_TRUE(rs.Bof() && rs.Eof());
    // On an empty table Bof and Eof are both true, and moving or reading a field gives 3021.
    EXPECT_EQ(errorNumber([&] { rs.MoveLast(); }), 3021);
    EXPECT_EQ(errorNumber([&] { rs("GName").Value(); }), 3021);

    for (const char *name : {"Anton", "Berta", "Cäsar"}) {
        rs.AddNew();
        rs("gname") = QString::fromUtf8(name); // field names ignore letter case
        rs.Update();
    }
    rs.Index("PrimaryKey");
    rs.MoveLast();
    // Three adds into an empty AUTOINCREMENT table give keys 1, 2 and 3, so the last is 3.
    EXPECT_EQ(rs("GNr").Value().toLongLong(), 3);
    EXPECT_EQ(rs(1).Value().toString(), QStringLiteral("Cäsar"));
    EXPECT_EQ(rs.RecordCount(), 3);

    // Keys are never used twice: delete the highest, add another.
    rs.Delete();
    // After Delete there is no current record until the set is moved, so reading gives 3167.
    EXPECT_EQ(errorNumber([&] { rs("GName").Value(); }), 3167);
    rs.AddNew();
    rs("GName") = QStringLiteral("Dora");
    rs.Update();
    rs.MoveLast();
    // Key 3 was deleted, but AUTOINCREMENT never gives it out again, so the new row gets 4.
    EXPECT_EQ(rs("GNr").Value().toLongLong(), 4);

    rs.Seek("=", QStringLiteral("2")); // a label's caption
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs("GName").Value().toString(), QStringLiteral("Berta"));
    rs.Edit();
    rs("GName") = QStringLiteral("Bertha");
    rs.Update();
    EXPECT_EQ(rs("GName").Value().toString(), QStringLiteral("Bertha"));

    // Key 3 is gone, and empty text, text that is no number and null find nothing; each miss
    // leaves no current record.
    for (const QVariant &key : {QVariant(3), QVariant(QString()), QVariant(QStringLiteral("x1")), QVariant()}) {
        rs.Seek("=", key);
        EXPECT_TRUE(rs.NoMatch()) << key.toString().toStdString();
        EXPECT_EQ(errorNumber([&] { rs("GName").Value(); }), 3021);
    }
    // Key 3 no longer exists, so the first key at or above 3 is 4.
    rs.Seek(">=", 3);
    EXPECT_EQ(rs("GNr").Value().toInt(), 4);
    // The only key below 2 is 1.
    rs.Seek("<", 2);
    EXPECT_EQ(rs("GNr").Value().toInt(), 1);

    // Walking: Bof before the first, Eof after the last, 3021 beyond.
    rs.MoveFirst();
    // From the first record one step back reaches Bof; a second step back is an error.
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(errorNumber([&] { rs.MovePrevious(); }), 3021);
    QStringList seen;
    // Starts at Bof, so the first MoveNext reaches Anton.
    for (rs.MoveNext(); !rs.Eof(); rs.MoveNext())
        seen << rs("GName").Value().toString();
    EXPECT_EQ(seen, (QStringList{"Anton", "Bertha", "Dora"}));
    // At Eof a further MoveNext is an error, and the set stays at Eof, so MovePrevious then comes
    // back to the last record.
    EXPECT_EQ(errorNumber([&] { rs.MoveNext(); }), 3021);
    rs.MovePrevious();
    EXPECT_EQ(rs("GName").Value().toString(), QStringLiteral("Dora"));
}

TEST_F(DaoTest, TableMisuseGivesTheEngineErrors)
{
    addGroup(QStringLiteral("A"));
    dao::Recordset rs = db.OpenRecordset("Gruppe", dao::dbOpenTable);
    // Seek before Index gives 3019.
    EXPECT_EQ(errorNumber([&] { rs.Seek("=", 1); }), 3019);
    // GName is a column but not an index, which gives 3800.
    EXPECT_EQ(errorNumber([&] { rs.Index("GName"); }), 3800);
    EXPECT_EQ(errorNumber([&] { rs("Nachname"); }), 3265);
    // Gruppe has three fields, ordinals 0 to 2, so ordinal 7 is unknown like an unknown name.
    EXPECT_EQ(errorNumber([&] { rs(7); }), 3265);
    // Assigning or updating without AddNew or Edit first gives 3020.
    EXPECT_EQ(errorNumber([&] { rs("GName") = QStringLiteral("ohne Edit"); }), 3020);
    EXPECT_EQ(errorNumber([&] { rs.Update(); }), 3020);
    rs.AddNew();
    // GNr is assigned by AUTOINCREMENT, so writing it gives 3164.
    EXPECT_EQ(errorNumber([&] { rs("GNr") = 99; }), 3164) << "the database assigns the key";
    // Text that is no truth value cannot go into a BOOLEAN column.
    EXPECT_EQ(errorNumber([&] { rs("Aktiv") = QStringLiteral("vielleicht"); }), 3421);
    // CancelUpdate drops the pending new record, so the count stays at the one group added before.
    rs.CancelUpdate();
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(errorNumber([&] { db.OpenRecordset("Gruppen", dao::dbOpenTable); }), 3078);
    // The name tv_meta gets the same 3078 as a table that does not exist.
    EXPECT_EQ(errorNumber([&] { db.OpenRecordset("tv_meta", dao::dbOpenTable); }), 3078);

    dao::Recordset ds = db.OpenRecordset("SELECT * FROM Gruppe", dao::dbOpenDynaset);
    // Index belongs to table sets only; on a dynaset it gives 3251.
    EXPECT_EQ(errorNumber([&] { ds.Index("PrimaryKey"); }), 3251);
}

TEST_F(DaoTest, SeekKeyOpensTheTableOnTheKey)
{
    addGroup(QStringLiteral("Anton"));
    addGroup(QStringLiteral("Berta"));
    // One lookup case: how the key is given, the key, and the name expected.
    struct Fall
    {
        const char *wie;
        QVariant key;
        const char *name; // nullptr: not found
    };
    const Fall faelle[] = {
        {"number", QVariant(qlonglong(2)), "Berta"},
        {"int", QVariant(1), "Anton"},
        {"text of a number", QVariant(QStringLiteral(" 2 ")), "Berta"},
        {"missing number", QVariant(3), nullptr},
        {"text that is no number", QVariant(QStringLiteral("x1")), nullptr},
        {"empty text", QVariant(QString()), nullptr},
        {"null", QVariant(), nullptr},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.wie);
        dao::Recordset rs = db.SeekKey("Gruppe", f.key);
        EXPECT_EQ(rs.Type(), dao::dbOpenTable);
        // SeekKey opens on the PrimaryKey index, so the set can Seek again without Index.
        EXPECT_EQ(rs.Index(), QStringLiteral("PrimaryKey"));
        if (!f.name) {
            EXPECT_TRUE(rs.NoMatch());
            EXPECT_EQ(errorNumber([&] { rs("GName").Value(); }), 3021);
            continue;
        }
        ASSERT_FALSE(rs.NoMatch());
        EXPECT_EQ(rs("GName").Value().toString(), QString::fromUtf8(f.name));
    }

    // The record found is current: it can be changed and deleted, and the set seeks on.
    dao::Recordset rs = db.SeekKey("Gruppe", 1);
    rs.Edit();
    rs("GName") = QStringLiteral("Anna");
    rs.Update();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gruppe WHERE GName = 'Anna'"), 1);
    // The set SeekKey returned is used for a further Seek, which works without Index because
    // SeekKey already set it.
    rs.Seek("=", 2);
    ASSERT_FALSE(rs.NoMatch());
    rs.Delete();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gruppe"), 1);

    // Druck declares no key, so there is no PrimaryKey index to seek on.
    EXPECT_EQ(errorNumber([&] { db.SeekKey("Druck", 1); }), 3800) << "a table without a key";
    EXPECT_EQ(errorNumber([&] { db.SeekKey("Gruppen", 1); }), 3078) << "no such table";
}

TEST_F(DaoTest, NumbersBooleansAndNulls)
{
    const qlonglong g = addGroup(QStringLiteral("G"), true);
    dao::Recordset rs = db.OpenRecordset("Person", dao::dbOpenTable);
    rs.AddNew();
    rs("GNr") = g;
    rs("Name") = QStringLiteral("Ohne Code");
    rs("Stunden") = QStringLiteral("12,5"); // typed with the German comma
    rs("Datum") = QDate(2024, 3, 1);
    rs.Update();
    rs.MoveLast();
    EXPECT_DOUBLE_EQ(rs("Stunden").Value().toDouble(), 12.5);
    // A date is stored as its OLE day number, the same number ToOleDate gives.
    EXPECT_DOUBLE_EQ(rs("Datum").Value().toDouble(), dao::ToOleDate(QDate(2024, 3, 1)));
    // Code was never set and has no default, so it reads as NULL and its value is an invalid
    // QVariant.
    EXPECT_TRUE(rs("Code").IsNull());
    EXPECT_FALSE(rs("Code").Value().isValid());

    db.Execute("UPDATE Gruppe SET Aktiv = -1 WHERE GNr = ?", {g}); // any non-zero is true
    dao::Recordset gr = db.OpenRecordset("SELECT Aktiv FROM Gruppe WHERE GNr = ?", dao::dbOpenDynaset, {g});
    // The column is declared BOOLEAN, so the value stored as -1 comes back as a bool, not as a
    // number.
    EXPECT_EQ(gr("Aktiv").Value().typeId(), QMetaType::Bool);
    EXPECT_TRUE(gr("Aktiv").Value().toBool());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gruppe WHERE Aktiv <> 0"), 1);

    // No group has key g + 100, so the aggregate runs over no rows and still returns one row whose
    // value is NULL.
    dao::Recordset agg =
        db.OpenRecordset("SELECT MAX(Stunden) AS Expr1000 FROM Person WHERE GNr = ?", dao::dbOpenDynaset, {g + 100});
    EXPECT_EQ(agg.RecordCount(), 1);
    EXPECT_TRUE(agg("expr1000").IsNull());
}

// Each storage class comes back as the value it holds, whichever way the rows are read: a text
// whole past a zero character and with its umlauts, the bytes of a blob, no value for NULL.
TEST_F(DaoTest, EveryStorageClassIsReadAsItsValue)
{
    // Expected type and value for each of the six columns; the text with a zero character checks
    // that it is not cut at the zero.
    const QVariant expected[] = {QVariant(qlonglong(42)),
                                 QVariant(2.5),
                                 QVariant(QStringLiteral("Äsche")),
                                 QVariant(QString(QStringLiteral("a")) + QChar(0) + QLatin1Char('b')),
                                 QVariant(QByteArray("\x00\xff\x10", 3)),
                                 QVariant()};
    // Both kinds of record set that run a query must give the same values.
    for (const dao::RecordsetTypeEnum type : {dao::dbOpenDynaset, dao::dbOpenForwardOnly}) {
        SCOPED_TRACE(type == dao::dbOpenDynaset ? "dynaset" : "forward");
        dao::Recordset rs =
            db.OpenRecordset("SELECT 42 AS Ganz, 2.5 AS Bruch, 'Äsche' AS Text, 'a' || char(0) || 'b' AS MitNull, "
                             "x'00ff10' AS Bytes, NULL AS Nichts",
                             type);
        ASSERT_FALSE(rs.Eof());
        for (int i = 0; i < 6; ++i) {
            const QVariant v = rs(i).Value();
            // The type is compared first, so a 42 read as int instead of qlonglong, or a blob read
            // as text, fails here.
            EXPECT_EQ(v.typeId(), expected[i].typeId()) << "field " << i;
            EXPECT_EQ(v, expected[i]) << "field " << i;
        }
    }
}

// ---- dynasets --------------------------------------------------------------------------------

TEST_F(DaoTest, DynasetParametersAreValuesNeverSql)
{
    const qlonglong g = addGroup(QStringLiteral("G"));
    const QString nasty = QStringLiteral("O'Brien'; DROP TABLE Person; --");
    // The value with quotes and a statement inside is passed as a parameter and stored as plain
    // text.
    db.Execute("INSERT INTO Person (GNr, Name) VALUES (?, ?)", {g, nasty});
    db.Execute("INSERT INTO Person (GNr, Name) VALUES (?, ?)", {g, QStringLiteral("Meier")});

    dao::Recordset rs = db.OpenRecordset("SELECT PNr, Name FROM Person WHERE Name = ?", dao::dbOpenDynaset, {nasty});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs("Name").Value().toString(), nasty);
    // Still two rows: nothing in the stored name ran as SQL.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Person"), 2);
    // The classic always-true text matches no name when passed as a value.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Person WHERE Name = ?", {QStringLiteral("x' OR '1'='1")}), 0);

    // Pieces of SQL are joined from literals only; the values still travel as parameters.
    dao::SqlText q("SELECT COUNT(*) AS Expr1000 FROM Person WHERE GNr = ?");
    q += " AND Name LIKE ?";
    // The * in the LIKE pattern is the wildcard, so only the name starting with O' matches, giving
    // 1.
    dao::Recordset c = db.OpenRecordset(q, dao::dbOpenDynaset, {g, QStringLiteral("O'*")});
    EXPECT_EQ(c("Expr1000").Value().toInt(), 1);

    EXPECT_EQ(errorNumber([&] { db.OpenRecordset("SELECT * FROM Person WHERE Name = ?", dao::dbOpenDynaset); }), 3061);
    EXPECT_EQ(errorNumber([&] {
                  db.OpenRecordset("SELECT * FROM Person WHERE Name = ?", dao::dbOpenDynaset, {1, 2});
              }),
              3061);
    EXPECT_EQ(errorNumber([&] { db.OpenRecordset("SELECT Nachname FROM Person", dao::dbOpenDynaset); }), 3061);
    EXPECT_EQ(errorNumber([&] { db.OpenRecordset("SELECT * FROM Personen", dao::dbOpenDynaset); }), 3078);
    // A misspelt keyword gives 3075, and two statements in one query give 3142.
    EXPECT_EQ(errorNumber([&] { db.OpenRecordset("SELEKT * FROM Person", dao::dbOpenDynaset); }), 3075);
    EXPECT_EQ(errorNumber([&] { db.OpenRecordset("SELECT 1; DELETE FROM Person", dao::dbOpenDynaset); }), 3142);
    // Execute takes only action queries; a SELECT gives 3065.
    EXPECT_EQ(errorNumber([&] { db.Execute("SELECT * FROM Person"); }), 3065);
    // The count is still 2, so none of the refused calls changed the table.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Person"), 2);
}

TEST_F(DaoTest, DynasetCountsEverythingAndWalksBothWays)
{
    const qlonglong g = addGroup(QStringLiteral("G"));
    // Stunden runs from 1 to 1500, one per row.
    db.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
               "INSERT INTO Person (GNr, Name, Stunden) SELECT ?, 'P' || i, i FROM n",
               {g});
    dao::Recordset rs =
        db.OpenRecordset("SELECT PNr, Stunden FROM Person WHERE Stunden > ? ORDER BY PNr", dao::dbOpenDynaset, {500});
    EXPECT_EQ(rs.RecordCount(), 1000) << "the full count, right after opening";
    EXPECT_FALSE(rs.Bof());
    EXPECT_DOUBLE_EQ(rs("Stunden").Value().toDouble(), 501.0);
    rs.MoveLast();
    EXPECT_DOUBLE_EQ(rs("Stunden").Value().toDouble(), 1500.0);
    // MoveNext past the last record reaches Eof, and MovePrevious from there returns to it.
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    rs.MovePrevious();
    EXPECT_DOUBLE_EQ(rs("Stunden").Value().toDouble(), 1500.0);

    dao::Recordset none = db.OpenRecordset("SELECT * FROM Person WHERE PNr < 0", dao::dbOpenDynaset);
    EXPECT_EQ(none.RecordCount(), 0);
    EXPECT_TRUE(none.Bof() && none.Eof());
    // An empty dynaset has Bof and Eof both true, and MoveFirst on it gives 3021.
    EXPECT_EQ(errorNumber([&] { none.MoveFirst(); }), 3021);
}

// A forward read gives the same rows and values as the dynaset of the same query, its full count
// before a row is read (however often asked, and after rows were read), and stops at its end.
TEST_F(DaoTest, ForwardReadWalksTheRowsTheDynasetHas)
{
    const qlonglong g = addGroup(QStringLiteral("G"), true);
    // Stunden is i times 0.5, and every seventh Code is NULL, so the comparison also covers NULLs
    // and reals.
    db.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
               "INSERT INTO Person (GNr, Name, Stunden, Code) SELECT ?, 'P' || i, i * 0.5, "
               "CASE WHEN i % 7 = 0 THEN NULL ELSE 'C' || i END FROM n",
               {g});
    const struct
    {
        const char *name;
        QVariantList params;
        long long rows;
    } cases[] = {
        {"a range", {250.0}, 1000},
        {"everything", {-1.0}, 1500},
        {"nothing", {1.0e9}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dao::Recordset dyn =
            db.OpenRecordset("SELECT p.PNr, p.Name, p.Stunden, p.Code, g.Aktiv FROM Person p, Gruppe g "
                             "WHERE p.GNr = g.GNr AND p.Stunden > ? ORDER BY p.PNr;",
                             dao::dbOpenDynaset, c.params);
        dao::Recordset fwd =
            db.OpenRecordset("SELECT p.PNr, p.Name, p.Stunden, p.Code, g.Aktiv FROM Person p, Gruppe g "
                             "WHERE p.GNr = g.GNr AND p.Stunden > ? ORDER BY p.PNr;",
                             dao::dbOpenForwardOnly, c.params);
        EXPECT_EQ(fwd.Type(), dao::dbOpenForwardOnly);
        EXPECT_EQ(fwd.RecordCount(), c.rows) << "the full count before a row is read";
        EXPECT_EQ(fwd.Bof() && fwd.Eof(), c.rows == 0);
        EXPECT_EQ(fwd.FieldCount(), 5);
        EXPECT_EQ(fwd.Fields(2).Name(), QString("Stunden"));
        if (c.rows > 0)
            fwd.MoveFirst(); // still on the first record: nothing to do
        long long n = 0;
        while (!fwd.Eof()) {
            // The dynaset must not run out before the forward read, and each pair of values must
            // match in type and value.
            ASSERT_FALSE(dyn.Eof());
            for (int i = 0; i < 5; ++i) {
                const QVariant a = dyn(i).Value();
                const QVariant b = fwd(i).Value();
                ASSERT_EQ(a.typeId(), b.typeId()) << "field " << i;
                ASSERT_EQ(a, b) << "field " << i;
            }
            EXPECT_EQ(fwd("name").Value(), dyn("Name").Value()) << "names in any letter case";
            fwd.MoveNext();
            dyn.MoveNext();
            ++n;
        }
        EXPECT_TRUE(dyn.Eof());
        EXPECT_EQ(n, c.rows);
        EXPECT_EQ(fwd.RecordCount(), c.rows) << "still the full count after the rows were read";
        // Past the end, reading a value or moving on gives 3021.
        EXPECT_EQ(errorNumber([&] { fwd(0).Value(); }), 3021);
        EXPECT_EQ(errorNumber([&] { fwd.MoveNext(); }), 3021);
    }
}

// It only goes forward and is only read; its open statement does not keep the database from
// closing, after which its handle reports 3420.
TEST_F(DaoTest, ForwardReadRefusesWhatItCannotDo)
{
    const qlonglong g = addGroup(QStringLiteral("G"));
    db.Execute("INSERT INTO Person (GNr, Name) VALUES (?, 'A'), (?, 'B'), (?, 'C')", {g, g, g});
    // Each case opens a fresh forward read, so no case sees where another left its cursor.
    const auto open = [&] {
        return db.OpenRecordset("SELECT PNr, Name FROM Person ORDER BY PNr", dao::dbOpenForwardOnly);
    };
    const struct
    {
        const char *name;
        std::function<void(dao::Recordset &)> act;
        int error;
    } cases[] = {
        {"MovePrevious", [](dao::Recordset &rs) { rs.MovePrevious(); }, 3251},
        {"MoveLast", [](dao::Recordset &rs) { rs.MoveLast(); }, 3251},
        {"MoveFirst after MoveNext",
         [](dao::Recordset &rs) {
             rs.MoveNext();
             rs.MoveFirst();
         },
         3251},
        {"Edit", [](dao::Recordset &rs) { rs.Edit(); }, 3027},
        {"AddNew", [](dao::Recordset &rs) { rs.AddNew(); }, 3027},
        {"Delete", [](dao::Recordset &rs) { rs.Delete(); }, 3027},
        {"Seek", [](dao::Recordset &rs) { rs.Index("PrimaryKey"); }, 3251},
        {"unknown field", [](dao::Recordset &rs) { rs("Stunden").Value(); }, 3265},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dao::Recordset rs = open();
        EXPECT_EQ(errorNumber([&] { c.act(rs); }), c.error);
    }
    // A forward read must come from a query that returns rows; DELETE gives 3219.
    EXPECT_EQ(errorNumber([&] { db.OpenRecordset("DELETE FROM Person", dao::dbOpenForwardOnly); }), 3219);
    EXPECT_EQ(errorNumber([&] { db.OpenRecordset("SELECT * FROM Person WHERE PNr = ?", dao::dbOpenForwardOnly); }),
              3061);

    // Left open in the middle of its rows on purpose, to show that it does not keep db from
    // closing.
    dao::Recordset offen = open();
    EXPECT_EQ(offen("Name").Value().toString(), QString("A"));
    // Writing through the connection while nothing is left open.
    dao::Recordset gelesen = open();
    while (!gelesen.Eof())
        gelesen.MoveNext();
    db.Close();
    // Once db is closed, the still-open forward read gives 3420 for moving and for reading.
    EXPECT_EQ(errorNumber([&] { offen.MoveNext(); }), 3420);
    EXPECT_EQ(errorNumber([&] { offen(0).Value(); }), 3420);
    // The second argument asks for the file exclusively; this succeeding shows that no statement
    // still holds the file.
    dao::Database again = ws().OpenDatabase(path, true, false, kConnect);
    EXPECT_TRUE(again.IsOpen()) << "the file was let go of, even exclusively";
    again.Close();
}

// A read that meets a damaged page in the middle of a table raises the file's error, whatever
// kind of record set reads it: the rows before the page are no list that ended there. Moving on
// raises it again; a forward read neither starts over from its first row nor reads as its end.
TEST_F(DaoTest, AReadThatMeetsADamagedPageRaisesAndNeverEndsThere)
{
    const qlonglong g = addGroup(QStringLiteral("G"));
    // 3000 wide rows spread Person over many leaf pages, so the helper finds at least three and
    // damages one in the middle.
    db.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
               "INSERT INTO Person (GNr, Name) SELECT ?, printf('Name %d %s', i, hex(randomblob(40))) FROM n",
               {g});
    // The damaging helper opens the file itself and needs no other connection on it.
    db.Close();
    // The helper returns 0 when the table has fewer than three leaf pages or the write failed. It
    // walks half the list of leaf pages: with 40 it moves 20 times and overwrites the 21st.
    ASSERT_GT(daotest::beschaedigeBlattseite(path, kConnect, QStringLiteral("Person")), 0);
    db = ws().OpenDatabase(path, false, false, kConnect);

    EXPECT_EQ(errorNumber([&] { db.OpenRecordset("SELECT PNr, Name FROM Person ORDER BY PNr", dao::dbOpenDynaset); }),
              3343)
        << "a dynaset is read whole when it opens";

    const struct
    {
        const char *name;
        dao::Sql source;
        dao::RecordsetTypeEnum type;
    } cases[] = {
        {"forward read", "SELECT PNr, Name FROM Person ORDER BY PNr", dao::dbOpenForwardOnly},
        {"table", "Person", dao::dbOpenTable},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Opening works, because the first pages of the table are intact; the error comes only as
        // the read reaches the damaged page.
        dao::Recordset rs = db.OpenRecordset(c.source, c.type);
        long long gelesen = 0;
        qlonglong letzte = 0;
        EXPECT_EQ(errorNumber([&] {
                      for (; !rs.Eof(); rs.MoveNext()) {
                          letzte = rs(0).Value().toLongLong();
                          ++gelesen;
                      }
                  }),
                  3343);
        EXPECT_GT(gelesen, 0);
        EXPECT_LT(gelesen, 3000);
        // PNr runs 1, 2, 3 in key order, so after reading k rows the last key is k; if the page
        // held the rows from 1201 on, the read stops at 1200 with letzte equal to 1200.
        EXPECT_EQ(letzte, gelesen) << "the rows before the page, in their order";
        EXPECT_FALSE(rs.Eof()) << "the rows did not end";
        EXPECT_EQ(errorNumber([&] { rs.MoveNext(); }), 3343) << "moving on meets the page again";
        EXPECT_FALSE(rs.Eof());
        // A table set still has its last good record and can read it; a forward read has moved off
        // that row, so it has none to give.
        if (c.type == dao::dbOpenForwardOnly) {
            // It cannot go back to the row it stood on: no value is read from a row it does not have.
            EXPECT_EQ(errorNumber([&] { rs(0).Value(); }), 3343);
            EXPECT_EQ(errorNumber([&] { rs.MoveFirst(); }), 3251);
        } else {
            EXPECT_EQ(rs(0).Value().toLongLong(), letzte) << "a table stays on the record it stood on";
        }
    }
}

// An action query run again and again with new values writes each run's values, tells each run's
// failure, counts each run's rows, and still holds after the table changed; the database closes
// and lets go of the file with such queries kept.
TEST_F(DaoTest, RepeatedActionQueriesWriteEachRunsValues)
{
    const qlonglong g = addGroup(QStringLiteral("G"));
    const struct
    {
        const char *name;
        QVariant code;
        int error; // 0: written
    } runs[] = {
        {"first", "A", 0},       {"second", "B", 0}, {"a key twice", "A", 3022}, {"after the failure", "C", 0},
        {"null", QVariant(), 0},
    };
    int written = 0;
    for (const auto &r : runs) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(errorNumber([&] {
                      db.Execute("INSERT INTO Person (GNr, Name, Code) VALUES (?, ?, ?)",
                                 {g, QString::fromLatin1(r.name), r.code});
                  }),
                  r.error);
        // Four runs succeed, so written ends at 4.
        if (r.error == 0) {
            ++written;
            EXPECT_EQ(db.RecordsAffected(), 1);
        }
    }
    db.Execute("UPDATE Person SET Stunden = ? WHERE GNr = ?", {2.5, g});
    // The update matches all four rows written for the group, so the count is 4.
    EXPECT_EQ(db.RecordsAffected(), written);
    db.Execute("UPDATE Person SET Stunden = ? WHERE GNr = ?", {1.5, -1});
    EXPECT_EQ(db.RecordsAffected(), 0) << "the count of this run, not the last";
    // Queries read before the table changes read its new columns after.
    for (auto type : {dao::dbOpenDynaset, dao::dbOpenForwardOnly})
        EXPECT_EQ(db.OpenRecordset("SELECT * FROM Person", type).FieldCount(), 6);
    // After the column is added, both kinds of read show seven columns, with NULL in the new one.
    db.Execute("ALTER TABLE Person ADD COLUMN Extra TEXT");
    for (auto type : {dao::dbOpenDynaset, dao::dbOpenForwardOnly}) {
        dao::Recordset alle = db.OpenRecordset("SELECT * FROM Person", type);
        EXPECT_EQ(alle.FieldCount(), 7);
        EXPECT_TRUE(alle("Extra").IsNull());
    }
    {
        dao::Database zweite = ws().OpenDatabase(path, false, false, kConnect);
        // A column added over a second connection must show up in queries on db as well, with its
        // default filling the existing rows.
        zweite.Execute("ALTER TABLE Person ADD COLUMN Zweite TEXT DEFAULT 'z'");
        zweite.Close();
    }
    for (auto type : {dao::dbOpenDynaset, dao::dbOpenForwardOnly}) {
        dao::Recordset alle = db.OpenRecordset("SELECT * FROM Person", type);
        EXPECT_EQ(alle.FieldCount(), 8) << "a change over another connection too";
        EXPECT_EQ(alle("Zweite").Value().toString(), QString("z"));
    }
    db.Execute("INSERT INTO Person (GNr, Name, Code) VALUES (?, ?, ?)", {g, QStringLiteral("danach"), "D"});
    dao::Recordset rs = db.OpenRecordset("SELECT Name, Code, Stunden FROM Person ORDER BY PNr", dao::dbOpenDynaset);
    // Four rows written in the loop plus danach make five; the failed run left no row.
    ASSERT_EQ(rs.RecordCount(), written + 1);
    // The names in key order: the failed run is missing between second and after the failure.
    const char *names[] = {"first", "second", "after the failure", "null", "danach"};
    for (const char *n : names) {
        SCOPED_TRACE(n);
        EXPECT_EQ(rs("Name").Value().toString(), QString::fromLatin1(n));
        rs.MoveNext();
    }
    rs.Close();
    db.Close();
    {
        // A handle that goes without Close closes its connection too.
        dao::Database kurz = ws().OpenDatabase(path, false, false, kConnect);
        kurz.Execute("UPDATE Person SET Stunden = ? WHERE GNr = ?", {3.5, g});
        kurz.OpenRecordset("SELECT Name FROM Person", dao::dbOpenDynaset).Close();
        kurz.OpenRecordset("SELECT Name FROM Person", dao::dbOpenForwardOnly).RecordCount();
    }
    // An exclusive open succeeds only if the handle that went without Close let the file go.
    dao::Database again = ws().OpenDatabase(path, true, false, kConnect);
    EXPECT_TRUE(again.IsOpen()) << "the file was let go of";
    again.Close();
}

TEST_F(DaoTest, DynasetOfOneTableCanBeWritten)
{
    const qlonglong g = addGroup(QStringLiteral("G"));
    for (int i = 0; i < 3; ++i) {
        db.Execute("INSERT INTO Person (GNr, Name) VALUES (?, ?)", {g, QStringLiteral("P%1").arg(i)});
        // last_insert_rowid is the Person just inserted, so each Detail row belongs to it.
        db.Execute("INSERT INTO Detail (PNr, Bezahlt) VALUES (last_insert_rowid(), 1)");
    }
    // Reset every paid flag through a dynaset, record by record.
    dao::Recordset rs = db.OpenRecordset("SELECT * FROM Detail");
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        rs.Edit();
        rs("Bezahlt") = false;
        rs.Update();
        EXPECT_FALSE(rs("Bezahlt").Value().toBool());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Detail WHERE Bezahlt <> 0"), 0);

    // Empty a table the way the print-outs do, then fill it.
    db.Execute("INSERT INTO Druck (Nr, Text) VALUES (1, 'alt'), (2, 'alt')");
    dao::Recordset pr = db.OpenRecordset("Druck");
    // Walks from the first record and deletes each one on the way, the loop the print-outs use to
    // empty the table.
    if (!pr.Bof())
        pr.MoveFirst();
    while (!pr.Eof()) {
        pr.Delete();
        pr.MoveNext();
    }
    EXPECT_EQ(pr.RecordCount(), 0);
    for (const QVariant &v : {QVariant(QStringLiteral("12,50")), QVariant(3.5), QVariant(QDate(2024, 1, 1))}) {
        pr.AddNew();
        pr("Wert") = v;
        pr.Update();
    }
    dao::Recordset back = db.OpenRecordset("SELECT Wert FROM Druck ORDER BY rowid");
    EXPECT_EQ(back("Wert").Value(), QVariant(QStringLiteral("12,50"))) << "a column without type keeps the value";
    back.MoveNext();
    EXPECT_EQ(back("Wert").Value(), QVariant(3.5));

    dao::Recordset join = db.OpenRecordset("SELECT p.Name, g.GName FROM Person p, Gruppe g WHERE p.GNr = g.GNr");
    // A query over two tables cannot be edited and gives 3027.
    EXPECT_EQ(errorNumber([&] { join.Edit(); }), 3027);
    dao::Recordset expr = db.OpenRecordset("SELECT PNr, Name || '!' AS Laut FROM Person");
    // A query over one table can be edited, but a computed column like Laut cannot be assigned.
    expr.Edit();
    EXPECT_EQ(errorNumber([&] { expr("Laut") = QStringLiteral("x"); }), 3164);
}

// ---- transactions and relations ---------------------------------------------------------------

TEST_F(DaoTest, RollbackLeavesNoTrace)
{
    const qlonglong g = addGroup(QStringLiteral("Bleibt"));
    // Outer transaction: a new group and a changed name.
    ws().BeginTrans();
    {
        dao::Recordset rs = db.OpenRecordset("Gruppe", dao::dbOpenTable);
        rs.AddNew();
        rs("GName") = QStringLiteral("Vorübergehend");
        rs.Update();
    }
    db.Execute("UPDATE Gruppe SET GName = 'geändert' WHERE GNr = ?", {g});
    // Inner transaction, nested inside the outer one.
    ws().BeginTrans();
    db.Execute("DELETE FROM Gruppe");
    ws().Rollback(); // the inner level only
    // After the inner rollback the outer level's two groups, Bleibt and Vorübergehend, are still
    // there.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gruppe"), 2);
    ws().Rollback();
    // The outer rollback also undoes the new group and the changed name.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gruppe"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gruppe WHERE GName = 'Bleibt'"), 1);

    ws().BeginTrans();
    addGroup(QStringLiteral("Neu"));
    ws().CommitTrans();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gruppe"), 2);
    // With no transaction open, CommitTrans and Rollback both give 3034.
    EXPECT_EQ(errorNumber([&] { ws().CommitTrans(); }), 3034);
    EXPECT_EQ(errorNumber([&] { ws().Rollback(); }), 3034);

    // A failed write inside a transaction is undone with the rest.
    ws().BeginTrans();
    addGroup(QStringLiteral("Teil 1"));
    // Group 999 does not exist, so the foreign key refuses the insert with 3201.
    EXPECT_EQ(errorNumber([&] { db.Execute("INSERT INTO Person (GNr) VALUES (999)"); }), 3201);
    ws().Rollback();
    // Rollback also undoes Teil 1, so the two groups from before remain.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gruppe"), 2);
}

TEST_F(DaoTest, CascadesAndRefusals)
{
    // a and b get keys 1 and 2 in the empty table.
    const qlonglong a = addGroup(QStringLiteral("A")), b = addGroup(QStringLiteral("B"));
    db.Execute(
        "INSERT INTO Person (PNr, GNr, Name, Code) VALUES (1, ?, 'a1', 'X'), (2, ?, 'a2', NULL), (3, ?, 'b1', NULL)",
        {a, a, b});
    db.Execute("INSERT INTO Detail (PNr) VALUES (1), (3)");

    dao::Recordset rs = db.OpenRecordset("Gruppe", dao::dbOpenTable);
    rs.Index("PrimaryKey");
    rs.Seek("=", a);
    // Deleting group a takes persons 1 and 2 with it, and Detail row 1 with person 1, leaving
    // person 3 and its Detail row.
    rs.Delete();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Person"), 1) << "a group's people go with it";
    EXPECT_EQ(count("SELECT COUNT(*) FROM Detail"), 1) << "and their details with them";

    db.Execute("INSERT INTO Plan (GNr) VALUES (?)", {b});
    rs.Seek("=", b);
    // Plan restricts deletes, so group b cannot be deleted, either through the set or by SQL.
    EXPECT_EQ(errorNumber([&] { rs.Delete(); }), 3200) << "a plan keeps its group";
    EXPECT_EQ(errorNumber([&] { db.Execute("DELETE FROM Gruppe WHERE GNr = ?", {b}); }), 3200);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gruppe"), 1);

    // Code X was freed when person 1 went with its group, so person 3 can take it, after which a
    // new X gives 3022.
    db.Execute("UPDATE Person SET Code = 'X' WHERE PNr = 3");
    EXPECT_EQ(errorNumber([&] { db.Execute("INSERT INTO Person (GNr, Code) VALUES (?, 'X')", {b}); }), 3022);
    EXPECT_EQ(errorNumber([&] { db.Execute("INSERT INTO Detail (PNr) VALUES (77)"); }), 3201);
    // GNr is NOT NULL, and a NULL gives 3314.
    EXPECT_EQ(errorNumber([&] { db.Execute("INSERT INTO Person (GNr) VALUES (NULL)"); }), 3314);
    // An empty result means the integrity check found nothing.
    EXPECT_TRUE(db.CheckIntegrity().isEmpty());
}

TEST_F(DaoTest, SecondConnectionSeesCommittedRows)
{
    const qlonglong g = addGroup(QStringLiteral("G"));
    // A second connection to the same file beside db.
    dao::Database print = ws().OpenDatabase(path, false, false, kConnect);
    print.Execute("INSERT INTO Druck (Nr, Text) VALUES (?, ?)", {1, QStringLiteral("Zeile")});
    // The row written over the second connection is counted through db.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Druck"), 1);
    dao::Recordset rs = print.OpenRecordset("SELECT GName FROM Gruppe WHERE GNr = ?", dao::dbOpenDynaset, {g});
    EXPECT_EQ(rs("GName").Value().toString(), QStringLiteral("G"));
    print.Close();
    // Closing the second connection leaves db open.
    EXPECT_TRUE(db.IsOpen());
}

// ---- text rules ------------------------------------------------------------------------------

TEST_F(DaoTest, LikeAndCollationFoldGermanLetters)
{
    struct Case
    {
        const char *text, *pattern;
        bool like;
    };
    // Access-style patterns: * any run, ? one character, # one digit, [..] and [!..] sets; % and _
    // match only themselves. Case is folded but Ü does not match u, and ß does not match SS.
    const Case cases[] = {
        {"Müller", "mü*", true},
        {"MÜLLER", "*ller", true},
        {"Müller", "Mu*", false},
        {"Ärger", "ä?ger", true},
        {"Öl", "öL", true},
        {"Straße", "STRASSE", false},
        {"Hecht", "H?cht", true},
        {"Hecht", "H?ht", false},
        {"Teich 12", "Teich ##", true},
        {"Teich 1a", "Teich ##", false},
        {"Karpfen", "[a-k]*", true},
        {"Zander", "[!a-k]*", true},
        {"100%", "100%", true},
        {"1000", "100%", false},
        {"a_b", "a_b", true},
        {"axb", "a_b", false},
        {"*", "[*]", true},
        {"abc", "*", true},
        {"", "*", true},
        {"", "?", false},
        {"Meierei", "*e*e*", true},
        {"Brasse", "*s", false},
        {"Maier", "*e*e*", false},
        {"[x", "[x", true},
    };
    for (const Case &c : cases) {
        dao::Recordset rs = db.OpenRecordset("SELECT ? LIKE ?", dao::dbOpenDynaset,
                                             {QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)});
        EXPECT_EQ(rs(0).Value().toBool(), c.like) << c.text << " LIKE " << c.pattern;
    }
    // LIKE on a NULL gives NULL, not false.
    dao::Recordset nul = db.OpenRecordset("SELECT NULL LIKE 'a'");
    EXPECT_TRUE(nul(0).IsNull());

    const qlonglong g = addGroup(QStringLiteral("G"));
    for (const char *n : {"Zander", "Äsche", "aal", "Barsch", "ärger", "Ober", "Öl", "Ufer", "übel"})
        db.Execute("INSERT INTO Person (GNr, Name) VALUES (?, ?)", {g, QString::fromUtf8(n)});
    // The NOCASEDE column matches ÄSCHE and ZANDER but not Asche: case is folded, the umlaut is
    // kept.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Person WHERE Name = ?", {QStringLiteral("ÄSCHE")}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Person WHERE Name = ?", {QStringLiteral("ZANDER")}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Person WHERE Name = ?", {QStringLiteral("Asche")}), 0);
    // With COLLATE BINARY the case must match exactly.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Person WHERE Name = ? COLLATE BINARY", {QStringLiteral("zander")}), 0);
    QStringList order;
    dao::Recordset rs = db.OpenRecordset("SELECT Name FROM Person ORDER BY Name");
    for (; !rs.Eof(); rs.MoveNext())
        order << rs("Name").Value().toString();
    // Umlauts sort with their base vowel: Öl follows Ober as ol follows ob, and übel comes before
    // Ufer as ubel comes before ufer.
    EXPECT_EQ(order, QString::fromUtf8("aal ärger Äsche Barsch Ober Öl übel Ufer Zander").split(' '));
}

// ---- dates -----------------------------------------------------------------------------------

TEST(OleDate, ConvertsLikeOle)
{
    struct Case
    {
        double ole;
        QDateTime when;
    };
    // Day 0 is 1899-12-30. Below zero the whole part counts back in days and the fraction still
    // counts forward in time: -1.25 is 1899-12-29 at 06:00, -2.75 is 1899-12-28 at 18:00.
    const Case cases[] = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {1.0, QDateTime(QDate(1899, 12, 31), QTime(0, 0))},
        {2.5, QDateTime(QDate(1900, 1, 1), QTime(12, 0))},
        {-1.0, QDateTime(QDate(1899, 12, 29), QTime(0, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {-2.75, QDateTime(QDate(1899, 12, 28), QTime(18, 0))},
        {36526.0, QDateTime(QDate(2000, 1, 1), QTime(0, 0))},
        {45352.75, QDateTime(QDate(2024, 3, 1), QTime(18, 0))},
        {2958465.0, QDateTime(QDate(9999, 12, 31), QTime(0, 0))},
        {-657434.0, QDateTime(QDate(100, 1, 1), QTime(0, 0))},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(dao::FromOleDate(c.ole), c.when) << c.ole;
        EXPECT_DOUBLE_EQ(dao::ToOleDate(c.when), c.ole) << c.ole;
        EXPECT_EQ(dao::OleDateToDate(c.ole), c.when.date()) << c.ole;
        // Only midnight cases are checked through the QDate overload, which carries no time.
        if (c.when.time() == QTime(0, 0)) {
            EXPECT_DOUBLE_EQ(dao::ToOleDate(c.when.date()), c.ole);
        }
    }
    // -0.5 is the same moment as 0.5; an almost whole value rounds to the millisecond.
    EXPECT_EQ(dao::FromOleDate(-0.5), dao::FromOleDate(0.5));
    // One day less a tenth of a nanosecond rounds to the next midnight.
    EXPECT_EQ(dao::FromOleDate(1.0 - 1e-10), QDateTime(QDate(1899, 12, 31), QTime(0, 0)));
    // 37230.5 seconds are 10 h 20 min 30.5 s, so the time is 10:20:30.500.
    EXPECT_EQ(dao::FromOleDate(45352.0 + 37230.5 / 86400.0).time(), QTime(10, 20, 30, 500));
    EXPECT_FALSE(dao::FromOleDate(std::nan("")).isValid());
    // 3.0e6 lies past 2958465, which is 9999-12-31, so there is no valid date.
    EXPECT_FALSE(dao::FromOleDate(3.0e6).isValid());
    EXPECT_DOUBLE_EQ(dao::ToOleDate(QDate()), dao::kNoDate);
}

// The data layer reads and writes date numbers by the program-wide table.
TEST(OleDate, AsTheProgramWideTableHasThem)
{
    // The cases come from datenumber_cases.h.
    for (const auto &c : oledate_cases::kCases) {
        // Seventeen digits show the double exactly enough to tell neighbouring numbers apart.
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.number);
        const QDateTime erwartet = c.date.isValid() ? QDateTime(c.date, c.time) : QDateTime();
        EXPECT_EQ(dao::FromOleDate(c.number), erwartet);
        EXPECT_EQ(dao::OleDateToDate(c.number), c.date);
        // A NaN in back marks a case with no value to convert back to.
        if (!std::isnan(c.back)) {
            EXPECT_DOUBLE_EQ(dao::ToOleDate(erwartet), c.back);
        }
    }
}

// ---- compaction ------------------------------------------------------------------------------

TEST_F(DaoTest, CompactionKeepsDataAndPassword)
{
    const qlonglong g = addGroup(QStringLiteral("Größe"), true);
    db.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
               "INSERT INTO Person (GNr, Name) SELECT ?, 'P' || i FROM n",
               {g});
    // Deleting the even keys removes 250 of the 500 rows and leaves free space for compaction to
    // reclaim.
    db.Execute("DELETE FROM Person WHERE PNr % 2 = 0");
    db.Close();

    const QString tmp = dir.filePath(QStringLiteral("temp/tvtmp.mdb"));
    // The temp folder does not exist yet, which gives 3044, and no copy is left.
    EXPECT_EQ(errorNumber([&] { dao::DBEngine::CompactDatabase(path, tmp, kConnect); }), 3044);
    EXPECT_FALSE(QFileInfo::exists(tmp));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("temp")));
    // A wrong password gives 3031 and writes no copy.
    EXPECT_EQ(errorNumber([&] { dao::DBEngine::CompactDatabase(path, tmp, QStringLiteral(";pwd=x")); }), 3031);
    EXPECT_FALSE(QFileInfo::exists(tmp));

    dao::DBEngine::CompactDatabase(path, tmp, kConnect);
    // The compacted copy is no larger than the original.
    EXPECT_LT(QFileInfo(tmp).size(), QFileInfo(path).size() + 1);
    EXPECT_EQ(errorNumber([&] { dao::DBEngine::CompactDatabase(path, tmp, kConnect); }), 3204);
    // Puts the compacted copy in place of the original, so the checks below read the copy under
    // the original's path.
    ASSERT_EQ(std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()), 0);

    EXPECT_EQ(errorNumber([&] { ws().OpenDatabase(path, false, false, QStringLiteral(";pwd=x")); }), 3031);
    db = ws().OpenDatabase(path, false, false, kConnect);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Person"), 250);
    // GRÖSSE does not match Größe while GRÖßE does, so the copy keeps the NOCASEDE rule and ß is
    // not folded to SS.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gruppe WHERE GName = ? AND Aktiv <> 0", {QStringLiteral("GRÖSSE")}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gruppe WHERE GName = ? AND Aktiv <> 0", {QStringLiteral("GRÖßE")}), 1);
    dao::Recordset rs = db.OpenRecordset("Person", dao::dbOpenTable);
    rs.AddNew();
    rs("GNr") = g;
    rs.Update();
    rs.MoveLast();
    // The highest remaining key is 499, so without the kept sequence the new row would get 500;
    // 501 shows the copy carried the AUTOINCREMENT counter over.
    EXPECT_EQ(rs("PNr").Value().toInt(), 501) << "numbers are not used again after compaction";
    EXPECT_TRUE(db.CheckIntegrity().isEmpty());

    // A damaged source is reported, and no copy is left.
    db.Close();
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        // Three blocks of 4096 bytes written over the middle of the file.
        f.write(QByteArray(4096 * 3, '\x7f'));
    }
    const int n = errorNumber([&] { dao::DBEngine::CompactDatabase(path, tmp, kConnect); });
    // Either 3056 or 3343 is accepted for the damaged source.
    EXPECT_TRUE(n == 3056 || n == 3343) << n;
    EXPECT_FALSE(QFileInfo::exists(tmp));
}

} // namespace

namespace {

TEST_F(DaoTest, NewAndCompactedDatabasesAreTheOwnersAlone)
{
    // Held until the test ends, so it covers the new database and every compacted copy below.
    const vbtest::OpenUmask umask;
    const QString neu = dir.filePath(QStringLiteral("neu.mdb"));
    dao::Database n = ws().CreateDatabase(neu, kConnect);
    n.Execute("CREATE TABLE T (Nr INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASEDE)");
    n.Execute("INSERT INTO T (Name) VALUES ('Äsche')");
    n.Close();
    // A newly created database gets mode 0600.
    EXPECT_EQ(vbtest::fileMode(neu), 0600);

    // The copy is private whatever the original's mode was.
    db.Close();
    for (int original : {0600, 0644}) {
        SCOPED_TRACE(original);
        // Sets the original's mode before each compaction; the copy must be 0600 both times and
        // the original must keep the mode it had.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode_t(original)), 0);
        const QString kopie = dir.filePath(QStringLiteral("kopie.mdb"));
        dao::DBEngine::CompactDatabase(path, kopie, kConnect);
        EXPECT_EQ(vbtest::fileMode(kopie), 0600);
        EXPECT_EQ(vbtest::fileMode(path), original);
        // Removing the copy lets the next round compact onto the same path, which would otherwise
        // give 3204.
        ASSERT_TRUE(QFile::remove(kopie));
    }
}

} // namespace
