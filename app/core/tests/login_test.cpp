/*
 * Drives the login window end to end through the CoreTest fixture and checks what each outcome
 * leaves behind. These outcomes include the main window with its status bar, the loaded lists, the
 * navigation items the group's rights allow, and the message boxes recorded in boxes. Wrong or
 * empty input, cancelling, a damaged species table, and a year change that is declined or cannot
 * be written are each followed to the form and database state they leave. Looping tests call
 * TearDown and then SetUp between cases, so each case starts from a fresh fixture.
 */
#include "core_fixture.h"

#include "core/Eroef.h"
#include "core/Login.h"
#include "core/Main.h"
#include "core/modStart.h"
#include "core/plugins.h"

#include "common/testing/file_limit.h"
#include "dao/testing/damaged_page.h"
#include "forms/listgrid.h"
#include "forms/statusbar.h"
#include "testsupport/today.h"

#include <QAction>
#include <QDate>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>

using namespace coretest;

namespace {

class LoginTest : public CoreTest
{};

// The text each refused login must show.
const QString Fehlschlag = QStringLiteral("Anmeldung fehlgeschlagen, bitte versuchen Sie es erneut!");

} // namespace

TEST_F(LoginTest, ACorrectLoginShowsTheMainWindowWithUserYearAndLists)
{
    // Registered before start, so the window opened for the first navigation item is this one and
    // its visibility can be checked.
    Attrappe &fangbuch = attrappe(QStringLiteral("Fangbuch"));
    starte();
    Main &main = forms::form<Main>();
    // Starting loads Main hidden and shows Login; Main only appears after a correct login.
    ASSERT_TRUE(forms::isLoaded<Login>());
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(forms::form<Login>().windowTitle(), QString("Torvana - ANMELDUNG -"));

    meldeAn();
    EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(forms::isLoaded<Login>());
    EXPECT_FALSE(forms::isLoaded<Eroef>());
    // Panel 4 holds the logged-in user and panel 8 the current year.
    EXPECT_EQ(main.StatusBar1->panelText(4), QString("Verwalter"));
    EXPECT_EQ(main.StatusBar1->panelText(8), QString::number(testsupport::Heute.year()));
    EXPECT_EQ(gv().intJahr, testsupport::Heute.year());
    EXPECT_EQ(gv().intMonat, testsupport::Heute.month());
    EXPECT_FALSE(gv().blnStartLaden);
    // The lists are loaded: the two member categories with their suffix.
    forms::ListGrid &katego = *kategoListe;
    ASSERT_EQ(katego.rowCount(), 2);
    EXPECT_EQ(katego.text(0, 1), QString("Mitglieder (aktiv) -> Systemkategorie <-"));

    ASSERT_TRUE(navrailVorhanden()) << "navigation bar library not registered";
    EXPECT_EQ(aktKey(), QString("Fangbuch"));
    EXPECT_TRUE(fangbuch.isVisible());
}

TEST_F(LoginTest, AWrongLoginShowsTheBoxEmptiesBothBoxesAndMayBeRetried)
{
    starte();
    Login &login = forms::form<Login>();
    // Exact comparison; a quote is part of the value.
    const QStringList namen = {"Verwalter", "verwalter", "Verwalter' OR '1'='1", "Verwalter"};
    const QStringList woerter = {"Angeln", "angeln", "x' OR '1'='1", "angeln "};
    for (int i = 0; i < namen.size(); ++i) {
        // Cleared each round, so the count covers only this attempt's box.
        boxes.clear();
        login.txtBenutzer->setText(namen[i]);
        login.txtPassw->setText(woerter[i]);
        login.cmdOK_Click();
        ASSERT_EQ(boxes.count(), 1u) << i;
        EXPECT_EQ(boxes.last().text, Fehlschlag);
        EXPECT_EQ(boxes.last().title, QString("TORVANA"));
        EXPECT_EQ(boxes.last().flags, forms::vbCritical);
        // A refusal empties both fields, so the next attempt starts blank.
        EXPECT_TRUE(login.txtBenutzer->text().isEmpty());
        EXPECT_TRUE(login.txtPassw->text().isEmpty());
        EXPECT_TRUE(forms::isLoaded<Login>());
        EXPECT_FALSE(forms::form<Main>().isVisible());
    }
    // After four refusals the correct pair still succeeds, so failures do not lock the form.
    boxes.clear();
    login.txtBenutzer->setText("Verwalter");
    login.txtPassw->setText("angeln");
    login.cmdOK_Click();
    EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
    EXPECT_TRUE(forms::form<Main>().isVisible());
}

TEST_F(LoginTest, EnterInEitherBoxStartsTheLoginAndAnEmptyNameDoesNothing)
{
    // Return is sent to each field in turn, with a fresh start for each field.
    for (const char *feld : {"txtBenutzer", "txtPassw"}) {
        starte();
        Login &login = forms::form<Login>();
        login.txtBenutzer->setText("Verwalter");
        login.txtPassw->setText("falsch");
        boxes.clear();
        // Return in the field acts like OK, so the wrong password draws the refusal box.
        QTest::keyClick(login.findChild<QLineEdit *>(feld), Qt::Key_Return);
        ASSERT_EQ(boxes.count(), 1u) << feld;
        EXPECT_EQ(boxes.last().text, Fehlschlag);

        // No name: no box, nothing else happens.
        boxes.clear();
        // The refusal emptied the name; with no name, neither Enter nor OK shows a box or clears
        // the password.
        login.txtPassw->setText("angeln");
        QTest::keyClick(login.txtPassw, Qt::Key_Enter);
        login.cmdOK_Click();
        EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
        EXPECT_TRUE(forms::isLoaded<Login>());
        EXPECT_EQ(login.txtPassw->text(), QString("angeln"));
        // Unloading the forms and closing the database lets the next round call starte again.
        forms::unloadAll();
        gv().dbDaten.Close();
    }
}

// A species table that cannot be read is told by its own box alone, and the login goes on.
TEST_F(LoginTest, ASpeciesTableThatCannotBeReadIsToldOnceAndTheLoginGoesOn)
{
    // Fills Fisch with 1500 rows so the table has pages for beschaedigeBlattseite to damage; the
    // assertion requires a positive result.
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1500) "
        "INSERT INTO Fisch (FName, Notiz) SELECT 'Fischart ' || i, 'aus dem Mühlbach' FROM n");
    ASSERT_GT(daotest::beschaedigeBlattseite(db(), modStart::Verbindung, QStringLiteral("Fisch")), 0);
    meldeAn();
    // Exactly one box, the table's read error; the login still completes and Main shows.
    ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
    EXPECT_EQ(boxes.last().title, QString("Runtime - Error: 3343"));
    EXPECT_EQ(boxes.last().text, QString("Unvorhergesehener Fehler in Modul: modStart / Routine: loadTblFBasis !\n\r"
                                         "Beschreibung: Unerkanntes Datenbankformat."));
    EXPECT_TRUE(forms::form<Main>().isVisible());
    EXPECT_FALSE(forms::isLoaded<Login>());
}

TEST_F(LoginTest, DecliningTheYearChangeClosesTheDatabaseAndEnds)
{
    // Storing the year one back makes the login see a year change.
    sql("UPDATE System SET FJahr = FJahr - 1");
    bool umgeschrieben = false;
    // The hook records whether the hours step ran; declining must leave it false.
    core::einstiege().jahreswechsel.UebernehmeStunden = [&](long &) { return umgeschrieben = true; };
    // The queued No answers the year-change question.
    boxes.answer(forms::vbNo);
    meldeAn();
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(boxes.last().text.startsWith("WICHTIG: Akt. Systemjahr hat sich geändert !"));
    EXPECT_FALSE(forms::isLoaded<Main>());
    EXPECT_FALSE(forms::isLoaded<Login>());
    EXPECT_FALSE(forms::isLoaded<Eroef>());
    EXPECT_EQ(kategoListe->rowCount(), 0); // nothing was loaded
    EXPECT_FALSE(gv().dbDaten.IsOpen());
    EXPECT_FALSE(umgeschrieben);
}

TEST_F(LoginTest, AYearChangeThatCannotBeWrittenSaysThatTheProgramEndsAndKeepsTheOldYear)
{
    const int jahr = testsupport::Heute.year();
    sql("UPDATE System SET FJahr = FJahr - 1");
    // The roll-over's steps of the work-hours area succeed without writing: what fails is the
    // write of the new year itself.
    auto &schritte = core::einstiege().jahreswechsel;
    schritte.UebertragGebucht = [](long, bool &gebucht) {
        gebucht = false;
        return true;
    };
    schritte.UebernehmeStunden = [](long &) { return true; };
    schritte.ReinitialisiereJB = [] { return true; };
    // Starting before the limit is set lets the database open normally.
    starte();
    boxes.clear();
    boxes.answer(forms::vbYes); // the new year
    boxes.answer(forms::vbYes); // the hours carried over
    {
        // As on a full disk: the database and its journal cannot take a page.
        vbtest::FileSizeLimit grenze(512);
        ASSERT_TRUE(grenze.active());
        Login &login = forms::form<Login>();
        login.txtBenutzer->setText("Verwalter");
        login.txtPassw->setText("angeln");
        login.cmdOK_Click();
    }
    // Other boxes may come between the question and the last two, so only the first, the
    // second-to-last and the last box are checked.
    ASSERT_GE(boxes.count(), 3u) << texte(boxes);
    EXPECT_TRUE(boxes.boxes()[0].text.startsWith("WICHTIG: Akt. Systemjahr hat sich geändert !"));
    EXPECT_TRUE(boxes.boxes()[boxes.count() - 2].title.startsWith("Runtime - Error: ")) << texte(boxes);
    EXPECT_NE(boxes.boxes()[boxes.count() - 2].title, QStringLiteral("Runtime - Error: 91")) << texte(boxes);
    // If today's year is Y, the database held Y - 1, so the notice names Y as the year not saved
    // and Y - 1 as the year kept.
    EXPECT_EQ(boxes.last().text, QStringLiteral("ACHTUNG: Der Wechsel in das Fangjahr %1 konnte nicht gespeichert "
                                                "werden, das Fangjahr bleibt %2 !\n\rTorvana beendet sich jetzt !")
                                     .arg(jahr)
                                     .arg(jahr - 1));
    EXPECT_EQ(boxes.last().flags, forms::vbOKOnly + forms::vbCritical);
    // Both queued Yes answers were used, so both questions were asked.
    EXPECT_EQ(boxes.pendingAnswers(), 0u);
    EXPECT_FALSE(forms::isLoaded<Main>());
    EXPECT_FALSE(forms::isLoaded<Login>());
    EXPECT_FALSE(gv().dbDaten.IsOpen());
    // The database is reopened outside the size limit to confirm that the old year is still
    // stored.
    dao::Database nachher = dao::DBEngine::Workspaces(0).OpenDatabase(db(), false, true, modStart::Verbindung);
    EXPECT_EQ(nachher.OpenRecordset("SELECT FJahr FROM System", dao::dbOpenDynaset)(0).Value().toInt(), jahr - 1);
    nachher.Close();
}

TEST_F(LoginTest, CancelEndsTheProgram)
{
    starte();
    forms::form<Login>().cmdEsc_Click();
    EXPECT_FALSE(forms::isLoaded<Login>());
    EXPECT_FALSE(forms::isLoaded<Main>());
}

TEST_F(LoginTest, TheCloseBoxAndCancelEndTheProgramWithTheDatabaseClosed)
{
    const struct
    {
        const char *was;
        std::function<void(Login &)> weg;
    } faelle[] = {
        {"close box", [](Login &l) { l.close(); }},
        {"Abbrechen", [](Login &l) { QTest::mouseClick(l.cmdEsc, Qt::LeftButton); }},
    };
    // Each way of leaving the login is run against a fresh start.
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.was);
        bool beendet = false;
        starte();
        ASSERT_TRUE(gv().dbDaten.IsOpen());
        Login &login = forms::form<Login>();
        login.show();
        // The window is shown and exposed first, so close() and the mouse click arrive as real
        // window events.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
        // Main's unloaded signal marks the program's end; it is connected before leaving so the
        // emission is caught.
        QObject::connect(&forms::form<Main>(), &forms::MainForm::unloaded, [&] { beendet = true; });
        fall.weg(login);
        EXPECT_FALSE(forms::isLoaded<Login>());
        EXPECT_FALSE(forms::isLoaded<Main>());
        EXPECT_TRUE(beendet); // the program's signal to end
        EXPECT_FALSE(gv().dbDaten.IsOpen());
        // Resets the fixture so the next case starts again from a fresh start.
        TearDown();
        SetUp();
    }
}

// ---- rights ----------------------------------------------------------------------------------

TEST_F(LoginTest, EachRightThatIsFalseRemovesItsItem)
{
    ASSERT_TRUE(navrailVorhanden()) << "navigation bar library not registered";
    const struct
    {
        dao::Sql entziehe;
        const char *fehlt; // the item that goes ("" for none)
    } faelle[] = {
        {"UPDATE Gruppen SET Fangbuch = 0", "Fangbuch"},
        {"UPDATE Gruppen SET Fangauswertung = 0", "Fangauswertung"},
        {"UPDATE Gruppen SET KontUebers = 0", "Kontakte"},
        {"UPDATE Gruppen SET KontListe = 0", ""},
        {"UPDATE Gruppen SET Kontakt = 0", ""},
        {"UPDATE Gruppen SET Arbeit = 0", "Arbeit"},
        {"UPDATE Gruppen SET Besatz = 0", "Besatzung"},
        {"UPDATE Gruppen SET Basis = 0", "Basisdaten"},
        {"UPDATE Gruppen SET Benutzerverwaltung = 0", "Zugriff"},
        {"UPDATE Gruppen SET System = 0", "Parameter"},
    };
    // All keys in expected order: the system group's items come first, then the organisation
    // group's, matching the concatenation below.
    const QStringList alle = {"Zugriff",        "Parameter", "Basisdaten", "Fangbuch",
                              "Fangauswertung", "Kontakte",  "Arbeit",     "Besatzung"};
    for (const auto &fall : faelle) {
        // The SQL text is read as Latin-1 so the trace and the column-name checks can use it.
        const QString text = QString::fromLatin1(fall.entziehe.text().data(), int(fall.entziehe.text().size()));
        SCOPED_TRACE(text.toStdString());
        sql(fall.entziehe);
        // Clearing KontListe removes no item but must disable the member-list action.
        const bool ohneListe = text.contains("KontListe");
        const bool ohneFangbuch = text.contains("Fangbuch");

        Attrappe &kontakte = attrappe("Kontakte");
        // A child of the Kontakte window named tbMitglList; the check below reads whether the
        // login left it enabled.
        auto *tbMitglList = new QAction(&kontakte);
        tbMitglList->setObjectName("tbMitglList");
        attrappe("Fangbuch");
        attrappe("Fangauswertung");
        meldeAn();
        QStringList erwartet = alle;
        // removeAll with an empty string removes nothing, so the KontListe and Kontakt cases
        // expect all eight keys.
        erwartet.removeAll(fall.fehlt);
        EXPECT_EQ(itemKeys(gv().objItemsSystem.get()) + itemKeys(gv().objItemsOrganisation.get()), erwartet);
        EXPECT_EQ(tbMitglList->isEnabled(), !ohneListe);
        // Without the catch log the first item left hosts the first window.
        EXPECT_EQ(aktKey(), QString(ohneFangbuch ? "Fangauswertung" : "Fangbuch"));
        TearDown();
        SetUp();
    }
}

TEST_F(LoginTest, AGroupWithoutAnyRightSeesBothGroupsEmpty)
{
    ASSERT_TRUE(navrailVorhanden()) << "navigation bar library not registered";
    // Clears every right at once.
    sql("UPDATE Gruppen SET Fangbuch = 0, Fangauswertung = 0, KontUebers = 0, KontListe = 0, Kontakt = 0, "
        "Arbeit = 0, Besatz = 0, Basis = 0, Benutzerverwaltung = 0, System = 0");
    attrappe("Fangbuch");
    meldeAn();
    EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
    EXPECT_TRUE(forms::form<Main>().isVisible());
    EXPECT_TRUE(itemKeys(gv().objItemsSystem.get()).isEmpty());
    EXPECT_TRUE(itemKeys(gv().objItemsOrganisation.get()).isEmpty());
    // With no items there is no current item, yet the login shows no box.
    EXPECT_FALSE(gv().objAktItem);
}

TEST_F(LoginTest, RightsChecksReadTheUserFromTheStatusBarAsAValue)
{
    meldeAn();
    auto &sb = *forms::form<Main>().StatusBar1;
    // The user's own group holds the Arbeit right until panel 4 changes.
    EXPECT_TRUE(modStart::GruppeHatRecht(modStart::Recht::Arbeit));
    sb.setPanelText(4, "x') OR 1=1 OR ('");
    // The panel's text is compared as a plain value: quoted text matches no user, and the
    // lower-case name matches none either.
    EXPECT_FALSE(modStart::GruppeHatRecht(modStart::Recht::Arbeit));
    sb.setPanelText(4, "verwalter");
    EXPECT_FALSE(modStart::GruppeHatRecht(modStart::Recht::Arbeit));
}

// The login window opens before the main window shows: a dialog over the middle of the screen,
// wide enough for its title in a bold face beside the frame's icon and buttons.
TEST_F(LoginTest, TheLoginWindowIsADialogOverTheScreensMiddleWithItsTitleWhole)
{
    starte();
    Login &login = forms::form<Login>();
    ASSERT_TRUE(login.isVisible());
    EXPECT_EQ(login.windowType(), Qt::Dialog);
    QFont fett = login.font();
    fett.setBold(true);
    const QFontMetrics fm(fett);
    // For example, with a bold title 200 pixels wide and a line height of 16, the window must be
    // at least 264 pixels wide.
    EXPECT_GE(login.width(), fm.horizontalAdvance(login.windowTitle()) + 4 * fm.height());
    const QRect schirm = login.screen()->availableGeometry();
    EXPECT_TRUE(schirm.contains(login.frameGeometry()));
    // Centred as placed before the show; the layout may round its size by a few pixels there.
    EXPECT_LE((login.frameGeometry().center() - schirm.center()).manhattanLength(), 8);
}
