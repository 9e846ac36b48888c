/*
 * Keeps one process-wide registry of entry points: window factories by key, optional lookups for
 * already loaded windows, and a counter that is raised whenever catch data changes.
 */
#include "core/plugins.h"

namespace core {

Einstiege &einstiege()
{
    static Einstiege e;
    return e;
}

void RegistriereFenster(const QString &key, Fensterfabrik fabrik, Fensterfabrik geladen)
{
    auto &e = einstiege();
    // A null factory unregisters the key, and a geladen lookup is kept only while a factory
    // exists.
    if (fabrik)
        e.fenster.insert(key, std::move(fabrik));
    else
        e.fenster.remove(key);
    if (e.fenster.contains(key) && geladen)
        e.geladen.insert(key, std::move(geladen));
    else
        e.geladen.remove(key);
}

forms::Form *Fenster(const QString &key)
{
    const auto &fenster = einstiege().fenster;
    const auto it = fenster.constFind(key);
    if (it == fenster.constEnd() || !*it)
        return nullptr;
    return (*it)();
}

forms::Form *GeladenesFenster(const QString &key)
{
    const auto &geladen = einstiege().geladen;
    const auto it = geladen.constFind(key);
    // Without a geladen lookup, the factory is called instead.
    if (it == geladen.constEnd())
        return Fenster(key);
    return (*it)();
}

namespace {
unsigned long long g_fangdatenstand = 0;
}

void MeldeFangdatenGeaendert()
{
    ++g_fangdatenstand;
}

unsigned long long Fangdatenstand()
{
    return g_fangdatenstand;
}

void LeereEinstiege()
{
    // Resets every registration; the catch data counter is not reset.
    einstiege() = {};
}

} // namespace core
