/*
 * Tests class activation end to end against the test component library. The fixture loads the
 * library with dlopen and registers it through its own DllRegisterServer. The tests then create
 * objects through the registry, watch the library's lock count through DllCanUnloadNow, map
 * ProgIDs, check each failure's HRESULT, and register categories and type libraries. Further tests
 * run the registration tool TV_REGSVR as a child process and check its exit code, its German
 * messages and the registry file afterwards. The situations covered are a full disk, a damaged
 * file, an unreadable path, and a cut or foreign library image.
 */
#include "com/activation.h"
#include "com/dispimpl.h"
#include "com/interfaces.h"
#include "com/object.h"
#include "com/registry.h"
#include "registry_fixture.h"
#include "test_server.h"

#include "common/testing/file_mode.h"
#include "common/testing/file_rights.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <cstring>

#include <dlfcn.h>
#include <elf.h>
#include <sys/resource.h>
#include <sys/stat.h>

using com::ComPtr;
using com::Variant;

namespace {

// The test library registered through its own DllRegisterServer, as the registration tool does.
class Activation : public RegistryFixture
{
protected:
    // An ASSERT here ends the test before its body. RTLD_NOW binds every symbol at load, so an
    // unresolved one fails here and not later during a call.
    void SetUp() override
    {
        RegistryFixture::SetUp();
        lib = dlopen(TV_TEST_SERVER, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(lib, nullptr) << dlerror();
        // The library's own DllCanUnloadNow, through which the tests read whether anything still
        // holds the library.
        canUnload = reinterpret_cast<PFN_DllCanUnloadNow>(dlsym(lib, "DllCanUnloadNow"));
        auto reg = reinterpret_cast<PFN_DllRegisterServer>(dlsym(lib, "DllRegisterServer"));
        ASSERT_TRUE(canUnload && reg);
        // Registration runs in this process, writing the same keys the tool would write.
        ASSERT_EQ(reg(), S_OK);
    }
    // Kept for further lookups, such as DllUnregisterServer in the tool test.
    void *lib = nullptr;
    PFN_DllCanUnloadNow canUnload = nullptr;
};

TEST_F(Activation, CreatesThroughTheRegistryAndCountsLocks)
{
    QString path;
    // DllRegisterServer wrote the library path as the default value of InprocServer32.
    ASSERT_EQ(com::reg::readString(com::reg::Hive::ClassesRoot,
                                   QStringLiteral("CLSID\\{5A1E0C01-7D2B-4C3A-9E11-0F2D3C4B5A01}\\InprocServer32"),
                                   QString(), &path),
              ERROR_SUCCESS);
    // A full path is required, since a bare library name is refused at activation, as
    // FailuresHaveTheirOwnCodes shows.
    EXPECT_TRUE(path.startsWith(u'/')) << "registered by full path: " << path.toStdString();

    EXPECT_EQ(canUnload(), S_OK);
    ComPtr<ITestCounter> counter;
    ASSERT_EQ(com::createInstance(CLSID_TestCounter, counter), S_OK);
    // The runtime records the library under the registered path.
    EXPECT_TRUE(com::loadedLibraries().contains(path));
    EXPECT_EQ(canUnload(), S_FALSE) << "a live object keeps the library";

    Variant v;
    // Putting the string "5" and reading back lVal 5 shows that the property turns text into a
    // number through the dispatch helpers.
    ASSERT_EQ(com::dispPut(counter.get(), DISPID_TEST_VALUE, Variant::string("5")), S_OK);
    ASSERT_EQ(com::dispGet(counter.get(), DISPID_TEST_VALUE, &v), S_OK);
    EXPECT_EQ(v.lVal, 5);
    // Releasing the last reference ends the object's hold on the library.
    counter.reset();
    EXPECT_EQ(canUnload(), S_OK);

    ComPtr<IClassFactory> factory;
    // Getting the class object directly tests the factory path without creating an instance.
    ASSERT_EQ(CoGetClassObject(CLSID_TestCounter, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.putVoid()),
              S_OK);
    EXPECT_EQ(canUnload(), S_OK) << "a class object alone is no lock";
    // LockServer(TRUE) must hold the library, and LockServer(FALSE) must release it again.
    factory->LockServer(TRUE);
    EXPECT_EQ(canUnload(), S_FALSE);
    factory->LockServer(FALSE);
    EXPECT_EQ(canUnload(), S_OK);
    // Passing the factory as outer unknown asks for aggregation, which this class refuses; agg
    // stays empty.
    IUnknown *outer = factory.get();
    ComPtr<IUnknown> agg;
    EXPECT_EQ(factory->CreateInstance(outer, IID_IUnknown, agg.putVoid()), CLASS_E_NOAGGREGATION);
}

TEST_F(Activation, ProgIdsMapToClasses)
{
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(u"TvTest.Counter.1", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_TestCounter);
    ASSERT_EQ(CLSIDFromProgID(u"tvtest.counter", &clsid), S_OK) << "version-independent, any case";
    EXPECT_EQ(clsid, CLSID_TestCounter);
    EXPECT_EQ(CLSIDFromProgID(u"TvTest.Nothing", &clsid), CO_E_CLASSSTRING);
    // CLSIDFromString also accepts a ProgID.
    ASSERT_EQ(CLSIDFromString(u"TvTest.Counter.1", &clsid), S_OK);

    LPOLESTR progId = nullptr;
    ASSERT_EQ(ProgIDFromCLSID(CLSID_TestCounter, &progId), S_OK);
    EXPECT_EQ(com::fromWide(progId), QStringLiteral("TvTest.Counter.1"));
    // The returned string belongs to the caller and is freed with CoTaskMemFree.
    CoTaskMemFree(progId);
    EXPECT_EQ(ProgIDFromCLSID(CLSID_TestUnserved, &progId), REGDB_E_CLASSNOTREG);
}

TEST_F(Activation, FailuresHaveTheirOwnCodes)
{
    ComPtr<IUnknown> obj;
    // A CLSID that nothing registers. It serves first for the unregistered case, and later it gets
    // an InprocServer32 key by hand.
    const CLSID unknown = com::makeGuid("5A1E0CFF-7D2B-4C3A-9E11-0F2D3C4B5A01");
    EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, obj.putVoid()),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(CLSID_TestUnserved, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, obj.putVoid()),
              CLASS_E_CLASSNOTAVAILABLE);
    // A local-server request finds no registration for this class, even though the in-process
    // registration exists.
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, obj.putVoid()),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CoCreateInstance(CLSID_TestCounter, nullptr, CLSCTX_INPROC_SERVER, IID_IStream, obj.putVoid()),
              E_NOINTERFACE);

    const QString key = QStringLiteral("CLSID\\{5A1E0CFF-7D2B-4C3A-9E11-0F2D3C4B5A01}\\InprocServer32");
    // Pointing the unregistered class at a file that does not exist gives CO_E_DLLNOTFOUND.
    com::reg::writeString(com::reg::Hive::ClassesRoot, key, QString(), dir.filePath(QStringLiteral("gone.so")));
    EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, obj.putVoid()), CO_E_DLLNOTFOUND);
    // A bare file name written into the same key is refused with a code of its own.
    com::reg::writeString(com::reg::Hive::ClassesRoot, key, QString(), QStringLiteral("libtv_com_testserver.so"));
    EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, obj.putVoid()), CO_E_BAD_PATH)
        << "a bare name is never loaded";
    // None of the failures leaves an object in obj.
    EXPECT_FALSE(obj);
}

TEST_F(Activation, CategoriesAndTypeLibraries)
{
    ComPtr<ICatRegister> cats;
    ASSERT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatRegister,
                               cats.putVoid()),
              S_OK);
    CATID ids[] = {CATID_SafeForScripting, CATID_SafeForInitializing};
    // Unregistering categories that were never registered succeeds, so cleanup code needs no prior
    // check.
    EXPECT_EQ(cats->UnRegisterClassImplCategories(CLSID_TestCounter, 2, ids), S_OK) << "never registered: still fine";
    ASSERT_EQ(cats->RegisterClassImplCategories(CLSID_TestCounter, 2, ids), S_OK);
    const QString base = QStringLiteral("CLSID\\{5A1E0C01-7D2B-4C3A-9E11-0F2D3C4B5A01}\\Implemented Categories");
    EXPECT_TRUE(com::reg::keyExists(com::reg::Hive::ClassesRoot,
                                    base + QStringLiteral("\\{7DD95801-9882-11CF-9FA9-00AA006C42C4}")));
    ASSERT_EQ(cats->UnRegisterClassImplCategories(CLSID_TestCounter, 2, ids), S_OK);
    // Removing the last categories removes the Implemented Categories key itself, not just its
    // sub-keys.
    EXPECT_FALSE(com::reg::keyExists(com::reg::Hive::ClassesRoot, base));

    const GUID lib = com::makeGuid("5A1E0C10-7D2B-4C3A-9E11-0F2D3C4B5A01");
    // Version 1 minor 0 lands under TypeLib\{guid}\1.0\0\linux.
    ASSERT_EQ(com::registerTypeLibrary(lib, 1, 0, QStringLiteral("Test Library"), QStringLiteral("/x/lib.so")), S_OK);
    EXPECT_TRUE(com::reg::keyExists(com::reg::Hive::ClassesRoot,
                                    QStringLiteral("TypeLib\\{5A1E0C10-7D2B-4C3A-9E11-0F2D3C4B5A01}\\1.0\\0\\linux")));
    EXPECT_EQ(UnRegisterTypeLib(lib, 1, 0, 0, 0), S_OK);
    // Unregistering removes the whole GUID key, not only the version below it; a second call still
    // succeeds.
    EXPECT_FALSE(com::reg::keyExists(com::reg::Hive::ClassesRoot,
                                     QStringLiteral("TypeLib\\{5A1E0C10-7D2B-4C3A-9E11-0F2D3C4B5A01}")));
    EXPECT_EQ(UnRegisterTypeLib(lib, 1, 0, 0, 0), S_OK);
}

TEST_F(Activation, RegistrationToolRegistersAndUnregisters)
{
    // The registration from SetUp is removed first, so the tool starts from an unregistered
    // library.
    auto dllUnregister = reinterpret_cast<PFN_DllUnregisterServer>(dlsym(lib, "DllUnregisterServer"));
    ASSERT_EQ(dllUnregister(), S_OK);
    EXPECT_FALSE(com::reg::keyExists(com::reg::Hive::ClassesRoot, QStringLiteral("TvTest.Counter.1")));

    // Runs the tool with args and waits up to 30 seconds. Returns its exit code, with stdout and
    // stderr joined into *out.
    auto run = [](const QStringList &args, QString *out) {
        QProcess p;
        p.start(QStringLiteral(TV_REGSVR), args);
        p.waitForFinished(30000);
        *out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitCode();
    };
    QString out;
    EXPECT_EQ(run({QStringLiteral(TV_TEST_SERVER)}, &out), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Registrierung erfolgreich")));
    EXPECT_TRUE(com::reg::keyExists(com::reg::Hive::ClassesRoot, QStringLiteral("TvTest.Counter.1")));
    EXPECT_EQ(run({QStringLiteral("-u"), QStringLiteral(TV_TEST_SERVER)}, &out), 0) << out.toStdString();
    EXPECT_FALSE(com::reg::keyExists(com::reg::Hive::ClassesRoot, QStringLiteral("TvTest.Counter.1")));
    EXPECT_EQ(run({QStringLiteral("-u"), QStringLiteral(TV_TEST_SERVER)}, &out), 0) << "unregistering twice succeeds";

    // A missing library file makes the tool fail, and its output says the file was not found.
    EXPECT_NE(run({dir.filePath(QStringLiteral("missing.so"))}, &out), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("nicht gefunden")));
    // The tool's own executable is a real file but no component library, and must be refused.
    EXPECT_NE(run({QStringLiteral(TV_REGSVR)}, &out), 0) << "a program is no component library";
    // Running without arguments exits with code 2.
    EXPECT_EQ(run({}, &out), 2);
}

// The registration tool on a full disk: it fails and names the registry file and the cause; the
// registry stays as it was.
TEST_F(Activation, TheRegistrationToolOnAFullDiskNamesTheFileAndTheCause)
{
    // SetUp's registration has created the file; its exact bytes are kept to compare after each
    // failed run.
    const QString datei = com::reg::filePath();
    QFile vorher(datei);
    ASSERT_TRUE(vorher.open(QIODevice::ReadOnly));
    const QByteArray inhalt = vorher.readAll();
    vorher.close();
    // Registering and unregistering must both fail in the same way.
    for (const QStringList &args : {QStringList{QStringLiteral(TV_TEST_SERVER)},
                                    QStringList{QStringLiteral("-u"), QStringLiteral(TV_TEST_SERVER)}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        QProcess p;
        // As a full disk refuses them: every write of the tool beyond a few bytes fails.
        p.setChildProcessModifier([] {
            // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
            // tool; hence the expected message holds strerror(EFBIG).
            std::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limit alike, so the tool cannot raise its own limit again.
            rlimit grenze{16, 16};
            ::setrlimit(RLIMIT_FSIZE, &grenze);
        });
        p.start(QStringLiteral(TV_REGSVR), args);
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        // A normal exit with code 1 means the tool reported the failure rather than crashing.
        EXPECT_EQ(p.exitCode(), 1) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("Die Komponentenregistrierung %1 kann nicht geschrieben werden (%2).")
                                     .arg(datei, QString::fromLocal8Bit(std::strerror(EFBIG)))))
            << out.toStdString();
        QFile nachher(datei);
        ASSERT_TRUE(nachher.open(QIODevice::ReadOnly));
        // The file is unchanged byte for byte, because the failed temporary file never replaced
        // it.
        EXPECT_EQ(nachher.readAll(), inhalt);
    }
}

// A registry file that cannot be read: the registration tool sets it aside, says where, and
// registers into a fresh one.
TEST_F(Activation, TheRegistrationToolSetsADamagedRegistryAsideAndStartsAfresh)
{
    const QString datei = com::reg::filePath();
    // A section header without its closing bracket, so the file cannot be parsed.
    const QByteArray kaputt = "[HKEY_CLASSES_ROOT\\CLSID\n@=kaputt\n";
    // Two rounds. In the second, the first aside name is already taken, so the tool must choose
    // the one ending in -2.
    for (const QString &beiseite : {datei + ".beschaedigt", datei + ".beschaedigt-2"}) {
        SCOPED_TRACE(beiseite.toStdString());
        {
            QFile f(datei);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(kaputt);
        }
        // The runtime's own status agrees that the file is damaged before the tool runs.
        ASSERT_EQ(com::reg::status(), ERROR_BADDB);
        QProcess p;
        p.start(QStringLiteral(TV_REGSVR), {QStringLiteral(TV_TEST_SERVER)});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_EQ(p.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("Die Komponentenregistrierung " + datei + " war beschädigt")) << out.toStdString();
        EXPECT_TRUE(out.contains("sie liegt jetzt unter " + beiseite + ", die Registrierung beginnt neu"))
            << out.toStdString();
        EXPECT_TRUE(out.contains("Registrierung erfolgreich")) << out.toStdString();
        QFile alt(beiseite);
        ASSERT_TRUE(alt.open(QIODevice::ReadOnly));
        // The aside copy holds exactly the damaged bytes: the file was moved, not rewritten.
        EXPECT_EQ(alt.readAll(), kaputt);
        // Afterwards a fresh, parseable file holds the new registration.
        EXPECT_EQ(com::reg::status(), ERROR_SUCCESS);
        EXPECT_TRUE(com::reg::keyExists(com::reg::Hive::ClassesRoot, QStringLiteral("TvTest.Counter.1")));
    }
}

// A registry the runtime cannot read is no damaged registry: a folder, a named pipe (whose open
// would wait for a writer for ever) where the file belongs, or a file the user may not read. The
// registration tool names the path, says in German what is wrong and what helps, touches nothing
// and loads no library; the runtime reads it as a registry that cannot be read, with the same
// words.
TEST_F(Activation, TheRegistrationToolNamesARegistryItCannotReadAndWhatHelps)
{
    const QString datei = com::reg::filePath();
    // The cases put a folder, a named pipe, or a file stripped of every right at the registry
    // path.
    enum class Art { Ordner, Pipe, OhneLeserecht };
    const struct
    {
        const char *name;
        Art art;
        const char *inhalt; // a file in the folder, the file's text
        // Sentences expected in both the tool's output and readError; %1 is replaced by the file
        // path.
        QStringList worte;
    } cases[] = {
        {"empty folder", Art::Ordner, nullptr, {"Die Komponentenregistrierung %1 ist ein Ordner", "eine Datei"}},
        {"folder with a file",
         Art::Ordner,
         "notiz.txt",
         {"Die Komponentenregistrierung %1 ist ein Ordner", "Bitte benennen Sie den Ordner um"}},
        {"named pipe",
         Art::Pipe,
         nullptr,
         {"Die Komponentenregistrierung %1 ist eine benannte Pipe; an dieser Stelle muss eine Datei liegen.",
          "Bitte benennen Sie die Pipe um oder setzen Sie TORVANA_REGISTRY auf eine Datei."}},
        {"file without the right to read it",
         Art::OhneLeserecht,
         "[HKEY_CLASSES_ROOT\\A]\n",
         {"Die Komponentenregistrierung %1 kann nicht gelesen werden: Ihr Benutzer hat keine Leserechte darauf.",
          "Bitte geben Sie Ihrem Benutzer Lese- und Schreibrechte auf die Datei und ihren Ordner (als ihr "
          "Eigentümer: chmod u+rw %1)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever the previous case left at the path, whether a file, a pipe or a folder.
        QFile::remove(datei);
        QDir(datei).removeRecursively();
        switch (c.art) {
        case Art::Ordner:
            ASSERT_TRUE(QDir().mkpath(datei));
            if (c.inhalt) {
                QFile f(datei + "/" + c.inhalt);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("bleibt");
            }
            break;
        case Art::Pipe: ASSERT_EQ(::mkfifo(QFile::encodeName(datei).constData(), 0600), 0); break;
        case Art::OhneLeserecht: {
            QFile f(datei);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.inhalt);
            f.close();
            // An empty permission set removes every right, the owner's included.
            ASSERT_TRUE(f.setPermissions({}));
            break;
        }
        }
        QProcess p;
        // Bound by the file's rights, as every user but root is.
        p.setChildProcessModifier([] { vbtest::FileRightsApplyForGood(); });
        p.start(QStringLiteral(TV_REGSVR), {QStringLiteral(TV_TEST_SERVER)});
        // A tool that blocks is killed and reaped before the ASSERT ends the case, so no child
        // outlives the test.
        const bool fertig = p.waitForFinished(30000);
        if (!fertig) {
            p.kill();
            p.waitForFinished();
        }
        ASSERT_TRUE(fertig) << "regsvr waits for the registry";
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "no crash";
        EXPECT_EQ(p.exitCode(), 1) << out.toStdString();

        QString warum;
        QString text;
        {
            // Within this scope the check is bound by file rights, as the child was, so status and
            // readError see what the tool saw.
            const vbtest::FileRightsApply alsBenutzer;
            EXPECT_EQ(com::reg::status(&warum), ERROR_CANTREAD);
            text = com::reg::readError();
        }
        // The reason must be the registry's own words, not the system's English error text.
        EXPECT_FALSE(warum.contains(QStringLiteral("directory")) || warum.contains(QStringLiteral("denied")))
            << warum.toStdString();

        for (QString wort : c.worte) {
            wort.replace(QStringLiteral("%1"), datei);
            EXPECT_TRUE(out.contains(wort)) << out.toStdString();
            EXPECT_TRUE(text.contains(wort)) << text.toStdString();
        }
        // The tool prints readError's text and then its own request to run it again, so both share
        // one wording.
        EXPECT_TRUE(out.contains(text + " Rufen Sie danach regsvr erneut auf.")) << out.toStdString();
        for (const char *nicht : {"beschädigt", "Registrierung erfolgreich", "denied", "directory"}) {
            EXPECT_FALSE(out.contains(QString::fromUtf8(nicht))) << out.toStdString();
        }
        // Nothing was set aside: an unreadable path is not treated as damage.
        EXPECT_FALSE(QFileInfo::exists(datei + ".beschaedigt"));
        const QFileInfo danach(datei);
        EXPECT_EQ(danach.isDir(), c.art == Art::Ordner) << "it stays where it is";
        EXPECT_EQ(danach.isFile(), c.art == Art::OhneLeserecht);
        if (c.art == Art::Ordner && c.inhalt) {
            EXPECT_TRUE(QFileInfo::exists(datei + "/" + c.inhalt));
        }
        if (c.art == Art::OhneLeserecht) {
            // The rights stay as the test left them. Restoring the owner's rights then shows the
            // contents untouched.
            EXPECT_EQ(vbtest::fileMode(datei), 0);
            ASSERT_TRUE(QFile::setPermissions(datei, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            QFile f(datei);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray(c.inhalt)) << "nothing written";
        }
    }
    // With the path gone, a missing file counts as an empty registry, so status is fine again.
    QFile::remove(datei);
    QDir(datei).removeRecursively();
    EXPECT_EQ(com::reg::status(), ERROR_SUCCESS);
}

// A library file at a registered path that is cut short or is no shared object of this machine:
// the registration tool and the runtime refuse it with the damaged server's error, and neither
// dies in the loader.
TEST_F(Activation, ACutOrForeignLibraryFileIsRefusedWithoutACrash)
{
    QFile intact(QStringLiteral(TV_TEST_SERVER));
    ASSERT_TRUE(intact.open(QIODevice::ReadOnly));
    const QByteArray image = intact.readAll();
    // The image must be large enough for the cut cases below to differ from one another.
    ASSERT_GT(image.size(), 4096);
    EXPECT_TRUE(com::checkLibraryImage(QStringLiteral(TV_TEST_SERVER)));

    // Returns a copy of the intact image with bytes overwritten at offset.
    auto patched = [&](int offset, QByteArray bytes) {
        QByteArray b = image;
        b.replace(offset, bytes.size(), bytes);
        return b;
    };
    // Where the parts the loader maps end (the debug sections lie beyond).
    const auto *eh = reinterpret_cast<const Elf64_Ehdr *>(image.constData());
    // mapped becomes the highest end in the file of any PT_LOAD segment, read through the 64-bit
    // ELF headers.
    qsizetype mapped = 0;
    for (int i = 0; i < eh->e_phnum; ++i) {
        const auto *ph = reinterpret_cast<const Elf64_Phdr *>(image.constData() + eh->e_phoff + i * eh->e_phentsize);
        if (ph->p_type == PT_LOAD)
            mapped = qMax(mapped, qsizetype(ph->p_offset + ph->p_filesz));
    }
    ASSERT_GT(mapped, 4096);
    // e_machine, a little-endian 16-bit field at offset 18 of the ELF header.
    const uint16_t machine = uint16_t(uchar(image[18]) | uchar(image[19]) << 8);
    const uint16_t other = machine == 62 ? 3 : 62; // x86-64 or i386, whichever this is not
    // The cases are a file cut at several points, from inside the header to one byte short of the
    // end. Others patch the header for another machine, for the 32-bit class at offset 4, and for
    // a program instead of a shared object at offset 16. The last two are a linker-script text and
    // an empty file.
    const struct
    {
        const char *name;
        QByteArray content;
    } cases[] = {
        {"cut-header.so", image.left(40)},
        {"cut-100.so", image.left(100)},
        {"cut-in-mapped-part.so", image.left(mapped - 4096)},
        {"cut-half.so", image.left(image.size() / 2)},
        {"cut-last-byte.so", image.left(image.size() - 1)},
        {"other-machine.so", patched(18, QByteArray(1, char(other & 0xff)) + QByteArray(1, char(other >> 8)))},
        {"32-bit.so", patched(4, QByteArray(1, char(1)))},
        {"program.so", patched(16, QByteArray(1, char(2)) + QByteArray(1, char(0)))}, // ET_EXEC
        {"text.so", QByteArray("INPUT(libc.so)\n")},
        {"empty.so", QByteArray()},
    };
    // A CLSID of its own, whose InprocServer32 points at each broken file in turn.
    const CLSID unknown = com::makeGuid("5A1E0CFE-7D2B-4C3A-9E11-0F2D3C4B5A01");
    const QString key = QStringLiteral("CLSID\\{5A1E0CFE-7D2B-4C3A-9E11-0F2D3C4B5A01}\\InprocServer32");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        QString why;
        // The image check refuses every case and gives a reason.
        EXPECT_FALSE(com::checkLibraryImage(path, &why));
        EXPECT_FALSE(why.isEmpty());

        // The registration tool, in a process of its own.
        QProcess p;
        p.start(QStringLiteral(TV_REGSVR), {path});
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << "no crash";
        EXPECT_EQ(p.exitCode(), 1) << out.toStdString();
        // The tool's output calls the library damaged and names this HRESULT value.
        EXPECT_TRUE(out.contains(QStringLiteral("beschädigt")) && out.contains(QStringLiteral("0x800401F9")))
            << out.toStdString();

        // The runtime, here: the class registered at that path.
        ASSERT_EQ(com::reg::writeString(com::reg::Hive::ClassesRoot, key, QString(), path), ERROR_SUCCESS);
        ComPtr<IUnknown> obj;
        EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, obj.putVoid()),
                  CO_E_ERRORINDLL);
        EXPECT_TRUE(com::currentErrorDescription().contains(path));
        EXPECT_FALSE(obj);
        EXPECT_FALSE(com::loadedLibraries().contains(path));
    }
}

} // namespace
