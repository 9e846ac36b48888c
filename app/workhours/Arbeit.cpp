/*
 * Builds and runs the work-hours window. The constructor lays out three blocks: the member header,
 * the overview grid with its figures, and the booking block. It connects each control to a
 * handler, and the handlers pass reading and writing to the modArbeit functions and switch the
 * edit mode through modGVar. The edit state is shared: aendertEintrag combines the edit mode with
 * lblArbNr, and geladenMitglied_ and geladenJahr_ record which member and year a loaded entry was
 * picked under. Activation is deferred by a zero-delay timer so that aktiviert sees the flags set
 * by whoever showed the window. RegistriereArbeit publishes the window and fills the core's hook
 * tables.
 */
#include "workhours/Arbeit.h"
#include "ole/clock.h"
#include "workhours/modArbeit.h"
#include "workhours/modArbeitDruck.h"

#include "contacts/Datumsfeld.h"
#include "core/modGVar.h"
#include "core/modMain.h"
#include "core/modRun.h"
#include "core/modStart.h"
#include "core/navigation.h"
#include "core/plugins.h"

#include "com/variant.h"
#include "common/datetext.h"
#include "forms/fields.h"
#include "forms/keyfilter.h"
#include "forms/listgrid.h"
#include "forms/services.h"
#include "ole/container.h"

#include "LzDateEdit.h"
#include "forms/toolbar.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using namespace modArbeit;

namespace {

// A label that shows a figure, right-aligned.
QLabel *zahlLabel(const QString &name, QWidget *parent)
{
    QLabel *l = forms::label(name, QString(), parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The minimum width keeps the column of figures from collapsing while the labels are empty
    // after LeereArbeitMaske.
    l->setMinimumWidth(70);
    return l;
}

// The date control as the window keeps it: German day.month.year with "." (set by the field),
// day, month and year edited field by field, a cyan background and a bold font. Its value is not
// kept with the window (ValueReset 0): it shows today's date from the start.
void richteDatumEin(contacts::Datumsfeld &feld)
{
    ole::ControlContainer *c = feld.steuerelement();
    // Without an embedded control the function returns before anything is set, so the background,
    // bold font and today's date are then also left out.
    if (!c)
        return;
    c->setProperty(DISPID_LD_Alignment, com::Variant::i2(0));
    c->setProperty(DISPID_LD_Border, com::Variant::i2(2));
    c->setProperty(DISPID_LD_DisplayFormat, com::Variant::i2(2));
    c->setProperty(DISPID_LD_CalendarFormat, com::Variant::i2(4));
    c->setProperty(DISPID_LD_TimeStore, com::Variant::boolean(false));
    c->setProperty(DISPID_LD_HighlightInverted, com::Variant::boolean(false));
    c->setProperty(DISPID_LD_EditModeChange, com::Variant::boolean(true));
    c->setProperty(DISPID_LD_EditMode, com::Variant::i2(1));
    c->setProperty(DISPID_LD_HighlightColor, com::Variant::i4(LONG(0x00C0C0C0)));
    c->setProperty(DISPID_LD_DisabledColor, com::Variant::i4(LONG(0x80000011)));
    feld.setHintergrund(0x00FFFF00);
    QFont schrift = feld.font();
    schrift.setBold(true);
    feld.setFont(schrift);
    // LeereArbeitFelder resets the field to this same value, so an empty booking block always
    // starts on today.
    feld.setText(datetext::date(ole::Today()));
}

} // namespace

Arbeit::Arbeit()
{
    setObjectName(QStringLiteral("Arbeit"));
    // UebernehmeKontakt replaces this placeholder title with the first name and surname of the
    // member taken over.
    setWindowTitle(QStringLiteral("Arbeitscontrolling - Name des Mitglieds -"));

    Ueberschrift = forms::heading(QStringLiteral("Ueberschrift"), QStringLiteral("ARBEITSCONTROLLING"), this,
                                  QStringLiteral("Comic Sans MS"));

    // Each entry is key, caption and tooltip; a click hands only the key to Toolbar1_ButtonClick,
    // which dispatches on it.
    Toolbar1 = forms::toolbar(
        this,
        {
            {"tbBuchen", QStringLiteral("Buchen / Mindern"), QStringLiteral("Buchen v. Arb. - Std. oder Jahresbeitr.")},
            {"tbLoeschen", QStringLiteral("Löschen"), QStringLiteral("Löscht den ausgewählten Arbeitsvorgang")},
            {"tbAnzLoeschen", QStringLiteral("Anz. löschen"), QStringLiteral("Anzeige löschen")},
            {"tbVorschau", QStringLiteral("Vorschau"), QStringLiteral("Druckvorschau anzeigen...")},
            {"tbDruck", QStringLiteral("Drucken"), QStringLiteral("Arbeitsübersicht drucken...")},
        },
        [this](const QString &key) { Toolbar1_ButtonClick(key); });

    Frame1 = forms::frame(QStringLiteral("Frame1"), QStringLiteral("Arbeitscontrolling..."), this);

    // The member.
    Frame3 = forms::frame(QStringLiteral("Frame3"), QStringLiteral("Ausgewähltes Mitglied..."), Frame1);
    cmdMList = forms::button(QStringLiteral("cmdMList"), QStringLiteral("Zurück zur Mitgliederliste"), Frame3);
    // Only a take-over from the member list enables this button (RegistriereArbeit's
    // UebernimmMitglied); LeereArbeitMaske disables it again.
    cmdMList->setEnabled(false);
    cmdSuch = forms::button(QStringLiteral("cmdSuch"), QStringLiteral("Neues Mitglied suchen"), Frame3);
    Label1 = forms::label(QStringLiteral("Label1"), QStringLiteral("ausgew. Jahr:"), Frame3);
    cboArbJahr = forms::comboBox(QStringLiteral("cboArbJahr"), Frame3);
    Label2 = forms::label(QStringLiteral("Label2"), QStringLiteral("Mitgl.-Nr:"), Frame3);
    lblKNr = forms::label(QStringLiteral("lblKNr"), QString(), Frame3);
    Label3 = forms::label(QStringLiteral("Label3"), QStringLiteral("Name:"), Frame3);
    lblNName = forms::label(QStringLiteral("lblNName"), QString(), Frame3);
    Label4 = forms::label(QStringLiteral("Label4"), QStringLiteral("Vorname:"), Frame3);
    lblVName = forms::label(QStringLiteral("lblVName"), QString(), Frame3);
    // Two rows: the year with the two buttons, then number, surname and first name side by side.
    auto *mitglied = new QGridLayout(Frame3);
    mitglied->addWidget(Label1, 0, 0);
    mitglied->addWidget(cboArbJahr, 0, 1);
    mitglied->addWidget(cmdSuch, 0, 2, 1, 2);
    mitglied->addWidget(cmdMList, 0, 4, 1, 2);
    mitglied->addWidget(Label2, 1, 0);
    mitglied->addWidget(lblKNr, 1, 1);
    mitglied->addWidget(Label3, 1, 2);
    mitglied->addWidget(lblNName, 1, 3);
    mitglied->addWidget(Label4, 1, 4);
    mitglied->addWidget(lblVName, 1, 5);
    // Only the surname and first-name columns stretch, so long names get the spare width and the
    // labels and buttons keep their size.
    mitglied->setColumnStretch(3, 1);
    mitglied->setColumnStretch(5, 1);

    // The overview: entries and the three figures.
    Frame2 = forms::frame(QStringLiteral("Frame2"), QStringLiteral("Arb.-Std. Übersicht"), Frame1);
    // Column 0 must stay the entry number: loadArbeitsVorgang reads the entry to load from it, and
    // the rows are built in this order by gridZeile.
    tblArbStd = forms::grid(QStringLiteral("tblArbStd"), Frame2,
                            {QStringLiteral("ArbNr"), QStringLiteral("Mitgl.-Nr"), QStringLiteral("Geleist. Arb.-Std"),
                             QStringLiteral("Datum")});
    lblGStd = forms::label(QStringLiteral("lblGStd"), QStringLiteral("Ges. - Std geleistet:"), Frame2);
    lblGesStd = zahlLabel(QStringLiteral("lblGesStd"), Frame2);
    Label5 = forms::label(QStringLiteral("Label5"), QStringLiteral("Std."), Frame2);
    Label6 = forms::label(QStringLiteral("Label6"), QStringLiteral("Pfl.- Std:"), Frame2);
    lblPflStd = zahlLabel(QStringLiteral("lblPflStd"), Frame2);
    Label8 = forms::label(QStringLiteral("Label8"), QStringLiteral("Std."), Frame2);
    Label9 = forms::label(QStringLiteral("Label9"), QStringLiteral("Erg. SOLL / HABEN:"), Frame2);
    lblErgStd = zahlLabel(QStringLiteral("lblErgStd"), Frame2);
    Label10 = forms::label(QStringLiteral("Label10"), QStringLiteral("Std."), Frame2);
    // The figures stand beside the grid, so that the grid keeps the frame's whole height.
    auto *summen = new QGridLayout;
    summen->addWidget(lblGStd, 0, 0);
    summen->addWidget(lblGesStd, 0, 1);
    summen->addWidget(Label5, 0, 2);
    summen->addWidget(Label6, 1, 0);
    summen->addWidget(lblPflStd, 1, 1);
    summen->addWidget(Label8, 1, 2);
    summen->addWidget(Label9, 2, 0);
    summen->addWidget(lblErgStd, 2, 1);
    summen->addWidget(Label10, 2, 2);
    // The empty stretch row pushes the three figures to the top beside the grid.
    summen->setRowStretch(3, 1);
    tblArbStd->setMinimumVisibleRows(5);
    auto *uebersicht = new QHBoxLayout(Frame2);
    uebersicht->addWidget(tblArbStd, 1);
    uebersicht->addLayout(summen);

    // Booking.
    Frame7 = forms::frame(QStringLiteral("Frame7"), QStringLiteral("Buchen oder Editieren..."), Frame1);
    lblArbN = forms::label(QStringLiteral("lblArbN"), QStringLiteral("Arb.-Nr:"), Frame7);
    lblArbNr = forms::label(QStringLiteral("lblArbNr"), QString(), Frame7);
    lblDatum = forms::label(QStringLiteral("lblDatum"), QStringLiteral("Arb.- Datum:"), Frame7);
    lzDate = new contacts::Datumsfeld(QStringLiteral("lzDate"), Frame7);
    richteDatumEin(*lzDate);
    lblArbZeit = forms::label(QStringLiteral("lblArbZeit"), QStringLiteral("geleistete  Arb. - Std:"), Frame7);
    txtArbStd = forms::textBox(QStringLiteral("txtArbStd"), Frame7);
    lblStd = forms::label(QStringLiteral("lblStd"), QStringLiteral("Std."), Frame7);
    lblArbNotiz = forms::label(QStringLiteral("lblArbNotiz"), QStringLiteral("Bemerk. / Arb. - Beschreib."), Frame7);
    txtArbNotiz = forms::textBox(QStringLiteral("txtArbNotiz"), Frame7);
    // Two rows: number and date, then hours and remark.
    auto *buchen = new QGridLayout(Frame7);
    buchen->addWidget(lblArbN, 0, 0);
    buchen->addWidget(lblArbNr, 0, 1, 1, 2);
    buchen->addWidget(lblDatum, 0, 3);
    buchen->addWidget(lzDate, 0, 4, Qt::AlignLeft);
    buchen->addWidget(lblArbZeit, 1, 0);
    buchen->addWidget(txtArbStd, 1, 1);
    buchen->addWidget(lblStd, 1, 2);
    buchen->addWidget(lblArbNotiz, 1, 3);
    buchen->addWidget(txtArbNotiz, 1, 4);
    buchen->setColumnStretch(4, 1);

    auto *rahmen = new QVBoxLayout(Frame1);
    rahmen->addWidget(Frame3);
    // Frame2 is the only block with a stretch factor, so extra window height goes to the grid and
    // not to the header or booking block.
    rahmen->addWidget(Frame2, 1);
    rahmen->addWidget(Frame7);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Ueberschrift);
    layout->addWidget(Toolbar1);
    layout->addWidget(Frame1, 1);

    // Events.
    connect(cboArbJahr, &QComboBox::activated, this, [this] { cboArbJahr_Click(); });
    connect(cmdMList, &QPushButton::clicked, this, [this] { cmdMList_Click(); });
    connect(cmdSuch, &QPushButton::clicked, this, [this] { cmdSuch_Click(); });
    connect(tblArbStd, &forms::ListGrid::doubleClicked, this, [this](int row, int) { tblArbStd_DblClick(row); });
    connect(tblArbStd, &forms::ListGrid::lookRequested, this, [this] {
        tblArbStd->rowRange(0, tblArbStd->rowCount(), false);
        modRun::SetzeTblFarben(tblArbStd->appearance());
    });
    connect(tblArbStd, &forms::ListGrid::refreshRequested, this,
            [this] { tblArbStd->rowRange(0, tblArbStd->rowCount(), false); });
    // The key code is passed by reference so the filter can replace or swallow it before it
    // reaches the box.
    forms::installKeyPress(txtArbStd, [this](int &k) { txtArbStd_KeyPress(k); });
}

void Arbeit::Form_Load()
{
    // The list is filled before the current year is selected; loadcboArbJahre always adds
    // gv().intJahr, so setCurrentText finds it.
    loadcboArbJahre(*cboArbJahr);
    cboArbJahr->setCurrentText(QString::number(gv().intJahr));
    modGVar::SetzeSpeicherModus();
}

void Arbeit::Form_Activate()
{
    // intArbUebernahme and intSuchAufruf are set before the window is shown. The search dialog
    // is modal: it opens once the code that showed the window (a navigation click, a menu
    // command) has finished, not in its middle.
    QTimer::singleShot(0, this, [this] {
        // The timer can fire after another window has taken focus; the deferred choice is then
        // skipped.
        if (isActive())
            aktiviert();
    });
}

void Arbeit::aktiviert()
{
    auto &g = gv();
    // The flag is reset here, so only the first activation after a take-over skips the search
    // dialog; the next activation opens it again.
    if (g.intArbUebernahme == 1) {
        g.intArbUebernahme = 0;
        return;
    }
    // Toolbar1_ButtonClick sets this mark before printing, so the window switching of a print or
    // preview does not reopen the search.
    if (modGVar::NimmKeinNeuLaden(*this))
        return;
    // The hook is empty when no contact tools are registered; then no dialog opens.
    if (const auto &zeige = core::einstiege().kontaktwerkzeuge.ZeigeSuchKont)
        zeige();
}

void Arbeit::Form_Deactivate()
{
    // While the window unloads it is no longer the registered one: nothing to empty then.
    if (!modGVar::KeinNeuLaden(*this) && forms::loadedForm<Arbeit>() == this)
        LeereArbeitMaske();
    if (const auto &entlade = core::einstiege().kontaktwerkzeuge.EntladeSuchKont)
        entlade();
}

qlonglong Arbeit::mitglied() const
{
    bool ok = false;
    // Surrounding spaces are ignored; an empty or non-numeric label gives 0, e.g. " 42 " gives 42
    // and "" gives 0.
    const qlonglong knr = lblKNr->text().trimmed().toLongLong(&ok);
    return ok ? knr : 0;
}

bool Arbeit::aendertEintrag() const
{
    // Both are needed: edit mode with an empty lblArbNr counts as no loaded entry, so Buchen then
    // adds a new one.
    return modGVar::ImEditModus(*this) && !lblArbNr->text().isEmpty();
}

void Arbeit::AuswahlGeaendert()
{
    // Example: an entry loaded under member 42, then member 57 taken over; the fields are emptied
    // and the next booking becomes a new entry for 57 instead of rewriting 42's entry.
    if (aendertEintrag() && (mitglied() != geladenMitglied_ || cboArbJahr->currentText() != geladenJahr_))
        LeereArbeitFelder();
}

void Arbeit::cboArbJahr_Click()
{
    AuswahlGeaendert();
    // No member shown: an empty list, no hours done, and the required hours owed.
    ZeigeArbeitsjahr();
}

void Arbeit::cmdMList_Click()
{
    // The window is hidden, not closed, so the member shown stays loaded for a return.
    Hide();
    if (forms::Form *liste = core::Fenster(QStringLiteral("MitglList")))
        liste->Show();
}

void Arbeit::cmdSuch_Click()
{
    const auto &erw = core::einstiege().kontaktwerkzeuge;
    if (!erw.ZeigeSuchKont)
        return;
    // The optional clearing hook empties the previous search before the dialog shows again.
    if (erw.LeereSuchKont)
        erw.LeereSuchKont();
    erw.ZeigeSuchKont();
}

void Arbeit::tblArbStd_DblClick(int row)
{
    // A negative row means the double-click hit no data row; the input is left as it is.
    if (row < 0)
        return;
    // Fields of a previously loaded entry are cleared first, so a failed load leaves no mix of two
    // entries.
    LeereArbeitFelder();
    modGVar::SetzeEditModus(*this, row, [] { LeereArbeitFelder(); });
    // loadArbeitsVorgang reads the row from gv().lngDSNr and fills lblArbNr only when the record
    // is found.
    loadArbeitsVorgang();
    // The member and year are recorded so AuswahlGeaendert can tell when the loaded entry no
    // longer belongs to what is shown.
    geladenMitglied_ = mitglied();
    geladenJahr_ = cboArbJahr->currentText();
}

void Arbeit::txtArbStd_KeyPress(int &KeyAscii)
{
    KeyAscii = modRun::PruefeTasteKomma(KeyAscii);
}

void Arbeit::Buchen()
{
    if (aendertEintrag()) {
        // A refused input or a failed write keeps the entry loaded, so that the next booking
        // rewrites it instead of adding it a second time.
        const bool erledigt = PruefeArbeitEingabe() && UpdateStunden(gv().lngDSNr);
        if (erledigt)
            modGVar::VerlasseEditModus(*this);
        return;
    }
    // A new entry: SpeicherStunden reads and checks the fields again itself, and on success adds
    // the row and updates the figures.
    if (PruefeArbeitEingabe())
        SpeicherStunden();
    // Edit mode is left after a new booking whether or not it succeeded.
    modGVar::VerlasseEditModus(*this);
}

void Arbeit::Loeschen()
{
    // With no entry loaded there is nothing to delete; only the mode is reset.
    if (!aendertEintrag()) {
        modGVar::VerlasseEditModus(*this);
        return;
    }
    const int antwort =
        forms::MsgBox(QStringLiteral("ACHTUNG: Arbeitvorgang wirklich löschen ?"), forms::vbYesNo, modRun::Titel);
    // This starts true so that a "No" answer also lets the entry go; only a failed delete returns
    // false and keeps the entry loaded for another try.
    bool erledigt = true;
    if (antwort == forms::vbYes)
        erledigt = LoescheStunden(gv().lngDSNr);
    else
        LeereArbeitFelder();
    if (erledigt)
        modGVar::VerlasseEditModus(*this);
}

void Arbeit::Toolbar1_ButtonClick(const QString &key)
{
    if (key == QLatin1String("tbBuchen")) {
        Buchen();
    } else if (key == QLatin1String("tbLoeschen")) {
        Loeschen();
    } else if (key == QLatin1String("tbVorschau") || key == QLatin1String("tbDruck")) {
        // A print-out leaves a loaded entry loaded.
        modGVar::SetzeKeinNeuLaden(*this);
        // Both buttons share one path; the key only chooses "drucken" or "vorschau" for
        // DruckeArbListe.
        DruckeArbListe(key == QLatin1String("tbDruck") ? QStringLiteral("drucken") : QStringLiteral("vorschau"));
    } else {
        // Every other key, including an unknown one, leaves edit mode; only "tbAnzLoeschen" also
        // empties the input fields.
        if (key == QLatin1String("tbAnzLoeschen"))
            LeereArbeitFelder();
        modGVar::VerlasseEditModus(*this);
    }
}

namespace workhours {

Arbeit &ArbeitFenster()
{
    return forms::form<Arbeit>();
}

void RegistriereArbeit()
{
    // The first factory creates the window on demand; the second returns it only if it is already
    // loaded, and otherwise null, so the core can check for it without creating it.
    core::RegistriereFenster(
        navigation::Arbeit.key, [] { return &ArbeitFenster(); }, [] { return forms::loadedForm<Arbeit>(); });
    auto &e = core::einstiege();
    auto &b = e.bereiche;
    // The member list's rows: 0 the contact number, 1 the surname, 2 the first name.
    b.UebernimmMitglied = [](forms::ListGrid &tblMList, int zeile) {
        // A row out of range or a non-numeric contact number shows the missing-record message and
        // refuses the take-over.
        if (zeile < 0 || zeile >= tblMList.rowCount()) {
            modRun::ZeigeDSFehlt();
            return false;
        }
        bool ok = false;
        const qlonglong knr = tblMList.text(zeile, 0).trimmed().toLongLong(&ok);
        if (!ok) {
            modRun::ZeigeDSFehlt();
            return false;
        }
        // Column 2 holds the first name and column 1 the surname, matching UebernehmeKontakt's
        // order of first name then surname.
        if (!modArbeit::UebernehmeKontakt(knr, tblMList.text(zeile, 2), tblMList.text(zeile, 1)))
            return false;
        ArbeitFenster().cmdMList->setEnabled(true);
        return true;
    };
    // The search dialog's pick.
    b.UebernehmeKontakt = [](forms::ListGrid &tblSuch, int &zeile) { modArbeit::UebernehmeKontakt(tblSuch, zeile); };
    b.ArbeitsZugriff_Erlaubt = modArbeit::ArbeitsZugriff_Erlaubt;
    auto &jahr = e.jahreswechsel;
    // These three handle the yearly roll-over: checking whether a carry-over is booked, booking
    // it, and deleting its entries.
    jahr.UebertragGebucht = modArbeit::UebertragGebucht;
    jahr.UebernehmeStunden = modArbeit::UebernehmeStunden;
    jahr.Ueberpruefe_auf_Uebertrag = modArbeit::Ueberpruefe_auf_Uebertrag;
}

} // namespace workhours
