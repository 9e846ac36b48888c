/*
 * Contact search dialog, matching contacts by the start of a name or firm and by category. The
 * global intSuchAufruf decides both which categories the combo offers and what a double-click on a
 * result does. With 0, every category is offered after "Alle", and a double-click opens the
 * contact in the editor. With 1, only the two member categories are offered, and a double-click
 * hands the row to the registered UebernehmeKontakt entry. FuelleKategorien rebuilds the combo
 * only when its content differs, and keeps the earlier choice by its key. cmdSuch_Click checks the
 * input, resolves the category number and lets modKontakt::SucheKontakt fill the grid.
 */
#include "contacts/SuchKont.h"
#include "contacts/Kontakt.h"
#include "contacts/modKontakt.h"

#include "core/modGVar.h"
#include "core/modMain.h"
#include "core/modRun.h"
#include "core/modStart.h"
#include "core/plugins.h"

#include "forms/fields.h"
#include "forms/keyfilter.h"
#include "forms/listgrid.h"
#include "forms/services.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// "Alle" is offered only when intSuchAufruf is 0; it always stands at index 0 with key 0, meaning
// no category filter.
const QString Alle = QStringLiteral("Alle");
const QString Aktiv = QStringLiteral("Mitglieder (aktiv)");
const QString Passiv = QStringLiteral("Mitglieder (passiv)");

} // namespace

SuchKont::SuchKont()
{
    setObjectName(QStringLiteral("SuchKont"));
    setWindowTitle(QStringLiteral("Kontakt suchen"));
    auto *layout = new QVBoxLayout(this);

    Frame1 = forms::frame(QStringLiteral("Frame1"), QStringLiteral("Suchkriterien"), this);
    auto *felder = new QGridLayout(Frame1);
    Label1 =
        forms::label(QStringLiteral("Label1"), QStringLiteral("Vorname, Nachname oder Firma beginnt mit:"), Frame1);
    txtSuch = forms::textBox(QStringLiteral("txtSuch"), Frame1, 50);
    Label2 = forms::label(QStringLiteral("Label2"), QStringLiteral("Kategorie:"), Frame1);
    cboKatego = forms::comboBox(QStringLiteral("cboKatego"), Frame1);
    cmdSuch = forms::button(QStringLiteral("cmdSuch"), QStringLiteral("&Suchen"), Frame1);
    felder->addWidget(Label1, 0, 0);
    felder->addWidget(txtSuch, 0, 1);
    felder->addWidget(Label2, 1, 0);
    felder->addWidget(cboKatego, 1, 1);
    felder->addWidget(cmdSuch, 1, 2);
    layout->addWidget(Frame1);

    // Column 0 holds the contact number and column 1 the category name; modKatego relies on both,
    // renaming categories and removing deleted contacts in this grid.
    tblSuch = forms::grid(QStringLiteral("tblSuch"), this,
                          {{QStringLiteral("Kontakt-Nr"), 1100},
                           {QStringLiteral("Kategorie"), 2000},
                           {QStringLiteral("Firma"), 2300},
                           {QStringLiteral("Nachname"), 1600},
                           {QStringLiteral("Vorname"), 1600}});
    layout->addWidget(tblSuch, 1);

    Label3 = forms::label(QStringLiteral("Label3"), QStringLiteral("Gefundene Datensätze:"), this);
    lblGefDS = forms::label(QStringLiteral("lblGefDS"), QString(), this);
    layout->addLayout(forms::countRow(Label3, lblGefDS));
    forms::followRowCount(lblGefDS, tblSuch->top(), forms::NoRows::Nothing);
    resize(700, 450);

    // Enter in the search text searches; Escape goes on to the window, which closes.
    forms::installKeyPress(txtSuch, [](int &k) {
        // Return and Escape bypass the search filter, so returnPressed starts the search and
        // Escape reaches the dialog, which closes.
        if (k != forms::vbKeyReturn && k != forms::vbKeyEscape)
            k = modRun::PruefeTasteSuch(k);
    });
    connect(txtSuch, &QLineEdit::returnPressed, this, [this] { cmdSuch_Click(); });
    connect(cmdSuch, &QPushButton::clicked, this, [this] { cmdSuch_Click(); });
    connect(tblSuch, &forms::ListGrid::lookRequested, this, [this] { modRun::SetzeTblFarben(tblSuch->appearance()); });
    // A refresh redraws every row from 0 to the row count.
    connect(tblSuch, &forms::ListGrid::refreshRequested, this,
            [this] { tblSuch->rowRange(0, tblSuch->rowCount(), false); });
    connect(tblSuch, &forms::ListGrid::doubleClicked, this, &SuchKont::tblSuch_DblClick);
}

void SuchKont::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the dialog as its close box does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    forms::Form::keyPressEvent(event);
}

void SuchKont::Form_Load()
{
    FuelleKategorien();
}

void SuchKont::Form_Activate()
{
    // Focus goes to the search text only in save mode; other modes leave the focus where it was.
    if (gv().strModus == QLatin1String("SAVE"))
        txtSuch->setFocus();
}

void SuchKont::FuelleKategorien()
{
    const int aufruf = gv().intSuchAufruf;
    // The entry chosen before, by its key ("Alle" stands first, with none).
    const int vorherIndex = aufruf == gefuelltFuer_ ? cboKatego->currentIndex() : -1;
    // Key 0 stands for nothing chosen or for "Alle"; neither is looked up again below.
    const qint32 vorher = vorherIndex >= 0 ? modRun::GewaehlterSchluessel(*cboKatego) : 0;
    QStringList namen;
    QList<qint32> schluessel;
    if (aufruf == 1) {
        namen = {Aktiv, Passiv};
        schluessel = {1, 2};
    } else if (aufruf == 0) {
        forms::ComboBox alle;
        modStart::loadcboKatego(alle);
        namen << Alle;
        schluessel << 0;
        for (int i = 0; i < alle.count(); ++i) {
            namen << alle.itemText(i);
            schluessel << qint32(alle.itemData(i).toLongLong());
        }
    }
    // Text and key are compared entry by entry, and the combo is cleared only when something
    // differs, so an unchanged list keeps its entries as they are.
    bool gleich = namen.size() == cboKatego->count();
    for (int i = 0; gleich && i < namen.size(); ++i)
        gleich = cboKatego->itemText(i) == namen[i] && cboKatego->itemData(i).toLongLong() == schluessel[i];
    if (!gleich) {
        cboKatego->clear();
        for (int i = 0; i < namen.size(); ++i)
            cboKatego->addItem(namen[i], schluessel[i]);
    }
    // Any intSuchAufruf other than 0 or 1 leaves both lists empty, so the combo is emptied and
    // nothing is chosen.
    int wahl = aufruf == 1 || aufruf == 0 ? 0 : -1; // "Mitglieder (aktiv)" or "Alle"
    // For example, key 7 standing third in the new list selects index 2. If category 7 was deleted
    // meanwhile, the default entry stays chosen.
    if (vorher != 0 && schluessel.contains(vorher))
        wahl = int(schluessel.indexOf(vorher));
    cboKatego->setCurrentIndex(wahl);
    gefuelltFuer_ = aufruf;
}

void SuchKont::cmdSuch_Click()
{
    const QString text = txtSuch->text();
    // Blank search text, no chosen entry or an entry with empty text is an input error; no search
    // runs.
    if (text.trimmed().isEmpty() || cboKatego->currentIndex() < 0 || cboKatego->currentText().isEmpty()) {
        modRun::ZeigeEingabeFehler();
        return;
    }
    // "Alle" is the first entry of the contact side's list and stands for no category, also
    // when a category happens to bear that name.
    qint32 kategoNr = 0;
    // Only index 0 of the full list means "Alle". In the member-only list, index 0 is "Mitglieder
    // (aktiv)" and is looked up like any other category.
    if (!(gv().intSuchAufruf == 0 && cboKatego->currentIndex() == 0)) {
        bool fehler = false;
        kategoNr = modKontakt::GewaehlteKategoNr(*cboKatego, &fehler);
        if (fehler)
            return; // the lookup's error box has told; the input is not to blame
        if (kategoNr == 0) {
            // The category is gone: no search across all instead.
            modRun::ZeigeEingabeFehler();
            return;
        }
    }
    // SucheKontakt gets a copy, so the field's text stays as typed whatever the search does with
    // its argument.
    QString suchtext = text;
    modKontakt::SucheKontakt(suchtext, kategoNr);
    // The count is shown only when rows were found; otherwise the label is emptied and focus
    // returns to the search text for a new attempt.
    const int n = tblSuch->top().rowCount();
    if (n != 0) {
        lblGefDS->setText(QString::number(n));
        tblSuch->setFocus();
    } else {
        lblGefDS->clear();
        txtSuch->setFocus();
    }
}

void SuchKont::tblSuch_DblClick(int row, int col)
{
    // Guards against a row outside the grid, such as a double-click below the last result.
    if (row < 0 || row >= tblSuch->top().rowCount())
        return;
    auto &g = gv();
    if (g.intSuchAufruf == 0) {
        if (!modStart::PruefeZugriff(modStart::Recht::Kontakt))
            return;
        // The editor enters edit mode for this row, with emptying the contact fields as its clear
        // step, before the contact is loaded into it.
        modGVar::SetzeEditModus(forms::form<Kontakt>(), row, [] { modKontakt::LeereKontaktFelder(); });
        Hide();
        // blnAusSuche is set only for the duration of loadKontakt and reset right after it.
        g.blnAusSuche = true;
        modKontakt::loadKontakt(*tblSuch, row, col);
        g.blnAusSuche = false;
        modGVar::SetzeSpeicherModus();
    } else if (g.intSuchAufruf == 1) {
        Hide();
        // Without a registered UebernehmeKontakt the dialog only hides. The row is passed as a
        // local copy because the entry takes it by reference.
        if (const auto &uebernehme = core::einstiege().bereiche.UebernehmeKontakt) {
            int zeile = row;
            uebernehme(*tblSuch, zeile);
        }
    }
}
