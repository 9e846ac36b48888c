/*
 * Maintains contact categories from the Katego form: inserting, renaming, deleting and loading one
 * into the form's fields. Every write first checks the contact right and runs inside a Trap, which
 * reports failures. Renames and deletes refuse the system categories 1 and 2 through
 * aendereKatego. After a successful write, the other open windows are kept in step: the Katego
 * grid and its count, the contact overview grid, the search dialog's results, and the category
 * combos of the contact editor and the search dialog. Each successful write ends with
 * LeereKategoFelder, which empties the form and leaves edit mode.
 */
#include "contacts/modKatego.h"
#include "contacts/Katego.h"
#include "contacts/Kontakt.h"
#include "contacts/KontaktUebers.h"
#include "contacts/SuchKont.h"
#include "contacts/modKontakt.h"

#include "core/modGVar.h"
#include "core/modRun.h"
#include "core/modStart.h"
#include "core/trap.h"

#include "dao/dao.h"
#include "forms/fields.h"
#include "forms/form.h"
#include "forms/listgrid.h"
#include "forms/services.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>

#include <functional>
#include <optional>

namespace modKatego {

namespace {

using modRun::Trap;

const QString Modul = QStringLiteral("modKatego");
const QString Aktiv = QStringLiteral("Mitglieder (aktiv)");
const QString Passiv = QStringLiteral("Mitglieder (passiv)");
// The mark shown after a system category's name; gibtEs drops it before comparing names.
const QString Suffix = QStringLiteral(" -> Systemkategorie <-");
const QString Doppelt =
    QStringLiteral("ACHTUNG: Eine Kategorie mit diesem Namen ist bereits vorhanden, Vorgang abgebrochen !");

// The name as it is stored: without blanks around it.
QString nameAus(const QLineEdit &box)
{
    // modRun::Name gives the text without surrounding blanks, so " Presse " is stored and compared
    // as "Presse".
    return modRun::Name(box.text());
}

// True when a category other than ausser bears the name (the collation folds case and German
// letters). A name with the system categories' mark counts as the name without it.
bool gibtEs(QString name, qlonglong ausser)
{
    // Example: "Presse -> Systemkategorie <-" is compared as "Presse".
    if (name.endsWith(Suffix))
        name.chop(Suffix.size());
    // The row with key ausser is left out of the count, so a rename may keep its own name.
    // SpeicherKatego passes 0, so every category with a key other than 0 counts.
    dao::Recordset rs = gv().dbDaten.OpenRecordset(
        "SELECT COUNT(*) AS Expr1000 FROM Katego WHERE TRIM(Kategorie) = ? COLLATE NOCASEDE AND KategoNr <> ?",
        dao::dbOpenDynaset, {modRun::Name(name), ausser});
    const bool ja = rs(QStringLiteral("Expr1000")).Value().toLongLong() > 0;
    rs.Close();
    return ja;
}

void meldeDoppelt()
{
    forms::MsgBox(Doppelt, forms::vbOKOnly + forms::vbInformation, modRun::Titel);
}

void meldeSystemkategorie()
{
    forms::MsgBox(QStringLiteral("ACHTUNG: Systemkategorie, keine Änderungen oder Löschung erlaubt!"),
                  forms::vbOKOnly + forms::vbInformation, modRun::Titel);
}

void zeigeAnzahl(Katego &k)
{
    k.lblAnzahl->setText(QString::number(k.tblKatego->top().rowCount()));
}

// The contact overview's grid, switched to its top level; nullptr before it exists.
forms::ListGrid *uebersicht()
{
    KontaktUebers *u = forms::loadedForm<KontaktUebers>();
    if (!u)
        return nullptr;
    // The overview grid is switched to its top level first, because callers find and change rows
    // through top().
    u->tblKUebers->switchToTop();
    return u->tblKUebers;
}

// The search dialog's results: rename a category in column 1, or remove the rows of contacts.
void folgeSuche(const QString *alterName, const QString *neuerName, const QSet<QString> *geloeschteKontakte)
{
    SuchKont *s = forms::loadedForm<SuchKont>();
    if (!s)
        return;
    forms::GridList &liste = s->tblSuch->top();
    // Runs from the last row to the first, so removeRow never shifts a row that is still to be
    // visited.
    for (int r = liste.rowCount() - 1; r >= 0; --r) {
        if (alterName && neuerName && liste.text(r, 1) == *alterName)
            liste.setText(r, 1, *neuerName);
        if (geloeschteKontakte && geloeschteKontakte->contains(liste.text(r, 0)))
            liste.removeRow(r);
    }
    // The found count is updated only when rows may have been removed; it is emptied when no row
    // is left.
    if (geloeschteKontakte)
        s->lblGefDS->setText(liste.rowCount() > 0 ? QString::number(liste.rowCount()) : QString());
}

// Categories are written under the contact right, as the contacts they hold.
bool darfSchreiben()
{
    return modStart::PruefeZugriff(modStart::Recht::Kontakt);
}

void fuelleCombo(QComboBox &cbo)
{
    // The category chosen stays chosen by its key, under its new name after a rename.
    const qint32 vorher = modRun::GewaehlterSchluessel(cbo);
    modStart::loadcboKatego(cbo);
    if (vorher != 0 && modRun::GewaehlterSchluessel(cbo) != vorher)
        modRun::WaehleSchluessel(cbo, vorher);
}

// The write of a change to category nr, in one transaction: its record is sought and handed to
// schreibe. Returns the change's result when it ends here: true after a system category (refused
// with its box, nothing written) or a category gone meanwhile (reported), both with the fields
// emptied; false when the write failed. Returns nothing once schreibe has run.
std::optional<bool> aendereKatego(const QString &routine, qlonglong nr,
                                  const std::function<void(dao::Recordset &)> &schreibe)
{
    // A system category is refused before any transaction opens.
    if (IstSystemkategorie(nr)) {
        meldeSystemkategorie();
        LeereKategoFelder();
        return true;
    }
    Trap t(Modul, routine);
    // writeRecord ends in one of three ways: a failed write, a written record, or a record not
    // found; the last is reported as missing.
    const Trap::Satz satz = t.writeRecord("Katego", nr, schreibe);
    if (satz == Trap::Satz::Fehler)
        return false;
    if (satz == Trap::Satz::Geschrieben)
        return std::nullopt;
    modRun::ZeigeDSFehlt();
    LeereKategoFelder();
    return true;
}

} // namespace

bool IstSystemkategorie(qint64 kategoNr)
{
    // Keys 1 and 2 are the system categories, whatever their names.
    return kategoNr == 1 || kategoNr == 2;
}

void AktualisiereKategoCombos()
{
    if (Kontakt *k = forms::loadedForm<Kontakt>())
        fuelleCombo(*k->cboKatego);
    if (SuchKont *s = forms::loadedForm<SuchKont>())
        s->FuelleKategorien();
}

void InitialisiereKatego()
{
    modGVar::SetzeSpeicherModus();
    // varListe starts as two empty slots, the shape of a Katego grid row.
    gv().varListe = QVariantList(2);
}

bool PruefeKategoEingabe()
{
    const QLineEdit &box = *forms::form<Katego>().txtKatego;
    // As typed: a line break at the end is no blank to drop.
    if (modRun::IstName(box.text()) && nameAus(box).size() <= MaxNamenslaenge)
        return true;
    modRun::ZeigeEingabeFehler();
    return false;
}

void LeereKategoFelder()
{
    Katego &k = forms::form<Katego>();
    k.txtKatego->clear();
    k.lblKategoNr->clear();
    k.txtKatego->setFocus();
    // Emptying the fields also leaves edit mode, so the next save inserts a new category.
    modGVar::VerlasseEditModus(k);
}

bool SpeicherKatego()
{
    if (!darfSchreiben())
        return false;
    Katego &k = forms::form<Katego>();
    const QString name = nameAus(*k.txtKatego);
    Trap t(Modul, QStringLiteral("SpeicherKatego"));
    bool doppelt = false;
    qlonglong neu = 0;
    QString gespeichert;
    const bool ok = t.write(*gv().wsDaten, [&] {
        // The duplicate check runs inside the same transaction as the insert. The transaction
        // still counts as written when a duplicate is found, so the duplicate is reported after
        // it.
        doppelt = gibtEs(name, 0);
        if (doppelt)
            return;
        dao::Recordset rs = gv().dbDaten.OpenRecordset("Katego", dao::dbOpenTable);
        rs.AddNew();
        rs(QStringLiteral("kategorie")) = name;
        rs.Update();
        // With the primary key index, MoveLast lands on the highest key, which is taken as the new
        // category's number.
        rs.Index(QStringLiteral("PrimaryKey"));
        rs.MoveLast();
        neu = rs(QStringLiteral("kategonr")).Value().toLongLong();
        // The name is read back from the record, and that stored value is what the grids show.
        gespeichert = rs(QStringLiteral("kategorie")).Value().toString();
        rs.Close();
    });
    if (!ok)
        return false;
    if (doppelt) {
        meldeDoppelt();
        return false;
    }
    auto &g = gv();
    // The Katego grid row is {nr, name}. The overview row has three columns, with the middle one
    // left empty.
    g.varListe = QVariantList{neu, gespeichert};
    k.tblKatego->top().addRow(g.varListe);
    zeigeAnzahl(k);
    if (forms::ListGrid *u = uebersicht()) {
        g.varListe = QVariantList{neu, QString(), gespeichert};
        u->top().addRow(g.varListe);
    }
    AktualisiereKategoCombos();
    LeereKategoFelder();
    return true;
}

// row is a hint for finding the category's grid row; findKey searches by the key.
bool UpdateKatego(int &row)
{
    if (!darfSchreiben())
        return false;
    Katego &k = forms::form<Katego>();
    const qlonglong nr = forms::labelNumber(*k.lblKategoNr);
    const QString name = nameAus(*k.txtKatego);
    bool doppelt = false;
    QString alt;
    QString gespeichert;
    const std::optional<bool> ende = aendereKatego(QStringLiteral("UpdateKatego"), nr, [&](dao::Recordset &rs) {
        // Excluding its own key lets a category be saved under its own name, for example with only
        // its case changed.
        doppelt = gibtEs(name, nr);
        if (doppelt)
            return;
        alt = rs(QStringLiteral("kategorie")).Value().toString();
        rs.Edit();
        rs(QStringLiteral("kategorie")) = name;
        rs.Update();
        gespeichert = rs(QStringLiteral("kategorie")).Value().toString();
        rs.Close();
    });
    // A set result means the change ended inside aendereKatego, and that result is returned as it
    // is.
    if (ende)
        return *ende;
    if (doppelt) {
        meldeDoppelt();
        return false;
    }
    const int zeile = k.tblKatego->top().findKey(nr, row);
    if (zeile >= 0)
        k.tblKatego->top().setText(zeile, 1, gespeichert);
    if (forms::ListGrid *u = uebersicht()) {
        // The overview row is found by the key's text in column 0. Column 2 gets the new name plus
        // its contact count, for example "Medien  [4]" for four contacts, or the bare name for
        // none.
        const int r = u->top().find(0, QString::number(nr));
        Trap t(Modul, QStringLiteral("UpdateKatego"));
        if (r >= 0)
            t.step([&] {
                const long n = modKontakt::ErmittleKategoAnzahl(r);
                u->top().setText(
                    r, 2, n != 0 ? gespeichert + QStringLiteral("  [") + QString::number(n) + u']' : gespeichert);
            });
    }
    // Search results still show the old name in column 1, so they are renamed by matching that old
    // text.
    folgeSuche(&alt, &gespeichert, nullptr);
    AktualisiereKategoCombos();
    LeereKategoFelder();
    return true;
}

bool LoescheKatego(int &row)
{
    if (!darfSchreiben())
        return false;
    Katego &k = forms::form<Katego>();
    const qlonglong nr = forms::labelNumber(*k.lblKategoNr);
    QSet<QString> kontakte;
    const std::optional<bool> ende = aendereKatego(QStringLiteral("LoescheKatego"), nr, [&](dao::Recordset &rs) {
        // The contacts go with the category (the relation cascades): note which they are first.
        dao::Recordset kr =
            gv().dbDaten.OpenRecordset("SELECT KNr FROM Kontakt WHERE KategoNr = ?", dao::dbOpenDynaset, {nr});
        while (!kr.Eof()) {
            // Keys are kept as decimal text to match the search grid's column 0, where folgeSuche
            // removes them.
            kontakte.insert(QString::number(kr(0).Value().toLongLong()));
            kr.MoveNext();
        }
        kr.Close();
        rs.Delete();
        rs.Close();
    });
    if (ende)
        return *ende;
    const int zeile = k.tblKatego->top().findKey(nr, row);
    if (zeile >= 0)
        k.tblKatego->top().removeRow(zeile);
    zeigeAnzahl(k);
    if (forms::ListGrid *u = uebersicht()) {
        const int r = u->top().find(0, QString::number(nr));
        if (r >= 0)
            u->top().removeRow(r);
    }
    // Only the search results need the deleted contacts removed; the Katego and overview rows were
    // removed above.
    folgeSuche(nullptr, nullptr, &kontakte);
    AktualisiereKategoCombos();
    LeereKategoFelder();
    return true;
}

void loadKatego(int &row, int &col)
{
    (void)col;
    Katego &k = forms::form<Katego>();
    Trap t(Modul, QStringLiteral("loadKatego"));
    qlonglong nr = 0;
    // If no key can be read from the chosen row, nothing is loaded.
    if (!t.step([&] { nr = k.tblKatego->top().value(row, 0).toLongLong(); }))
        return;
    t.step([&] {
        dao::Recordset rs =
            gv().dbDaten.OpenRecordset("SELECT * FROM Katego WHERE KategoNr = ?", dao::dbOpenDynaset, {nr});
        // Any count other than one record is reported as missing, and the fields stay untouched.
        if (rs.RecordCount() != 1) {
            rs.Close();
            modRun::ZeigeDSFehlt();
            return;
        }
        const QString name = rs(QStringLiteral("kategorie")).Value().toString();
        const qlonglong nummer = rs(QStringLiteral("kategonr")).Value().toLongLong();
        rs.Close();
        // A system category is refused by either of its names or by its key; edit mode is left and
        // the fields stay empty.
        if (name == Aktiv || name == Passiv || IstSystemkategorie(nummer)) {
            meldeSystemkategorie();
            modGVar::VerlasseEditModus(k);
            return;
        }
        k.lblKategoNr->setText(QString::number(nummer));
        k.txtKatego->setText(name);
    });
}

} // namespace modKatego
