/*
 * Runs the yearly stocking plan window: a year box, fields for one entry and a grid of a year's
 * entries, with a toolbar to save, delete, clear, export BPLAN.csv, print or preview. The grid is
 * loaded through modStart::loadTblBList while gv().intJahr is briefly set to the wanted year. The
 * callback registered in core::einstiege() records that year in intGridJahr, stamps
 * intFangdatenstand and sets the incomplete flag. Activation compares that stamp with
 * core::Fangdatenstand() to decide whether to reload. Double-clicking a row loads it into the
 * fields and enters edit mode, so the next save updates that entry instead of inserting a new one.
 */
#include "fishery/Besatzung.h"
#include "fishery/modBesatzList.h"
#include "fishery/modBesatzListDatei.h"
#include "fishery/modBesatzListDruck.h"
#include "fishery/modFAuswert.h"
#include "fishery/modFangbuch.h"
#include "ole/clock.h"

#include "core/modGVar.h"
#include "core/modMain.h"
#include "core/modRun.h"
#include "core/modStart.h"
#include "core/navigation.h"
#include "core/plugins.h"

#include "forms/fields.h"
#include "forms/keyfilter.h"
#include "forms/listgrid.h"
#include "forms/services.h"
#include "forms/toolbar.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

using namespace modBesatzList;

namespace {

// Refills a species or waters list; it shows no entry afterwards.
void fuelle(void (*lader)(QComboBox &), QComboBox &cbo)
{
    // Clearing the edit text is needed as well, because an editable combo box keeps its typed text
    // when the index becomes -1.
    lader(cbo);
    cbo.setCurrentIndex(-1);
    cbo.clearEditText();
}

} // namespace

Besatzung::Besatzung()
{
    setObjectName(QStringLiteral("Besatzung"));
    setWindowTitle(QStringLiteral("Besatz - Plan"));

    Ueberschrift = forms::heading(QStringLiteral("Ueberschrift"), QStringLiteral("BESATZ - PLAN"), this,
                                  QStringLiteral("Comic Sans MS"));

    // Each button reports its key string, and Toolbar1_ButtonClick dispatches on it.
    Toolbar1 = forms::toolbar(
        this,
        {
            {"tbSpeichern", QStringLiteral("Speichern"), QStringLiteral("Eintrag speichern")},
            {"tbLoeschen", QStringLiteral("Löschen"), QStringLiteral("Eintrag löschen")},
            {"tbAnzLoeschen", QStringLiteral("Anz. löschen"), QStringLiteral("Anzeige löschen")},
            {"tbExcel", QStringLiteral("&Excel"), QStringLiteral("Excel - Datei - BPLAN.csv - erzeugen...")},
            {"tbVorschau", QStringLiteral("&Druck - Vorsch."), QStringLiteral("Druckvorschau des Besatzungsplan")},
            {"tbDruck", QStringLiteral("Drucken"), QStringLiteral("Aktuelle Auswahl drucken...")},
        },
        [this](const QString &key) { Toolbar1_ButtonClick(key); });

    Frame1 = forms::frame(QStringLiteral("Frame1"), QStringLiteral("Besatzung"), this);
    lblBJahrBez = forms::label(QStringLiteral("lblBJahrBez"), QStringLiteral("Besatz - Plan f. Jahr:"), Frame1);
    cboBJahr = forms::comboBox(QStringLiteral("cboBJahr"), Frame1);
    lblBNrBez = forms::label(QStringLiteral("lblBNrBez"), QStringLiteral("Besatz.- Nr:"), Frame1);
    lblBNr = forms::label(QStringLiteral("lblBNr"), QString(), Frame1);
    lblFArt = forms::label(QStringLiteral("lblFArt"), QStringLiteral("Fischart:"), Frame1);
    cboFArt = forms::comboBox(QStringLiteral("cboFArt"), Frame1, forms::Editable);
    lblGName = forms::label(QStringLiteral("lblGName"), QStringLiteral("Gewässer:"), Frame1);
    cboGName = forms::comboBox(QStringLiteral("cboGName"), Frame1, forms::Editable);
    lblZeit = forms::label(QStringLiteral("lblZeit"), QStringLiteral("Zeitpunkt:"), Frame1);
    txtZeit = forms::textBox(QStringLiteral("txtZeit"), Frame1);
    lblMenge = forms::label(QStringLiteral("lblMenge"), QStringLiteral("Menge:"), Frame1);
    txtMenge = forms::textBox(QStringLiteral("txtMenge"), Frame1);
    lblEinheit = forms::label(QStringLiteral("lblEinheit"), QStringLiteral("i. Kg"), Frame1);
    lblAnzahlBez = forms::label(QStringLiteral("lblAnzahlBez"), QStringLiteral("Anzahl:"), Frame1);
    lblAnzahl = forms::label(QStringLiteral("lblAnzahl"), QString(), Frame1);
    tblBList = forms::grid(QStringLiteral("tblBList"), Frame1,
                           {QStringLiteral("Besatz.-Nr"), QStringLiteral("Fischart"), QStringLiteral("Gewässer"),
                            QStringLiteral("Zeitpkt."), QStringLiteral("Menge i. Kg")});
    // The count label follows every change in the grid's row count.
    connect(&tblBList->top(), &forms::GridList::rowCountChanged, this, [this] { zeigeAnzahl(); });

    auto *felder = new QGridLayout;
    felder->addWidget(lblBJahrBez, 0, 0);
    felder->addWidget(cboBJahr, 0, 1);
    felder->addWidget(lblBNrBez, 0, 2);
    felder->addWidget(lblBNr, 0, 3);
    felder->addWidget(lblFArt, 1, 0);
    felder->addWidget(cboFArt, 1, 1);
    felder->addWidget(lblGName, 1, 2);
    felder->addWidget(cboGName, 1, 3, 1, 2);
    felder->addWidget(lblZeit, 2, 0);
    felder->addWidget(txtZeit, 2, 1);
    felder->addWidget(lblMenge, 2, 2);
    felder->addWidget(txtMenge, 2, 3);
    felder->addWidget(lblEinheit, 2, 4);
    auto *anzahl = new QHBoxLayout;
    anzahl->addStretch(1);
    anzahl->addWidget(lblAnzahlBez);
    anzahl->addWidget(lblAnzahl);
    auto *rahmen = new QVBoxLayout(Frame1);
    rahmen->addLayout(felder);
    rahmen->addLayout(anzahl);
    // The grid gets stretch factor 1, so it takes the frame's spare height.
    rahmen->addWidget(tblBList, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Ueberschrift);
    layout->addWidget(Toolbar1);
    layout->addWidget(Frame1, 1);

    // Events.
    connect(cboBJahr, &QComboBox::activated, this, [this] { cboBJahr_Click(); });
    connect(tblBList, &forms::ListGrid::doubleClicked, this, [this](int row, int) { tblBList_DblClick(row); });
    connect(tblBList, &forms::ListGrid::lookRequested, this, [this] {
        tblBList->rowRange(0, tblBList->rowCount(), false);
        modRun::SetzeTblFarben(tblBList->appearance());
    });
    // The row the user goes to is the one highlighted: an entry marked by its save stands out no
    // longer.
    modFangbuch::LoeseMarkeBeiWahl(*tblBList);
    // The quantity field passes each key through modRun::PruefeTasteKomma, which may replace the
    // key code through the reference.
    forms::installKeyPress(txtMenge, [](int &k) { k = modRun::PruefeTasteKomma(k); });
}

void Besatzung::Form_Load()
{
    // Sets the save mode before the lists are filled.
    modFangbuch::SetzeSpeicherModus();
    fuelle(modStart::loadcboFArt, *cboFArt);
    fuelle(modStart::loadcboGName, *cboGName);
}

void Besatzung::Form_Activate()
{
    auto &g = gv();
    // While a previous action asked for no reload, or while an entry is being changed, only a
    // change in the data state is followed.
    if (modGVar::NimmKeinNeuLaden(*this) || aendertEintrag()) {
        // A loaded entry keeps its fields; the lists stay as they are.
        FolgeBasisdaten();
        return;
    }
    fuelle(modStart::loadcboFArt, *cboFArt);
    fuelle(modStart::loadcboGName, *cboGName);
    modFAuswert::loadcboFJahr(*cboBJahr);
    // LadeJahr resets gv().intJahr to today's year after each load, so this normally puts the
    // current year in the box.
    cboBJahr->setCurrentText(QString::number(g.intJahr));
    // The year box and the grid show the same year: a grid left on another year is loaded
    // again for the year now in the box, so that a new entry goes to the year it is shown in.
    bool ok = false;
    const int jahr = cboBJahr->currentText().toInt(&ok);
    if (ok && jahr != intGridJahr)
        LadeJahr(jahr);
    FolgeBasisdaten();
    zeigeAnzahl();
}

void Besatzung::FolgeBasisdaten()
{
    // Does nothing while the grid's stamp still matches the current data state.
    if (intFangdatenstand == core::Fangdatenstand())
        return;
    // An empty plan shows no name; loading it again would only say that it is empty.
    if (intGridJahr > 0 && tblBList->rowCount() > 0)
        LadeJahr(intGridJahr);
    // The stamp is updated even when nothing was reloaded, so the next activation does not try
    // again.
    intFangdatenstand = core::Fangdatenstand();
}

void Besatzung::Form_Deactivate()
{
    // This window's own fields: while it unloads it is no longer the registered instance.
    LeereBesatzFelder();
}

// Leaving edit mode here means the next save inserts a new entry.
void Besatzung::LeereBesatzFelder()
{
    txtMenge->clear();
    txtZeit->clear();
    cboFArt->setCurrentIndex(-1);
    cboFArt->clearEditText();
    cboGName->setCurrentIndex(-1);
    cboGName->clearEditText();
    lblBNr->clear();
    modGVar::VerlasseEditModus(*this);
}

bool Besatzung::aendertEintrag() const
{
    // An entry counts as being changed only in edit mode with a Besatz number shown; edit mode
    // with an empty number label is treated as inserting.
    return modGVar::ImEditModus(*this) && !lblBNr->text().isEmpty();
}

void Besatzung::LadeJahr(int jahr)
{
    auto &g = gv();
    // gv().intJahr holds the wanted year only while the grid loads and is then set back to today's
    // year, so other code reads the current year.
    g.intJahr = jahr;
    modStart::loadTblBList();
    g.intJahr = ole::Today().year();
    zeigeAnzahl();
}

void Besatzung::setzeUnvollstaendig(bool unvollstaendig)
{
    Unvollstaendig = unvollstaendig;
    zeigeAnzahl();
}

void Besatzung::zeigeAnzahl()
{
    // An incomplete list shows the modRun::Unvollstaendig text instead of the row count.
    const QString text = Unvollstaendig ? modRun::Unvollstaendig : QString::number(tblBList->rowCount());
    // Set only when changed: a list filled row by row does not lay out the label each time.
    if (lblAnzahl->text() != text)
        lblAnzahl->setText(text);
}

void Besatzung::cboBJahr_Click()
{
    // Ignored while the program is still loading at start; box text that is not a number loads
    // nothing.
    if (gv().blnStartLaden)
        return;
    bool ok = false;
    const int jahr = cboBJahr->currentText().toInt(&ok);
    if (ok)
        LadeJahr(jahr);
}

void Besatzung::tblBList_DblClick(int row)
{
    // A negative row (no row hit) is ignored.
    if (row < 0)
        return;
    // Clears the fields first so that no values from a previously loaded entry remain.
    LeereBesatzFelder();
    loadEintrag(*tblBList, row);
    // Enters edit mode for this row and passes a callback that clears the fields when edit mode is
    // dropped.
    modGVar::SetzeEditModus(*this, row, [this] { LeereBesatzFelder(); });
}

void Besatzung::Toolbar1_ButtonClick(const QString &key)
{
    auto &g = gv();
    if (key == QLatin1String("tbSpeichern")) {
        // A refused input while an entry is loaded keeps it loaded, so that the next save
        // changes it instead of inserting it a second time.
        if (aendertEintrag()) {
            // While an entry is loaded, a valid input updates the record numbered gv().lngDSNr;
            // otherwise a valid input is saved as a new entry.
            if (PruefeBesatzEingabe())
                UpdateEintrag(g.lngDSNr);
        } else if (PruefeBesatzEingabe()) {
            SpeicherEintrag();
        }
    } else if (key == QLatin1String("tbLoeschen")) {
        // Deleting needs a loaded entry. Answering No clears the fields instead, which also leaves
        // edit mode.
        if (aendertEintrag()) {
            const int antwort = forms::MsgBox(QStringLiteral("ACHTUNG: Besatzungseintrag wirklich löschen ?"),
                                              forms::vbYesNo + forms::vbQuestion, modRun::Titel);
            if (antwort == forms::vbYes)
                LoescheEintrag(g.lngDSNr);
            else
                LeereBesatzFelder();
        }
    } else if (key == QLatin1String("tbAnzLoeschen")) {
        LeereBesatzFelder();
    } else if (key == QLatin1String("tbExcel")) {
        DateiErzeugen();
    } else if (Unvollstaendig && (key == QLatin1String("tbDruck") || key == QLatin1String("tbVorschau"))) {
        modRun::ZeigeListeUnvollstaendig();
    } else if (key == QLatin1String("tbDruck") || key == QLatin1String("tbVorschau")) {
        // Marks the window so that the activation after the print dialog skips reloading and keeps
        // the grid as printed.
        modGVar::SetzeKeinNeuLaden(*this);
        // The title names the year whose plan the grid holds (the year box is kept on it).
        DruckeBPlanListe(key == QLatin1String("tbDruck") ? QStringLiteral("drucken") : QStringLiteral("vorschau"),
                         *tblBList, intGridJahr > 0 ? QString::number(intGridJahr) : cboBJahr->currentText());
    }
    // Back to inserting, unless an entry is still loaded in the fields (a refused input or a
    // failed write while changing, a file or print-out made meanwhile): its next save changes it.
    if (!aendertEintrag())
        modGVar::VerlasseEditModus(*this);
}

// Refuses an incomplete list, asks for confirmation, and writes the file only when the grid has at
// least one row; a cancel or an empty grid each get their own notice.
void Besatzung::DateiErzeugen()
{
    if (Unvollstaendig) {
        modRun::ZeigeListeUnvollstaendig();
        return;
    }
    const int antwort = forms::MsgBox(
        QStringLiteral("Wollen Sie eine in Excel zu importierende Datei mit der Bezeichnung - BPLAN.csv - erzeugen ?") +
            QStringLiteral("\n\r") +
            QStringLiteral("ACHTUNG: Der Datei liegen die in der Tabelle angezeigten Daten zugrunde ! Wollen Sie die "
                           "Datei jetzt erzeugen ?"),
        forms::vbYesNo, modRun::Titel);
    if (antwort != forms::vbYes) {
        forms::MsgBox(QStringLiteral("Vorgang von User abgebrochen !"), forms::vbOKOnly + forms::vbInformation,
                      modRun::Titel);
        return;
    }
    if (tblBList->rowCount() >= 1)
        ErzeugeBPlanDatei(*tblBList);
    else
        forms::MsgBox(
            QStringLiteral("Keine Daten zum erzeugen der Datei - BPLAN.csv - gefunden, der Vorgang wird abgebrochen !"),
            forms::vbOKOnly + forms::vbInformation, modRun::Titel);
}

namespace fishery {

forms::Form &BesatzungFenster()
{
    return forms::form<Besatzung>();
}

void RegistriereBesatzung()
{
    // Registers how to create the window and how to find a loaded instance under the navigation
    // key for the stocking plan.
    core::RegistriereFenster(
        navigation::Besatzung.key, [] { return &BesatzungFenster(); }, [] { return forms::loadedForm<Besatzung>(); });
    // Other modules reach the grid through the first function. The second records the loaded year
    // and the current data state and passes the inverse of vollstaendig as the incomplete flag,
    // which also refreshes the count label.
    core::einstiege().besatzListe = {[]() -> forms::ListGrid & { return *forms::form<Besatzung>().tblBList; },
                                     [](int jahr, bool vollstaendig) {
                                         Besatzung &b = forms::form<Besatzung>();
                                         b.intGridJahr = jahr;
                                         b.intFangdatenstand = core::Fangdatenstand();
                                         b.setzeUnvollstaendig(!vollstaendig);
                                     }};
}

} // namespace fishery
