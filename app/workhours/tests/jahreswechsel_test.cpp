// The yearly roll-over with the real carry-over and fee reset: every question is asked before the
// write, and no box of the roll-over waits while its transaction holds the database, so another
// program can write whenever a box is up.
#include "contacts/modKontakt.h"
#include "core/modGVar.h"
#include "core/modStart.h"
#include "core/plugins.h"
#include "core/testing/program_fixture.h"
#include "workhours/modArbeit.h"

#include "common/vberror.h"
#include "dao/dao.h"
#include "dao/oledate.h"
#include "forms/services.h"

#include <QDate>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Passes every box on, and tries first whether a second connection can write the database.
struct Schreibprobe : forms::MsgBoxService
{
    // Path of the database file that the second connection opens; SetUp fills it from dbPfad().
    QString datei;
    // The service that was installed before this one. show forwards every box to it, so the
    // answers queued in boxes still decide each dialog; it must be set before the first box.
    forms::MsgBoxService *weiter = nullptr;
    // Each entry holds the first 40 characters of the box text and the VB error number in
    // parentheses.
    QStringList gesperrt; // the boxes during which it could not
    int show(const QString &text, int flags, const QString &title) override
    {
        try {
            // A separate connection runs a no-op write on System. If the roll-over's transaction
            // still holds the database while the box is up, this write throws vb::Error instead of
            // succeeding.
            dao::Database zweite = dao::DBEngine::Workspaces(0).OpenDatabase(datei, false, false, modStart::Verbindung);
            zweite.Execute("UPDATE System SET Tel = Tel");
            zweite.Close();
        } catch (const vb::Error &e) {
            gesperrt << text.left(40) + QStringLiteral(" (") + QString::number(e.number()) + QStringLiteral(")");
        }
        // The probe runs before the box is passed on, so it sees the lock state at the moment the
        // box would wait for the user.
        return weiter->show(text, flags, title);
    }
};

class Jahreswechsel : public apptest::ProgramTest
{
protected:
    Jahreswechsel() : ProgramTest(Datenbank::Geoeffnet) {}
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        // Wires the roll-over steps of the workhours and contacts modules into the entry points
        // that KontrolliereSystemJahr calls. This makes the real carry-over and fee reset run.
        auto &w = core::einstiege().jahreswechsel;
        w.UebertragGebucht = modArbeit::UebertragGebucht;
        w.UebernehmeStunden = modArbeit::UebernehmeStunden;
        w.Ueberpruefe_auf_Uebertrag = modArbeit::Ueberpruefe_auf_Uebertrag;
        w.ReinitialisiereJB = modKontakt::ReinitialisiereJB;
        // Baseline data: system year 2024 and required hours 10. Two members are neither exempt
        // nor paid-up-reset, and member 1 has one 2023 booking of 12 hours.
        gv().intJahr = 2024;
        gv().dbDaten.Execute("UPDATE System SET PflichtStd = 10");
        gv().dbDaten.Execute("INSERT INTO Kontakt (KNr, KategoNr) VALUES (1, 1), (2, 1)");
        gv().dbDaten.Execute("INSERT INTO Mitglied (KNr, Befreit, Bezahlt) VALUES (1, 0, 1), (2, 0, 1)");
        gv().dbDaten.Execute("INSERT INTO Arbeit (KNr, Jahr, Datum, ArbStd, Notiz) VALUES (1, 2023, 45000, 12, '')");
        probe.datei = dbPfad();
        // setMsgBoxService returns the previous service; keeping it in weiter lets the probe
        // forward to it and lets TearDown put it back.
        probe.weiter = forms::setMsgBoxService(&probe);
    }
    void TearDown() override
    {
        // Restored before the base TearDown, so no later box reaches a probe that belongs to a
        // destroyed fixture.
        forms::setMsgBoxService(probe.weiter);
        ProgramTest::TearDown();
    }
    long fjahr() { return long(zahl("SELECT FJahr FROM System")); }

    Schreibprobe probe;
};

// The expected box texts are compared verbatim. Fehler is only a prefix, because error boxes
// continue with the module name.
const QString Q2 = "ACHTUNG: Mehrleistungen der Arb.-Std ins neue Fangjahr übernehmen !";
const QString JB = "ACHTUNG: Jahresbeitragsflags der Mitglieder werden auf - nicht bezahlt - gesetzt !";
const QString Erfolg = "Mehrleistungen u. Minderleistungen der Arbeitsstunden ins neue Fangjahr erfolgreich beendet !";
const QString Verhindert = "Mehrleistungs - Übernahme durch User verhindert !";
const QString KeineMitglieder = "Keine nicht befreiten Mitglieder vorhanden, daher wird der Vorgang abgebrochen";
const QString Zurueck =
    "ACHTUNG: Mehrleistung der Arb.Std. ins neue Jahr kann nicht übernommen werden, da akt. Jahr\n\r"
    " kleiner ist als altes Fangjahr. Bitte überprüfen Sie ihre Systemzeit !";
const QString Mehrere = "ACHTUNG: Mehrere Übertragseintäge für das Datum 01.01.2026 gefunden !\n\r"
                        "Sie werden alle gelöscht, die übrigen Arb.-Einträge dieses Datums bleiben erhalten !";
const QString Fehler = "Unvorhergesehener Fehler in Modul: ";
const QString SchonUebertragen = "ACHTUNG: Die Mehr- u. Minderleistungen der Arb.-Std. sind bereits ins Fangjahr "
                                 "2026 übernommen !\n\r"
                                 "Sie werden nicht erneut gebucht, die Jahresbeitragsflags der Mitglieder bleiben "
                                 "unverändert !";

} // namespace

TEST_F(Jahreswechsel, NoBoxWaitsWhileTheRollOverHoldsTheDatabase)
{
    // The carry-over rows in the set-back case are dated 1.1.2026, stored as an OLE date.
    const double neujahr2026 = dao::ToOleDate(QDate(2026, 1, 1));
    // Each path gives the stored catch year before the start, extra setup, the queued answers, the
    // expected return value, the catch year afterwards and the box texts.
    const struct
    {
        const char *name;
        long gespeichert;
        std::function<void()> vorbereitung;
        std::vector<int> antworten;
        bool ergebnis;
        long danach;
        QStringList texte; // after the first question; an error box by its beginning
    } wege[] = {
        {"mit Übernahme", 2023, [] {}, {forms::vbYes, forms::vbYes}, true, 2024, {Q2, Erfolg, JB}},
        {"ohne Übernahme", 2023, [] {}, {forms::vbYes, forms::vbNo}, true, 2024, {Q2, Verhindert, JB}},
        {"keine Mitglieder",
         2023,
         [] { gv().dbDaten.Execute("UPDATE Mitglied SET Befreit = 1"); },
         {forms::vbYes, forms::vbYes},
         true,
         2024,
         {Q2, KeineMitglieder, JB}},
        {"Jahr zurück mit zwei Übertragseinträgen",
         2026,
         [&] {
             // Stored year 2026 against system year 2024 turns the year back. Two carry-over rows
             // on 1.1.2026 raise the Mehrere box, and the Teichpflege row on that same date must
             // survive, as checked after the call.
             gv().dbDaten.Execute("INSERT INTO Arbeit (KNr, Jahr, Datum, ArbStd, Notiz) VALUES "
                                  "(1, 2026, ?, 2, 'Mehrleistungsübertrag aus Arbeitsjahr 2025'), "
                                  "(2, 2026, ?, -1, 'Minderleistungsübertrag aus Arbeitsjahr 2025'), "
                                  "(1, 2026, ?, 3, 'Teichpflege')",
                                  {neujahr2026, neujahr2026, neujahr2026});
         },
         {forms::vbYes},
         true,
         2024,
         {Zurueck, Mehrere}},
        {"Übernahme scheitert",
         2023,
         [] {
             // The trigger aborts the insert for member 2, so the carry-over fails partway. The
             // start then returns false, FJahr stays 2023, and two error boxes come before the
             // final notice.
             gv().dbDaten.Execute("CREATE TRIGGER stoerung BEFORE INSERT ON Arbeit WHEN NEW.KNr = 2 "
                                  "BEGIN SELECT RAISE(ABORT, 'Schreibfehler'); END");
         },
         {forms::vbYes, forms::vbYes},
         false,
         2023,
         {Q2, Fehler, Fehler,
          "ACHTUNG: Der Wechsel in das Fangjahr 2024 konnte nicht gespeichert werden, das Fangjahr bleibt 2023 "
          "!\n\rTorvana beendet sich jetzt !"}},
    };
    // Each path first restores the shared state: it drops the trigger, removes every booking not
    // in 2023, resets the member flags and sets the stored year. Without this, one path's
    // leftovers would change the next.
    for (const auto &weg : wege) {
        SCOPED_TRACE(weg.name);
        gv().dbDaten.Execute("DROP TRIGGER IF EXISTS stoerung");
        gv().dbDaten.Execute("DELETE FROM Arbeit WHERE Jahr <> 2023");
        gv().dbDaten.Execute("UPDATE Mitglied SET Befreit = 0, Bezahlt = 1");
        gv().dbDaten.Execute("UPDATE System SET FJahr = ?", {qlonglong(weg.gespeichert)});
        weg.vorbereitung();
        boxes.clear();
        probe.gesperrt.clear();
        // Answers are consumed in order. A zero pendingAnswers afterwards shows that every queued
        // answer was used by a box.
        for (int a : weg.antworten)
            boxes.answer(a);

        // Counted before the call, so the later check proves the roll-over deleted only carry-over
        // rows and no genuine booking.
        const long long echte = zahl("SELECT COUNT(*) FROM Arbeit WHERE Notiz = 'Teichpflege'");
        EXPECT_EQ(modStart::KontrolliereSystemJahr(), weg.ergebnis) << apptest::texte(boxes);
        EXPECT_EQ(zahl("SELECT COUNT(*) FROM Arbeit WHERE Notiz = 'Teichpflege'"), echte); // a genuine booking stays
        EXPECT_EQ(fjahr(), weg.danach);
        EXPECT_EQ(boxes.pendingAnswers(), 0u);
        // An empty list means the second connection could write at every box, so no box appeared
        // while the database was held.
        EXPECT_TRUE(probe.gesperrt.isEmpty()) << probe.gesperrt.join(" | ").toStdString();
        QStringList texte;
        // Starts at 1 to skip the first question. Error boxes are reduced to the Fehler prefix so
        // that the varying module text does not affect the comparison.
        for (std::size_t i = 1; i < boxes.count(); ++i) {
            const QString &t = boxes.boxes()[i].text;
            texte << (t.startsWith(Fehler) ? Fehler : t);
        }
        EXPECT_EQ(texte.join(" | ").toStdString(), weg.texte.join(" | ").toStdString());
    }
}

// The catch year set back by hand (to enter late catches) brings the roll-over into the same
// year again at the next start: the carry-over stands once, and the fees paid since stay paid.
TEST_F(Jahreswechsel, ASecondRollOverIntoTheSameYearBooksNoCarryOverAgainAndKeepsThePaidFlags)
{
    const struct
    {
        const char *name;
        long zurueckgestellt; // the catch year the officer sets after the first roll-over
    } faelle[] = {
        {"auf das Vorjahr", 2025},
        {"zwei Jahre zurück", 2024},
    };
    // Lists every booking dated 1.1.2026 as KNr/Jahr/ArbStd/Notiz, ordered by member and booking
    // number, with hours to two decimals.
    const auto uebertraege = [] {
        QStringList z;
        dao::Recordset rs = gv().dbDaten.OpenRecordset(
            "SELECT KNr, Jahr, ArbStd, Notiz FROM Arbeit WHERE Datum = ? ORDER BY KNr, ArbNr", dao::dbOpenDynaset,
            {dao::ToOleDate(QDate(2026, 1, 1))});
        for (; !rs.Eof(); rs.MoveNext())
            z << QStringLiteral("%1/%2/%3/%4")
                     .arg(rs(0).Value().toLongLong())
                     .arg(rs(1).Value().toLongLong())
                     .arg(rs(2).Value().toDouble(), 0, 'f', 2)
                     .arg(rs(3).Value().toString());
        return z;
    };
    // Worked numbers with required hours 10: member 1 did 4, giving 4 − 10 = −6.00; member 2 did
    // 12.5, giving 12.5 − 10 = +2.50.
    const QStringList einmal = {"1/2026/-6.00/Minderleistungsübertrag aus Arbeitsjahr 2025",
                                "2/2026/2.50/Mehrleistungsübertrag aus Arbeitsjahr 2025"};
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Required hours 10; in 2025 the first member did 4 hours, the second 12,5.
        gv().dbDaten.Execute("DELETE FROM Arbeit");
        gv().dbDaten.Execute("INSERT INTO Arbeit (KNr, Jahr, Datum, ArbStd, Notiz) VALUES "
                             "(1, 2025, ?, 4, 'Steg'), (2, 2025, ?, 12.5, 'Uferpflege')",
                             {dao::ToOleDate(QDate(2025, 5, 3)), dao::ToOleDate(QDate(2025, 6, 7))});
        gv().dbDaten.Execute("UPDATE Mitglied SET Befreit = 0, Bezahlt = 1");
        gv().dbDaten.Execute("UPDATE System SET FJahr = 2025");
        // Stored year 2025 against system year 2026 makes this start a roll-over.
        gv().intJahr = 2026;

        // The first start in 2026: carried over, fees reset.
        boxes.clear();
        boxes.answer(forms::vbYes);
        boxes.answer(forms::vbYes);
        // The first start books the carry-over and resets every Bezahlt flag. Four boxes appear:
        // the first notice, then Q2, Erfolg and JB.
        ASSERT_TRUE(modStart::KontrolliereSystemJahr()) << apptest::texte(boxes);
        ASSERT_EQ(uebertraege(), einmal);
        ASSERT_EQ(zahl("SELECT COUNT(*) FROM Mitglied WHERE Bezahlt = 1"), 0);
        ASSERT_EQ(boxes.count(), 4u) << apptest::texte(boxes);
        EXPECT_EQ(QStringList({boxes.boxes()[1].text, boxes.boxes()[2].text, boxes.boxes()[3].text}),
                  QStringList({Q2, Erfolg, JB}));

        // The fees of 2026 are paid, the year is set back, and the program is started again.
        gv().dbDaten.Execute("UPDATE Mitglied SET Bezahlt = 1");
        // Setting the year back to 2025 or 2024 makes the next start roll over into 2026 again.
        // Only one answer is queued, since only the opening question should be asked.
        gv().dbDaten.Execute("UPDATE System SET FJahr = ?", {qlonglong(fall.zurueckgestellt)});
        boxes.clear();
        boxes.answer(forms::vbYes);
        EXPECT_TRUE(modStart::KontrolliereSystemJahr()) << apptest::texte(boxes);

        // Identical rows show that the second roll-over booked no carry-over a second time.
        EXPECT_EQ(uebertraege(), einmal);
        // Both members paid after the reset, and the second roll-over leaves their flags
        // untouched.
        EXPECT_EQ(zahl("SELECT COUNT(*) FROM Mitglied WHERE Bezahlt = 1"), 2);
        EXPECT_EQ(fjahr(), 2026);
        EXPECT_EQ(boxes.pendingAnswers(), 0u);
        // Exactly two boxes: the year-change notice and the information that the carry-over is
        // already booked.
        ASSERT_EQ(boxes.count(), 2u) << apptest::texte(boxes);
        EXPECT_TRUE(boxes.boxes()[0].text.startsWith("WICHTIG: Akt. Systemjahr hat sich geändert !"));
        EXPECT_EQ(boxes.last().text.toStdString(), SchonUebertragen.toStdString());
        EXPECT_EQ(boxes.last().title, QString("Torvana [Arbeitscontrolling]"));
        EXPECT_EQ(boxes.last().flags, forms::vbOKOnly + forms::vbInformation);
        EXPECT_TRUE(probe.gesperrt.isEmpty()) << probe.gesperrt.join(" | ").toStdString();
    }
}
