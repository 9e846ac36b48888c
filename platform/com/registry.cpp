/*
 * Keeps a registry of keys and values in one UTF-8 text file, held in memory as a tree of four
 * hives and served both to the com::reg functions and to Win32-style Reg* and profile-string
 * functions. Every read goes through read(), which reloads the file whenever its path or stat
 * stamp has changed. Every change goes through mutate(): it takes an exclusive flock on the file's
 * folder, rereads the file, applies the change, saves the whole tree and restores the hive if the
 * save fails. A Batch holds the process mutex and the folder lock across several changes and
 * writes once, on commit. Names are matched by lower-case map keys, while the first spelling is
 * kept for output.
 */
#include "com/registry.h"
#include "com/bstr.h"

#include "common/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <array>
#include <cstring>
#include <mutex>
#include <set>

namespace com::reg {

namespace {

// One node of the tree; a hive root has an empty name and holds only children. Lookups lower-case
// each path part, so 'Software' and 'SOFTWARE' reach the same child. The maps order children and
// values by lower-case name, and that is also the order in which they are written.
struct Key
{
    QString name;                                    // spelling as first written
    QMap<QString, Key> children;                     // by lower-case name
    QMap<QString, std::pair<QString, Value>> values; // by lower-case name: (spelling, value)
};

// What stat() reports for the registry path. ensureLoaded compares the whole stamp, so any change
// in type, size, times or inode counts as a new file and forces a reload, as does the path
// appearing or vanishing.
struct Stamp
{
    bool exists = false;
    mode_t type = 0; // S_IFREG, S_IFDIR, S_IFIFO, ...
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0; // changes with the rights too
    quint64 inode = 0;
    int error = 0; // why the path could not be looked at (a missing file is no error)
    bool operator==(const Stamp &) const = default;
};

// All process-wide registry state, guarded by mutex. The mutex is recursive because a Batch keeps
// it locked while the same thread calls read and mutate, which lock it again.
struct State
{
    std::recursive_mutex mutex;
    // False until the first reload; while it is false, ensureLoaded always reloads.
    bool loaded = false;
    QString path;
    Stamp stamp;
    // Outcome of the last load: ERROR_SUCCESS, ERROR_CANTREAD or ERROR_BADDB. While it is not
    // success, reads return it instead of data and save refuses to write.
    LONG status = ERROR_SUCCESS;
    // Short cause reported by status(), for example a parse error with its line number.
    QString message;
    // With ERROR_CANTREAD: what is wrong with the file and what helps, as sentences.
    QString readError;
    // Indexed by int(Hive). Cleared at the start of every reload, so a failed load leaves no keys
    // from before.
    std::array<Key, 4> hives;
    // batch
    int batchDepth = 0;
    // Set once a change inside the batch has succeeded; only then does commit save or the
    // destructor roll back.
    bool batchDirty = false;
    // Whether the outermost batch got the folder lock; commit will not save without it.
    bool batchLocked = false;
    // The hives as they were when the outermost batch began. They are restored when that batch
    // ends uncommitted or its save fails.
    std::array<Key, 4> batchSnapshot;
    // the lock file while this process holds the lock (-1 otherwise)
    int lockFd = -1;
    // the file and the cause of the last write that failed
    QString writeError;
};

// A function-local static, built on first use; the language makes that first construction
// thread-safe.
State &state()
{
    static State s;
    return s;
}

Stamp stampOf(const QString &path)
{
    Stamp st;
    struct stat sb;
    QByteArray p = QFile::encodeName(path);
    if (::stat(p.constData(), &sb) == 0) {
        st.exists = true;
        st.type = sb.st_mode & S_IFMT;
        st.size = sb.st_size;
        // Nanosecond times: 5 s and 250 ns become 5 * 1000000000 + 250 = 5000000250.
        st.mtimeNs = qint64(sb.st_mtim.tv_sec) * 1000000000 + sb.st_mtim.tv_nsec;
        st.ctimeNs = qint64(sb.st_ctim.tv_sec) * 1000000000 + sb.st_ctim.tv_nsec;
        st.inode = sb.st_ino;
    } else if (errno != ENOENT && errno != ENOTDIR) {
        // Any other errno is kept, and reload turns it into ERROR_CANTREAD. ENOENT and ENOTDIR
        // leave exists false and error 0, so a missing file, or a path through something that is
        // no folder, reads as an empty registry.
        st.error = errno;
    }
    return st;
}

// serialize writes hive h under the name at index h, and hiveName looks names up by int(hive).
// Each name's position must therefore equal the value of its Hive, or keys would come back under
// another hive.
const char *const kHiveNames[4] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};

// Empty parts are dropped, so 'A\\\\B', '\\A\\B\\' and 'A\\B' name the same key, and an empty path
// names the hive root itself.
QStringList splitPath(const QString &path)
{
    QStringList parts;
    for (const QString &p : path.split(u'\\'))
        if (!p.isEmpty())
            parts << p;
    return parts;
}

// Walks down one lower-cased part at a time and returns null at the first missing part. It creates
// nothing, so a lookup leaves the tree as it was.
Key *findKey(Key &root, const QString &path)
{
    Key *k = &root;
    for (const QString &part : splitPath(path)) {
        auto it = k->children.find(part.toLower());
        if (it == k->children.end())
            return nullptr;
        k = &it.value();
    }
    return k;
}

// A copy with storage of its own. The registry outlives the libraries that write into it: a text
// that still points into a library's static data (a string literal) would dangle once the library
// is unloaded.
QString ownCopy(const QString &s)
{
    // A null string stays null, so an absent text stays apart from an empty one.
    return s.isNull() ? QString() : QString(s.constData(), s.size());
}

// Like findKey, but creates each missing level under the caller's spelling. An existing key keeps
// its first spelling, so writing under 'software' when 'Software' exists changes nothing in the
// file.
Key *makeKey(Key &root, const QString &path)
{
    Key *k = &root;
    for (const QString &part : splitPath(path)) {
        QString lower = ownCopy(part.toLower());
        auto it = k->children.find(lower);
        if (it == k->children.end()) {
            Key child;
            child.name = ownCopy(part);
            it = k->children.insert(lower, child);
        }
        k = &it.value();
    }
    return k;
}

// ---- text form ---------------------------------------------------------------------------------
QString quote(const QString &s)
{
    // Escapes exactly the five characters that unquote accepts after a backslash, so unquote gives
    // back the text quote was given. A backslash doubles, a double quote becomes backslash-quote,
    // and newline, CR and tab become \n, \r and \t.
    QString r;
    r.reserve(s.size() + 2);
    r += u'"';
    for (QChar c : s) {
        switch (c.unicode()) {
        case u'\\': r += QStringLiteral("\\\\"); break;
        case u'"': r += QStringLiteral("\\\""); break;
        case u'\n': r += QStringLiteral("\\n"); break;
        case u'\r': r += QStringLiteral("\\r"); break;
        case u'\t': r += QStringLiteral("\\t"); break;
        default: r += c;
        }
    }
    r += u'"';
    return r;
}

// Parses a quoted string starting at pos; pos moves past the closing quote.
bool unquote(const QString &line, int &pos, QString *out)
{
    // Fails when pos is not at a quote, when a backslash ends the line, on any escape other than
    // the five that quote writes, and when no closing quote comes; out is written only on success.
    // For example, at pos 0 of "ab"=x it yields ab and leaves pos at 4, on the '='.
    if (pos >= line.size() || line[pos] != u'"')
        return false;
    QString r;
    for (++pos; pos < line.size(); ++pos) {
        QChar c = line[pos];
        if (c == u'"') {
            ++pos;
            *out = r;
            return true;
        }
        if (c == u'\\') {
            if (++pos >= line.size())
                return false;
            switch (line[pos].unicode()) {
            case u'\\': r += u'\\'; break;
            case u'"': r += u'"'; break;
            case u'n': r += u'\n'; break;
            case u'r': r += u'\r'; break;
            case u't': r += u'\t'; break;
            default: return false;
            }
            continue;
        }
        r += c;
    }
    return false;
}

// Writes the section header, then the default value as @, then the named values in lower-case
// order under their kept spelling, then a blank line. Each child follows depth-first, its path
// built from the kept spellings.
void writeKey(QString &out, const QString &path, const Key &k)
{
    out += u'[' + path + QStringLiteral("]\n");
    auto writeValue = [&](const QString &name, const Value &v) {
        out += name.isEmpty() ? QStringLiteral("@") : quote(name);
        out += u'=';
        switch (v.type) {
        // A DWORD is written as eight lower-case hex digits: 255 gives dword:000000ff, and parse
        // reads back at most eight digits.
        case REG_DWORD: out += QStringLiteral("dword:%1").arg(v.number, 8, 16, QLatin1Char('0')); break;
        case REG_BINARY: {
            QStringList bytes;
            for (char b : v.bytes)
                bytes << QStringLiteral("%1").arg(uint(uchar(b)), 2, 16, QLatin1Char('0'));
            out += QStringLiteral("hex:") + bytes.join(u',');
            break;
        }
        case REG_EXPAND_SZ: out += QStringLiteral("expand:") + quote(v.text); break;
        // REG_SZ and every type not handled above are written as plain quoted text, so such a type
        // is read back as REG_SZ.
        default: out += quote(v.text); break;
        }
        out += u'\n';
    };
    // The default value is stored under the empty name and written first.
    auto def = k.values.find(QString());
    if (def != k.values.end())
        writeValue(QString(), def->second);
    for (auto it = k.values.begin(); it != k.values.end(); ++it)
        if (!it.key().isEmpty())
            writeValue(it->first, it->second);
    out += u'\n';
    for (const Key &c : k.children)
        writeKey(out, path + u'\\' + c.name, c);
}

// Hive roots are not written, only their children. A key directly under a hive appears as
// [HKEY_…\Name], and a hive with no keys leaves no trace in the file.
QString serialize(const std::array<Key, 4> &hives)
{
    QString out = QStringLiteral("; Torvana registry\n\n");
    for (int h = 0; h < 4; ++h)
        for (const Key &c : hives[h].children)
            writeKey(out, QString::fromLatin1(kHiveNames[h]) + u'\\' + c.name, c);
    return out;
}

// Builds into a local array and hands it over only when every line has parsed. On failure the
// caller's hives stay untouched, and message names the first bad line, counted from 1. Blank lines
// and lines starting with ; or # are skipped, and lines are trimmed, so indentation and CRLF
// endings are accepted.
bool parse(const QString &text, std::array<Key, 4> &hives, QString *message)
{
    std::array<Key, 4> result;
    Key *current = nullptr;
    const QStringList lines = text.split(u'\n');
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        QString t = line.trimmed();
        auto fail = [&](const QString &why) {
            *message = QStringLiteral("Zeile %1: %2").arg(n + 1).arg(why);
            return false;
        };
        if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'#'))
            continue;
        if (t.startsWith(u'[')) {
            if (!t.endsWith(u']'))
                return fail(QStringLiteral("Schlüsselzeile ohne ']'"));
            // A header without a backslash, such as [HKCU], names the hive root. Hive names are
            // accepted in long or short form and in any case, and a header that repeats an earlier
            // one adds to the same key.
            QString path = t.mid(1, t.size() - 2);
            int slash = int(path.indexOf(u'\\'));
            QString hiveText = slash < 0 ? path : path.left(slash);
            Hive hive;
            if (!hiveFromName(hiveText, &hive))
                return fail(QStringLiteral("unbekannter Zweig '%1'").arg(hiveText));
            current = makeKey(result[int(hive)], slash < 0 ? QString() : path.mid(slash + 1));
            continue;
        }
        if (!current)
            return fail(QStringLiteral("Wert vor dem ersten Schlüssel"));
        int pos = 0;
        QString name;
        // @ names the default value, stored under the empty name; any other name must be quoted.
        if (t.startsWith(u'@')) {
            pos = 1;
        } else if (!unquote(t, pos, &name)) {
            return fail(QStringLiteral("Wertname fehlerhaft"));
        }
        // The '=' must follow the name directly, so "Name" = "x" is refused.
        if (pos >= t.size() || t[pos] != u'=')
            return fail(QStringLiteral("'=' fehlt"));
        ++pos;
        QString rest = t.mid(pos);
        Value v;
        if (rest.startsWith(u'"')) {
            int p = 0;
            // The quoted text must end the line; anything after the closing quote is an error.
            if (!unquote(rest, p, &v.text) || p != rest.size())
                return fail(QStringLiteral("Text fehlerhaft"));
            v.type = REG_SZ;
        } else if (rest.startsWith(QStringLiteral("expand:"))) {
            // Skips the seven characters of expand: and expects the quoted text right after them.
            int p = 7;
            if (!unquote(rest, p, &v.text) || p != rest.size())
                return fail(QStringLiteral("Text fehlerhaft"));
            v.type = REG_EXPAND_SZ;
        } else if (rest.startsWith(QStringLiteral("dword:"))) {
            bool ok = false;
            QString digits = rest.mid(6);
            // The length check also rejects more than eight digits even when the value fits, such
            // as 000000000f.
            uint n32 = digits.toUInt(&ok, 16);
            if (!ok || digits.size() > 8)
                return fail(QStringLiteral("Zahl fehlerhaft"));
            v.type = REG_DWORD;
            v.number = n32;
        } else if (rest.startsWith(QStringLiteral("hex:"))) {
            v.type = REG_BINARY;
            QString list = rest.mid(4);
            // hex: with nothing after it is an empty binary value. Each byte must be a hex number
            // up to ff, and spaces around it are allowed.
            if (!list.isEmpty()) {
                for (const QString &b : list.split(u',')) {
                    bool ok = false;
                    uint byte = b.trimmed().toUInt(&ok, 16);
                    if (!ok || byte > 255)
                        return fail(QStringLiteral("Bytefolge fehlerhaft"));
                    v.bytes.append(char(byte));
                }
            }
        } else {
            return fail(QStringLiteral("unbekannter Werttyp"));
        }
        // A later value with the same name in any case replaces the earlier one, and the later
        // spelling is kept.
        current->values.insert(name.toLower(), {name, v});
    }
    hives = std::move(result);
    return true;
}

// The registry cannot be read: something else than a file stands where it belongs (type), or
// the file cannot be opened or read (error). The cause goes to status(), the cause with what
// helps to readError(); regsvr and the program's start show the latter as it is.
LONG cannotRead(State &s, mode_t type, int error)
{
    // Sets status, message and readError together and returns ERROR_CANTREAD, so callers can
    // return its result directly.
    s.status = ERROR_CANTREAD;
    const QString &datei = s.path;
    // A non-zero type means the path is no regular file. The table gives words for the common
    // kinds, character and block devices share theirs, and an unlisted type keeps the generic
    // wording.
    if (type != 0) {
        struct Art
        {
            mode_t type;
            const char *ist, *den;
        };
        static const Art arten[] = {{S_IFDIR, "ein Ordner", "den Ordner"},
                                    {S_IFIFO, "eine benannte Pipe", "die Pipe"},
                                    {S_IFSOCK, "ein Socket", "den Socket"},
                                    {S_IFCHR, "eine Gerätedatei", "die Gerätedatei"},
                                    {S_IFBLK, "eine Gerätedatei", "die Gerätedatei"}};
        QString ist = QStringLiteral("keine gewöhnliche Datei");
        QString den = QStringLiteral("sie");
        for (const Art &a : arten)
            if (a.type == type) {
                ist = QString::fromUtf8(a.ist);
                den = QString::fromUtf8(a.den);
            }
        s.message = QStringLiteral("an dieser Stelle liegt %1, wo eine Datei hingehört").arg(ist);
        s.readError = QStringLiteral("Die Komponentenregistrierung %1 ist %2; an dieser Stelle muss eine Datei liegen. "
                                     "Bitte benennen Sie %3 um oder setzen Sie TORVANA_REGISTRY auf eine Datei.")
                          .arg(datei, ist, den);
    } else if (error == EACCES || error == EPERM) {
        // Permission errors get advice about rights; any other errno is reported by its strerror
        // text.
        s.message = QStringLiteral("keine Leserechte");
        s.readError = QStringLiteral("Die Komponentenregistrierung %1 kann nicht gelesen werden: Ihr Benutzer hat "
                                     "keine Leserechte darauf. Bitte geben Sie Ihrem Benutzer Lese- und "
                                     "Schreibrechte auf die Datei und ihren Ordner (als ihr Eigentümer: chmod u+rw "
                                     "%1) oder setzen Sie TORVANA_REGISTRY auf eine Datei Ihres Benutzers.")
                          .arg(datei);
    } else {
        s.message = QString::fromLocal8Bit(std::strerror(error));
        s.readError =
            QStringLiteral("Die Komponentenregistrierung %1 kann nicht gelesen werden (%2).").arg(datei, s.message);
    }
    return s.status;
}

// Always rereads, after resetting path, stamp, messages and hives, so hives hold keys on return
// only if the file parsed. A missing file is an empty registry with ERROR_SUCCESS, which lets the
// first change through mutate create it.
LONG reload(State &s)
{
    s.loaded = true;
    s.path = filePath();
    s.stamp = stampOf(s.path);
    s.message.clear();
    s.readError.clear();
    s.hives = {};
    if (s.stamp.error != 0)
        return cannotRead(s, 0, s.stamp.error);
    if (!s.stamp.exists) {
        s.status = ERROR_SUCCESS;
        return s.status;
    }
    // Only a regular file is opened: a named pipe would wait for a writer for ever, a folder or
    // a device is no registry.
    if (s.stamp.type != S_IFREG)
        return cannotRead(s, s.stamp.type, 0);
    QByteArray data;
    {
        // Without waiting, should a pipe have taken the file's place since the look above.
        const QByteArray name = QFile::encodeName(s.path);
        const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return cannotRead(s, 0, errno);
        struct stat sb
        {};
        // fstat on the open descriptor checks what was actually opened, not what stat saw before.
        // If fstat itself fails, sb stays zeroed, so the type passed on is 0 and errno gives the
        // cause; for a non-regular file, the type gives it.
        if (::fstat(fd, &sb) != 0 || !S_ISREG(sb.st_mode)) {
            const int error = errno;
            ::close(fd);
            return cannotRead(s, sb.st_mode & S_IFMT, error);
        }
        char buffer[65536];
        // Reads up to end of file in 64 KiB pieces and retries reads interrupted by a signal.
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                data.append(buffer, n);
            } else if (n == 0) {
                break;
            } else if (errno != EINTR) {
                const int error = errno;
                ::close(fd);
                return cannotRead(s, 0, error);
            }
        }
        ::close(fd);
    }
    QString text = QString::fromUtf8(data);
    // fromUtf8 replaces invalid sequences, so re-encoding the text differs from the bytes when
    // they were not valid UTF-8.
    if (text.toUtf8() != data) {
        s.status = ERROR_BADDB;
        s.message = QStringLiteral("keine gültige UTF-8-Datei");
        return s.status;
    }
    // A parse error leaves status at ERROR_BADDB. save then refuses to write, so a file that
    // cannot be parsed is never replaced by an empty tree.
    if (!parse(text, s.hives, &s.message)) {
        s.status = ERROR_BADDB;
        s.hives = {};
        return s.status;
    }
    s.status = ERROR_SUCCESS;
    return s.status;
}

// Inside a batch, the cached hives are the batch's working copy and must not be replaced.
// Otherwise it reloads on first use, when the environment now points at another path, or when the
// file's stamp has changed, for example after another process wrote it.
LONG ensureLoaded(State &s)
{
    if (s.batchDepth > 0)
        return s.status;
    QString path = filePath();
    if (!s.loaded || path != s.path || !(stampOf(path) == s.stamp))
        return reload(s);
    return s.status;
}

// Records the message for lastWriteError and returns ERROR_CANTWRITE. Unlike cannotRead it leaves
// status alone, so the cache stays usable.
LONG cannotWrite(State &s, const QString &file, const QString &cause)
{
    s.writeError =
        QStringLiteral("Die Komponentenregistrierung %1 kann nicht geschrieben werden (%2).").arg(file, cause);
    return ERROR_CANTWRITE;
}

// Writes the whole tree, not only the changed hive. It then refreshes the stamp, so that this
// process's own write does not cause a reload on the next read.
LONG save(State &s)
{
    // A registry that failed to load is never overwritten.
    if (s.status != ERROR_SUCCESS)
        return ERROR_BADDB;
    QFileInfo info(s.path);
    if (!QDir().mkpath(info.absolutePath()))
        return cannotWrite(s, s.path,
                           QStringLiteral("der Ordner %1 kann nicht angelegt werden").arg(info.absolutePath()));
    QString cause;
    if (!savefile::writeWhole(s.path, serialize(s.hives).toUtf8(), {}, nullptr, &cause))
        return cannotWrite(s, s.path, cause);
    s.stamp = stampOf(s.path);
    return ERROR_SUCCESS;
}

// The lock that makes a change atomic across processes: an exclusive advisory lock on the
// registry's folder (the file itself is replaced by every write, so it cannot carry the lock),
// held from the read the change starts from to the rename that publishes it. Another process
// changing the registry meanwhile waits; without the lock both would start from the same file
// and the later rename would drop the other's keys.
bool lockFile(State &s)
{
    // A lock already held counts as success. The lock is not counted, so one unlockFile releases
    // it.
    if (s.lockFd >= 0)
        return true;
    const QString folder = QFileInfo(filePath()).absolutePath();
    if (!QDir().mkpath(folder)) {
        cannotWrite(s, filePath(), QStringLiteral("der Ordner %1 kann nicht angelegt werden").arg(folder));
        return false;
    }
    const QByteArray name = QFile::encodeName(folder);
    // The folder is opened only to get a descriptor to lock; every process that uses this file
    // locks the same folder.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        cannotWrite(s, filePath(), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Blocks until any other holder releases the lock, and retries when a signal interrupts the
    // wait.
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            cannotWrite(s, filePath(), QString::fromLocal8Bit(std::strerror(errno)));
            ::close(fd);
            return false;
        }
    }
    s.lockFd = fd;
    return true;
}

void unlockFile(State &s)
{
    if (s.lockFd < 0)
        return;
    ::flock(s.lockFd, LOCK_UN);
    ::close(s.lockFd);
    s.lockFd = -1;
}

// Serves a read from the cache under the process mutex, after ensureLoaded. A load failure is
// returned as it is, and f is not called; otherwise f gets the hive's root and its result is
// returned.
template <class F>
LONG read(Hive hive, F f)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    LONG st = ensureLoaded(s);
    if (st != ERROR_SUCCESS)
        return st;
    return f(s.hives[int(hive)]);
}

// Outside a batch, each change is one locked read-modify-write: lock the folder, reread the file,
// apply f, save, unlock. An error from the lock or the reload is returned without calling f.
template <class F>
LONG mutate(Hive hive, F f)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    if (s.batchDepth > 0) {
        // The batch holds the file lock and read the file when it began.
        if (s.status != ERROR_SUCCESS)
            return s.status;
        LONG r = f(s.hives[int(hive)]);
        if (r == ERROR_SUCCESS)
            s.batchDirty = true;
        return r;
    }
    if (!lockFile(s))
        return ERROR_CANTWRITE;
    // Under the lock the file is read afresh, whatever the cache holds.
    LONG r = reload(s);
    if (r == ERROR_SUCCESS) {
        // A copy of the only hive f is handed; it is put back when the save fails, so the cache
        // matches the file again.
        Key before = s.hives[int(hive)];
        r = f(s.hives[int(hive)]);
        if (r == ERROR_SUCCESS) {
            r = save(s);
            if (r != ERROR_SUCCESS)
                s.hives[int(hive)] = before;
        }
    }
    // Reached on every path once the lock is held, including a failed reload.
    unlockFile(s);
    return r;
}

} // namespace

// TORVANA_REGISTRY wins when it is set and not empty. Otherwise the path is
// $XDG_CONFIG_HOME/torvana/registry, or ~/.config/torvana/registry when that variable is unset or
// empty. It is worked out on each call, so a change to the environment takes effect at the next
// access.
QString filePath()
{
    QByteArray env = qgetenv("TORVANA_REGISTRY");
    if (!env.isEmpty())
        return QFile::decodeName(env);
    QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    QString base = !xdg.isEmpty() ? QFile::decodeName(xdg) : QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/torvana/registry");
}

QString lastWriteError()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    return s.writeError;
}

// Empty unless the latest load failed with ERROR_CANTREAD. A UTF-8 or parse failure, ERROR_BADDB,
// gives its text through status() instead.
QString readError()
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    return ensureLoaded(s) == ERROR_CANTREAD ? s.readError : QString();
}

// Loads if needed and returns the load outcome; message gets the short cause, which is empty on
// success.
LONG status(QString *message)
{
    State &s = state();
    std::lock_guard lock(s.mutex);
    LONG st = ensureLoaded(s);
    if (message)
        *message = s.message;
    return st;
}

// Accepts the long and the short name of each hive in any case, for example hkcu or
// HKEY_CURRENT_USER. hive may be null, to only test a name.
bool hiveFromName(const QString &name, Hive *hive)
{
    static const struct
    {
        const char *a;
        const char *b;
        Hive h;
    } names[] = {{"HKEY_CLASSES_ROOT", "HKCR", Hive::ClassesRoot},
                 {"HKEY_CURRENT_USER", "HKCU", Hive::CurrentUser},
                 {"HKEY_LOCAL_MACHINE", "HKLM", Hive::LocalMachine},
                 {"HKEY_USERS", "HKU", Hive::Users}};
    for (const auto &n : names) {
        if (name.compare(QLatin1String(n.a), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String(n.b), Qt::CaseInsensitive) == 0) {
            if (hive)
                *hive = n.h;
            return true;
        }
    }
    return false;
}

QString hiveName(Hive hive)
{
    return QString::fromLatin1(kHiveNames[int(hive)]);
}

bool keyExists(Hive hive, const QString &key)
{
    // A registry that cannot be loaded also reads as false here.
    return read(hive, [&](Key &root) { return findKey(root, key) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND; }) ==
           ERROR_SUCCESS;
}

// When the key already exists, it returns without locking or writing, so the file stays untouched.
// Otherwise makeKey, inside mutate, creates every missing level.
LONG createKey(Hive hive, const QString &key)
{
    if (keyExists(hive, key))
        return ERROR_SUCCESS;
    return mutate(hive, [&](Key &root) {
        makeKey(root, key);
        return ERROR_SUCCESS;
    });
}

// The name is matched in any case, and the empty name is the default value. out may be null, to
// only test whether the value exists.
LONG readValue(Hive hive, const QString &key, const QString &name, Value *out)
{
    return read(hive, [&](Key &root) {
        Key *k = findKey(root, key);
        if (!k)
            return ERROR_FILE_NOT_FOUND;
        auto it = k->values.find(name.toLower());
        if (it == k->values.end())
            return ERROR_FILE_NOT_FOUND;
        if (out)
            *out = it->second;
        return ERROR_SUCCESS;
    });
}

// A DWORD comes back in decimal, so 255 gives "255". A binary value gives a null string, with
// success.
LONG readString(Hive hive, const QString &key, const QString &name, QString *out)
{
    Value v;
    LONG r = readValue(hive, key, name, &v);
    if (r != ERROR_SUCCESS)
        return r;
    if (out)
        *out = v.type == REG_DWORD ? QString::number(v.number) : v.type == REG_BINARY ? QString() : v.text;
    return ERROR_SUCCESS;
}

// Creates the key path as needed and replaces any value of the same name in any case. Name, text
// and bytes are copied into storage of their own, for the reason given at ownCopy.
LONG writeValue(Hive hive, const QString &key, const QString &name, const Value &value)
{
    return mutate(hive, [&](Key &root) {
        Key *k = makeKey(root, key);
        Value own = value;
        own.text = ownCopy(value.text);
        own.bytes = QByteArray(value.bytes.constData(), value.bytes.size());
        k->values.insert(ownCopy(name.toLower()), {ownCopy(name), own});
        return ERROR_SUCCESS;
    });
}

LONG writeString(Hive hive, const QString &key, const QString &name, const QString &value)
{
    return writeValue(hive, key, name, Value::string(value));
}

// Gives ERROR_FILE_NOT_FOUND when the key or the value is missing; mutate then locks and rereads
// the file but does not write it.
LONG deleteValue(Hive hive, const QString &key, const QString &name)
{
    return mutate(hive, [&](Key &root) {
        Key *k = findKey(root, key);
        if (!k || k->values.remove(name.toLower()) == 0)
            return ERROR_FILE_NOT_FOUND;
        return ERROR_SUCCESS;
    });
}

namespace {
// Splits off the last part and removes it from its parent's children. Without tree, a key with
// subkeys is refused with ERROR_ACCESS_DENIED; with tree, its whole subtree goes. An empty path,
// the hive root, is always refused.
LONG removeKey(Key &root, const QString &key, bool tree)
{
    QStringList parts = splitPath(key);
    if (parts.isEmpty())
        return ERROR_ACCESS_DENIED; // a hive itself cannot go
    QString last = parts.takeLast();
    Key *parent = findKey(root, parts.join(u'\\'));
    if (!parent)
        return ERROR_FILE_NOT_FOUND;
    auto it = parent->children.find(last.toLower());
    if (it == parent->children.end())
        return ERROR_FILE_NOT_FOUND;
    if (!tree && !it->children.isEmpty())
        return ERROR_ACCESS_DENIED;
    parent->children.erase(it);
    return ERROR_SUCCESS;
}
} // namespace

LONG deleteKey(Hive hive, const QString &key)
{
    return mutate(hive, [&](Key &root) { return removeKey(root, key, false); });
}

LONG deleteTree(Hive hive, const QString &key)
{
    return mutate(hive, [&](Key &root) { return removeKey(root, key, true); });
}

// Names come in their kept spelling, ordered by lower-case name; names is cleared first.
LONG subKeys(Hive hive, const QString &key, QStringList *names)
{
    return read(hive, [&](Key &root) {
        Key *k = findKey(root, key);
        if (!k)
            return ERROR_FILE_NOT_FOUND;
        if (names) {
            names->clear();
            for (const Key &c : k->children)
                *names << c.name;
        }
        return ERROR_SUCCESS;
    });
}

// The default value, if set, is listed first, as an empty name, since the empty key sorts first.
LONG valueNames(Hive hive, const QString &key, QStringList *names)
{
    return read(hive, [&](Key &root) {
        Key *k = findKey(root, key);
        if (!k)
            return ERROR_FILE_NOT_FOUND;
        if (names) {
            names->clear();
            for (const auto &v : k->values)
                *names << v.first;
        }
        return ERROR_SUCCESS;
    });
}

// Locks the process mutex for the Batch's whole life, so other threads wait until it is destroyed.
// If the folder lock cannot be taken, the batch still works on the cached state, but commit will
// not save.
Batch::Batch()
{
    State &s = state();
    s.mutex.lock();
    if (s.batchDepth == 0) {
        // The outermost batch takes the file lock and reads the file afresh under it; the lock
        // is held until the batch ends, so that its changes start from what it read.
        s.batchLocked = lockFile(s);
        if (s.batchLocked)
            reload(s);
        else
            ensureLoaded(s);
        s.batchDirty = false;
        s.batchSnapshot = s.hives;
    }
    ++s.batchDepth;
    active_ = true;
}

// An uncommitted batch lowers the depth here. Only when the outermost batch ends with changes is
// the snapshot restored; an inner batch's changes are not undone on their own. The folder lock is
// released once no batch remains.
Batch::~Batch()
{
    State &s = state();
    if (active_) {
        // not committed: undo
        if (--s.batchDepth == 0 && s.batchDirty)
            s.hives = s.batchSnapshot;
    }
    if (s.batchDepth == 0)
        unlockFile(s);
    s.mutex.unlock();
}

// A second commit gives ERROR_INVALID_HANDLE. An inner commit only lowers the depth and leaves
// saving to the outermost batch, which saves once and restores the snapshot if the save fails.
LONG Batch::commit()
{
    State &s = state();
    if (!active_)
        return ERROR_INVALID_HANDLE;
    active_ = false;
    if (--s.batchDepth > 0)
        return ERROR_SUCCESS; // the outer batch writes
    if (s.status != ERROR_SUCCESS)
        return s.status;
    if (!s.batchDirty)
        return ERROR_SUCCESS;
    LONG r = s.batchLocked ? save(s) : ERROR_CANTWRITE;
    if (r != ERROR_SUCCESS)
        s.hives = s.batchSnapshot;
    return r;
}

// ---- profile strings ----------------------------------------------------------------------------

namespace {
// Section intl maps to Control Panel\International under HKEY_CURRENT_USER, and any other section
// to Profile\<section>. For example, section Foo, key Bar is value Bar of Profile\Foo.
QString profileKey(const QString &section)
{
    if (section.compare(u"intl", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Control Panel\\International");
    return QStringLiteral("Profile\\") + section;
}
} // namespace

// A stored value wins. For intl, seven built-in settings, matched in any case, fill in a missing
// key before def is used; a registry that cannot be read also falls through to them.
QString profileString(const QString &section, const QString &key, const QString &def)
{
    QString v;
    if (readString(Hive::CurrentUser, profileKey(section), key, &v) == ERROR_SUCCESS)
        return v;
    if (section.compare(u"intl", Qt::CaseInsensitive) == 0) {
        static const struct
        {
            const char *k;
            const char *v;
        } defaults[] = {{"sShortDate", "dd.MM.yyyy"},
                        {"sLongDate", "dddd, d. MMMM yyyy"},
                        {"sDate", "."},
                        {"sTime", ":"},
                        {"sDecimal", ","},
                        {"sThousand", "."},
                        {"sList", ";"}};
        for (const auto &d : defaults)
            if (key.compare(QLatin1String(d.k), Qt::CaseInsensitive) == 0)
                return QString::fromUtf8(d.v);
    }
    return def;
}

LONG setProfileString(const QString &section, const QString &key, const QString &value)
{
    return writeString(Hive::CurrentUser, profileKey(section), key, value);
}

} // namespace com::reg

// ---- the C registry functions -----------------------------------------------------------------

namespace {

// What an opened HKEY stands for: a hive and a path, with no cached data. Each use looks the path
// up in the registry as it is at that moment.
struct KeyHandle
{
    com::reg::Hive hive;
    QString path;
};

std::mutex g_handleMutex;
// Every live handle. resolve checks a pointer against this set before reading through it, and
// RegCloseKey before deleting it.
std::set<KeyHandle *> g_handles;

// The four values 0x80000000 to 0x80000003 stand for the hive roots by their offset from
// 0x80000000, with an empty path. Any other value must be a handle in g_handles.
bool resolve(HKEY h, com::reg::Hive *hive, QString *path)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    if (v >= 0x80000000u && v <= 0x80000003u) {
        *hive = com::reg::Hive(v - 0x80000000u);
        path->clear();
        return true;
    }
    std::lock_guard lock(g_handleMutex);
    auto *k = reinterpret_cast<KeyHandle *>(h);
    if (!g_handles.count(k))
        return false;
    *hive = k->hive;
    *path = k->path;
    return true;
}

// Joins with one backslash and drops an empty side: join("A", "") gives A.
QString join(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + u'\\' + b;
}

HKEY newHandle(com::reg::Hive hive, const QString &path)
{
    auto *k = new KeyHandle{hive, path};
    std::lock_guard lock(g_handleMutex);
    g_handles.insert(k);
    return reinterpret_cast<HKEY>(k);
}

} // namespace

// Options and access rights are not used. A registry that cannot be loaded gives its load status
// rather than ERROR_FILE_NOT_FOUND.
LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult)
{
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    com::reg::Hive hive;
    QString base;
    if (!resolve(hKey, &hive, &base))
        return ERROR_INVALID_HANDLE;
    QString path = join(base, com::fromWide(lpSubKey));
    LONG st = com::reg::status();
    if (st != ERROR_SUCCESS)
        return st;
    if (!com::reg::keyExists(hive, path))
        return ERROR_FILE_NOT_FOUND;
    *phkResult = newHandle(hive, path);
    return ERROR_SUCCESS;
}

// Class, options, rights and security arguments are not used. Whether the key existed is checked
// before creating it, to fill in the disposition.
LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM, void *, PHKEY phkResult,
                     LPDWORD lpdwDisposition)
{
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    com::reg::Hive hive;
    QString base;
    if (!resolve(hKey, &hive, &base))
        return ERROR_INVALID_HANDLE;
    QString path = join(base, com::fromWide(lpSubKey));
    bool existed = com::reg::keyExists(hive, path);
    LONG r = com::reg::createKey(hive, path);
    if (r != ERROR_SUCCESS)
        return r;
    if (lpdwDisposition)
        *lpdwDisposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *phkResult = newHandle(hive, path);
    return ERROR_SUCCESS;
}

// Closing a hive constant does nothing and succeeds. An unknown or already closed handle gives
// ERROR_INVALID_HANDLE and is not deleted.
LONG RegCloseKey(HKEY hKey)
{
    uintptr_t v = reinterpret_cast<uintptr_t>(hKey);
    if (v >= 0x80000000u && v <= 0x80000003u)
        return ERROR_SUCCESS;
    auto *k = reinterpret_cast<KeyHandle *>(hKey);
    {
        std::lock_guard lock(g_handleMutex);
        if (!g_handles.erase(k))
            return ERROR_INVALID_HANDLE;
    }
    delete k;
    return ERROR_SUCCESS;
}

// Gives the value in raw bytes: a DWORD as its four bytes and binary as stored. When lpcbData is
// given, it receives the needed size. Too little room gives ERROR_MORE_DATA and copies nothing,
// and a null lpData only reports type and size.
LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    com::reg::Hive hive;
    QString path;
    if (!resolve(hKey, &hive, &path))
        return ERROR_INVALID_HANDLE;
    if (lpData && !lpcbData)
        return ERROR_INVALID_PARAMETER;
    com::reg::Value v;
    LONG r = com::reg::readValue(hive, path, com::fromWide(lpValueName), &v);
    if (r != ERROR_SUCCESS)
        return r;
    QByteArray bytes;
    switch (v.type) {
    case REG_DWORD: bytes = QByteArray(reinterpret_cast<const char *>(&v.number), 4); break;
    case REG_BINARY: bytes = v.bytes; break;
    // Text goes out as UTF-16 with its terminating zero: "ab" takes (2 + 1) * 2 = 6 bytes.
    default: bytes = QByteArray(reinterpret_cast<const char *>(v.text.utf16()), (v.text.size() + 1) * 2); break;
    }
    if (lpType)
        *lpType = v.type;
    if (lpcbData) {
        DWORD room = *lpcbData;
        *lpcbData = DWORD(bytes.size());
        if (lpData) {
            if (room < DWORD(bytes.size()))
                return ERROR_MORE_DATA;
            std::memcpy(lpData, bytes.constData(), size_t(bytes.size()));
        }
    }
    return ERROR_SUCCESS;
}

// Accepts only REG_SZ, REG_EXPAND_SZ, REG_DWORD with exactly four bytes, and REG_BINARY; any other
// type gives ERROR_INVALID_PARAMETER.
LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE *lpData, DWORD cbData)
{
    com::reg::Hive hive;
    QString path;
    if (!resolve(hKey, &hive, &path))
        return ERROR_INVALID_HANDLE;
    if (cbData && !lpData)
        return ERROR_INVALID_PARAMETER;
    com::reg::Value v;
    v.type = dwType;
    switch (dwType) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        // Counts UTF-16 units and strips trailing zeros, so a terminated and an unterminated
        // buffer store the same text: six bytes a, b, 0 give "ab". An odd last byte is dropped by
        // the division.
        qsizetype chars = qsizetype(cbData / 2);
        auto *p = reinterpret_cast<const char16_t *>(lpData);
        while (chars > 0 && p[chars - 1] == 0)
            --chars;
        v.text = chars ? QString::fromUtf16(p, chars) : QString();
        break;
    }
    case REG_DWORD:
        if (cbData != 4)
            return ERROR_INVALID_PARAMETER;
        std::memcpy(&v.number, lpData, 4);
        break;
    case REG_BINARY: v.bytes = QByteArray(reinterpret_cast<const char *>(lpData), qsizetype(cbData)); break;
    default: return ERROR_INVALID_PARAMETER;
    }
    return com::reg::writeValue(hive, path, com::fromWide(lpValueName), v);
}

LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey)
{
    com::reg::Hive hive;
    QString path;
    if (!resolve(hKey, &hive, &path))
        return ERROR_INVALID_HANDLE;
    return com::reg::deleteKey(hive, join(path, com::fromWide(lpSubKey)));
}

LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName)
{
    com::reg::Hive hive;
    QString path;
    if (!resolve(hKey, &hive, &path))
        return ERROR_INVALID_HANDLE;
    return com::reg::deleteValue(hive, path, com::fromWide(lpValueName));
}

// Lists the subkeys afresh on each call, so indices follow the current order by lower-case name.
// lpcchName counts characters: the room must include the terminating zero, and on success it gets
// the length without it, 4 for Test.
LONG RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcchName, LPDWORD, LPWSTR, LPDWORD, FILETIME *)
{
    com::reg::Hive hive;
    QString path;
    if (!resolve(hKey, &hive, &path))
        return ERROR_INVALID_HANDLE;
    if (!lpName || !lpcchName)
        return ERROR_INVALID_PARAMETER;
    QStringList names;
    LONG r = com::reg::subKeys(hive, path, &names);
    if (r != ERROR_SUCCESS)
        return r;
    if (dwIndex >= DWORD(names.size()))
        return ERROR_NO_MORE_ITEMS;
    const QString &n = names[int(dwIndex)];
    if (*lpcchName < DWORD(n.size() + 1))
        return ERROR_MORE_DATA;
    std::memcpy(lpName, n.utf16(), size_t(n.size()) * 2);
    lpName[n.size()] = 0;
    *lpcchName = DWORD(n.size());
    return ERROR_SUCCESS;
}

// Truncates to nSize - 1 characters, always adds the zero, and returns the count copied: with
// nSize 4 and value 12345 it copies 123 and returns 3.
DWORD GetProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpDefault, LPWSTR lpReturnedString, DWORD nSize)
{
    if (!lpReturnedString || nSize == 0)
        return 0;
    QString v = com::reg::profileString(com::fromWide(lpAppName), com::fromWide(lpKeyName), com::fromWide(lpDefault));
    DWORD n = std::min<DWORD>(DWORD(v.size()), nSize - 1);
    std::memcpy(lpReturnedString, v.utf16(), size_t(n) * 2);
    lpReturnedString[n] = 0;
    return n;
}

// A null lpString deletes the value, and a value already absent counts as success; otherwise the
// value is written through setProfileString.
BOOL WriteProfileStringW(LPCWSTR lpAppName, LPCWSTR lpKeyName, LPCWSTR lpString)
{
    if (!lpAppName || !lpKeyName)
        return FALSE;
    QString section = com::fromWide(lpAppName);
    QString key = com::fromWide(lpKeyName);
    if (!lpString) {
        // Repeats profileKey's mapping, so that deleting reaches the same value that writing
        // stored.
        QString path = section.compare(u"intl", Qt::CaseInsensitive) == 0
                           ? QStringLiteral("Control Panel\\International")
                           : QStringLiteral("Profile\\") + section;
        LONG r = com::reg::deleteValue(com::reg::Hive::CurrentUser, path, key);
        return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
    }
    return com::reg::setProfileString(section, key, com::fromWide(lpString)) == ERROR_SUCCESS;
}
