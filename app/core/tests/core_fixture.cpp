/*
 * Sets up the shared fixture for the core tests. SetUp runs the base setup and, unless that failed
 * fatally, registers the core and points the core's list entries at grids the fixture owns, so
 * tests can read what a login loads. starte opens the program, meldeAn logs in through the real
 * Login form, and attrappe registers owned windows by key. TearDown unloads the forms before
 * freeing those windows and grids.
 */
#include "core_fixture.h"

#include "core/Login.h"
#include "core/Main.h"
#include "core/modMain.h"
#include "core/modStart.h"
#include "core/plugins.h"
#include "schema/schema.h"

#include "com/bstr.h"
#include "com/object.h"
#include "com/variant.h"
#include "forms/listgrid.h"

#include <QLineEdit>

namespace coretest {

namespace {

// The navigation bar's library, registered once for the whole run.
apptest::Steuerelemente *g_navrail = apptest::RegistriereSteuerelemente({TORVANA_NAVRAIL_LIBRARY});

} // namespace

bool navrailVorhanden()
{
    return g_navrail->registriert();
}

void CoreTest::SetUp()
{
    ProgramTest::SetUp();
    // A fatal failure in the base setup leaves nothing to build on, so the core is not registered.
    if (HasFatalFailure())
        return;
    RichteKernEin();
}

void CoreTest::RichteKernEin()
{
    modMain::RegistriereKern();
    // The catch log's grid, which the start-up load fills.
    fangListe = std::make_unique<forms::ListGrid>();
    auto &e = core::einstiege();
    // The lambda captures this and dereferences the grid on each call, so the grid must outlive
    // the entry; TearDown resets the grids last.
    e.fangListe = [this]() -> forms::ListGrid & { return *fangListe; };
    besatzListe = std::make_unique<forms::ListGrid>();
    // Emptied on every SetUp, so each round of a looping test records only its own years.
    besatzJahre.clear();
    // The second callable appends each year it is asked to load, in call order, and ignores its
    // bool.
    e.besatzListe = {[this]() -> forms::ListGrid & { return *besatzListe; },
                     [this](int jahr, bool) { besatzJahre.push_back(jahr); }};
    kategoListe = std::make_unique<forms::ListGrid>();
    kategoListe->top().setColumnCount(2);
    e.kategoListe = [this]() -> forms::ListGrid & { return *kategoListe; };
}

void CoreTest::TearDown()
{
    forms::unloadAll();
    // A QPointer to a window destroyed elsewhere yields null, and deleting null does nothing, so
    // each window is freed at most once.
    for (const QPointer<Attrappe> &a : attrappen)
        delete a.data();
    attrappen.clear();
    ProgramTest::TearDown();
    fangListe.reset();
    besatzListe.reset();
    kategoListe.reset();
}

void CoreTest::starte()
{
    forms::form<Main>();
}

void CoreTest::meldeAn(const QString &name, const QString &passwort)
{
    starte();
    Login &login = forms::form<Login>();
    login.txtBenutzer->setText(name);
    login.txtPassw->setText(passwort);
    login.cmdOK_Click();
}

Attrappe &CoreTest::attrappe(const QString &key)
{
    auto *a = new Attrappe;
    attrappen.push_back(a);
    a->setObjectName(key);
    QPointer<Attrappe> p(a);
    // The factory holds only a QPointer, so once TearDown deletes the window the factory returns
    // null rather than a dangling pointer.
    core::RegistriereFenster(key, [p]() -> forms::Form * { return p.data(); });
    return *a;
}

QString CoreTest::aktKey()
{
    if (!gv().objAktItem)
        return {};
    com::Bstr k;
    gv().objAktItem->get_Key(k.put());
    return k.toString();
}

QStringList itemKeys(ILzNavrailItems *items)
{
    QStringList keys;
    LONG n = 0;
    // A null collection or a failing count gives an empty list.
    if (!items || FAILED(items->get_Count(&n)))
        return keys;
    for (LONG i = 0; i < n; ++i) {
        com::ComPtr<ILzNavrailItem> item;
        items->Item(com::Variant::i4(i), item.put());
        com::Bstr k;
        // An item that cannot be fetched still adds an empty key, so the list keeps one entry per
        // index.
        if (item)
            item->get_Key(k.put());
        keys << k.toString();
    }
    return keys;
}

} // namespace coretest
