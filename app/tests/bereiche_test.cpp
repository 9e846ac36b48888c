// The program's wiring of its areas into the core: every plug-in point is filled, so no step of
// the start-up, the commands or the yearly roll-over is skipped for want of its area.
#include "bereiche.h"

#include "core/navigation.h"
#include "core/plugins.h"

#include <gtest/gtest.h>

#include <functional>
#include <span>

namespace {

// Each test reads core::einstiege() as RegistriereBereiche leaves it. core::LeereEinstiege runs
// before that registration and again in TearDown, so the tests share nothing through the table.
class Bereiche : public ::testing::Test
{
protected:
    void SetUp() override
    {
        core::LeereEinstiege();
        RegistriereBereiche();
    }
    void TearDown() override { core::LeereEinstiege(); }
};

// Templated on the signature F so that one helper serves entries of every signature. An empty
// std::function converts to false, so an unset slot becomes a failure reading "empty". The caller
// pairs that failure with the slot's name.
template <class F>
::testing::AssertionResult gefuellt(const std::function<F> &eintrag)
{
    return eintrag ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "empty";
}

} // namespace

// Besides checking that each slot is set, this test fails the build when core/plugins.h gains an
// entry that is not listed below.
TEST_F(Bereiche, TheProgramFillsEveryPlugInPoint)
{
    // The entries are read once, while the arrays below are built, after SetUp has registered the
    // areas.
    const core::Einstiege &e = core::einstiege();
    struct Eintrag
    {
        const char *name;
        ::testing::AssertionResult gefuellt;
    };
    // One list per struct of entries; each list's length is held to its struct's size below, so
    // an entry added to core/plugins.h fails the build until it is listed here.
    const Eintrag bereiche[] = {
        {"bereiche.LeereMitglAuswahl", gefuellt(e.bereiche.LeereMitglAuswahl)},
        {"bereiche.tblMList", gefuellt(e.bereiche.tblMList)},
        {"bereiche.LeereFangFelder", gefuellt(e.bereiche.LeereFangFelder)},
        {"bereiche.loadFang", gefuellt(e.bereiche.loadFang)},
        {"bereiche.tblFAusw", gefuellt(e.bereiche.tblFAusw)},
        {"bereiche.FangbuchZugriff_Erlaubt", gefuellt(e.bereiche.FangbuchZugriff_Erlaubt)},
        {"bereiche.SetzeKontaktToolbar", gefuellt(e.bereiche.SetzeKontaktToolbar)},
        {"bereiche.loadKontakt", gefuellt(e.bereiche.loadKontakt)},
        {"bereiche.KontaktZugriff_Erlaubt", gefuellt(e.bereiche.KontaktZugriff_Erlaubt)},
        {"bereiche.UebernimmMitglied", gefuellt(e.bereiche.UebernimmMitglied)},
        {"bereiche.ArbeitsZugriff_Erlaubt", gefuellt(e.bereiche.ArbeitsZugriff_Erlaubt)},
        {"bereiche.UebernehmeKontakt", gefuellt(e.bereiche.UebernehmeKontakt)},
        {"bereiche.KomprimiereDatenbank", gefuellt(e.bereiche.KomprimiereDatenbank)},
    };
    // The same pattern applies to each group: one Eintrag per member of the matching core struct,
    // in any order.
    const Eintrag kontaktwerkzeuge[] = {
        {"kontaktwerkzeuge.LeereSuchKont", gefuellt(e.kontaktwerkzeuge.LeereSuchKont)},
        {"kontaktwerkzeuge.ZeigeSuchKont", gefuellt(e.kontaktwerkzeuge.ZeigeSuchKont)},
        {"kontaktwerkzeuge.EntladeSuchKont", gefuellt(e.kontaktwerkzeuge.EntladeSuchKont)},
        {"kontaktwerkzeuge.ErzeugeSeriDatei", gefuellt(e.kontaktwerkzeuge.ErzeugeSeriDatei)},
    };
    const Eintrag startschritte[] = {
        {"startschritte.loadButtnBar", gefuellt(e.startschritte.loadButtnBar)},
        {"startschritte.zeigeLogin", gefuellt(e.startschritte.zeigeLogin)},
        {"startschritte.RepariereDatenbank", gefuellt(e.startschritte.RepariereDatenbank)},
    };
    const Eintrag ladeschritte[] = {
        {"ladeschritte.loadTblBenutzer", gefuellt(e.ladeschritte.loadTblBenutzer)},
        {"ladeschritte.loadTblZugriff", gefuellt(e.ladeschritte.loadTblZugriff)},
        {"ladeschritte.InitialisiereKontaktUebers", gefuellt(e.ladeschritte.InitialisiereKontaktUebers)},
    };
    const Eintrag jahreswechsel[] = {
        {"jahreswechsel.UebertragGebucht", gefuellt(e.jahreswechsel.UebertragGebucht)},
        {"jahreswechsel.UebernehmeStunden", gefuellt(e.jahreswechsel.UebernehmeStunden)},
        {"jahreswechsel.Ueberpruefe_auf_Uebertrag", gefuellt(e.jahreswechsel.Ueberpruefe_auf_Uebertrag)},
        {"jahreswechsel.ReinitialisiereJB", gefuellt(e.jahreswechsel.ReinitialisiereJB)},
    };
    const Eintrag besatzListe[] = {
        {"besatzListe.tblBList", gefuellt(e.besatzListe.tblBList)},
        {"besatzListe.geladen", gefuellt(e.besatzListe.geladen)},
    };
    // The entries of Einstiege itself besides its structs and the window table.
    const Eintrag einstiege[] = {
        {"fangListe", gefuellt(e.fangListe)},
        {"fangListeGeladen", gefuellt(e.fangListeGeladen)},
        {"kategoListe", gefuellt(e.kategoListe)},
    };
    // Every entry is a std::function, and every std::function has one size whatever it calls.
    constexpr std::size_t f = sizeof(std::function<void()>);
    // The counting below only holds if each entry type has the size of std::function<void()>. This
    // pins that for the two other signatures in use.
    static_assert(sizeof(std::function<bool(long &)>) == f && sizeof(core::GridZugriff) == f);
    // Worked example: thirteen entries are listed, so core::Bereiche must be 13 * f bytes. A
    // fourteenth member makes it 14 * f, and the build stops until its line is added.
    static_assert(sizeof(core::Bereiche) == (sizeof(bereiche) / sizeof(Eintrag)) * f);
    static_assert(sizeof(core::Kontaktwerkzeuge) == (sizeof(kontaktwerkzeuge) / sizeof(Eintrag)) * f);
    static_assert(sizeof(core::Startschritte) == (sizeof(startschritte) / sizeof(Eintrag)) * f);
    static_assert(sizeof(core::Ladeschritte) == (sizeof(ladeschritte) / sizeof(Eintrag)) * f);
    static_assert(sizeof(core::Jahreswechsel) == (sizeof(jahreswechsel) / sizeof(Eintrag)) * f);
    static_assert(sizeof(core::BesatzListe) == (sizeof(besatzListe) / sizeof(Eintrag)) * f);
    // The whole table must be the window table, geladen, the six structs and the three loose
    // entries (3 * f). A new member at any level breaks this sum.
    static_assert(sizeof(core::Einstiege) == sizeof(e.fenster) + sizeof(e.geladen) + sizeof(core::Bereiche) +
                                                 sizeof(core::Kontaktwerkzeuge) + sizeof(core::Startschritte) +
                                                 sizeof(core::Ladeschritte) + sizeof(core::Jahreswechsel) +
                                                 sizeof(core::BesatzListe) + (sizeof(einstiege) / sizeof(Eintrag)) * f);
    // A span lets the arrays of different lengths share one loop. EXPECT_TRUE, not ASSERT, reports
    // every empty slot of every group in a single run.
    const auto pruefe = [](std::span<const Eintrag> liste) {
        for (const Eintrag &eintrag : liste)
            EXPECT_TRUE(eintrag.gefuellt) << eintrag.name;
    };
    pruefe(bereiche);
    pruefe(kontaktwerkzeuge);
    pruefe(startschritte);
    pruefe(ladeschritte);
    pruefe(jahreswechsel);
    pruefe(besatzListe);
    pruefe(einstiege);
}

TEST_F(Bereiche, EveryItemOfTheBarAndEveryNamedWindowHasItsWindow)
{
    // The keys come from each item of the navigation bar, plus the windows that are only opened by
    // name.
    QStringList schluessel;
    for (const navigation::Eintrag *eintrag : navigation::Eintraege)
        schluessel << QString(eintrag->key);
    // The background window "Hinter" that hiding all windows names has no window in this program.
    for (const char *name : {"MitglList", "Katego", "Info"})
        schluessel << QString::fromLatin1(name);
    const auto &fenster = core::einstiege().fenster;
    for (const QString &key : schluessel) {
        SCOPED_TRACE(key.toStdString());
        // The presence check comes first so that a missing key is reported apart from an empty
        // entry. Being an ASSERT, it ends the whole test at the first missing key.
        ASSERT_TRUE(fenster.contains(key));
        // The entry found must itself be set: an empty one converts to false and fails for this
        // key only.
        EXPECT_TRUE(fenster.value(key));
    }
}
