// A read that fails when the catch log is shown, as the user meets it: logged in through the login
// window, the areas chosen in the navigation bar of the main window, the main window closed; and
// what the catch log shows of a month or a year's count whose read failed.
#include "fishery/Fangauswertung.h"
#include "fishery/Fangbuch.h"

#include "core/Main.h"
#include "core/modMain.h"
#include "core/modStart.h"
#include "core/navigation.h"
#include "core/testing/program_fixture.h"

#include "dao/testing/damaged_page.h"
#include "testsupport/today.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// The navigation bar's library, registered once for the whole run.
apptest::Steuerelemente *g_navrail = apptest::RegistriereSteuerelemente({TORVANA_NAVRAIL_LIBRARY});

const QString Fehlertitel = QStringLiteral("Runtime - Error: 3343");
const QString Zaehlfehler =
    QStringLiteral("Unvorhergesehener Fehler in Modul: modFangbuch / Routine: Ermittle_DSAnzahl !"
                   "\n\rBeschreibung: Unerkanntes Datenbankformat.");

// A message box runs the event loop while it is up; in it the navigation bar may display its
// current item anew (it does so once after its first paint), hiding and showing the window in
// its pane. This one does that at each box, then hands the box on to the scripted ones; at most
// a few boxes deep, so that a loop fails the test instead of running without end.
class BoxMitNeuanzeige : public forms::MsgBoxService
{
public:
    BoxMitNeuanzeige() : weiter_(forms::setMsgBoxService(this)) {}
    ~BoxMitNeuanzeige() override { forms::setMsgBoxService(weiter_); }
    BoxMitNeuanzeige(const BoxMitNeuanzeige &) = delete;
    BoxMitNeuanzeige &operator=(const BoxMitNeuanzeige &) = delete;

    int show(const QString &text, int flags, const QString &title) override
    {
        if (tiefe_ < 5) {
            ++tiefe_;
            if (const com::ComPtr<ILzNavrailItem> item = gv().objAktItem)
                item->Display();
            --tiefe_;
        }
        return weiter_->show(text, flags, title);
    }

private:
    forms::MsgBoxService *weiter_;
    int tiefe_ = 0;
};

// The whole program with the catch log and the evaluation, in this year, with one species
// ('Hecht', 1) and one water ('Baggersee', 1); the catches are the fixture's own.
class FangbuchGrosseJahre : public apptest::MainTest
{
protected:
    int diesesJahr = 0;

    void SetUp() override
    {
        ASSERT_TRUE(g_navrail->registriert()) << "navigation bar library not registered";
        MainTest::SetUp();
        if (HasFatalFailure())
            return;
        diesesJahr = testsupport::Heute.year();
        sql("UPDATE System SET FJahr = ?", {diesesJahr});
        sql("INSERT INTO Fisch (FName) VALUES ('Hecht')");
        sql("INSERT INTO Gewaesser (GName) VALUES ('Baggersee')");
        ASSERT_NO_FATAL_FAILURE(legeFaengeAn());
        modMain::RegistriereKern();
        fishery::RegistriereFangbuch();
        fishery::RegistriereFangauswertung();
    }
    virtual void legeFaengeAn() = 0;
    void beschaedige(const char *seite)
    {
        ASSERT_GT(daotest::beschaedigeBlattseite(dbPfad(), modStart::Verbindung, QLatin1String(seite)), 0);
    }
};

// The catches of this year, in January to March (the month the catch log lists first, June, has
// none); one leaf page of the index by year and month damaged, the table itself readable. The
// year's count reads that index and fails; the month's list does not meet the page.
class FangbuchBeschaedigt : public FangbuchGrosseJahre
{
protected:
    void legeFaengeAn() override
    {
        sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "INSERT INTO Fang (FangJahr, FangMonat, FischNr, GNr, Notiz, Anzahl, Gewicht) "
            "SELECT ?, 1 + i % 3, 1, 1, '', 1, 100 FROM n",
            {diesesJahr});
        beschaedige("Fang_JahrMonat");
    }
};

// The count fails at the login, which shows the catch log first: one box, also while the bar
// displays the window anew under it. The program stays usable: another area opens without a
// box; the catch log chosen again reads anew and says so once more, once. Closing the main
// window ends the program.
TEST_F(FangbuchBeschaedigt, AFailedCountShowsItsBoxOnceAndTheProgramGoesOn)
{
    BoxMitNeuanzeige neuanzeige;
    meldeAn(QStringLiteral("Verwalter"), QStringLiteral("angeln"), QSize(1200, 900), QString());
    QApplication::processEvents();
    Fangbuch *f = forms::loadedForm<Fangbuch>();
    ASSERT_TRUE(f && f->isVisible());
    ASSERT_EQ(boxes.count(), 1u) << apptest::texte(boxes);
    EXPECT_EQ(boxes.last().title, Fehlertitel);
    EXPECT_EQ(boxes.last().text, Zaehlfehler);
    EXPECT_EQ(f->tblFList->rowCount(), 0);

    boxes.clear();
    apptest::klickeItem(navigation::Fangauswertung.key);
    QApplication::processEvents();
    EXPECT_EQ(boxes.count(), 0u) << apptest::texte(boxes);
    ASSERT_TRUE(forms::loadedForm<Fangauswertung>() && forms::loadedForm<Fangauswertung>()->isVisible());
    EXPECT_FALSE(f->isVisible());

    apptest::klickeItem(navigation::Fangbuch.key);
    QApplication::processEvents();
    ASSERT_EQ(boxes.count(), 1u) << apptest::texte(boxes);
    EXPECT_EQ(boxes.last().text, Zaehlfehler);
    EXPECT_TRUE(f->isVisible());

    boxes.clear();
    forms::form<Main>().close();
    QApplication::processEvents();
    EXPECT_FALSE(forms::isLoaded<Main>());
    EXPECT_FALSE(forms::isLoaded<Fangbuch>());
    EXPECT_FALSE(gv().dbDaten.IsOpen());
    EXPECT_EQ(boxes.count(), 0u) << apptest::texte(boxes);
}

// The box of a read that failed in routine routine of module modul.
QString lesefehler(const char *modul, const char *routine)
{
    return QStringLiteral("Unvorhergesehener Fehler in Modul: %1 / Routine: %2 !"
                          "\n\rBeschreibung: Unerkanntes Datenbankformat.")
        .arg(QLatin1String(modul), QLatin1String(routine));
}

// The user's choice of the entry text in a box of the catch log.
void waehle(QComboBox *cbo, const QString &text)
{
    const int i = cbo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    cbo->setCurrentIndex(i);
    emit cbo->activated(i);
}

// Two catches of last June, and 1,000 each of this year's May, June and July, stored month by
// month. One leaf page in the middle of table Fang or of its index by year and month is damaged
// by the test: the read of this June, the month the catch log lists first, meets it either way;
// those of this May and of last June do not. The year's count reads the index alone.
class FangbuchLesefehler : public FangbuchGrosseJahre
{
protected:
    void legeFaengeAn() override
    {
        sql("INSERT INTO Fang (FangJahr, FangMonat, FischNr, GNr, Notiz, Anzahl, Gewicht) "
            "VALUES (?, 6, 1, 1, '', 1, 100), (?, 6, 1, 1, '', 1, 100)",
            {diesesJahr - 1, diesesJahr - 1});
        sql("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
            "INSERT INTO Fang (FangJahr, FangMonat, FischNr, GNr, Notiz, Anzahl, Gewicht) "
            "SELECT ?, 5 + i / 1000, 1, 1, '', 1, 100 FROM n",
            {diesesJahr});
    }
    static QStringList zahlen(const Fangbuch &f) { return {f.lblAnzahl->text(), f.lblGesAnz->text()}; }
};

// The rows read of a month before its read failed are not its count, nor is a count that failed
// 0: "Einträge i. Tabelle" and "Anzahl [gesamt]" say "unvollständig", whole at each size of the
// main window, until a month (a year) is read whole. The catch log makes no print-out or file.
TEST_F(FangbuchLesefehler, AMonthOrYearCountThatFailedToReadShowsNoFigure)
{
    const QString monatFehlt = lesefehler("modStart", "loadTblFList");
    const QString jahrFehlt = lesefehler("modFangbuch", "Ermittle_DSAnzahl");
    const struct
    {
        const char *seite;
        QStringList anmeldung; // the boxes of the login (the count is read as the window loads)
        const char *gesamt;    // "Anzahl [gesamt]" of this year
    } faelle[] = {
        {"Fang", {monatFehlt}, "3000"},
        {"Fang_JahrMonat", {jahrFehlt, monatFehlt}, "unvollständig"},
    };
    const QString jahr = QString::number(testsupport::Heute.year());
    const QString vorjahr = QString::number(testsupport::Heute.year() - 1);
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.seite);
        beschaedige(fall.seite);
        meldeAn(QStringLiteral("Verwalter"), QStringLiteral("angeln"), apptest::Hauptfenstergroessen[0], QString());
        QApplication::processEvents();
        Fangbuch *f = forms::loadedForm<Fangbuch>();
        ASSERT_TRUE(f && f->isVisible());
        QStringList texte;
        for (std::size_t i = 0; i < boxes.count(); ++i)
            texte << boxes.boxes()[i].text;
        EXPECT_EQ(texte, fall.anmeldung);
        // Rows of June were read before the failure.
        EXPECT_GT(f->tblFList->rowCount(), 0);
        EXPECT_LT(f->tblFList->rowCount(), 1000);
        EXPECT_EQ(zahlen(*f), QStringList({"unvollständig", fall.gesamt}));
        for (const QSize &groesse : apptest::Hauptfenstergroessen) {
            apptest::setzeHauptfenstergroesse(groesse);
            EXPECT_EQ(apptest::verdeckt(*f), std::vector<std::string>{}) << "the word shows whole";
        }

        // May, read whole, has its count; June, chosen again, fails again.
        boxes.clear();
        waehle(f->cboSelMonat, QStringLiteral("Mai"));
        EXPECT_EQ(boxes.count(), 0u) << apptest::texte(boxes);
        EXPECT_EQ(zahlen(*f), QStringList({"1000", fall.gesamt}));
        waehle(f->cboSelMonat, QStringLiteral("Juni"));
        ASSERT_EQ(boxes.count(), 1u) << apptest::texte(boxes);
        EXPECT_EQ(boxes.last().text, monatFehlt);
        EXPECT_GT(f->tblFList->rowCount(), 0);
        EXPECT_EQ(zahlen(*f), QStringList({"unvollständig", fall.gesamt}));

        // Last year, read whole, has both figures; this year, chosen again, fails again.
        boxes.clear();
        waehle(f->cboFJahr, vorjahr);
        EXPECT_EQ(boxes.count(), 0u) << apptest::texte(boxes);
        EXPECT_EQ(zahlen(*f), QStringList({"2", "2"}));
        waehle(f->cboFJahr, jahr);
        EXPECT_EQ(boxes.count(), fall.anmeldung.size()) << apptest::texte(boxes);
        for (const QString &text : fall.anmeldung)
            EXPECT_EQ(boxes.count(text), 1u) << text.toStdString();
        boxes.clear();
        EXPECT_EQ(zahlen(*f), QStringList({"unvollständig", fall.gesamt}));

        TearDown();
        SetUp();
        if (HasFatalFailure())
            return;
    }
}

} // namespace
