/*
 * Keeps the Benutzer and Gruppen tables and the two grids of the Benutzer window in step as users
 * and groups are added, changed and deleted. Every write runs in Trap::write on the data
 * workspace. The checks for a duplicate name, the last holder of the right Benutzerverwaltung and
 * the logged-in user run inside that write and return an Abbruch, which melde shows once the write
 * is over. Changes and deletes go through aendere: it seeks the record by key and hands it to a
 * per-operation lambda. A second lambda then brings the grids in step, or, when the record had
 * vanished, every grid row whose key is no longer stored is dropped.
 */
#include "core/modBenutzer.h"
#include "core/Benutzer.h"
#include "core/Main.h"
#include "core/modGVar.h"
#include "core/modRun.h"
#include "core/modStart.h"
#include "core/trap.h"

#include "dao/dao.h"
#include "forms/fields.h"
#include "forms/form.h"
#include "forms/listgrid.h"
#include "forms/services.h"
#include "forms/statusbar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTabWidget>

#include <functional>

namespace {

using modRun::Trap;

// Passed to each modBenutzer Trap as the module in which an error arose.
const QString Modul = QStringLiteral("modBenutzer");

// The texts melde shows; aendere picks the user or the group variant of the duplicate and
// logged-in refusals.
const QString TextDoppelterBenutzer =
    QStringLiteral("ACHTUNG: Ein Benutzer mit diesem Namen ist bereits vorhanden, Vorgang abgebrochen !");
const QString TextDoppelteGruppe =
    QStringLiteral("ACHTUNG: Eine Gruppe mit diesem Namen ist bereits vorhanden, Vorgang abgebrochen !");
const QString TextLetzterVerwalter = QStringLiteral(
    "ACHTUNG: Mindestens ein Benutzer muss Zugriff auf die Benutzerverwaltung behalten, Vorgang abgebrochen !");
const QString TextAngemeldet =
    QStringLiteral("ACHTUNG: Der angemeldete Benutzer kann nicht gelöscht werden, Vorgang abgebrochen !");
const QString TextGruppeAngemeldet =
    QStringLiteral("ACHTUNG: Die Gruppe des angemeldeten Benutzers kann nicht gelöscht werden, Vorgang abgebrochen !");

// Why a write was not made.
enum class Abbruch { Keiner, Doppelt, LetzterVerwalter, Angemeldet };

Benutzer &fenster()
{
    // Each helper below reaches the window through this call rather than keeping a pointer.
    return forms::form<Benutzer>();
}

bool benutzerTab(const Benutzer &b)
{
    // Tab 0 is the users tab; any other index counts as the groups tab.
    return b.tabBV->currentIndex() == 0;
}

// Empties one side only: the users side when benutzer is true, else the groups side. Clearing the
// number label matters, because LeereBVFelder reads both labels to decide whether editing has
// ended.
void leere(Benutzer &b, bool benutzer, bool fokus)
{
    if (benutzer) {
        b.lblBNr->clear();
        b.txtBenutzer->clear();
        b.txtPassw->clear();
        b.txtPasswBest->clear();
        // Index -1 makes GewaehlterSchluessel return 0, and the emptied edit text leaves no group
        // name typed that a later save could look up.
        b.cboBG->setCurrentIndex(-1);
        b.cboBG->setEditText(QString());
        if (fokus)
            b.txtBenutzer->setFocus();
    } else {
        b.lblGNr->clear();
        b.txtGruppe->clear();
        for (QCheckBox *chk : b.Rechte())
            chk->setChecked(false);
        if (fokus)
            b.txtGruppe->setFocus();
    }
}

void zeigeAnzahl(Benutzer &b)
{
    // Called after every row is added or removed, so the labels always show the current grid
    // sizes.
    b.lblBAnzahl->setText(QString::number(b.tblBenutzer->rowCount()));
    b.lblGAnzahl->setText(QString::number(b.tblZugriff->rowCount()));
}

void entferneZeile(forms::ListGrid &grid, qlonglong key, int row)
{
    // row is only a hint for findKey; if the key is no longer in the grid, nothing is removed.
    const int zeile = grid.findKey(key, row);
    if (zeile >= 0)
        grid.removeRow(zeile);
}

// The name of the logged-in user (status panel 4), "" when nobody is logged in.
QString angemeldet()
{
    Main *main = forms::loadedForm<Main>();
    return main ? main->StatusBar1->panelText(4) : QString();
}

void setzeAngemeldet(const QString &name)
{
    // Panel 4 is where angemeldet reads the name back; when no Main form is loaded, nothing is
    // written.
    if (Main *main = forms::loadedForm<Main>())
        main->StatusBar1->setPanelText(4, name);
}

// Runs a counting query whose result column must be aliased Expr1000, binding params to the ?
// marks in order; every caller's SQL follows this alias.
long long zahl(dao::Sql sql, const QVariantList &params)
{
    dao::Recordset rs = gv().dbDaten.OpenRecordset(sql, dao::dbOpenDynaset, params);
    const long long n = rs(QStringLiteral("Expr1000")).Value().toLongLong();
    rs.Close();
    return n;
}

// Users who hold the right Benutzerverwaltung, leaving out user ohneBNr and the users of
// group ohneGNr (0: none left out).
long long verwalter(qlonglong ohneBNr, qlonglong ohneGNr)
{
    // The join counts a user only when his own group has a non-zero Benutzerverwaltung.
    return zahl("SELECT COUNT(*) AS Expr1000 FROM Benutzer b, Gruppen g WHERE g.GNr = b.GNr "
                "AND g.Benutzerverwaltung <> 0 AND b.BNr <> ? AND b.GNr <> ?",
                {ohneBNr, ohneGNr});
}

// Whether a change leaves nobody with the right Benutzerverwaltung where somebody held it:
// the users left out (see verwalter) lose it, dazu users gain it.
bool letzterVerwalter(qlonglong ohneBNr, qlonglong ohneGNr, long long dazu)
{
    // Example: two administrators, both in group 5, and group 5 is to be deleted:
    // verwalter(0,0)=2>0 and verwalter(0,5)+0=0, so the change is refused. When nobody held the
    // right before, verwalter(0,0)=0 and nothing is ever refused.
    return verwalter(0, 0) > 0 && verwalter(ohneBNr, ohneGNr) + dazu == 0;
}

bool gruppeVerwaltet(qlonglong gnr)
{
    // UpdateBenutzer uses this to count the edited user as holding the right in his new group.
    return zahl("SELECT COUNT(*) AS Expr1000 FROM Gruppen WHERE GNr = ? AND Benutzerverwaltung <> 0", {gnr}) > 0;
}

long long mitgliederzahl(qlonglong gnr)
{
    // UpdateBG passes this as dazu when the group keeps or gains the right, since all its members
    // then hold it.
    return zahl("SELECT COUNT(*) AS Expr1000 FROM Benutzer WHERE GNr = ?", {gnr});
}

QSet<QString> schluessel(dao::Sql sql, const QVariantList &params)
{
    QSet<QString> menge;
    dao::Recordset rs = gv().dbDaten.OpenRecordset(sql, dao::dbOpenDynaset, params);
    while (!rs.Eof()) {
        // Each key is stored as decimal text so it compares directly with grid.text(r, 0).
        menge.insert(QString::number(rs(0).Value().toLongLong()));
        rs.MoveNext();
    }
    rs.Close();
    return menge;
}

// The keys both tables hold now; the grids drop rows whose record is gone.
struct Bestand
{
    // Stays false unless lies ran, so raeumeAuf prunes the grids only after a seek that found
    // nothing.
    bool gelesen = false;
    QSet<QString> benutzer;
    QSet<QString> gruppen;

    // Reads every key of both tables inside the same transaction as the failed seek.
    void lies()
    {
        benutzer = schluessel("SELECT BNr FROM Benutzer", {});
        gruppen = schluessel("SELECT GNr FROM Gruppen", {});
        gelesen = true;
    }
};

void behalteNur(forms::ListGrid &grid, const QSet<QString> &keys)
{
    // Walks from the last row up, so removing row r does not shift rows still to be checked.
    for (int r = grid.rowCount() - 1; r >= 0; --r)
        if (!keys.contains(grid.text(r, 0)))
            grid.removeRow(r);
}

void raeumeAuf(Benutzer &b, const Bestand &bestand)
{
    if (!bestand.gelesen)
        return;
    // A user and a group may each have gone meanwhile; both grids are pruned, then the counts are
    // shown again.
    behalteNur(*b.tblBenutzer, bestand.benutzer);
    behalteNur(*b.tblZugriff, bestand.gruppen);
    zeigeAnzahl(b);
}

// Shows why a write was not made; false when it was made.
bool melde(Abbruch abbruch, const QString &doppelt, const QString &angemeldet = QString())
{
    QString text;
    switch (abbruch) {
    case Abbruch::Keiner: return false;
    // Doppelt and Angemeldet take the text the caller passes; SpeicherBenutzer and SpeicherBG pass
    // none for Angemeldet, since they never return it.
    case Abbruch::Doppelt: text = doppelt; break;
    case Abbruch::LetzterVerwalter: text = TextLetzterVerwalter; break;
    case Abbruch::Angemeldet: text = angemeldet; break;
    }
    forms::MsgBox(text, forms::vbOKOnly + forms::vbInformation, modRun::Titel);
    return true;
}

// The groups-grid row of the current Gruppen record: GNr, GName and the ten rights.
QVariantList gruppenZeile(dao::Recordset &rs)
{
    // Column order is GNr, GName, then right r in column r+2. LadeZugriff and UpdateBG rely on
    // that same layout.
    QVariantList zeile{rs(QStringLiteral("GNr")).Value().toLongLong(), rs(QStringLiteral("GName")).Value().toString()};
    for (int r = 0; r < 10; ++r)
        zeile << rs(modStart::Rechtsspalte(modStart::Recht(r))).Value().toBool();
    return zeile;
}

bool nameVergeben(const QString &name, qlonglong ausser)
{
    // Stored names are trimmed and compared byte for byte; ausser leaves out the record being
    // changed, and inserts pass 0.
    return zahl("SELECT COUNT(*) AS Expr1000 FROM Benutzer WHERE TRIM(Name) = ? COLLATE BINARY AND BNr <> ?",
                {name, ausser}) > 0;
}

bool gruppeVergeben(const QString &name, qlonglong ausser)
{
    // Unlike user names, group names are compared under the NOCASEDE collation.
    return zahl("SELECT COUNT(*) AS Expr1000 FROM Gruppen WHERE TRIM(GName) = ? COLLATE NOCASEDE AND GNr <> ?",
                {name, ausser}) > 0;
}

// A change to the stored user (benutzer) or group of key, as the four changes make it. In one
// transaction the record is sought and handed to schreibe, which returns why it refuses (or
// Keiner). Then a refusal is shown, a record gone meanwhile is reported and the grids drop every
// row whose record is gone, or else danach brings the grids in step; last, the user's or the
// group's fields are emptied. False when the write failed or was refused.
bool aendere(const QString &routine, bool benutzer, qlonglong key,
             const std::function<Abbruch(dao::Recordset &)> &schreibe, const std::function<void()> &danach)
{
    Trap t(Modul, routine);
    bool gefunden = false;
    Abbruch abbruch = Abbruch::Keiner;
    Bestand bestand;
    // Both the seek and the schreibe call run inside the transaction. A refusal returns normally,
    // so no exception ends the write; only abbruch tells that nothing was stored.
    const bool ok = t.write(*gv().wsDaten, [&] {
        dao::Recordset rs = benutzer ? gv().dbDaten.SeekKey("Benutzer", key) : gv().dbDaten.SeekKey("Gruppen", key);
        // The keys are read now, within the same transaction, so the grids can drop the rows of
        // records deleted elsewhere.
        if (rs.NoMatch()) {
            bestand.lies();
            return;
        }
        gefunden = true;
        abbruch = schreibe(rs);
    });
    // On failure or refusal, false is returned before the grids or fields are touched, so the
    // fields keep what was typed.
    if (!ok || melde(abbruch, benutzer ? TextDoppelterBenutzer : TextDoppelteGruppe,
                     benutzer ? TextAngemeldet : TextGruppeAngemeldet))
        return false;
    Benutzer &b = fenster();
    // A missing record shows the message and prunes the grids; danach is not called then.
    if (!gefunden) {
        modRun::ZeigeDSFehlt();
        raeumeAuf(b, bestand);
    } else {
        danach();
    }
    // Runs on both the found and the not-found path.
    leere(b, benutzer, true);
    return true;
}

} // namespace

namespace modStart {

// Fills the users grid with BNr, Name, Passwort and GName, ordered by BNr. The inner join lists
// only users whose GNr matches a stored group.
void loadTblBenutzer()
{
    Trap t(QStringLiteral("modStart"), QStringLiteral("loadTblBenutzer"));
    forms::ListGrid &grid = *fenster().tblBenutzer;
    dao::Recordset rs;
    t.step([&] {
        rs = gv().dbDaten.OpenRecordset("SELECT b.BNr, b.Name, b.Passwort, g.GName FROM Benutzer b, Gruppen g "
                                        "WHERE g.GNr = b.GNr ORDER BY b.BNr",
                                        dao::dbOpenDynaset);
    });
    // If the open step left the recordset closed, the grid stays as it was.
    if (!rs.IsOpen())
        return;
    t.step([&] {
        while (!rs.Eof()) {
            grid.addRow(QVariantList{rs(0).Value().toLongLong(), rs(1).Value().toString(), rs(2).Value().toString(),
                                     rs(3).Value().toString()});
            rs.MoveNext();
        }
    });
    rs.Close();
}

// Fills the groups grid through gruppenZeile, so its columns match what LadeZugriff and UpdateBG
// expect.
void loadTblZugriff()
{
    Trap t(QStringLiteral("modStart"), QStringLiteral("loadTblZugriff"));
    forms::ListGrid &grid = *fenster().tblZugriff;
    dao::Recordset rs;
    t.step([&] { rs = gv().dbDaten.OpenRecordset("SELECT * FROM Gruppen ORDER BY GNr", dao::dbOpenDynaset); });
    if (!rs.IsOpen())
        return;
    t.step([&] {
        while (!rs.Eof()) {
            grid.addRow(gruppenZeile(rs));
            rs.MoveNext();
        }
    });
    rs.Close();
}

// Fills the list from the groups grid rather than the database, so loadTblZugriff must run first.
// Each item's data is its GNr.
void loadcboBG(QComboBox &cbo)
{
    const forms::ListGrid &grid = *fenster().tblZugriff;
    // The chosen key and the typed text are taken before clear, which drops both.
    const qint32 gewaehlt = modRun::GewaehlterSchluessel(cbo);
    const QString getippt = cbo.currentText();
    const int anzahl = grid.rowCount();
    cbo.clear();
    for (int r = 0; r < anzahl; ++r)
        cbo.addItem(grid.text(r, 1), grid.text(r, 0).toLongLong());
    // A list filled from code has no entry chosen, unless one was chosen before: a loaded user
    // keeps his group when the administrator comes back from the groups tab.
    modRun::WaehleSchluessel(cbo, gewaehlt, getippt);
}

} // namespace modStart

namespace modBenutzer {

// Plain QString equality: case and every character count.
bool PruefeGleichheit(const QString &a, const QString &b)
{
    return a == b;
}

qint32 ErmittleGNr(const QString &name)
{
    Trap t(Modul, QStringLiteral("ErmittleGNr"));
    qint32 nr = 0;
    t.step([&] {
        dao::Recordset rs =
            gv().dbDaten.OpenRecordset("SELECT GNr FROM Gruppen WHERE GName = ?", dao::dbOpenDynaset, {name});
        // Only exactly one match gives a key; none or several show the box and leave 0, which
        // callers read as "no group".
        if (rs.RecordCount() == 1)
            nr = qint32(rs(0).Value().toLongLong());
        else
            forms::MsgBox(QStringLiteral("Keine Benutzergruppe angelegt! Bitte legen Sie zuerst eine Gruppe an."),
                          forms::vbOKOnly + forms::vbCritical, modRun::Titel);
        rs.Close();
    });
    return nr;
}

QString ErmittleGName(qint32 nr)
{
    Trap t(Modul, QStringLiteral("ErmittleGName"));
    // "0" is what is returned when there is not exactly one row, or when the step fails.
    QString name = QStringLiteral("0");
    t.step([&] {
        dao::Recordset rs =
            gv().dbDaten.OpenRecordset("SELECT GName FROM Gruppen WHERE GNr = ?", dao::dbOpenDynaset, {nr});
        if (rs.RecordCount() == 1)
            name = rs(0).Value().toString();
        rs.Close();
    });
    return name;
}

namespace {

// The group the list shows: the key of the group chosen from the list (a loaded user's own, or
// the one the administrator picked), else the group of the name typed, by ErmittleGNr.
qint32 gewaehlteGruppe(const Benutzer &b)
{
    const qint32 gnr = modRun::GewaehlterSchluessel(*b.cboBG);
    // Example: a group name typed over the list text makes GewaehlterSchluessel return 0, so the
    // name is looked up and its GNr used.
    return gnr != 0 ? gnr : ErmittleGNr(modRun::Name(b.cboBG->currentText()));
}

} // namespace

bool SpeicherBenutzer()
{
    Benutzer &b = fenster();
    // The name is trimmed, while the password is stored exactly as typed.
    const QString name = modRun::Name(b.txtBenutzer->text());
    const QString passwort = b.txtPassw->text();
    const qint32 gnr = gewaehlteGruppe(b);
    // ErmittleGNr has already shown its box here; the fields are emptied and true returned with
    // nothing written.
    if (gnr == 0) {
        leere(b, true, true);
        return true;
    }
    Trap t(Modul, QStringLiteral("SpeicherBenutzer"));
    Abbruch abbruch = Abbruch::Keiner;
    QVariantList zeile;
    const bool ok = t.write(*gv().wsDaten, [&] {
        // The duplicate check runs inside the transaction, so it sees the same state the insert
        // writes into.
        if (nameVergeben(name, 0)) {
            abbruch = Abbruch::Doppelt;
            return;
        }
        dao::Recordset rs = gv().dbDaten.OpenRecordset("Benutzer", dao::dbOpenTable);
        rs.AddNew();
        rs(QStringLiteral("Name")) = name;
        rs(QStringLiteral("Passwort")) = passwort;
        rs(QStringLiteral("GNr")) = gnr;
        rs.Update();
        // After Update, the PrimaryKey index and MoveLast reach the record with the highest BNr,
        // which is read back as the new user for his grid row.
        rs.Index(QStringLiteral("PrimaryKey"));
        rs.MoveLast();
        zeile = {rs(QStringLiteral("BNr")).Value().toLongLong(), rs(QStringLiteral("Name")).Value().toString(),
                 rs(QStringLiteral("Passwort")).Value().toString()};
        rs.Close();
    });
    if (!ok || melde(abbruch, TextDoppelterBenutzer))
        return false;
    // The group name for column 3 is read after the commit.
    const QString gruppe = ErmittleGName(gnr);
    if (!gruppe.isEmpty()) {
        zeile << gruppe;
        b.tblBenutzer->addRow(zeile);
    }
    leere(b, true, true);
    zeigeAnzahl(b);
    return true;
}

bool SpeicherBG()
{
    Benutzer &b = fenster();
    const QString name = modRun::Name(b.txtGruppe->text());
    Trap t(Modul, QStringLiteral("SpeicherBG"));
    Abbruch abbruch = Abbruch::Keiner;
    QVariantList zeile;
    const bool ok = t.write(*gv().wsDaten, [&] {
        // Unlike SpeicherBenutzer, no group lookup precedes this; only the duplicate name can
        // refuse it.
        if (gruppeVergeben(name, 0)) {
            abbruch = Abbruch::Doppelt;
            return;
        }
        dao::Recordset rs = gv().dbDaten.OpenRecordset("Gruppen", dao::dbOpenTable);
        rs.AddNew();
        rs(QStringLiteral("GName")) = name;
        // The right boxes are written into the new record before Update, so a failure here rolls
        // back the whole insert.
        SichereZugriff(rs);
        rs.Update();
        rs.Index(QStringLiteral("PrimaryKey"));
        rs.MoveLast();
        // The grid row is built from the stored record, not from the boxes.
        zeile = gruppenZeile(rs);
        rs.Close();
    });
    if (!ok || melde(abbruch, TextDoppelteGruppe))
        return false;
    b.tblZugriff->addRow(zeile);
    leere(b, false, true);
    zeigeAnzahl(b);
    // The new group becomes choosable for users at once.
    modStart::loadcboBG(*b.cboBG);
    return true;
}

void SichereZugriff(dao::Recordset &rs)
{
    // Part of the caller's write: an error ends that write (rolled back) instead of going on.
    const QList<QCheckBox *> rechte = fenster().Rechte();
    // Box r is written to column Rechtsspalte(Recht(r)), so the order of Rechte() must follow the
    // Recht numbering.
    for (int r = 0; r < rechte.size(); ++r)
        rs(modStart::Rechtsspalte(modStart::Recht(r))) = modRun::ErmittleChkWert(*rechte[r]);
}

void LadeZugriff(int row)
{
    Trap t(Modul, QStringLiteral("LadeZugriff"));
    Benutzer &b = fenster();
    const QList<QCheckBox *> rechte = b.Rechte();
    for (int r = 0; r < rechte.size(); ++r)
        t.step([&] { rechte[r]->setChecked(b.tblZugriff->value(row, r + 2).toBool()); });
}

void LeereBVFelder()
{
    Benutzer &b = fenster();
    // Only the shown tab is emptied; the other tab keeps its loaded record.
    leere(b, benutzerTab(b), true);
    // No record of either tab is shown any more: the window no longer edits.
    if (b.lblBNr->text().isEmpty() && b.lblGNr->text().isEmpty())
        modGVar::VerlasseEditModus(b);
}

// Empties both tabs and leaves edit mode whatever was loaded.
void LeereAlleBVFelder()
{
    Benutzer &b = fenster();
    leere(b, true, false);
    leere(b, false, false);
    modGVar::VerlasseEditModus(b);
}

void loadBAuswahl(int row, int col)
{
    (void)col;
    Benutzer &b = fenster();
    const forms::ListGrid &grid = *b.tblBenutzer;
    // A click outside the rows, such as row -1, loads nothing.
    if (row < 0 || row >= grid.rowCount())
        return;
    // The user's group by its key: saved unchanged, he stays in it whatever its name.
    bool fehler = false;
    // 0 is the default, and fehler tells a read error apart from a stored value.
    const qint32 gnr =
        modRun::einWert<qint32>(Modul, QStringLiteral("loadBAuswahl"), "SELECT GNr FROM Benutzer WHERE BNr = ?",
                                grid.text(row, 0).toLongLong(), 0, &fehler);
    if (fehler)
        return; // the box has told; nothing is loaded that a save could take for his group
    b.lblBNr->setText(grid.text(row, 0));
    b.txtBenutzer->setText(grid.text(row, 1));
    // Both boxes hold the stored password, so that an unchanged one passes the confirmation.
    b.txtPassw->setText(grid.text(row, 2));
    b.txtPasswBest->setText(grid.text(row, 2));
    // Selects the list item whose data is gnr; if no item has that key, the grid's group name is
    // put in as edit text.
    modRun::WaehleSchluessel(*b.cboBG, gnr, grid.text(row, 3));
}

void loadBGAuswahl(int row, int col)
{
    (void)col;
    Benutzer &b = fenster();
    const forms::ListGrid &grid = *b.tblZugriff;
    if (row < 0 || row >= grid.rowCount())
        return;
    // The number label marks which group a later UpdateBG or LoescheZugriff acts on.
    b.lblGNr->setText(grid.text(row, 0));
    b.txtGruppe->setText(grid.text(row, 1));
    LadeZugriff(row);
}

bool UpdateBenutzer(int row)
{
    Benutzer &b = fenster();
    // The key comes from the number label, not from the grid row.
    const qlonglong key = forms::labelNumber(*b.lblBNr);
    const QString name = modRun::Name(b.txtBenutzer->text());
    const QString passwort = b.txtPassw->text();
    const qint32 gnr = gewaehlteGruppe(b);
    // gnr 0 means the group lookup failed and its box has been shown.
    if (gnr == 0) {
        // The stored user and its grid row stay as they were.
        leere(b, true, true);
        return true;
    }
    // Read before the write, so the check still holds the old login name.
    const QString ich = angemeldet();
    bool warIch = false;
    return aendere(
        QStringLiteral("UpdateBenutzer"), true, key,
        [&](dao::Recordset &rs) {
            if (nameVergeben(name, key))
                return Abbruch::Doppelt;
            // Example: the only administrator moved to a group without the right gives dazu 0 and
            // verwalter(key,0)=0, so the move is refused. Moving into a group with the right gives
            // dazu 1 and is never refused.
            if (letzterVerwalter(key, 0, gruppeVerwaltet(gnr) ? 1 : 0))
                return Abbruch::LetzterVerwalter;
            // Compared against the stored name before it is overwritten.
            warIch = !ich.isEmpty() && rs(QStringLiteral("Name")).Value().toString() == ich;
            rs.Edit();
            rs(QStringLiteral("Name")) = name;
            rs(QStringLiteral("Passwort")) = passwort;
            rs(QStringLiteral("GNr")) = gnr;
            rs.Update();
            rs.Close();
            return Abbruch::Keiner;
        },
        [&] {
            const int zeile = b.tblBenutzer->findKey(key, row);
            if (zeile >= 0) {
                b.tblBenutzer->setText(zeile, 1, name);
                b.tblBenutzer->setText(zeile, 2, passwort);
                // The group name is read after the commit, for column 3.
                b.tblBenutzer->setText(zeile, 3, ErmittleGName(gnr));
            }
            // The logged-in user is known by his name: a renamed one keeps his rights checks.
            if (warIch)
                setzeAngemeldet(name);
        });
}

bool UpdateBG(int row)
{
    Benutzer &b = fenster();
    const qlonglong key = forms::labelNumber(*b.lblGNr);
    const QString name = modRun::Name(b.txtGruppe->text());
    // The box state is read as the group's future Benutzerverwaltung value.
    const bool verwaltet = modRun::ErmittleChkWert(*b.chkBenutzer);
    QVariantList gruppe;
    QSet<QString> mitglieder;
    return aendere(
        QStringLiteral("UpdateBG"), false, key,
        [&](dao::Recordset &rs) {
            if (gruppeVergeben(name, key))
                return Abbruch::Doppelt;
            // Example: group 3 holds the only two administrators and its right is cleared: dazu 0
            // and verwalter(0,3)=0, so the change is refused. If the group keeps the right, dazu
            // is 2 and the change passes.
            if (letzterVerwalter(0, key, verwaltet ? mitgliederzahl(key) : 0))
                return Abbruch::LetzterVerwalter;
            // The old name is kept so a rename can be detected after Update.
            const QString alt = rs(QStringLiteral("GName")).Value().toString();
            rs.Edit();
            rs(QStringLiteral("GName")) = name;
            SichereZugriff(rs);
            rs.Update();
            gruppe = gruppenZeile(rs);
            // Members are read only on a rename; otherwise mitglieder stays empty and the
            // users-grid loop below changes nothing.
            if (gruppe.at(1).toString() != alt)
                mitglieder = schluessel("SELECT BNr FROM Benutzer WHERE GNr = ?", {key});
            rs.Close();
            return Abbruch::Keiner;
        },
        [&] {
            forms::ListGrid &grid = *b.tblZugriff;
            const int zeile = grid.findKey(key, row);
            // Column 0, the key, is left as it is; only the name and the rights are rewritten.
            if (zeile >= 0)
                for (int c = 1; c < gruppe.size(); ++c)
                    grid.setValue(zeile, c, gruppe.at(c));
            // The users of a renamed group show its new name.
            forms::ListGrid &benutzer = *b.tblBenutzer;
            for (int r = 0; r < benutzer.rowCount(); ++r)
                if (mitglieder.contains(benutzer.text(r, 0)))
                    benutzer.setText(r, 3, gruppe.at(1).toString());
        });
}

bool LoescheBenutzer(int row)
{
    Benutzer &b = fenster();
    const qlonglong key = forms::labelNumber(*b.lblBNr);
    const QString ich = angemeldet();
    return aendere(
        QStringLiteral("LoescheBenutzer"), true, key,
        [&](dao::Recordset &rs) {
            // Compared exactly against the stored name.
            if (!ich.isEmpty() && rs(QStringLiteral("Name")).Value().toString() == ich)
                return Abbruch::Angemeldet;
            // Only this user is left out, since deleting him removes his right.
            if (letzterVerwalter(key, 0, 0))
                return Abbruch::LetzterVerwalter;
            rs.Delete();
            rs.Close();
            return Abbruch::Keiner;
        },
        [&] {
            entferneZeile(*b.tblBenutzer, key, row);
            zeigeAnzahl(b);
        });
}

bool LoescheZugriff(int row)
{
    Benutzer &b = fenster();
    const qlonglong key = forms::labelNumber(*b.lblGNr);
    const QString ich = angemeldet();
    QSet<QString> mitglieder;
    return aendere(
        QStringLiteral("LoescheZugriff"), false, key,
        [&](dao::Recordset &rs) {
            // The logged-in name is matched byte for byte among the group's members.
            if (!ich.isEmpty() &&
                zahl("SELECT COUNT(*) AS Expr1000 FROM Benutzer WHERE GNr = ? AND Name = ? COLLATE BINARY",
                     {key, ich}) > 0)
                return Abbruch::Angemeldet;
            if (letzterVerwalter(0, key, 0))
                return Abbruch::LetzterVerwalter;
            // The users go with the group (the relation cascades): note which they are first.
            mitglieder = schluessel("SELECT BNr FROM Benutzer WHERE GNr = ?", {key});
            rs.Delete();
            rs.Close();
            return Abbruch::Keiner;
        },
        [&] {
            entferneZeile(*b.tblZugriff, key, row);
            forms::ListGrid &benutzer = *b.tblBenutzer;
            // Goes from the bottom up, so a removal does not skip the next row.
            for (int r = benutzer.rowCount() - 1; r >= 0; --r)
                if (mitglieder.contains(benutzer.text(r, 0)))
                    benutzer.removeRow(r);
            zeigeAnzahl(b);
            // The deleted group leaves the list, so it can no longer be chosen for a user.
            modStart::loadcboBG(*b.cboBG);
        });
}

bool PruefeBenutzerEingabe()
{
    const Benutzer &b = fenster();
    // The password is not checked; a name must be non-blank and pass IstFeldtext.
    if (modRun::IstName(b.txtBenutzer->text()) && modRun::IstName(b.cboBG->currentText()))
        return true;
    modRun::ZeigeEingabeFehler();
    return false;
}

bool PruefeBGEingabe()
{
    // The group form needs only a valid name.
    if (modRun::IstName(fenster().txtGruppe->text()))
        return true;
    modRun::ZeigeEingabeFehler();
    return false;
}

} // namespace modBenutzer
