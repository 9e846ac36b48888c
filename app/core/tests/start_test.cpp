/*
 * Tests the program start that forms::form<Main>() runs: opening the database file, the boxes for
 * a missing file, a wrong password, a damaged file or one locked by another connection, the repair
 * offer, creation of the navigation bar, and the order of closing on exit. The Start fixture lays
 * out no database; each test writes its own file at dbPfad() and sets the startschritte hooks it
 * needs. The login hook only counts, so a test sees whether the start reached the login. TearDown
 * closes a database left open and resets all start hooks, so no test inherits another's repair or
 * loader.
 */
#include "core/Main.h"
#include "core/modGVar.h"
#include "core/modStart.h"
#include "core/plugins.h"
#include "core/testing/program_fixture.h"

#include "com/activation.h"
#include "common/testing/file_rights.h"
#include "dao/dao.h"
#include "forms/form.h"
#include "forms/services.h"
#include "forms/statusbar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Connect string the program's database is created with; a file created with any other string
// takes the wrong-password road.
const QString Passwort = ";pwd=tq-3917-kfb";

// The database is closed at once, so the start opens the file itself.
void legeDatenbankAn(const QString &path, const QString &connect)
{
    dao::Database db = dao::DBEngine::Workspaces(0).CreateDatabase(path, connect);
    db.Close();
}

// WriteOnly truncates, so the file ends up as exactly 4096 'x' bytes with no database structure
// left.
void beschaedige(const QString &path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
}

// A window of the program that notes whether the database was still open when it unloaded.
bool dbOffenBeimEntladen = true;
// Its unload writes into the global dbOffenBeimEntladen, which the exit test resets before each
// exit.
class Fenster : public forms::Form
{
protected:
    void Form_Unload(bool &) override { dbOffenBeimEntladen = gv().dbDaten.IsOpen(); }
};

// Each test lays out its own database file.
class Start : public apptest::ProgramTest
{
protected:
    // Datenbank::Keine: the base fixture lays out no database file.
    Start() : ProgramTest(Datenbank::Keine) {}
    void SetUp() override
    {
        ProgramTest::SetUp();
        // If the base SetUp failed fatally, the hook is left alone.
        if (HasFatalFailure())
            return;
        // Replaces the login with a counter, so reaching it is visible without showing a window.
        core::einstiege().startschritte.zeigeLogin = [this] { ++logins; };
    }
    void TearDown() override
    {
        if (gv().dbDaten.IsOpen())
            gv().dbDaten.Close();
        // Default-constructs every start step, clearing hooks such as RepariereDatenbank and
        // loadButtnBar that tests set.
        core::einstiege().startschritte = {};
        ProgramTest::TearDown();
    }
    QString db() const { return dbPfad(); }

    int logins = 0;
};

} // namespace

TEST_F(Start, OpensTheDatabaseSizesTheWindowAndHandsOverToTheLogin)
{
    legeDatenbankAn(db(), Passwort);
    Main &main = forms::form<Main>();
    ASSERT_TRUE(forms::isLoaded<Main>());
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(gv().dbDaten.IsOpen());
    // The start hands over to the login and leaves the main window hidden.
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(main.windowTitle(), QString("Torvana"));
    EXPECT_EQ(main.height(), 575); // 8625 twips
    // The bar is no longer fixed at 7695 twips: laid out, it takes the room between menu and
    // status bar, at least its start height.
    main.show();
    // Lets the pending layout run, so the heights read next are final.
    QApplication::processEvents();
    EXPECT_GE(main.ButtnBar->height(), 513);
    // The bar's bottom edge, mapped into the main window, lies exactly on the status bar's top,
    // leaving no gap.
    EXPECT_EQ(main.ButtnBar->mapTo(&main, QPoint(0, main.ButtnBar->height())).y(), main.StatusBar1->geometry().top());
    main.hide();
    EXPECT_EQ(main.StatusBar1->panelCount(), 8);
    EXPECT_EQ(main.mnuDatei->title(), QString("&Datei"));
    EXPECT_EQ(main.mnuBeenden->text(), QString("&Beenden"));
}

TEST_F(Start, AMissingFileOrAWrongPasswordEndsTheProgramWithItsBox)
{
    const struct
    {
        bool anlegen;
        const char *text;
        const char *caption;
    } roads[] = {
        {false,
         "ACHTUNG: Datenbank nicht gefunden ! Bitte stellen Sie sicher das sich die Datenbank im \n\r"
         "im Root - Verzeichnis von Torvana befindet (z.B: C:\\...\\Torvana\\tv01.mdb) ! Torvana beendet sich jetzt !",
         "Runtime - Error: 3024"},
        {true, "ACHTUNG: Datenbank - Passwort nicht korrekt ! Torvana beendet sich jetzt !", "Torvana"},
    };
    for (const auto &road : roads) {
        // The file is removed each time; only the second case recreates it, with a different
        // connect string.
        QFile::remove(db());
        if (road.anlegen)
            legeDatenbankAn(db(), ";pwd=anderes-Wort");
        boxes.clear();
        forms::form<Main>();
        // form<Main>() returns, but the start has unloaded Main again.
        EXPECT_FALSE(forms::isLoaded<Main>()) << road.caption;
        ASSERT_EQ(boxes.count(), 1u) << road.caption;
        EXPECT_EQ(boxes.last().text, QString(road.text));
        EXPECT_EQ(boxes.last().title, QString(road.caption));
        EXPECT_EQ(boxes.last().flags, forms::vbCritical);
        EXPECT_EQ(logins, 0);
        // Clears the forms before the next case.
        forms::unloadAll();
    }
}

TEST_F(Start, ADamagedFileOffersTheRepairAndNoEndsTheProgram)
{
    beschaedige(db());
    bool repariert = false;
    core::einstiege().startschritte.RepariereDatenbank = [&] { repariert = true; };
    // Answers No to the repair question, so the repair hook must not run.
    boxes.answer(forms::vbNo);
    forms::form<Main>();
    EXPECT_FALSE(forms::isLoaded<Main>());
    EXPECT_FALSE(repariert);
    // Two boxes: the repair question and the end message.
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(
        boxes.boxes()[0].text,
        QString(
            "ACHTUNG: Datenbank konnte nicht geöffnet werden. Soll Torvana versuchen die Datenbank zu reparieren?"));
    EXPECT_EQ(boxes.boxes()[0].flags, forms::vbYesNo);
    EXPECT_EQ(boxes.boxes()[0].title, QString("Torvana"));
    EXPECT_EQ(boxes.last().text, QString("Torvana beendet sich jetzt !"));
    EXPECT_EQ(boxes.last().flags, forms::vbCritical);
    EXPECT_EQ(boxes.boxes()[0].answer, forms::vbNo);
}

TEST_F(Start, AfterARepairTheStartBeginsAgainOrEndsWhenTheFileIsStillBad)
{
    // The repair makes the file sound: the start goes on to the login.
    beschaedige(db());
    core::einstiege().startschritte.RepariereDatenbank = [&] {
        QFile::remove(db());
        legeDatenbankAn(db(), Passwort);
    };
    boxes.answer(forms::vbYes);
    forms::form<Main>();
    EXPECT_TRUE(forms::isLoaded<Main>());
    EXPECT_TRUE(gv().dbDaten.IsOpen());
    EXPECT_EQ(logins, 1);
    // Only the repair question was shown; nothing follows a repair that works.
    EXPECT_EQ(boxes.count(), 1u);
    gv().dbDaten.Close();
    forms::unloadAll();

    // The repair could not help: no second question, the program ends with its message.
    beschaedige(db());
    // This repair changes nothing, so the file is still damaged when the start opens it again.
    core::einstiege().startschritte.RepariereDatenbank = [] {};
    boxes.clear();
    boxes.answer(forms::vbYes);
    forms::form<Main>();
    EXPECT_FALSE(forms::isLoaded<Main>());
    // The question plus the end message: no second repair offer after a failed one.
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last().text, QString("Torvana beendet sich jetzt !"));
    // Still 1, from the successful start in the first half.
    EXPECT_EQ(logins, 1);
}

TEST_F(Start, ExitClosesTheDatabaseBeforeTheWindowsUnload)
{
    legeDatenbankAn(db(), Passwort);
    // Exits once through the menu and once through the window's close box.
    for (bool closeBox : {false, true}) {
        Main &main = forms::form<Main>();
        forms::form<Fenster>();
        // Set to true so that a false left from the previous loop cannot pass.
        dbOffenBeimEntladen = true;
        if (closeBox)
            main.close();
        else
            main.mnuBeenden_Click();
        // False means the database was already closed when Fenster unloaded.
        EXPECT_FALSE(dbOffenBeimEntladen) << closeBox;
        EXPECT_FALSE(forms::isLoaded<Fenster>());
        EXPECT_FALSE(forms::isLoaded<Main>());
        EXPECT_FALSE(gv().dbDaten.IsOpen());
        forms::unloadAll();
    }
}

// The navigation bar cannot be created: the registry is missing, empty, damaged or cannot be read
// (a folder or a named pipe in its place, no right to read it), or the library it names cannot be
// loaded. The user learns which control, what is wrong and how to register it, the program ends
// cleanly (no login, the database closed), and the message goes to stderr too.
TEST_F(Start, AControlThatCannotBeCreatedIsNamedAndEndsTheProgram)
{
    legeDatenbankAn(db(), Passwort);
    // Uses the real loader, so the control really is created from the registry.
    core::einstiege().startschritte.loadButtnBar = modStart::loadButtnBar;
    // Saved and put back at the end of the test.
    const QByteArray registrierung = qgetenv("TORVANA_REGISTRY");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString datei = dir.filePath("registry");
    // A file with the library's name but text inside, so it cannot be loaded as a library.
    const QString bibliothek = dir.filePath("libLzNavrail.so");
    // Registry entry pointing the LzNavrailBar CLSID at that file.
    const QString schluessel = "[HKEY_CLASSES_ROOT\\CLSID\\" + com::guidToString(CLSID_LzNavrailBar) +
                               "\\InprocServer32]\n@=\"" + bibliothek + "\"\n";
    const struct
    {
        const char *name;
        QByteArray inhalt; // of the registry file; null: no file
        const char *grund;
        const char *ausweg = nullptr; // more than registering the library again
    } faelle[] = {
        {"keine Registrierung", QByteArray(), "nicht eingetragen"},
        {"leere Registrierung", "", "nicht eingetragen"},
        {"beschädigte Registrierung", "[HKEY_CLASSES_ROOT\\CLSID\n@=kaputt\n", "ist beschädigt",
         "regsvr legt die beschädigte Datei als %1.beschaedigt beiseite und beginnt eine neue Registrierung"},
        {"Bibliothek nicht ladbar", schluessel.toUtf8(), "kann nicht geladen werden"},
        {"Ordner statt Registrierung", QByteArray(),
         "Die Komponentenregistrierung %1 ist ein Ordner; an dieser Stelle "
         "muss eine Datei liegen. Bitte benennen Sie den Ordner um"},
        {"Pipe statt Registrierung", QByteArray(),
         "Die Komponentenregistrierung %1 ist eine benannte Pipe; an dieser "
         "Stelle muss eine Datei liegen. Bitte benennen Sie die Pipe um"},
        {"Registrierung ohne Leserecht", schluessel.toUtf8(),
         "Die Komponentenregistrierung %1 kann nicht gelesen werden: Ihr Benutzer hat keine Leserechte darauf. Bitte "
         "geben Sie Ihrem Benutzer Lese- und Schreibrechte auf die Datei und ihren Ordner"},
    };
    {
        QFile lib(bibliothek);
        ASSERT_TRUE(lib.open(QIODevice::WriteOnly));
        lib.write("keine Bibliothek\n");
    }
    qputenv("TORVANA_REGISTRY", QFile::encodeName(datei));
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Whatever the previous case left in the registry's place, file or folder, goes first.
        QFile::remove(datei);
        QDir(datei).removeRecursively();
        const QString grund = QString::fromUtf8(fall.grund);
        // Not to be read: the user mends it before regsvr can register anything.
        const bool unlesbar =
            !grund.contains("nicht eingetragen") && !grund.contains("beschädigt") && !grund.contains("nicht geladen");
        if (grund.contains("ist ein Ordner")) {
            ASSERT_TRUE(QDir().mkpath(datei));
        }
        if (grund.contains("Pipe")) {
            // Puts a named pipe, mode 0600, in the registry's place.
            ASSERT_EQ(::mkfifo(QFile::encodeName(datei).constData(), 0600), 0);
        }
        // A null inhalt writes nothing; the empty one writes a zero-byte file. So "keine
        // Registrierung" has no file and "leere Registrierung" has an empty one.
        if (!fall.inhalt.isNull()) {
            QFile f(datei);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(fall.inhalt);
        }
        if (grund.contains("Leserechte")) {
            // Takes every right away from the file.
            ASSERT_TRUE(QFile::setPermissions(datei, {}));
        }
        boxes.clear();
        // The message must reach stderr as well; it is captured only around the start.
        testing::internal::CaptureStderr();
        {
            const vbtest::FileRightsApply alsBenutzer;
            forms::form<Main>();
        }
        const std::string stderrText = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(forms::isLoaded<Main>());
        EXPECT_EQ(logins, 0);
        EXPECT_FALSE(gv().dbDaten.IsOpen());
        ASSERT_EQ(boxes.count(), 1u);
        const QString text = boxes.last().text;
        EXPECT_EQ(boxes.last().flags, forms::vbCritical);
        EXPECT_EQ(boxes.last().title, QString("Torvana"));
        EXPECT_TRUE(text.startsWith(
            "ACHTUNG: Das Steuerelement LzNavrailBar (Navigationsleiste) konnte nicht erstellt werden !"))
            << text.toStdString();
        // arg fills %1 with the registry path; reasons without %1 come through unchanged.
        EXPECT_TRUE(text.contains(grund.arg(datei))) << text.toStdString();
        if (unlesbar) {
            // An unreadable registry must not be called damaged, nor shown with a raw "denied".
            EXPECT_FALSE(text.contains("beschädigt") || text.contains("denied")) << text.toStdString();
            EXPECT_TRUE(text.contains(
                "Sobald die Komponentenregistrierung gelesen werden kann, registrieren Sie die Bibliothek "
                "libLzNavrail.so, wie es der Startbefehl von Torvana tut:"))
                << text.toStdString();
        }
        if (fall.ausweg) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(fall.ausweg).arg(datei))) << text.toStdString();
        }
        // The way out names regsvr and the library by path.
        EXPECT_TRUE(text.contains("/regsvr ") && text.contains("/libLzNavrail.so")) << text.toStdString();
        EXPECT_TRUE(text.endsWith("Torvana beendet sich jetzt !")) << text.toStdString();
        // The control's name must also appear on stderr.
        EXPECT_NE(stderrText.find("LzNavrailBar"), std::string::npos) << stderrText;
        forms::unloadAll();
    }
    QFile::remove(datei);
    qputenv("TORVANA_REGISTRY", registrierung);
}

// Another program holds the database locked: it is in use, not damaged. The start says so once
// and ends; no repair is offered. Once the other program lets go, the start goes on as usual.
TEST_F(Start, ADatabaseInUseByAnotherProgramIsNotOfferedForRepair)
{
    legeDatenbankAn(db(), Passwort);
    bool repariert = false;
    core::einstiege().startschritte.RepariereDatenbank = [&] { repariert = true; };
    // A second connection to the same file, opened before the start.
    dao::Database andere = dao::DBEngine::Workspaces(0).OpenDatabase(db(), true, false, Passwort);
    andere.Execute("CREATE TABLE Sperre (Nr INTEGER)"); // holds the file from now on

    forms::form<Main>();
    EXPECT_FALSE(forms::isLoaded<Main>());
    EXPECT_FALSE(repariert);
    EXPECT_EQ(logins, 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(boxes.last().text.startsWith("ACHTUNG: Die Datenbank wird von einem anderen Programm verwendet !"))
        << boxes.last().text.toStdString();
    EXPECT_EQ(boxes.last().flags, forms::vbCritical);
    // The title carries error 3045, not the damaged-file road.
    EXPECT_EQ(boxes.last().title, QString("Runtime - Error: 3045"));
    forms::unloadAll();

    // Once the other connection closes, the same start reaches the login with no box.
    andere.Close();
    boxes.clear();
    forms::form<Main>();
    EXPECT_TRUE(forms::isLoaded<Main>());
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(boxes.count(), 0u);
}
