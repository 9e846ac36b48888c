/*
 * Tests the user and group administration window by driving it like a user and then checking what
 * it leaves behind. QTest clicks tabs, double-clicks grid rows to load a record, types into the
 * boxes and presses toolbar buttons. Each test then compares the two grids, the group list, the
 * messages collected in boxes and the Benutzer and Gruppen tables read back through dao
 * recordsets. BenutzerTest adds a second group and user to the CoreTest database, logs in as
 * Verwalter and opens the window. BenutzerGruppenTest adds groups whose names differ only by
 * blanks, so saving must go by group key rather than by name.
 */
#include "core_fixture.h"

#include "core/Benutzer.h"
#include "core/Main.h"
#include "core/modBenutzer.h"
#include "core/modMain.h"
#include "core/modStart.h"
#include "core/plugins.h"

#include "forms/statusbar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace coretest;

namespace {

// Expected whenever a name, group or typed character fails the input check; the cases with empty
// names, no group and control characters below all end in this box.
const QString Eingabefehler = QStringLiteral("ACHTUNG: Eingabefelder nicht korrekt, Vorgang abgebrochen !");
// Expected when a save or delete would leave no group with the user-administration right and no
// user in such a group.
const QString LetzterVerwalter = QStringLiteral(
    "ACHTUNG: Mindestens ein Benutzer muss Zugriff auf die Benutzerverwaltung behalten, Vorgang abgebrochen !");

// The starter database (group 1 "Administratoren" with every right, its user 1 "Verwalter")
// and group 2 "Gaeste" without rights with its user 2 "Gast"; Verwalter is logged in.
class BenutzerTest : public CoreTest
{
protected:
    // Order matters: the base SetUp gives the starter database, the extra rows must exist before
    // login, and the status-bar check proves the login as Verwalter worked; texte(boxes) prints
    // any message that blocked it.
    void SetUp() override
    {
        CoreTest::SetUp();
        sql("INSERT INTO Gruppen (GNr, GName) VALUES (2, 'Gaeste')");
        sql("INSERT INTO Benutzer (BNr, Name, Passwort, GNr) VALUES (2, 'Gast', 'gast', 2)");
        attrappe("Fangbuch");
        meldeAn();
        ASSERT_EQ(forms::form<Main>().StatusBar1->panelText(4), QString("Verwalter")) << texte(boxes);
        oeffne();
    }

    // Tests that restart the session call this again, because forms::unloadAll() drops the window.
    void oeffne()
    {
        // The window must be active before QTest sends mouse and key events to its widgets, hence
        // the wait. Clearing boxes means that box counts in the tests start from zero after the
        // login.
        b = &forms::form<Benutzer>();
        b->resize(1000, 700);
        b->show();
        b->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(b));
        boxes.clear();
    }

    // Ends the run and starts the program again on the same database, logging in as name.
    void neueSitzung(const QString &name, const QString &passwort)
    {
        // Forms are unloaded before the database closes, so no open window keeps using it; the
        // global state is reset before the core is set up again and the login repeats the SetUp
        // steps.
        forms::unloadAll();
        if (gv().dbDaten.IsOpen())
            gv().dbDaten.Close();
        modGVar::resetGv();
        core::LeereEinstiege();
        RichteKernEin();
        attrappe("Fangbuch");
        meldeAn(name, passwort);
    }

    // Index 0 is the users tab and 1 the groups tab. The tab bar is clicked rather than
    // setCurrentIndex being called, so the window's own tab-change handling runs; the group list
    // is refreshed there.
    void zeigeTab(bool benutzer)
    {
        QTabBar *leiste = b->tabBV->tabBar();
        QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(benutzer ? 0 : 1).center());
        ASSERT_EQ(b->tabBV->currentIndex(), benutzer ? 0 : 1);
    }
    void doppelklick(bool benutzer, int row)
    {
        zeigeTab(benutzer);
        // Column 1, the name column, is double-clicked; column 0 holds the record number.
        forms::ListGrid *grid = benutzer ? b->tblBenutzer : b->tblZugriff;
        grid->top().flush();
        QTableView *view = grid->view();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                           view->visualRect(view->model()->index(row, 1)).center());
    }
    // Select-all plus Delete removes any earlier text, so an empty text leaves the box empty; the
    // new text is then typed key by key, as a user would enter it.
    static void tippe(QLineEdit *box, const QString &text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // The group is typed into the combo box's edit line instead of being picked, so the window
    // must look the name up. "kassierer" typed this way is saved as the stored "Kassierer".
    void benutzer(const QString &name, const QString &passwort, const QString &bestaetigt, const QString &gruppe)
    {
        tippe(b->txtBenutzer, name);
        tippe(b->txtPassw, passwort);
        tippe(b->txtPasswBest, bestaetigt);
        tippe(b->cboBG->lineEdit(), gruppe);
    }
    // Clicks only when the state differs, at x = 6 near the left edge, where the check indicator
    // sits; the assertion catches a click that missed the box.
    void setzeRecht(QCheckBox *chk, bool an)
    {
        if (chk->isChecked() != an)
            QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(6, chk->height() / 2));
        ASSERT_EQ(chk->isChecked(), an);
    }
    // Clicks the toolbar widget of the action, so the same path as a real button press runs.
    void klicke(QAction *knopf) { QTest::mouseClick(b->Toolbar1->widgetForAction(knopf), Qt::LeftButton); }

    // One string per row with all columns joined by '|', for example
    // "1|Verwalter|angeln|Administratoren".
    static QStringList zeilen(const forms::ListGrid &grid)
    {
        QStringList z;
        for (int r = 0; r < grid.rowCount(); ++r) {
            QStringList zellen;
            for (int c = 0; c < grid.columnCount(); ++c)
                zellen << grid.text(r, c);
            z << zellen.join("|");
        }
        return z;
    }
    // Each record becomes its field values joined by '|'; the caller's ORDER BY fixes the row
    // order. The user table shows the group key, for example "1|Verwalter|angeln|1", where the
    // grid shows the group name.
    static QStringList tabelle(dao::Sql sql)
    {
        QStringList z;
        dao::Recordset rs = gv().dbDaten.OpenRecordset(sql, dao::dbOpenDynaset);
        while (!rs.Eof()) {
            QStringList zellen;
            for (int c = 0; c < rs.FieldCount(); ++c)
                zellen << rs(c).Value().toString();
            z << zellen.join("|");
            rs.MoveNext();
        }
        return z;
    }
    static QStringList benutzerTabelle() { return tabelle("SELECT * FROM Benutzer ORDER BY BNr"); }
    static QStringList gruppenTabelle() { return tabelle("SELECT * FROM Gruppen ORDER BY GNr"); }
    // The entries of the group combo box in their list order, blanks kept.
    QStringList gruppenListe() const
    {
        QStringList l;
        for (int i = 0; i < b->cboBG->count(); ++i)
            l << b->cboBG->itemText(i);
        return l;
    }

    Benutzer *b = nullptr;
};

// The ten rights columns of a group row as the access grid shows them, all set or none set.
const QString Alle = "Wahr|Wahr|Wahr|Wahr|Wahr|Wahr|Wahr|Wahr|Wahr|Wahr";
const QString Keine = "Falsch|Falsch|Falsch|Falsch|Falsch|Falsch|Falsch|Falsch|Falsch|Falsch";

} // namespace

// Checks the state right after opening: captions, both grids, the count labels matching the two
// rows each, and the SAVE mode.
TEST_F(BenutzerTest, TheStartUpLoadFillsBothGridsAndTheGroupList)
{
    EXPECT_EQ(b->windowTitle(), QString("Benutzerverwaltung"));
    EXPECT_EQ(b->tabBV->tabText(0), QString("Benutzer hinzuf. oder edit."));
    EXPECT_EQ(b->tabBV->tabText(1), QString("Zugriffsverwaltung"));
    EXPECT_EQ(zeilen(*b->tblBenutzer), QStringList({"1|Verwalter|angeln|Administratoren", "2|Gast|gast|Gaeste"}));
    EXPECT_EQ(zeilen(*b->tblZugriff), QStringList({"1|Administratoren|" + Alle, "2|Gaeste|" + Keine}));
    EXPECT_EQ(b->tblZugriff->top().columnCaption(1), QString("Gruppe \\ Forms"));
    EXPECT_EQ(b->tblZugriff->top().columnCaption(10), QString("Benutzerverwltg."));
    EXPECT_EQ(b->tblBenutzer->top().columnCaption(3), QString("Ben.-Gruppe"));
    EXPECT_EQ(b->chkBenutzer->text(), QString("Benutzer- && Zugriff"));
    EXPECT_EQ(gruppenListe(), QStringList({"Administratoren", "Gaeste"}));
    // No group is preselected, so a new user gets a group only when one is typed or picked.
    EXPECT_EQ(b->cboBG->currentIndex(), -1);
    EXPECT_TRUE(b->cboBG->currentText().isEmpty());
    EXPECT_EQ(b->lblBAnzahl->text(), QString("2"));
    EXPECT_EQ(b->lblGAnzahl->text(), QString("2"));
    EXPECT_EQ(b->txtPassw->echoMode(), QLineEdit::Password);
    EXPECT_EQ(b->txtBenutzer->maxLength(), 50);
    EXPECT_EQ(gv().strModus, QString("SAVE"));
}

TEST_F(BenutzerTest, AGroupAndAUserMadeHereLogInWithTheirRightsAtTheNextLogin)
{
    // A new group with three rights; in the grid row the three checked boxes show as the only
    // three "Wahr" columns.
    zeigeTab(false);
    tippe(b->txtGruppe, "Kassierer");
    setzeRecht(b->chkFBuch, true);
    setzeRecht(b->chkKontakt, true);
    setzeRecht(b->chkSystem, true);
    klicke(b->tbSpeichern);
    EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
    ASSERT_EQ(b->tblZugriff->rowCount(), 3);
    EXPECT_EQ(zeilen(*b->tblZugriff).last(),
              "3|Kassierer|Wahr|Falsch|Falsch|Falsch|Wahr|Falsch|Falsch|Falsch|Falsch|Wahr");
    EXPECT_EQ(b->lblGAnzahl->text(), QString("3"));
    // A successful save clears the check boxes for the next entry.
    EXPECT_FALSE(b->chkFBuch->isChecked());

    zeigeTab(true); // leaving the groups tab refreshes the group list
    EXPECT_EQ(gruppenListe(), QStringList({"Administratoren", "Gaeste", "Kassierer"}));
    // The apostrophes check that quotes in name and password reach the table unchanged; the
    // lowercase group name still finds "Kassierer".
    benutzer("Anna O'Neill", "Ge'heim", "Ge'heim", "kassierer");
    klicke(b->tbSpeichern);
    EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
    EXPECT_EQ(zeilen(*b->tblBenutzer).last(), QString("3|Anna O'Neill|Ge'heim|Kassierer"));
    EXPECT_EQ(b->lblBAnzahl->text(), QString("3"));
    EXPECT_TRUE(b->txtBenutzer->text().isEmpty());

    // Logging in as the new user shows that the rights come from the group saved above.
    neueSitzung("Anna O'Neill", "Ge'heim");
    ASSERT_EQ(forms::form<Main>().StatusBar1->panelText(4), QString("Anna O'Neill")) << texte(boxes);
    EXPECT_TRUE(modStart::GruppeHatRecht(modStart::Recht::Kontakt));
    EXPECT_FALSE(modStart::GruppeHatRecht(modStart::Recht::Arbeit));
    // The item lists are compared only when navrailVorhanden() holds; the lists of both item
    // collections are joined.
    if (navrailVorhanden()) {
        EXPECT_EQ(itemKeys(gv().objItemsSystem.get()) + itemKeys(gv().objItemsOrganisation.get()),
                  QStringList({"Parameter", "Fangbuch"}));
    }

    // Changed by the administrator, the rights hold from the next login on.
    neueSitzung("Verwalter", "angeln");
    // The session restart unloaded the window, so it is opened again; row 2 of the access grid is
    // the new group.
    oeffne();
    doppelklick(false, 2);
    EXPECT_EQ(b->txtGruppe->text(), QString("Kassierer"));
    EXPECT_TRUE(b->chkFBuch->isChecked());
    setzeRecht(b->chkFBuch, false);
    setzeRecht(b->chkArbeit, true);
    klicke(b->tbSpeichern);
    // The Fangbuch column is now "Falsch" and the Arbeit column "Wahr"; the change only takes
    // effect at the next login.
    EXPECT_EQ(zeilen(*b->tblZugriff).last(),
              "3|Kassierer|Falsch|Falsch|Falsch|Falsch|Wahr|Wahr|Falsch|Falsch|Falsch|Wahr");
    neueSitzung("Anna O'Neill", "Ge'heim");
    EXPECT_TRUE(modStart::GruppeHatRecht(modStart::Recht::Arbeit));
    EXPECT_FALSE(modStart::GruppeHatRecht(modStart::Recht::Fangbuch));
    if (navrailVorhanden()) {
        EXPECT_EQ(itemKeys(gv().objItemsSystem.get()) + itemKeys(gv().objItemsOrganisation.get()),
                  QStringList({"Parameter", "Arbeit"}));
    }
}

TEST_F(BenutzerTest, ARenamedGroupIsRenamedInTheUsersGridToo)
{
    // Loading a group by double-click switches the mode to EDIT.
    doppelklick(false, 1);
    EXPECT_EQ(gv().strModus, QString("EDIT"));
    tippe(b->txtGruppe, "Besucher");
    klicke(b->tbSpeichern);
    EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
    // A rename updates the access grid, the group column of the user grid, the stored name and,
    // after a switch back to the users tab, the group list.
    EXPECT_EQ(zeilen(*b->tblZugriff)[1], "2|Besucher|" + Keine);
    EXPECT_EQ(zeilen(*b->tblBenutzer), QStringList({"1|Verwalter|angeln|Administratoren", "2|Gast|gast|Besucher"}));
    EXPECT_EQ(gruppenTabelle()[1].section('|', 1, 1), QString("Besucher"));
    zeigeTab(true);
    EXPECT_EQ(gruppenListe(), QStringList({"Administratoren", "Besucher"}));
}

// Names typed here are checked and stored without the blanks around them, the group typed for a
// user too; a password is kept as typed.
TEST_F(BenutzerTest, BlanksAroundANameAreNeitherStoredNorMakeASecondName)
{
    const QString BenutzerDoppelt =
        "ACHTUNG: Ein Benutzer mit diesem Namen ist bereits vorhanden, Vorgang abgebrochen !";
    const QString GruppeDoppelt = "ACHTUNG: Eine Gruppe mit diesem Namen ist bereits vorhanden, Vorgang abgebrochen !";
    // Each case starts from the starter database; the expected tables use keys
    // (BNr|Name|Passwort|GNr and GNr|GName), so a trimmed or duplicated name shows directly.
    const struct
    {
        const char *was;
        bool istBenutzer;
        int zeile; // row loaded by double-click; -1: a new record
        QString name;
        QString box; // empty: saved
        QStringList benutzer;
        QStringList gruppen; // GNr|GName
    } faelle[] = {
        {"new group with a trailing blank",
         false,
         -1,
         "Arbeiter ",
         "",
         {"1|Verwalter|angeln|1", "2|Gast|gast|2"},
         {"1|Administratoren", "2|Gaeste", "3|Arbeiter"}},
        {"a stored group with a trailing blank",
         false,
         -1,
         "gaeste ",
         GruppeDoppelt,
         {"1|Verwalter|angeln|1", "2|Gast|gast|2"},
         {"1|Administratoren", "2|Gaeste"}},
        {"a group renamed with blanks",
         false,
         1,
         " Besucher ",
         "",
         {"1|Verwalter|angeln|1", "2|Gast|gast|2"},
         {"1|Administratoren", "2|Besucher"}},
        {"new user with blanks in a group with a blank",
         true,
         -1,
         " Hans ",
         "",
         {"1|Verwalter|angeln|1", "2|Gast|gast|2", "3|Hans| geheim |2"},
         {"1|Administratoren", "2|Gaeste"}},
        {"a stored user with a trailing blank",
         true,
         -1,
         "Gast ",
         BenutzerDoppelt,
         {"1|Verwalter|angeln|1", "2|Gast|gast|2"},
         {"1|Administratoren", "2|Gaeste"}},
        {"a user renamed to another with a blank",
         true,
         1,
         "Verwalter ",
         BenutzerDoppelt,
         {"1|Verwalter|angeln|1", "2|Gast|gast|2"},
         {"1|Administratoren", "2|Gaeste"}},
    };
    // User cases all use the password " geheim " and the group "Gaeste ". The group is trimmed and
    // found as key 2, while the password is stored with its blanks, as in "3|Hans| geheim |2".
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.was);
        if (fall.zeile >= 0)
            doppelklick(fall.istBenutzer, fall.zeile);
        else
            zeigeTab(fall.istBenutzer);
        if (fall.istBenutzer)
            benutzer(fall.name, " geheim ", " geheim ", "Gaeste ");
        else
            tippe(b->txtGruppe, fall.name);
        klicke(b->tbSpeichern);
        // A saved case must raise no box; a refused case exactly one, with the expected text.
        if (fall.box.isEmpty()) {
            EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
        } else {
            ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
            EXPECT_EQ(boxes.last().text, fall.box);
        }
        EXPECT_EQ(benutzerTabelle(), fall.benutzer);
        EXPECT_EQ(tabelle("SELECT GNr, GName FROM Gruppen ORDER BY GNr"), fall.gruppen);
        // The access grid's first two columns must match the stored keys and names, so grid and
        // table agree after every case.
        QStringList gruppenGrid;
        for (const QString &z : zeilen(*b->tblZugriff))
            gruppenGrid << z.section('|', 0, 1);
        EXPECT_EQ(gruppenGrid, fall.gruppen);

        // Resets database and window, so the cases do not affect each other.
        TearDown();
        SetUp();
    }
}

TEST_F(BenutzerTest, DeletingAGroupTakesItsUsersByKeyWhateverTheNameBoxSays)
{
    // Row 1 is the group Gaeste; its name box is then overwritten, but the delete must still go by
    // the loaded key 2.
    doppelklick(false, 1);
    tippe(b->txtGruppe, "Administratoren"); // edited, then deleted
    // The answer is set before the click, so the question box returns Yes.
    boxes.answer(forms::vbYes);
    klicke(b->tbLoeschen);
    ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
    EXPECT_EQ(
        boxes.last().text,
        QString(
            "Achtung: Benutzer - Referenzen in der Benutzertabelle werden ebenfalls gelöscht !\r\nTrotzdem löschen ?"));
    EXPECT_EQ(boxes.last().flags, forms::vbYesNo);
    // Gast, the only user of group 2, leaves both the table and the grid; both counts and the
    // group list shrink to one.
    EXPECT_EQ(zeilen(*b->tblZugriff), QStringList({"1|Administratoren|" + Alle}));
    EXPECT_EQ(zeilen(*b->tblBenutzer), QStringList({"1|Verwalter|angeln|Administratoren"}));
    EXPECT_EQ(benutzerTabelle(), QStringList({"1|Verwalter|angeln|1"}));
    EXPECT_EQ(b->lblBAnzahl->text(), QString("1"));
    EXPECT_EQ(b->lblGAnzahl->text(), QString("1"));
    EXPECT_EQ(gruppenListe(), QStringList({"Administratoren"}));
    EXPECT_EQ(gv().strModus, QString("SAVE"));
}

TEST_F(BenutzerTest, RefusedChangesLeaveDatabaseAndGridsAsTheyWere)
{
    const QString Angemeldet = "ACHTUNG: Der angemeldete Benutzer kann nicht gelöscht werden, Vorgang abgebrochen !";
    const QString GruppeAngemeldet =
        "ACHTUNG: Die Gruppe des angemeldeten Benutzers kann nicht gelöscht werden, Vorgang abgebrochen !";
    const QString DoppelterBenutzer =
        "ACHTUNG: Ein Benutzer mit diesem Namen ist bereits vorhanden, Vorgang abgebrochen !";
    const QString DoppelteGruppe = "ACHTUNG: Eine Gruppe mit diesem Namen ist bereits vorhanden, Vorgang abgebrochen !";
    // Each case runs an action that must be refused; the loop then checks that tables and grids
    // did not change and which mode is left.
    const struct Fall
    {
        const char *was;
        std::function<void()> tue;
        QString box;
        const char *modus;
    } faelle[] = {
        {"delete the logged-in user",
         [this] {
             doppelklick(true, 0);
             boxes.answer(forms::vbYes);
             klicke(b->tbLoeschen);
         },
         Angemeldet, "EDIT"},
        {"delete the logged-in user's group",
         [this] {
             doppelklick(false, 0);
             boxes.answer(forms::vbYes);
             klicke(b->tbLoeschen);
         },
         GruppeAngemeldet, "EDIT"},
        {"take the last administrators' right",
         [this] {
             // Administratoren is the only group with the user-administration right, so unchecking
             // it would lock everyone out.
             doppelklick(false, 0);
             setzeRecht(b->chkBenutzer, false);
             klicke(b->tbSpeichern);
         },
         LetzterVerwalter, "EDIT"},
        {"move the last administrator out",
         [this] {
             // Moving Verwalter to Gaeste would leave no user in a group with that right.
             doppelklick(true, 0);
             tippe(b->cboBG->lineEdit(), "Gaeste");
             klicke(b->tbSpeichern);
         },
         LetzterVerwalter, "EDIT"},
        {"delete the last administrator, another user logged in",
         [this] {
             // The window takes the logged-in user from status-bar panel 4; with "Gast" there,
             // deleting Verwalter is no longer blocked as self-deletion but as the last
             // administrator.
             forms::form<Main>().StatusBar1->setPanelText(4, "Gast");
             doppelklick(true, 0);
             boxes.answer(forms::vbYes);
             klicke(b->tbLoeschen);
         },
         LetzterVerwalter, "EDIT"},
        {"a second user of the same name",
         [this] {
             zeigeTab(true);
             benutzer("Gast", "x", "x", "Gaeste");
             klicke(b->tbSpeichern);
         },
         DoppelterBenutzer, "SAVE"},
        {"a user renamed to another's name",
         [this] {
             // Gast renamed to an existing user's name keeps the EDIT mode after the refusal.
             doppelklick(true, 1);
             tippe(b->txtBenutzer, "Verwalter");
             klicke(b->tbSpeichern);
         },
         DoppelterBenutzer, "EDIT"},
        {"a second group of the same name but for case",
         [this] {
             zeigeTab(false);
             // "GAESTE" counts as a duplicate of "Gaeste": group names are compared without regard
             // to case.
             tippe(b->txtGruppe, "GAESTE");
             klicke(b->tbSpeichern);
         },
         DoppelteGruppe, "SAVE"},
        {"an empty group name",
         [this] {
             doppelklick(false, 1);
             // A lone blank is empty after trimming.
             tippe(b->txtGruppe, " ");
             klicke(b->tbSpeichern);
         },
         Eingabefehler, "EDIT"},
        {"a user without group",
         [this] {
             zeigeTab(true);
             // The empty passwords are allowed (see the password test); the missing group causes
             // the refusal.
             benutzer("Neu", "", "", "");
             klicke(b->tbSpeichern);
         },
         Eingabefehler, "SAVE"},
        // Pasted: a control character would be stored and shown as a broken row.
        {"a user name with a line break",
         [this] {
             zeigeTab(true);
             benutzer("Neu", "x", "x", "Gaeste");
             // setText puts the line break in as a paste would; a QLineEdit does not take a typed
             // line break.
             b->txtBenutzer->setText("Neu\nZeile");
             klicke(b->tbSpeichern);
         },
         Eingabefehler, "SAVE"},
        {"a user renamed with a tab",
         [this] {
             doppelklick(true, 1);
             b->txtBenutzer->setText("Ga\tst");
             klicke(b->tbSpeichern);
         },
         Eingabefehler, "EDIT"},
        {"a new group with NUL in its name",
         [this] {
             zeigeTab(false);
             // The NUL sits inside the name, between "Jugend" and "x".
             b->txtGruppe->setText(QStringLiteral("Jugend") + QChar(0) + QStringLiteral("x"));
             klicke(b->tbSpeichern);
         },
         Eingabefehler, "SAVE"},
        {"a group renamed with a line break",
         [this] {
             doppelklick(false, 1);
             b->txtGruppe->setText("Gae\r\nste");
             klicke(b->tbSpeichern);
         },
         Eingabefehler, "EDIT"},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.was);
        // Snapshots taken before the action, for comparison afterwards.
        const QStringList benutzerVorher = benutzerTabelle();
        const QStringList gruppenVorher = gruppenTabelle();
        const QStringList zeilenB = zeilen(*b->tblBenutzer);
        const QStringList zeilenG = zeilen(*b->tblZugriff);
        fall.tue();
        // Guards last() below against an empty box list.
        ASSERT_FALSE(boxes.boxes().empty());
        EXPECT_EQ(boxes.last().text, fall.box) << texte(boxes);
        EXPECT_EQ(benutzerTabelle(), benutzerVorher);
        EXPECT_EQ(gruppenTabelle(), gruppenVorher);
        EXPECT_EQ(zeilen(*b->tblBenutzer), zeilenB);
        EXPECT_EQ(zeilen(*b->tblZugriff), zeilenG);
        EXPECT_EQ(gv().strModus, QString(fall.modus));
        // tbAnzLoeschen discards the edit and returns to SAVE, so the next case starts fresh.
        klicke(b->tbAnzLoeschen);
        EXPECT_EQ(gv().strModus, QString("SAVE"));
        // Undoes the panel change of the "another user logged in" case.
        forms::form<Main>().StatusBar1->setPanelText(4, "Verwalter");
        boxes.clear();
    }
}

TEST_F(BenutzerTest, PasswordsAreComparedExactlyAndAMismatchEmptiesTheFields)
{
    zeigeTab(true);
    // "Angeln" and "angeln" differ only in case, yet they count as a mismatch.
    benutzer("Karl", "Angeln", "angeln", "Gaeste");
    klicke(b->tbSpeichern);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text,
              QString("Passwortbestätigung stimmt nicht mit Passwort überein\n\rBitte versuchen Sie es nochmal !"));
    EXPECT_EQ(boxes.last().flags, forms::vbInformation);
    // A mismatch empties the name, password and group boxes and puts the focus on the name; no row
    // is added.
    EXPECT_TRUE(b->txtBenutzer->text().isEmpty());
    EXPECT_TRUE(b->txtPassw->text().isEmpty());
    EXPECT_TRUE(b->cboBG->currentText().isEmpty());
    EXPECT_TRUE(b->txtBenutzer->hasFocus());
    EXPECT_EQ(benutzerTabelle().size(), 2);

    // Two empty boxes are equal: an empty password.
    benutzer("Karl", "", "", "Gaeste");
    klicke(b->tbSpeichern);
    EXPECT_EQ(boxes.count(), 1u) << texte(boxes);
    EXPECT_EQ(benutzerTabelle().last(), QString("3|Karl||2"));

    // A group that is not there.
    benutzer("Lena", "x", "x", "Vorstand");
    klicke(b->tbSpeichern);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last().text, QString("Keine Benutzergruppe angelegt! Bitte legen Sie zuerst eine Gruppe an."));
    EXPECT_EQ(boxes.last().flags, forms::vbCritical);
    EXPECT_TRUE(b->txtBenutzer->text().isEmpty());
    EXPECT_EQ(benutzerTabelle().size(), 3);
}

TEST_F(BenutzerTest, ALoadedUserPassesTheConfirmationAndARenamedLoggedInUserKeepsHisRights)
{
    // Loading a user fills both password boxes with the stored password, so saving without
    // retyping passes the confirmation.
    doppelklick(true, 0);
    EXPECT_EQ(b->lblBNr->text(), QString("1"));
    EXPECT_EQ(b->txtPassw->text(), QString("angeln"));
    EXPECT_EQ(b->txtPasswBest->text(), QString("angeln"));
    EXPECT_EQ(b->cboBG->currentText(), QString("Administratoren"));
    tippe(b->txtBenutzer, "Vorstand");
    klicke(b->tbSpeichern);
    EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
    EXPECT_EQ(zeilen(*b->tblBenutzer)[0], QString("1|Vorstand|angeln|Administratoren"));
    // Renaming the logged-in user updates status-bar panel 4, and the group's rights still apply.
    EXPECT_EQ(forms::form<Main>().StatusBar1->panelText(4), QString("Vorstand"));
    EXPECT_TRUE(modStart::GruppeHatRecht(modStart::Recht::Arbeit));
}

TEST_F(BenutzerTest, TheRowIsFoundByKeyAndAFailedCheckKeepsTheEdit)
{
    doppelklick(true, 1);
    // The save must find the record by the key loaded with the row, not by gv().lngDSNr.
    gv().lngDSNr = 0; // another window chose its first row meanwhile
    tippe(b->txtBenutzer, "");
    // The empty name is refused but the mode stays EDIT, so the second save updates record 2
    // instead of adding one; the box count stays 1.
    klicke(b->tbSpeichern);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, Eingabefehler);
    EXPECT_EQ(gv().strModus, QString("EDIT"));
    tippe(b->txtBenutzer, "Gastangler");
    klicke(b->tbSpeichern);
    EXPECT_EQ(boxes.count(), 1u) << texte(boxes);
    EXPECT_EQ(zeilen(*b->tblBenutzer), QStringList({"1|Verwalter|angeln|Administratoren", "2|Gastangler|gast|Gaeste"}));
    EXPECT_EQ(benutzerTabelle(), QStringList({"1|Verwalter|angeln|1", "2|Gastangler|gast|2"}));

    // Same check for a group; chkBasis shows up as the ninth-index column of the Gaeste row.
    doppelklick(false, 1);
    gv().lngDSNr = 0;
    setzeRecht(b->chkBasis, true);
    klicke(b->tbSpeichern);
    EXPECT_EQ(zeilen(*b->tblZugriff),
              QStringList({"1|Administratoren|" + Alle,
                           "2|Gaeste|Falsch|Falsch|Falsch|Falsch|Falsch|Falsch|Falsch|Wahr|Falsch|Falsch"}));
}

TEST_F(BenutzerTest, ARecordGoneMeanwhileIsReportedAndItsRowsLeaveTheGrids)
{
    doppelklick(true, 1);
    // The record is deleted behind the window's back; saving reports it missing, drops its grid
    // row and clears the loaded number.
    sql("DELETE FROM Benutzer WHERE BNr = 2");
    tippe(b->txtPassw, "neu");
    tippe(b->txtPasswBest, "neu");
    klicke(b->tbSpeichern);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, QString("FEHLER: Datensatz nicht vorhanden o. nicht vorhanden !"));
    EXPECT_EQ(zeilen(*b->tblBenutzer), QStringList({"1|Verwalter|angeln|Administratoren"}));
    EXPECT_TRUE(b->lblBNr->text().isEmpty());

    // Puts a user of group 2 back in both table and grid, so the next step can show that a
    // vanished group takes its users' rows along.
    sql("INSERT INTO Benutzer (BNr, Name, Passwort, GNr) VALUES (5, 'Gast', 'gast', 2)");
    b->tblBenutzer->addRow(QVariantList{5, "Gast", "gast", "Gaeste"});
    doppelklick(false, 1);
    // Group 2 vanishes; saving it removes its row from the access grid and Gast's row from the
    // user grid.
    sql("DELETE FROM Gruppen WHERE GNr = 2");
    klicke(b->tbSpeichern);
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last().text, QString("FEHLER: Datensatz nicht vorhanden o. nicht vorhanden !"));
    EXPECT_EQ(zeilen(*b->tblZugriff), QStringList({"1|Administratoren|" + Alle}));
    EXPECT_EQ(zeilen(*b->tblBenutzer), QStringList({"1|Verwalter|angeln|Administratoren"}));
}

TEST_F(BenutzerTest, DeletingAnotherUserAsksAndRemovesItsRow)
{
    doppelklick(true, 1);
    // With No, nothing is deleted but the loaded fields are still cleared.
    boxes.answer(forms::vbNo);
    klicke(b->tbLoeschen);
    EXPECT_EQ(boxes.last().text, QString("Achtung: Benutzer wirklich löschen ?"));
    EXPECT_EQ(benutzerTabelle().size(), 2);
    EXPECT_TRUE(b->txtBenutzer->text().isEmpty());

    // After that clear no record is loaded, so the delete asks nothing and the box count stays 1.
    klicke(b->tbLoeschen); // nothing loaded: no question
    EXPECT_EQ(boxes.count(), 1u);

    doppelklick(true, 1);
    boxes.answer(forms::vbYes);
    klicke(b->tbLoeschen);
    EXPECT_EQ(benutzerTabelle(), QStringList({"1|Verwalter|angeln|1"}));
    EXPECT_EQ(zeilen(*b->tblBenutzer), QStringList({"1|Verwalter|angeln|Administratoren"}));
    EXPECT_EQ(b->lblBAnzahl->text(), QString("1"));
}

namespace {

// Groups of an older file: " Vorstand " stored with blanks around it, and "Arbeiter" beside
// "Arbeiter " (the first with "Systempar." and "Basisdaten", the second without rights), each
// with a user.
class BenutzerGruppenTest : public BenutzerTest
{
protected:
    // The groups and users are inserted after the window opened, so the session restarts and the
    // window opens again to load them.
    void SetUp() override
    {
        BenutzerTest::SetUp();
        sql("INSERT INTO Gruppen (GNr, GName, Fangbuch) VALUES (3, ' Vorstand ', 1)");
        sql("INSERT INTO Gruppen (GNr, GName, Basis, System) VALUES (4, 'Arbeiter', 1, 1)");
        sql("INSERT INTO Gruppen (GNr, GName) VALUES (5, 'Arbeiter ')");
        sql("INSERT INTO Benutzer (BNr, Name, Passwort, GNr) VALUES (3, 'Vera', 'v', 3)");
        sql("INSERT INTO Benutzer (BNr, Name, Passwort, GNr) VALUES (4, 'Anton', 'a', 4)");
        sql("INSERT INTO Benutzer (BNr, Name, Passwort, GNr) VALUES (5, 'Bert', 'b', 5)");
        neueSitzung("Verwalter", "angeln");
        oeffne();
    }

    // Picks the entry that reads exactly text from the group list, as a click in it does.
    void waehleGruppe(const QString &text)
    {
        // Exact, case-sensitive matching tells "Arbeiter" from "Arbeiter "; the assertion stops
        // the test when the entry is missing, and setCurrentIndex picks it as a click would.
        const int i = b->cboBG->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(i, 0) << text.toStdString();
        b->cboBG->setCurrentIndex(i);
    }

    // GNr|Passwort of the user of that name.
    static QString gespeichert(const QString &name)
    {
        // The name is bound as a parameter. Several matches are joined by commas and no match
        // gives an empty string; Vera after a new password gives "3|neu".
        QStringList z;
        dao::Recordset rs =
            gv().dbDaten.OpenRecordset("SELECT GNr, Passwort FROM Benutzer WHERE Name = ?", dao::dbOpenDynaset, {name});
        while (!rs.Eof()) {
            z << rs(0).Value().toString() + "|" + rs(1).Value().toString();
            rs.MoveNext();
        }
        return z.join(",");
    }
};

} // namespace

// A user saved with a new password, or after a look at the groups tab, stays in the group he is
// in: the one the list shows for him, chosen by its key, not one looked up by its name again.
TEST_F(BenutzerGruppenTest, AUserSavedUnchangedKeepsHisGroupByKey)
{
    // The list keeps the blanks and follows key order 1 to 5.
    ASSERT_EQ(gruppenListe(), QStringList({"Administratoren", "Gaeste", " Vorstand ", "Arbeiter", "Arbeiter "}));
    const struct
    {
        const char *was;
        int zeile;
        const char *name;
        const char *gnr;
        bool ueberGruppenTab;
    } faelle[] = {
        {"a group with blanks around its name", 2, "Vera", "3", false},
        {"the group that reads like another but for a blank", 4, "Bert", "5", false},
        {"the group without the blank", 3, "Anton", "4", false},
        {"with blanks, after the groups tab", 2, "Vera", "3", true},
        {"with a blank, after the groups tab", 4, "Bert", "5", true},
    };
    // Grid rows 2, 3 and 4 are Vera, Anton and Bert. The combo box must show the grid's group;
    // with ueberGruppenTab, switching tabs refreshes the list before the save. Only the password
    // changes, so the stored key must stay the same.
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.was);
        doppelklick(true, fall.zeile);
        ASSERT_EQ(b->txtBenutzer->text(), QString(fall.name));
        const QString gruppe = b->tblBenutzer->text(fall.zeile, 3);
        EXPECT_EQ(b->cboBG->currentText(), gruppe);
        if (fall.ueberGruppenTab) {
            zeigeTab(false);
            zeigeTab(true);
        }
        tippe(b->txtPassw, "neu");
        tippe(b->txtPasswBest, "neu");
        klicke(b->tbSpeichern);
        EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
        EXPECT_EQ(gespeichert(fall.name), QString(fall.gnr) + "|neu");
        EXPECT_EQ(b->tblBenutzer->text(fall.zeile, 3), gruppe);
        EXPECT_EQ(gv().strModus, QString("SAVE"));
        boxes.clear();
    }

    // Bert keeps no right of "Arbeiter" that nobody granted him.
    neueSitzung("Bert", "neu");
    ASSERT_EQ(forms::form<Main>().StatusBar1->panelText(4), QString("Bert")) << texte(boxes);
    EXPECT_FALSE(modStart::GruppeHatRecht(modStart::Recht::System));
    EXPECT_FALSE(modStart::GruppeHatRecht(modStart::Recht::Basis));
}

// A group picked from the list is stored by its key, for a new user as for a loaded one; a
// user's group changes only when another is picked.
TEST_F(BenutzerGruppenTest, AGroupPickedFromTheListIsStoredByItsKey)
{
    const struct
    {
        const char *was;
        int zeile; // row loaded by double-click; -1: a new user
        const char *name;
        QString gruppe;
        const char *gnr;
    } faelle[] = {
        {"a new user given the group with blanks", -1, "Nina", " Vorstand ", "3"},
        {"a new user given the group with a blank", -1, "Otto", "Arbeiter ", "5"},
        {"a new user given the group without", -1, "Paul", "Arbeiter", "4"},
        {"moved into the group with a blank", 3, "Anton", "Arbeiter ", "5"},
        {"moved back into the group without", 3, "Anton", "Arbeiter", "4"},
        {"moved out of the group with blanks", 2, "Vera", "Gaeste", "2"},
        {"moved into the group with blanks", 1, "Gast", " Vorstand ", "3"},
    };
    // Cases run in order without a reset, so Anton goes from key 4 to 5 and back. New users get an
    // empty group text first and then the picked entry.
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.was);
        if (fall.zeile >= 0) {
            doppelklick(true, fall.zeile);
            ASSERT_EQ(b->txtBenutzer->text(), QString(fall.name));
        } else {
            zeigeTab(true);
            benutzer(fall.name, "x", "x", "");
        }
        waehleGruppe(fall.gruppe);
        klicke(b->tbSpeichern);
        EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
        EXPECT_EQ(gespeichert(fall.name).section('|', 0, 0), QString(fall.gnr));
        // The row is found by name in column 1; its group column must show the picked text, blanks
        // included.
        const int zeile = b->tblBenutzer->find(1, fall.name);
        ASSERT_GE(zeile, 0);
        EXPECT_EQ(b->tblBenutzer->text(zeile, 3), fall.gruppe);
        boxes.clear();
    }
}
