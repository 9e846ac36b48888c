// The delimited text files: the bytes written for tricky fields, reading them back with a CSV
// parser, and no half file on any failure.
#include "office/office.h"

#include "common/testing/file_mode.h"
#include "common/testing/file_rights.h"
#include "common/vberror.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using office::DelimitedFile;

namespace {

// Returns an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one; tests that care whether the file exists check that separately.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A reader for the dialect written: ";" separated, "..." quoting with "" for a quote inside, CR
// LF between records, a ";" after the last field of each record.
QList<QStringList> parse(const QByteArray &bytes)
{
    const QString text = QString::fromLatin1(bytes); // the tests' texts stay within Latin-1 where they read back
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes, ";", CR and LF are plain field text. Only a quote ends the quoted part,
        // and two quotes in a row give one: "Der ""Hecht""" reads as Der "Hecht".
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u';') {
            row.append(field);
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            if (!field.isEmpty())
                row.append(field); // a field not closed by ";" (never written here)
            rows.append(row);
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // Text after the last CR LF is dropped, but every written record ends in CR LF.
    return rows;
}

// Runs open, writeRow for each row, then commit, and returns the bytes on disk. The file is read
// before the temporary directory is removed on return.
QByteArray written(const QList<QStringList> &rows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    DelimitedFile f(path);
    f.open();
    for (const QStringList &r : rows)
        f.writeRow(r);
    f.commit();
    return readAll(path);
}

} // namespace

TEST(DelimitedFile, TrickyFieldsAreWrittenByteExact)
{
    struct Case
    {
        const char *what;
        QString field;
        QByteArray bytes; // the line for the one field
    };
    // Each case writes one row with one field, so the expected bytes are the encoded field
    // followed by ";\r\n". A field containing ";", a quote, CR or LF is quoted; trailing blanks
    // alone are not. A character that Windows-1252 cannot hold becomes one "?", and an emoji
    // outside the basic plane also becomes a single "?".
    const QList<Case> cases = {
        {"plain", QStringLiteral("Hecht"), "Hecht;\r\n"},
        {"empty", QString(), ";\r\n"},
        {"blanks kept", QStringLiteral("7     "), "7     ;\r\n"},
        {"semicolon", QStringLiteral("Fisch; Co"), "\"Fisch; Co\";\r\n"},
        {"quote", QStringLiteral("Der \"Hecht\""), "\"Der \"\"Hecht\"\"\";\r\n"},
        {"line feed", QStringLiteral("a\nb"), "\"a\nb\";\r\n"},
        {"carriage return", QStringLiteral("a\rb"), "\"a\rb\";\r\n"},
        {"CR LF inside", QStringLiteral("a\r\nb"), "\"a\r\nb\";\r\n"},
        {"euro", QStringLiteral("12 €"), "12 \x80;\r\n"},
        {"sharp s and umlauts", QStringLiteral("Weißfisch Gewässer Ü"),
         "Wei\xDF"
         "fisch Gew\xE4sser \xDC;\r\n"},
        {"Windows-1252 extras", QStringLiteral("„Š“ – ™ Ÿ"), "\x84\x8A\x93 \x96 \x99 \x9F;\r\n"},
        {"Cyrillic", QStringLiteral("Щука"), "????;\r\n"},
        {"outside the basic plane", QStringLiteral("Fisch 🐟"), "Fisch ?;\r\n"},
        {"Latin-1 control characters", QString(QChar(0x81)) + QChar(0x9D), "??;\r\n"},
        {"Cyrillic with semicolon", QStringLiteral("Щ;ß"), "\"?;\xDF\";\r\n"},
        {"quotes around the euro and a fish", QStringLiteral("\"€\" 🐟;"), "\"\"\"\x80\"\" ?;\";\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(written({{c.field}}), c.bytes);
    }
}

TEST(DelimitedFile, EveryFieldIsFollowedBySemicolonAndLinesEndInCrLf)
{
    // An empty row is written as CR LF alone. The last field of every non-empty row is still
    // followed by ";".
    EXPECT_EQ(written({{"FangNr", "Fischart"}, {"7", "Hecht"}, {}}),
              QByteArray("FangNr;Fischart;\r\n7;Hecht;\r\n\r\n"));
}

TEST(DelimitedFile, ReadBackGivesTheSameRowsAndColumns)
{
    const QList<QStringList> rows = {
        {"Nr", "Name", "Ort", "Notiz"},
        {"1", "Fisch; Co", "Au\"e", "x"},
        {"2", "zwei\r\nZeilen", "", "\"\""},
        {"3", ";", "\n", "Weißensee"},
        {"4", "", "", ""},
    };
    // Fields holding ";", quotes, CR LF or a lone LF must come back in their own column. Row 4
    // ends in three empty fields; each one is kept because each is closed by ";".
    const QList<QStringList> back = parse(written(rows));
    ASSERT_EQ(back.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i], rows[i]);
    }
}

TEST(DelimitedFile, MissingFolderIsReportedAndNothingIsCreated)
{
    QTemporaryDir dir;
    // SeqData does not exist. open reports PathNotFound instead of creating the folder.
    const QString path = dir.filePath(QStringLiteral("SeqData/SERI.txt"));
    DelimitedFile f(path);
    try {
        f.open();
        FAIL() << "no error";
    } catch (const vb::Error &e) {
        EXPECT_EQ(e.number(), office::err::PathNotFound);
    }
    // After a failed open, commit throws as well, so a caller that ignores the first error still
    // gets no file.
    EXPECT_THROW(f.commit(), vb::Error);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(DelimitedFile, ReadOnlyFolderIsReportedAndTheOldFileStays)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("SeqData"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/SERI.txt");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alt");
    }
    // With only read and execute rights, no entry can be created in or renamed into the folder, so
    // neither a temporary file nor the replacement can be made.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        const vbtest::FileRightsApply asAnyUser;
        DelimitedFile f(path);
        // The error may come from open, writeRow or commit; any of them passes as long as it is
        // PathFileAccess.
        try {
            f.open();
            f.writeRow({"neu"});
            f.commit();
            ADD_FAILURE() << "no error";
        } catch (const vb::Error &e) {
            EXPECT_EQ(e.number(), office::err::PathFileAccess);
        }
    }
    // The write right is restored so that QTemporaryDir can remove the folder afterwards.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readAll(path), QByteArray("alt"));
    // Only the old file is listed, so the failed attempt left no temporary file behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("SERI.txt")});
}

TEST(DelimitedFile, WithoutCommitTheOldFileStaysAndNoTemporaryFileIsLeft)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FANG.csv"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alt");
    }
    {
        DelimitedFile f(path);
        f.open();
        for (int i = 0; i < 20000; ++i) // beyond the buffer: part of it reached the disk
            f.writeRow({QString::number(i), QStringLiteral("Hecht")});
        // an error on the caller's path: the object goes away without commit()
    }
    // The object was destroyed without commit: the old contents stay, and the partial output,
    // including the part already on disk, is gone.
    EXPECT_EQ(readAll(path), QByteArray("alt"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("FANG.csv")});
}

TEST(DelimitedFile, CommitReplacesAnExistingFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("FANG.csv"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alt und viel laenger als das neue");
    }
    DelimitedFile f(path);
    f.open();
    f.writeRow({"neu"});
    f.commit();
    // The new, shorter contents replace the old file entirely; no tail of the longer old text is
    // left.
    EXPECT_EQ(readAll(path), QByteArray("neu;\r\n"));
}

TEST(DelimitedFile, TheFileIsItsOwnersAloneAlsoWhenItReplacesAReadableOne)
{
    const vbtest::OpenUmask umask;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SERI.txt"));
    // The first pass creates the file, and the second replaces the copy that the end of the first
    // pass made readable by group and others. Both must end as 0600, so the mode is not taken over
    // from the file being replaced.
    for (const char *fall : {"neu", "ersetzt"}) {
        SCOPED_TRACE(fall);
        DelimitedFile f(path);
        f.open();
        f.writeRow({"Meier", "Hauptstr. 1"});
        f.commit();
        EXPECT_EQ(vbtest::fileMode(path), 0600);
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup | QFileDevice::ReadOther));
    }
}

TEST(DelimitedFile, ATargetThatCannotBeWrittenIsReported)
{
    // A folder under the file's name: neither the file nor its rename can be made (also for
    // root, who writes into read-only folders).
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SERI.txt"));
    // This creates a folder at the very path the file should take.
    ASSERT_TRUE(QDir().mkpath(path));
    DelimitedFile f(path);
    // number stays 0 if nothing throws, so the check below also fails when no error is reported.
    int number = 0;
    try {
        f.open();
        f.writeRow({"neu"});
        f.commit();
    } catch (const vb::Error &e) {
        number = e.number();
    }
    EXPECT_EQ(number, office::err::PathFileAccess);
    EXPECT_TRUE(QFileInfo(path).isDir());
    // No plain file exists in the directory at all, so no temporary file was left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

TEST(DelimitedFile, TheReaderGivesBackWhatWasWritten)
{
    const QList<QStringList> rows = {
        {"Mitgl.-Nr", "Firma", "Ort"},
        {"1", "Fisch; Co", "Groß Köris"},
        {"2", "\"Zander\" GmbH", "zwei\r\nZeilen"},
        {"3", "", "12 €"},
        {"4", "Щука", "\n"},
        {},
        {"5", "", ""},
    };
    // Unlike parse above, this uses the library's reader and its Windows-1252 decoder, so "€"
    // comes back as itself, and the empty row comes back as an empty row.
    const QList<QStringList> back = office::parseDelimited(office::fromWindows1252(written(rows)));
    ASSERT_EQ(back.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        QStringList expected = rows[i];
        // Row 4's second field is the Cyrillic one, written as one "?" per letter.
        if (i == 4)
            expected[1] = QStringLiteral("????"); // what the code page could not hold
        EXPECT_EQ(back[i], expected);
    }
}

TEST(DelimitedFile, TheReaderTakesLinesWithoutTheLastSemicolonAndBareLineFeeds)
{
    // The library reader also accepts a bare LF as a line end, a line without a closing ";", and a
    // last line without any line end. The lines give {a,b}, {c,d}, {""} for a line of just ";",
    // and {"e;f"}.
    const QList<QStringList> back = office::parseDelimited(QStringLiteral("a;b\nc;\"d\"\r\n;\n\"e;f\""));
    const QList<QStringList> expected = {{"a", "b"}, {"c", "d"}, {""}, {"e;f"}};
    EXPECT_EQ(back, expected);
    // The explicit length keeps all four bytes. 0x81 has no character in Windows-1252 and decodes
    // to U+FFFD.
    EXPECT_EQ(office::fromWindows1252(QByteArray("\x80\x8A\xDF\x81", 4)), QStringLiteral("€Šß\uFFFD"));
}
