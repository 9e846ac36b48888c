/*
 * Fills the category grid, the stocking plan grid and the category combo box from the database,
 * reaching each window's grid only through the entry points registered in core::einstiege(). Each
 * database or grid action runs as its own trap step, so a failure is reported and the later steps
 * check whether the grid or recordset they need exists. The category combo is built from the
 * category grid, so loadTblKatego has to run before loadcboKatego for the combo to hold anything.
 */
#include "core/modGVar.h"
#include "core/modRun.h"
#include "core/modStart.h"
#include "core/plugins.h"
#include "core/trap.h"

#include "common/vberror.h"
#include "dao/dao.h"
#include "forms/form.h"
#include "forms/listgrid.h"
#include "forms/services.h"

#include <QComboBox>

namespace modStart {

namespace {

// Marks the two system categories in the grid: "Mitglieder (aktiv)" is shown as "Mitglieder
// (aktiv) -> Systemkategorie <-". loadcboKatego strips the mark again, so the combo shows the
// plain name.
const QString Suffix = QStringLiteral(" -> Systemkategorie <-");
const QString Aktiv = QStringLiteral("Mitglieder (aktiv)");
const QString Passiv = QStringLiteral("Mitglieder (passiv)");

} // namespace

forms::ListGrid *KategoListe()
{
    const auto &kategoListe = core::einstiege().kategoListe;
    return kategoListe ? &kategoListe() : nullptr;
}

void loadTblKatego()
{
    modRun::Trap trap(QStringLiteral("modStart"), QStringLiteral("loadTblKatego"));
    forms::ListGrid *grid = nullptr;
    // Without a registered category list there is no grid; error 91 is thrown inside the step so
    // that the trap reports it, and the load ends.
    if (!trap.step([&] {
            const auto &kategoListe = core::einstiege().kategoListe;
            if (!kategoListe)
                throw vb::Error(91, QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt"));
            grid = &kategoListe();
        }))
        return;
    forms::ListGrid &tbl = *grid;
    dao::Recordset rs;
    trap.step([&] { rs = gv().dbDaten.OpenRecordset("SELECT * FROM Katego", dao::dbOpenDynaset); });
    // When opening failed, rs stays closed and neither reading nor closing is tried.
    if (!rs.IsOpen())
        return;
    trap.step([&] {
        // Rows are appended; the grid is not cleared here, so a second call adds the categories
        // again.
        while (!rs.Eof()) {
            QString name = rs.Fields(QStringLiteral("Kategorie")).Value().toString();
            if (name == Aktiv || name == Passiv)
                name += Suffix;
            tbl.addRow(QVariantList{rs.Fields(QStringLiteral("KategoNr")).Value(), name});
            rs.MoveNext();
        }
    });
    trap.step([&] { rs.Close(); });
}

namespace {
// Bound into the COALESCE placeholders below, in the same order as they appear in the query.
const QString FischartGeloescht = QStringLiteral("(Fischart gelöscht)");
const QString GewaesserGeloescht = QStringLiteral("(Gewässer gelöscht)");
} // namespace

void loadTblBList()
{
    auto &g = gv();
    modRun::Trap trap(QStringLiteral("modStart"), QStringLiteral("loadTblBList"));
    forms::ListGrid *tbl = nullptr;
    trap.step([&] {
        const auto &tblBList = core::einstiege().besatzListe.tblBList;
        if (!tblBList)
            throw vb::Error(91, QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt"));
        tbl = &tblBList();
    });
    if (!tbl)
        return;
    const int jahr = g.intJahr;
    dao::Recordset rs;
    // The names come with the entries. An entry stays when its species or water is deleted in
    // the base data (it records what was stocked) and then says so in place of the name.
    trap.step([&] {
        rs = g.dbDaten.OpenRecordset(
            "SELECT b.BNr, COALESCE(f.FName, ?) AS FName, COALESCE(w.GName, ?) AS GName, b.Zeit, b.Menge "
            "FROM Besatzung b LEFT JOIN Fisch f ON f.FNr = b.FNr LEFT JOIN Gewaesser w ON w.GNr = b.GNr "
            "WHERE b.BJahr = ? ORDER BY b.BNr",
            dao::dbOpenDynaset, {FischartGeloescht, GewaesserGeloescht, jahr});
    });
    // The grid is emptied even when the query did not open, so no rows from an earlier load stay
    // visible.
    if (!trap.step([&] { tbl->clear(); }))
        return;
    // A plan whose read failed is no empty plan: the window is told that it is incomplete, and
    // no "no entries" follows the error box.
    const bool gelesen = rs.IsOpen() && trap.step([&] {
        while (!rs.Eof()) {
            tbl->addRow(QVariantList{rs.Fields(0).Value(), rs.Fields(1).Value().toString(),
                                     rs.Fields(2).Value().toString(), rs.Fields(3).Value().toString(),
                                     modRun::FormatZahl(rs.Fields(4).Value().toDouble())});
            rs.MoveNext();
        }
    });
    if (rs.IsOpen())
        trap.step([&] { rs.Close(); });
    // The window learns the year and whether its plan was read completely.
    if (const auto &geladen = core::einstiege().besatzListe.geladen)
        geladen(jahr, gelesen);
    // The message is shown only after a complete read, only when no rows resulted, and only while
    // blnStartLaden is false.
    if (gelesen && tbl->rowCount() == 0 && !g.blnStartLaden)
        forms::MsgBox(QStringLiteral("Keine Einträge für dieses Jahr vorhanden !"),
                      forms::vbOKOnly + forms::vbInformation, modRun::Titel);
}

void loadTblKUebers()
{
    // When nothing is registered, nothing is loaded and no error is raised.
    if (const auto &init = core::einstiege().ladeschritte.InitialisiereKontaktUebers)
        init();
}

void loadcboKatego(QComboBox &cbo)
{
    const forms::ListGrid *tbl = KategoListe();
    QStringList namen;
    QList<qlonglong> schluessel;
    // With no category list, the loop never runs and namen stays empty, so a filled combo is
    // cleared below.
    for (int i = 0; tbl && i < tbl->top().rowCount(); ++i) {
        QString name = tbl->top().text(i, 1);
        if (name == Aktiv + Suffix)
            name = Aktiv;
        else if (name == Passiv + Suffix)
            name = Passiv;
        namen << name;
        schluessel << tbl->top().text(i, 0).toLongLong();
    }
    // The combo is rebuilt only when count, order, text or key differ; an unchanged list keeps its
    // current selection because clear() is not called.
    bool gleich = namen.size() == cbo.count();
    for (int i = 0; gleich && i < namen.size(); ++i)
        gleich = cbo.itemText(i) == namen[i] && cbo.itemData(i).toLongLong() == schluessel[i];
    if (gleich)
        return;
    cbo.clear();
    for (int i = 0; i < namen.size(); ++i)
        cbo.addItem(namen[i], schluessel[i]);
}

} // namespace modStart
