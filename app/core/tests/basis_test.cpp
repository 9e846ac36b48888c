/*
 * Tests of the window for the base data of fish species and waters. The fixture stores seed rows,
 * opens the database, fills the species, water and catch-log grids through the start-up loaders
 * and shows the window. Each test then works it through real clicks, typing and Enter. They check
 * the tab's grid, the catch log's grid, the database rows, the message boxes and gv().strModus.
 * The table-driven tests that change the seed data call TearDown and SetUp after each case, so
 * every case starts from the same rows. The others let their changes build up and choose names
 * that cannot collide.
 */
#include "core_fixture.h"

#include "core/Basis.h"
#include "core/modBasis.h"
#include "core/modStart.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>

#include <algorithm>

using namespace coretest;

namespace {

// The box text for a name that is empty, all blanks or holds a control character, whether the
// record is new or edited.
const QString Eingabefehler = QStringLiteral("ACHTUNG: Eingabefelder nicht korrekt, Vorgang abgebrochen !");

// Three species, two waters and four catches of July 2024 in the catch log's grid:
//   F1 Hecht/Baggersee, F2 Zander/Baggersee, F3 Hecht/Altarm, F4 Aal/Altarm.
class BasisTest : public CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // The rows are stored before the program opens the database, so they are already there
        // when it loads.
        sql("INSERT INTO Fisch (FNr, FName) VALUES (1, 'Hecht'), (2, 'Zander'), (3, 'Aal')");
        sql("INSERT INTO Gewaesser (GNr, GName) VALUES (1, 'Baggersee'), (2, 'Altarm')");
        sql("INSERT INTO Fang (FangNr, FangJahr, FangMonat, FischNr, GNr, Anzahl, Gewicht) VALUES "
            "(1, 2024, 7, 1, 1, 1, 100), (2, 2024, 7, 2, 1, 1, 100), (3, 2024, 7, 1, 2, 1, 100), "
            "(4, 2024, 7, 3, 2, 1, 100)");
        modStart::OeffneDatenbank();
        auto &g = gv();
        // Year 2024, month 7 selects the four July catches for the catch log's grid.
        g.intJahr = 2024;
        g.intMonat = 7;
        // The loaders run as they do at start-up, with blnStartLaden set only while they run.
        g.blnStartLaden = true;
        modStart::loadTblFBasis();
        modStart::loadTblGBasis();
        modStart::loadTblFList(*fangListe, nullptr);
        g.blnStartLaden = false;
        b = &forms::form<Basis>();
        b->resize(900, 600);
        b->show();
        b->activateWindow();
        // The window must be active so that typed keys and Enter reach its fields.
        ASSERT_TRUE(QTest::qWaitForWindowActive(b));
        // Drops any box the loading raised, so each test counts only its own boxes.
        boxes.clear();
    }

    // The user's actions on the window.
    void zeigeTab(bool fisch)
    {
        QTabBar *leiste = b->TabBasis->tabBar();
        // Tab 0 holds the species and tab 1 the waters; the tab bar is clicked as a user would
        // click it.
        QTest::mouseClick(leiste, Qt::LeftButton, {}, leiste->tabRect(fisch ? 0 : 1).center());
        ASSERT_EQ(b->TabBasis->currentIndex(), fisch ? 0 : 1);
    }
    void doppelklick(bool fisch, int row)
    {
        zeigeTab(fisch);
        forms::ListGrid *grid = fisch ? b->tblFBasis : b->tblGBasis;
        grid->top().flush();
        QTableView *view = grid->view();
        // Double-clicks the name column (column 1, the one fischNamen reads) of the given grid
        // row.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                           view->visualRect(view->model()->index(row, 1)).center());
    }
    // The record of a row loaded by double-click, or (row -1) the tab for a new one.
    void oeffne(bool fisch, int row)
    {
        if (row >= 0)
            doppelklick(fisch, row);
        else
            zeigeTab(fisch);
    }
    void tippe(QLineEdit *box, const QString &text)
    {
        // Selecting all and deleting first makes the typed text replace whatever the field held.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // Clicks the button the toolbar shows for the action, not the action itself.
    void klicke(QAction *knopf) { QTest::mouseClick(b->Toolbar1->widgetForAction(knopf), Qt::LeftButton); }

    QStringList spalte(forms::ListGrid &grid, int c) const
    {
        QStringList s;
        for (int r = 0; r < grid.rowCount(); ++r)
            s << grid.text(r, c);
        return s;
    }
    QStringList fischNamen() const { return spalte(*b->tblFBasis, 1); }
    QStringList gewaesserNamen() const { return spalte(*b->tblGBasis, 1); }
    QStringList faenge() const
    {
        QStringList s;
        for (int r = 0; r < fangListe->rowCount(); ++r)
            s << fangListe->text(r, 0) + ":" + fangListe->text(r, 1) + "/" + fangListe->text(r, 2);
        return s;
    }
    static long long anzahl(dao::Sql sql)
    {
        dao::Recordset rs = gv().dbDaten.OpenRecordset(sql, dao::dbOpenDynaset);
        // The first field of the first row, such as a COUNT(*).
        return rs(0).Value().toLongLong();
    }

    Basis *b = nullptr;
};

} // namespace

TEST_F(BasisTest, AddRenameAndDeleteKeepGridsAndCatchLogInStep)
{
    // One case: which tab, which record is loaded, what is typed, which button is clicked and how
    // a question is answered, followed by what the grid, the catch log and the database hold
    // afterwards.
    const struct Fall
    {
        const char *was;
        bool fisch;
        int zeile;        // row loaded by double-click; -1: a new record
        const char *name; // typed into the name box
        QAction *Basis::*knopf;
        // 0 means no answer is scripted, as no question is expected.
        int antwort;        // answer to the delete question
        QStringList namen;  // names of the tab's grid afterwards
        QStringList faenge; // the catch log's grid afterwards
        long long fangZahl; // catches in the database afterwards
    } faelle[] = {
        {"new species",
         true,
         -1,
         "Barsch",
         &Basis::tbSpeichern,
         0,
         {"Hecht", "Zander", "Aal", "Barsch"},
         {"1:Hecht/Baggersee", "2:Zander/Baggersee", "3:Hecht/Altarm", "4:Aal/Altarm"},
         4},
        {"renamed species",
         true,
         0,
         "Esox",
         &Basis::tbSpeichern,
         0,
         {"Esox", "Zander", "Aal"},
         {"1:Esox/Baggersee", "2:Zander/Baggersee", "3:Esox/Altarm", "4:Aal/Altarm"},
         4},
        {"name unchanged",
         true,
         1,
         "Zander",
         &Basis::tbSpeichern,
         0,
         {"Hecht", "Zander", "Aal"},
         {"1:Hecht/Baggersee", "2:Zander/Baggersee", "3:Hecht/Altarm", "4:Aal/Altarm"},
         4},
        {"renamed water",
         false,
         1,
         "Altwasser",
         &Basis::tbSpeichern,
         0,
         {"Baggersee", "Altwasser"},
         {"1:Hecht/Baggersee", "2:Zander/Baggersee", "3:Hecht/Altwasser", "4:Aal/Altwasser"},
         4},
        {"deleted species",
         true,
         0,
         nullptr,
         &Basis::tbLoeschen,
         forms::vbYes,
         {"Zander", "Aal"},
         {"2:Zander/Baggersee", "4:Aal/Altarm"},
         2},
        // The name box was edited before the delete: the catches of the stored species go.
        {"deleted after editing",
         true,
         0,
         "Zander",
         &Basis::tbLoeschen,
         forms::vbYes,
         {"Zander", "Aal"},
         {"2:Zander/Baggersee", "4:Aal/Altarm"},
         2},
        {"deleted water",
         false,
         1,
         nullptr,
         &Basis::tbLoeschen,
         forms::vbYes,
         {"Baggersee"},
         {"1:Hecht/Baggersee", "2:Zander/Baggersee"},
         2},
        {"delete declined",
         false,
         0,
         nullptr,
         &Basis::tbLoeschen,
         forms::vbNo,
         {"Baggersee", "Altarm"},
         {"1:Hecht/Baggersee", "2:Zander/Baggersee", "3:Hecht/Altarm", "4:Aal/Altarm"},
         4},
    };
    // Worked case "deleted species": row 0 is Hecht, so catches 1 and 3 go with it, leaving
    // "2:Zander/Baggersee" and "4:Aal/Altarm" and 2 rows in Fang.
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.was);
        oeffne(fall.fisch, fall.zeile);
        QLineEdit *name = fall.fisch ? b->txtFArt : b->txtGName;
        if (fall.name)
            tippe(name, fall.name);
        if (fall.antwort)
            boxes.answer(fall.antwort);
        // The case's member pointer picks the button to click on the window.
        klicke(b->*fall.knopf);
        QCoreApplication::processEvents();

        if (fall.knopf == &Basis::tbLoeschen) {
            // A delete asks exactly one yes/no question naming the catch log; a save asks none.
            ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
            EXPECT_EQ(
                boxes.last().text,
                fall.fisch
                    ? QString(
                          "ACHTUNG: Fisch - Referenzen im Fangbuch werden ebenfalls gelöscht !\r\nTrotzdem löschen ?")
                    : QString("ACHTUNG: Gewässer - Referenzen im Fangbuch werden ebenfalls gelöscht !\r\nTrotzdem "
                              "löschen ?"));
            EXPECT_EQ(boxes.last().flags, forms::vbYesNo);
        } else {
            EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
        }
        EXPECT_EQ(fall.fisch ? fischNamen() : gewaesserNamen(), fall.namen);
        EXPECT_EQ(faenge(), fall.faenge);
        EXPECT_EQ(anzahl("SELECT COUNT(*) AS Expr1000 FROM Fang"), fall.fangZahl);
        // The counter label next to the tab's grid shows its number of rows.
        EXPECT_EQ((fall.fisch ? b->lblFAnzahl : b->lblGAnzahl)->text(), QString::number(fall.namen.size()));
        // After a save or delete, whether confirmed or declined, the name box and number label are
        // empty and the mode is back to SAVE.
        EXPECT_TRUE(name->text().isEmpty());
        EXPECT_TRUE((fall.fisch ? b->lblFNr : b->lblGNr)->text().isEmpty());
        EXPECT_EQ(gv().strModus, QString("SAVE"));
        // The combo boxes of the catch windows are filled from the grid.
        QComboBox cbo;
        if (fall.fisch)
            modStart::loadcboFArt(cbo);
        else
            modStart::loadcboGName(cbo);
        QStringList combo;
        for (int i = 0; i < cbo.count(); ++i)
            combo << cbo.itemText(i);
        EXPECT_EQ(combo, fall.namen);

        // Resets to the seed data for the next case.
        TearDown();
        SetUp();
    }
}

TEST_F(BasisTest, ANewRecordGetsTheKeyTheDatabaseAssigned)
{
    zeigeTab(false);
    tippe(b->txtGName, "Muehlbach");
    b->txtGNotiz->setText("nur Fliege, Brücke");
    klicke(b->tbSpeichern);
    // The seed waters hold GNr 1 and 2, so the new row is the third one and gets the key 3 that
    // the database assigned.
    ASSERT_EQ(b->tblGBasis->rowCount(), 3);
    EXPECT_EQ(b->tblGBasis->text(2, 0), QString("3"));
    dao::Recordset rs =
        gv().dbDaten.OpenRecordset("SELECT GName, Notiz FROM Gewaesser WHERE GNr = 3", dao::dbOpenDynaset);
    EXPECT_EQ(rs(0).Value().toString(), QString("Muehlbach"));
    EXPECT_EQ(rs(1).Value().toString(), QString("nur Fliege, Brücke"));
    // After the save, focus returns to the name box for the next entry.
    EXPECT_TRUE(b->txtGName->hasFocus());
}

TEST_F(BasisTest, TheRowIsFoundByItsKeyWhateverAnotherWindowDidToTheRowNumber)
{
    doppelklick(true, 2); // Aal
    EXPECT_EQ(b->lblFNr->text(), QString("3"));
    // The double-click sets lngDSNr to the grid row (2) and lblFNr to the record's key (3). The
    // save and delete below must go by the key, not by lngDSNr.
    EXPECT_EQ(gv().lngDSNr, 2);
    gv().lngDSNr = 0; // another window chose its first row meanwhile
    tippe(b->txtFArt, "Flussaal");
    klicke(b->tbSpeichern);
    EXPECT_EQ(fischNamen(), QStringList({"Hecht", "Zander", "Flussaal"}));
    EXPECT_EQ(faenge(),
              QStringList({"1:Hecht/Baggersee", "2:Zander/Baggersee", "3:Hecht/Altarm", "4:Flussaal/Altarm"}));

    doppelklick(true, 0);
    // Row 0 (Hecht) is loaded while lngDSNr points at Flussaal; the delete must still remove
    // Hecht.
    gv().lngDSNr = 2;
    boxes.answer(forms::vbYes);
    klicke(b->tbLoeschen);
    EXPECT_EQ(fischNamen(), QStringList({"Zander", "Flussaal"}));
}

TEST_F(BasisTest, EmptyAndDuplicateNamesAreRefusedAndAnEditStaysAnEdit)
{
    // Each case must raise exactly one box, leave both grids as they were and keep what was typed
    // in the name box.
    const struct
    {
        const char *was;
        bool fisch;
        int zeile;
        QString name;
        QString box;
    } faelle[] = {
        {"empty new", true, -1, "", Eingabefehler},
        {"blanks only", false, -1, "   ", Eingabefehler},
        {"duplicate new", true, -1, "zander",
         "ACHTUNG: Eine Fischart mit diesem Namen ist bereits vorhanden, Vorgang abgebrochen !"},
        {"empty edit", true, 0, "", Eingabefehler},
        {"duplicate edit", false, 0, "ALTARM",
         "ACHTUNG: Ein Gewässer mit diesem Namen ist bereits vorhanden, Vorgang abgebrochen !"},
        // Pasted: a line break, a tab or NUL would be stored and shown as a broken row.
        {"species with a line break", true, -1, "Regen\nbogenforelle", Eingabefehler},
        {"water with a tab", false, -1, "Kies\tgrube", Eingabefehler},
        {"species with NUL", true, -1, QStringLiteral("Wels") + QChar(0), Eingabefehler},
        {"species renamed with a line break", true, 1, "Zander\r\n", Eingabefehler},
        {"water renamed with DEL", false, 1, QStringLiteral("Alt") + QChar(0x7f) + QStringLiteral("arm"),
         Eingabefehler},
    };
    // No TearDown between cases: the renames of earlier cases stay, and fische and gewaesser are
    // read afresh each time.
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.was);
        boxes.clear();
        oeffne(fall.fisch, fall.zeile);
        QLineEdit *name = fall.fisch ? b->txtFArt : b->txtGName;
        const QStringList fische = fischNamen();
        const QStringList gewaesser = gewaesserNamen();
        const bool eingefuegt = std::any_of(fall.name.begin(), fall.name.end(),
                                            [](QChar c) { return c.category() == QChar::Other_Control; });
        // Control characters are set directly, since typing cannot produce them.
        if (eingefuegt)
            name->setText(fall.name); // no key gives these characters
        else
            tippe(name, fall.name);
        klicke(b->tbSpeichern);
        ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
        EXPECT_EQ(boxes.last().text, fall.box);
        EXPECT_EQ(fischNamen(), fische);
        EXPECT_EQ(gewaesserNamen(), gewaesser);
        EXPECT_EQ(name->text(), fall.name); // what was typed stays
        // A refused edit stays in EDIT, so a corrected save changes the loaded record rather than
        // adding a new one.
        EXPECT_EQ(gv().strModus, QString(fall.zeile >= 0 ? "EDIT" : "SAVE"));
        if (fall.zeile >= 0) {
            // Corrected, the next save changes the loaded record instead of adding one.
            // (A name of its own for each row, so that no correction repeats another's.)
            const QString richtig = QString(fall.fisch ? "Grosshecht" : "Kiesgrube") +
                                    (fall.zeile > 0 ? QString::number(fall.zeile) : QString());
            tippe(name, richtig);
            klicke(b->tbSpeichern);
            QStringList erwartet = fall.fisch ? fische : gewaesser;
            erwartet[fall.zeile] = richtig;
            EXPECT_EQ(fall.fisch ? fischNamen() : gewaesserNamen(), erwartet);
            EXPECT_EQ(gv().strModus, QString("SAVE"));
        }
    }
    // No case added a record; corrections only renamed, so the seed counts of 3 and 2 stay.
    EXPECT_EQ(anzahl("SELECT COUNT(*) AS Expr1000 FROM Fisch"), 3);
    EXPECT_EQ(anzahl("SELECT COUNT(*) AS Expr1000 FROM Gewaesser"), 2);
}

// A name is checked and stored without the blanks around it: typed with a trailing blank it is
// the name it reads as, not a second one beside it.
TEST_F(BasisTest, BlanksAroundANameAreNeitherStoredNorMakeASecondName)
{
    const QString Doppelt = "ACHTUNG: Eine Fischart mit diesem Namen ist bereits vorhanden, Vorgang abgebrochen !";
    const QString GewaesserDoppelt =
        "ACHTUNG: Ein Gewässer mit diesem Namen ist bereits vorhanden, Vorgang abgebrochen !";
    const struct
    {
        const char *was;
        bool fisch;
        int zeile; // row loaded by double-click; -1: a new record
        QString name;
        QString box; // empty: saved
        QStringList namen;
    } faelle[] = {
        {"new species with a trailing blank", true, -1, "Karpfen ", "", {"Hecht", "Zander", "Aal", "Karpfen"}},
        {"new species with blanks around it", true, -1, "  Karpfen  ", "", {"Hecht", "Zander", "Aal", "Karpfen"}},
        {"a stored species with a trailing blank", true, -1, "Zander ", Doppelt, {"Hecht", "Zander", "Aal"}},
        {"a stored species with a leading blank", true, -1, " zander", Doppelt, {"Hecht", "Zander", "Aal"}},
        {"renamed to another species with a blank", true, 0, "Aal ", Doppelt, {"Hecht", "Zander", "Aal"}},
        {"renamed with a blank", true, 0, "Esox ", "", {"Esox", "Zander", "Aal"}},
        {"a stored water with a trailing blank", false, -1, "Altarm ", GewaesserDoppelt, {"Baggersee", "Altarm"}},
        {"renamed water with blanks", false, 1, " Altwasser ", "", {"Baggersee", "Altwasser"}},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.was);
        boxes.clear();
        oeffne(fall.fisch, fall.zeile);
        tippe(fall.fisch ? b->txtFArt : b->txtGName, fall.name);
        klicke(b->tbSpeichern);
        if (fall.box.isEmpty()) {
            EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
        } else {
            ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
            EXPECT_EQ(boxes.last().text, fall.box);
        }
        EXPECT_EQ(fall.fisch ? fischNamen() : gewaesserNamen(), fall.namen);
        // Reads the stored names ordered by key, so the database is checked to hold the trimmed
        // names in grid order.
        QStringList gespeichert;
        dao::Recordset rs =
            fall.fisch ? gv().dbDaten.OpenRecordset("SELECT FName FROM Fisch ORDER BY FNr", dao::dbOpenDynaset)
                       : gv().dbDaten.OpenRecordset("SELECT GName FROM Gewaesser ORDER BY GNr", dao::dbOpenDynaset);
        for (; !rs.Eof(); rs.MoveNext())
            gespeichert << rs(0).Value().toString();
        rs.Close();
        EXPECT_EQ(gespeichert, fall.namen);

        TearDown();
        SetUp();
    }
}

// A name stored with a blank before names were stored without them still counts as the name.
TEST_F(BasisTest, ANameStoredWithABlankStillCountsAsTheName)
{
    // A stored name with a trailing blank, inserted past the window.
    sql("INSERT INTO Fisch (FNr, FName) VALUES (4, 'Karpfen ')");
    zeigeTab(true);
    tippe(b->txtFArt, "karpfen");
    klicke(b->tbSpeichern);
    ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
    EXPECT_EQ(boxes.last().text,
              QString("ACHTUNG: Eine Fischart mit diesem Namen ist bereits vorhanden, Vorgang abgebrochen !"));
    // Refused, because the stored name is compared without its blanks too, so no fourth row is
    // added beside it.
    EXPECT_EQ(anzahl("SELECT COUNT(*) AS Expr1000 FROM Fisch"), 4);
}

TEST_F(BasisTest, DeleteWithoutALoadedRecordAndAnEmptyDoubleClickDoNothing)
{
    // With no record loaded, Delete asks nothing and deletes nothing.
    klicke(b->tbLoeschen);
    EXPECT_EQ(boxes.count(), 0u);
    // A mode "EDIT" left by another window is no loaded record here.
    gv().strModus = "EDIT";
    tippe(b->txtFArt, "Wels");
    klicke(b->tbSpeichern);
    // The save adds Wels as a new record despite the mode EDIT, because no record of this window
    // is loaded.
    EXPECT_EQ(fischNamen(), QStringList({"Hecht", "Zander", "Aal", "Wels"}));
    EXPECT_EQ(boxes.count(), 0u) << texte(boxes);

    doppelklick(true, 1);
    QTableView *view = b->tblFBasis->view();
    // A double-click in the empty space below the last row loads nothing, so Zander stays loaded.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, QPoint(5, view->viewport()->height() - 2));
    EXPECT_EQ(gv().strModus, QString("EDIT"));
    EXPECT_EQ(b->txtFArt->text(), QString("Zander"));
}

TEST_F(BasisTest, ARecordGoneMeanwhileIsReportedAndNothingChanges)
{
    doppelklick(false, 0);
    // The loaded water is deleted past the window, after it was loaded.
    sql("DELETE FROM Gewaesser WHERE GNr = 1");
    tippe(b->txtGName, "Baggersee Nord");
    klicke(b->tbSpeichern);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, QString("FEHLER: Datensatz nicht vorhanden o. nicht gefunden !"));
    EXPECT_EQ(boxes.last().flags, forms::vbCritical);
    // The refused save leaves the grid showing the row of the missing record.
    EXPECT_EQ(gewaesserNamen(), QStringList({"Baggersee", "Altarm"}));

    // Loading the row of a record that is gone.
    doppelklick(false, 0);
    // Loading that row reports the missing record with its own text, which begins "Fehler" rather
    // than "FEHLER".
    EXPECT_EQ(boxes.last().text, QString("Fehler: Datensatz nicht vorhanden o. nicht gefunden !"));
    EXPECT_TRUE(b->lblGNr->text().isEmpty());
}

TEST_F(BasisTest, AFailedWriteIsReportedByTheTrapAndKeepsTheGrids)
{
    doppelklick(true, 0);
    tippe(b->txtFArt, "Esox");
    // The trigger makes every UPDATE of Fisch fail, so the rename fails inside the database.
    gv().dbDaten.Execute(
        "CREATE TRIGGER kein_umbenennen BEFORE UPDATE ON Fisch BEGIN SELECT RAISE(ABORT, 'nein'); END");
    klicke(b->tbSpeichern);
    ASSERT_EQ(boxes.count(), 1u);
    // The box comes from the error handler and names the module and routine.
    EXPECT_TRUE(boxes.last().text.startsWith("Unvorhergesehener Fehler in Modul: modBasis / Routine: UpdateFisch !"));
    EXPECT_EQ(fischNamen(), QStringList({"Hecht", "Zander", "Aal"}));
    EXPECT_EQ(faenge().first(), QString("1:Hecht/Baggersee"));
    // After the failure, the record is still loaded and the typed name is kept, so the user can
    // retry.
    EXPECT_EQ(gv().strModus, QString("EDIT"));
    EXPECT_EQ(b->txtFArt->text(), QString("Esox"));
}

TEST_F(BasisTest, LeavingTheWindowEmptiesItsFieldsAndCountsUntilShownAgain)
{
    doppelklick(true, 0);
    // Hiding the window empties its fields and count labels.
    b->hide();
    EXPECT_TRUE(b->txtFArt->text().isEmpty());
    EXPECT_TRUE(b->lblFAnzahl->text().isEmpty());
    b->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(b));
    // Gives the event loop a turn and a paint before the counts are read.
    QTest::qWait(1);
    b->repaint();
    EXPECT_EQ(b->lblFAnzahl->text(), QString("3"));
    EXPECT_EQ(b->lblGAnzahl->text(), QString("2"));
}

// Enter in any field of either page saves as "Speichern" does: a new record, or the loaded one
// changed.
TEST_F(BasisTest, EnterInAFieldSavesAsTheSaveButtonDoes)
{
    const struct
    {
        const char *fall;
        bool fisch;
        int zeile; // the row double-clicked first, -1 for a new record
        QLineEdit *Basis::*name;
        QLineEdit *Basis::*enter;
        const char *text;
    } faelle[] = {
        {"new species, Enter in its name", true, -1, &Basis::txtFArt, &Basis::txtFArt, "Wels"},
        {"new species, Enter in its note", true, -1, &Basis::txtFArt, &Basis::txtFNotiz, "Barsch"},
        {"water renamed, Enter in its name", false, 0, &Basis::txtGName, &Basis::txtGName, "Kiesgrube"},
        {"new water, Enter in its note", false, -1, &Basis::txtGName, &Basis::txtGNotiz, "Weiher"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.fall);
        if (f.zeile >= 0)
            doppelklick(f.fisch, f.zeile);
        else
            zeigeTab(f.fisch);
        const QString vorher = f.zeile >= 0 ? (f.fisch ? b->tblFBasis : b->tblGBasis)->text(f.zeile, 1) : QString();
        // Enter comes from the field that has focus, which may be the note box while the name is
        // typed elsewhere.
        tippe(b->*f.name, QString::fromUtf8(f.text));
        (b->*f.enter)->setFocus();
        // The key is sent to the window, not the field, so the window's handling of Enter in any
        // field is what is tested.
        QTest::keyClick(b->windowHandle(), Qt::Key_Return);
        EXPECT_EQ(boxes.count(), 0u) << apptest::texte(boxes);
        const QStringList namen = f.fisch ? fischNamen() : gewaesserNamen();
        EXPECT_TRUE(namen.contains(QString::fromUtf8(f.text))) << namen.join(',').toStdString();
        if (!vorher.isEmpty()) {
            // A renamed row's old name must be gone, which shows the loaded record was changed
            // rather than a row added.
            EXPECT_FALSE(namen.contains(vorher));
        }
        EXPECT_TRUE((b->*f.name)->text().isEmpty()) << "the fields are emptied after the save";
    }
    // Cases build up: Wels and Barsch are added to 3 species, giving 5. Weiher is added to 2
    // waters while Kiesgrube only renames one, giving 3.
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM Fisch"), 5);
    EXPECT_EQ(anzahl("SELECT COUNT(*) FROM Gewaesser"), 3);
}
