// The work-hours window driven as a user drives it: a member taken over, entries booked, changed
// and deleted through the toolbar, with the sums and the balance, and the bad input of the hours
// and date fields.
#include "mitgllist_fixture.h"
#include "workhours/Arbeit.h"
#include "workhours/MitglList.h"
#include "workhours/modArbeit.h"

#include "contacts/Datumsfeld.h"
#include "contacts/SuchKont.h"
#include "contacts/modKontakt.h"
#include "core/modGVar.h"
#include "core/modMain.h"
#include "core/modStart.h"
#include "core/plugins.h"
#include "core/testing/program_fixture.h"

#include "com/com.h"
#include "com/variant.h"
#include "core/Info.h"
#include "core/modDruck.h"
#include "dao/dao.h"
#include "dao/oledate.h"
#include "dao/testing/damaged_page.h"
#include "forms/form.h"
#include "forms/listgrid.h"
#include "forms/services.h"
#include "ole/container.h"
#include "pdftext/pdftext.h"
#include "report/fakeprinters.h"
#include "report/preview.h"
#include "workhours/modArbeitDruck.h"

#include "LzDateEdit.h"
#include "testsupport/today.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

namespace {

using apptest::texte;

// Expected text of the box that refuses a booking whose fields do not pass the check. Tests
// compare the whole text, so a change to the window's wording must be made here too.
const QString Eingabefehler = QStringLiteral("ACHTUNG: Eingabefelder nicht korrekt, Vorgang abgebrochen !");
// Expected whenever the record a step needs is not there: a contact without a member record, an
// unknown contact number, or a shown member or loaded entry deleted behind the window's back.
const QString DSFehlt = QStringLiteral("FEHLER: Datensatz nicht vorhanden o. nicht vorhanden !");
// The box for an exempt member. Its three lines are joined with "\r\n" and the test compares them
// as one string, line ends included.
const QString Befreit = QStringLiteral(
    "Mitglied ist von Arb.-Std. befreit ! Übernahme ins Arbeitscontrolling wurde abgebrochen !\r\n"
    "Um eine Stundenverwaltung zu ermöglichen, müssen Sie erst den Status auf - nicht Befreit - setzen.\r\n"
    "Nähere Angaben dazu enthält die Online - Hilfe !");
// The question asked before a loaded entry is deleted. What happens next depends on the answer set
// beforehand with boxes.answer.
const QString Loeschfrage = QStringLiteral("ACHTUNG: Arbeitvorgang wirklich löschen ?");
// The refusal that print and preview give once a read of the hours has broken off or the required
// hours could not be read.
const QString ListeUnvollstaendig =
    QStringLiteral("Die Liste ist nach einem Lesefehler unvollständig, Vorgang wird abgebrochen !");

// Members at the start (required hours 20):
//   1 Meier Hans, not exempt: 2024 entries of 12.5 and 10 hours, 2023 one of 5 hours
//   2 Schulz Eva, exempt
//   3 Nord Jan, a supplier (no member record)
class ArbeitTest : public apptest::ProgramTest
{
protected:
    // The order is needed. The control libraries are registered before the program fixture starts.
    // The database is opened before rows are inserted. The window is created only after the work
    // rows exist, so its year list is built from them: 2023 and 2024.
    void SetUp() override
    {
        ASSERT_TRUE(mitgltest::bibliothekenRegistriert()) << "control libraries could not be registered";
        ProgramTest::SetUp();
        // ProgramTest::SetUp may have failed fatally; going on would act on a program that never
        // started.
        if (HasFatalFailure())
            return;
        modStart::OeffneDatenbank();
        // The current year. It is the year cboArbJahr shows on opening, and the year every booking
        // gets, whatever its date.
        gv().intJahr = 2024;
        // A PflichtStd of 20 is where the "20,00" of every required-hours label in these tests
        // comes from.
        db().Execute("UPDATE System SET FJahr = 2024, PflichtStd = 20");
        // Category 3 holds contact 3 only. That contact gets no Mitglied row, so taking it over
        // must fail with DSFehlt.
        db().Execute("INSERT INTO Katego (KategoNr, Kategorie) VALUES (3, 'Lieferanten')");
        db().Execute("INSERT INTO Kontakt (KNr, KategoNr, Nachname, Vorname) VALUES "
                     "(1, 1, 'Meier', 'Hans'), (2, 1, 'Schulz', 'Eva'), (3, 3, 'Nord', 'Jan')");
        // Befreit 0 for member 1 and 1 for member 2. These decide which of the two is refused with
        // the exempt message.
        db().Execute("INSERT INTO Mitglied (KNr, Befreit) VALUES (1, 0), (2, 1)");
        // Year 2024 for member 1: 12.5 + 10 = 22.5 done, and 22.5 − 20 = 2.5 balance. The 2023
        // entry of 5 gives −15.
        eintrag(1, 2024, QDate(2024, 3, 2), 12.5, "Uferpflege");
        eintrag(1, 2024, QDate(2024, 5, 4), 10, "Steg");
        eintrag(1, 2023, QDate(2023, 6, 1), 5, "");
        // The search dialog's three entry points are replaced by counters. The tests can then see
        // how often the window shows, empties or unloads the search without a real dialog. One
        // later test puts the real functions back.
        auto &erw = core::einstiege().kontaktwerkzeuge;
        erw.ZeigeSuchKont = [this] { ++suchGezeigt; };
        erw.LeereSuchKont = [this] { ++suchGeleert; };
        erw.EntladeSuchKont = [this] { ++suchEntladen; };
        workhours::RegistriereArbeit();
        f = &workhours::ArbeitFenster();
        f->resize(900, 700);
        f->show();
        // Showing lets the window's activation code run, and it may already open the search once.
        // The counter and the boxes are reset after it so that each test counts from zero.
        QApplication::processEvents();
        suchGezeigt = 0;
        boxes.clear();
    }
    void TearDown() override
    {
        // Reports left by a print or preview are dropped before the program fixture is torn down.
        modDruck::VerwerfeBerichte();
        ProgramTest::TearDown();
    }

    static dao::Database &db() { return gv().dbDaten; }
    // Inserts one work entry with bound values, the date stored as its OLE date number. It returns
    // the highest ArbNr, which is the new row's number as long as the numbers grow.
    static qlonglong eintrag(qlonglong knr, int jahr, QDate datum, double stunden, const QString &notiz)
    {
        db().Execute("INSERT INTO Arbeit (KNr, Jahr, Datum, ArbStd, Notiz) VALUES (?, ?, ?, ?, ?)",
                     {knr, jahr, dao::ToOleDate(datum), stunden, notiz});
        return zahl("SELECT MAX(ArbNr) AS Expr1000 FROM Arbeit");
    }
    // The first column of the first row as an integer, or 0 when the query returns no row. A count
    // of zero and a missing row therefore read the same.
    static qlonglong zahl(dao::Sql sql, const QVariantList &p = {})
    {
        dao::Recordset rs = db().OpenRecordset(sql, dao::dbOpenDynaset, p);
        return rs.Eof() ? 0 : rs(0).Value().toLongLong();
    }
    static QVariant spalte(qlonglong arbNr, const char *name)
    {
        return feld("SELECT * FROM Arbeit WHERE ArbNr = ?", arbNr, name);
    }
    static qlonglong anzahl() { return zahl("SELECT COUNT(*) AS Expr1000 FROM Arbeit"); }

    // Finds the toolbar action by its objectName, insists that its widget is visible, and clicks
    // the widget's centre. A hidden or missing button fails the test instead of being triggered
    // unseen.
    void knopf(const char *key)
    {
        QAction *a = f->Toolbar1->findChild<QAction *>(QString::fromLatin1(key));
        ASSERT_TRUE(a) << key;
        QWidget *w = f->Toolbar1->widgetForAction(a);
        ASSERT_TRUE(w && w->isVisible()) << key;
        klicke(w, w->rect().center());
    }
    // A double-click on the grid row that shows entry arbNr.
    void doppelklick(qlonglong arbNr)
    {
        // The grid's pending rows are flushed before its model is read. Otherwise an entry booked
        // a moment ago might not be in the model yet.
        QTableView *view = f->tblArbStd->view();
        f->tblArbStd->top().flush();
        QAbstractItemModel *m = view->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            for (int c = 0; c < m->columnCount(); ++c) {
                const QModelIndex i = m->index(r, c);
                // The match is against any cell of any column. The first match in row order is
                // scrolled into view and double-clicked.
                if (m->data(i).toString() == QString::number(arbNr)) {
                    view->scrollTo(i);
                    klicke(view->viewport(), view->visualRect(i).center(), true);
                    return;
                }
            }
        }
        // FAIL only returns from this helper. The calling test goes on and then fails on what the
        // missing load leaves behind.
        FAIL() << "no grid row shows entry " << arbNr;
    }
    // Types text into a field as keys.
    static void tippe(QLineEdit *feld, const QString &text)
    {
        // Focus, clear, then one key press per character. This lets the field's key filter act as
        // it does for a user. Tests that want to get past the filter use setText instead.
        feld->setFocus();
        feld->clear();
        for (const QChar c : text)
            QTest::keyClick(feld, c.toLatin1());
    }
    // The date is set directly on the date control, while hours and note go in as keys. Then
    // "Buchen / Mindern" is clicked.
    void buche(const QString &datum, const QString &stunden, const QString &notiz)
    {
        f->lzDate->setText(datum);
        tippe(f->txtArbStd, stunden);
        tippe(f->txtArbNotiz, notiz);
        knopf("tbBuchen");
    }
    // In window order: hours done, required hours, balance.
    QStringList summen() const { return {f->lblGesStd->text(), f->lblPflStd->text(), f->lblErgStd->text()}; }
    // The first four grid columns. By the tests' expectations these are the entry number, the
    // member number, the hours with two decimals and the date.
    QStringList gridZeile(int r) const
    {
        QStringList z;
        for (int c = 0; c < 4; ++c)
            z << f->tblArbStd->text(r, c);
        return z;
    }

    Arbeit *f = nullptr;
    int suchGezeigt = 0;
    int suchGeleert = 0;
    int suchEntladen = 0;
};

} // namespace

// The window with no member: a bare caption, five toolbar actions in this order, the year list
// ascending from the work rows, the current year chosen, no way back to the member list, and mode
// SAVE.
TEST_F(ArbeitTest, TheWindowAsItOpens)
{
    EXPECT_EQ(f->windowTitle(), QString("Arbeitscontrolling - Name des Mitglieds -"));
    QStringList keys;
    // Both the objectName that knopf looks up and the caption are checked, as name=text pairs.
    for (QAction *a : f->Toolbar1->actions())
        keys << a->objectName() + "=" + a->text();
    EXPECT_EQ(keys, QStringList({"tbBuchen=Buchen / Mindern", "tbLoeschen=Löschen", "tbAnzLoeschen=Anz. löschen",
                                 "tbVorschau=Vorschau", "tbDruck=Drucken"}));
    QStringList jahre;
    for (int i = 0; i < f->cboArbJahr->count(); ++i)
        jahre << f->cboArbJahr->itemText(i);
    EXPECT_EQ(jahre, QStringList({"2023", "2024"}));
    EXPECT_EQ(f->cboArbJahr->currentText(), QString("2024"));
    EXPECT_FALSE(f->cmdMList->isEnabled());
    // The date is the hosted date-edit control, German with ".".
    ASSERT_TRUE(f->lzDate->hatSteuerelement());
    // The separator is read from the hosted control itself through its COM property. SUCCEEDED
    // tests the returned HRESULT.
    com::Variant sep;
    ASSERT_TRUE(SUCCEEDED(f->lzDate->steuerelement()->getProperty(DISPID_LD_Separator, &sep)));
    EXPECT_EQ(com::variantToString(sep), QString("."));
    EXPECT_EQ(gv().strModus, QString("SAVE"));
}

// Only the chosen year's two entries are listed; the 2023 entry is left out. mid(1) skips the
// entry number, which the database assigns.
TEST_F(ArbeitTest, AMemberTakenOverShowsTheYearsEntriesSumAndBalance)
{
    ASSERT_TRUE(modArbeit::UebernehmeKontakt(1, "Hans", "Meier"));
    EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
    EXPECT_EQ(f->windowTitle(), QString("Arbeitscontrolling - Hans Meier -"));
    EXPECT_EQ(f->lblKNr->text(), QString("1"));
    EXPECT_EQ(f->lblVName->text(), QString("Hans"));
    EXPECT_EQ(f->lblNName->text(), QString("Meier"));
    ASSERT_EQ(f->tblArbStd->rowCount(), 2);
    EXPECT_EQ(gridZeile(0).mid(1), QStringList({"1", "12,50", "02.03.2024"}));
    EXPECT_EQ(gridZeile(1).mid(1), QStringList({"1", "10,00", "04.05.2024"}));
    // 12.50 + 10.00 = 22.50 done, and 22.50 − 20.00 = 2.50 balance.
    EXPECT_EQ(summen(), QStringList({"22,50", "20,00", "2,50"}));

    // Another year: its entries, and the balance against the same required hours.
    f->cboArbJahr->setCurrentText("2023");
    // Setting the text alone does not reload the grid. The click handler is called as a user's
    // pick would call it.
    f->cboArbJahr_Click();
    EXPECT_EQ(f->tblArbStd->rowCount(), 1);
    // The same 20 required hours against 5 done in 2023: 5 − 20 = −15,00.
    EXPECT_EQ(summen(), QStringList({"5,00", "20,00", "-15,00"}));
}

// Member 1 is shown first, so the test can prove that a refused take-over leaves the window as it
// was.
TEST_F(ArbeitTest, ExemptMembersAndContactsWithoutMemberRecordAreNotTakenOver)
{
    ASSERT_TRUE(modArbeit::UebernehmeKontakt(1, "Hans", "Meier"));
    const struct
    {
        qlonglong knr;
        QString box;
    } faelle[] = {{2, Befreit}, {3, DSFehlt}, {99, DSFehlt}};
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.knr);
        // Cleared on each case, so that the count of one is this case's box alone.
        boxes.clear();
        EXPECT_FALSE(modArbeit::UebernehmeKontakt(fall.knr, "X", "Y"));
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, fall.box);
        EXPECT_EQ(boxes.last().title, QString("Torvana"));
        // The window keeps what it showed.
        EXPECT_EQ(f->lblKNr->text(), QString("1"));
        EXPECT_EQ(f->windowTitle(), QString("Arbeitscontrolling - Hans Meier -"));
        EXPECT_EQ(f->tblArbStd->rowCount(), 2);
        EXPECT_EQ(summen(), QStringList({"22,50", "20,00", "2,50"}));
    }
}

// The search dialog's grid overload reads the number from column 0, the surname from column 3 and
// the first name from column 4.
TEST_F(ArbeitTest, TheSearchDialogsPickAndTheMemberListBothGoThroughTheTakeOver)
{
    // The search dialog's grid: 0 number, 3 surname, 4 first name.
    forms::ListGrid tblSuch;
    tblSuch.addRow(QStringList{"2", "", "", "Schulz", "Eva"});
    tblSuch.addRow(QStringList{"1", "", "", "Meier", "Hans"});
    int zeile = 0;
    EXPECT_FALSE(modArbeit::UebernehmeKontakt(tblSuch, zeile));
    EXPECT_EQ(boxes.last().text, Befreit);
    zeile = 1;
    EXPECT_TRUE(modArbeit::UebernehmeKontakt(tblSuch, zeile));
    EXPECT_EQ(f->windowTitle(), QString("Arbeitscontrolling - Hans Meier -"));
    // A take-over from the search leaves cmdMList disabled.
    EXPECT_FALSE(f->cmdMList->isEnabled()) << "only a member from the member list leads back to it";

    // The member list's grid: 0 number, 1 surname, 2 first name; the back button is enabled.
    f->lblKNr->clear();
    forms::ListGrid tblMList;
    tblMList.addRow(QStringList{"1", "Meier", "Hans"});
    tblMList.addRow(QStringList{"2", "Schulz", "Eva"});
    // The member list's entry point reads columns 0, 1 and 2. The test asserts that it is set
    // before calling it.
    auto &uebernimm = core::einstiege().bereiche.UebernimmMitglied;
    ASSERT_TRUE(uebernimm);
    boxes.clear();
    EXPECT_FALSE(uebernimm(tblMList, 1));
    EXPECT_EQ(boxes.last().text, Befreit);
    // A refused take-over from the member list does not enable the back button either.
    EXPECT_FALSE(f->cmdMList->isEnabled());
    EXPECT_TRUE(uebernimm(tblMList, 0));
    EXPECT_EQ(f->lblKNr->text(), QString("1"));
    EXPECT_EQ(f->lblVName->text(), QString("Hans"));
    EXPECT_TRUE(f->cmdMList->isEnabled());
    // Row 5 lies beyond the grid's two rows and ends in DSFehlt.
    EXPECT_FALSE(uebernimm(tblMList, 5));
    EXPECT_EQ(boxes.last().text, DSFehlt);
}

TEST_F(ArbeitTest, TheRegisteredPickOfTheSearchDialogTakesTheMemberOver)
{
    // What the search dialog calls after a double-click when it serves the work-hours side.
    const auto &pick = core::einstiege().bereiche.UebernehmeKontakt;
    ASSERT_TRUE(pick);
    forms::ListGrid tblSuch;
    tblSuch.addRow(QStringList{"1", "Mitglieder (aktiv)", "", "Meier", "Hans"});
    int zeile = 0;
    // The pick's return value is not checked; the window's labels and caption show the result.
    pick(tblSuch, zeile);
    EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
    EXPECT_EQ(f->lblKNr->text(), QString("1"));
    EXPECT_EQ(f->windowTitle(), QString("Arbeitscontrolling - Hans Meier -"));
}

TEST_F(ArbeitTest, AFailedReadOfTheMemberIsReportedAndTakesNothingOver)
{
    // With the table renamed, the member cannot be read.
    db().Execute("ALTER TABLE Mitglied RENAME TO MitgliedAlt");
    EXPECT_FALSE(modArbeit::UebernehmeKontakt(1, "Hans", "Meier"));
    ASSERT_EQ(boxes.count(), 1u);
    // Only the start is compared: module and routine. The description that follows comes from the
    // database engine.
    EXPECT_TRUE(
        boxes.last().text.startsWith("Unvorhergesehener Fehler in Modul: modArbeit / Routine: UebernehmeKontakt !"));
    EXPECT_TRUE(f->lblKNr->text().isEmpty());
}

// Without the required hours there is no balance: both say so, and the sheet is not printed
// with a figure that was never read.
TEST_F(ArbeitTest, AFailedReadOfTheRequiredHoursLeavesTheBalanceUnknownAndPrintsNothing)
{
    // One fake printer. A print writes its page to pdfPath.
    report::FakePrinters drucker({"Büro"});
    drucker.pdfPath = home.filePath("blatt.pdf");
    // Without System the required hours cannot be read.
    db().Execute("ALTER TABLE System RENAME TO SystemAlt");
    // The take-over still succeeds: the entries and their sum are shown, and one box names
    // ErmittlePflichtStd.
    ASSERT_TRUE(modArbeit::UebernehmeKontakt(1, "Hans", "Meier"));
    ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
    EXPECT_TRUE(
        boxes.last().text.startsWith("Unvorhergesehener Fehler in Modul: modArbeit / Routine: ErmittlePflichtStd !"));
    EXPECT_EQ(f->tblArbStd->rowCount(), 2);
    // The hours done are known, so they are shown. The required hours, and the balance that
    // depends on them, say "unvollständig" instead of a number.
    EXPECT_EQ(summen(), QStringList({"22,50", "unvollständig", "unvollständig"}));
    boxes.clear();
    knopf("tbDruck");
    // The print is refused with ListeUnvollstaendig, and the printer counts no page.
    EXPECT_EQ(drucker.printed, 0);
    ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
    EXPECT_EQ(boxes.last().text, ListeUnvollstaendig);
}

TEST_F(ArbeitTest, BookChangeAndDeleteAnEntryWithTheSumsFollowing)
{
    ASSERT_TRUE(modArbeit::UebernehmeKontakt(1, "Hans", "Meier"));
    const qlonglong vorher = anzahl();

    // Book 2,5 hours.
    buche("15.03.2024", "2,5", "Reusen");
    EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
    ASSERT_EQ(anzahl(), vorher + 1);
    const qlonglong neu = zahl("SELECT MAX(ArbNr) AS Expr1000 FROM Arbeit");
    EXPECT_DOUBLE_EQ(spalte(neu, "ArbStd").toDouble(), 2.5);
    EXPECT_EQ(spalte(neu, "KNr").toLongLong(), 1);
    EXPECT_EQ(spalte(neu, "Jahr").toInt(), 2024);
    EXPECT_EQ(dao::OleDateToDate(spalte(neu, "Datum").toDouble()), QDate(2024, 3, 15));
    EXPECT_EQ(spalte(neu, "Notiz").toString(), QString("Reusen"));
    ASSERT_EQ(f->tblArbStd->rowCount(), 3);
    EXPECT_EQ(gridZeile(2), QStringList({QString::number(neu), "1", "2,50", "15.03.2024"}));
    // 22.5 + 2.5 = 25.00 done, and 25 − 20 = 5.00 balance. The new row is appended as row 2.
    EXPECT_EQ(summen(), QStringList({"25,00", "20,00", "5,00"}));
    // The fields are emptied, the date is today.
    EXPECT_TRUE(f->txtArbStd->text().isEmpty());
    EXPECT_TRUE(f->txtArbNotiz->text().isEmpty());
    // testsupport::Heute is the tests' fixed today.
    EXPECT_EQ(f->lzDate->text(), testsupport::Heute.toString("dd.MM.yyyy"));

    // Load it: the fields show it, unformatted hours with a comma.
    doppelklick(neu);
    EXPECT_EQ(gv().strModus, QString("EDIT"));
    EXPECT_EQ(f->lblArbNr->text(), QString::number(neu));
    EXPECT_EQ(f->txtArbStd->text(), QString("2,5"));
    EXPECT_EQ(f->txtArbNotiz->text(), QString("Reusen"));
    EXPECT_EQ(f->lzDate->text(), QString("15.03.2024"));

    // Change it to 1,25 hours on another day.
    f->lzDate->setText("16.03.2024");
    tippe(f->txtArbStd, "1,25");
    // Booking in EDIT rewrites the loaded entry: the count does not change. 22.5 + 1.25 = 23.75,
    // giving a balance of 3.75. The window then returns to SAVE.
    knopf("tbBuchen");
    EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
    EXPECT_EQ(anzahl(), vorher + 1);
    EXPECT_DOUBLE_EQ(spalte(neu, "ArbStd").toDouble(), 1.25);
    EXPECT_EQ(dao::OleDateToDate(spalte(neu, "Datum").toDouble()), QDate(2024, 3, 16));
    EXPECT_EQ(spalte(neu, "KNr").toLongLong(), 1);
    EXPECT_EQ(gridZeile(2), QStringList({QString::number(neu), "1", "1,25", "16.03.2024"}));
    EXPECT_EQ(summen(), QStringList({"23,75", "20,00", "3,75"}));
    EXPECT_EQ(gv().strModus, QString("SAVE"));
    EXPECT_TRUE(f->lblArbNr->text().isEmpty());

    // Delete it: No keeps it and empties the fields, Yes deletes it.
    doppelklick(neu);
    // The answer is set before the click, and the question box returns it.
    boxes.answer(forms::vbNo);
    knopf("tbLoeschen");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, Loeschfrage);
    EXPECT_EQ(anzahl(), vorher + 1);
    // Answering No still lets the entry go: the fields are emptied and the mode is SAVE.
    EXPECT_TRUE(f->lblArbNr->text().isEmpty());
    EXPECT_EQ(gv().strModus, QString("SAVE"));

    doppelklick(neu);
    boxes.answer(forms::vbYes);
    knopf("tbLoeschen");
    // Answering Yes deletes the row from the table and the grid. The figures go back to 22,50 and
    // 2,50.
    EXPECT_EQ(anzahl(), vorher);
    EXPECT_EQ(f->tblArbStd->rowCount(), 2);
    EXPECT_EQ(f->tblArbStd->find(0, QString::number(neu)), -1);
    EXPECT_EQ(summen(), QStringList({"22,50", "20,00", "2,50"}));

    // In mode SAVE the delete key asks nothing and deletes nothing.
    boxes.clear();
    knopf("tbLoeschen");
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(anzahl(), vorher);
}

// A rewritten entry's row shows its hours as every other row and the print-out do, whatever
// was typed; reading the grid afresh shows the same row.
TEST_F(ArbeitTest, ARewrittenEntryShowsItsHoursInTheOneNumberFormat)
{
    // The sheet is read back from the PDF with the external pdftotext tool, so the test cannot run
    // without it.
    ASSERT_TRUE(pdftext::Available()) << "pdftotext (poppler-utils) reads the printed page back";
    report::FakePrinters drucker({"Büro"});
    drucker.pdfPath = home.filePath("blatt.pdf");
    ASSERT_TRUE(modArbeit::UebernehmeKontakt(1, "Hans", "Meier"));
    // The lowest number is the first entry booked in SetUp: 12.5 hours on 02.03.2024.
    const qlonglong nr = zahl("SELECT MIN(ArbNr) AS Expr1000 FROM Arbeit"); // 12,50 on 02.03.2024
    const struct
    {
        const char *getippt;
        const char *gezeigt;
    } faelle[] = {{"3", "3,00"}, {"7,5", "7,50"}, {"12,50", "12,50"}};
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.getippt);
        doppelklick(nr);
        ASSERT_EQ(gv().strModus, QString("EDIT"));
        tippe(f->txtArbStd, fall.getippt);
        knopf("tbBuchen");
        ASSERT_EQ(boxes.count(), 0u) << texte(boxes);
        const int zeile = f->tblArbStd->find(0, QString::number(nr));
        ASSERT_GE(zeile, 0);
        const QStringList gezeigt = gridZeile(zeile);
        // The same figure must appear in three places: the grid row rewritten just now, the
        // printed sheet and the grid read afresh.
        EXPECT_EQ(gezeigt[2], QString(fall.gezeigt));

        knopf("tbDruck");
        const QString blatt = pdftext::Text(drucker.pdfPath);
        // The figure has to start at the beginning or after white space, so that "2,50" does not
        // match inside "12,50". It must be followed by the entry's date. The escape keeps the dots
        // of the date literal.
        const QRegularExpression reihe("(^|\\s)" + QRegularExpression::escape(fall.gezeigt) + "\\s+02\\.03\\.2024");
        EXPECT_TRUE(blatt.contains(reihe)) << blatt.toStdString();

        f->cboArbJahr_Click(); // the grid read afresh
        const int neu = f->tblArbStd->find(0, QString::number(nr));
        ASSERT_GE(neu, 0);
        EXPECT_EQ(gridZeile(neu), gezeigt);
    }
}

// Member 1 is shown, so every refusal below comes from the hours alone.
TEST_F(ArbeitTest, HoursThatAreNoFigureOfZeroOrMoreAreRefusedBeforeAnythingIsWritten)
{
    ASSERT_TRUE(modArbeit::UebernehmeKontakt(1, "Hans", "Meier"));
    const qlonglong vorher = anzahl();
    // Pasted texts pass the key filter.
    const struct
    {
        QString stunden;
        bool gueltig;
        double wert;
    } faelle[] = {
        {"abc", false, 0}, {"-3", false, 0},     {"1e9", false, 0}, {"", false, 0},
        {"2.5", false, 0}, {"12,5", true, 12.5}, {"0", true, 0},
    };
    // Accepted cases delete their row again. The later refused cases can then check that the count
    // is still vorher.
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.stunden.toStdString());
        boxes.clear();
        f->lzDate->setText("01.04.2024");
        // setText acts as a paste: the text gets past the key filter, so only the check at booking
        // time can refuse it.
        f->txtArbStd->setText(fall.stunden);
        knopf("tbBuchen");
        if (fall.gueltig) {
            EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
            const qlonglong neu = zahl("SELECT MAX(ArbNr) AS Expr1000 FROM Arbeit");
            EXPECT_DOUBLE_EQ(spalte(neu, "ArbStd").toDouble(), fall.wert);
            db().Execute("DELETE FROM Arbeit WHERE ArbNr = ?", {neu});
        } else {
            ASSERT_EQ(boxes.count(), 1u);
            EXPECT_EQ(boxes.last().text, Eingabefehler);
            EXPECT_EQ(anzahl(), vorher);
            // A refused text is left in the field.
            EXPECT_EQ(f->txtArbStd->text(), fall.stunden) << "the input stays for correction";
        }
    }
}

// Typing "1a-2,5": the letter and the minus sign are dropped with one beep each, which leaves
// "12,5" and two beeps.
TEST_F(ArbeitTest, TypedLettersAndMinusSignsNeverReachTheHoursBox)
{
    forms::RecordingBeep beep;
    tippe(f->txtArbStd, "1a-2,5");
    EXPECT_EQ(f->txtArbStd->text(), QString("12,5"));
    EXPECT_EQ(beep.count(), 2);
}

TEST_F(ArbeitTest, BookingWithoutMemberOrDateIsAnInputError)
{
    const qlonglong vorher = anzahl();
    // No member shown.
    buche("01.04.2024", "3", "");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, Eingabefehler);
    // A member, but no date.
    ASSERT_TRUE(modArbeit::UebernehmeKontakt(1, "Hans", "Meier"));
    boxes.clear();
    // An empty date is refused too, and neither attempt writes a row.
    buche("", "3", "");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, Eingabefehler);
    EXPECT_EQ(anzahl(), vorher);
}

TEST_F(ArbeitTest, AnEntryDatedInAnotherYearCountsForTheChosenYear)
{
    ASSERT_TRUE(modArbeit::UebernehmeKontakt(1, "Hans", "Meier"));
    // A December 2023 date booked while 2024 is chosen is stored with Jahr 2024. It adds 3 to the
    // 22.5, giving 25.50 and a balance of 5.50.
    buche("28.12.2023", "3", "Eisfischen");
    const qlonglong neu = zahl("SELECT MAX(ArbNr) AS Expr1000 FROM Arbeit");
    EXPECT_EQ(spalte(neu, "Jahr").toInt(), 2024);
    EXPECT_EQ(summen(), QStringList({"25,50", "20,00", "5,50"}));
}

TEST_F(ArbeitTest, AFailedCheckWhileEditingKeepsTheEntryLoadedSoNoDuplicateIsBooked)
{
    ASSERT_TRUE(modArbeit::UebernehmeKontakt(1, "Hans", "Meier"));
    const qlonglong vorher = anzahl();
    // Column 0 of row 0 is the number of the first listed entry, the 12.5-hour one.
    const qlonglong erster = f->tblArbStd->text(0, 0).toLongLong();
    doppelklick(erster);
    f->txtArbStd->setText("abc");
    knopf("tbBuchen");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, Eingabefehler);
    // The failed check leaves the mode at EDIT. That is why the corrected booking rewrites the
    // entry instead of adding one.
    EXPECT_EQ(gv().strModus, QString("EDIT"));
    // Corrected: the loaded entry is rewritten, nothing is added.
    tippe(f->txtArbStd, "13");
    knopf("tbBuchen");
    EXPECT_EQ(anzahl(), vorher);
    EXPECT_DOUBLE_EQ(spalte(erster, "ArbStd").toDouble(), 13);
    // The 13 hours replace the 12.5: 13 + 10 = 23.00 done, and 3.00 balance.
    EXPECT_EQ(summen(), QStringList({"23,00", "20,00", "3,00"}));
}

TEST_F(ArbeitTest, APrintWhileEditingKeepsTheEntryLoaded)
{
    report::FakePrinters drucker({"Büro"});
    ASSERT_TRUE(modArbeit::UebernehmeKontakt(1, "Hans", "Meier"));
    const qlonglong vorher = anzahl();
    const qlonglong erster = f->tblArbStd->text(0, 0).toLongLong();
    doppelklick(erster);
    knopf("tbDruck");
    EXPECT_EQ(drucker.printed, 1);
    // Printing leaves the mode at EDIT and keeps the entry loaded, so the next booking rewrites
    // that same entry.
    EXPECT_EQ(gv().strModus, QString("EDIT"));
    EXPECT_EQ(f->lblArbNr->text(), QString::number(erster));
    tippe(f->txtArbStd, "7");
    knopf("tbBuchen");
    EXPECT_EQ(anzahl(), vorher);
    EXPECT_DOUBLE_EQ(spalte(erster, "ArbStd").toDouble(), 7);
}

TEST_F(ArbeitTest, AMemberDeletedWhileShownGetsNoEntry)
{
    ASSERT_TRUE(modArbeit::UebernehmeKontakt(1, "Hans", "Meier"));
    // The contact is deleted after it has been taken over, while the window still shows it.
    db().Execute("DELETE FROM Kontakt WHERE KNr = 1");
    const qlonglong vorher = anzahl();
    buche("01.04.2024", "3", "");
    ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
    EXPECT_EQ(boxes.last().text, DSFehlt);
    EXPECT_EQ(anzahl(), vorher);
    // The failed booking also empties the window: no member and no rows.
    EXPECT_TRUE(f->lblKNr->text().isEmpty());
    EXPECT_EQ(f->tblArbStd->rowCount(), 0);
}

TEST_F(ArbeitTest, ChangingOrDeletingAnEntryThatIsGoneShowsTheMissingRecord)
{
    ASSERT_TRUE(modArbeit::UebernehmeKontakt(1, "Hans", "Meier"));
    const qlonglong erster = f->tblArbStd->text(0, 0).toLongLong();
    // Both keys are tried against an entry that has been deleted after it was loaded.
    for (const char *key : {"tbBuchen", "tbLoeschen"}) {
        SCOPED_TRACE(key);
        doppelklick(erster);
        db().Execute("DELETE FROM Arbeit WHERE ArbNr = ?", {erster});
        boxes.clear();
        // Yes is set so that the delete's question is answered and the missing record is reached.
        // boxes.last() is used because the delete shows its question first.
        boxes.answer(forms::vbYes);
        knopf(key);
        EXPECT_EQ(boxes.last().text, DSFehlt);
        EXPECT_TRUE(f->lblArbNr->text().isEmpty());
        eintrag(1, 2024, QDate(2024, 3, 2), 12.5, "Uferpflege");
        // The entry is booked again under its old number, so the next round and the final row
        // count find it as it was.
        db().Execute("UPDATE Arbeit SET ArbNr = ? WHERE ArbNr = (SELECT MAX(ArbNr) FROM Arbeit)", {erster});
    }
    EXPECT_EQ(f->tblArbStd->rowCount(), 2) << "the delete leaves the grid as it was";
}

TEST_F(ArbeitTest, ChangingTheYearWhileAnEntryIsLoadedLetsItGoAndTheSameYearKeepsIt)
{
    ASSERT_TRUE(modArbeit::UebernehmeKontakt(1, "Hans", "Meier"));
    const qlonglong erster = f->tblArbStd->text(0, 0).toLongLong();
    doppelklick(erster);
    // The year it was loaded in, chosen again: still loaded.
    f->cboArbJahr->setCurrentText("2024");
    f->cboArbJahr_Click();
    EXPECT_EQ(f->lblArbNr->text(), QString::number(erster));
    EXPECT_EQ(gv().strModus, QString("EDIT"));
    // Another year: the fields are emptied, the entry stays in its year.
    f->cboArbJahr->setCurrentText("2023");
    // Another year empties the fields and ends EDIT, so booking now has no hours to book and is
    // refused.
    f->cboArbJahr_Click();
    EXPECT_EQ(f->lblArbNr->text(), QString());
    EXPECT_EQ(f->txtArbStd->text(), QString());
    EXPECT_EQ(gv().strModus, QString("SAVE"));
    knopf("tbBuchen");
    ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
    EXPECT_EQ(boxes.last().text, Eingabefehler);
    // The loaded entry keeps its year and its 12.5 hours.
    EXPECT_EQ(spalte(erster, "Jahr").toInt(), 2024);
    EXPECT_EQ(spalte(erster, "ArbStd").toDouble(), 12.5);
    EXPECT_EQ(f->tblArbStd->rowCount(), 1);
    EXPECT_EQ(summen(), QStringList({"5,00", "20,00", "-15,00"}));
}

// With no member, the year lists no rows. The full 20 required hours are owed: 0 − 20.
TEST_F(ArbeitTest, AYearWithoutMemberListsNothingAndOwesTheRequiredHours)
{
    f->cboArbJahr->setCurrentText("2024");
    f->cboArbJahr_Click();
    EXPECT_EQ(f->tblArbStd->rowCount(), 0);
    EXPECT_EQ(summen(), QStringList({"0,00", "20,00", "-20,00"}));
}

TEST_F(ArbeitTest, BalancesAreTheTwoDecimalFigures)
{
    // Hours done minus required hours, rounded to two decimals: 10 − 12.3456 = −2.3456 → −2.35,
    // and 12.346 − 10 = 2.346 → 2.35.
    EXPECT_DOUBLE_EQ(modArbeit::ErmittleSollHaben(10, 12.3456), -2.35);
    EXPECT_DOUBLE_EQ(modArbeit::ErmittleSollHaben(12.346, 10), 2.35);
    // Twenty entries of 0.1 hours add up to a little less than 2 in binary: no shortfall shown.
    db().Execute("UPDATE System SET PflichtStd = 2");
    // Twenty entries of 0.1 hours in 2022. EXPECT_NE proves that their binary sum is not exactly
    // 2.0.
    for (int i = 0; i < 20; ++i)
        eintrag(1, 2022, QDate(2022, 1, 10), 0.1, "");
    EXPECT_NE(modArbeit::ErmittleStunden(1, 2022), 2.0);
    // 2022 is added by hand, because the list was filled when the window opened, before these rows
    // existed. It is chosen before the take-over so that the take-over reads that year.
    f->cboArbJahr->addItem("2022");
    f->cboArbJahr->setCurrentText("2022");
    ASSERT_TRUE(modArbeit::UebernehmeKontakt(1, "Hans", "Meier"));
    // Even so, the sum shows 2,00 and the balance 0,00, not a shortfall, and the balance function
    // returns exactly 0.0.
    EXPECT_EQ(summen(), QStringList({"2,00", "2,00", "0,00"}));
    EXPECT_EQ(modArbeit::ErmittleSollHaben(modArbeit::ErmittleStunden(1, 2022), 2), 0.0);
}

TEST_F(ArbeitTest, TheYearListHoldsTheWorkYearsAndTheCurrentYear)
{
    const struct
    {
        std::vector<int> jahre;
        int intJahr;
        QStringList liste;
    } faelle[] = {
        {{2001, 2002}, 2004, {"2001", "2002", "2004"}},
        {{2005, 2006}, 2003, {"2005", "2006", "2003", "2004"}},
        {{}, 2024, {"2024"}},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.intJahr);
        // Each case starts from an empty Arbeit table, so no year from an earlier case leaks in.
        db().Execute("DELETE FROM Arbeit");
        for (int j : fall.jahre)
            eintrag(1, j, QDate(j, 2, 1), 1, "");
        gv().intJahr = fall.intJahr;
        QComboBox cbo;
        cbo.addItem("alt");
        modArbeit::loadcboArbJahre(cbo);
        QStringList liste;
        for (int i = 0; i < cbo.count(); ++i)
            liste << cbo.itemText(i);
        EXPECT_EQ(liste, fall.liste);
    }
}

TEST_F(ArbeitTest, ActivationOpensTheSearchUnlessAMemberWasJustTakenOverOrAPrintIsUnderWay)
{
    // Shown afresh: the search dialog opens once the showing code has run.
    f->hide();
    EXPECT_EQ(suchEntladen, 1);
    f->show();
    // The flag is set after show but before processEvents. The activation code runs on the event
    // loop, so the flag is seen in time.
    gv().intSuchAufruf = 1;
    QApplication::processEvents();
    EXPECT_EQ(suchGezeigt, 1);

    // Taken over from the member list: no search, the flag is used up.
    f->hide();
    ASSERT_TRUE(modArbeit::UebernehmeKontakt(1, "Hans", "Meier"));
    f->show();
    // The take-over flag suppresses the search. It is used up, and reset to 0.
    gv().intArbUebernahme = 1;
    QApplication::processEvents();
    EXPECT_EQ(suchGezeigt, 1);
    EXPECT_EQ(gv().intArbUebernahme, 0);
    EXPECT_EQ(f->lblKNr->text(), QString("1"));

    // A print-out under way: leaving the window keeps the member, coming back opens no search.
    report::FakePrinters drucker({"Büro"});
    // After a print, KeinNeuLaden holds. Hiding then keeps member and rows, and the next showing
    // opens no search and clears it.
    knopf("tbDruck");
    EXPECT_TRUE(modGVar::KeinNeuLaden(*f));
    f->hide();
    EXPECT_EQ(f->lblKNr->text(), QString("1"));
    EXPECT_EQ(f->tblArbStd->rowCount(), 2);
    f->show();
    QApplication::processEvents();
    EXPECT_EQ(suchGezeigt, 1);
    EXPECT_FALSE(modGVar::KeinNeuLaden(*f));

    // Leaving otherwise empties the window, but keeps the year list and the caption.
    f->cboArbJahr->setCurrentText("2023");
    f->hide();
    EXPECT_TRUE(f->lblKNr->text().isEmpty());
    EXPECT_TRUE(f->lblGesStd->text().isEmpty());
    EXPECT_EQ(f->tblArbStd->rowCount(), 0);
    EXPECT_FALSE(f->cmdMList->isEnabled());
    EXPECT_EQ(f->cboArbJahr->currentText(), QString("2023"));
    EXPECT_EQ(f->windowTitle(), QString("Arbeitscontrolling - Hans Meier -"));
}

TEST_F(ArbeitTest, TheSearchButtonEmptiesAndOpensTheSearchDialog)
{
    // The search button empties the search and then shows it.
    klicke(f->cmdSuch, f->cmdSuch->rect().center());
    EXPECT_EQ(suchGeleert, 1);
    EXPECT_EQ(suchGezeigt, 1);
}

TEST_F(ArbeitTest, ADoubleClickBesideTheRowsChangesNothing)
{
    ASSERT_TRUE(modArbeit::UebernehmeKontakt(1, "Hans", "Meier"));
    QTableView *view = f->tblArbStd->view();
    // Five pixels in, just above the viewport's bottom edge: below the two rows, so nothing is
    // loaded.
    klicke(view->viewport(), QPoint(5, view->viewport()->height() - 3), true);
    EXPECT_EQ(gv().strModus, QString("SAVE"));
    EXPECT_TRUE(f->lblArbNr->text().isEmpty());
}

TEST_F(ArbeitTest, ThePrintButtonPrintsTheMembersSheetAsTheWindowShowsIt)
{
    ASSERT_TRUE(pdftext::Available()) << "pdftotext (poppler-utils) reads the printed page back";
    // The club name in the info window is the sheet's first heading line.
    Info &info = forms::form<Info>();
    info.lblVerein->setText("ASV Petri Heil");
    report::FakePrinters drucker({"Büro"});
    drucker.pdfPath = home.filePath("blatt.pdf");
    ASSERT_TRUE(modArbeit::UebernehmeKontakt(1, "Hans", "Meier"));
    knopf("tbDruck");
    ASSERT_EQ(drucker.printed, 1) << texte(boxes);
    QString t = pdftext::Text(drucker.pdfPath);
    qsizetype pos = 0;
    // Each piece is searched for after the end of the previous match, so the pieces must appear in
    // this order.
    for (const QString &teil :
         {QString("ASV Petri Heil"), QString("Arbeitsliste [Einzelaufstellung] für Jahr 2024"), QString("12,50"),
          QString("02.03.2024"), QString("10,00"), QString("04.05.2024"), QString("Mitgl.-Nr : 1")}) {
        const qsizetype p = t.indexOf(teil, pos);
        EXPECT_GE(p, 0) << teil.toStdString() << " missing or out of order in:\n" << t.toStdString();
        if (p >= 0)
            pos = p + teil.size();
    }
    // The footer: the member and the window's three figures.
    for (const QString &teil : {QString("Meier"), QString("Hans"), QString("22,50"), QString("20,00"), QString("2,50")})
        EXPECT_GE(t.indexOf(teil, pos), 0) << teil.toStdString();

    // Another year heads the sheet with that year, once.
    f->cboArbJahr->setCurrentText("2023");
    f->cboArbJahr_Click();
    knopf("tbDruck");
    t = pdftext::Text(drucker.pdfPath);
    EXPECT_TRUE(t.contains("Arbeitsliste [Einzelaufstellung] für Jahr 2023")) << t.toStdString();
    // The heading names only the year chosen now.
    EXPECT_FALSE(t.contains("2024 2023"));
    EXPECT_TRUE(t.contains("-15,00")) << t.toStdString();

    // A year without entries prints nothing.
    f->cboArbJahr->addItem("2022");
    f->cboArbJahr->setCurrentText("2022");
    f->cboArbJahr_Click();
    boxes.clear();
    knopf("tbDruck");
    // A year with no entries prints nothing: the count stays at 2 and one box says so.
    EXPECT_EQ(drucker.printed, 2);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, QString("Keine Daten zum Drucken vorhanden, Vorgang wird abgebrochen !"));
}

TEST_F(ArbeitTest, AMemberPickedInTheSearchDialogComesIntoTheWindow)
{
    // The real search dialog, driven while it is shown modally.
    auto &erw = core::einstiege().kontaktwerkzeuge;
    // Here the real search dialog's functions replace the counters that SetUp installed.
    erw.ZeigeSuchKont = modKontakt::ZeigeSuchKont;
    erw.LeereSuchKont = modKontakt::LeereSuchKont;
    erw.EntladeSuchKont = modKontakt::EntladeSuchKont;
    std::function<void(SuchKont &)> schritte;
    // The hook runs when a form is shown modally. It acts only on the search dialog, and only
    // while steps are set.
    forms::setModalHook([&](forms::Form &form) {
        if (auto *s = qobject_cast<SuchKont *>(&form); s && schritte) {
            s->resize(700, 500);
            QApplication::processEvents();
            schritte(*s);
        }
    });
    const auto suche = [&](const QString &text, const QString &knr) {
        // text and knr are captured by value, because the outer lambda's parameters are gone by
        // the time the hook runs. The rest is captured by reference.
        schritte = [&, text, knr](SuchKont &s) {
            tippe(s.txtSuch, text);
            klicke(s.cmdSuch, s.cmdSuch->rect().center());
            QTableView *view = s.tblSuch->view();
            s.tblSuch->top().flush();
            QAbstractItemModel *m = view->model();
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    if (m->data(m->index(r, c)).toString() == knr) {
                        klicke(view->viewport(), view->visualRect(m->index(r, c)).center(), true);
                        return;
                    }
            // ADD_FAILURE, not FAIL: the dialog is left without a pick and the test goes on.
            ADD_FAILURE() << "the search lists no contact " << knr.toStdString();
        };
    };

    gv().intSuchAufruf = 1;
    suche("Mei", "1");
    // The search button opens the dialog. Inside it the hook types, searches and double-clicks the
    // contact's row.
    klicke(f->cmdSuch, f->cmdSuch->rect().center());
    EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
    EXPECT_EQ(f->lblKNr->text(), QString("1"));
    EXPECT_EQ(f->windowTitle(), QString("Arbeitscontrolling - Hans Meier -"));
    EXPECT_EQ(summen(), QStringList({"22,50", "20,00", "2,50"}));

    // An exempt member: the message, and the window keeps the member it showed.
    suche("Sch", "2");
    klicke(f->cmdSuch, f->cmdSuch->rect().center());
    ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
    EXPECT_EQ(boxes.last().text, Befreit);
    EXPECT_EQ(f->lblKNr->text(), QString("1"));
    // The hook is removed, so it cannot act on dialogs shown in later tests.
    forms::setModalHook({});
}

TEST_F(ArbeitTest, ThePreviewKeyShowsTheSheetWithoutAPrinterAndKeepsTheMemberForTheReturn)
{
    // No printer at all: the preview needs none and opens no printer dialog.
    report::FakePrinters keiner;
    ASSERT_TRUE(modArbeit::UebernehmeKontakt(1, "Hans", "Meier"));
    const qlonglong erster = f->tblArbStd->text(0, 0).toLongLong();
    doppelklick(erster);
    knopf("tbVorschau");
    EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
    EXPECT_EQ(keiner.dialogs, 0);
    QPointer<QWidget> v = modArbeit::rpt_ArbListe().window();
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isVisible());
    auto *p = qobject_cast<report::PreviewWindow *>(v.data());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(v->windowTitle(), QString("Arbeitsliste [Einzelaufstellung]"));
    // The preview's document holds the year's two rows. The loaded entry stays loaded, in EDIT.
    EXPECT_EQ(p->document().rows->values.size(), 2);
    EXPECT_EQ(gv().strModus, QString("EDIT"));

    // The preview takes the window's place; back in the window, the member and the loaded entry
    // are still there and no search opens.
    f->hide();
    // Back from the preview, no search opens, and both the member and the loaded entry are still
    // there.
    f->show();
    QApplication::processEvents();
    EXPECT_EQ(suchGezeigt, 0);
    EXPECT_EQ(f->lblKNr->text(), QString("1"));
    EXPECT_EQ(f->lblArbNr->text(), QString::number(erster));
}

namespace {

// The work-hours window in the program as the user starts it: logged in, opened from the
// navigation bar, the member picked in the search dialog that the window opens.
class ArbeitImProgramm : public mitgltest::MitglListTest
{
protected:
    // The program started as a user starts it, with the search hook installed before the login,
    // whose first window may open the search.
    void SetUp() override
    {
        MitglListTest::SetUp();
        if (HasFatalFailure())
            return;
        sql("UPDATE System SET FJahr = ?", {jahr}); // no roll-over at the login
        waehleInDerSucheAlbers();
        meldeAn(QStringLiteral("Verwalter"), QStringLiteral("angeln"), QSize(1400, 1000), QStringLiteral("Kontakte"));
        boxes.clear();
    }

    // The search dialog, when it opens, looks for "Alb" and double-clicks the first row found.
    void waehleInDerSucheAlbers()
    {
        // Counts each search shown, types suchText, keeps what the field then holds, searches, and
        // double-clicks the last cell of the first row found.
        forms::setModalHook([this](forms::Form &form) {
            if (auto *s = qobject_cast<SuchKont *>(&form)) {
                ++suchGezeigt;
                s->resize(700, 500);
                QApplication::processEvents();
                tippe(s->txtSuch, suchText);
                getippt = s->txtSuch->text();
                klicke(s->cmdSuch, s->cmdSuch->rect().center());
                QTableView *view = s->tblSuch->view();
                s->tblSuch->top().flush();
                const QModelIndex i = view->model()->index(0, view->model()->columnCount() - 1);
                klicke(view->viewport(), view->visualRect(i).center(), true);
            }
        });
    }

    // A double-click on the work-hours grid's row that shows entry arbNr.
    void doppelklickEintrag(qlonglong arbNr)
    {
        // Unlike doppelklick above, only column 0 is compared. processEvents after scrolling makes
        // visualRect give the row's new place.
        forms::ListGrid &grid = *workhours::ArbeitFenster().tblArbStd;
        grid.top().flush();
        for (int r = 0; r < grid.rowCount(); ++r)
            if (grid.text(r, 0) == QString::number(arbNr)) {
                QTableView *view = grid.view();
                const QModelIndex i = view->model()->index(r, 0);
                view->scrollTo(i);
                QApplication::processEvents();
                klicke(view->viewport(), view->visualRect(i).center(), true);
                return;
            }
        FAIL() << "no grid row shows entry " << arbNr;
    }

    int suchGezeigt = 0;
    // What the user types into the search, and what the search field then holds.
    QString suchText = QStringLiteral("Alb");
    QString getippt;
};

// Albers with 1,000 entries of 1.5 hours more in the current year, and a page of table Arbeit in
// the middle of the file overwritten: the read of her entries breaks off in the middle.
class ArbeitBeschaedigt : public ArbeitImProgramm
{
protected:
    // The same steps as ArbeitImProgramm::SetUp, with the damage in between. The page is damaged
    // after the thousand rows are written and before the login reads anything.
    void SetUp() override
    {
        MitglListTest::SetUp();
        if (HasFatalFailure())
            return;
        sql("UPDATE System SET FJahr = ?", {jahr});
        // The recursive query yields 1 to 1000: one entry of 1.5 hours per number, for member 1 in
        // the current year, each with its own note.
        sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
            "INSERT INTO Arbeit (KNr, Jahr, Datum, ArbStd, Notiz) SELECT 1, ?, 0, 1.5, 'Uferpflege ' || i FROM n",
            {jahr});
        // A count above zero proves that a page of Arbeit was really overwritten.
        ASSERT_GT(daotest::beschaedigeBlattseite(dbPfad(), modStart::Verbindung, QStringLiteral("Arbeit")), 0);
        waehleInDerSucheAlbers();
        meldeAn(QStringLiteral("Verwalter"), QStringLiteral("angeln"), QSize(1400, 1000), QStringLiteral("Kontakte"));
        boxes.clear();
    }
};

} // namespace

// The failed read is told once; the rows read before it stay, but no sum or balance is made of
// them, and neither the print-out nor the preview passes them off as the member's year.
TEST_F(ArbeitBeschaedigt, AFailedReadOfTheEntriesShowsNoSumOrBalanceAndPrintsNothing)
{
    report::FakePrinters drucker({"Büro"});
    drucker.pdfPath = home.filePath("blatt.pdf");
    // Opening the window from the navigation opens its search, and the hook picks the first row
    // found.
    apptest::klickeItem(QStringLiteral("Arbeit"));
    QApplication::processEvents();
    Arbeit &f = workhours::ArbeitFenster();
    ASSERT_EQ(f.lblKNr->text(), QString("1")) << texte(boxes);
    ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
    // One box, carrying the database's error number in its title and the routine and description
    // in its text.
    EXPECT_EQ(boxes.last().title, QString("Runtime - Error: 3343"));
    EXPECT_EQ(boxes.last().text, QString("Unvorhergesehener Fehler in Modul: modArbeit / Routine: loadTblArbeit !\n\r"
                                         "Beschreibung: Unerkanntes Datenbankformat."));
    const int zeilen = f.tblArbStd->rowCount();
    // The rows read before the break stay in the grid. More than two and fewer than 1002 shows the
    // read stopped partway.
    EXPECT_GT(zeilen, 2);
    EXPECT_LT(zeilen, 1002);
    const auto summen = [&] { return QStringList{f.lblGesStd->text(), f.lblPflStd->text(), f.lblErgStd->text()}; };
    // The required hours were read; the sum and the balance, which depend on the broken read, are
    // not given.
    EXPECT_EQ(summen(), QStringList({"unvollständig", "20,00", "unvollständig"}));
    QApplication::processEvents();
    // verdeckt lists text the window cuts off. An empty list means "unvollständig" fits its
    // labels.
    EXPECT_EQ(apptest::verdeckt(f), std::vector<std::string>{}) << "the word shows whole";

    // Print and preview are both refused: nothing reaches the printer and no preview window is
    // visible.
    for (const char *key : {"tbDruck", "tbVorschau"}) {
        SCOPED_TRACE(key);
        boxes.clear();
        klickeKnopf(QString::fromLatin1(key), &f);
        ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
        EXPECT_EQ(boxes.last().text, ListeUnvollstaendig);
        EXPECT_EQ(drucker.printed, 0);
        QWidget *vorschau = modArbeit::rpt_ArbListe().window();
        EXPECT_FALSE(vorschau && vorschau->isVisible());
    }

    // The year before, read whole: its figures and its sheet again; back in the damaged year, the
    // one box again and no figures.
    const auto waehleJahr = [&](Qt::Key taste, int j) {
        boxes.clear();
        f.cboArbJahr->setFocus();
        QTest::keyClick(f.cboArbJahr, taste);
        QApplication::processEvents();
        ASSERT_EQ(f.cboArbJahr->currentText(), QString::number(j));
    };
    // The year before has no entries, so its figures are 0,00, 20,00 and −20,00, and its print
    // says there is nothing to print.
    waehleJahr(Qt::Key_Up, jahr - 1);
    EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
    EXPECT_EQ(f.tblArbStd->rowCount(), 0);
    EXPECT_EQ(summen(), QStringList({"0,00", "20,00", "-20,00"}));
    klickeKnopf(QStringLiteral("tbDruck"), &f);
    ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
    EXPECT_EQ(boxes.last().text, QString("Keine Daten zum Drucken vorhanden, Vorgang wird abgebrochen !"));
    // Back in the damaged year, the read breaks again at the same place: the same single box and
    // the same row count.
    waehleJahr(Qt::Key_Down, jahr);
    ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
    EXPECT_EQ(boxes.last().title, QString("Runtime - Error: 3343"));
    EXPECT_EQ(f.tblArbStd->rowCount(), zeilen);
    EXPECT_EQ(summen(), QStringList({"unvollständig", "20,00", "unvollständig"}));
}

namespace {

// A user whose group has the work-hours right alone: the login shows the work-hours window first.
class ArbeitAlsErstesFenster : public ArbeitImProgramm
{
protected:
    // The login is left to the test, so it can log in as the new user. Group 9 grants only the
    // work-hours right.
    void SetUp() override
    {
        MitglListTest::SetUp();
        if (HasFatalFailure())
            return;
        sql("UPDATE System SET FJahr = ?", {jahr});
        sql("INSERT INTO Gruppen (GNr, GName, Arbeit) VALUES (9, 'Helfer', 1)");
        sql("INSERT INTO Benutzer (Name, Passwort, GNr) VALUES ('Helfer', 'hilft', 9)");
        waehleInDerSucheAlbers();
    }
};

} // namespace

TEST_F(ArbeitImProgramm, TheSearchTakesEveryLetterAndThePunctuationOfANameAndFindsTheMember)
{
    // Names with letters beyond ASCII, an apostrophe (doubled in the SQL), a hyphen, and a dot
    // followed by a space.
    sql("INSERT INTO Kontakt (KNr, KategoNr, Nachname, Vorname) VALUES "
        "(20, 1, 'Müller', 'Jörg'), (21, 1, 'Öztürk', 'Ayşe'), (22, 1, 'Dvořák', 'Łukasz'), (23, 1, 'Groß', 'Čeněk'), "
        "(24, 1, 'O''Brien', 'Anna'), (25, 1, 'Meyer-Lüdenscheid', 'Jens'), (26, 1, 'St. Peter', 'Paul')");
    // Each gets a member record with all flags 0, none exempt, so each can be taken over.
    sql("INSERT INTO Mitglied (KNr, Geschlecht, Befreit, Bezahlt, Eintritt, Austritt, JG) VALUES "
        "(20, 1, 0, 0, 0, 0, 0), (21, 0, 0, 0, 0, 0, 0), (22, 1, 0, 0, 0, 0, 0), (23, 1, 0, 0, 0, 0, 0), "
        "(24, 0, 0, 0, 0, 0, 0), (25, 1, 0, 0, 0, 0, 0), (26, 1, 0, 0, 0, 0, 0)");
    const struct
    {
        const char *getippt;
        const char *knr;
    } faelle[] = {
        {"Müller", "20"}, {"müller", "20"},  {"Öz", "21"},       {"Łuk", "22"},   {"Groß", "23"},
        {"Čen", "23"},    {"O'Brien", "24"}, {"Meyer-Lü", "25"}, {"St. P", "26"},
    };
    // The first search opens with the window, the others from its search button.
    bool erste = true;
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.getippt);
        // The hook types whatever suchText holds when the search opens.
        suchText = QString::fromUtf8(fall.getippt);
        if (erste)
            apptest::klickeItem(QStringLiteral("Arbeit"));
        else
            klicke(workhours::ArbeitFenster().cmdSuch, workhours::ArbeitFenster().cmdSuch->rect().center());
        erste = false;
        QApplication::processEvents();
        // getippt shows that every character reached the search field; lblKNr shows that the right
        // contact was picked.
        EXPECT_EQ(getippt, suchText);
        EXPECT_EQ(workhours::ArbeitFenster().lblKNr->text(), QString::fromLatin1(fall.knr)) << texte(boxes);
        EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
        boxes.clear();
    }
}

TEST_F(ArbeitImProgramm, AWindowIsLoadedWhenItIsFirstShownNotWhenAnotherIs)
{
    // The windows the navigation hides are not loaded for it: the work hours and the member list
    // each read their year list when they are first shown, not on a click on another item.
    for (const char *key : {"Fangbuch", "Kontakte", "Fangbuch"}) {
        SCOPED_TRACE(key);
        apptest::klickeItem(QString::fromLatin1(key));
        QApplication::processEvents();
        EXPECT_FALSE(forms::isLoaded<Arbeit>());
        EXPECT_FALSE(forms::isLoaded<MitglList>());
    }
    apptest::klickeItem(QStringLiteral("Arbeit"));
    QApplication::processEvents();
    ASSERT_TRUE(forms::isLoaded<Arbeit>());
    Arbeit &f = workhours::ArbeitFenster();
    EXPECT_TRUE(f.isVisible());
    // When first shown, the window has read its year list and chosen the current year.
    EXPECT_EQ(f.cboArbJahr->currentText(), QString::number(jahr));
    EXPECT_GE(f.cboArbJahr->findText(QString::number(jahr)), 0);
    // Shown once, it is hidden by the next click like every loaded window.
    apptest::klickeItem(QStringLiteral("Fangbuch"));
    QApplication::processEvents();
    EXPECT_FALSE(f.isVisible());
}

TEST_F(ArbeitImProgramm, TheDateShowsTodayWhenTheWindowOpensAndAfterEachBooking)
{
    apptest::klickeItem(QStringLiteral("Arbeit"));
    QApplication::processEvents();
    Arbeit &f = workhours::ArbeitFenster();
    ASSERT_TRUE(f.isVisible());
    // The search opened once, with the window.
    ASSERT_EQ(suchGezeigt, 1);
    ASSERT_EQ(f.lblKNr->text(), QString("1")) << texte(boxes);
    const QString heute = testsupport::Heute.toString(QStringLiteral("dd.MM.yyyy"));
    EXPECT_EQ(f.lzDate->text(), heute);

    const long long vorher = zahl("SELECT COUNT(*) FROM Arbeit WHERE KNr = 1");
    for (const char *stunden : {"2,5", "1"}) {
        SCOPED_TRACE(stunden);
        tippe(f.txtArbStd, QString::fromLatin1(stunden));
        tippe(f.txtArbNotiz, QStringLiteral("Steg"));
        klickeKnopf(QStringLiteral("tbBuchen"), &f);
        EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
        // After each booking the date goes back to today, so both bookings carry today's date.
        EXPECT_EQ(f.lzDate->text(), heute);
    }
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM Arbeit WHERE KNr = 1 AND Datum = ?", {dao::ToOleDate(testsupport::Heute)}), 2);
    EXPECT_EQ(zahl("SELECT COUNT(*) FROM Arbeit WHERE KNr = 1"), vorher + 2);
}

// An entry loaded for change belongs to the member and year it was picked under: choosing another
// year or another member lets it go, and the next booking is a new entry for what is shown.
TEST_F(ArbeitImProgramm, AnotherYearOrMemberLetsALoadedEntryGoUnchanged)
{
    // An entry of 3 hours for member 1 in the current year, dated 10 January.
    sql("INSERT INTO Arbeit (KNr, Jahr, Datum, ArbStd, Notiz) VALUES (1, ?, ?, 3, 'Steg')",
        {jahr, dao::ToOleDate(QDate(jahr, 1, 10))});
    const qlonglong steg = zahl("SELECT MAX(ArbNr) FROM Arbeit");
    // Five columns as text, so the entry before and after can be compared whole.
    const auto eintrag = [](qlonglong nr) {
        QStringList z;
        for (const char *spalte : {"KNr", "Jahr", "ArbStd", "Notiz", "Datum"})
            z << feld("SELECT * FROM Arbeit WHERE ArbNr = ?", nr, spalte).toString();
        return z;
    };
    // Saved once, for the check that neither way changes the entry.
    const QStringList stegVorher = eintrag(steg);
    ASSERT_EQ(stegVorher.mid(0, 4), QStringList({"1", QString::number(jahr), "3", "Steg"}));
    apptest::klickeItem(QStringLiteral("Arbeit"));
    QApplication::processEvents();
    Arbeit &f = workhours::ArbeitFenster();
    ASSERT_EQ(f.lblKNr->text(), QString("1")) << texte(boxes);

    const struct
    {
        const char *name;
        std::function<void()> wechsel;
        const char *knr; // shown afterwards
        int jahr;
    } wege[] = {
        {"Vorjahr gewählt",
         [&] {
             f.cboArbJahr->setFocus();
             QTest::keyClick(f.cboArbJahr, Qt::Key_Up);
             QApplication::processEvents();
         },
         "1", jahr - 1},
        {"Brandt gesucht",
         [&] {
             suchText = QStringLiteral("Bra");
             klicke(f.cmdSuch, f.cmdSuch->rect().center());
             QApplication::processEvents();
         },
         "2", jahr},
    };
    for (const auto &weg : wege) {
        SCOPED_TRACE(weg.name);
        // Albers in the current year, her entry of 3 hours loaded and its hours overtyped.
        f.cboArbJahr->setCurrentText(QString::number(jahr));
        f.cboArbJahr_Click();
        suchText = QStringLiteral("Alb");
        klicke(f.cmdSuch, f.cmdSuch->rect().center());
        QApplication::processEvents();
        ASSERT_EQ(f.lblKNr->text(), QString("1"));
        doppelklickEintrag(steg);
        ASSERT_EQ(f.lblArbNr->text(), QString::number(steg));
        // The hours are overtyped but not booked.
        tippe(f.txtArbStd, QStringLiteral("7"));
        const long long vorher = zahl("SELECT COUNT(*) FROM Arbeit");

        weg.wechsel();
        ASSERT_EQ(f.lblKNr->text(), QString::fromLatin1(weg.knr)) << texte(boxes);
        ASSERT_EQ(f.cboArbJahr->currentText(), QString::number(weg.jahr));
        // Emptied as by "Anz. löschen".
        EXPECT_EQ(f.lblArbNr->text(), QString());
        EXPECT_EQ(f.txtArbStd->text(), QString());
        EXPECT_EQ(gv().strModus, QString("SAVE"));

        // Booking at once has no hours to book; the loaded entry is untouched.
        klickeKnopf(QStringLiteral("tbBuchen"), &f);
        ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
        EXPECT_EQ(boxes.last().text, mitgltest::Eingabefehler);
        boxes.clear();
        EXPECT_EQ(eintrag(steg), stegVorher);
        EXPECT_EQ(zahl("SELECT COUNT(*) FROM Arbeit"), vorher);

        // The hours typed again: a new entry for the member and year shown.
        tippe(f.txtArbStd, QStringLiteral("7"));
        // The new entry goes to the member and year now shown, with an empty note.
        klickeKnopf(QStringLiteral("tbBuchen"), &f);
        EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
        EXPECT_EQ(eintrag(steg), stegVorher);
        ASSERT_EQ(zahl("SELECT COUNT(*) FROM Arbeit"), vorher + 1);
        EXPECT_EQ(eintrag(zahl("SELECT MAX(ArbNr) FROM Arbeit")).mid(0, 4),
                  QStringList({weg.knr, QString::number(weg.jahr), "7", ""}));
        // Entries booked after steg are removed, so the next way starts with the same rows.
        sql("DELETE FROM Arbeit WHERE ArbNr > ?", {steg});
    }
}

TEST_F(ArbeitAlsErstesFenster, TheLoginShowsItAndItsSearchTakesTheChosenMemberIn)
{
    // An empty start item: which window the login shows first is left to the user's rights.
    meldeAn(QStringLiteral("Helfer"), QStringLiteral("hilft"), QSize(1400, 1000), QString());
    Arbeit &f = workhours::ArbeitFenster();
    ASSERT_TRUE(f.isVisible()) << texte(boxes);
    EXPECT_EQ(suchGezeigt, 1);
    EXPECT_EQ(f.lblKNr->text(), QString("1")) << texte(boxes);
    EXPECT_EQ(f.lblNName->text(), QString("Albers"));
    EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
}
