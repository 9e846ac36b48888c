/*
 * Drives the Besatzung window as a user would, through its toolbar actions, grid, combo boxes and
 * text fields, against an opened database. It then checks what the Besatzung table holds, what the
 * grid and labels show, which message boxes appeared and the global mode in gv(). The fixture
 * seeds species, waters, plan entries and catches, loads the base lists and the plan grid, then
 * shows the window. Helpers read the table directly (row count, newest BNr, one column of one
 * entry) so each check can set the window's view against the stored data. Derived fixtures add
 * look-alike names before the lists load, or damage a table page after setup. Answers to message
 * boxes are queued with boxes.answer before the click that raises them, and each box is recorded
 * with its text, title, flags and answer.
 */
#include "fishery/Besatzung.h"
#include "fishery/modBesatzList.h"
#include "fishery/modBesatzListDruck.h"

#include "core/modDruck.h"
#include "core/modGVar.h"
#include "core/modMain.h"
#include "core/modStart.h"
#include "core/plugins.h"
#include "core/testing/program_fixture.h"

#include "common/testing/file_limit.h"

#include "dao/dao.h"
#include "dao/testing/damaged_page.h"
#include "forms/form.h"
#include "forms/listgrid.h"
#include "forms/services.h"
#include "office/fakeoffice.h"
#include "pdftext/pdftext.h"
#include "report/fakeprinters.h"
#include "report/preview.h"
#include "report/report.h"
#include "testsupport/today.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>

namespace {

const QString Eingabefehler = QStringLiteral("ACHTUNG: Eingabefelder nicht korrekt, Vorgang abgebrochen !");
// The input-error box naming the fields to correct.
QString eingabefehler(const char *felder)
{
    // The separator is "\n\r" twice, line feed before carriage return, so expected texts must use
    // this exact order. For example, eingabefehler("Menge") ends in "Bitte prüfen: Menge", and
    // several fields are listed as "Fischart, Gewässer, Menge".
    return Eingabefehler + QStringLiteral("\n\r\n\rBitte prüfen: ") + QString::fromUtf8(felder);
}
// Compared against the whole box text. It appears when a chosen year has no plan entries, as heute
// - 2 in these tests.
const QString LeeresJahr = QStringLiteral("Keine Einträge für dieses Jahr vorhanden !");
const QString Loeschfrage = QStringLiteral("ACHTUNG: Besatzungseintrag wirklich löschen ?");

// The plan of this year (entries 1 and 3) and of last year (entry 2), two fish species, two
// waters, and catches of last year and three years ago, so that the year list offers four years.
class BesatzungTest : public apptest::ProgramTest
{
protected:
    // Passes Datenbank::Geoeffnet to the base fixture. SetUp writes to db() right after the base
    // SetUp, so the database has to be usable by then.
    BesatzungTest() : ProgramTest(Datenbank::Geoeffnet) {}
    void SetUp() override
    {
        ProgramTest::SetUp();
        // A fatal ASSERT in the base SetUp only leaves that function, so the check is needed to
        // stop here rather than write to a database that may not exist.
        if (HasFatalFailure())
            return;
        db().Execute("INSERT INTO Fisch (FName) VALUES ('Hecht'), ('Zander')");
        db().Execute("INSERT INTO Gewaesser (GName) VALUES ('Baggersee'), ('Altarm')");
        // The table starts empty, so these rows get BNr 1, 2 and 3, and the tests use those
        // numbers directly. Entry 2 belongs to last year, so this year's grid shows 1 and 3, and
        // entry 3 has an empty time.
        db().Execute("INSERT INTO Besatzung (BJahr, FNr, GNr, Zeit, Menge) VALUES (?, 1, 1, 'Frühjahr', 12.5), "
                     "(?, 2, 2, 'Herbst', 3), (?, 2, 1, '', 7)",
                     {heute, heute - 1, heute});
        // Only the years of these catches matter; their species, water and amounts are never
        // checked.
        db().Execute("INSERT INTO Fang (FangJahr, FangMonat, FischNr, GNr, Anzahl, Gewicht) VALUES (?, 1, 1, 1, 1, 1), "
                     "(?, 1, 1, 1, 1, 1)",
                     {heute - 1, heute - 3});
        // Runs before the base lists are loaded, so any species or water a derived fixture inserts
        // reaches the combo boxes.
        weitereDaten();

        auto &g = gv();
        // The grid is filled for gv().intJahr, so setting it to heute before loadTblBList is what
        // makes the first grid show this year's plan.
        g.intJahr = heute;
        // The start-load flag stays set only while the base lists and the grid are loaded, and is
        // cleared before the window is fetched and shown.
        g.blnStartLaden = true;
        modStart::loadTblFBasis();
        modStart::loadTblGBasis();
        // Registration comes before loadTblBList; the registration test later shows the core
        // reaching this window by name and refilling its grid.
        fishery::RegistriereBesatzung();
        modStart::loadTblBList();
        g.blnStartLaden = false;
        w = forms::loadedForm<Besatzung>();
        ASSERT_NE(w, nullptr);
        // Gives the window a known size before it is exposed, which the cell positions used by
        // doppelklick and the visibility check in the damaged-file test depend on.
        w->resize(800, 600);
        w->Show();
        // Clicks and key events sent before the window is exposed may not reach their widgets.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        // Boxes raised while loading are dropped, so each test counts only its own; the first test
        // expects zero.
        boxes.clear();
    }

    // Rows a derived fixture adds before the lists are loaded.
    virtual void weitereDaten() {}

    static dao::Database &db() { return gv().dbDaten; }
    // Reads the single value of the COUNT query from field 0 of the first record. After SetUp it
    // is 3.
    static long long anzahl()
    {
        return db()
            .OpenRecordset("SELECT COUNT(*) AS Expr1000 FROM Besatzung", dao::dbOpenDynaset)(0)
            .Value()
            .toLongLong();
    }
    // Returns one column of one entry through feld. The deletion tests read BNr of a deleted entry
    // and expect an invalid QVariant.
    static QVariant spalte(qlonglong nr, const char *name)
    {
        return feld("SELECT * FROM Besatzung WHERE BNr = ?", nr, name);
    }
    // The highest BNr is taken as the entry just saved, which holds as long as each insert gets a
    // larger number than all before it.
    static qlonglong letzte()
    {
        return db()
            .OpenRecordset("SELECT MAX(BNr) AS Expr1000 FROM Besatzung", dao::dbOpenDynaset)(0)
            .Value()
            .toLongLong();
    }

    // Finds the toolbar action by object name and clicks its button. An ASSERT inside this helper
    // only returns from the helper, so the calling test goes on after a missing key.
    void klicke(const char *key)
    {
        QAction *a = w->Toolbar1->findChild<QAction *>(QString::fromLatin1(key));
        ASSERT_NE(a, nullptr) << key;
        QTest::mouseClick(w->Toolbar1->widgetForAction(a), Qt::LeftButton);
    }
    // Keystrokes rather than setText, so the field's key filter applies. The quantity test relies
    // on this to see refused characters and beeps.
    void tippe(QLineEdit *feld, const QString &text)
    {
        feld->setFocus();
        feld->clear();
        QTest::keyClicks(feld, text);
    }
    // The name is typed into the combo's line edit after clearing it, so the combo holds typed
    // text and not a picked index. The look-up tests treat these two cases differently.
    void tippe(QComboBox *cbo, const QString &text)
    {
        cbo->setFocus();
        cbo->clearEditText();
        QTest::keyClicks(cbo->lineEdit(), text);
    }
    void fuelleAus(const QString &fisch, const QString &gewaesser, const QString &zeit, const QString &menge)
    {
        tippe(w->cboFArt, fisch);
        tippe(w->cboGName, gewaesser);
        // Set directly, because the time field is free text and needs no keystrokes.
        w->txtZeit->setText(zeit); // free text, no key filter
        tippe(w->txtMenge, menge);
    }
    void doppelklick(int row)
    {
        // Pending events are processed first so the grid is laid out and visualRect gives the real
        // cell; the double-click then lands on column 1 of the row.
        QApplication::processEvents();
        QTableView *view = w->tblBList->view();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                           view->visualRect(view->model()->index(row, 1)).center());
    }
    // The user picks a year from the list.
    void waehleJahr(int jahr)
    {
        // setCurrentIndex alone does not emit activated in Qt, which fires only on user
        // interaction, so the signal is emitted by hand to make the window reload its grid.
        const int i = w->cboBJahr->findText(QString::number(jahr));
        ASSERT_GE(i, 0) << jahr;
        w->cboBJahr->setCurrentIndex(i);
        emit w->cboBJahr->activated(i);
    }
    // The five grid columns as displayed text, for example {"1", "Hecht", "Baggersee", "Frühjahr",
    // "12,50"}.
    QStringList zeile(int r) const
    {
        QStringList z;
        for (int c = 0; c < 5; ++c)
            z << w->tblBList->text(r, c);
        return z;
    }
    // Column 0 of each row, the entry numbers in grid order.
    QStringList nummern() const
    {
        QStringList n;
        for (int r = 0; r < w->tblBList->rowCount(); ++r)
            n << w->tblBList->text(r, 0);
        return n;
    }

    // Every seeded year is counted back from this year, so the tests do not depend on the
    // calendar.
    const int heute = testsupport::Heute.year();
    Besatzung *w = nullptr;
};

} // namespace

TEST_F(BesatzungTest, TheWindowShowsThePlanOfTheYear)
{
    // Captions and the first grid are checked with nothing typed: two rows for this year,
    // quantities with a decimal comma and two decimals, and the mode SAVE.
    EXPECT_EQ(w->windowTitle(), QString("Besatz - Plan"));
    EXPECT_EQ(w->Ueberschrift->text(), QString("BESATZ - PLAN"));
    EXPECT_EQ(w->Frame1->title(), QString("Besatzung"));
    const QString spalten[] = {"Besatz.-Nr", "Fischart", "Gewässer", "Zeitpkt.", "Menge i. Kg"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(w->tblBList->top().columnCaption(c), spalten[c]);
    ASSERT_EQ(w->tblBList->rowCount(), 2);
    EXPECT_EQ(zeile(0), QStringList({"1", "Hecht", "Baggersee", "Frühjahr", "12,50"}));
    EXPECT_EQ(zeile(1), QStringList({"3", "Zander", "Baggersee", "", "7,00"}));
    EXPECT_EQ(w->lblAnzahl->text(), QString("2"));
    EXPECT_EQ(w->cboBJahr->currentText(), QString::number(heute));
    // Besides the years of the seeded data, heute - 2 must be in the list, because later tests
    // pick it and get the empty-year box.
    EXPECT_EQ(w->cboBJahr->count(), 4);
    EXPECT_EQ(w->cboFArt->count(), 2);
    EXPECT_TRUE(w->cboFArt->currentText().isEmpty());
    EXPECT_EQ(gv().strModus, QString("SAVE"));
    for (const char *key : {"tbExcel", "tbVorschau", "tbDruck"})
        EXPECT_TRUE(w->Toolbar1->findChild<QAction *>(key)->isEnabled()) << key;
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(BesatzungTest, AQuantityWithADecimalCommaIsStoredAsTypedToTwoDecimals)
{
    // Each case gives the typed quantity, the value the table should then hold, the grid text and
    // the time. For example, "0,125" is stored as 0.13 and shown as "0,13", and "7," and ",5" show
    // as "7,00" and "0,50".
    const struct
    {
        const char *getippt;
        double gespeichert;
        const char *gezeigt;
        const char *zeit;
    } faelle[] = {
        {"12,5", 12.5, "12,50", "März"},
        {"3", 3.0, "3,00", ""},
        {"0,125", 0.13, "0,13", "Herbst"},
        {"7,", 7.0, "7,00", ""},
        {",5", 0.5, "0,50", ""},
        {"1234,56", 1234.56, "1234,56", ""},
        {"9999999999999,99", 9999999999999.99, "9999999999999,99", ""}, // the largest the column keeps exactly
    };
    // The cases add up: zeilen is read anew each round, so each saved entry must become the last
    // grid row, be selected and raise the count label by one.
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.getippt);
        const int zeilen = w->tblBList->rowCount();
        fuelleAus("Zander", "Altarm", fall.zeit, fall.getippt);
        klicke("tbSpeichern");
        EXPECT_EQ(boxes.count(), 0u);
        const qlonglong neu = letzte();
        EXPECT_DOUBLE_EQ(spalte(neu, "Menge").toDouble(), fall.gespeichert);
        EXPECT_EQ(spalte(neu, "BJahr").toInt(), heute);
        EXPECT_EQ(spalte(neu, "FNr").toInt(), 2);
        EXPECT_EQ(spalte(neu, "GNr").toInt(), 2);
        EXPECT_EQ(spalte(neu, "Zeit").toString(), QString(fall.zeit));
        ASSERT_EQ(w->tblBList->rowCount(), zeilen + 1);
        EXPECT_EQ(zeile(zeilen), QStringList({QString::number(neu), "Zander", "Altarm", fall.zeit, fall.gezeigt}));
        EXPECT_TRUE(w->tblBList->top().isRowSelected(zeilen));
        EXPECT_EQ(w->lblAnzahl->text(), QString::number(zeilen + 1));
        // After a successful save, the quantity, species and entry number are emptied and the mode
        // is SAVE, ready for the next new entry.
        EXPECT_TRUE(w->txtMenge->text().isEmpty());
        EXPECT_TRUE(w->cboFArt->currentText().isEmpty());
        EXPECT_TRUE(w->lblBNr->text().isEmpty());
        EXPECT_EQ(gv().strModus, QString("SAVE"));
    }
}

TEST_F(BesatzungTest, TheQuantityBoxRefusesAFullStopAndLetters)
{
    forms::RecordingBeep beep;
    // Only digits and the comma pass the key filter. In "12.5kg" the full stop, k and g are
    // refused with one beep each, leaving "125" and three beeps.
    tippe(w->txtMenge, "12.5kg");
    EXPECT_EQ(w->txtMenge->text(), QString("125"));
    EXPECT_EQ(beep.count(), 3);
}

// Each case must produce exactly one refusal box naming the wrong fields, and leave the count at
// 3, the grid at two rows and the time as typed.
TEST_F(BesatzungTest, AnIncompleteOrUnusableEntryIsRefusedAndNothingIsStored)
{
    const struct
    {
        const char *fisch, *gewaesser, *menge;
        const char *falsch; // the fields the box names
    } faelle[] = {
        {"Hecht", "Baggersee", "", "Menge"},                     // no quantity
        {"", "Baggersee", "5", "Fischart"},                      // no species
        {"Hecht", "", "5", "Gewässer"},                          // no water
        {"Wels", "Baggersee", "5", "Fischart"},                  // no such species
        {"Hecht", "Stausee", "5", "Gewässer"},                   // no such water
        {"Hecht", "Baggersee", "12.5", "Menge"},                 // pasted with a full stop
        {"Hecht", "Baggersee", "zwölf", "Menge"},                // pasted letters
        {"Hecht", "Baggersee", "-3", "Menge"},                   // pasted below zero
        {"Hecht", "Baggersee", "1e400", "Menge"},                // pasted, no figure
        {"Hecht", "Baggersee", "99999999999999999999", "Menge"}, // more digits than the column keeps
        {"Hecht", "Baggersee", "10000000000000", "Menge"},       // fourteen digits before the comma
        {"Hecht", "Baggersee", "9999999999999,999", "Menge"},    // rounds up to fourteen digits
        {"Wels", "Stausee", "", "Fischart, Gewässer, Menge"},    // several
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(std::string(fall.fisch) + "/" + fall.gewaesser + "/" + fall.menge);
        boxes.clear();
        tippe(w->cboFArt, fall.fisch);
        tippe(w->cboGName, fall.gewaesser);
        w->txtZeit->setText("Notiz");
        // setText bypasses the key filter, as pasting does, so a full stop, letters, a minus sign
        // or an exponent reach the check on save.
        w->txtMenge->setText(fall.menge);
        klicke("tbSpeichern");
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, eingabefehler(fall.falsch));
        EXPECT_EQ(anzahl(), 3);
        EXPECT_EQ(w->tblBList->rowCount(), 2);
        EXPECT_EQ(w->txtZeit->text(), QString("Notiz"));
    }
    // A quantity of more than 400 digits is no figure either.
    boxes.clear();
    // Typed with keystrokes, since nines pass the filter; the check on save still has to refuse a
    // figure of this length.
    fuelleAus("Hecht", "Baggersee", "", QString(400, u'9'));
    klicke("tbSpeichern");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.count(eingabefehler("Menge")), 1u);
    EXPECT_EQ(anzahl(), 3);
}

// Species and water typed with blanks around them are the ones the base data store without them.
TEST_F(BesatzungTest, ASpeciesOrWaterTypedWithBlanksAroundItIsTheStoredOne)
{
    const struct
    {
        const char *fisch, *gewaesser;
    } faelle[] = {{" Zander", "Altarm "}, {"Zander ", " Altarm "}, {"  hecht  ", "Baggersee "}};
    for (const auto &fall : faelle) {
        SCOPED_TRACE(std::string("'") + fall.fisch + "'/'" + fall.gewaesser + "'");
        boxes.clear();
        const long long vorher = anzahl();
        fuelleAus(QString::fromUtf8(fall.fisch), QString::fromUtf8(fall.gewaesser), "Mai", "2,5");
        klicke("tbSpeichern");
        EXPECT_EQ(boxes.count(), 0u) << apptest::texte(boxes);
        ASSERT_EQ(anzahl(), vorher + 1);
        const qlonglong neu = letzte();
        const QString fisch = QString::fromUtf8(fall.fisch).trimmed();
        // The expected key is worked out from the trimmed name: Zander in any case gives 2, else
        // Hecht's 1; the water gives 2 only for Altarm.
        EXPECT_EQ(spalte(neu, "FNr").toInt(), fisch.compare("Zander", Qt::CaseInsensitive) == 0 ? 2 : 1);
        EXPECT_EQ(spalte(neu, "GNr").toInt(), QString::fromUtf8(fall.gewaesser).trimmed() == "Altarm" ? 2 : 1);
    }
}

TEST_F(BesatzungTest, AChangedEntryKeepsItsRowAndTheRowIsFoundByItsNumber)
{
    // Row 1 is entry 3. Loading it sets EDIT, records the grid row in lngDSNr and fills the fields
    // from the entry.
    doppelklick(1);
    EXPECT_EQ(gv().strModus, QString("EDIT"));
    EXPECT_EQ(gv().lngDSNr, 1);
    EXPECT_EQ(w->lblBNr->text(), QString("3"));
    EXPECT_EQ(w->cboFArt->currentText(), QString("Zander"));
    EXPECT_EQ(w->cboGName->currentText(), QString("Baggersee"));
    EXPECT_EQ(w->txtMenge->text(), QString("7,00"));

    // The save must still change entry 3 and its grid row 1, so the row is found by the entry
    // number in lblBNr and not by lngDSNr.
    gv().lngDSNr = 0; // another window chose its row 0 meanwhile
    tippe(w->txtMenge, "8,75");
    tippe(w->cboFArt, "hecht");
    klicke("tbSpeichern");
    EXPECT_EQ(boxes.count(), 0u);
    // Typing "hecht" in lower case still resolves to species 1, and only entry 3 changes; entry 1
    // and the count of 3 stay as they were.
    EXPECT_DOUBLE_EQ(spalte(3, "Menge").toDouble(), 8.75);
    EXPECT_EQ(spalte(3, "FNr").toInt(), 1);
    EXPECT_EQ(zeile(0), QStringList({"1", "Hecht", "Baggersee", "Frühjahr", "12,50"}));
    EXPECT_EQ(zeile(1), QStringList({"3", "Hecht", "Baggersee", "", "8,75"}));
    EXPECT_TRUE(w->tblBList->top().isRowSelected(1));
    EXPECT_EQ(w->lblAnzahl->text(), QString("2"));
    EXPECT_EQ(anzahl(), 3);
    EXPECT_EQ(gv().strModus, QString("SAVE"));
    EXPECT_TRUE(w->lblBNr->text().isEmpty());
}

TEST_F(BesatzungTest, ARefusedChangeStaysInEditSoTheNextSaveDoesNotDuplicate)
{
    // A refused save in EDIT keeps the entry loaded, so the second save below changes entry 1
    // instead of inserting a copy. The count stays 3 and the grid keeps two rows.
    doppelklick(0);
    w->txtMenge->clear();
    klicke("tbSpeichern");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, eingabefehler("Menge"));
    EXPECT_EQ(gv().strModus, QString("EDIT"));
    EXPECT_EQ(w->lblBNr->text(), QString("1"));

    tippe(w->txtMenge, "4,5");
    klicke("tbSpeichern");
    EXPECT_EQ(boxes.count(), 1u);
    EXPECT_EQ(anzahl(), 3);
    EXPECT_DOUBLE_EQ(spalte(1, "Menge").toDouble(), 4.5);
    EXPECT_EQ(w->tblBList->rowCount(), 2);
    EXPECT_EQ(gv().strModus, QString("SAVE"));
}

TEST_F(BesatzungTest, DeletingAsksFirstAndNoOnlyEmptiesTheFields)
{
    const struct
    {
        int antwort;
        bool geloescht;
    } faelle[] = {{forms::vbNo, false}, {forms::vbYes, true}};
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.antwort);
        boxes.clear();
        doppelklick(0);
        boxes.answer(fall.antwort);
        klicke("tbLoeschen");
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, Loeschfrage);
        EXPECT_EQ(boxes.last().flags, forms::vbYesNo + forms::vbQuestion);
        EXPECT_EQ(boxes.last().answer, fall.antwort);
        // A deleted entry has no row, so its BNr reads as invalid.
        EXPECT_EQ(spalte(1, "BNr").isValid(), !fall.geloescht);
        EXPECT_EQ(nummern(), fall.geloescht ? QStringList({"3"}) : QStringList({"1", "3"}));
        EXPECT_EQ(w->lblAnzahl->text(), fall.geloescht ? QString("1") : QString("2"));
        EXPECT_TRUE(w->lblBNr->text().isEmpty());
        EXPECT_TRUE(w->txtMenge->text().isEmpty());
        EXPECT_EQ(gv().strModus, QString("SAVE"));
    }
    // In SAVE mode the key does nothing.
    boxes.clear();
    // After the loop, nothing is loaded and the mode is SAVE; the delete key then raises no box
    // and deletes nothing, leaving the 2 rows of the Yes case.
    klicke("tbLoeschen");
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(anzahl(), 2);
}

TEST_F(BesatzungTest, ChoosingAYearReloadsTheGridAndRestoresTheProgramYear)
{
    // Choosing a year reloads the grid for it, but gv().intJahr is put back to heute afterwards,
    // so only the window's grid year changes.
    waehleJahr(heute - 1);
    EXPECT_EQ(nummern(), QStringList({"2"}));
    EXPECT_EQ(w->lblAnzahl->text(), QString("1"));
    EXPECT_EQ(gv().intJahr, heute);
    EXPECT_EQ(boxes.count(), 0u);

    // An empty year clears the grid, shows 0 and raises the empty-year box once.
    waehleJahr(heute - 2);
    EXPECT_EQ(w->tblBList->rowCount(), 0);
    EXPECT_EQ(w->lblAnzahl->text(), QString("0"));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, LeeresJahr);
    EXPECT_EQ(gv().intJahr, heute);

    // A new entry goes to the year shown, and into its grid.
    waehleJahr(heute - 1);
    fuelleAus("Hecht", "Altarm", "", "2");
    klicke("tbSpeichern");
    // The new entry takes the year the grid shows, heute - 1, not the program year, and is added
    // to that grid after entry 2.
    EXPECT_EQ(spalte(letzte(), "BJahr").toInt(), heute - 1);
    EXPECT_EQ(nummern(), QStringList({"2", QString::number(letzte())}));
}

TEST_F(BesatzungTest, ActivationKeepsTheYearBoxAndTheGridOnTheSameYear)
{
    waehleJahr(heute - 1);
    ASSERT_EQ(nummern(), QStringList({"2"}));
    // Hiding and showing the window activates it again. That resets the year box to the program
    // year, reloads the grid for it and refills the year list to its four years.
    w->Hide();
    w->Show();
    EXPECT_EQ(w->cboBJahr->currentText(), QString::number(heute));
    EXPECT_EQ(nummern(), QStringList({"1", "3"}));
    EXPECT_EQ(w->lblAnzahl->text(), QString("2"));
    EXPECT_EQ(w->cboBJahr->count(), 4); // refilled, not doubled

    // So a new entry is stored with the year shown and appears in the grid.
    fuelleAus("Hecht", "Altarm", "", "2");
    klicke("tbSpeichern");
    // Box and grid agree on heute after activation, so the entry is stored for heute and shows up
    // as the third row.
    EXPECT_EQ(spalte(letzte(), "BJahr").toInt(), heute);
    EXPECT_EQ(w->tblBList->rowCount(), 3);
    // And a row of the grid loads (the load asks for the year in the box).
    doppelklick(0);
    // Loading a row reads its entry for the year in the box; with box and grid on the same year,
    // row 0 loads entry 1 without a box.
    EXPECT_EQ(w->lblBNr->text(), QString("1"));
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(BesatzungTest, ADeactivationInEditEmptiesTheFieldsAndASaveStopsAtTheCheck)
{
    doppelklick(0);
    // Deactivation in EDIT empties the fields and leaves SAVE. A save after showing the window
    // again is then refused by the check for all three fields instead of changing entry 1.
    w->Hide();
    EXPECT_TRUE(w->lblBNr->text().isEmpty());
    EXPECT_TRUE(w->txtMenge->text().isEmpty());
    EXPECT_EQ(gv().strModus, QString("SAVE")) << "emptied fields hold no entry for change";
    w->Show();
    klicke("tbSpeichern");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, eingabefehler("Fischart, Gewässer, Menge"));
    EXPECT_EQ(anzahl(), 3);
    EXPECT_EQ(gv().strModus, QString("SAVE"));
}

TEST_F(BesatzungTest, AFailedWriteIsRolledBackAndNothingIsLost)
{
    // The triggers make every insert and update on Besatzung fail, so both the SpeicherEintrag and
    // UpdateEintrag error paths run.
    db().Execute("CREATE TRIGGER kein_besatz BEFORE INSERT ON Besatzung BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
    db().Execute(
        "CREATE TRIGGER keine_aenderung BEFORE UPDATE ON Besatzung BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
    fuelleAus("Hecht", "Baggersee", "", "1,5");
    klicke("tbSpeichern");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(
        boxes.last().text.startsWith("Unvorhergesehener Fehler in Modul: modBesatzList / Routine: SpeicherEintrag !"));
    EXPECT_EQ(anzahl(), 3);
    EXPECT_EQ(w->tblBList->rowCount(), 2);
    // After the failed insert, the typed quantity stays so the user can try again, and the grid
    // and count are unchanged.
    EXPECT_EQ(w->txtMenge->text(), QString("1,5"));
    EXPECT_EQ(gv().strModus, QString("SAVE"));

    boxes.clear();
    doppelklick(0);
    tippe(w->txtMenge, "99");
    klicke("tbSpeichern");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(
        boxes.last().text.startsWith("Unvorhergesehener Fehler in Modul: modBesatzList / Routine: UpdateEintrag !"));
    // The failed update leaves entry 1 at 12.5 in the table and the grid, while the field keeps
    // the typed 99 and the mode stays EDIT.
    EXPECT_DOUBLE_EQ(spalte(1, "Menge").toDouble(), 12.5);
    EXPECT_EQ(zeile(0)[4], QString("12,50"));
    EXPECT_EQ(w->txtMenge->text(), QString("99"));
    EXPECT_EQ(gv().strModus, QString("EDIT")); // still loaded: the next save changes it
}

// A look-up of species or water that fails (another program holds the database, a table that
// cannot be read) is reported once by the look-up (of the species picked from the list, by key, or
// of the name typed); the input is not blamed, nothing is written, and a loaded entry stays
// loaded.
TEST_F(BesatzungTest, AFailedLookUpIsReportedOnceAndTheInputIsNotBlamed)
{
    // Each case sets whether an entry is loaded first, how the look-up fails, the expected error
    // number in the box title, the species to enter and the routine the box should name.
    struct Fall
    {
        const char *name;
        bool geladen;       // an entry loaded for change
        bool gesperrt;      // another program holds the database; else the table is gone
        const char *nummer; // the error number of the look-up's box
        const char *fisch;  // typed; "Zander" is picked from the list
        const char *routine;
    };
    const Fall faelle[] = {
        {"new entry, database in use, a name typed", false, true, "3218", "Wels", "ErmittleFischNr"},
        {"new entry, database in use, a species picked", false, true, "3218", "Zander", "GewaehlteFischNr"},
        {"changed entry, species table gone", true, false, "3078", "Zander", "GewaehlteFischNr"},
        {"new entry, species table gone, a name typed", false, false, "3078", "Wels", "ErmittleFischNr"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        boxes.clear();
        if (f.geladen) {
            doppelklick(0);
            ASSERT_EQ(gv().strModus, QString("EDIT"));
        } else {
            // This case may follow a failed change that stays in EDIT; emptying the fields here
            // lets a new-entry case start from SAVE as it expects.
            w->LeereBesatzFelder();
        }
        fuelleAus(f.fisch, "Altarm", "Mai", "2,5");
        // Zander is also set as the combo's current index, as a pick from the list, so the species
        // is found by key in GewaehlteFischNr. Wels is not in the list and is looked up by name in
        // ErmittleFischNr.
        if (QString(f.fisch) == "Zander")
            w->cboFArt->setCurrentIndex(w->cboFArt->findText(f.fisch));
        std::optional<dao::Database> andere;
        if (f.gesperrt) {
            // A second connection to the same file; the write on the next line makes it hold the
            // file while the save is tried.
            andere.emplace(dao::DBEngine::Workspaces(0).OpenDatabase(modStart::Datenbankpfad(), true, false,
                                                                     modStart::Verbindung));
            andere->Execute("CREATE TABLE Sperre (Nr INTEGER)"); // holds the file from now on
        } else {
            db().Execute("ALTER TABLE Fisch RENAME TO FischWeg");
        }
        klicke("tbSpeichern");
        // The lock is released or the table renamed back right after the click and before any
        // ASSERT. A failing assertion would otherwise leave the database blocked for the remaining
        // cases.
        if (andere) {
            andere->Close();
            db().Execute("DROP TABLE Sperre");
        } else {
            db().Execute("ALTER TABLE FischWeg RENAME TO Fisch");
        }
        // Exactly one box, from the look-up itself: a second box blaming the input fields would
        // fail this.
        ASSERT_EQ(boxes.count(), 1u) << apptest::texte(boxes);
        EXPECT_EQ(boxes.last().title, QString("Runtime - Error: ") + f.nummer);
        EXPECT_TRUE(boxes.last().text.startsWith(QString("Unvorhergesehener Fehler in Modul: modFangbuch / Routine: ") +
                                                 f.routine + " !"))
            << boxes.last().text.toStdString();
        EXPECT_EQ(anzahl(), 3);
        EXPECT_DOUBLE_EQ(spalte(1, "Menge").toDouble(), 12.5);
        EXPECT_EQ(w->txtMenge->text(), QString("2,5")) << "the entry stays for another try";
        // A loaded entry stays loaded after the failure; a new entry stays in SAVE.
        EXPECT_EQ(gv().strModus, QString(f.geladen ? "EDIT" : "SAVE"));
    }
}

TEST_F(BesatzungTest, AnEntryWhoseSpeciesWasDeletedCanStillBeDeleted)
{
    // Reloading the year after deleting the species shows entry 3 with a placeholder in the
    // species column.
    db().Execute("DELETE FROM Fisch WHERE FName = 'Zander'");
    waehleJahr(heute);
    ASSERT_EQ(zeile(1), QStringList({"3", "(Fischart gelöscht)", "Baggersee", "", "7,00"}));
    doppelklick(1);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(w->lblBNr->text(), QString("3"));
    // Loading the entry leaves the species empty without a box, and the delete below still removes
    // it.
    EXPECT_TRUE(w->cboFArt->currentText().isEmpty());
    boxes.answer(forms::vbYes);
    klicke("tbLoeschen");
    EXPECT_FALSE(spalte(3, "BNr").isValid());
    EXPECT_EQ(nummern(), QStringList({"1"}));
}

TEST_F(BesatzungTest, TheFileKeyAsksFirstAndWritesTheShownPlanOnlyWithRows)
{
    office::FakeOffice office;
    ASSERT_TRUE(QDir(home.path()).mkdir("SeqData"));
    const QString datei = home.filePath("SeqData/BPLAN.csv");
    EXPECT_TRUE(w->Toolbar1->findChild<QAction *>("tbExcel")->isEnabled());

    const QString Frage =
        "Wollen Sie eine in Excel zu importierende Datei mit der Bezeichnung - BPLAN.csv - erzeugen ?\n\r"
        "ACHTUNG: Der Datei liegen die in der Tabelle angezeigten Daten zugrunde ! Wollen Sie die Datei jetzt erzeugen "
        "?";
    // With No, the question is followed by a cancel box and no file is written.
    boxes.answer(forms::vbNo);
    klicke("tbExcel");
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, Frage);
    EXPECT_EQ(boxes.boxes()[1].text, QString("Vorgang von User abgebrochen !"));
    EXPECT_FALSE(QFile::exists(datei));

    // Yes, then No to the spreadsheet program: the file stays and nothing is started.
    boxes.clear();
    // Queued in order: Yes to the question, OK to the success box, No to starting the spreadsheet
    // program.
    boxes.answer(forms::vbYes);
    boxes.answer(forms::vbOK);
    boxes.answer(forms::vbNo);
    klicke("tbExcel");
    ASSERT_EQ(boxes.count(), 3u);
    // The box names the folder and the file as written.
    EXPECT_EQ(boxes.boxes()[1].text,
              "Datei - BPLAN.csv - wurde erfolgreich im Pfad: " + home.filePath("SeqData") + "/ erstellt !");
    EXPECT_EQ(boxes.boxes()[2].text, QString("Möchten Sie jetzt Excel starten ?"));
    EXPECT_TRUE(office.calls.isEmpty());
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // This year's entries as the grid shows them; an empty time gives two semicolons in a row.
    EXPECT_EQ(f.readAll(), QByteArray("Besatz.- Nr;Fischart;Gew\xe4sser;Zeitpunkt;Menge i. KG;\r\n"
                                      "1;Hecht;Baggersee;Fr\xfchjahr;12,50;\r\n"
                                      "3;Zander;Baggersee;;7,00;\r\n"));
    f.close();

    waehleJahr(heute - 2);
    EXPECT_EQ(boxes.last().text, LeeresJahr);
    boxes.clear();
    boxes.answer(forms::vbYes);
    // With an empty grid, Yes to the question leads to a no-data box, so two boxes in all, and no
    // file and no program start.
    klicke("tbExcel");
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.last().text,
              QString("Keine Daten zum erzeugen der Datei - BPLAN.csv - gefunden, der Vorgang wird abgebrochen !"));
    EXPECT_TRUE(office.calls.isEmpty());
}

TEST_F(BesatzungTest, AFileSystemThatRefusesTheWriteKeepsTheOldPlanAndShowsTheError)
{
    office::FakeOffice office;
    ASSERT_TRUE(QDir(home.path()).mkdir("SeqData"));
    const QString datei = home.filePath("SeqData/BPLAN.csv");
    {
        // An old file with known content; after the failed write it has to be unchanged.
        QFile alt(datei);
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("alt;\r\n");
    }
    boxes.answer(forms::vbYes);
    boxes.answer(forms::vbOK);
    {
        // As on a full disk: the new file's first write is cut short, the next is refused.
        vbtest::FileSizeLimit grenze(16);
        ASSERT_TRUE(grenze.active());
        klicke("tbExcel");
    }
    ASSERT_EQ(boxes.count(), 2u) << apptest::texte(boxes);
    EXPECT_EQ(boxes.last().text,
              QString("ACHTUNG: Ein unerwarteter Fehler trat beim Erzeugen des Besatzungsplanes - BPLAN.csv - auf !\r\n"
                      "Bitte überprüfen Sie ob noch genug Speicher auf den Datenträger verfügbar ist."));
    EXPECT_EQ(boxes.last().flags, forms::vbOKOnly + forms::vbCritical);
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("alt;\r\n"));
    // Hidden files are listed as well, so a partly written or temporary file left beside BPLAN.csv
    // would fail this check.
    EXPECT_EQ(QDir(home.filePath("SeqData")).entryList(QDir::Files | QDir::Hidden), QStringList{"BPLAN.csv"});
    EXPECT_TRUE(office.calls.isEmpty());
}

TEST_F(BesatzungTest, ADatabaseFileDeletedOrMovedWhileOpenIsReportedAsMissingNotAsWriteProtected)
{
    const QString datei = dbPfad();
    struct Fall
    {
        const char *name;
        // Each case takes the file away and returns whether that worked. The deleted case first
        // moves back the file the moved case renamed, so the cases must run in this order.
        std::function<bool()> weg;
    } faelle[] = {
        {"moved", [&] { return QFile::rename(datei, datei + ".woanders"); }},
        {"deleted",
         [&] {
             // The moved file back under its name first, then gone.
             return QFile::rename(datei + ".woanders", datei) && QFile::remove(datei);
         }},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const int zeilen = w->tblBList->rowCount();
        ASSERT_TRUE(f.weg());
        fuelleAus("Zander", "Altarm", "", "3");
        boxes.clear();
        klicke("tbSpeichern");
        ASSERT_EQ(boxes.count(), 1u) << apptest::texte(boxes);
        const QString text = boxes.last().text;
        EXPECT_TRUE(text.startsWith("Unvorhergesehener Fehler in Modul: modBesatzList")) << text.toStdString();
        // Both cases must give error 3024 and a text that names the file as gone since opening,
        // not as write-protected. Nothing may be added to the grid.
        EXPECT_EQ(boxes.last().title, QString("Runtime - Error: 3024"));
        EXPECT_TRUE(text.contains("ist nicht mehr vorhanden (seit dem Öffnen gelöscht oder verschoben)"))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QFileInfo(datei).fileName())) << text.toStdString();
        EXPECT_FALSE(text.contains("schreibgeschützt")) << text.toStdString();
        EXPECT_EQ(w->tblBList->rowCount(), zeilen);
    }
}

TEST_F(BesatzungTest, APrintOutNamesTheGridsYearAndKeepsALoadedEntryLoaded)
{
    report::FakePrinters drucker{{QStringLiteral("Laser Büro")}};
    // The print uses last year's grid with entry 2 loaded; one row is printed and the header names
    // heute - 1.
    waehleJahr(heute - 1);
    doppelklick(0);
    klicke("tbDruck");
    EXPECT_EQ(boxes.count(), 0u) << boxes.last().text.toStdString();
    ASSERT_EQ(drucker.printed, 1);
    EXPECT_EQ(drucker.lastRows, 1);
    EXPECT_EQ(modBesatzList::rpt_BesatzListe().PageHeader().Controls("lblUeb").Caption,
              QString("Besatz - Plan für das Fangjahr ") + QString::number(heute - 1));

    // The entry stays loaded: the next save changes it.
    EXPECT_EQ(gv().strModus, QString("EDIT"));
    tippe(w->txtMenge, "13");
    klicke("tbSpeichern");
    EXPECT_EQ(anzahl(), 3);
    // Printing does not unload the entry, so this save changes entry 2 to 13 without inserting a
    // row.
    EXPECT_DOUBLE_EQ(spalte(2, "Menge").toDouble(), 13.0);

    // After the print-out the next activation refills nothing.
    EXPECT_TRUE(modGVar::KeinNeuLaden(*w));
    w->cboBJahr->addItem("1999");
    w->Hide();
    w->Show();
    EXPECT_EQ(w->cboBJahr->count(), 5);
    EXPECT_FALSE(modGVar::KeinNeuLaden(*w));
}

TEST_F(BesatzungTest, ThePrintKeyPrintsThePlanTheGridShowsWithItsYear)
{
    // The printed PDF is read back as text with pdftotext, so the test needs it installed.
    ASSERT_TRUE(pdftext::Available()) << "pdftotext (poppler-utils) reads the printed page back";
    report::FakePrinters drucker{{QStringLiteral("Laser Büro")}};
    drucker.pdfPath = home.filePath(QStringLiteral("besatzplan.pdf"));
    ASSERT_EQ(nummern(), QStringList({"1", "3"}));
    klicke("tbDruck");
    EXPECT_EQ(boxes.count(), 0u) << boxes.last().text.toStdString();
    ASSERT_EQ(drucker.printed, 1);
    const QString t = pdftext::Text(drucker.pdfPath);
    // NotInOrder returns an empty string when every text is found in the given order, so any text
    // it returns names what is missing or out of place.
    EXPECT_EQ(pdftext::NotInOrder(t, {"Besatz - Plan für das Fangjahr " + QString::number(heute),
                                      "B-Nr:", "Fischart:", "Gewässer:", "Zeitpunkt:", "Menge i. Kg:", "1", "Hecht",
                                      "Baggersee", "Frühjahr", "12,50", "3", "Zander", "Baggersee", "7,00"}),
              std::string())
        << t.toStdString();
    // Herbst is only the time of entry 2 of last year, so it must not be on this year's page.
    EXPECT_EQ(pdftext::Count(t, "Herbst"), 0) << "another year's entry";
}

TEST_F(BesatzungTest, ThePreviewKeyShowsThePlanWithoutAPrinter)
{
    // No printer is configured; the preview must open without any printer dialog.
    report::FakePrinters keiner;
    waehleJahr(heute - 1);
    boxes.clear();
    klicke("tbVorschau");
    EXPECT_EQ(boxes.count(), 0u) << boxes.last().text.toStdString();
    EXPECT_EQ(keiner.dialogs, 0);
    QPointer<QWidget> v = modBesatzList::rpt_BesatzListe().window();
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->windowTitle(), QString("Besatz - Plan"));
    auto *p = qobject_cast<report::PreviewWindow *>(v.data());
    ASSERT_NE(p, nullptr);
    // The preview holds the grid's single row for heute - 1 and names that year in its header.
    EXPECT_EQ(p->document().rows->values.size(), 1);
    EXPECT_EQ(modBesatzList::rpt_BesatzListe().PageHeader().Controls("lblUeb").Caption,
              QString("Besatz - Plan für das Fangjahr ") + QString::number(heute - 1));
}

namespace {

// 3,000 entries of the year before last, and a page of table Besatzung in the middle of the file
// overwritten: that year's plan cannot be read; this year's entries, the first ones, can.
class BesatzungBeschaedigt : public BesatzungTest
{
protected:
    void SetUp() override
    {
        // The base setup, including the shown window and the grids, runs first, so the damage only
        // matters for later reads.
        BesatzungTest::SetUp();
        if (HasFatalFailure())
            return;
        // A recursive query makes 3,000 rows for heute - 2, numbered Woche 1 to Woche 3000, each
        // with species 1, water 1 and 5 as quantity.
        db().Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                     "INSERT INTO Besatzung (BJahr, FNr, GNr, Zeit, Menge) SELECT ?, 1, 1, 'Woche ' || i, 5 FROM n",
                     {heute - 2});
        // The database is closed before its file is altered and reopened afterwards. The ASSERT
        // needs a positive result from beschaedigeBlattseite.
        db().Close();
        ASSERT_GT(daotest::beschaedigeBlattseite(dbPfad(), modStart::Verbindung, QStringLiteral("Besatzung")), 0);
        modStart::OeffneDatenbank();
    }
};

} // namespace

// The failed read is told once and not as an empty year; the count says that the plan is
// incomplete, and neither a print-out nor BPLAN.csv is made of it.
TEST_F(BesatzungBeschaedigt, AFailedReadOfAYearsPlanIsNoEmptyPlanAndIsNeitherPrintedNorFiled)
{
    report::FakePrinters drucker{{QStringLiteral("Laser Büro")}};
    office::FakeOffice office;
    ASSERT_TRUE(QDir(home.path()).mkdir("SeqData"));
    waehleJahr(heute - 2);
    ASSERT_EQ(boxes.count(), 1u) << apptest::texte(boxes);
    // Reading the damaged year raises one error box from loadTblBList with error 3343, and no
    // empty-year box.
    EXPECT_EQ(boxes.last().title, QString("Runtime - Error: 3343"));
    EXPECT_EQ(boxes.last().text, QString("Unvorhergesehener Fehler in Modul: modStart / Routine: loadTblBList !\n\r"
                                         "Beschreibung: Unerkanntes Datenbankformat."));
    // The count label shows "unvollständig" instead of a number, and the visibility check requires
    // the word to be shown whole.
    EXPECT_EQ(w->lblAnzahl->text(), QString("unvollständig"));
    QApplication::processEvents();
    EXPECT_EQ(apptest::verdeckt(*w), std::vector<std::string>{}) << "the word shows whole";
    // Print, preview and file all stop with the same box, so no printer dialog, no BPLAN.csv and
    // no program start happen.
    for (const char *key : {"tbDruck", "tbVorschau", "tbExcel"}) {
        SCOPED_TRACE(key);
        boxes.clear();
        klicke(key);
        ASSERT_EQ(boxes.count(), 1u) << apptest::texte(boxes);
        EXPECT_EQ(boxes.last().text,
                  QString("Die Liste ist nach einem Lesefehler unvollständig, Vorgang wird abgebrochen !"));
    }
    EXPECT_EQ(drucker.dialogs, 0);
    EXPECT_FALSE(QFile::exists(home.filePath("SeqData/BPLAN.csv")));
    EXPECT_TRUE(office.calls.empty());

    // This year's plan, read whole, has its count and its print-out again.
    boxes.clear();
    // Choosing this year reads it whole again, so the count and the print-out come back.
    waehleJahr(heute);
    EXPECT_EQ(boxes.count(), 0u) << apptest::texte(boxes);
    EXPECT_EQ(nummern(), QStringList({"1", "3"}));
    EXPECT_EQ(w->lblAnzahl->text(), QString("2"));
    klicke("tbDruck");
    EXPECT_EQ(boxes.count(), 0u) << apptest::texte(boxes);
    EXPECT_EQ(drucker.printed, 1);
}

TEST_F(BesatzungTest, TheRegistrationLetsTheCoreReachTheWindowAndItsGrid)
{
    // core::Fenster("Besatzung") returns this window after registration.
    EXPECT_EQ(core::Fenster("Besatzung"), w);
    EXPECT_EQ(w->intGridJahr, heute);
    gv().intJahr = heute - 1;
    // Calling loadTblBList directly follows gv().intJahr: the grid year and rows switch to last
    // year's entry 2.
    modStart::loadTblBList();
    EXPECT_EQ(w->intGridJahr, heute - 1);
    EXPECT_EQ(nummern(), QStringList({"2"}));
}

namespace {

// Beside the club's names, names of an older file or another tool: "hecht" and "BAGGERSEE" that
// compare like "Hecht" and "Baggersee", "Zander " and "Altarm " that read like "Zander" and
// "Altarm" but for a blank.
class BesatzungNamenTest : public BesatzungTest
{
protected:
    void weitereDaten() override
    {
        // Explicit keys 3 and 4, so the stored FNr and GNr show which of two look-alike names was
        // used.
        db().Execute("INSERT INTO Fisch (FNr, FName) VALUES (3, 'hecht'), (4, 'Zander ')");
        db().Execute("INSERT INTO Gewaesser (GNr, GName) VALUES (3, 'BAGGERSEE'), (4, 'Altarm ')");
    }
    // Picks the entry that reads exactly text, as a click in the list does.
    static void waehle(QComboBox *cbo, const QString &text)
    {
        // Matching case and spaces exactly, so "Zander " and "Zander" or "hecht" and "Hecht" pick
        // different entries.
        const int i = cbo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(i, 0) << text.toStdString();
        cbo->setCurrentIndex(i);
    }
    static QString gespeichert(qlonglong nr)
    {
        // Both keys as one "FNr|GNr" string, for example "3|3" for hecht in BAGGERSEE.
        return spalte(nr, "FNr").toString() + "|" + spalte(nr, "GNr").toString();
    }
};

} // namespace

// A species and a water picked from their lists are stored by the entry's key, and an entry loaded
// and saved keeps them; only a name typed over the entry is looked up by name.
TEST_F(BesatzungNamenTest, ASpeciesOrWaterPickedFromItsListIsStoredByItsKey)
{
    // Each case picks a species and a water from the lists and names the keys that must be stored.
    // A look-up by name could not tell these pairs apart, so only the picked entry's key gives the
    // listed result.
    const struct
    {
        QString fisch, gewaesser;
        const char *gespeichert; // FNr|GNr
    } faelle[] = {
        {"hecht", "BAGGERSEE", "3|3"},
        {"Hecht", "Baggersee", "1|1"},
        {"Zander ", "Altarm ", "4|4"},
        {"Zander", "Altarm", "2|2"},
    };
    QList<qlonglong> neu;
    for (const auto &fall : faelle) {
        SCOPED_TRACE(("\"" + fall.fisch + "\", \"" + fall.gewaesser + "\"").toStdString());
        boxes.clear();
        waehle(w->cboFArt, fall.fisch);
        waehle(w->cboGName, fall.gewaesser);
        tippe(w->txtMenge, "1");
        klicke("tbSpeichern");
        EXPECT_EQ(boxes.count(), 0u) << apptest::texte(boxes);
        neu << letzte();
        EXPECT_EQ(gespeichert(neu.last()), QString(fall.gespeichert));

        // Loaded again and saved with another quantity: the same species and water.
        const int row = w->tblBList->find(0, QString::number(neu.last()));
        ASSERT_GE(row, 0);
        doppelklick(row);
        ASSERT_EQ(gv().strModus, QString("EDIT"));
        // Loading the entry shows the stored names as they are spelled in the lists, blanks and
        // case included, and saving again keeps both keys.
        EXPECT_EQ(w->cboFArt->currentText(), fall.fisch);
        EXPECT_EQ(w->cboGName->currentText(), fall.gewaesser);
        tippe(w->txtMenge, "2");
        klicke("tbSpeichern");
        EXPECT_EQ(boxes.count(), 0u) << apptest::texte(boxes);
        EXPECT_DOUBLE_EQ(spalte(neu.last(), "Menge").toDouble(), 2.0);
        EXPECT_EQ(gespeichert(neu.last()), QString(fall.gespeichert));
    }

    // A name typed over the loaded species is looked up by that name.
    boxes.clear();
    doppelklick(w->tblBList->find(0, QString::number(neu.first())));
    // Selecting all and typing replaces the loaded "hecht", so the species is looked up by the
    // typed name and becomes 2. The untouched water keeps key 3, giving "2|3".
    w->cboFArt->lineEdit()->selectAll();
    QTest::keyClicks(w->cboFArt->lineEdit(), "Zander");
    klicke("tbSpeichern");
    EXPECT_EQ(boxes.count(), 0u) << apptest::texte(boxes);
    EXPECT_EQ(gespeichert(neu.first()), QString("2|3"));
}
