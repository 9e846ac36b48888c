/*
 * Tests modStart::KontrolliereSystemJahr, the check run at start when the clock year differs from
 * the year stored in System.FJahr. Each case opens the database through beginneWeg, stores a year,
 * fixes the clock year at 2024 and queues the user's answers. It then replaces the four step hooks
 * in core::einstiege().jahreswechsel with lambdas that record each call and the year passed. After
 * the check it compares the return value, the year read back from the table, the recorded calls
 * and the box texts. The database is closed at the end of every case so the next beginneWeg opens
 * it afresh.
 */
#include "core_fixture.h"

#include "core/modStart.h"
#include "core/plugins.h"

#include <QFile>

#include <sys/stat.h>

using namespace coretest;

namespace {

// Shared setup for every case: the database is open, the stored and clock years are set, and the
// answers are queued before the check runs.
class Jahreswechsel : public CoreTest
{
protected:
    // The year stored before the start, the clock's year 2024 and the user's answers to come.
    void beginneWeg(long gespeichert, const std::vector<int> &antworten)
    {
        // The UPDATE below needs gv().dbDaten open, and every loop closes it at its end, so each
        // case opens it here again.
        modStart::OeffneDatenbank();
        // There is no WHERE clause, so every row of System gets the stored year; fjahr() reads
        // back the first row.
        gv().dbDaten.Execute("UPDATE System SET FJahr = ?", {qlonglong(gespeichert)});
        // intJahr stands in for the clock year, so every expected text can quote 2024.
        gv().intJahr = 2024;
        // Boxes shown while the database opened are dropped, so boxes()[0] in the tests is the
        // year question. The answers are queued in the order the questions come.
        boxes.clear();
        for (int a : antworten)
            boxes.answer(a);
    }

    long fjahr()
    {
        dao::Recordset rs = gv().dbDaten.OpenRecordset("SELECT FJahr FROM System", dao::dbOpenDynaset);
        return long(rs.Fields(0).Value().toLongLong());
    }
};

// Texts expected after the first question, compared word for word. SchonUebertragen and
// NichtGespeichert quote 2024 and 2023, so they match only cases whose stored year is 2023.
const QString Q2 = "ACHTUNG: Mehrleistungen der Arb.-Std ins neue Fangjahr übernehmen !";
const QString JB = "ACHTUNG: Jahresbeitragsflags der Mitglieder werden auf - nicht bezahlt - gesetzt !";
const QString Verhindert = "Mehrleistungs - Übernahme durch User verhindert !";
const QString SchonUebertragen = "ACHTUNG: Die Mehr- u. Minderleistungen der Arb.-Std. sind bereits ins Fangjahr "
                                 "2024 übernommen !\n\r"
                                 "Sie werden nicht erneut gebucht, die Jahresbeitragsflags der Mitglieder bleiben "
                                 "unverändert !";
const QString NichtGespeichert = "ACHTUNG: Der Wechsel in das Fangjahr 2024 konnte nicht gespeichert werden, das "
                                 "Fangjahr bleibt 2023 !\n\rTorvana beendet sich jetzt !";
const QString Zurueck =
    "ACHTUNG: Mehrleistung der Arb.Std. ins neue Jahr kann nicht übernommen werden, da akt. Jahr\n\r"
    " kleiner ist als altes Fangjahr. Bitte überprüfen Sie ihre Systemzeit !";

} // namespace

TEST_F(Jahreswechsel, EveryRoadCallsExactlyWhatItShould)
{
    // The two trailing members have defaults, so cases that need no check result can leave them
    // out.
    const struct
    {
        const char *name;
        long gespeichert;
        std::vector<int> antworten;
        bool uebernahmeGelingt;
        bool ergebnis;
        long danach;
        std::vector<long> uebernommen, rueckgaengig;
        // The number of times ReinitialisiereJB ran.
        int reinitialisiert;
        QStringList texte; // after the first question
        // What the check for a carry-over already in the new year finds; whether it can read.
        bool schonGebucht = false;
        bool pruefungGelingt = true;
    } wege[] = {
        {"gleiches Jahr", 2024, {}, true, true, 2024, {}, {}, 0, {}},
        {"abgelehnt", 2023, {forms::vbNo}, true, false, 2023, {}, {}, 0, {}},
        {"mit Übernahme", 2023, {forms::vbYes, forms::vbYes}, true, true, 2024, {2023}, {}, 1, {Q2, JB}},
        {"ohne Übernahme", 2023, {forms::vbYes, forms::vbNo}, true, true, 2024, {}, {}, 1, {Q2, Verhindert, JB}},
        {"Jahr zurück", 2026, {forms::vbYes}, true, true, 2024, {}, {2026}, 0, {Zurueck}},
        {"Übernahme scheitert",
         2021,
         {forms::vbYes, forms::vbYes},
         false,
         false,
         2021,
         {2021},
         {},
         0,
         {Q2, "ACHTUNG: Der Wechsel in das Fangjahr 2024 konnte nicht gespeichert werden, das Fangjahr bleibt 2021 "
              "!\n\rTorvana beendet sich jetzt !"}},
        {"Übertrag schon gebucht", 2023, {forms::vbYes}, true, true, 2024, {}, {}, 0, {SchonUebertragen}, true},
        {"Prüfung scheitert", 2023, {forms::vbYes}, true, false, 2023, {}, {}, 0, {NichtGespeichert}, false, false},
    };
    // For "mit Übernahme" (stored 2023, Yes, Yes), UebernehmeStunden gets 2023, the reset runs
    // once, FJahr becomes 2024, and Q2 then JB follow the question. For "Übernahme scheitert" the
    // carry-over returns false, so the result is false, 2021 stays and the reset never runs.
    for (const auto &weg : wege) {
        SCOPED_TRACE(weg.name);
        beginneWeg(weg.gespeichert, weg.antworten);
        std::vector<long> uebernommen, rueckgaengig, geprueft;
        int reinitialisiert = 0;
        // These assignments replace whatever an area registered. They persist after the test, but
        // every case sets all four hooks again.
        auto &w = core::einstiege().jahreswechsel;
        // The year the check is asked about is recorded. gebucht reports schonGebucht, and the
        // return value says whether the check could read at all.
        w.UebertragGebucht = [&](long j, bool &gebucht) {
            geprueft.push_back(j);
            gebucht = weg.schonGebucht;
            return weg.pruefungGelingt;
        };
        // The year is taken by reference; the value recorded is the one passed at the call.
        w.UebernehmeStunden = [&](long &j) {
            uebernommen.push_back(j);
            return weg.uebernahmeGelingt;
        };
        w.Ueberpruefe_auf_Uebertrag = [&](long &j) {
            rueckgaengig.push_back(j);
            return true;
        };
        // The counter is at least 1 after the increment, so this always reports success.
        w.ReinitialisiereJB = [&] { return ++reinitialisiert > 0; };

        EXPECT_EQ(modStart::KontrolliereSystemJahr(), weg.ergebnis);
        EXPECT_EQ(fjahr(), weg.danach);
        EXPECT_EQ(uebernommen, weg.uebernommen);
        EXPECT_EQ(rueckgaengig, weg.rueckgaengig);
        EXPECT_EQ(reinitialisiert, weg.reinitialisiert);
        // Asked with the new year whenever the year goes forward.
        const bool vorwaerts = weg.gespeichert < 2024 && weg.antworten.front() == forms::vbYes;
        EXPECT_EQ(geprueft, vorwaerts ? std::vector<long>{2024} : std::vector<long>{});
        // Every queued answer must have been used; a question the case expected but the code
        // skipped would leave one over.
        EXPECT_EQ(boxes.pendingAnswers(), 0u);
        // When the stored year equals the clock year, nothing at all is shown.
        if (weg.gespeichert == 2024) {
            EXPECT_EQ(boxes.count(), 0u);
        } else {
            ASSERT_GE(boxes.count(), 1u);
            // The first box is always the Yes/No question, including its line of 66 spaces.
            EXPECT_EQ(boxes.boxes()[0].text,
                      "WICHTIG: Akt. Systemjahr hat sich geändert ! Akt. Systemjahr = 2024\n\r"
                      "Soll das Systemjahr als Fangjahr in die Systemparameter von Torvana übernommen werden ?\n\r"
                      "Wenn Sie die Frage mit NEIN beantworten, wird Torvana beendet. \n\r" +
                          QString(66, ' ') + "\n\rWollen Sie das Systemjahr als Fangjahr übernehmen?");
            EXPECT_EQ(boxes.boxes()[0].flags, forms::vbYesNo);
            // Boxes titled "Runtime…" are error boxes; leaving them out keeps the list to the
            // case's own messages.
            QStringList danach;
            for (std::size_t i = 1; i < boxes.count(); ++i)
                if (!boxes.boxes()[i].title.startsWith("Runtime"))
                    danach << boxes.boxes()[i].text;
            EXPECT_EQ(danach, weg.texte);
        }
        gv().dbDaten.Close();
    }
}

// A step that the road needs and no area has registered fails the roll-over with an error box:
// the year stays, and no other step runs.
TEST_F(Jahreswechsel, AMissingStepOfTheRoadFailsLoudlyAndWritesNothing)
{
    // fehlt names the one hook set to nullptr for the case.
    const struct
    {
        const char *name;
        long gespeichert;
        std::vector<int> antworten;
        const char *fehlt;
        QString hinweis; // the note the road gives before the error, if any
    } wege[] = {
        {"Übernahme ohne UebernehmeStunden", 2023, {forms::vbYes, forms::vbYes}, "UebernehmeStunden", {}},
        {"Beiträge ohne ReinitialisiereJB", 2023, {forms::vbYes, forms::vbNo}, "ReinitialisiereJB", Verhindert},
        {"Jahr zurück ohne Ueberpruefe_auf_Uebertrag", 2026, {forms::vbYes}, "Ueberpruefe_auf_Uebertrag", Zurueck},
        // Missed before the question that depends on it.
        {"Übernahme ohne UebertragGebucht", 2023, {forms::vbYes}, "UebertragGebucht", {}},
    };
    // gerufen counts calls of the three steps that write; none may run.
    for (const auto &weg : wege) {
        SCOPED_TRACE(weg.name);
        beginneWeg(weg.gespeichert, weg.antworten);
        int gerufen = 0;
        auto &w = core::einstiege().jahreswechsel;
        // The check only reads: it is not one of the steps that must not run.
        w.UebertragGebucht = [](long, bool &gebucht) {
            gebucht = false;
            return true;
        };
        w.UebernehmeStunden = [&](long &) { return ++gerufen > 0; };
        w.Ueberpruefe_auf_Uebertrag = [&](long &) { return ++gerufen > 0; };
        w.ReinitialisiereJB = [&] { return ++gerufen > 0; };
        // The name picks the hook to clear; the else branch covers Ueberpruefe_auf_Uebertrag.
        const QString fehlt = QString::fromLatin1(weg.fehlt);
        if (fehlt == "UebernehmeStunden")
            w.UebernehmeStunden = nullptr;
        else if (fehlt == "ReinitialisiereJB")
            w.ReinitialisiereJB = nullptr;
        else if (fehlt == "UebertragGebucht")
            w.UebertragGebucht = nullptr;
        else
            w.Ueberpruefe_auf_Uebertrag = nullptr;

        EXPECT_FALSE(modStart::KontrolliereSystemJahr());
        EXPECT_EQ(fjahr(), weg.gespeichert);
        EXPECT_EQ(gerufen, 0);
        EXPECT_EQ(boxes.pendingAnswers(), 0u);
        // The error, then the word that the program ends.
        ASSERT_GE(boxes.count(), 2u);
        // The error box comes second to last, because the last box is the message that the program
        // ends.
        const auto &fehler = boxes.boxes()[boxes.count() - 2];
        EXPECT_EQ(fehler.title, QString("Runtime - Error: 91"));
        EXPECT_TRUE(boxes.last().text.endsWith("Torvana beendet sich jetzt !")) << boxes.last().text.toStdString();
        EXPECT_TRUE(fehler.text.contains(fehlt)) << fehler.text.toStdString();
        // The fee reset is never announced, not even in the case whose missing step is that reset.
        for (const auto &box : boxes.boxes())
            EXPECT_NE(box.text, JB) << "the fee reset told of";
        // In "Beiträge ohne ReinitialisiereJB" and "Jahr zurück", the note that comes before the
        // step is still shown exactly once.
        if (!weg.hinweis.isEmpty()) {
            EXPECT_EQ(boxes.count(weg.hinweis), 1u);
        }
        gv().dbDaten.Close();
    }
}

// A database that cannot be written (an archived copy its owner made read-only): the start has
// said so; the roll-over asks nothing, calls no step and lets the program go on in the stored year.
TEST_F(Jahreswechsel, ADatabaseThatCannotBeWrittenRollsNothingOver)
{
    // Covers both a year going forward (2023) and one going back (2026).
    for (const long gespeichert : {2023L, 2026L}) {
        SCOPED_TRACE(gespeichert);
        beginneWeg(gespeichert, {});
        // Closing and reopening after the chmod makes the start find a file it cannot write.
        gv().dbDaten.Close();
        ASSERT_EQ(::chmod(QFile::encodeName(db()).constData(), 0400), 0);
        modStart::OeffneDatenbank();
        int gerufen = 0;
        auto &w = core::einstiege().jahreswechsel;
        // Unlike the previous test, the read-only check is counted too: here no hook may run.
        w.UebertragGebucht = [&](long, bool &gebucht) {
            gebucht = false;
            return ++gerufen > 0;
        };
        w.UebernehmeStunden = [&](long &) { return ++gerufen > 0; };
        w.Ueberpruefe_auf_Uebertrag = [&](long &) { return ++gerufen > 0; };
        w.ReinitialisiereJB = [&] { return ++gerufen > 0; };

        // True lets the program go on in the stored year.
        EXPECT_TRUE(modStart::KontrolliereSystemJahr());
        EXPECT_EQ(fjahr(), gespeichert);
        EXPECT_EQ(gerufen, 0);
        EXPECT_EQ(boxes.count(), 0u) << texte(boxes);
        gv().dbDaten.Close();
        // Owner read and write are restored so the next case and later tests can write again.
        ASSERT_EQ(::chmod(QFile::encodeName(db()).constData(), 0600), 0);
    }
}
