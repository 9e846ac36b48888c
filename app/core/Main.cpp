/*
 * The program's main window: it hosts the navigation bar control with its drawn image list, a
 * status bar, the menus and two context menus. Clicks on a bar item go through ButtnBar_ItemClick
 * to modMain, which shows that area's window. The context menu actions read the shared row
 * gv().lngDSNr and call the grids and hooks in core::einstiege().bereiche, any of which may be
 * empty. MDIForm_Load opens the database, retrying once after a repair, and ends the program on
 * any other failure. mnuBeenden_Click and closeEvent both end the program, and beendet_ makes that
 * happen only once.
 */
#include "core/Main.h"
#include "core/Info.h"
#include "core/modEnde.h"
#include "core/modGVar.h"
#include "core/modMain.h"
#include "core/modRun.h"
#include "core/modStart.h"
#include "core/navigation.h"
#include "core/plugins.h"
#include "core/trap.h"

#include "com/bstr.h"
#include "com/connpt.h"
#include "com/dispatch.h"
#include "common/vberror.h"
#include "dao/dao.h"
#include "forms/listgrid.h"
#include "forms/services.h"
#include "forms/statusbar.h"
#include "ole/container.h"
#include "ole/imagelist.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QVBoxLayout>

#include <cstdio>
#include <utility>

using forms::MsgBox;

namespace {

// The messages MDIForm_Load shows for the database errors it tells apart; TextReparieren asks yes
// or no, while the others come just before the program ends.
const QString TextNichtGefunden =
    QStringLiteral("ACHTUNG: Datenbank nicht gefunden ! Bitte stellen Sie sicher das sich die Datenbank im ") +
    QStringLiteral("\n\r") +
    QStringLiteral(
        "im Root - Verzeichnis von Torvana befindet (z.B: C:\\...\\Torvana\\tv01.mdb) ! Torvana beendet sich jetzt !");
const QString TextPasswort =
    QStringLiteral("ACHTUNG: Datenbank - Passwort nicht korrekt ! Torvana beendet sich jetzt !");
const QString TextReparieren = QStringLiteral(
    "ACHTUNG: Datenbank konnte nicht geöffnet werden. Soll Torvana versuchen die Datenbank zu reparieren?");
const QString TextBeenden = QStringLiteral("Torvana beendet sich jetzt !");
const QString TextInVerwendung =
    QStringLiteral("ACHTUNG: Die Datenbank wird von einem anderen Programm verwendet ! Bitte beenden Sie das andere "
                   "Programm und starten Sie Torvana danach erneut. Torvana beendet sich jetzt !");

// A database another program holds locked is in use, not damaged: no repair is offered for it.
bool inVerwendung(int nummer)
{
    return nummer == dao::err::Locked || nummer == dao::err::FileInUse;
}

// The eight images of the navigation items, drawn: a coloured tile with the area's initial.
LONG erzeugeBilder()
{
    // Each image is 32 by 32 pixels and is added in the order of bilder.
    const ole::Handle liste = ole::imageListCreate(32, 32);
    const struct
    {
        QColor farbe;
        const char *zeichen;
    } bilder[] = {
        {QColor(0x4a, 0x6f, 0xa5), "B"}, {QColor(0x6b, 0x6b, 0x6b), "P"}, {QColor(0x3f, 0x8f, 0x5f), "D"},
        {QColor(0x2f, 0x7f, 0xb8), "F"}, {QColor(0x8a, 0x5a, 0xa8), "A"}, {QColor(0xc0, 0x7a, 0x2a), "K"},
        {QColor(0xa8, 0x3a, 0x3a), "S"}, {QColor(0x2a, 0x9a, 0xa0), "L"},
    };
    for (const auto &bild : bilder) {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(bild.farbe);
        p.setPen(Qt::NoPen);
        // A 2-pixel margin on each side leaves a 28-pixel tile inside the 32-pixel image, with its
        // corners rounded by 5.
        p.drawRoundedRect(QRectF(2, 2, 28, 28), 5, 5);
        p.setPen(Qt::white);
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(16);
        p.setFont(font);
        p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QString::fromLatin1(bild.zeichen));
        // Painting has to finish before the pixmap goes into the list, because the painter is
        // still drawing on it until end().
        p.end();
        ole::imageListAdd(liste, pixmap);
    }
    // The handle is kept as LONG in ImageList1; the destructor turns it back into a handle to free
    // the list.
    return LONG(liste);
}

// The grid of another area's window, or nullptr when that area is not part of this build.
forms::ListGrid *gridAus(const std::function<forms::ListGrid *()> &quelle)
{
    // Calling an empty std::function throws std::bad_function_call, so an empty source is checked
    // first and gives nullptr.
    return quelle ? quelle() : nullptr;
}

bool zeileVorhanden(const forms::ListGrid *grid, int zeile)
{
    // True only for a grid that exists and a row from 0 to rowCount()-1; for example, row 5 in a
    // grid of 5 rows is false.
    return grid && zeile >= 0 && zeile < grid->rowCount();
}

} // namespace

Main::Main()
{
    setWindowTitle(QStringLiteral("Torvana"));

    auto *client = new QWidget(this);
    auto *layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    ButtnBar = new ole::ControlContainer(client);
    ButtnBar->setObjectName(QStringLiteral("ButtnBar"));
    // The bar (with its results pane) takes all the room between the menu and the status bar.
    layout->addWidget(ButtnBar, 1);
    // Without the bar the host stays empty; the start-up reports it when it builds the bar.
    ButtnBarErgebnis = ButtnBar->createControl(CLSID_LzNavrailBar);
    // A failure is only recorded here, as the HRESULT and its error text.
    if (FAILED(ButtnBarErgebnis))
        ButtnBarFehlertext = com::currentErrorDescription();
    connect(
        ButtnBar, &ole::ControlContainer::controlEvent, this,
        [this](int dispid, com::EventArgs *args) {
            // Only item clicks that carry arguments are passed on; argument 0 is the group and
            // argument 1 the item, each queried for its interface.
            if (dispid != DISPID_NBE_ItemClick || !args)
                return;
            const auto group = args->toDispatch(0).as<ILzNavrailGroup>();
            const auto item = args->toDispatch(1).as<ILzNavrailItem>();
            ButtnBar_ItemClick(group.get(), item.get());
        },
        Qt::DirectConnection);
    ImageList1 = erzeugeBilder();
    setCentralWidget(client);
    // The starting size is given in twips and converted to pixels.
    resize(forms::twipsToPixels(11940), forms::twipsToPixels(8625));

    StatusBar1 = new forms::StatusBar(8, this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);

    mnuDatei = menuBar()->addMenu(QStringLiteral("&Datei"));
    mnuBeenden = mnuDatei->addAction(QStringLiteral("&Beenden"));
    connect(mnuBeenden, &QAction::triggered, this, &Main::mnuBeenden_Click);

    // The two context menus are not in the menu bar; the lists pop them up.
    mnuKontMenu_Mitgl = new QMenu(QStringLiteral("Kontextmenü_Mitgl"), this);
    mnuArbContr = mnuKontMenu_Mitgl->addAction(QStringLiteral("&Übernahme i. Arb.-Controlling"));
    mnuMitglInfo = mnuKontMenu_Mitgl->addAction(QStringLiteral("&Mitgliederinformationen anzeigen"));
    connect(mnuArbContr, &QAction::triggered, this, &Main::mnuArbContr_Click);
    connect(mnuMitglInfo, &QAction::triggered, this, &Main::mnuMitglInfo_Click);
    mnuKontMenu_FAusw = new QMenu(QStringLiteral("Kontextmenü_FAusw"), this);
    mnuFangInfo = mnuKontMenu_FAusw->addAction(QStringLiteral("&Fang anzeigen"));
    connect(mnuFangInfo, &QAction::triggered, this, &Main::mnuFangInfo_Click);

    mnuTools = menuBar()->addMenu(QStringLiteral("&Tools"));
    mnuKomprimiere = mnuTools->addAction(QStringLiteral("&Datenbank komprimieren"));
    mnuRepariere = mnuTools->addAction(QStringLiteral("&Datenbank reparieren"));
    connect(mnuKomprimiere, &QAction::triggered, this, &Main::mnuKomprimiere_Click);
    connect(mnuRepariere, &QAction::triggered, this, &Main::mnuRepariere_Click);
    mnuHilf = menuBar()->addMenu(QStringLiteral("&?"));
    mnuInfo = mnuHilf->addAction(QStringLiteral("&Info"));
    connect(mnuInfo, &QAction::triggered, this, &Main::mnuInfo_Click);
}

Main::~Main()
{
    // The navigation objects live in the bar's library: let them go before the bar does.
    if (gv().objAktItem || gv().objGruppen) {
        auto &g = gv();
        g.objAktItem = nullptr;
        g.objItem = nullptr;
        g.objItemsSystem = nullptr;
        g.objItemsOrganisation = nullptr;
        g.objGrpSystem = nullptr;
        g.objGrpOrganisation = nullptr;
        g.objGruppen = nullptr;
    }
    // The control is destroyed explicitly here, after the global navigation pointers above were
    // cleared, and then the image list is freed.
    ButtnBar->destroyControl();
    ole::imageListDestroy(ole::Handle(ImageList1));
}

com::ComPtr<ILzNavrailBar> Main::Bar() const
{
    return ButtnBar->control<ILzNavrailBar>();
}

void Main::ButtnBar_ItemClick(ILzNavrailGroup *group, ILzNavrailItem *item)
{
    (void)group;
    // A null item, a failing get_Key or a key that navigation does not know all end the click
    // without any message.
    if (!item)
        return;
    com::Bstr key;
    if (FAILED(item->get_Key(key.put())))
        return;
    const QString schluessel = key.toString();
    if (!navigation::ZuSchluessel(schluessel))
        return;
    // The search call is recorded before the window is shown, because its activation reads it.
    modMain::SetzeSuchAufruf(schluessel);
    forms::Form *fenster = modMain::ZeigeFenster(schluessel);
    if (!fenster)
        return;
    // For the catch log, the focus goes to cboFArt when the window has such a child.
    if (schluessel == navigation::Fangbuch.key) {
        if (auto *cboFArt = fenster->findChild<QWidget *>(QStringLiteral("cboFArt")))
            cboFArt->setFocus();
    }
}

void Main::loadKontMenu_Mitgl()
{
    const auto &b = core::einstiege().bereiche;
    // A right whose hook is missing counts as not granted and disables its item; popup() returns
    // at once without waiting for a choice.
    mnuMitglInfo->setEnabled(b.KontaktZugriff_Erlaubt ? b.KontaktZugriff_Erlaubt() : false);
    mnuArbContr->setEnabled(b.ArbeitsZugriff_Erlaubt ? b.ArbeitsZugriff_Erlaubt() : false);
    mnuKontMenu_Mitgl->popup(QCursor::pos());
}

void Main::loadKontMenu_FAusw()
{
    const auto &b = core::einstiege().bereiche;
    mnuFangInfo->setEnabled(b.FangbuchZugriff_Erlaubt ? b.FangbuchZugriff_Erlaubt() : false);
    mnuKontMenu_FAusw->popup(QCursor::pos());
}

void Main::mnuFangInfo_Click()
{
    const auto &b = core::einstiege().bereiche;
    forms::ListGrid *tblFAusw = gridAus(b.tblFAusw);
    // This is a reference to the shared row number, so the loader gets whatever value it holds at
    // that moment.
    int &zeile = gv().lngDSNr;
    // A missing grid, a row out of range or a missing loader shows the record-missing message and
    // nothing else.
    if (!zeileVorhanden(tblFAusw, zeile) || !b.loadFang) {
        modRun::ZeigeDSFehlt();
        return;
    }
    // The catch fields are emptied before the selected catch is loaded into them.
    if (b.LeereFangFelder)
        b.LeereFangFelder();
    b.loadFang(*tblFAusw, zeile);
    // The catch log holds the catch for change.
    if (forms::Form *fangbuch = core::Fenster(navigation::Fangbuch.key))
        modGVar::SetzeEditModus(*fangbuch, zeile, b.LeereFangFelder);
    // The evaluation window is hidden and the catch log is shown in its place.
    if (forms::Form *auswertung = core::Fenster(navigation::Fangauswertung.key))
        auswertung->Hide();
    // The catch log stays attached to its own item.
    if (forms::Form *fangbuch = core::Fenster(navigation::Fangbuch.key))
        fangbuch->Show();
}

void Main::mnuMitglInfo_Click()
{
    const auto &b = core::einstiege().bereiche;
    forms::ListGrid *tblMList = gridAus(b.tblMList);
    int &zeile = gv().lngDSNr;
    if (!zeileVorhanden(tblMList, zeile) || !b.loadKontakt) {
        modRun::ZeigeDSFehlt();
        return;
    }
    // The contact load is bracketed by SetzeKontaktToolbar(0) before it and SetzeKontaktToolbar(1)
    // after it, each only when that hook exists.
    if (b.SetzeKontaktToolbar)
        b.SetzeKontaktToolbar(0);
    b.loadKontakt(*tblMList, zeile);
    if (b.SetzeKontaktToolbar)
        b.SetzeKontaktToolbar(1);
}

void Main::mnuArbContr_Click()
{
    const auto &b = core::einstiege().bereiche;
    forms::ListGrid *tblMList = gridAus(b.tblMList);
    // Unlike the other handlers, this one takes a copy of the row number, not a reference.
    const int zeile = gv().lngDSNr;
    if (!zeileVorhanden(tblMList, zeile)) {
        modRun::ZeigeDSFehlt();
        return;
    }
    forms::Form *arbeit = core::Fenster(navigation::Arbeit.key);
    // Without the work window or the takeover hook, nothing happens and no message is shown.
    if (!arbeit || !b.UebernimmMitglied)
        return;
    // The work-hours area checks the member (missing, exempt) and says why it refuses.
    if (!b.UebernimmMitglied(*tblMList, zeile))
        return;
    if (forms::Form *liste = core::Fenster(QStringLiteral("MitglList")))
        liste->Hide();
    // The window's activation reads both: the member is taken over, no search opens.
    modMain::SetzeSuchAufruf(navigation::Arbeit.key);
    // The flag is set before the window is shown and reset to 0 when showing fails, so a later
    // activation does not take a member over.
    gv().intArbUebernahme = 1;
    if (!modMain::ZeigeImAktItem(*arbeit))
        gv().intArbUebernahme = 0;
}

void Main::mnuKomprimiere_Click()
{
    // Nothing happens when the area has no compaction hook.
    if (const auto &komprimiere = core::einstiege().bereiche.KomprimiereDatenbank)
        komprimiere();
}

void Main::mnuRepariere_Click()
{
    if (const auto &repariere = core::einstiege().startschritte.RepariereDatenbank)
        repariere();
}

void Main::mnuInfo_Click()
{
    forms::Form *fenster = core::Fenster(QStringLiteral("Info"));
    // The Info form gets its own Zeige; any other form registered under "Info" is shown in the
    // current item.
    if (auto *info = qobject_cast<Info *>(fenster))
        info->Zeige(); // notes the window shown now, for its OK
    else if (fenster)
        modMain::ZeigeImAktItem(*fenster);
}

void Main::MDIForm_Load()
{
    auto &schritte = core::einstiege().startschritte;
    // After a repair the start begins again with opening the database; a second failure
    // after a repair ends the program instead of asking again.
    // A database that cannot be written is told once, then shown as it is.
    bool schutzGemeldet = false;
    // The loop runs at most twice, because repariert is set before the only continue.
    for (bool repariert = false;;) {
        try {
            modStart::OeffneDatenbank();
            const QString schutz = modStart::Schreibschutz();
            // std::exchange returns the old flag and sets it to true, so the warning appears only
            // on the first pass that finds write protection; after a repair it is not repeated.
            if (!schutz.isEmpty() && !std::exchange(schutzGemeldet, true))
                MsgBox(QStringLiteral("ACHTUNG: ") + schutz + modRun::Umbruch +
                           QStringLiteral("Torvana zeigt die Daten, speichert aber keine Änderungen; auch ein neues "
                                          "Fangjahr wird nicht übernommen !"),
                       forms::vbOKOnly + forms::vbExclamation, modRun::Titel);
            if (schritte.loadButtnBar)
                schritte.loadButtnBar();
            modStart::SetzeFenstergroesse();
            // The window hides before the login; the login hook decides what is shown next, and
            // without that hook the window is shown directly.
            Hide();
            if (schritte.zeigeLogin)
                schritte.zeigeLogin();
            else
                Show();
            return;
        } catch (const modStart::SteuerelementFehlt &fehlt) {
            // Without its navigation bar the program cannot be used: say why, and end.
            std::fprintf(stderr, "%s\n", qPrintable(forms::displayText(fehlt.meldung)));
            MsgBox(fehlt.meldung, forms::vbOKOnly + forms::vbCritical, modRun::Titel);
        } catch (const vb::Error &e) {
            // Database not found, a wrong password and a database in use each show their message
            // and end the program without offering a repair; two of these boxes put the error
            // number in their title.
            if (e.number() == dao::err::FileNotFound) {
                MsgBox(TextNichtGefunden, forms::vbOKOnly + forms::vbCritical,
                       QStringLiteral("Runtime - Error: ") + QString::number(e.number()));
            } else if (e.number() == dao::err::WrongPassword) {
                MsgBox(TextPasswort, forms::vbOKOnly + forms::vbCritical, modRun::Titel);
            } else if (inVerwendung(e.number())) {
                MsgBox(TextInVerwendung + modRun::Umbruch + QStringLiteral("Beschreibung: ") + e.description(),
                       forms::vbOKOnly + forms::vbCritical,
                       QStringLiteral("Runtime - Error: ") + QString::number(e.number()));
            } else {
                // A repair is offered only on the first failure; answering No, or failing again
                // after a repair, ends the program.
                if (!repariert) {
                    const int antwort = MsgBox(TextReparieren, forms::vbYesNo, modRun::Titel);
                    if (antwort == forms::vbYes) {
                        repariert = true;
                        if (schritte.RepariereDatenbank)
                            schritte.RepariereDatenbank();
                        // The repair hook may end the program itself, and then nothing more is
                        // done here.
                        if (isUnloaded())
                            return; // the repair has ended the program
                        continue;
                    }
                }
                MsgBox(TextBeenden, forms::vbOKOnly + forms::vbCritical, modRun::Titel);
            }
        }
        // Every path that reaches this point, whether a missing control or an error that does not
        // lead to a retry, closes the database and unloads the window.
        modEnde::SchliesseDatenbank();
        Unload();
        return;
    }
}

void Main::mnuBeenden_Click()
{
    // A second call, for example from closeEvent, returns at once.
    if (beendet_)
        return;
    beendet_ = true;
    // An error while closing the database is swallowed, so the other windows and this one are
    // still unloaded.
    try {
        modEnde::SchliesseDatenbank();
    } catch (const vb::Error &) {
        // Nothing is pending on the connection; the program ends regardless.
    }
    // The other forms are unloaded before the main window.
    forms::unloadOthers(this);
    Unload();
}

void Main::closeEvent(QCloseEvent *event)
{
    // Closing the window runs the same shutdown unless it is already unloaded; the close is always
    // accepted.
    if (!isUnloaded())
        mnuBeenden_Click();
    event->accept();
}
