/*
 * Shared helpers of the program: message boxes under the program title, conversions between date
 * text or OLE date numbers and field values, check box values, month and weekday names, key
 * filters for input boxes, list grid colouring and updating, rounding and comma-formatted amounts,
 * and checks of names and field text with combo key selection. The functions hold no state of
 * their own except the constant name tables and cached regular expressions, so they can be called
 * in any order.
 */
#include "core/modRun.h"

#include "common/datetext.h"
#include "common/numbers.h"
#include "common/vberror.h"
#include "dao/oledate.h"
#include "forms/listgrid.h"
#include "forms/services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace modRun {

using forms::MsgBox;

namespace {

// Month monat sits at index monat-1.
const QString Monate[12] = {
    QStringLiteral("Januar"),    QStringLiteral("Februar"), QStringLiteral("März"),     QStringLiteral("April"),
    QStringLiteral("Mai"),       QStringLiteral("Juni"),    QStringLiteral("Juli"),     QStringLiteral("August"),
    QStringLiteral("September"), QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember"),
};

// "Freistag" is the program's own spelling and stays.
const QString Wochentage[7] = {
    QStringLiteral("Sonntag"),    QStringLiteral("Montag"),   QStringLiteral("Dienstag"), QStringLiteral("Mittwoch"),
    QStringLiteral("Donnerstag"), QStringLiteral("Freistag"), QStringLiteral("Samstag"),
};

const QString MonatZeile2 = QStringLiteral("Bitte ändern Sie den Datensatz um diesen fehler zu vermeiden !");

// Only ASCII digits count, not other Unicode digits.
bool ziffer(int k)
{
    return k >= '0' && k <= '9';
}

int verweigere()
{
    // The key filters return 0 through this to swallow a key.
    forms::Beep();
    return 0;
}

} // namespace

// ---- message boxes -------------------------------------------------------------------------

void ZeigeDSFehlt()
{
    MsgBox(QStringLiteral("FEHLER: Datensatz nicht vorhanden o. nicht vorhanden !"),
           forms::vbOKOnly + forms::vbCritical, Titel);
}

void ZeigeKeineDSGefunden()
{
    MsgBox(QStringLiteral("Keine passenden Datensätze gefunden, bitte versuchen Sie es erneut!"),
           forms::vbOKOnly + forms::vbInformation, Titel);
}

void ZeigeEingabeFehler(const QStringList &felder)
{
    QString text = QStringLiteral("ACHTUNG: Eingabefelder nicht korrekt, Vorgang abgebrochen !");
    // With field names given, they are appended after two line breaks.
    if (!felder.isEmpty())
        text += Umbruch + Umbruch + QStringLiteral("Bitte prüfen: ") + felder.join(QStringLiteral(", "));
    MsgBox(text, forms::vbOKOnly + forms::vbInformation, Titel);
}

bool MeldePruefung(Pruefung ergebnis, const QStringList &felder)
{
    // A box is shown only for Ungueltig; any result other than Gueltig returns false.
    if (ergebnis == Pruefung::Ungueltig)
        ZeigeEingabeFehler(felder);
    return ergebnis == Pruefung::Gueltig;
}

void ZeigeKeinZugriff()
{
    MsgBox(QStringLiteral("Sie haben keine Zugriffsberechtigung auf diese Funktion !"),
           forms::vbOKOnly + forms::vbInformation, Titel);
}

void ZeigeListeUnvollstaendig()
{
    MsgBox(QStringLiteral("Die Liste ist nach einem Lesefehler unvollständig, Vorgang wird abgebrochen !"),
           forms::vbOKOnly + forms::vbExclamation, Titel);
}

// ---- converters ----------------------------------------------------------------------------

double ErmittleDatum(const QString &text)
{
    // Day, month and year separated by full stops; a two-digit year is 1930-2029 (fullYear).
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})\\s*$"));
    // Example: "1.2.25" matches and the year becomes fullYear(25); "31.2.2024" matches but gives
    // an invalid QDate, hence KeinDatum.
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return KeinDatum;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year = datetext::fullYear(year);
    const QDate date(year, m.captured(2).toInt(), m.captured(1).toInt());
    if (!date.isValid())
        return KeinDatum;
    return dao::ToOleDate(date);
}

double ErmittleDatum(const QLineEdit &box)
{
    return ErmittleDatum(box.text());
}

QString ErmittleDatumTextOhneNull(const QVariant &field)
{
    // Null or invalid becomes empty text instead of error 94.
    return !field.isValid() || field.isNull() ? QString() : ErmittleDatumText(field);
}

QString ErmittleDatumText(const QVariant &field)
{
    // Errors are raised as vb::Error with the numbers 94, 13 and 6.
    if (!field.isValid() || field.isNull())
        throw vb::Error(94, QStringLiteral("Unzulässige Verwendung von Null"));
    QDate date;
    switch (field.typeId()) {
    case QMetaType::QDate: date = field.toDate(); break;
    case QMetaType::QDateTime: date = field.toDateTime().date(); break;
    default: {
        bool ok = false;
        const double ole = field.toDouble(&ok);
        if (!ok)
            throw vb::Error(13, QStringLiteral("Typen unverträglich"));
        // The KeinDatum number itself reads as no date.
        if (ole == KeinDatum)
            return QString();
        date = dao::OleDateToDate(ole);
        if (!date.isValid())
            throw vb::Error(6, QStringLiteral("Überlauf"));
    }
    }
    // The day KeinDatum stands for (a time on it too) reads as no date.
    return datetext::date(date, datetext::DayZero::Empty);
}

bool ErmittleChkWert(const QCheckBox &box)
{
    // A partially checked box counts as false.
    return box.checkState() == Qt::Checked;
}

int SetzeChkWert(const QVariant &field)
{
    if (!field.isValid() || field.isNull())
        return 0;
    if (field.typeId() == QMetaType::Bool)
        return field.toBool() ? 1 : 0;
    bool ok = false;
    const double v = field.toDouble(&ok);
    // Any non-zero number gives 1; text that does not convert gives 0.
    return ok && v != 0.0 ? 1 : 0;
}

bool ErmittleOptWert(const QRadioButton &button)
{
    return button.isChecked();
}

// ---- names ---------------------------------------------------------------------------------

QString ErmittleMonatsname(int monat)
{
    // Out of range shows the box and falls back to January.
    if (monat >= 1 && monat <= 12)
        return Monate[monat - 1];
    MsgBox(QStringLiteral("FEHLER: Monatsbezeichnung fehlerhaft ! Es wird Standartmonat - Januar - eingesetzt.") +
               Umbruch + MonatZeile2,
           forms::vbOKOnly + forms::vbCritical, Titel);
    return Monate[0];
}

int ErmittleMonatsNr(const QString &name)
{
    // The match is exact and case-sensitive.
    for (int i = 0; i < 12; ++i)
        if (name == Monate[i])
            return i + 1;
    MsgBox(QStringLiteral("FEHLER: Monatsbezeichnung fehlerhaft ! Es wird Standartmonat - 1 - eingesetzt.") + Umbruch +
               MonatZeile2,
           forms::vbOKOnly + forms::vbCritical, Titel);
    return 1;
}

QString ErmittleWochentag(int tag)
{
    // 1 is Sunday and 7 is Saturday; out of range gives empty text with no box.
    if (tag >= 1 && tag <= 7)
        return Wochentage[tag - 1];
    return QString();
}

// ---- key filters ---------------------------------------------------------------------------

int PruefeTasteZahl(int &KeyAscii)
{
    const int k = KeyAscii;
    // Digits, Backspace and Return pass through; any other key is swallowed.
    if (ziffer(k) || k == forms::vbKeyBack || k == forms::vbKeyReturn)
        return k;
    return verweigere();
}

int PruefeTasteKomma(int &KeyAscii)
{
    const int k = KeyAscii;
    // The comma is allowed as the decimal sign.
    if (ziffer(k) || k == forms::vbKeyBack || k == forms::vbKeyReturn || k == ',')
        return k;
    return verweigere();
}

int PruefeTasteTel(int &KeyAscii)
{
    const int k = KeyAscii;
    // Digits, Backspace, hyphen and space pass; any other key, Return included, is also cleared in
    // KeyAscii.
    if (ziffer(k) || k == forms::vbKeyBack || k == '-' || k == ' ')
        return k;
    KeyAscii = 0;
    return verweigere();
}

int PruefeTasteDatum(int &KeyAscii)
{
    const int k = KeyAscii;
    // Digits, Backspace and the full stop pass, as dates are typed like 1.2.2025.
    if (ziffer(k) || k == forms::vbKeyBack || k == '.')
        return k;
    return verweigere();
}

int PruefeTasteSuch(int &KeyAscii)
{
    // Every letter, not only a to z: names hold umlauts, "ß" and letters such as "Ł" or "č".
    // Names and firms also hold the apostrophe, the hyphen and the full stop ("O'Brien",
    // "Meyer-Lüdenscheid", "St. Peter", "e.V."); the search matches them as they are.
    const int k = KeyAscii;
    // k>0 comes first, so no negative code is converted to char32_t.
    if (ziffer(k) || (k > 0 && QChar::isLetter(char32_t(k))) || k == forms::vbKeyBack || k == '*' || k == ' ' ||
        k == '\'' || k == '-' || k == '.')
        return k;
    return verweigere();
}

// ---- list grids ----------------------------------------------------------------------------

void SetzeTblFarben(forms::GridAppearance &appearance)
{
    // White background, black text and grid lines on.
    appearance.setBackColor(0xFFFFFF);
    appearance.setForeColor(0);
    appearance.setGridLines(1);
}

void AktualisiereTbl(forms::GridList &list, const forms::GridColumn &suchSpalte, int spalte, const QString &wert,
                     const QString &modus, const QString &schluessel)
{
    if (modus == QLatin1String("LOESCHEN")) {
        // The rows below a removed one move up: search again from the removed row's place.
        for (int p = suchSpalte.find(wert, -1); p >= 0; p = suchSpalte.find(wert, p - 1))
            list.removeRow(p);
    }
    if (modus == QLatin1String("UPDATE")) {
        // Search on after the updated row, so an unchanged value is written once per row.
        for (int p = suchSpalte.find(schluessel, -1); p >= 0; p = suchSpalte.find(schluessel, p))
            list.setText(p, spalte, wert);
    }
}

void AktualisiereTbl(forms::ListGrid &grid, const forms::GridColumn &suchSpalte, int spalte, const QString &wert,
                     const QString &modus, const QString &schluessel)
{
    AktualisiereTbl(grid.current(), suchSpalte, spalte, wert, modus, schluessel);
}

// ---- figures and dates ---------------------------------------------------------------------

double Runde(double wert, int stellen)
{
    return numbers::roundHalfAway(wert, stellen);
}

QString FormatZahl(double wert)
{
    const double gerundet = Runde(wert, 2);
    // Below 1e13 the cents stay below 1e15, which a double holds exactly, so llround is exact.
    if (std::fabs(gerundet) < 1e13) {
        // The cents written digit by digit: what the general formatting below writes for them.
        const long long cent = std::llround(gerundet * 100);
        const unsigned long long betrag = static_cast<unsigned long long>(cent < 0 ? -cent : cent);
        char16_t ziffern[24];
        int n = 0;
        // Example: -1234.5 gives cent -123450; the digits are 0, 5, the comma, 4, 3, 2, 1 and the
        // minus, reversed to "-1234,50". There are no thousands separators.
        ziffern[n++] = char16_t(u'0' + betrag % 10);
        ziffern[n++] = char16_t(u'0' + betrag / 10 % 10);
        ziffern[n++] = u',';
        unsigned long long ganz = betrag / 100;
        do {
            ziffern[n++] = char16_t(u'0' + ganz % 10);
            ganz /= 10;
        } while (ganz > 0);
        // An amount that rounds to zero gets no minus, as cent is 0.
        if (cent < 0)
            ziffern[n++] = u'-';
        std::reverse(ziffern, ziffern + n);
        return QString(reinterpret_cast<const QChar *>(ziffern), n);
    }
    QString text = QString::number(gerundet, 'f', 2);
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    text.replace(u'.', u',');
    return text;
}

bool IstName(const QString &text)
{
    // Blank text fails, as does text with a control character, since it counts as single-line.
    return !text.trimmed().isEmpty() && IstFeldtext(text);
}

QString Name(const QString &text)
{
    return text.trimmed();
}

qint32 GewaehlterSchluessel(const QComboBox &cbo)
{
    const int i = cbo.currentIndex();
    // Example: an item is chosen and then its text is overtyped; the texts differ, so 0 is
    // returned.
    if (i < 0 || cbo.currentText() != cbo.itemText(i))
        return 0;
    return qint32(cbo.itemData(i).toLongLong());
}

void WaehleSchluessel(QComboBox &cbo, qint32 key, const QString &text)
{
    // Key 0 selects no item; a key not in the list puts text into an editable box.
    const int i = key != 0 ? cbo.findData(qlonglong(key)) : -1;
    cbo.setCurrentIndex(i);
    if (i < 0 && cbo.isEditable())
        cbo.setEditText(text);
}

bool IstFeldtext(QStringView text, bool mehrzeilig)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A valid surrogate pair is skipped as one character; a lone surrogate fails.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return false;
        // Control characters fail; only when mehrzeilig is set are line feed and tab allowed.
        if (c.category() == QChar::Other_Control && !(mehrzeilig && (c == u'\n' || c == u'\t')))
            return false;
    }
    return true;
}

double LeseZahl(const QString &text, bool *ok)
{
    // Example: "12,5" and "-,5" pass and give 12.5 and -0.5; "1.5" and "1.000,00" fail.
    static const QRegularExpression form(QStringLiteral("^\\s*-?(\\d+(,\\d*)?|,\\d+)\\s*$"));
    if (!form.match(text).hasMatch()) {
        if (ok)
            *ok = false;
        return 0.0;
    }
    QString c = text.trimmed();
    c.replace(u',', u'.');
    bool good = false;
    const double v = c.toDouble(&good);
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}

} // namespace modRun
