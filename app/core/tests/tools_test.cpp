/*
 * Drives the compaction and repair menu actions of the main window end to end. Each test checks
 * the message box shown, the mouse pointer, the database file's bytes and mode, whether a copy is
 * left under temp, and whether the connection is open again. The Tools fixture creates the temp
 * folder, calls starte(), keeps the main window and clears the boxes recorded during start. A
 * scoped Dateien object installs itself as the file steps for its lifetime, so a test can inspect
 * state during the copy step or make the copy or replace step throw a vb::Error; a step without a
 * hook runs the base implementation.
 */
#include "core_fixture.h"

#include "core/Main.h"
#include "core/modStart.h"
#include "core/modTools.h"

#include "common/testing/file_mode.h"
#include "common/vberror.h"
#include "dao/dao.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include <sys/stat.h>

using namespace coretest;

namespace {

// Path of the temporary copy, relative to home.path(); the tests use it to check that no copy is
// left behind after an action, whether it succeeded or failed.
const QString Kopie = QStringLiteral("/temp/tvtmp.mdb");

// Returns the whole file for byte-for-byte comparisons. A file that cannot be opened gives an
// empty array, so the failure test asserts the original is non-empty before comparing against it.
QByteArray inhalt(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// File steps that run a check first and then fail, or do the real work.
class Dateien : public modTools::Dateien
{
public:
    // Installs this object as the active file steps and remembers the previous ones; the
    // destructor puts those back. Instances therefore nest like a stack and belong in block scope.
    Dateien() { vorher_ = modTools::setDateien(this); }
    ~Dateien() override { modTools::setDateien(vorher_); }

    // An empty hook means the step runs the real base implementation.
    std::function<void(const QString &, const QString &)> komprimiere;
    std::function<void(const QString &, const QString &)> ersetze;

    // Only the base step receives the connection argument; a hook sees just the source and target
    // paths.
    void Komprimiere(const QString &quelle, const QString &ziel, const QString &verbindung) override
    {
        if (komprimiere)
            komprimiere(quelle, ziel);
        else
            modTools::Dateien::Komprimiere(quelle, ziel, verbindung);
    }
    void Ersetze(const QString &kopie, const QString &datei) override
    {
        if (ersetze)
            ersetze(kopie, datei);
        else
            modTools::Dateien::Ersetze(kopie, datei);
    }

private:
    modTools::Dateien *vorher_;
};

class Tools : public CoreTest
{
protected:
    // The temp folder must exist before the program starts, because the copy is expected there.
    // Boxes shown during start-up are cleared so that each test counts only its own.
    void SetUp() override
    {
        CoreTest::SetUp();
        ASSERT_TRUE(QDir(home.path()).mkpath("temp"));
        starte();
        main = &forms::form<Main>();
        ASSERT_TRUE(gv().dbDaten.IsOpen());
        boxes.clear();
    }

    // Lists every Fisch row as "FNr|FName|Notiz" in FNr order, for example "1|Hecht|räuberisch".
    // Two lists can then be compared to show that an action kept every row and value.
    QStringList fische() const
    {
        QStringList zeilen;
        dao::Recordset rs =
            gv().dbDaten.OpenRecordset("SELECT FNr, FName, Notiz FROM Fisch ORDER BY FNr", dao::dbOpenDynaset);
        while (!rs.Eof()) {
            zeilen << rs(0).Value().toString() + "|" + rs(1).Value().toString() + "|" + rs(2).Value().toString();
            rs.MoveNext();
        }
        return zeilen;
    }
    // Reads the first column of the first row, so it is meant for single-row queries such as
    // COUNT(*).
    static long long anzahl(dao::Sql sql)
    {
        dao::Recordset rs = gv().dbDaten.OpenRecordset(sql, dao::dbOpenDynaset);
        return rs(0).Value().toLongLong();
    }

    // Points at the window from the fixture's SetUp; tests that rebuild the fixture without
    // calling SetUp reach the window through forms::form<Main>() instead.
    Main *main = nullptr;
};

} // namespace

TEST_F(Tools, CompactionKeepsEveryRowAndThePasswordAndShrinksAFileWithDeletedRows)
{
    // Inserts 3000 rows, each with a 200-character note (the hex of 100 zero bytes), and then
    // deletes all rows past FNr 40. This leaves many free pages, so a working compaction must
    // bring the file below a quarter of its size.
    gv().dbDaten.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                         "INSERT INTO Fisch (FName, Notiz) SELECT 'Art ' || i, hex(zeroblob(100)) FROM n");
    gv().dbDaten.Execute("DELETE FROM Fisch WHERE FNr > 40");
    gv().dbDaten.Execute("INSERT INTO Gewaesser (GName) VALUES ('Baggersee')");
    // The catch refers to fish 3, which survives the deletion, and to the waters row just
    // inserted.
    gv().dbDaten.Execute(
        "INSERT INTO Fang (FangJahr, FangMonat, FischNr, GNr, Anzahl, Gewicht) VALUES (2024, 7, 3, 1, 2, 900)");
    const QStringList vorher = fische();
    const qint64 groesse = QFileInfo(db()).size();

    main->mnuKomprimiere->trigger();

    ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
    EXPECT_EQ(boxes.last().text, QString("Komprimierung der Datenbank erfolgreich durchgeführt !"));
    EXPECT_EQ(boxes.last().title, QString("Torvana"));
    EXPECT_EQ(boxes.last().flags, forms::vbInformation);
    ASSERT_TRUE(gv().dbDaten.IsOpen());
    EXPECT_EQ(forms::mousePointer(), forms::vbDefault);
    EXPECT_LT(QFileInfo(db()).size(), groesse / 4);
    EXPECT_FALSE(QFileInfo::exists(home.path() + Kopie));
    EXPECT_EQ(fische(), vorher);
    EXPECT_EQ(anzahl("SELECT COUNT(*) AS Expr1000 FROM Fang"), 1);
    // The Benutzer and Katego counts come from the starter database, which this test leaves
    // unchanged.
    EXPECT_EQ(anzahl("SELECT COUNT(*) AS Expr1000 FROM Benutzer"), 1);
    EXPECT_EQ(anzahl("SELECT COUNT(*) AS Expr1000 FROM Katego"), 2);
    // Written to and opened again with the program's password only.
    gv().dbDaten.Execute("INSERT INTO Fisch (FName) VALUES ('Wels')");
    try {
        // A wrong password must throw vb::Error 3031; opening without an exception counts as a
        // failure.
        dao::DBEngine::Workspaces(0).OpenDatabase(db(), false, false, ";pwd=falsch");
        ADD_FAILURE() << "opened with a wrong password";
    } catch (const vb::Error &e) {
        EXPECT_EQ(e.number(), 3031);
    }
}

TEST_F(Tools, AFailedStepLeavesTheOriginalByteForByteAndNoCopyBehind)
{
    const QString komprimierenFehler =
        "ACHTUNG: Ein Fehler trat beim Komprimieren der Datenbank auf, die Komprimierung war nicht erfolgreich !";
    // Each case names itself for the trace and replaces the copy step, the replace step, or
    // neither (nullptr runs the real step). It also gives the error number expected in the box
    // title and the expected end of the box text.
    const struct Fall
    {
        const char *was;
        std::function<void(const QString &, const QString &)> komprimiere;
        std::function<void(const QString &, const QString &)> ersetze;
        int nummer;
        const char *grund; // the end of the box's description
    } faelle[] = {
        {"temp folder full while copying",
         [](const QString &, const QString &ziel) {
             // Writes a partial copy before throwing, so the test also shows that a half-written
             // copy is removed.
             QFile f(ziel);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray(1000, 'h'));
             throw vb::Error(3183, "Auf dem Datenträger ist nicht genügend Platz.");
         },
         nullptr, 3183, "Auf dem Datenträger ist nicht genügend Platz."},
        {"read-only temp folder",
         [](const QString &, const QString &ziel) {
             // The description starts with the absolute target path, which differs per run, so the
             // case compares only its tail.
             throw vb::Error(3044, "'" + ziel + "' ist kein zulässiger Pfad.");
         },
         nullptr, 3044, "/temp/tvtmp.mdb' ist kein zulässiger Pfad."},
        {"rename refused", nullptr,
         [](const QString &, const QString &) { throw vb::Error(3043, "Datenträger- oder Netzwerkfehler."); }, 3043,
         "Datenträger- oder Netzwerkfehler."},
    };
    // Two rows that every case must still find afterwards.
    gv().dbDaten.Execute("INSERT INTO Fisch (FName) VALUES ('Hecht'), ('Zander')");
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.was);
        boxes.clear();
        const QByteArray original = inhalt(db());
        ASSERT_FALSE(original.isEmpty());
        // Created anew in each iteration; its destruction at the end of the iteration restores the
        // previous file steps.
        Dateien dateien;
        bool geprueft = false;
        // Wraps the case's copy step so that every case first checks the state at copy time. It
        // then runs the case's hook or the real CompactDatabase with modStart::Verbindung.
        dateien.komprimiere = [&](const QString &quelle, const QString &ziel) {
            // While the copy is written, the database is closed and its file whole.
            EXPECT_FALSE(gv().dbDaten.IsOpen());
            EXPECT_EQ(inhalt(quelle), original);
            EXPECT_EQ(forms::mousePointer(), forms::vbHourglass);
            geprueft = true;
            if (fall.komprimiere)
                fall.komprimiere(quelle, ziel);
            else
                dao::DBEngine::CompactDatabase(quelle, ziel, modStart::Verbindung);
        };
        // A null hook here lets the base Ersetze run.
        dateien.ersetze = fall.ersetze;

        main->mnuKomprimiere->trigger();

        EXPECT_TRUE(geprueft);
        ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
        const QString text = boxes.last().text;
        // The box text is a fixed prefix, then "\n\rBeschreibung: ", then the error's description.
        EXPECT_TRUE(text.startsWith(komprimierenFehler + "\n\rBeschreibung: ")) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(fall.grund))) << text.toStdString();
        EXPECT_EQ(boxes.last().title, "Runtime - Error: " + QString::number(fall.nummer));
        EXPECT_EQ(boxes.last().flags, forms::vbInformation);
        // After a failure at either step, the original file must be byte-for-byte what it was
        // before the action.
        EXPECT_EQ(inhalt(db()), original);
        EXPECT_FALSE(QFileInfo::exists(home.path() + Kopie));
        EXPECT_EQ(forms::mousePointer(), forms::vbDefault);
        ASSERT_TRUE(gv().dbDaten.IsOpen());
        EXPECT_EQ(fische().size(), 2);
        EXPECT_TRUE(forms::isLoaded<Main>());
    }
}

TEST_F(Tools, ADamagedDatabaseEndsTheProgramWithItsFileUntouched)
{
    // The loop runs once for each menu entry. A damaged database unloads the main window, so each
    // pass rebuilds the fixture and gets a fresh database and window.
    for (bool reparatur : {false, true}) {
        SCOPED_TRACE(reparatur);
        TearDown();
        SetUp();
        const QByteArray original = inhalt(db());
        Dateien dateien;
        // Error 3056 is the case that leads to a critical box and ends the program, unlike the
        // errors in the failure test.
        dateien.komprimiere = [](const QString &, const QString &) {
            throw vb::Error(3056, "Die Datenbank ist beschädigt und kann nicht komprimiert werden.");
        };
        (reparatur ? main->mnuRepariere : main->mnuKomprimiere)->trigger();
        ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
        EXPECT_EQ(
            boxes.last().text,
            reparatur
                ? QString("ACHTUNG: Datenbank konnte nicht erfolgreich repariert werden ! Torvana beendet sich jetzt !")
                : QString(
                      "ACHTUNG: Datenbank konnte nicht erfolgreich komprimiert werden ! Torvana beendet sich jetzt !"));
        EXPECT_EQ(boxes.last().title, QString("Runtime - Error: 3056"));
        EXPECT_EQ(boxes.last().flags, forms::vbCritical);
        EXPECT_FALSE(forms::isLoaded<Main>());
        EXPECT_EQ(forms::mousePointer(), forms::vbDefault);
        EXPECT_EQ(inhalt(db()), original);
    }
}

TEST_F(Tools, TheRepairFromTheMenuRebuildsTheFileAndACopyLeftBeforeDoesNotStandInTheWay)
{
    gv().dbDaten.Execute("INSERT INTO Fisch (FName, Notiz) VALUES ('Hecht', 'räuberisch')");
    // Leaves a half-written file where the copy goes, which the repair must overwrite and then
    // remove.
    QFile rest(home.path() + Kopie);
    ASSERT_TRUE(rest.open(QIODevice::WriteOnly));
    rest.write("halb geschrieben");
    rest.close();

    main->mnuRepariere->trigger();

    ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
    EXPECT_EQ(boxes.last().text, QString("Datenbank wurde erfolgreich repariert !"));
    EXPECT_EQ(boxes.last().title, QString("Torvana"));
    ASSERT_TRUE(gv().dbDaten.IsOpen());
    // A single row with FNr 1 shows that the starter Fisch table is empty and that the umlaut in
    // the note survives the rebuild.
    EXPECT_EQ(fische(), QStringList({"1|Hecht|räuberisch"}));
    EXPECT_FALSE(QFileInfo::exists(home.path() + Kopie));
    // An empty integrity result means the rebuilt file has no problems.
    EXPECT_TRUE(gv().dbDaten.CheckIntegrity().isEmpty());
}

TEST_F(Tools, TheStarterDatabaseAndTheFileThatCompactionAndRepairLeaveAreTheOwnersAlone)
{
    // The starter database itself must be readable and writable by its owner only.
    EXPECT_EQ(vbtest::fileMode(db()), 0600);
    const vbtest::OpenUmask umask;
    for (QAction *menue : {main->mnuKomprimiere, main->mnuRepariere}) {
        SCOPED_TRACE(menue->text().toStdString());
        boxes.clear();
        menue->trigger();
        ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
        EXPECT_EQ(boxes.last().flags, forms::vbInformation) << texte(boxes);
        ASSERT_TRUE(gv().dbDaten.IsOpen());
        EXPECT_EQ(vbtest::fileMode(db()), 0600);
        // Its journal too, while the program writes.
        gv().wsDaten->BeginTrans();
        gv().dbDaten.Execute("INSERT INTO Fisch (FName) VALUES ('Wels')");
        // The journal mode is read while the transaction is open. A result of -1 is accepted as
        // well as 0600.
        const int journal = vbtest::fileMode(db() + "-journal");
        gv().wsDaten->CommitTrans();
        EXPECT_TRUE(journal == -1 || journal == 0600) << journal;
    }
}

// A database or folder its owner made read-only (an archived copy) is neither compacted nor
// repaired: the box names it, and the file stays as it was, with its mode.
TEST_F(Tools, ADatabaseThatCannotBeWrittenIsNeitherCompactedNorRepaired)
{
    // Each case sets the file and folder modes with chmod and gives the expected description; a
    // read-only file keeps its folder writable, and the other way round.
    const struct
    {
        const char *was;
        int datei, ordner;
        QString grund;
    } faelle[] = {
        {"database read-only", 0400, 0700, "Die Datenbank " + db() + " ist schreibgeschützt."},
        {"folder read-only", 0600, 0500, "Der Ordner " + home.path() + " der Datenbank ist schreibgeschützt."},
    };
    const struct
    {
        QAction *menue;
        QString text;
    } wege[] = {
        {main->mnuKomprimiere,
         "ACHTUNG: Ein Fehler trat beim Komprimieren der Datenbank auf, die Komprimierung war nicht erfolgreich !"},
        {main->mnuRepariere,
         "ACHTUNG: Ein Fehler trat beim Reparieren der Datenbank auf, die Reparatur war nicht erfolgreich !"},
    };
    gv().dbDaten.Execute("INSERT INTO Fisch (FName) VALUES ('Hecht')");
    const QByteArray original = inhalt(db());
    for (const auto &fall : faelle) {
        for (const auto &weg : wege) {
            SCOPED_TRACE(std::string(fall.was) + ", " + weg.menue->text().toStdString());
            // Both modes are applied before each trigger, because the previous iteration reset the
            // folder.
            ASSERT_EQ(::chmod(QFile::encodeName(db()).constData(), mode_t(fall.datei)), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), mode_t(fall.ordner)), 0);
            boxes.clear();
            weg.menue->trigger();
            // The folder goes back to 0700 right after the action, so the following checks and the
            // fixture's cleanup can work. The file keeps its mode so the next check can compare
            // it.
            ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), 0700), 0);
            ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
            EXPECT_EQ(boxes.last().text, weg.text + "\n\rBeschreibung: " + fall.grund);
            // Both cases and both menu entries report error 3027.
            EXPECT_EQ(boxes.last().title, QString("Runtime - Error: 3027"));
            EXPECT_EQ(vbtest::fileMode(db()), fall.datei);
            EXPECT_EQ(inhalt(db()), original);
            EXPECT_FALSE(QFileInfo::exists(home.path() + Kopie));
            EXPECT_TRUE(gv().dbDaten.IsOpen());
        }
    }
    // Gives the file its owner write access again before the fixture cleans up.
    ASSERT_EQ(::chmod(QFile::encodeName(db()).constData(), 0600), 0);
}

TEST_F(Tools, AtStartARepairOfAFileThatIsNoDatabaseReportsAndEndsLeavingTheFile)
{
    // Only the base setup runs, without starting the program, so the database file can be replaced
    // with 8192 bytes of 'x' before start.
    TearDown();
    CoreTest::SetUp();
    ASSERT_TRUE(QDir(home.path()).mkpath("temp"));
    {
        QFile f(db());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    const QByteArray original = inhalt(db());
    boxes.clear();
    // Answers Yes to the repair question shown at start.
    boxes.answer(forms::vbYes);
    starte();

    EXPECT_FALSE(forms::isLoaded<Main>());
    // Three boxes in order: the repair question, the repair failure with error 3343, and the
    // critical box that ends the program.
    ASSERT_EQ(boxes.count(), 3u) << texte(boxes);
    EXPECT_EQ(
        boxes.boxes()[0].text,
        QString(
            "ACHTUNG: Datenbank konnte nicht geöffnet werden. Soll Torvana versuchen die Datenbank zu reparieren?"));
    EXPECT_TRUE(boxes.boxes()[1].text.startsWith(
        "ACHTUNG: Ein Fehler trat beim Reparieren der Datenbank auf, die Reparatur war nicht erfolgreich !\n\r"
        "Beschreibung: Unerkanntes Datenbankformat"))
        << boxes.boxes()[1].text.toStdString();
    EXPECT_EQ(boxes.boxes()[1].title, QString("Runtime - Error: 3343"));
    EXPECT_TRUE(boxes.boxes()[2].text.startsWith(
        "ACHTUNG: Datenbank konnte nicht wieder geöffnet werden ! Torvana beendet sich jetzt !\n\rBeschreibung: "));
    EXPECT_EQ(boxes.boxes()[2].flags, forms::vbCritical);
    EXPECT_EQ(inhalt(db()), original);
    EXPECT_FALSE(QFileInfo::exists(home.path() + Kopie));
    EXPECT_FALSE(gv().dbDaten.IsOpen());
}

TEST_F(Tools, AMissingTempFolderIsMadeTheOwnersAloneAndTheCompactionGoesOn)
{
    const vbtest::OpenUmask umask;
    gv().dbDaten.Execute("INSERT INTO Fisch (FName) VALUES ('Hecht')");
    // With the temp folder gone, the compaction must create it with mode 0700 and still succeed.
    ASSERT_TRUE(QDir(home.path() + "/temp").removeRecursively());
    main->mnuKomprimiere->trigger();
    ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
    EXPECT_EQ(boxes.last().text, QString("Komprimierung der Datenbank erfolgreich durchgeführt !"));
    EXPECT_EQ(vbtest::fileMode(home.path() + "/temp"), 0700);
    EXPECT_FALSE(QFileInfo::exists(home.path() + Kopie));
    ASSERT_TRUE(gv().dbDaten.IsOpen());
    EXPECT_EQ(fische().size(), 1);
}

TEST_F(Tools, ATempFolderThatCannotBeMadeIsNamedInTheBoxAndNothingIsTouched)
{
    // A regular file named temp blocks creating the folder, so the box must name the folder and
    // the database must stay as it was.
    ASSERT_TRUE(QDir(home.path() + "/temp").removeRecursively());
    {
        QFile f(home.path() + "/temp");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QByteArray original = inhalt(db());
    main->mnuKomprimiere->trigger();
    ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
    EXPECT_EQ(boxes.last().text,
              "ACHTUNG: Ein Fehler trat beim Komprimieren der Datenbank auf, die Komprimierung war nicht erfolgreich "
              "!\n\rBeschreibung: Der Ordner " +
                  home.path() + "/temp fehlt und kann nicht angelegt werden (eine Datei trägt seinen Namen).");
    EXPECT_EQ(boxes.last().title, QString("Runtime - Error: 3044"));
    EXPECT_EQ(inhalt(db()), original);
    EXPECT_TRUE(gv().dbDaten.IsOpen());
}

// temp/ on another file system than the database: no rename reaches across, so the copy is
// copied beside the database and renamed there.
TEST_F(Tools, ACopyOnAnotherFileSystemReplacesTheDatabaseWholeWithItsMode)
{
    QTemporaryDir anderswo(QStringLiteral("/dev/shm/torvana-temp-XXXXXX"));
    struct stat hier
    {
    }, dort{};
    // The test is skipped when no temporary folder can be made under /dev/shm, or when that folder
    // is on the same device as home.
    if (!anderswo.isValid() || ::stat(QFile::encodeName(home.path()).constData(), &hier) != 0 ||
        ::stat(QFile::encodeName(anderswo.path()).constData(), &dort) != 0 || hier.st_dev == dort.st_dev)
        GTEST_SKIP() << "no second file system at hand";
    ASSERT_TRUE(QDir(home.path() + "/temp").removeRecursively());
    // temp becomes a link to the other file system, so the copy is written there.
    ASSERT_TRUE(QFile::link(anderswo.path(), home.path() + "/temp"));
    const vbtest::OpenUmask umask;
    gv().dbDaten.Execute("INSERT INTO Fisch (FName) VALUES ('Hecht'), ('Zander')");
    // Deleting a row leaves free space for the compaction to reclaim.
    gv().dbDaten.Execute("DELETE FROM Fisch WHERE FName = 'Zander'");
    const QStringList vorher = fische();

    main->mnuKomprimiere->trigger();

    ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
    EXPECT_EQ(boxes.last().text, QString("Komprimierung der Datenbank erfolgreich durchgeführt !"));
    ASSERT_TRUE(gv().dbDaten.IsOpen());
    EXPECT_EQ(fische(), vorher);
    EXPECT_TRUE(gv().dbDaten.CheckIntegrity().isEmpty());
    EXPECT_EQ(vbtest::fileMode(db()), 0600);
    // The other file system must be left empty after the action.
    EXPECT_TRUE(QDir(anderswo.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Apart from the journal, only the database itself may lie beside it, with no intermediate
    // copy left over.
    QStringList neben = QDir(home.path()).entryList(QStringList{"tv01.mdb*"}, QDir::Files | QDir::Hidden);
    neben.removeAll("tv01.mdb-journal");
    EXPECT_EQ(neben, QStringList{"tv01.mdb"});
}

// A database file that is a link: the file it names is compacted in its own folder, also on
// another file system, and the link stays a link to it.
TEST_F(Tools, ALinkedDatabaseIsCompactedWhereItLiesAndTheLinkStays)
{
    QTemporaryDir hierDraussen;
    QTemporaryDir aufAnderem(QStringLiteral("/dev/shm/torvana-db-XXXXXX"));
    struct Fall
    {
        const char *name;
        const QTemporaryDir *ordner;
    } faelle[] = {{"a folder outside the program folder", &hierDraussen},
                  {"a folder on another file system", &aufAnderem}};
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // A folder that could not be created skips its case without a failure.
        if (!f.ordner->isValid())
            continue;
        // A fresh fixture without start, so the database can be moved out and replaced by a link
        // before the program opens it.
        TearDown();
        CoreTest::SetUp();
        ASSERT_TRUE(QDir(home.path()).mkpath("temp"));
        const QString echt = f.ordner->filePath("verein.mdb");
        ASSERT_TRUE(QFile::rename(db(), echt));
        ASSERT_TRUE(QFile::link(echt, db()));
        starte();
        ASSERT_TRUE(gv().dbDaten.IsOpen());
        boxes.clear();
        gv().dbDaten.Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                             "INSERT INTO Fisch (FName, Notiz) SELECT 'Art ' || i, hex(zeroblob(100)) FROM n");
        gv().dbDaten.Execute("DELETE FROM Fisch WHERE FNr > 2");
        const QStringList vorher = fische();
        const qint64 groesse = QFileInfo(echt).size();

        // The window is looked up again, because the main member still points at the window from
        // the first SetUp.
        forms::form<Main>().mnuKomprimiere->trigger();

        ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
        EXPECT_EQ(boxes.last().text, QString("Komprimierung der Datenbank erfolgreich durchgeführt !"));
        ASSERT_TRUE(gv().dbDaten.IsOpen());
        EXPECT_EQ(fische(), vorher);
        EXPECT_TRUE(QFileInfo(db()).isSymLink());
        EXPECT_EQ(QFileInfo(db()).symLinkTarget(), echt);
        EXPECT_LT(QFileInfo(echt).size(), groesse / 4);
        EXPECT_EQ(vbtest::fileMode(echt), 0600);
        // The target folder must hold only the compacted file, with no copy or journal left beside
        // it.
        EXPECT_EQ(QDir(f.ordner->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{"verein.mdb"});
        EXPECT_FALSE(QFileInfo::exists(home.path() + Kopie));
    }
}
