/*
 * Lays out the work sheet of one member and prints or previews the work-hours window's grid with
 * it. lege builds the layout: a page header, three columns, a page footer and a report footer with
 * the member and the year's totals. rpt_ArbListe hands lege to modDruck::Bericht under the
 * report's name. The grid-taking DruckeArbListe copies grid columns 0, 2 and 3 into the print
 * table and, on each run, fills the heading and the footer labels from an Arbeitsblatt. The
 * overload without a grid first copies the window's current texts into such a struct.
 */
#include "workhours/modArbeitDruck.h"

#include "workhours/Arbeit.h"

#include "core/modDruck.h"
#include "core/modRun.h"

#include <QComboBox>
#include <QLabel>

namespace modArbeit {

namespace {

// Used bare by the layout's title and, with the year appended, by each print run.
const QString Ueberschrift = QStringLiteral("Arbeitsliste [Einzelaufstellung] für Jahr");

// The report footer has two blocks: the member's number and names on the left, and from x=300 the
// hours done, the hours required and the balance.
void lege(report::Report &r)
{
    using modDruck::Zeile;
    using report::Align;
    r.Caption = QStringLiteral("Arbeitsliste [Einzelaufstellung]");
    report::Section &kopf = r.PageHeader();
    modDruck::Adressblock(kopf);
    modDruck::Titel(kopf, QStringLiteral("lblUebSchrift"), Ueberschrift);
    // Each column gives its heading, control and data field, then two placement figures. The hours
    // and the date also name an alignment and a format.
    modDruck::Kolumnen(r, {
                              {"Arb.-Nr:", "Text1", "ArbNr", 2, 70},
                              {"Geleistete Arb.-Std:", "Text2", "GelStd", 80, 110, Align::Right, "#.##0,00"},
                              {"Datum:", "Text3", "Datum", 215, 90, Align::Left, "dd.MM.yyyy"},
                          });
    modDruck::Seitenzeile(r.PageFooter());

    report::Section &ende = r.ReportFooter();
    ende.Height = 66;
    ende.AddLabel(QString(), QStringLiteral("Mitglied:"), QRectF(0, 8, 250, 12), Align::Left, 9, true);
    Zeile(ende, 0, 22, QStringLiteral("Mitgl.-Nr  :"), 56, QStringLiteral("lblMitglNr"), 190);
    Zeile(ende, 0, 34, QStringLiteral("Name       :"), 56, QStringLiteral("lblNName"), 190);
    Zeile(ende, 0, 46, QStringLiteral("Vorname:"), 56, QStringLiteral("lblVName"), 190);
    ende.AddLabel(QString(), QStringLiteral("Endaufstellung:"), QRectF(300, 8, 215, 12), Align::Left, 9, true);
    Zeile(ende, 300, 22, QStringLiteral("Ges.-Std. geleistet:"), 120, QStringLiteral("lblGesStd"), 93, Align::Right);
    Zeile(ende, 300, 34, QStringLiteral("-                   Pfl.-Std:"), 120, QStringLiteral("lblPflStd"), 93,
          Align::Right);
    // The rule sits between the required-hours row at 34 and the balance row at 49, so the balance
    // reads as done minus required.
    ende.AddLine(QPointF(300, 46.5), QPointF(modDruck::Breite, 46.5));
    Zeile(ende, 300, 49, QStringLiteral(" Erg. SOLL / HABEN:"), 120, QStringLiteral("lblSollHaben"), 93, Align::Right);
}

} // namespace

report::Report &rpt_ArbListe()
{
    return modDruck::Bericht(QStringLiteral("rpt_ArbListe"), lege);
}

void DruckeArbListe(const QString &modus, const forms::ListGrid &tblArbStd, const Arbeitsblatt &blatt)
{
    using modDruck::Ablage;
    // Grid column 1, the member number, is not copied; the footer shows the number once instead.
    const modDruck::Druckliste liste{
        QStringLiteral("modArbeit"),
        QStringLiteral("DruckeArbListe"),
        "Druck_ArbListe",
        {
            {QStringLiteral("ArbNr"), 0, Ablage::Ganzzahl},
            {QStringLiteral("GelStd"), 2, Ablage::Wert},
            {QStringLiteral("Datum"), 3, Ablage::Wert},
        },
        rpt_ArbListe,
        [&](report::Report &r) {
            // Built from the fixed heading each time, so that the year stands there once.
            r.PageHeader().Controls(QStringLiteral("lblUebSchrift")).Caption =
                Ueberschrift + QLatin1Char(' ') + blatt.Jahr;
            report::Section &ende = r.ReportFooter();
            ende.Controls(QStringLiteral("lblNName")).Caption = blatt.NName;
            ende.Controls(QStringLiteral("lblVName")).Caption = blatt.VName;
            ende.Controls(QStringLiteral("lblMitglNr")).Caption = blatt.KNr;
            ende.Controls(QStringLiteral("lblGesStd")).Caption = blatt.GesStd;
            ende.Controls(QStringLiteral("lblPflStd")).Caption = blatt.PflStd;
            ende.Controls(QStringLiteral("lblSollHaben")).Caption = blatt.ErgStd;
            report::Section &d = r.Detail();
            d.Controls(QStringLiteral("Text1")).DataField = QStringLiteral("ArbNr");
            d.Controls(QStringLiteral("Text2")).DataField = QStringLiteral("GelStd");
            d.Controls(QStringLiteral("Text3")).DataField = QStringLiteral("Datum");
        },
    };
    modDruck::Drucke(modus, tblArbStd, liste);
}

void DruckeArbListe(const QString &modus)
{
    const Arbeit &f = workhours::ArbeitFenster();
    // After a failed read the labels may show "unvollständig", so printing stops here with the
    // box.
    if (f.Unvollstaendig) {
        modRun::ZeigeListeUnvollstaendig();
        return;
    }
    // Every figure is taken as the window's text, so the print shows the same formatting as the
    // labels.
    const Arbeitsblatt blatt{f.cboArbJahr->currentText(), f.lblKNr->text(),    f.lblNName->text(), f.lblVName->text(),
                             f.lblGesStd->text(),         f.lblPflStd->text(), f.lblErgStd->text()};
    DruckeArbListe(modus, *f.tblArbStd, blatt);
}

} // namespace modArbeit
