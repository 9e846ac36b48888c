/*
 * Runs a registration script against the registry. tokenize splits the text into words, quoted
 * texts, braces and '='. Parser builds a tree of Entry for each root hive and replaces %name% in
 * names and values as it reads them. doRegister or doUnregister then walk that tree through the
 * reg functions. runRegistryScript checks the registry file first, parses the whole script before
 * changing anything, and applies every root inside one reg::Batch. Script errors travel as
 * ScriptError and failed registry calls as RegFailure, both carrying the script line. Either one
 * ends the run before commit, so the batch's changes are undone.
 */
#include "com/regscript.h"
#include "com/dispatch.h"
#include "com/registry.h"

#include <memory>
#include <vector>

namespace com {

namespace {

struct Token
{
    // End also marks the end of the input; tokenize always appends one, and next never moves past
    // it, so peek stays inside the vector.
    enum Kind { Word, Quoted, Open, Close, Equals, End } kind = End;
    QString text;
    // The line where the token starts; a quoted text spanning lines keeps its first line.
    int line = 0;
};

// Thrown for syntax and substitution errors; line is the script line reported to the caller.
struct ScriptError
{
    int line;
    QString reason;
};

std::vector<Token> tokenize(const QString &s)
{
    std::vector<Token> out;
    int line = 1;
    int i = 0;
    const int n = int(s.size());
    auto isSpace = [](QChar c) { return c.isSpace(); };
    while (i < n) {
        QChar c = s[i];
        // Newlines are counted before the general whitespace test, which would otherwise swallow
        // them.
        if (c == u'\n') {
            ++line;
            ++i;
            continue;
        }
        if (isSpace(c)) {
            ++i;
            continue;
        }
        Token t;
        t.line = line;
        // An opening brace counts only when whitespace or the end follows it, so braced text such
        // as {5A1E0C01-...} stays one Word.
        if (c == u'{' && (i + 1 >= n || isSpace(s[i + 1]))) {
            t.kind = Token::Open;
            ++i;
        } else if (c == u'}') {
            t.kind = Token::Close;
            ++i;
        } else if (c == u'=') {
            t.kind = Token::Equals;
            ++i;
        } else if (c == u'\'') {
            t.kind = Token::Quoted;
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == u'\'') {
                    // Two quotes in a row stand for one quote inside the text: 'it''s' gives it's.
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        t.text += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                // Line breaks inside quotes still advance the count, so later tokens get their
                // true line.
                if (s[i] == u'\n')
                    ++line;
                t.text += s[i++];
            }
            if (!closed)
                throw ScriptError{t.line, QStringLiteral("unterminated quoted text")};
        } else {
            t.kind = Token::Word;
            // A word runs to whitespace, '=' or a quote; braces do not end it, so a closing brace
            // needs whitespace before it to be a Close token.
            while (i < n && !isSpace(s[i]) && s[i] != u'=' && s[i] != u'\'')
                t.text += s[i++];
        }
        out.push_back(t);
    }
    // The End token takes the last line, so a missing '}' is reported at the script's end.
    Token end;
    end.line = line;
    out.push_back(end);
    return out;
}

// Replaces each %name% in text with its value from repl, and %% with one %. An exact match is
// tried first, then a case-insensitive one. With repl {MODULE: /x/a.so}, 'p=%module%%%' gives
// 'p=/x/a.so%'.
QString substitute(const QString &text, const QMap<QString, QString> &repl, int line)
{
    QString r;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            r += text[i];
            continue;
        }
        int j = int(text.indexOf(u'%', i + 1));
        // A % without a partner is an error, not literal text.
        if (j < 0)
            throw ScriptError{line, QStringLiteral("single '%'")};
        QString name = text.mid(i + 1, j - i - 1);
        if (name.isEmpty()) {
            r += u'%';
        } else {
            auto it = repl.constFind(name);
            if (it == repl.constEnd()) {
                bool found = false;
                for (auto k = repl.constBegin(); k != repl.constEnd(); ++k)
                    if (k.key().compare(name, Qt::CaseInsensitive) == 0) {
                        r += k.value();
                        found = true;
                        break;
                    }
                if (!found)
                    throw ScriptError{line, QStringLiteral("unknown replacement %%1%").arg(name)};
            } else {
                r += it.value();
            }
        }
        // Continue after the closing %; the loop's ++i steps past it.
        i = j;
    }
    return r;
}

// One node of the parsed script. It is either a value, written under the enclosing key, or a key
// with an optional default value and nested entries.
struct Entry
{
    bool isValue = false;
    // Set from a NoRemove, ForceRemove or Delete word written before a key name.
    enum Mode { Plain, NoRemove, ForceRemove, Delete } mode = Plain;
    QString name;
    // True when a key has '= type value', which makes value its default value; value entries
    // always set it.
    bool hasValue = false;
    reg::Value value;
    std::vector<Entry> children;
    int line = 0;
};

// Recursive-descent parser over the token vector; pos_ indexes the next token.
class Parser
{
public:
    // repl_ is held by reference, so the map must outlive the parser.
    Parser(std::vector<Token> tokens, const QMap<QString, QString> &repl) : t_(std::move(tokens)), repl_(repl) {}

    // root { entries } ...
    std::vector<std::pair<reg::Hive, std::vector<Entry>>> parseScript()
    {
        std::vector<std::pair<reg::Hive, std::vector<Entry>>> roots;
        // Each root is a hive name followed by a braced entry list; several roots may follow one
        // another, even the same hive twice.
        while (peek().kind != Token::End) {
            Token r = next();
            reg::Hive hive;
            if (r.kind != Token::Word || !reg::hiveFromName(r.text, &hive))
                throw ScriptError{r.line, QStringLiteral("expected a root key (HKCR, HKCU, HKLM, HKU)")};
            expect(Token::Open, QStringLiteral("'{'"));
            roots.emplace_back(hive, parseEntries());
        }
        return roots;
    }

private:
    const Token &peek() const { return t_[pos_]; }
    Token next()
    {
        Token t = t_[pos_];
        // Staying on End makes repeated calls at the end keep returning End instead of reading
        // past the vector.
        if (t.kind != Token::End)
            ++pos_;
        return t;
    }
    void expect(Token::Kind k, const QString &what)
    {
        Token t = next();
        if (t.kind != k)
            throw ScriptError{t.line, QStringLiteral("expected %1").arg(what)};
    }
    // Words and quoted tokens used as names or values pass through substitute; the type word does
    // not.
    QString text(const Token &t) { return substitute(t.text, repl_, t.line); }
    QString name()
    {
        Token t = next();
        if (t.kind != Token::Word && t.kind != Token::Quoted)
            throw ScriptError{t.line, QStringLiteral("expected a name")};
        return text(t);
    }

    // Reads 'type value': s for a string, d for a 32-bit number in decimal or, with 0x, in hex,
    // and b for hex bytes. 'd 0x1F' gives 31; 'b 01ff' gives two bytes.
    reg::Value typedValue()
    {
        Token type = next();
        if (type.kind != Token::Word)
            throw ScriptError{type.line, QStringLiteral("expected a value type (s, d, b)")};
        Token v = next();
        if (v.kind != Token::Word && v.kind != Token::Quoted)
            throw ScriptError{v.line, QStringLiteral("expected a value")};
        QString s = text(v);
        QString ty = type.text.toLower();
        if (ty == u"s")
            return reg::Value::string(s);
        if (ty == u"d") {
            bool ok = false;
            qulonglong n = s.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) ? s.mid(2).toULongLong(&ok, 16)
                                                                                   : s.toULongLong(&ok, 10);
            // Numbers above 0xFFFFFFFF are refused rather than cut to 32 bits.
            if (!ok || n > 0xFFFFFFFFull)
                throw ScriptError{v.line, QStringLiteral("bad number '%1'").arg(s)};
            return reg::Value::dword(DWORD(n));
        }
        if (ty == u"b") {
            QByteArray bytes = QByteArray::fromHex(s.toLatin1());
            // fromHex skips characters that are not hex digits, so a result shorter than half the
            // text reveals them; an odd length is refused too.
            if (s.size() % 2 || bytes.size() * 2 != s.size())
                throw ScriptError{v.line, QStringLiteral("bad byte string '%1'").arg(s)};
            return reg::Value::binary(bytes);
        }
        throw ScriptError{type.line, QStringLiteral("unknown value type '%1'").arg(type.text)};
    }

    // Reads entries up to and including the matching '}', recursing at each '{'.
    std::vector<Entry> parseEntries()
    {
        std::vector<Entry> entries;
        for (;;) {
            const Token &t = peek();
            if (t.kind == Token::Close) {
                next();
                return entries;
            }
            if (t.kind == Token::End)
                throw ScriptError{t.line, QStringLiteral("missing '}'")};
            Entry e;
            e.line = t.line;
            // 'val' starts a value entry only when neither '=' nor '{' follows, so a key literally
            // named val can still take a default value or sub-entries.
            if (t.kind == Token::Word && t.text.compare(u"val", Qt::CaseInsensitive) == 0 &&
                t_[pos_ + 1].kind != Token::Equals && t_[pos_ + 1].kind != Token::Open) {
                next();
                e.isValue = true;
                e.name = name();
                expect(Token::Equals, QStringLiteral("'='"));
                e.value = typedValue();
                e.hasValue = true;
                entries.push_back(std::move(e));
                continue;
            }
            // A modifier word counts only when another name follows it. Followed by '=', '{' or
            // '}', NoRemove, ForceRemove or Delete is itself the key name. Any other word is left
            // for name().
            if (t.kind == Token::Word && t_[pos_ + 1].kind != Token::Equals && t_[pos_ + 1].kind != Token::Open &&
                t_[pos_ + 1].kind != Token::Close) {
                if (t.text.compare(u"NoRemove", Qt::CaseInsensitive) == 0) {
                    e.mode = Entry::NoRemove;
                    next();
                } else if (t.text.compare(u"ForceRemove", Qt::CaseInsensitive) == 0) {
                    e.mode = Entry::ForceRemove;
                    next();
                } else if (t.text.compare(u"Delete", Qt::CaseInsensitive) == 0) {
                    e.mode = Entry::Delete;
                    next();
                }
            }
            e.name = name();
            // Each nesting level is one path part, so empty names and names with backslashes are
            // refused; join relies on this.
            if (e.name.isEmpty() || e.name.contains(u'\\'))
                throw ScriptError{e.line, QStringLiteral("bad key name '%1'").arg(e.name)};
            // A default value and a sub-block are both optional, and only in this order.
            if (peek().kind == Token::Equals) {
                next();
                e.value = typedValue();
                e.hasValue = true;
            }
            if (peek().kind == Token::Open) {
                next();
                e.children = parseEntries();
            }
            entries.push_back(std::move(e));
        }
    }

    std::vector<Token> t_;
    std::size_t pos_ = 0;
    const QMap<QString, QString> &repl_;
};

// A registry call that failed, with its code and the script line of its entry.
struct RegFailure
{
    LONG code;
    int line;
};

void check(LONG r, int line)
{
    if (r != ERROR_SUCCESS)
        throw RegFailure{r, line};
}

// Builds a key path; under an empty parent, meaning the hive's top, the name stands alone.
QString join(const QString &a, const QString &b)
{
    return a.isEmpty() ? b : a + u'\\' + b;
}

// Applies entries in script order under parent. For Delete and ForceRemove the existing tree goes
// first, and a missing key is fine. Delete then stops, while ForceRemove rebuilds the key from the
// script. Otherwise the key is created or kept, its default value written, and its children
// handled below it.
void doRegister(reg::Hive hive, const QString &parent, const std::vector<Entry> &entries)
{
    for (const Entry &e : entries) {
        if (e.isValue) {
            // A value directly under a hive has no key to live in.
            if (parent.isEmpty())
                throw ScriptError{e.line, QStringLiteral("a value needs a key")};
            check(reg::writeValue(hive, parent, e.name, e.value), e.line);
            continue;
        }
        QString path = join(parent, e.name);
        if (e.mode == Entry::Delete || e.mode == Entry::ForceRemove) {
            LONG r = reg::deleteTree(hive, path);
            if (r != ERROR_FILE_NOT_FOUND)
                check(r, e.line);
            if (e.mode == Entry::Delete)
                continue;
        }
        check(reg::createKey(hive, path), e.line);
        if (e.hasValue)
            check(reg::writeValue(hive, path, QString(), e.value), e.line);
        doRegister(hive, path, e.children);
    }
}

// Reverses a registration. Value entries are deleted, and a missing one is fine. Absent keys and
// keys marked Delete are skipped, ForceRemove drops the whole tree, and other keys have their
// children unregistered first.
void doUnregister(reg::Hive hive, const QString &parent, const std::vector<Entry> &entries)
{
    for (const Entry &e : entries) {
        if (e.isValue) {
            LONG r = reg::deleteValue(hive, parent, e.name);
            if (r != ERROR_FILE_NOT_FOUND)
                check(r, e.line);
            continue;
        }
        QString path = join(parent, e.name);
        if (!reg::keyExists(hive, path) || e.mode == Entry::Delete)
            continue;
        if (e.mode == Entry::ForceRemove) {
            check(reg::deleteTree(hive, path), e.line);
            continue;
        }
        doUnregister(hive, path, e.children);
        // NoRemove keeps the key itself even after its children are gone.
        if (e.mode == Entry::NoRemove)
            continue;
        QStringList rest;
        check(reg::subKeys(hive, path, &rest), e.line);
        // Only a key left without sub-keys is removed, so a key that still holds sub-keys from
        // other registrations survives.
        if (rest.isEmpty())
            check(reg::deleteTree(hive, path), e.line);
    }
}

} // namespace

// Checks the registry, parses the script, and registers or unregisters it within one batch.
// Returns S_OK and clears *message. On failure it returns an error HRESULT and the German text,
// which goes into *message and to reportError.
HRESULT runRegistryScript(const QString &script, bool registering, const QMap<QString, QString> &replacements,
                          QString *message)
{
    auto fail = [&](HRESULT hr, const QString &text) {
        if (message)
            *message = text;
        return reportError(hr, GUID_NULL, QStringLiteral("Registrierung"), text);
    };
    QString why;
    // A damaged or unreadable file is reported before parsing, so no change is attempted on it.
    LONG st = reg::status(&why);
    if (st == ERROR_BADDB)
        return fail(REGDB_E_READREGDB,
                    QStringLiteral("Registrierungsdatei %1 ist beschädigt: %2").arg(reg::filePath(), why));
    if (st != ERROR_SUCCESS)
        return fail(REGDB_E_READREGDB,
                    QStringLiteral("Registrierungsdatei %1 kann nicht gelesen werden: %2").arg(reg::filePath(), why));
    std::vector<std::pair<reg::Hive, std::vector<Entry>>> roots;
    // The whole script is parsed before the batch starts, so a syntax error leaves the registry
    // untouched.
    try {
        Parser p(tokenize(script), replacements);
        roots = p.parseScript();
    } catch (const ScriptError &e) {
        return fail(DISP_E_EXCEPTION, QStringLiteral("Registrierungsskript, Zeile %1: %2").arg(e.line).arg(e.reason));
    }
    // Every change below goes into this batch. Returning before commit undoes them all, so a
    // failure halfway leaves no partial registration.
    reg::Batch batch;
    try {
        for (const auto &[hive, entries] : roots) {
            if (registering)
                doRegister(hive, QString(), entries);
            else
                doUnregister(hive, QString(), entries);
        }
    } catch (const ScriptError &e) {
        return fail(DISP_E_EXCEPTION, QStringLiteral("Registrierungsskript, Zeile %1: %2").arg(e.line).arg(e.reason));
    } catch (const RegFailure &f) {
        return fail(REGDB_E_WRITEREGDB,
                    QStringLiteral("Registrierungsskript, Zeile %1: Registrierung nicht schreibbar (Fehler %2)")
                        .arg(f.line)
                        .arg(f.code));
    }
    // All changes reach the file in one write here; a failure is reported with the file path and
    // the code.
    LONG r = batch.commit();
    if (r != ERROR_SUCCESS)
        return fail(REGDB_E_WRITEREGDB,
                    QStringLiteral("Registrierungsdatei %1 nicht schreibbar (Fehler %2)").arg(reg::filePath()).arg(r));
    if (message)
        message->clear();
    return S_OK;
}

} // namespace com
