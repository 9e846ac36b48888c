// A read that fails when the catch log is shown, as the user meets it: logged in through the login
// window, the areas chosen in the navigation bar of the main window, the main window closed.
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

// The catches of this year, in January to March (the month the catch log lists first, June, has
// none); one leaf page of the index by year and month damaged, the table itself readable. The
// year's count reads that index and fails; the month's list does not meet the page.
class FangbuchBeschaedigt : public apptest::MainTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_navrail->registriert()) << "navigation bar library not registered";
        MainTest::SetUp();
        if (HasFatalFailure())
            return;
        const int jahr = testsupport::Heute.year();
        sql("UPDATE System SET FJahr = ?", {jahr});
        sql("INSERT INTO Fisch (FName) VALUES ('Hecht')");
        sql("INSERT INTO Gewaesser (GName) VALUES ('Baggersee')");
        sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "INSERT INTO Fang (FangJahr, FangMonat, FischNr, GNr, Notiz, Anzahl, Gewicht) "
            "SELECT ?, 1 + i % 3, 1, 1, '', 1, 100 FROM n",
            {jahr});
        ASSERT_GT(daotest::beschaedigeBlattseite(dbPfad(), modStart::Verbindung, QStringLiteral("Fang_JahrMonat")), 0);
        modMain::RegistriereKern();
        fishery::RegistriereFangbuch();
        fishery::RegistriereFangauswertung();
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

} // namespace
