/*
 * Tests the carry-over of members' work-hour balances from one year into the next, its undo, and
 * the year roll-over that runs both. The fixture seeds an opened database with contacts, members
 * and Arbeit rows, and snapshots the rows in `vorher`. Each test calls
 * modArbeit::UebernehmeStunden, modArbeit::Ueberpruefe_auf_Uebertrag or
 * modStart::KontrolliereSystemJahr. It then compares the Arbeit rows and the message boxes
 * recorded in `boxes`. SQL triggers that raise ABORT make writes fail, to show that a failed step
 * leaves nothing behind.
 */
#include "contacts/modKontakt.h"
#include "core/modGVar.h"
#include "core/modStart.h"
#include "core/plugins.h"
#include "core/testing/program_fixture.h"
#include "workhours/modArbeit.h"

#include "dao/dao.h"
#include "dao/oledate.h"
#include "forms/form.h"
#include "forms/services.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One Arbeit row as zeilen() reads it, so whole tables can be compared with EXPECT_EQ.
struct Zeile
{
    qlonglong knr;
    int jahr;
    QDate datum;
    double stunden;
    QString notiz;
    bool operator==(const Zeile &o) const
    {
        // Hours are compared within 1e-9, so a rounded value such as 2.35 read back as a double
        // still equals the expected literal.
        return knr == o.knr && jahr == o.jahr && datum == o.datum && qAbs(stunden - o.stunden) < 1e-9 &&
               notiz == o.notiz;
    }
};
// gtest uses this to print the differing rows when a comparison of row vectors fails.
std::ostream &operator<<(std::ostream &os, const Zeile &z)
{
    return os << z.knr << "/" << z.jahr << "/" << z.datum.toString().toStdString() << "/" << z.stunden << "/"
              << z.notiz.toStdString();
}

class Uebertrag : public apptest::ProgramTest
{
protected:
    Uebertrag() : ProgramTest(Datenbank::Geoeffnet) {}
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        // The program year is 2024 while System.FJahr stays 2023, so the roll-over tests find a
        // year change to perform.
        gv().intJahr = 2024;
        db().Execute("UPDATE System SET FJahr = 2023, PflichtStd = 10");
        db().Execute("INSERT INTO Katego (KategoNr, Kategorie) VALUES (3, 'Lieferanten')");
        // Contact 5 belongs to the new category 3 and has no Mitglied row, so the carry-over never
        // sees it.
        db().Execute("INSERT INTO Kontakt (KNr, KategoNr) VALUES (1, 1), (2, 1), (3, 2), (4, 1), (5, 3)");
        // Member 4 is exempt (Befreit) and member 3 is unpaid, so bezahlt() returns 3 after setup.
        db().Execute("INSERT INTO Mitglied (KNr, Befreit, Bezahlt) VALUES (1, 0, 1), (2, 0, 1), (3, 0, 0), (4, 1, 1)");
        // For 2023, member 1 has 10 + 2.346 = 12.346 hours, member 3 has 10, member 2 has none and
        // exempt member 4 has 1. The 2022 row must not count.
        db().Execute("INSERT INTO Arbeit (KNr, Jahr, Datum, ArbStd, Notiz) VALUES "
                     "(1, 2023, 45000, 10, ''), (1, 2023, 45001, 2.346, ''), (3, 2023, 45002, 10, ''), "
                     "(1, 2022, 44000, 50, ''), (4, 2023, 45003, 1, '')");
        vorher = zeilen();
    }
    dao::Database &db() { return gv().dbDaten; }
    std::vector<Zeile> zeilen()
    {
        std::vector<Zeile> z;
        // Ordered by ArbNr, rows added by a test come after the seeded ones, which the erase in
        // the first test relies on.
        dao::Recordset rs =
            db().OpenRecordset("SELECT KNr, Jahr, Datum, ArbStd, Notiz FROM Arbeit ORDER BY ArbNr", dao::dbOpenDynaset);
        while (!rs.Eof()) {
            z.push_back({rs.Fields(0).Value().toLongLong(), rs.Fields(1).Value().toInt(),
                         dao::OleDateToDate(rs.Fields(2).Value().toDouble()), rs.Fields(3).Value().toDouble(),
                         rs.Fields(4).Value().toString()});
            rs.MoveNext();
        }
        return z;
    }
    int bezahlt()
    {
        dao::Recordset rs =
            db().OpenRecordset("SELECT COUNT(*) AS Expr1000 FROM Mitglied WHERE Bezahlt = 1", dao::dbOpenDynaset);
        return rs.Fields(0).Value().toInt();
    }
    void scheitereBeiKontakt2()
    {
        // Any insert for contact 2 aborts, so a carry-over fails after it has already written
        // member 1's row. The tests use this to check all-or-nothing.
        db().Execute("CREATE TRIGGER stoerung BEFORE INSERT ON Arbeit WHEN NEW.KNr = 2 "
                     "BEGIN SELECT RAISE(ABORT, 'Schreibfehler'); END");
    }

    std::vector<Zeile> vorher;
};

const QString Erfolg = "Mehrleistungen u. Minderleistungen der Arbeitsstunden ins neue Fangjahr erfolgreich beendet !";
const QString Beitraege = "ACHTUNG: Jahresbeitragsflags der Mitglieder werden auf - nicht bezahlt - gesetzt !";
const QString NichtGespeichert = "ACHTUNG: Der Wechsel in das Fangjahr 2024 konnte nicht gespeichert werden, das "
                                 "Fangjahr bleibt 2023 !\n\rTorvana beendet sich jetzt !";
// Carry-over rows are dated 1 January of the new year.
const QDate Neujahr(2024, 1, 1);

} // namespace

TEST_F(Uebertrag, EveryMemberNotExemptGetsOneRowWithTheRoundedBalance)
{
    long alt = 2023;
    EXPECT_TRUE(modArbeit::UebernehmeStunden(alt));
    // With PflichtStd 10: member 1 gets 12.346 - 10 = 2.346, rounded to 2.35. Member 2 gets 0 - 10
    // = -10. Member 3 gets exactly 0, still labelled a shortfall. Exempt member 4 gets no row.
    const std::vector<Zeile> erwartet = {
        {1, 2024, Neujahr, 2.35, "Mehrleistungsübertrag aus Arbeitsjahr 2023"},
        {2, 2024, Neujahr, -10, "Minderleistungsübertrag aus Arbeitsjahr 2023"},
        {3, 2024, Neujahr, 0, "Minderleistungsübertrag aus Arbeitsjahr 2023"},
    };
    std::vector<Zeile> ist = zeilen();
    // Only the rows appended after the seeded ones are compared.
    ist.erase(ist.begin(), ist.begin() + std::ptrdiff_t(vorher.size()));
    EXPECT_EQ(ist, erwartet);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, Erfolg);
    EXPECT_EQ(boxes.last().title, QString("Torvana [Arbeitscontrolling]"));
}

TEST_F(Uebertrag, AFailedRowWritesNothingAndReportsNoSuccess)
{
    scheitereBeiKontakt2();
    long alt = 2023;
    EXPECT_FALSE(modArbeit::UebernehmeStunden(alt));
    // Member 1's row, written before the failing insert, is gone as well.
    EXPECT_EQ(zeilen(), vorher);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(
        boxes.last().text.startsWith("Unvorhergesehener Fehler in Modul: modArbeit / Routine: UebernehmeStunden !"));
}

TEST_F(Uebertrag, WithoutMembersNotExemptNothingIsWritten)
{
    db().Execute("UPDATE Mitglied SET Befreit = 1");
    long alt = 2023;
    EXPECT_TRUE(modArbeit::UebernehmeStunden(alt));
    EXPECT_EQ(zeilen(), vorher);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text,
              QString("Keine nicht befreiten Mitglieder vorhanden, daher wird der Vorgang abgebrochen"));
}

TEST_F(Uebertrag, TheUndoRemovesOnlyTheCarryOverEntriesOfThatDay)
{
    // The undo works on carry-over notes dated 1 January of the year passed to it. 'Teichpflege'
    // on that date is a genuine booking.
    const double neujahr = dao::ToOleDate(QDate(2025, 1, 1));
    db().Execute("INSERT INTO Arbeit (KNr, Jahr, Datum, ArbStd, Notiz) VALUES "
                 "(1, 2025, ?, 3, 'Mehrleistungsübertrag aus Arbeitsjahr 2024'), (2, 2025, ?, 4, 'Teichpflege')",
                 {neujahr, neujahr});
    // After the first undo only the genuine booking remains beyond the seeded rows.
    const std::size_t mitTeichpflege = vorher.size() + 1;
    long jahr = 2025;
    // One carry-over entry: removed without a word, the genuine booking stays.
    EXPECT_TRUE(modArbeit::Ueberpruefe_auf_Uebertrag(jahr));
    EXPECT_EQ(boxes.count(), 0u);
    ASSERT_EQ(zeilen().size(), mitTeichpflege);
    EXPECT_EQ(zeilen().back().notiz, QString("Teichpflege"));

    // Two: announced, both removed.
    db().Execute("INSERT INTO Arbeit (KNr, Jahr, Datum, ArbStd, Notiz) VALUES "
                 "(1, 2025, ?, 3, 'Mehrleistungsübertrag aus Arbeitsjahr 2024'), "
                 "(2, 2025, ?, -1, 'Minderleistungsübertrag aus Arbeitsjahr 2024')",
                 {neujahr, neujahr});
    EXPECT_TRUE(modArbeit::Ueberpruefe_auf_Uebertrag(jahr));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text,
              QString("ACHTUNG: Mehrere Übertragseintäge für das Datum 01.01.2025 gefunden !\n\r"
                      "Sie werden alle gelöscht, die übrigen Arb.-Einträge dieses Datums bleiben erhalten !"));
    EXPECT_EQ(zeilen().size(), mitTeichpflege);

    // None: nothing at all.
    EXPECT_TRUE(modArbeit::Ueberpruefe_auf_Uebertrag(jahr));
    EXPECT_EQ(boxes.count(), 1u);
}

// The carry-over's success message comes only once the roll-over has committed: a later failure
// in the roll-over (here the fee reset) undoes the entries and shows no success.
TEST_F(Uebertrag, TheSuccessMessageFollowsTheCommitOfTheRollOver)
{
    // Wires the year-change entry points to the real implementations, so KontrolliereSystemJahr
    // runs carry-over, undo and fee reset.
    auto &w = core::einstiege().jahreswechsel;
    w.UebertragGebucht = modArbeit::UebertragGebucht;
    w.UebernehmeStunden = modArbeit::UebernehmeStunden;
    w.Ueberpruefe_auf_Uebertrag = modArbeit::Ueberpruefe_auf_Uebertrag;
    w.ReinitialisiereJB = modKontakt::ReinitialisiereJB;

    // The fee reset fails after the hours were carried over.
    db().Execute("CREATE TRIGGER stoerung BEFORE UPDATE ON Mitglied BEGIN SELECT RAISE(ABORT, 'Schreibfehler'); END");
    // Answers Yes to the two questions the roll-over asks.
    boxes.answer(forms::vbYes);
    boxes.answer(forms::vbYes);
    EXPECT_FALSE(modStart::KontrolliereSystemJahr());
    EXPECT_EQ(zeilen(), vorher);
    for (const auto &box : boxes.boxes())
        EXPECT_NE(box.text.toStdString(), Erfolg.toStdString()) << "success told of entries that were undone";
    // The fee reset's error, the roll-over's error and that it kept nothing.
    EXPECT_EQ(boxes.count(QStringLiteral("Runtime - Error: 3317")), 1u);
    EXPECT_EQ(boxes.count(QStringLiteral("Runtime - Error: 3000")), 1u);
    EXPECT_EQ(boxes.count(NichtGespeichert), 1u);

    // Without the failure: when the message shows, another connection already sees the entries
    // and the new year.
    db().Execute("DROP TRIGGER stoerung");
    // Wraps the message-box service. When the success text appears, it checks from a second
    // connection what has been committed.
    struct Pruefer : forms::MsgBoxService
    {
        forms::MsgBoxService *weiter = nullptr;
        QString datei;
        int sichtbar = -1;
        int show(const QString &text, int flags, const QString &title) override
        {
            if (text == Erfolg) {
                // A separate connection sees only committed data, so its count shows whether the
                // rows and the new year were saved before the message.
                dao::Database zweite =
                    dao::DBEngine::Workspaces(0).OpenDatabase(datei, false, true, ";pwd=tq-3917-kfb");
                dao::Recordset rs = zweite.OpenRecordset(
                    "SELECT COUNT(*) AS Expr1000 FROM Arbeit a, System s WHERE a.Jahr = 2024 AND s.FJahr = 2024",
                    dao::dbOpenDynaset);
                // The join with the single System row counts 2024 rows only once FJahr is 2024.
                sichtbar = rs.Fields(0).Value().toInt();
                rs.Close();
                zweite.Close();
            }
            // Every message is still passed on, so `boxes` records it and supplies the queued
            // answers.
            return weiter->show(text, flags, title);
        }
    } pruefer;
    pruefer.datei = home.path() + "/tv01.mdb";
    // setMsgBoxService returns the service it replaced. It is put back before any assertion, so a
    // failing ASSERT cannot leave the stack-local pruefer installed.
    pruefer.weiter = forms::setMsgBoxService(&pruefer);
    boxes.clear();
    boxes.answer(forms::vbYes);
    boxes.answer(forms::vbYes);
    const bool ergebnis = modStart::KontrolliereSystemJahr();
    forms::setMsgBoxService(pruefer.weiter);
    EXPECT_TRUE(ergebnis);
    // The two questions, the success message and the fee warning.
    ASSERT_EQ(boxes.count(), 4u);
    // The carry-over's message, then the fee reset's (both after the commit).
    EXPECT_EQ(boxes.boxes()[2].text.toStdString(), Erfolg.toStdString());
    EXPECT_EQ(boxes.count(Beitraege), 1u);
    // Three carry-over rows, for members 1, 2 and 3.
    EXPECT_EQ(pruefer.sichtbar, 3) << "the entries were committed before the message";
}

TEST_F(Uebertrag, TheRollOverCarriesOverAndResetsTheFeesAllOrNothing)
{
    auto &w = core::einstiege().jahreswechsel;
    w.UebertragGebucht = modArbeit::UebertragGebucht;
    w.UebernehmeStunden = modArbeit::UebernehmeStunden;
    w.Ueberpruefe_auf_Uebertrag = modArbeit::Ueberpruefe_auf_Uebertrag;
    w.ReinitialisiereJB = modKontakt::ReinitialisiereJB;
    auto fjahr = [&] {
        dao::Recordset rs = db().OpenRecordset("SELECT FJahr FROM System", dao::dbOpenDynaset);
        return rs.Fields(0).Value().toInt();
    };

    // A failing carry-over leaves year, hours and fees as they were.
    scheitereBeiKontakt2();
    boxes.answer(forms::vbYes);
    boxes.answer(forms::vbYes);
    EXPECT_FALSE(modStart::KontrolliereSystemJahr());
    EXPECT_EQ(fjahr(), 2023);
    EXPECT_EQ(zeilen(), vorher);
    // The fee flags are untouched: still three members paid.
    EXPECT_EQ(bezahlt(), 3);
    // The failure is reported where it happened, and the roll-over says it kept nothing.
    QStringList gezeigt;
    for (const auto &box : boxes.boxes())
        gezeigt << box.text;
    EXPECT_EQ(gezeigt.filter("Routine: UebernehmeStunden !").size(), 1) << gezeigt.join(" | ").toStdString();
    EXPECT_EQ(gezeigt.filter("Der Jahreswechsel wurde nicht gespeichert.").size(), 1)
        << gezeigt.join(" | ").toStdString();
    EXPECT_EQ(gezeigt.filter(Erfolg).size(), 0);
    EXPECT_EQ(boxes.count(QStringLiteral("Runtime - Error: 3317")), 1u);
    EXPECT_EQ(boxes.count(QStringLiteral("Runtime - Error: 3000")), 1u);
    EXPECT_EQ(boxes.count(NichtGespeichert), 1u);

    db().Execute("DROP TRIGGER stoerung");
    boxes.clear();
    boxes.answer(forms::vbYes);
    boxes.answer(forms::vbYes);
    EXPECT_TRUE(modStart::KontrolliereSystemJahr());
    EXPECT_EQ(fjahr(), 2024);
    // Three carry-over rows were added and every fee flag was reset.
    EXPECT_EQ(zeilen().size(), vorher.size() + 3);
    EXPECT_EQ(bezahlt(), 0);
    EXPECT_EQ(boxes.count(), 4u);
    EXPECT_EQ(boxes.count(Erfolg), 1u);
    EXPECT_EQ(boxes.count(Beitraege), 1u);
}

TEST_F(Uebertrag, RunTwiceTheUndoTakesBackOnlyWhatTheCarryOverWrote)
{
    // A genuine booking on 1 January of the new year.
    db().Execute("INSERT INTO Arbeit (KNr, Jahr, Datum, ArbStd, Notiz) VALUES (1, 2024, ?, 2, 'Neujahrsputz')",
                 {dao::ToOleDate(Neujahr)});
    // Snapshot including the 1 January booking, against which each undo is checked.
    const std::vector<Zeile> mitPutz = zeilen();
    long alt = 2023;
    ASSERT_TRUE(modArbeit::UebernehmeStunden(alt));
    ASSERT_EQ(zeilen().size(), mitPutz.size() + 3);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, Erfolg);
    long neu = 2024;
    boxes.clear();
    EXPECT_TRUE(modArbeit::Ueberpruefe_auf_Uebertrag(neu));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_TRUE(boxes.last().text.startsWith("ACHTUNG: Mehrere Übertragseintäge für das Datum 01.01.2024 gefunden !"));
    // Only the three carry-over rows were removed. 'Neujahrsputz' shares their date and survives.
    EXPECT_EQ(zeilen(), mitPutz);

    // A second carry-over writes the same rows again, with the booking's hours counted for 2024
    // only; the undo again leaves the booking alone.
    ASSERT_TRUE(modArbeit::UebernehmeStunden(alt));
    // The same three rows are written again, not four, despite the extra 2024 booking.
    EXPECT_EQ(zeilen().size(), mitPutz.size() + 3);
    EXPECT_TRUE(modArbeit::Ueberpruefe_auf_Uebertrag(neu));
    EXPECT_EQ(zeilen(), mitPutz);
    // The first undo's warning was cleared earlier, so index 1 is the second carry-over's success
    // and the last box is the second undo's warning.
    ASSERT_EQ(boxes.count(), 3u);
    EXPECT_EQ(boxes.boxes()[1].text, Erfolg);
    EXPECT_TRUE(boxes.last().text.startsWith("ACHTUNG: Mehrere Übertragseintäge für das Datum 01.01.2024 gefunden !"));
}

TEST_F(Uebertrag, ABalanceThatIsZeroToTwoDecimalsIsNoSurplus)
{
    // Ten bookings of 1.1 hours add up to a little more than 11 in binary.
    db().Execute("DELETE FROM Arbeit");
    db().Execute("UPDATE System SET PflichtStd = 11");
    for (int i = 0; i < 10; ++i)
        db().Execute("INSERT INTO Arbeit (KNr, Jahr, Datum, ArbStd, Notiz) VALUES (1, 2023, 45000, 1.1, '')");
    // Checks the premise: the summed hours are not exactly 11.0.
    ASSERT_NE(modArbeit::ErmittleStunden(1, 2023), 11.0);
    long alt = 2023;
    ASSERT_TRUE(modArbeit::UebernehmeStunden(alt));
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.last().text, Erfolg);
    dao::Recordset rs =
        db().OpenRecordset("SELECT ArbStd, Notiz FROM Arbeit WHERE KNr = 1 AND Jahr = 2024", dao::dbOpenDynaset);
    ASSERT_EQ(rs.RecordCount(), 1);
    // Rounding to two decimals turns the tiny surplus into 0, which gets a shortfall note rather
    // than a surplus note.
    EXPECT_EQ(rs(0).Value().toDouble(), 0.0);
    EXPECT_EQ(rs(1).Value().toString(), QString("Minderleistungsübertrag aus Arbeitsjahr 2023"));
}
