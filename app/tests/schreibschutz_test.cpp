// An archived copy in the whole program: the database or the program folder its owner made
// read-only. The start keeps what the owner set (group and others lose their rights), says once
// that nothing is saved, and writes nothing: neither the roll-over into a new catch year that is
// due at the login, nor a save in a window, which says so and keeps what was typed.
#include "bereiche.h"

#include "contacts/Katego.h"
#include "contacts/KontaktUebers.h"
#include "core/Basis.h"
#include "fishery/Fangbuch.h"

#include "core/Main.h"
#include "core/modGVar.h"
#include "core/modMain.h"
#include "core/modStart.h"
#include "core/navigation.h"
#include "core/testing/program_fixture.h"

#include "common/testing/file_mode.h"
#include "forms/form.h"
#include "testsupport/today.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

#include <functional>
#include <memory>
#include <utility>

#include <sys/stat.h>

namespace {

apptest::Steuerelemente *g_bibliotheken =
    apptest::RegistriereSteuerelemente({TORVANA_NAVRAIL_LIBRARY, TORVANA_DATEEDIT_LIBRARY});

using apptest::texte;

const QString Weiter = QStringLiteral(
    "\n\rTorvana zeigt die Daten, speichert aber keine Änderungen; auch ein neues Fangjahr wird nicht übernommen !");
const QString Abgewiesen = QStringLiteral("Beschreibung: Aktualisieren nicht möglich; Datenbank oder Objekt ist "
                                          "schreibgeschützt.");

class Schreibschutz : public apptest::MainTest
{
protected:
    void SetUp() override { ASSERT_TRUE(g_bibliotheken->registriert()); }
    void TearDown() override
    {
        sperre_.reset();
        ::chmod(QFile::encodeName(home.path()).constData(), 0700);
        ::chmod(QFile::encodeName(dbPfad()).constData(), 0600);
        if (std::exchange(gestartet_, false))
            MainTest::TearDown();
    }

    // A club whose catch year is last year: the login in this year brings the roll-over, which
    // would carry 2 hours of member 1 over and reset both members' paid fees.
    void legeAn()
    {
        MainTest::SetUp();
        gestartet_ = true;
        if (HasFatalFailure())
            return;
        sql("UPDATE System SET FJahr = ?, PflichtStd = 10", {testsupport::Heute.year() - 1});
        sql("INSERT INTO Kontakt (KNr, KategoNr, Nachname, Vorname) VALUES (1, 1, 'Albers', 'Jan'), "
            "(2, 1, 'Brandt', 'Eva')");
        sql("INSERT INTO Mitglied (KNr, Befreit, Bezahlt) VALUES (1, 0, 1), (2, 0, 1)");
        sql("INSERT INTO Arbeit (KNr, Jahr, Datum, ArbStd, Notiz) VALUES (1, ?, 45000, 12, 'Steg')",
            {testsupport::Heute.year() - 1});
        sql("INSERT INTO Fisch (FName) VALUES ('Hecht')");
        sql("INSERT INTO Gewaesser (GName) VALUES ('Baggersee')");
        RegistriereBereiche();
    }

    // Starts the program as torvana does (the folder's lock first) and logs in.
    void starte()
    {
        sperre_ = std::make_unique<modStart::Programmsperre>();
        ASSERT_TRUE(sperre_->Erwirb());
        meldeAn(QStringLiteral("Verwalter"), QStringLiteral("angeln"), QSize(1280, 1000), QString());
    }

    // What the folder holds, each file with a digest of its bytes.
    QStringList ordner() const
    {
        QStringList befund;
        for (const QString &name : QDir(home.path()).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            QFile f(home.filePath(name));
            befund << name + ": " +
                          (f.open(QIODevice::ReadOnly)
                               ? QString::fromLatin1(
                                     QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex())
                               : QStringLiteral("(unlesbar)"));
        }
        return befund;
    }

    static void tippe(QLineEdit *feld, const QString &text)
    {
        feld->setFocus();
        feld->clear();
        QTest::keyClicks(feld, text);
    }
    static void waehle(QComboBox *cbo, const QString &text)
    {
        const int i = cbo->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        cbo->setCurrentIndex(i);
    }

private:
    std::unique_ptr<modStart::Programmsperre> sperre_;
    bool gestartet_ = false;
};

} // namespace

TEST_F(Schreibschutz, AnArchiveItsOwnerMadeReadOnlyIsShownOnceAsSuchAndNothingIsWritten)
{
    const struct
    {
        const char *name;
        int datei, ordner;             // as the owner set them
        int dateiDanach, ordnerDanach; // after the start
        bool ordnerGeschuetzt;         // the folder, not the file, refuses writing
    } faelle[] = {
        {"database 0444", 0444, 0755, 0400, 0700, false},
        {"folder 0555", 0644, 0555, 0600, 0500, true},
        {"database 0400 in folder 0500", 0400, 0500, 0400, 0500, false},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.name);
        legeAn();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(::chmod(QFile::encodeName(dbPfad()).constData(), mode_t(fall.datei)), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(home.path()).constData(), mode_t(fall.ordner)), 0);
        const QStringList vorher = ordner();
        boxes.clear();

        starte();
        ASSERT_FALSE(HasFatalFailure());

        // One box, before the login; no question of the roll-over.
        ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
        EXPECT_EQ(boxes.last().text,
                  QStringLiteral("ACHTUNG: ") +
                      (fall.ordnerGeschuetzt
                           ? QStringLiteral("Der Ordner %1 der Datenbank ist schreibgeschützt.").arg(home.path())
                           : QStringLiteral("Die Datenbank %1 ist schreibgeschützt.").arg(dbPfad())) +
                      Weiter);
        EXPECT_EQ(boxes.last().flags, forms::vbOKOnly + forms::vbExclamation);
        EXPECT_EQ(boxes.last().title, QString("Torvana"));
        EXPECT_TRUE(forms::form<Main>().isVisible());
        EXPECT_EQ(vbtest::fileMode(dbPfad()), fall.dateiDanach);
        EXPECT_EQ(vbtest::fileMode(home.path()), fall.ordnerDanach);
        // The roll-over booked nothing: the catch year, the paid fees, the work hours as they were.
        EXPECT_EQ(zahl("SELECT FJahr FROM System"), testsupport::Heute.year() - 1);
        EXPECT_EQ(zahl("SELECT COUNT(*) FROM Mitglied WHERE Bezahlt = 1"), 2);
        EXPECT_EQ(zahl("SELECT COUNT(*) FROM Arbeit"), 1);

        // Every window shows without a word.
        for (const navigation::Eintrag *eintrag : navigation::Eintraege) {
            SCOPED_TRACE(std::string(eintrag->key.data(), std::size_t(eintrag->key.size())));
            EXPECT_TRUE(modMain::ZeigeFenster(QString(eintrag->key)));
            QApplication::processEvents();
        }
        EXPECT_EQ(boxes.count(), 1u) << texte(boxes);

        // A save in a window says that it was refused and keeps what was typed.
        const struct
        {
            const char *name;
            std::function<void()> speichere;
            std::function<QString()> getippt;
            QString erwartet;
        } saves[] = {
            {"catch log: a new catch",
             [&] {
                 auto &f = *static_cast<Fangbuch *>(modMain::ZeigeFenster(QStringLiteral("Fangbuch")));
                 waehle(f.cboFArt, QStringLiteral("Hecht"));
                 waehle(f.cboGName, QStringLiteral("Baggersee"));
                 f.txtMonNr->setText(QStringLiteral("05"));
                 tippe(f.txtAnzahl, QStringLiteral("2"));
                 tippe(f.txtGewicht, QStringLiteral("900"));
                 tippe(f.txtNotiz, QStringLiteral("am Steg"));
                 klickeKnopf(f.Toolbar1, "tbSpeichern");
             },
             [] {
                 auto &f = forms::form<Fangbuch>();
                 return QStringList{f.cboFArt->currentText(), f.cboGName->currentText(), f.txtMonNr->text(),
                                    f.txtAnzahl->text(),      f.txtGewicht->text(),      f.txtNotiz->text()}
                     .join(u'|');
             },
             QStringLiteral("Hecht|Baggersee|05|2|900|am Steg")},
            {"base data: a new species",
             [&] {
                 auto &b = *static_cast<Basis *>(modMain::ZeigeFenster(QStringLiteral("Basisdaten")));
                 tippe(b.txtFArt, QStringLiteral("Wels"));
                 tippe(b.txtFNotiz, QStringLiteral("nachts"));
                 klickeKnopf(b.Toolbar1, "tbSpeichern");
             },
             [] {
                 auto &b = forms::form<Basis>();
                 return b.txtFArt->text() + u'|' + b.txtFNotiz->text();
             },
             QStringLiteral("Wels|nachts")},
            {"categories: a new category",
             [&] {
                 auto &u = *static_cast<KontaktUebers *>(modMain::ZeigeFenster(QStringLiteral("Kontakte")));
                 klickeKnopf(u.Toolbar1, "tbKatego");
                 auto &k = forms::form<Katego>();
                 tippe(k.txtKatego, QStringLiteral("Jugend"));
                 klickeKnopf(k.Toolbar1, "tbSpeichern");
             },
             [] { return forms::form<Katego>().txtKatego->text(); }, QStringLiteral("Jugend")},
        };
        for (const auto &save : saves) {
            SCOPED_TRACE(save.name);
            boxes.clear();
            save.speichere();
            QApplication::processEvents();
            ASSERT_EQ(boxes.count(), 1u) << texte(boxes);
            EXPECT_EQ(boxes.last().title, QString("Runtime - Error: 3027"));
            EXPECT_TRUE(boxes.last().text.endsWith(Abgewiesen)) << boxes.last().text.toStdString();
            EXPECT_EQ(save.getippt(), save.erwartet);
        }
        EXPECT_EQ(zahl("SELECT COUNT(*) FROM Fang"), 0);
        EXPECT_EQ(zahl("SELECT COUNT(*) FROM Fisch"), 1);
        EXPECT_EQ(zahl("SELECT COUNT(*) FROM Katego"), 2);
        // Not a byte changed, nothing (no journal, no lock file) added.
        EXPECT_EQ(ordner(), vorher);
        TearDown();
    }
}
