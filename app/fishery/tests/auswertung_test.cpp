/*
 * Tests the catch evaluation window by driving it the way a user would. The fixture loads the main
 * window with the login step replaced and fills a small club database with seven catches. It then
 * loads the species, water and catch-log lists for March 2024, registers the catch log and the
 * evaluation, and shows the window. Each test ticks filter boxes, picks list entries, types values
 * and clicks toolbar keys, then compares the grid's FangNr column, the count and sum labels, and
 * the message boxes recorded in `boxes`, whose replies are queued in advance. Fake printers, a
 * fake office program and pdftext check the print-out, preview and CSV file without real devices.
 * Two derived fixtures add a damaged table page and names that differ only by a blank or by case.
 */
#include "fishery/Fangauswertung.h"
#include "fishery/Fangbuch.h"
#include "fishery/modFAuswert.h"
#include "fishery/modFAuswertDruck.h"
#include "fishery/modFangbuch.h"

#include "core/Main.h"
#include "core/modDruck.h"
#include "core/modGVar.h"
#include "core/modMain.h"
#include "core/modRun.h"
#include "core/modStart.h"
#include "core/plugins.h"
#include "core/testing/program_fixture.h"

#include "dao/dao.h"
#include "dao/testing/damaged_page.h"
#include "forms/form.h"
#include "forms/listgrid.h"
#include "forms/services.h"
#include "forms/statusbar.h"
#include "office/fakeoffice.h"
#include "pdftext/pdftext.h"
#include "report/fakeprinters.h"
#include "report/preview.h"
#include "report/report.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

namespace {

// These box texts are compared whole with the recorded boxes, so any change to the window's
// wording must be matched here character for character.
const QString Eingabefehler = QStringLiteral("ACHTUNG: Eingabefelder nicht korrekt, Vorgang abgebrochen !");
const QString KeineTreffer = QStringLiteral("Keine passenden Einträge gefunden !");
const QString Abgebrochen = QStringLiteral("Vorgang von User abgebrochen !");
// AuswertungBeschaedigt expects this box from each of the print, preview and file keys after a
// search stopped at a read error.
const QString ListeUnvollstaendig =
    QStringLiteral("Die Liste ist nach einem Lesefehler unvollständig, Vorgang wird abgebrochen !");
// This is the question a search asks when no filter box is ticked. A Yes reads every catch; a No
// ends with the Abgebrochen box.
const QString AllesLaden =
    QStringLiteral("ACHTUNG: Wirklich alle Fangdaten aus der Datenbank laden ?\r\n"
                   "Bendenken Sie das die Ladezeit je nach Grösse der Datenbank sehr lange dauern kann !");

// A club with three fish species (one with an apostrophe in its name), two waters and seven
// catches over three years; the main window is loaded with the starter user logged in, so that
// the catch-log right is read as at run time.
//
//   nr  year month     species  water      number weight
//   1   2023 Mai       Hecht    Baggersee   2     3000
//   2   2023 Juli      Zander   Altarm      1     1500
//   3   2024 März      Hecht    Altarm      5     4200
//   4   2024 März      Barsch   Baggersee  10      800
//   5   2024 Dezember  Zander   Baggersee   3     2500
//   6   2022 März      Hecht    Baggersee   1      900
//   7   2024 Juni      O'Hara   Altarm      4     1000
class AuswertungTest : public apptest::ProgramTest
{
protected:
    // The order matters. The rows, including those a derived fixture adds, go in before
    // loadTblFBasis and loadTblGBasis fill the species and water lists. The catch log is filled
    // while blnStartLaden is set. Only then are the two areas registered and the evaluation window
    // shown, so its lists already hold every row.
    void SetUp() override
    {
        ProgramTest::SetUp();
        // After a fatal failure in the base set-up there is no database to fill, so the rest of
        // SetUp is skipped.
        if (HasFatalFailure())
            return;
        // The login step is replaced by an empty one, so loading the main window opens no login
        // window; the user name is set by hand below instead.
        core::einstiege().startschritte.zeigeLogin = [] {};
        main = &forms::form<Main>();
        ASSERT_TRUE(db().IsOpen());
        // Panel 4 of the status bar carries the user name. With it set, the catch-log right
        // checked in WithoutTheCatchLogRightNothingOpens belongs to this user.
        main->StatusBar1->setPanelText(4, "Verwalter");
        // The species get their keys in this order (Hecht 1, Zander 2, Barsch 3, O'Hara 4), which
        // the FischNr values below rely on. The doubled quote stores one apostrophe.
        db().Execute("INSERT INTO Fisch (FName) VALUES ('Hecht'), ('Zander'), ('Barsch'), ('O''Hara')");
        db().Execute("INSERT INTO Gewaesser (GName) VALUES ('Baggersee'), ('Altarm')");
        // FangNr is not given, so the seven catches are numbered 1 to 7 in this order. These are
        // the numbers the table above and every expected list use.
        db().Execute("INSERT INTO Fang (FangJahr, FangMonat, FischNr, GNr, Notiz, Anzahl, Gewicht) VALUES "
                     "(2023, 5, 1, 1, '', 2, 3000), (2023, 7, 2, 2, '', 1, 1500), (2024, 3, 1, 2, '', 5, 4200), "
                     "(2024, 3, 3, 1, '', 10, 800), (2024, 12, 2, 1, '', 3, 2500), (2022, 3, 1, 1, '', 1, 900), "
                     "(2024, 6, 4, 2, '', 4, 1000)");
        // This hook runs before the lists are loaded, so a derived fixture's species and waters
        // also appear in the window's lists.
        weitereDaten();

        auto &g = gv();
        // The catch log and the evaluation start on 2024 and March, so the year list opens on 2024
        // and the month list on März.
        g.intJahr = 2024;
        g.intMonat = 3;
        g.strMonat = QStringLiteral("März");
        g.blnStartLaden = true;
        modStart::loadTblFBasis();
        modStart::loadTblGBasis();
        fangbuch = &forms::form<Fangbuch>();
        // The catch log grid is filled for the year and month above, which gives catches 3 and 4
        // of March 2024; ADoubleClickedCatchOpensInTheCatchLogAndKeepsItsYear asserts these two
        // rows.
        modStart::loadTblFList(*fangbuch->tblFList, fangbuch->pb);
        g.blnStartLaden = false;
        // TheRegistrationLetsTheMainWindowReachTheGrid checks what the evaluation's registration
        // makes reachable from the main window.
        fishery::RegistriereFangbuch();
        fishery::RegistriereFangauswertung();

        w = &forms::form<Fangauswertung>();
        w->resize(900, 700);
        w->Show();
        // The clicks below and the row positions taken from visualRect only hit their targets once
        // the window is shown on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        // Boxes raised while loading and showing are dropped, so each test counts only its own.
        boxes.clear();
    }

    // Rows a derived fixture adds before the lists are loaded.
    virtual void weitereDaten() {}

    // This is the same connection the window's searches read. Renaming or deleting through it
    // therefore changes what the next search meets.
    static dao::Database &db() { return gv().dbDaten; }
    // This reads a catch's column as stored, not as the grid shows it, so it proves what a save
    // wrote to the database.
    static QVariant spalte(qlonglong nr, const char *name)
    {
        return feld("SELECT * FROM Fang WHERE FangNr = ?", nr, name);
    }

    // A click on a toolbar button, as the user makes it.
    void klicke(QToolBar *leiste, const char *key)
    {
        // The action is found by its object name, which is the key passed in. The test then clicks
        // the button the toolbar made for it, so the click takes the user's path. An ASSERT here
        // only returns from this helper: the failure is recorded and the test goes on.
        QAction *a = leiste->findChild<QAction *>(QString::fromLatin1(key));
        ASSERT_NE(a, nullptr) << key;
        QWidget *knopf = leiste->widgetForAction(a);
        ASSERT_NE(knopf, nullptr) << key;
        QTest::mouseClick(knopf, Qt::LeftButton);
    }
    void suche() { klicke(w->Toolbar1, "tbSuch"); }
    // The click lands 6 pixels from the left at mid-height, on the check indicator. The window
    // then reacts as it would to a user: it enables the inputs and sets the filter flag. Each call
    // flips the state, so a second tick unticks the box.
    void tick(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
    // Typing key by key goes through the field's key handling. TheValueBoxesTakeDigitsOnly depends
    // on this, while the cases that must get letters or huge values past that handling use setText
    // instead.
    void tippe(QLineEdit *feld, const QString &text)
    {
        feld->setFocus();
        QTest::keyClicks(feld, text);
    }
    // The grid's shown FangNr column.
    QStringList nummern() const
    {
        // Rows are read top to bottom, so an expected list also fixes the order in which the grid
        // shows the catches.
        QStringList n;
        for (int r = 0; r < w->tblFAusw->rowCount(); ++r)
            n << w->tblFAusw->text(r, 0);
        return n;
    }
    QPoint zeilenMitte(int row) const
    {
        // Pending events run first so that visualRect gives the row's current place. The centre of
        // column 1 is the point the clicks and the context menu use.
        QApplication::processEvents();
        QTableView *view = w->tblFAusw->view();
        return view->visualRect(view->model()->index(row, 1)).center();
    }

    Main *main = nullptr;
    Fangbuch *fangbuch = nullptr;
    // `w` is the evaluation window every test drives. `main` and `fangbuch` serve the context menu
    // and the catch log that a chosen row opens.
    Fangauswertung *w = nullptr;
};

// This is a number or weight bound as the user sets it. op1 with wert1 is the first condition; op2
// with wert2 is an optional second one. A null op1 leaves the filter unticked, and a null op2
// leaves the second pair empty.
struct Grenze
{
    const char *op1 = nullptr;
    const char *wert1 = nullptr;
    const char *op2 = nullptr;
    const char *wert2 = nullptr;
};

} // namespace

TEST_F(AuswertungTest, TheWindowStartsWithItsListsAndEveryFilterOff)
{
    EXPECT_EQ(w->windowTitle(), QString("Fangauswertung"));
    EXPECT_EQ(w->Ueberschrift->text(), QString("FANGAUSWERTUNG"));
    EXPECT_EQ(w->Frame1->title(), QString("Liste generieren..."));
    EXPECT_EQ(w->cboFJahr->currentText(), QString("2024"));
    // The year list holds three entries, one for each year that has catches (2022, 2023, 2024).
    // The species list holds all four species, with none chosen.
    EXPECT_EQ(w->cboFJahr->count(), 3);
    EXPECT_EQ(w->cboFMonat->currentText(), QString("März"));
    EXPECT_EQ(w->cboFArt->count(), 4);
    EXPECT_TRUE(w->cboFArt->currentText().isEmpty());
    // Each operator list holds six entries with "<>" last, and none is chosen at the start.
    EXPECT_EQ(w->cboOptAnz02->count(), 6);
    EXPECT_EQ(w->cboOptGew01->itemText(5), QString("<>"));
    EXPECT_EQ(w->cboOptGew01->currentIndex(), -1);
    for (QWidget *e : std::initializer_list<QWidget *>{w->cboFJahr, w->cboFArt, w->cboGName, w->cboFMonat, w->txtAnz02,
                                                       w->cboOptGew01})
        EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
    // Every filter flag read through gv() is off as well.
    for (bool f : gv().blnFangFilter)
        EXPECT_FALSE(f);
    const QString spalten[] = {"FangNr", "Fischart", "Gewässer", "Monat", "Fangjahr", "Anzahl", "Gew. i. Gramm"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(w->tblFAusw->top().columnCaption(c), spalten[c]);
    // The output keys are enabled even before any search. Pressing them then is answered by their
    // own boxes, as TheFileKeyAsksFirstAndWritesTheFoundCatchesOnlyWithRows shows.
    for (const char *key : {"tbExcel", "tbVorschau", "tbDruck"})
        EXPECT_TRUE(w->Toolbar1->findChild<QAction *>(key)->isEnabled()) << key;
    EXPECT_TRUE(w->Toolbar1->findChild<QAction *>("tbSuch")->isEnabled());
}

// As an example, "number between" keeps catches 1, 3, 5 and 7 (numbers 2, 5, 3 and 4). Their sums
// are 14 fish and 3000 + 4200 + 2500 + 1000 = 10700 g.
TEST_F(AuswertungTest, FilterCombinationsFindTheirCatchesWithCountAndSums)
{
    // A null name leaves that filter unticked. `gefunden` is the FangNr column in grid order, and
    // the two sums are the labels' texts, "0" for an empty result.
    const struct Fall
    {
        const char *name;
        const char *jahr;
        const char *fisch;
        const char *gewaesser;
        const char *monat;
        Grenze anzahl;
        Grenze gewicht;
        QStringList gefunden;
        const char *summeAnzahl;
        const char *summeGewicht;
    } faelle[] = {
        {"year", "2024", nullptr, nullptr, nullptr, {}, {}, {"3", "4", "5", "7"}, "22", "8500"},
        {"species", nullptr, "Hecht", nullptr, nullptr, {}, {}, {"1", "3", "6"}, "8", "8100"},
        {"species with apostrophe", nullptr, "O'Hara", nullptr, nullptr, {}, {}, {"7"}, "4", "1000"},
        {"water", nullptr, nullptr, "Altarm", nullptr, {}, {}, {"2", "3", "7"}, "10", "6700"},
        {"month", nullptr, nullptr, nullptr, "März", {}, {}, {"3", "4", "6"}, "16", "5900"},
        {"month 12", nullptr, nullptr, nullptr, "Dezember", {}, {}, {"5"}, "3", "2500"},
        {"lower number only", nullptr, nullptr, nullptr, nullptr, {">", "2"}, {}, {"3", "4", "5", "7"}, "22", "8500"},
        {"number between",
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         {">=", "2", "<=", "5"},
         {},
         {"1", "3", "5", "7"},
         "14",
         "10700"},
        {"number equal", nullptr, nullptr, nullptr, nullptr, {"=", "10"}, {}, {"4"}, "10", "800"},
        {"number not",
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         {">", "0", "<>", "5"},
         {},
         {"1", "2", "4", "5", "6", "7"},
         "21",
         "9700"},
        {"weight below", nullptr, nullptr, nullptr, nullptr, {}, {"<", "1000"}, {"4", "6"}, "11", "1700"},
        {"weight not",
         nullptr,
         nullptr,
         nullptr,
         nullptr,
         {},
         {"<>", "3000"},
         {"2", "3", "4", "5", "6", "7"},
         "24",
         "10900"},
        {"year and weight range",
         "2024",
         nullptr,
         nullptr,
         nullptr,
         {},
         {">=", "1000", "<", "3000"},
         {"5", "7"},
         "7",
         "3500"},
        {"year and species", "2024", "Hecht", nullptr, nullptr, {}, {}, {"3"}, "5", "4200"},
        {"year and month without catch", "2023", nullptr, nullptr, "März", {}, {}, {}, "0", "0"},
        {"species and water without catch", nullptr, "Barsch", "Altarm", nullptr, {}, {}, {}, "0", "0"},
    };
    // Each case starts from the reset key, so no tick, operator or value from the case before is
    // left set. Clearing the boxes afterwards leaves only the search's own boxes to count.
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        klicke(w->Toolbar1, "tbAnzLoeschen");
        boxes.clear();
        // chkArchiv is the box of the year filter.
        if (fall.jahr) {
            tick(w->chkArchiv);
            w->cboFJahr->setCurrentText(fall.jahr);
        }
        if (fall.fisch) {
            tick(w->chkFArt);
            w->cboFArt->setCurrentText(fall.fisch);
        }
        if (fall.gewaesser) {
            tick(w->chkGName);
            w->cboGName->setCurrentText(fall.gewaesser);
        }
        if (fall.monat) {
            tick(w->chkFMonat);
            w->cboFMonat->setCurrentText(fall.monat);
        }
        // Each bound is paired with its filter's box, operators and fields, so number and weight
        // go through the same steps.
        const struct
        {
            const Grenze &g;
            QCheckBox *box;
            QComboBox *op1;
            QLineEdit *w1;
            QComboBox *op2;
            QLineEdit *w2;
        } grenzen[] = {{fall.anzahl, w->chkAnzahl, w->cboOptAnz01, w->txtAnz01, w->cboOptAnz02, w->txtAnz02},
                       {fall.gewicht, w->chkGewicht, w->cboOptGew01, w->txtGew01, w->cboOptGew02, w->txtGew02}};
        for (const auto &g : grenzen) {
            if (!g.g.op1)
                continue;
            tick(g.box);
            g.op1->setCurrentText(g.g.op1);
            tippe(g.w1, g.g.wert1);
            // The second operator and value are only set when there is a second bound; "lower
            // number only" leaves both empty.
            if (g.g.op2) {
                g.op2->setCurrentText(g.g.op2);
                tippe(g.w2, g.g.wert2);
            }
        }
        suche();
        EXPECT_EQ(nummern(), fall.gefunden);
        EXPECT_EQ(w->lblGefDS->text(), QString::number(fall.gefunden.size()));
        EXPECT_EQ(w->lblSumAnz->text(), QString(fall.summeAnzahl));
        EXPECT_EQ(w->lblSumGew->text(), QString(fall.summeGewicht));
        // An empty result is reported by exactly one information box, and any result with rows
        // shows no box at all.
        if (fall.gefunden.isEmpty()) {
            ASSERT_EQ(boxes.count(), 1u);
            EXPECT_EQ(boxes.last().text, KeineTreffer);
            EXPECT_EQ(boxes.last().flags, forms::vbInformation);
        } else {
            EXPECT_EQ(boxes.count(), 0u) << boxes.last().text.toStdString();
        }
        // The progress bar is hidden again after every search, whether or not it found catches.
        EXPECT_FALSE(w->pb->isVisibleTo(w));
    }
}

// The four 2024 catches come in FangNr order, so catch 3 is first. The progress bar ends at its
// maximum of 4, one step per row.
TEST_F(AuswertungTest, ARowHoldsTheCatchWithItsNamesMonthAndYear)
{
    tick(w->chkArchiv);
    suche();
    ASSERT_EQ(w->tblFAusw->rowCount(), 4);
    QStringList zeile;
    for (int c = 0; c < 7; ++c)
        zeile << w->tblFAusw->text(0, c);
    EXPECT_EQ(zeile, QStringList({"3", "Hecht", "Altarm", "März", "2024", "5", "4200"}));
    EXPECT_EQ(w->pb->maximum(), 4);
    EXPECT_EQ(w->pb->value(), 4);
}

// The first search fills the grid with 3, 4, 5 and 7. A No then leaves that grid and its sum of 22
// as they were. A Yes reads all seven catches: 2+1+5+10+3+1+4 = 26 fish and 13900 g.
TEST_F(AuswertungTest, WithoutAFilterTheSearchAsksFirst)
{
    tick(w->chkArchiv);
    suche();
    ASSERT_EQ(w->tblFAusw->rowCount(), 4);
    tick(w->chkArchiv); // off again: no filter left

    const struct
    {
        int antwort;
        QStringList gefunden;
    } faelle[] = {
        {forms::vbNo, {"3", "4", "5", "7"}},
        {forms::vbYes, {"1", "2", "3", "4", "5", "6", "7"}},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.antwort);
        boxes.clear();
        // boxes.answer queues the reply for the next box. The question is always box 0, and a No
        // adds the cancel box as a second one.
        boxes.answer(fall.antwort);
        suche();
        ASSERT_GE(boxes.count(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, AllesLaden);
        EXPECT_EQ(boxes.boxes()[0].flags, forms::vbYesNo);
        EXPECT_EQ(boxes.boxes()[0].title, QString("Torvana"));
        EXPECT_EQ(boxes.boxes()[0].answer, fall.antwort);
        EXPECT_EQ(nummern(), fall.gefunden);
        if (fall.antwort == forms::vbNo) {
            ASSERT_EQ(boxes.count(), 2u);
            EXPECT_EQ(boxes.last().text, Abgebrochen);
            EXPECT_EQ(w->lblSumAnz->text(), QString("22")); // left as it was
        } else {
            EXPECT_EQ(boxes.count(), 1u);
            EXPECT_EQ(w->lblGefDS->text(), QString("7"));
            EXPECT_EQ(w->lblSumAnz->text(), QString("26"));
            EXPECT_EQ(w->lblSumGew->text(), QString("13900"));
        }
    }
}

// Each case must end with exactly the input-error box. The grid of the year search must stay in
// place with its 8500 g, which shows that no query ran.
TEST_F(AuswertungTest, IncompleteOrUnusableFiltersAreRefusedWithoutAQuery)
{
    tick(w->chkArchiv);
    suche();
    ASSERT_EQ(nummern(), QStringList({"3", "4", "5", "7"}));
    tick(w->chkArchiv);

    const struct Fall
    {
        const char *name;
        std::function<void()> setze;
    } faelle[] = {
        {"operator without value",
         [&] {
             tick(w->chkAnzahl);
             w->cboOptAnz01->setCurrentText(">");
         }},
        {"upper limit alone",
         [&] {
             tick(w->chkAnzahl);
             w->cboOptAnz02->setCurrentText("<");
             tippe(w->txtAnz02, "5");
         }},
        {"upper value without its operator",
         [&] {
             tick(w->chkAnzahl);
             w->cboOptAnz01->setCurrentText(">");
             tippe(w->txtAnz01, "1");
             tippe(w->txtAnz02, "5");
         }},
        {"value pasted with letters",
         [&] {
             tick(w->chkGewicht);
             w->cboOptGew01->setCurrentText(">");
             // setText passes the letters past the key handling that typing would meet, so the
             // check at search time has to refuse them.
             w->txtGew01->setText("12a");
         }},
        {"value too large for a number",
         [&] {
             tick(w->chkGewicht);
             w->cboOptGew01->setCurrentText(">");
             // 1e400 lies beyond the largest double, so it cannot be read as a number at all.
             w->txtGew01->setText("1e400");
         }},
        {"value of twenty digits",
         [&] {
             tick(w->chkGewicht);
             w->cboOptGew01->setCurrentText(">");
             // Twenty nines, about 1e20, exceed the largest 64-bit integer, which is
             // 9223372036854775807.
             w->txtGew01->setText("99999999999999999999");
         }},
        {"operator not in the list",
         [&] {
             tick(w->chkAnzahl);
             // An operator added to the list by hand is refused in the same way as the other
             // cases.
             w->cboOptAnz01->addItem("LIKE");
             w->cboOptAnz01->setCurrentText("LIKE");
             tippe(w->txtAnz01, "1");
         }},
        {"species list left empty", [&] { tick(w->chkFArt); }},
        {"year list left empty",
         [&] {
             tick(w->chkArchiv);
             w->cboFJahr->setCurrentIndex(-1);
         }},
        {"species deleted meanwhile",
         [&] {
             tick(w->chkFArt);
             w->cboFArt->setCurrentText("Barsch");
             // The species is deleted after it was picked, so the look-up at search time finds no
             // key for it.
             db().Execute("DELETE FROM Fisch WHERE FName = 'Barsch'");
         }},
    };
    for (const Fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        fall.setze();
        boxes.clear();
        suche();
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, Eingabefehler);
        EXPECT_EQ(nummern(), QStringList({"3", "4", "5", "7"})); // no query ran
        EXPECT_EQ(w->lblSumGew->text(), QString("8500"));
        // Back to no filter, the grid kept.
        for (QCheckBox *b : {w->chkArchiv, w->chkFArt, w->chkAnzahl, w->chkGewicht})
            if (b->isChecked())
                tick(b);
        // LIKE is taken out again so that later cases see only the six operators.
        w->cboOptAnz01->removeItem(w->cboOptAnz01->findText("LIKE"));
        for (QLineEdit *e : {w->txtAnz01, w->txtAnz02, w->txtGew01, w->txtGew02})
            e->clear();
        for (QComboBox *c : {w->cboOptAnz01, w->cboOptAnz02, w->cboOptGew01, w->cboOptGew02})
            c->setCurrentIndex(-1);
    }
}

// For the number, >= 2 with <= 5 gives 1, 3, 5 and 7; without the upper value, catch 4 (10 fish)
// joins. For the weight, >= 1000 with <= 3000 gives 1, 2, 5 and 7; without it, catch 3 (4200 g)
// joins.
TEST_F(AuswertungTest, AnUpperOperatorWithoutItsValueSetsNoBound)
{
    // The upper operator, once chosen, cannot be taken out of its list again: emptying the
    // value takes the bound away.
    const struct
    {
        const char *name;
        QCheckBox *box;
        QComboBox *op1;
        QLineEdit *wert1;
        QComboBox *op2;
        QLineEdit *wert2;
        const char *unten;
        const char *oben;
        QStringList mitOben;
        QStringList ohneOben;
    } faelle[] = {
        {"number",
         w->chkAnzahl,
         w->cboOptAnz01,
         w->txtAnz01,
         w->cboOptAnz02,
         w->txtAnz02,
         "2",
         "5",
         {"1", "3", "5", "7"},
         {"1", "3", "4", "5", "7"}},
        {"weight",
         w->chkGewicht,
         w->cboOptGew01,
         w->txtGew01,
         w->cboOptGew02,
         w->txtGew02,
         "1000",
         "3000",
         {"1", "2", "5", "7"},
         {"1", "2", "3", "5", "7"}},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.name);
        klicke(w->Toolbar1, "tbAnzLoeschen");
        tick(fall.box);
        fall.op1->setCurrentText(">=");
        tippe(fall.wert1, fall.unten);
        fall.op2->setCurrentText("<=");
        tippe(fall.wert2, fall.oben);
        boxes.clear();
        suche();
        EXPECT_EQ(boxes.count(), 0u) << apptest::texte(boxes);
        EXPECT_EQ(nummern(), fall.mitOben);

        // The value emptied with Backspace, the operator left standing.
        fall.wert2->setFocus();
        // end(false) puts the cursor after the last character without selecting anything, so each
        // Backspace deletes one character; as many presses as the value has characters empty it.
        fall.wert2->end(false);
        for (int i = 0; i < int(std::strlen(fall.oben)); ++i)
            QTest::keyClick(fall.wert2, Qt::Key_Backspace);
        ASSERT_TRUE(fall.wert2->text().isEmpty());
        ASSERT_EQ(fall.op2->currentText(), QString("<="));
        suche();
        EXPECT_EQ(boxes.count(), 0u) << apptest::texte(boxes);
        EXPECT_EQ(nummern(), fall.ohneOben);
        EXPECT_EQ(w->lblGefDS->text(), QString::number(fall.ohneOben.size()));
    }
}

TEST_F(AuswertungTest, TheValueBoxesTakeDigitsOnly)
{
    forms::RecordingBeep beep;
    tick(w->chkAnzahl);
    // From "1e4,5", the letter and the comma are each dropped with one beep, so the field keeps
    // 145 and the beep count is 2.
    tippe(w->txtAnz01, "1e4,5");
    EXPECT_EQ(w->txtAnz01->text(), QString("145"));
    EXPECT_EQ(beep.count(), 2);
}

TEST_F(AuswertungTest, AFilterFailingInTheDatabaseIsReportedAndListsNothing)
{
    tick(w->chkArchiv);
    // With Fang renamed away, the filter inputs still pass, but the search's own query fails in
    // the database.
    db().Execute("ALTER TABLE Fang RENAME TO FangAlt");
    suche();
    ASSERT_EQ(boxes.count(), 1u) << apptest::texte(boxes);
    EXPECT_TRUE(
        boxes.boxes()[0].text.startsWith("Unvorhergesehener Fehler in Modul: modFAuswert / Routine: LadeAuswahl !"))
        << boxes.boxes()[0].text.toStdString();
    EXPECT_EQ(boxes.last().title, QStringLiteral("Runtime - Error: 3078"));
    EXPECT_EQ(w->tblFAusw->rowCount(), 0);
    // A search that could not be read found no 0 catches.
    EXPECT_EQ(w->lblGefDS->text(), QString("unvollständig"));
    EXPECT_FALSE(w->pb->isVisibleTo(w));
    // The mouse pointer is back at the default after the failed search.
    EXPECT_EQ(forms::mousePointer(), forms::vbDefault);
}

// The chosen species or water is looked up before the search; a look-up that fails is
// reported by its own box alone, and the filter is not blamed.
TEST_F(AuswertungTest, AFailedLookUpOfTheFilterIsReportedOnceAndSearchesNothing)
{
    // Pointers to members let one loop drive both filters. `weg` renames the name table away only
    // for the search, and `zurueck` restores it right afterwards, so the next case finds it again.
    const struct
    {
        const char *name;
        QCheckBox *Fangauswertung::*filter;
        QComboBox *Fangauswertung::*liste;
        const char *wahl;
        dao::Sql weg, zurueck;
        const char *routine;
    } faelle[] = {
        {"species", &Fangauswertung::chkFArt, &Fangauswertung::cboFArt, "Hecht", "ALTER TABLE Fisch RENAME TO FischWeg",
         "ALTER TABLE FischWeg RENAME TO Fisch", "PruefeFangAuswahl"},
        {"water", &Fangauswertung::chkGName, &Fangauswertung::cboGName, "Altarm",
         "ALTER TABLE Gewaesser RENAME TO GewaesserWeg", "ALTER TABLE GewaesserWeg RENAME TO Gewaesser",
         "PruefeFangAuswahl"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        tick(w->*f.filter);
        (w->*f.liste)->setCurrentText(f.wahl);
        db().Execute(f.weg);
        boxes.clear();
        suche();
        db().Execute(f.zurueck);
        // Exactly one box means the failed look-up is not followed by an input-error box.
        ASSERT_EQ(boxes.count(), 1u) << apptest::texte(boxes);
        EXPECT_EQ(boxes.last().title, QString("Runtime - Error: 3078"));
        EXPECT_TRUE(boxes.last().text.startsWith(QString("Unvorhergesehener Fehler in Modul: modFAuswert / Routine: ") +
                                                 f.routine + " !"))
            << boxes.last().text.toStdString();
        // Nothing is listed after the failed look-up.
        EXPECT_EQ(w->tblFAusw->rowCount(), 0);
        tick(w->*f.filter);
    }
}

// Unticking disables the inputs and clears the filter flag but keeps the typed 5. The reset key
// then clears values, operators and ticks. It takes year and month from gv().intJahr and intMonat,
// which are 2024 and August here, after intMonat was set to 8.
TEST_F(AuswertungTest, UntickingKeepsTheInputsAndTheResetClearsEverything)
{
    tick(w->chkAnzahl);
    EXPECT_TRUE(w->txtAnz01->isEnabled());
    EXPECT_TRUE(gv().blnFangFilter[modFAuswert::FilterAnzahl]);
    tippe(w->txtAnz01, "5");
    tick(w->chkAnzahl);
    EXPECT_FALSE(w->txtAnz01->isEnabled());
    EXPECT_FALSE(w->cboOptAnz02->isEnabled());
    EXPECT_EQ(w->txtAnz01->text(), QString("5"));
    EXPECT_FALSE(gv().blnFangFilter[modFAuswert::FilterAnzahl]);

    tick(w->chkArchiv);
    w->cboFJahr->setCurrentText("2022");
    tick(w->chkFMonat);
    w->cboFMonat->setCurrentText("Juli");
    tick(w->chkAnzahl);
    w->cboOptAnz01->setCurrentText(">");
    suche();
    ASSERT_EQ(boxes.count(), 1u); // no catch of July 2022
    EXPECT_EQ(boxes.count(KeineTreffer), 1u);
    gv().intMonat = 8;
    klicke(w->Toolbar1, "tbAnzLoeschen");
    EXPECT_EQ(w->cboFJahr->currentText(), QString("2024"));
    EXPECT_EQ(w->cboFMonat->currentText(), QString("August"));
    EXPECT_EQ(w->cboOptAnz01->currentIndex(), -1);
    EXPECT_TRUE(w->txtAnz01->text().isEmpty());
    for (QCheckBox *b : {w->chkArchiv, w->chkFArt, w->chkGName, w->chkFMonat, w->chkAnzahl, w->chkGewicht})
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
    for (QWidget *e : std::initializer_list<QWidget *>{w->cboFJahr, w->cboFMonat, w->cboOptAnz01, w->txtAnz01})
        EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
    for (bool f : gv().blnFangFilter)
        EXPECT_FALSE(f);
    EXPECT_EQ(w->tblFAusw->rowCount(), 0);
    EXPECT_TRUE(w->lblGefDS->text().isEmpty());
    EXPECT_TRUE(w->lblSumAnz->text().isEmpty());

    // Afterwards a search asks the no-filter question.
    boxes.clear();
    boxes.answer(forms::vbNo);
    suche();
    ASSERT_EQ(boxes.count(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, AllesLaden);
    EXPECT_EQ(boxes.count(Abgebrochen), 1u);
}

// Catch 6 is from March 2022. Opening it puts the catch log on that year and month, where it is
// the only catch. The save keeps FangJahr 2022, and catch 3 from the earlier March 2024 list keeps
// its number 5.
TEST_F(AuswertungTest, ADoubleClickedCatchOpensInTheCatchLogAndKeepsItsYear)
{
    // The catch log shows March 2024: catches 3 and 4.
    ASSERT_EQ(fangbuch->tblFList->rowCount(), 2);
    tick(w->chkArchiv);
    w->cboFJahr->setCurrentText("2022");
    suche();
    ASSERT_EQ(nummern(), QStringList({"6"}));

    QTest::mouseDClick(w->tblFAusw->view()->viewport(), Qt::LeftButton, {}, zeilenMitte(0));
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(fangbuch->isVisible());
    EXPECT_EQ(gv().strModus, QString("EDIT"));
    EXPECT_EQ(gv().lngDSNr, 0);
    EXPECT_EQ(fangbuch->lblFNr->text(), QString("6"));
    EXPECT_EQ(fangbuch->cboFArt->currentText(), QString("Hecht"));
    EXPECT_EQ(fangbuch->txtMonNr->text(), QString("03"));
    // Beside "Fangjahr:" the catch's own year, the grid of its year and month.
    EXPECT_EQ(fangbuch->cboFJahr->currentText(), QString("2022"));
    EXPECT_EQ(fangbuch->cboSelMonat->currentText(), QString("März"));
    ASSERT_EQ(fangbuch->tblFList->rowCount(), 1);
    EXPECT_EQ(fangbuch->tblFList->text(0, 0), QString("6"));

    fangbuch->txtAnzahl->setText("6");
    // The save goes through the toolbar key as a user's would. Afterwards the grid's column 4
    // shows the new number, 6.
    klicke(fangbuch->Toolbar1, "tbSpeichern");
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(spalte(6, "FangJahr").toInt(), 2022);
    EXPECT_EQ(spalte(6, "Anzahl").toInt(), 6);
    ASSERT_EQ(fangbuch->tblFList->rowCount(), 1);
    EXPECT_EQ(fangbuch->tblFList->text(0, 4), QString("6"));
    EXPECT_EQ(spalte(3, "Anzahl").toInt(), 5);
    EXPECT_EQ(gv().strModus, QString("SAVE"));
}

TEST_F(AuswertungTest, WithoutTheCatchLogRightNothingOpens)
{
    tick(w->chkArchiv);
    suche();
    // The right is taken away after the search, so the double-click itself meets the missing
    // right. The window stays, the mode stays SAVE and the catch log gets no catch.
    db().Execute("UPDATE Gruppen SET Fangbuch = 0");
    QTest::mouseDClick(w->tblFAusw->view()->viewport(), Qt::LeftButton, {}, zeilenMitte(1));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, QString("Sie haben keine Zugriffsberechtigung auf diese Funktion !"));
    EXPECT_EQ(boxes.last().flags, forms::vbInformation);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(gv().strModus, QString("SAVE"));
    EXPECT_TRUE(fangbuch->lblFNr->text().isEmpty());

    // The context menu offers the command disabled.
    QContextMenuEvent rechts(QContextMenuEvent::Mouse, zeilenMitte(1),
                             w->tblFAusw->view()->viewport()->mapToGlobal(zeilenMitte(1)));
    // The synthetic event opens the context menu on row 1. It is hidden afterwards so that it does
    // not stay open into later steps.
    QApplication::sendEvent(w->tblFAusw->view()->viewport(), &rechts);
    EXPECT_FALSE(main->mnuFangInfo->isEnabled());
    main->mnuKontMenu_FAusw->hide();
}

// Clicking row 1 picks catch 2 and sets lngDSNr to 1; the catch log's reset then sets it to 0. The
// command must still open catch 2, so it goes by the row clicked in this grid.
TEST_F(AuswertungTest, TheContextCommandOpensTheRowChosenHereWhateverAnotherWindowChoseSince)
{
    tick(w->chkArchiv);
    w->cboFJahr->setCurrentText("2023");
    suche();
    ASSERT_EQ(nummern(), QStringList({"1", "2"}));
    QTest::mouseClick(w->tblFAusw->view()->viewport(), Qt::LeftButton, {}, zeilenMitte(1));
    EXPECT_TRUE(gv().blnDSGewaehlt);
    EXPECT_EQ(gv().lngDSNr, 1);

    // Meanwhile the catch log chose its row 0.
    fangbuch->tblFList_DblClick(0);
    fangbuch->Toolbar1_ButtonClick("tbAnzLoeschen");
    EXPECT_EQ(gv().lngDSNr, 0);

    const QPoint p = zeilenMitte(1);
    QContextMenuEvent rechts(QContextMenuEvent::Mouse, p, w->tblFAusw->view()->viewport()->mapToGlobal(p));
    QApplication::sendEvent(w->tblFAusw->view()->viewport(), &rechts);
    EXPECT_TRUE(main->mnuKontMenu_FAusw->isVisible());
    EXPECT_TRUE(main->mnuFangInfo->isEnabled());
    main->mnuKontMenu_FAusw->hide();
    main->mnuFangInfo->trigger();

    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(gv().strModus, QString("EDIT"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(fangbuch->isVisible());
    EXPECT_EQ(fangbuch->lblFNr->text(), QString("2"));
    fangbuch->txtGewicht->setText("1600");
    // F3 saves catch 2 alone, with weight 1600 and year 2023. Catch 3 keeps its 4200.
    fangbuch->Form_KeyDown(114, 0); // F3
    EXPECT_EQ(spalte(2, "FangJahr").toInt(), 2023);
    EXPECT_EQ(spalte(2, "Gewicht").toInt(), 1600);
    EXPECT_EQ(spalte(3, "Gewicht").toInt(), 4200);
    // The catch log shows July 2023, the catch's own year and month.
    EXPECT_EQ(fangbuch->cboFJahr->currentText(), QString("2023"));
    ASSERT_EQ(fangbuch->tblFList->rowCount(), 1);
    EXPECT_EQ(fangbuch->tblFList->text(0, 0), QString("2"));
}

// The first No ends with the cancel box. The following Yes finds no rows, because no search has
// run, and ends with the empty-data box. That gives four boxes and no file. With the four 2024
// catches listed, the replies Yes, OK and Yes write the file and start the spreadsheet once with
// it.
TEST_F(AuswertungTest, TheFileKeyAsksFirstAndWritesTheFoundCatchesOnlyWithRows)
{
    office::FakeOffice office;
    ASSERT_TRUE(QDir(home.path()).mkdir("SeqData"));
    const QString datei = home.filePath("SeqData/FANG.csv");
    EXPECT_TRUE(w->Toolbar1->findChild<QAction *>("tbExcel")->isEnabled());

    const QString Frage =
        "Wollen Sie eine in Excel zu importierende Datei mit der Bezeichnung - FANG.csv - erzeugen ?\n\r"
        "ACHTUNG: Der Datei liegen die gerade erzeugten Fangdaten zugrunde ! Wollen Sie die Datei jetzt erzeugen ?";
    const QString Leer = "Keine Daten zum erzeugen der Datei - FANG.csv - gefunden, der Vorgang wird abgebrochen !";
    boxes.answer(forms::vbNo);
    klicke(w->Toolbar1, "tbExcel");
    boxes.answer(forms::vbYes);
    klicke(w->Toolbar1, "tbExcel");
    ASSERT_EQ(boxes.count(), 4u);
    // Box 2 is the question again for the second click, so only boxes 0, 1 and 3 are checked.
    EXPECT_EQ(boxes.boxes()[0].text, Frage);
    EXPECT_EQ(boxes.boxes()[0].flags, forms::vbYesNo);
    EXPECT_EQ(boxes.boxes()[1].text, Abgebrochen);
    EXPECT_EQ(boxes.boxes()[3].text, Leer);
    EXPECT_FALSE(QFile::exists(datei));

    tick(w->chkArchiv);
    suche();
    boxes.clear();
    boxes.answer(forms::vbYes);
    boxes.answer(forms::vbOK);
    boxes.answer(forms::vbYes);
    klicke(w->Toolbar1, "tbExcel");
    ASSERT_EQ(boxes.count(), 3u);
    EXPECT_EQ(boxes.boxes()[1].text,
              "Datei - FANG.csv - wurde erfolgreich im Pfad: " + home.filePath("SeqData") + "/ erstellt !");
    EXPECT_EQ(boxes.boxes()[1].flags, forms::vbOKOnly + forms::vbInformation);
    EXPECT_EQ(boxes.boxes()[2].text, QString("Möchten Sie jetzt Excel starten ?"));
    EXPECT_EQ(boxes.boxes()[2].flags, forms::vbYesNo);
    EXPECT_EQ(boxes.boxes()[2].answer, forms::vbYes);
    ASSERT_EQ(office.calls.size(), 1);
    EXPECT_EQ(office.calls[0].program, office::Program::Spreadsheet);
    EXPECT_EQ(office.calls[0].path, datei);
    // The four catches of 2024 as the grid shows them.
    const QByteArray erwartet = "FangNr;Fischart;Gew\xe4sser;Fangdatum(jjjj.m);Anzahl;Gewicht;\r\n"
                                "3              ;Hecht;Altarm;2024.03;5;4200;\r\n"
                                "4              ;Barsch;Baggersee;2024.03;10;800;\r\n"
                                "5              ;Zander;Baggersee;2024.12;3;2500;\r\n"
                                "7              ;O'Hara;Altarm;2024.06;4;1000;\r\n";
    // FangNr is padded with blanks to one width and the month is written with two digits. Each
    // line ends with a separator and then CR LF.
    EXPECT_EQ(office.calls[0].content, erwartet);
}

// The catch log takes counts and weights of up to nine digits; the file writes them whole.
TEST_F(AuswertungTest, TheFileWritesCountsAndWeightsOfEveryLengthWhole)
{
    office::FakeOffice office;
    ASSERT_TRUE(QDir(home.path()).mkdir("SeqData"));
    // 12345678901 lies beyond the 32-bit range, whose largest value is 2147483647. A weight held
    // in 32 bits could not come out whole.
    db().Execute("INSERT INTO Fang (FangNr, FangJahr, FangMonat, FischNr, GNr, Notiz, Anzahl, Gewicht) VALUES "
                 "(8, 2025, 1, 1, 1, '', 12345, 1234567890), (9, 2025, 1, 1, 1, '', 123456, 999999999), "
                 "(10, 2025, 1, 1, 1, '', 123456789, 12345678901)");
    // 2025 is added to the year list by hand, because the list was filled in SetUp before these
    // rows existed.
    w->cboFJahr->addItem("2025");
    tick(w->chkArchiv);
    w->cboFJahr->setCurrentText("2025");
    suche();
    ASSERT_EQ(nummern(), QStringList({"8", "9", "10"})) << apptest::texte(boxes);
    boxes.clear();
    boxes.answer(forms::vbYes);
    boxes.answer(forms::vbOK);
    // The reply No to starting the spreadsheet means the file is read back from disk.
    boxes.answer(forms::vbNo);
    klicke(w->Toolbar1, "tbExcel");
    ASSERT_EQ(boxes.count(), 3u) << apptest::texte(boxes);
    EXPECT_TRUE(boxes.boxes()[1].text.contains("erfolgreich")) << apptest::texte(boxes);
    QFile datei(home.filePath("SeqData/FANG.csv"));
    ASSERT_TRUE(datei.open(QIODevice::ReadOnly));
    EXPECT_EQ(datei.readAll(), QByteArray("FangNr;Fischart;Gew\xe4sser;Fangdatum(jjjj.m);Anzahl;Gewicht;\r\n"
                                          "8              ;Hecht;Baggersee;2025.01;12345;1234567890;\r\n"
                                          "9              ;Hecht;Baggersee;2025.01;123456;999999999;\r\n"
                                          "10             ;Hecht;Baggersee;2025.01;123456789;12345678901;\r\n"));
}

TEST_F(AuswertungTest, ThePrintOutIsHeadedByTheFilterTheSearchApplied)
{
    report::FakePrinters drucker{{QStringLiteral("Laser Büro")}};
    tick(w->chkArchiv);
    w->cboFJahr->setCurrentText("2023");
    suche();
    ASSERT_EQ(nummern(), QStringList({"1", "2"}));
    // Changed since, without a new search.
    w->cboFJahr->setCurrentText("2024");
    tick(w->chkFArt);
    w->cboFArt->setCurrentText("Hecht");
    tick(w->chkFMonat);

    // The print-out follows the 2023 search and not the inputs changed since. Its header says 2023
    // and "alle", and the footer gives the 2 found catches.
    klicke(w->Toolbar1, "tbDruck");
    EXPECT_EQ(boxes.count(), 0u) << boxes.last().text.toStdString();
    ASSERT_EQ(drucker.printed, 1);
    EXPECT_EQ(drucker.lastRows, 2);
    report::Report &r = modFAuswert::rpt_Fangliste();
    EXPECT_EQ(r.PageHeader().Controls("lblFJahr").Caption, QString("2023"));
    EXPECT_EQ(r.PageHeader().Controls("lblFMonat").Caption, QString("alle"));
    EXPECT_EQ(r.ReportFooter().Controls("lblFischart").Caption, QString("alle"));
    EXPECT_EQ(r.ReportFooter().Controls("lblGefDS").Caption, QString("2"));

    // After the print-out the next activation refills nothing.
    EXPECT_TRUE(modGVar::KeinNeuLaden(*w));
    // The first hide and show uses up the KeinNeuLaden mark and keeps "Hecht". The second one
    // refills the lists, so the species box is empty again.
    w->Hide();
    w->Show();
    EXPECT_EQ(w->cboFArt->currentText(), QString("Hecht"));
    EXPECT_FALSE(modGVar::KeinNeuLaden(*w));
    w->Hide();
    w->Show();
    EXPECT_TRUE(w->cboFArt->currentText().isEmpty());
}

TEST_F(AuswertungTest, ThePrintKeyPrintsTheFoundCatchesWithTheirTotalsUnderTheAppliedFilter)
{
    ASSERT_TRUE(pdftext::Available()) << "pdftotext (poppler-utils) reads the printed page back";
    report::FakePrinters drucker{{QStringLiteral("Laser Büro"), QStringLiteral("Tinte Kasse")}};
    drucker.pdfPath = home.filePath(QStringLiteral("fangliste.pdf"));
    tick(w->chkArchiv); // the year filter, on 2024
    suche();
    ASSERT_EQ(nummern(), QStringList({"3", "4", "5", "7"}));
    // Switched on since, without a new search: not what the list was made with.
    tick(w->chkFMonat);
    tick(w->chkFArt);
    w->cboFArt->setCurrentText("Zander");

    klicke(w->Toolbar1, "tbDruck");
    EXPECT_EQ(boxes.count(), 0u) << boxes.last().text.toStdString();
    ASSERT_EQ(drucker.printed, 1);
    // Each list must appear in this order in the page text. The rows print weights with a dot
    // every three digits, such as 4.200, while the total reads 8500 without one.
    const QString t = pdftext::Text(drucker.pdfPath);
    EXPECT_EQ(
        pdftext::NotInOrder(t, {"Fangjahr",  "2024",     "Fangmonat:", "alle",    "Fangliste", "FangNr:", "Fischart:",
                                "Gewässer:", "Monat:",   "Fangjahr:",  "Anzahl:", "Gewicht:",  "3",       "Hecht",
                                "Altarm",    "März",     "2024",       "5",       "4.200",     "4",       "Barsch",
                                "Baggersee", "März",     "2024",       "10",      "800",       "5",       "Zander",
                                "Baggersee", "Dezember", "2024",       "3",       "2.500",     "7",       "O'Hara",
                                "Altarm",    "Juni",     "2024",       "4",       "1.000"}),
        std::string())
        << t.toStdString();
    EXPECT_EQ(pdftext::NotInOrder(t, {"Settings der Fangliste:", "gewählte Fischart", "alle", "gewähltes Gewässer",
                                      "alle", "Anzahl d. gef. Einträge:", "4"}),
              std::string())
        << t.toStdString();
    EXPECT_EQ(pdftext::NotInOrder(t, {"Fischanzahl [gesamt]", "22", "Fischgewicht [gesamt]", "8500", "i.Gramm"}),
              std::string())
        << t.toStdString();
    EXPECT_EQ(pdftext::Count(t, "Zander"), 1) << "the species typed after the search is not printed";
}

TEST_F(AuswertungTest, ThePreviewKeyShowsTheListWithoutAPrinterAndPrintingWithoutOneIsRefused)
{
    report::FakePrinters keiner;
    tick(w->chkArchiv);
    w->cboFJahr->setCurrentText("2023");
    suche();
    ASSERT_EQ(nummern(), QStringList({"1", "2"}));

    // With no printer installed, the preview still opens with the two 2023 rows and no printer
    // dialog. The print key is refused with a box.
    klicke(w->Toolbar1, "tbVorschau");
    EXPECT_EQ(boxes.count(), 0u) << boxes.last().text.toStdString();
    EXPECT_EQ(keiner.dialogs, 0);
    QPointer<QWidget> v = modFAuswert::rpt_Fangliste().window();
    ASSERT_TRUE(v);
    EXPECT_TRUE(v->isVisible());
    auto *p = qobject_cast<report::PreviewWindow *>(v.data());
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(v->windowTitle(), QString("Fangliste"));
    EXPECT_EQ(p->document().rows->values.size(), 2);

    klicke(w->Toolbar1, "tbDruck");
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, QString("ACHTUNG: Kein Drucker installiert, Vorgang wird abgebrochen !"));
    EXPECT_EQ(keiner.dialogs, 0);
}

TEST_F(AuswertungTest, PrintingAnEmptyResultSaysSoAndPrintsNothing)
{
    report::FakePrinters drucker{{QStringLiteral("Laser Büro")}};
    tick(w->chkArchiv);
    w->cboFJahr->setCurrentText("2022");
    tick(w->chkFArt);
    w->cboFArt->setCurrentText("Zander");
    suche();
    ASSERT_EQ(w->tblFAusw->rowCount(), 0);
    EXPECT_EQ(boxes.last().text, KeineTreffer);
    boxes.clear();
    // After the empty search, both keys stop with their box before any printer dialog.
    for (const char *key : {"tbDruck", "tbVorschau"}) {
        SCOPED_TRACE(key);
        boxes.clear();
        klicke(w->Toolbar1, key);
        ASSERT_EQ(boxes.count(), 1u);
        EXPECT_EQ(boxes.last().text, QString("Keine Daten zum Drucken vorhanden, Vorgang wird abgebrochen !"));
    }
    EXPECT_EQ(drucker.dialogs, 0);
    // The print table Druck_Fangliste is left without rows.
    EXPECT_EQ(db().OpenRecordset("SELECT COUNT(*) AS n FROM Druck_Fangliste", dao::dbOpenDynaset)(0).Value().toInt(),
              0);
}

namespace {

// 3,000 catches more of 2024, and a page of table Fang in the middle of the file overwritten:
// a search over all catches meets it, one over 2023 (the first catches, found by the year's index)
// does not.
class AuswertungBeschaedigt : public AuswertungTest
{
protected:
    void SetUp() override
    {
        AuswertungTest::SetUp();
        if (HasFatalFailure())
            return;
        // With these the table holds 3007 rows. A page in the middle can then be damaged while the
        // 2023 rows, found by the year's index, stay readable.
        db().Execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                     "INSERT INTO Fang (FangJahr, FangMonat, FischNr, GNr, Notiz, Anzahl, Gewicht) "
                     "SELECT 2024, 4, 1, 1, 'Fang ' || i, 1, 500 FROM n");
        // The database is closed before the page is overwritten. It is then opened again by the
        // program's own open routine, so the later reads go to the damaged file.
        db().Close();
        ASSERT_GT(daotest::beschaedigeBlattseite(dbPfad(), modStart::Verbindung, QStringLiteral("Fang")), 0);
        modStart::OeffneDatenbank();
    }
};

} // namespace

// The failed read is told once and never as an empty result; the count and the sums say that
// the list is incomplete, and neither a print-out nor FANG.csv is made of it.
TEST_F(AuswertungBeschaedigt, AFailedReadIsToldOnceAndGivesNoCountSumPrintOutOrFile)
{
    report::FakePrinters drucker{{QStringLiteral("Laser Büro")}};
    office::FakeOffice office;
    ASSERT_TRUE(QDir(home.path()).mkdir("SeqData"));
    const QString datei = home.filePath("SeqData/FANG.csv");

    boxes.answer(forms::vbYes);
    suche();
    // The Yes to the question starts the read of all catches. The read error box follows after
    // some rows have been listed, which is fewer than 3007.
    ASSERT_EQ(boxes.count(), 2u) << apptest::texte(boxes);
    EXPECT_EQ(boxes.boxes()[0].text, AllesLaden);
    EXPECT_EQ(boxes.last().title, QString("Runtime - Error: 3343"));
    EXPECT_EQ(boxes.last().text, QString("Unvorhergesehener Fehler in Modul: modFAuswert / Routine: LadeAuswahl !\n\r"
                                         "Beschreibung: Unerkanntes Datenbankformat."));
    EXPECT_LT(w->tblFAusw->rowCount(), 3007);
    const auto ergebnis = [&] { return QStringList{w->lblGefDS->text(), w->lblSumAnz->text(), w->lblSumGew->text()}; };
    EXPECT_EQ(ergebnis(), QStringList({"unvollständig", "unvollständig", "unvollständig"}));
    EXPECT_FALSE(w->pb->isVisibleTo(w));
    QApplication::processEvents();
    EXPECT_EQ(apptest::verdeckt(*w), std::vector<std::string>{}) << "the word shows whole";

    // Each of the three output keys answers with ListeUnvollstaendig alone, so no printer dialog,
    // preview or file is reached.
    for (const char *key : {"tbDruck", "tbVorschau", "tbExcel"}) {
        SCOPED_TRACE(key);
        boxes.clear();
        klicke(w->Toolbar1, key);
        ASSERT_EQ(boxes.count(), 1u) << apptest::texte(boxes);
        EXPECT_EQ(boxes.last().text, ListeUnvollstaendig);
    }
    EXPECT_EQ(drucker.dialogs, 0);
    EXPECT_EQ(drucker.printed, 0);
    QWidget *vorschau = modFAuswert::rpt_Fangliste().window();
    // The preview window may not exist at all; either way it is not shown.
    EXPECT_FALSE(vorschau && vorschau->isVisible());
    EXPECT_FALSE(QFile::exists(datei));
    EXPECT_TRUE(office.calls.empty());

    // A search that reads whole has its figures and its print-out again.
    tick(w->chkArchiv);
    w->cboFJahr->setCurrentText("2023");
    boxes.clear();
    suche();
    EXPECT_EQ(boxes.count(), 0u) << apptest::texte(boxes);
    EXPECT_EQ(nummern(), QStringList({"1", "2"}));
    // The 2023 search reads whole: 2 catches, 2 + 1 = 3 fish and 3000 + 1500 = 4500 g.
    EXPECT_EQ(ergebnis(), QStringList({"2", "3", "4500"}));
    klicke(w->Toolbar1, "tbDruck");
    EXPECT_EQ(boxes.count(), 0u) << apptest::texte(boxes);
    EXPECT_EQ(drucker.printed, 1);
}

TEST_F(AuswertungTest, TheRegistrationLetsTheMainWindowReachTheGrid)
{
    // core::Fenster finds this window by its name, and the registered tblFAusw entry hands out its
    // grid.
    EXPECT_EQ(core::Fenster("Fangauswertung"), w);
    ASSERT_TRUE(core::einstiege().bereiche.tblFAusw);
    EXPECT_EQ(core::einstiege().bereiche.tblFAusw(), w->tblFAusw);
}

namespace {

// Beside the club's names, names of an older file or another tool: "Hecht " and "Altarm " with a
// blank, "zander" and "BAGGERSEE" that compare like "Zander" and "Baggersee"; one catch each.
//
//   nr  year month  species  water
//   8   2024 März   Hecht    Altarm      (with their blanks)
//   9   2024 März   zander   BAGGERSEE
class AuswertungNamenTest : public AuswertungTest
{
protected:
    void weitereDaten() override
    {
        // Keys 5, 6 and 3, 4 are given so that the catch rows below can name them. The two catches
        // become FangNr 8 and 9.
        db().Execute("INSERT INTO Fisch (FNr, FName) VALUES (5, 'Hecht '), (6, 'zander')");
        db().Execute("INSERT INTO Gewaesser (GNr, GName) VALUES (3, 'Altarm '), (4, 'BAGGERSEE')");
        db().Execute("INSERT INTO Fang (FangJahr, FangMonat, FischNr, GNr, Notiz, Anzahl, Gewicht) VALUES "
                     "(2024, 3, 5, 3, '', 1, 100), (2024, 3, 6, 4, '', 1, 100)");
    }
};

} // namespace

// The species or water picked from its list is searched by its key: each of two names that read
// alike but for a blank, or compare alike but for case, finds its own catches.
TEST_F(AuswertungNamenTest, ASpeciesOrWaterPickedFromItsListFindsItsOwnCatches)
{
    const struct
    {
        QCheckBox *Fangauswertung::*filter;
        QComboBox *Fangauswertung::*liste;
        QString wahl;
        QStringList gefunden;
    } faelle[] = {
        {&Fangauswertung::chkFArt, &Fangauswertung::cboFArt, "Hecht", {"1", "3", "6"}},
        {&Fangauswertung::chkFArt, &Fangauswertung::cboFArt, "Hecht ", {"8"}},
        {&Fangauswertung::chkFArt, &Fangauswertung::cboFArt, "Zander", {"2", "5"}},
        {&Fangauswertung::chkFArt, &Fangauswertung::cboFArt, "zander", {"9"}},
        {&Fangauswertung::chkGName, &Fangauswertung::cboGName, "Altarm", {"2", "3", "7"}},
        {&Fangauswertung::chkGName, &Fangauswertung::cboGName, "Altarm ", {"8"}},
        {&Fangauswertung::chkGName, &Fangauswertung::cboGName, "Baggersee", {"1", "4", "5", "6"}},
        {&Fangauswertung::chkGName, &Fangauswertung::cboGName, "BAGGERSEE", {"9"}},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(("\"" + f.wahl + "\"").toStdString());
        klicke(w->Toolbar1, "tbAnzLoeschen");
        boxes.clear();
        tick(w->*f.filter);
        QComboBox *liste = w->*f.liste;
        // The exact, case-sensitive match picks "Hecht " rather than "Hecht" and "zander" rather
        // than "Zander", so each of the alike names is chosen as itself.
        const int i = liste->findText(f.wahl, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(i, 0);
        liste->setCurrentIndex(i);
        suche();
        EXPECT_EQ(boxes.count(), 0u) << apptest::texte(boxes);
        // Each choice finds only its own catches. For example, "Hecht " gives catch 8 alone, and
        // "Hecht" gives 1, 3 and 6 without 8.
        EXPECT_EQ(nummern(), f.gefunden);
        tick(w->*f.filter);
    }
}
