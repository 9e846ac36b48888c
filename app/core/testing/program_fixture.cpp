#include "program_fixture.h"

#include "core/Login.h"
#include "core/Main.h"
#include "core/modDruck.h"
#include "core/modGVar.h"
#include "core/modMain.h"
#include "core/modStart.h"
#include "core/plugins.h"

#include "com/connpt.h"
#include "com/object.h"
#include "com/variant.h"
#include "common/testing/cut_controls.h"
#include "forms/form.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QStringList>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <dlfcn.h>

namespace apptest {

void ProgramTest::SetUp()
{
    // ASSERT_TRUE returns from SetUp on failure, so a derived SetUp must check HasFatalFailure
    // before going on.
    ASSERT_TRUE(home.isValid());
    // The starter database is laid out for every mode except Keine; whether it is also opened is
    // decided below.
    richteEin(datenbank_ != Datenbank::Keine);
    modGVar::resetGv();
    // Variables and plug-in points are reset after the folder exists, so every test starts with no
    // area plugged in.
    core::LeereEinstiege();
    if (datenbank_ == Datenbank::Geoeffnet)
        modStart::OeffneDatenbank();
}

void ProgramTest::TearDown()
{
    // Reports are dropped before the windows are unloaded. The database connection is closed
    // before raeumeAuf clears the folder that holds its file.
    modDruck::VerwerfeBerichte();
    forms::unloadAll();
    if (gv().dbDaten.IsOpen())
        gv().dbDaten.Close();
    modGVar::resetGv();
    core::LeereEinstiege();
    // A test that starts the program anew runs TearDown and SetUp again on the same folder.
    raeumeAuf();
}

long long ProgramTest::zahl(dao::Sql text, const QVariantList &params)
{
    // Reads the first field of the row the recordset stands on, then closes it. The query must
    // return at least one row.
    dao::Recordset rs = gv().dbDaten.OpenRecordset(text, dao::dbOpenDynaset, params);
    const long long n = rs(0).Value().toLongLong();
    rs.Close();
    return n;
}

QVariant ProgramTest::feld(dao::Sql abfrage, qlonglong nr, const char *name)
{
    // The key nr is the query's only parameter. Any row count other than exactly 1 gives an
    // invalid QVariant.
    dao::Recordset rs = gv().dbDaten.OpenRecordset(abfrage, dao::dbOpenDynaset, {nr});
    return rs.RecordCount() == 1 ? rs(QString::fromLatin1(name)).Value() : QVariant();
}

void ProgramTest::klicke(QWidget *widget, QPoint lokal, bool doppelt, Qt::MouseButton knopf)
{
    ASSERT_TRUE(widget);
    QWidget *fenster = widget->window();
    // The point is mapped to window coordinates, and childAt then picks the deepest widget there.
    // A click at a grid's centre thus reaches its viewport or any widget lying over it, as a real
    // click would.
    const QPoint p = widget->mapTo(fenster, lokal);
    QWidget *ziel = fenster->childAt(p);
    if (!ziel)
        ziel = fenster;
    const QPoint q = ziel->mapFrom(fenster, p);
    if (doppelt)
        QTest::mouseDClick(ziel, knopf, {}, q);
    else
        QTest::mouseClick(ziel, knopf, {}, q);
    // Lets the handlers that the click queued run before the test checks their effects.
    QApplication::processEvents();
}

void ProgramTest::klickeKnopf(QToolBar *leiste, const char *key)
{
    ASSERT_TRUE(leiste);
    // The action is looked up by its object name among the toolbar's children.
    QAction *a = leiste->findChild<QAction *>(QString::fromLatin1(key));
    ASSERT_TRUE(a) << key;
    QWidget *w = leiste->widgetForAction(a);
    // Only a shown button can be clicked, so an action without a visible widget fails here with
    // its key.
    ASSERT_TRUE(w && w->isVisible()) << key;
    klicke(w, w->rect().center());
}

void MainTest::sql(dao::Sql text, const QVariantList &params)
{
    // Before the program has opened the database, the statement goes through the folder's own
    // connection, so a test can lay out content before logging in.
    if (gv().dbDaten.IsOpen())
        gv().dbDaten.Execute(text, params);
    else
        ProgramTest::sql(text, params);
}

void MainTest::meldeAn(const QString &benutzer, const QString &passwort, QSize groesse, const QString &fenster)
{
    auto ersatz = [this](int spalten) -> core::GridZugriff {
        ersatzListen_.push_back(std::make_unique<forms::ListGrid>());
        forms::ListGrid *grid = ersatzListen_.back().get();
        if (spalten > 0)
            grid->top().setColumnCount(spalten);
        return [grid]() -> forms::ListGrid & { return *grid; };
    };
    core::Einstiege &e = core::einstiege();
    if (!e.fangListe)
        e.fangListe = ersatz(0);
    if (!e.kategoListe)
        e.kategoListe = ersatz(2);
    if (!e.besatzListe.tblBList)
        e.besatzListe.tblBList = ersatz(0);
    Main &main = forms::form<Main>();
    Login &login = forms::form<Login>();
    login.txtBenutzer->setText(benutzer);
    login.txtPassw->setText(passwort);
    login.cmdOK_Click();
    // Login stays visible when the login failed; the shown boxes' texts explain why.
    ASSERT_FALSE(login.isVisible()) << texte(boxes);
    main.resize(groesse);
    main.show();
    // With an empty fenster, the window the login showed first stays in front.
    if (!fenster.isEmpty())
        modMain::ZeigeFenster(fenster);
    QApplication::processEvents();
}

void setzeHauptfenstergroesse(QSize groesse)
{
    Main &main = forms::form<Main>();
    main.resize(groesse);
    QApplication::processEvents();
    // Two passes, so the layout after the first paint settles. The assertion fails when the window
    // ends at another size, for example one its minimum size forbids.
    QApplication::processEvents();
    ASSERT_EQ(main.size(), groesse);
}

void ZeigtSichGanz(const QString &key, const std::function<void()> &jeGroesse)
{
    forms::Form *fenster = modMain::ZeigeFenster(key);
    ASSERT_TRUE(fenster) << key.toStdString();
    // Runs at {796, 575} and then {1280, 1000}; each failure is labelled with the key and the
    // size.
    for (QSize s : Hauptfenstergroessen) {
        SCOPED_TRACE(testing::Message() << key.toStdString() << " at " << s.width() << " x " << s.height());
        setzeHauptfenstergroesse(s);
        ASSERT_TRUE(fenster->isVisible());
        EXPECT_EQ(verdecktAufJederSeite(*fenster), std::vector<std::string>{});
        if (jeGroesse)
            jeGroesse();
    }
}

void klickeItem(const QString &key)
{
    com::ComPtr<ILzNavrailItem> item = modMain::ItemFromKey(key);
    ASSERT_TRUE(item) << "no navigation item " << key.toStdString();
    // Arguments in reverse order: the item, then its group (which the handler does not read).
    com::Variant args[2] = {com::Variant::dispatch(item.get()), com::Variant::dispatch(gv().objGrpOrganisation.get())};
    // Two positional arguments and no named ones, as the bar's own item-click event carries them.
    DISPPARAMS params{args, nullptr, 2, 0};
    com::EventArgs ea(&params);
    // The event is raised on the main window's bar, so the main window's own handler shows the
    // item's window.
    emit forms::form<Main>().ButtnBar->controlEvent(DISPID_NBE_ItemClick, &ea);
    QApplication::processEvents();
}

void Steuerelemente::SetUp()
{
    ASSERT_TRUE(dir_.isValid());
    // Set before any library loads, so that registration writes into the temporary folder; the 1
    // overwrites a value already set.
    setenv("TORVANA_REGISTRY", QFile::encodeName(dir_.filePath(QStringLiteral("registry"))).constData(), 1);
    for (const std::string &pfad : pfade_) {
        void *lib = dlopen(pfad.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_TRUE(lib) << "the control library cannot be loaded: " << dlerror();
        auto reg = reinterpret_cast<PFN_DllRegisterServer>(dlsym(lib, "DllRegisterServer"));
        const bool ok = reg && reg() == S_OK;
        // The library is closed before the check, so a failed registration does not keep it
        // loaded.
        dlclose(lib);
        ASSERT_TRUE(ok) << "the control library does not register: " << pfad;
    }
    // Reached only when every library registered, because each ASSERT returns from SetUp early.
    registriert_ = true;
}

Steuerelemente *RegistriereSteuerelemente(std::vector<std::string> pfade)
{
    // gtest takes ownership of the environment and runs its SetUp before the first test; the
    // pointer lets the test program query registriert().
    return static_cast<Steuerelemente *>(::testing::AddGlobalTestEnvironment(new Steuerelemente(std::move(pfade))));
}

std::vector<std::string> verdeckt(const QWidget &fenster)
{
    // The grids too: a grid asked for a least number of rows must get their height.
    return vbtest::cutControls(fenster, {QStringLiteral("forms::ListGrid")});
}

std::vector<std::string> verdecktAufJederSeite(QWidget &fenster)
{
    std::vector<std::string> befund = verdeckt(fenster);
    // findChildren also finds nested tab widgets, so each of their pages is judged in turn.
    for (QTabWidget *seiten : fenster.findChildren<QTabWidget *>()) {
        for (int i = 0; i < seiten->count(); ++i) {
            seiten->setCurrentIndex(i);
            // A second pass lays out again what the first paint changed.
            QApplication::processEvents();
            QApplication::processEvents();
            for (const std::string &b : verdeckt(fenster))
                befund.push_back(seiten->tabText(i).toStdString() + ": " + b);
        }
        // Each tab widget is set back to its first page, so later checks see the window as it
        // opens.
        seiten->setCurrentIndex(0);
        QApplication::processEvents();
    }
    return befund;
}

std::string texte(const forms::ScriptedMsgBox &boxes)
{
    QStringList t;
    for (const auto &b : boxes.boxes())
        t << b.title + QStringLiteral(": ") + b.text;
    // An empty string when no box was shown.
    return t.join(QStringLiteral(" | ")).toStdString();
}

} // namespace apptest
