/*
 * Builds the contact editor window and turns its toolbar keys into save, delete and clear actions.
 * The constructor lays out a toolbar over four tabs ("Global", "Kommunikation", "Bank", "Info")
 * and connects the category combo, so that every change of the chosen category runs
 * SetzeMitglFelder. SetzeMitglFelder enables the member-only widgets only when the category text
 * names one of the two member categories. Toolbar1_ButtonClick checks the contact right first,
 * then uses aendertKontakt to tell a loaded contact from a new one. That choice decides between
 * update and insert, and whether edit mode is left afterwards.
 */
#include "contacts/Kontakt.h"
#include "contacts/Datumsfeld.h"
#include "contacts/modKontakt.h"

#include "core/modGVar.h"
#include "core/modRun.h"
#include "core/modStart.h"

#include "forms/fields.h"
#include "forms/keyfilter.h"
#include "forms/services.h"
#include "forms/toolbar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The two category names that make a contact a member. SetzeMitglFelder compares the combo's
// displayed text with them exactly, so a category that only differs in case does not count.
const QString Mitglieder[] = {QStringLiteral("Mitglieder (aktiv)"), QStringLiteral("Mitglieder (passiv)")};

} // namespace

Kontakt::Kontakt()
{
    setObjectName(QStringLiteral("Kontakt"));
    setWindowTitle(QStringLiteral("Kontakt"));

    // The empty entries are separators. A click on any button reaches Toolbar1_ButtonClick with
    // the entry's key string ("tbSpeichern", "tbLoeschen", "tbAnzLoeschen"), which is what the
    // handler compares.
    Toolbar1 = forms::toolbar(
        this,
        {
            {"tbSpeichern", QStringLiteral("&Speichern"), QStringLiteral("Speichern"), &tbSpeichern},
            {},
            {"tbLoeschen", QStringLiteral("&Löschen"), QStringLiteral("Löschen"), &tbLoeschen},
            {},
            {"tbAnzLoeschen", QStringLiteral("&Anz. löschen"), QStringLiteral("Anzeige löschen"), &tbAnzLoeschen},
        },
        [this](const QString &key) { Toolbar1_ButtonClick(key); });

    TabKont = new QTabWidget(this);
    TabKont->setObjectName(QStringLiteral("TabKont"));

    // "Global": category, names, address, birth date and the member data.
    auto *global = new QWidget;
    lblKNr = forms::label(QStringLiteral("lblKNr"), QString(), global);
    cboKatego = forms::comboBox(QStringLiteral("cboKatego"), global);
    txtAnrede = forms::textBox(QStringLiteral("txtAnrede"), global, 50);
    txtFirma = forms::textBox(QStringLiteral("txtFirma"), global, 50);
    txtNName = forms::textBox(QStringLiteral("txtNName"), global, 50);
    txtVName = forms::textBox(QStringLiteral("txtVName"), global, 50);
    txtStrasse = forms::textBox(QStringLiteral("txtStrasse"), global, 50);
    txtPLZ = forms::textBox(QStringLiteral("txtPLZ"), global, 10);
    txtOrt = forms::textBox(QStringLiteral("txtOrt"), global, 50);
    // The birth date field is a Datumsfeld: the date-edit control when it can be created,
    // otherwise a filtered text box.
    txtGebDat = new contacts::Datumsfeld(QStringLiteral("txtGebDat"), global);
    auto *adresse = new QFormLayout;
    adresse->addRow(QStringLiteral("Kontakt-Nr:"), lblKNr);
    adresse->addRow(QStringLiteral("Kontakt-Katego.:"), cboKatego);
    adresse->addRow(QStringLiteral("Anrede:"), txtAnrede);
    adresse->addRow(QStringLiteral("Firma:"), txtFirma);
    adresse->addRow(QStringLiteral("Nachname:"), txtNName);
    adresse->addRow(QStringLiteral("Vorname:"), txtVName);
    adresse->addRow(QStringLiteral("Strasse:"), txtStrasse);
    adresse->addRow(QStringLiteral("PLZ:"), txtPLZ);
    adresse->addRow(QStringLiteral("Ort:"), txtOrt);
    adresse->addRow(QStringLiteral("Geb. - Datum:"), txtGebDat);

    // Each option pair is a frame holding two exclusive options; the defaults are set further
    // down, once all pairs exist.
    optMann = forms::option(QStringLiteral("optMann"), QStringLiteral("männlich"), global);
    optFrau = forms::option(QStringLiteral("optFrau"), QStringLiteral("weiblich"), global);
    fraGeschlecht =
        forms::optionPair(QStringLiteral("fraGeschlecht"), QStringLiteral("Geschlecht..."), optMann, optFrau, global);
    optBefreit = forms::option(QStringLiteral("optBefreit"), QStringLiteral("befreit"), global);
    optNBefreit = forms::option(QStringLiteral("optNBefreit"), QStringLiteral("nicht befreit"), global);
    fraBefreit =
        forms::optionPair(QStringLiteral("fraBefreit"), QStringLiteral("Befreit (Arb.-Std.)  [nur bei Mitgl.]"),
                          optBefreit, optNBefreit, global);
    optBezahlt = forms::option(QStringLiteral("optBezahlt"), QStringLiteral("bezahlt"), global);
    optNBezahlt = forms::option(QStringLiteral("optNBezahlt"), QStringLiteral("nicht bezahlt"), global);
    fraBezahlt = forms::optionPair(QStringLiteral("fraBezahlt"), QStringLiteral("Jahresbeitrag [nur bei Mitgl.]"),
                                   optBezahlt, optNBezahlt, global);
    fraAufnahme = forms::frame(QStringLiteral("fraAufnahme"), QStringLiteral("Aufnahme [nur bei Mitgl.]"), global);
    // Entry and exit dates sit inside the "Aufnahme" frame, so they are laid out by that frame's
    // own form layout.
    txtEintritt = new contacts::Datumsfeld(QStringLiteral("txtEintritt"), fraAufnahme);
    txtAustritt = new contacts::Datumsfeld(QStringLiteral("txtAustritt"), fraAufnahme);
    auto *aufnahme = new QFormLayout(fraAufnahme);
    aufnahme->addRow(QStringLiteral("Aufn.- Datum:"), txtEintritt);
    aufnahme->addRow(QStringLiteral("Austrittsdatum:"), txtAustritt);
    chkJG = forms::checkBox(QStringLiteral("chkJG"), QStringLiteral("Jugendgruppe"), global);
    auto *mitglied = new QVBoxLayout;
    mitglied->addWidget(fraGeschlecht);
    mitglied->addWidget(fraBefreit);
    mitglied->addWidget(fraBezahlt);
    mitglied->addWidget(fraAufnahme);
    mitglied->addWidget(chkJG);
    mitglied->addStretch(1);
    // Stretch factors 3 and 2 give the address column three fifths of the free width and the
    // member column two fifths.
    auto *globalLayout = new QHBoxLayout(global);
    globalLayout->addLayout(adresse, 3);
    globalLayout->addLayout(mitglied, 2);
    TabKont->addTab(global, QStringLiteral("Global"));

    auto *kommunikation = new QWidget;
    txtTelPriv = forms::textBox(QStringLiteral("txtTelPriv"), kommunikation, 30);
    txtTelGesch = forms::textBox(QStringLiteral("txtTelGesch"), kommunikation, 30);
    txtMobil = forms::textBox(QStringLiteral("txtMobil"), kommunikation, 30);
    txtFax = forms::textBox(QStringLiteral("txtFax"), kommunikation, 30);
    txtEMail = forms::textBox(QStringLiteral("txtEMail"), kommunikation, 50);
    auto *komm = new QFormLayout(kommunikation);
    komm->addRow(QStringLiteral("Tel. [privat] :"), txtTelPriv);
    komm->addRow(QStringLiteral("Tel. [gesch] :"), txtTelGesch);
    komm->addRow(QStringLiteral("Mobil:"), txtMobil);
    komm->addRow(QStringLiteral("Fax:"), txtFax);
    komm->addRow(QStringLiteral("EMail:"), txtEMail);
    TabKont->addTab(kommunikation, QStringLiteral("Kommunikation"));

    auto *bank = new QWidget;
    chkEinzug = forms::checkBox(QStringLiteral("chkEinzug"), QStringLiteral("Bankeinzug"), bank);
    txtBLZ = forms::textBox(QStringLiteral("txtBLZ"), bank, 20);
    txtKInst = forms::textBox(QStringLiteral("txtKInst"), bank, 50);
    txtKontoNr = forms::textBox(QStringLiteral("txtKontoNr"), bank, 20);
    auto *bankLayout = new QFormLayout(bank);
    bankLayout->addRow(QString(), chkEinzug);
    bankLayout->addRow(QStringLiteral("BLZ:"), txtBLZ);
    bankLayout->addRow(QStringLiteral("Kredit-Instit. :"), txtKInst);
    bankLayout->addRow(QStringLiteral("Konto-Nr:"), txtKontoNr);
    TabKont->addTab(bank, QStringLiteral("Bank"));

    auto *info = new QWidget;
    txtNotiz = new QPlainTextEdit(info);
    txtNotiz->setObjectName(QStringLiteral("txtNotiz"));
    auto *infoLayout = new QVBoxLayout(info);
    infoLayout->addWidget(txtNotiz);
    TabKont->addTab(info, QStringLiteral("Info"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Toolbar1);
    layout->addWidget(TabKont, 1);
    resize(forms::twipsToPixels(9500), forms::twipsToPixels(6200));

    // Starting choices of a fresh window: male, not exempt, not paid.
    optMann->setChecked(true);
    optNBefreit->setChecked(true);
    optNBezahlt->setChecked(true);

    // Key filters: digits for postal code and bank data, telephone characters for the numbers.
    for (QLineEdit *t : {txtPLZ, txtBLZ, txtKontoNr})
        forms::installKeyPress(t, [](int &k) { k = modRun::PruefeTasteZahl(k); });
    // Telephone fields get their own filter, so characters that the digit filter of the fields
    // above refuses can still be typed here.
    for (QLineEdit *t : {txtTelPriv, txtTelGesch, txtMobil, txtFax})
        forms::installKeyPress(t, [](int &k) { k = modRun::PruefeTasteTel(k); });

    // A category chosen by the user or set from code runs the category click alike.
    connect(cboKatego, &QComboBox::currentIndexChanged, this, [this] { SetzeMitglFelder(); });
}

void Kontakt::Form_Load()
{
    // Opens on the "Global" tab, where the category and the member fields are.
    TabKont->setCurrentIndex(0);
    modStart::loadcboKatego(*cboKatego);
    // Index -1 leaves no category chosen. The explicit call below is still needed, because the
    // signal only fires when the index actually changes.
    cboKatego->setCurrentIndex(-1);
    SetzeMitglFelder();
}

void Kontakt::SetzeMitglFelder()
{
    // With no category chosen the text is "", so every member field is disabled.
    const QString text = cboKatego->currentText();
    const bool mitglied = text == Mitglieder[0] || text == Mitglieder[1];
    for (QWidget *w : std::initializer_list<QWidget *>{optMann, optFrau, optBefreit, optNBefreit, optBezahlt,
                                                       optNBezahlt, txtEintritt, txtAustritt, chkJG})
        w->setEnabled(mitglied);
    // Direct debit stays available for every category, member or not.
    chkEinzug->setEnabled(true);
    const quint32 farbe = mitglied ? 0x80000005u : 0x8000000Fu; // window background : button face
    // Only the two date fields get the background colour set by hand; the other member widgets
    // show their state through setEnabled alone.
    txtEintritt->setHintergrund(farbe);
    txtAustritt->setHintergrund(farbe);
}

bool Kontakt::aendertKontakt() const
{
    // Edit mode alone is not enough: a new contact has no number in lblKNr yet, so only a loaded
    // existing contact counts as being changed.
    return modGVar::ImEditModus(*this) && !lblKNr->text().isEmpty();
}

void Kontakt::Toolbar1_ButtonClick(const QString &key)
{
    auto &g = gv();
    // A user without the contact right is refused before any check or question; the fields stay.
    if ((key == QLatin1String("tbSpeichern") || key == QLatin1String("tbLoeschen")) &&
        !modStart::PruefeZugriff(modStart::Recht::Kontakt))
        return;
    // Save takes one of two paths. A loaded contact is updated in place; anything else is checked
    // and inserted as a new contact.
    if (key == QLatin1String("tbSpeichern")) {
        if (aendertKontakt()) {
            // A refused input or a failed write keeps the contact loaded, so that the next save
            // changes it instead of inserting it a second time.
            if (!modKontakt::PruefeKontaktEingabe())
                return;
            // A contact opened from the search writes through UpdateSQLKontakt; otherwise the
            // record number in lngDSNr identifies it.
            const bool erledigt = g.blnAusSuche ? modKontakt::UpdateSQLKontakt() : modKontakt::UpdateKontakt(g.lngDSNr);
            if (erledigt)
                modGVar::VerlasseEditModus(*this);
            return;
        }
        // For a new contact, edit mode is left whether the check failed or the insert ran.
        if (modKontakt::PruefeKontaktEingabe())
            modKontakt::SpeicherKontakt();
        modGVar::VerlasseEditModus(*this);
    } else if (key == QLatin1String("tbLoeschen")) {
        // Read before the question box, so the decision below rests on the state at the moment the
        // button was pressed.
        const bool geladen = aendertKontakt();
        const int antwort =
            forms::MsgBox(QStringLiteral("ACHTUNG: Bei Mitgliederkontakt werden auch alle Referenzen des Kontaktes im "
                                         "Arbeitscontrolling gelöscht !\r\nKontakt wirklich löschen ?"),
                          forms::vbYesNo, modRun::Titel);
        if (antwort != forms::vbYes) {
            // Nothing deleted: a loaded contact stays loaded.
            if (!geladen)
                modGVar::VerlasseEditModus(*this);
            return;
        }
        // A failed write keeps the contact loaded; a contact that no longer exists does not,
        // and its fields go with it (a save would insert it afresh).
        const bool erledigt = modKontakt::LoescheKontakt();
        // Outcomes: deleted, so edit mode is left; not deleted and not loaded, so edit mode is
        // left; not deleted but loaded, so edit mode stays, keeping the contact ready for another
        // try.
        if (erledigt || !geladen)
            modGVar::VerlasseEditModus(*this);
    } else {
        // Only "tbAnzLoeschen" empties the fields. Any other key only leaves edit mode.
        if (key == QLatin1String("tbAnzLoeschen"))
            modKontakt::LeereKontaktFelder();
        modGVar::VerlasseEditModus(*this);
    }
}
