#include "DataFileText.h"

#include "XmlText.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

struct Utf8Census
{
    qsizetype valid = 0; // multi-byte sequences
    qsizetype invalid = 0; // maximal ill-formed subsequences (each one U+FFFD when decoded)
};

// Counts as a strict UTF-8 decoder sees it, the way QStringDecoder replaces.
Utf8Census census(const QByteArray &bytes)
{
    Utf8Census counted;
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const uchar b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        uchar low = 0x80, high = 0xBF; // range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            low = b == 0xE0 ? 0xA0 : 0x80;
            high = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF;
        }
        qsizetype j = i + 1;
        bool ok = length > 0;
        for (int k = 1; ok && k < length; ++k, ++j) {
            const uchar c = j < n ? p[j] : 0;
            ok = j < n && (k == 1 ? c >= low && c <= high : c >= 0x80 && c <= 0xBF);
        }
        if (ok) {
            ++counted.valid;
            i = j;
        } else {
            ++counted.invalid;
            i = qMax(i + 1, j - 1);
        }
    }
    return counted;
}

QByteArray utf8Of(const QString &text)
{
    return XmlText::cleanUtf8(text.toUtf8());
}

// UTF-16 without a byte order mark: XML is mostly ASCII, so one byte of each pair is zero.
bool looksUtf16(const QByteArray &bytes, QStringConverter::Encoding *encoding)
{
    const qsizetype pairs = qMin<qsizetype>(bytes.size(), 4096) / 2;
    if (pairs < 2)
        return false;
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        evenZeros += bytes.at(2 * i) == '\0';
        oddZeros += bytes.at(2 * i + 1) == '\0';
    }
    if (oddZeros * 2 >= pairs && evenZeros * 8 <= oddZeros) {
        *encoding = QStringConverter::Utf16LE;
        return true;
    }
    if (evenZeros * 2 >= pairs && oddZeros * 8 <= evenZeros) {
        *encoding = QStringConverter::Utf16BE;
        return true;
    }
    return false;
}

// The encoding a declaration names, lower case; empty without one. Read by hand: every data file
// passes here at start-up, and a regular expression would map its engine for this alone.
QByteArray declaredEncoding(const QByteArray &bytes)
{
    const QByteArray head = bytes.left(256);
    const auto isSpace = [](char c) { return QChar::isSpace(uchar(c)); };
    const auto isQuote = [](char c) { return c == '"' || c == '\''; };
    const auto isNameChar = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
            || c == '-';
    };
    qsizetype at = 0;
    while (at < head.size() && isSpace(head.at(at)))
        ++at;
    if (!head.mid(at).startsWith("<?xml"))
        return {};
    const qsizetype start = at + 5;
    qsizetype end = head.indexOf('>', start);
    if (end < 0)
        end = head.size();
    QByteArray found;
    for (qsizetype i = head.indexOf("encoding", start); i >= 0 && i < end; i = head.indexOf("encoding", i + 1)) {
        if (i == start || !isSpace(head.at(i - 1)))
            continue;
        qsizetype j = i + 8;
        while (j < end && isSpace(head.at(j)))
            ++j;
        if (j >= end || head.at(j) != '=')
            continue;
        ++j;
        while (j < end && isSpace(head.at(j)))
            ++j;
        if (j >= end || !isQuote(head.at(j)))
            continue;
        const qsizetype first = ++j;
        while (j < end && isNameChar(head.at(j)))
            ++j;
        if (j > first && j < end && isQuote(head.at(j)))
            found = head.mid(first, j - first).toLower();
    }
    return found;
}

bool decodesCleanly(QStringDecoder decoder, const QByteArray &bytes, QByteArray *utf8)
{
    if (!decoder.isValid())
        return false;
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return false;
    *utf8 = utf8Of(text);
    return true;
}

// Longest file for which a valid UTF-8 reading is weighed against GB18030: a longer GBK file is
// all but certain to hold a byte sequence UTF-8 refuses.
constexpr qsizetype kWeighedBytes = 64 * 1024;

// Whether every character beyond ASCII of text is common Chinese text: in GB2312 (its symbols
// and its hanzi, as GB18030 writes them in two bytes from A1A1 to F7FE), at least one a hanzi.
bool allCommonChinese(const QString &text)
{
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid())
        return false;
    const QByteArray bytes = encoder.encode(text);
    bool hanzi = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto lead = uchar(bytes.at(i));
        if (lead < 0x80)
            continue;
        const auto trail = i + 1 < bytes.size() ? uchar(bytes.at(i + 1)) : 0;
        if (lead < 0xA1 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE)
            return false;
        hanzi = hanzi || lead >= 0xB0;
        ++i;
    }
    return hanzi;
}

// Whether the characters beyond ASCII of text read as text of one script: letters (with their
// marks) of a single writing system, or CJK. What GBK bytes make when read as UTF-8 is a mix of
// modifier symbols, IPA, Greek, Cyrillic, Hebrew... a character or two of each.
bool readsAsOneScript(const QString &text)
{
    QChar::Script script = QChar::Script_Unknown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size()
            ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
            : char32_t(text.at(i).unicode());
        if (c > 0xFFFF)
            ++i;
        if (c < 0x80)
            continue;
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining)
            continue;
        // The modifier letters and symbols of phonetics are no one's everyday text.
        if (category == QChar::Letter_Modifier)
            return false;
        const bool letter = category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other;
        const QChar::Script own = QChar::script(c);
        if (!letter) {
            // Punctuation and symbols of everyday text (dashes, quotes, the CJK ones), not the
            // modifier symbols of phonetics.
            if (category == QChar::Symbol_Modifier || category == QChar::Other_PrivateUse
                || category == QChar::Other_NotAssigned)
                return false;
            continue;
        }
        if (script == QChar::Script_Unknown)
            script = own;
        else if (own != script)
            return false;
    }
    return true;
}

} // namespace

namespace DataFileText {

Decoded toUtf8(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return {bytes, 0};
    const QByteArray declared = declaredEncoding(bytes);
    if (!declared.isEmpty() && declared != "utf-8" && declared != "utf8")
        return {XmlText::cleanUtf8(bytes), 0};

    QStringConverter::Encoding wide = QStringConverter::Utf16LE;
    if (declared.isEmpty() && looksUtf16(bytes, &wide)) {
        QStringDecoder decoder(wide);
        const QString text = decoder.decode(bytes);
        return {utf8Of(text),
                decoder.hasError() ? int(qMax<qsizetype>(1, text.count(QChar::ReplacementCharacter))) : 0};
    }

    const QByteArray cleaned = XmlText::cleanUtf8(bytes);
    const Utf8Census counted = census(cleaned);
    if (counted.invalid == 0) {
        // Short GBK text can be valid UTF-8 by chance: the reading that is Chinese text wins.
        QByteArray gbk;
        if (counted.valid > 0 && declared.isEmpty() && !bytes.startsWith("\xEF\xBB\xBF")
            && bytes.size() <= kWeighedBytes && decodesCleanly(QStringDecoder("GB18030"), bytes, &gbk)
            && allCommonChinese(QString::fromUtf8(gbk)) && !readsAsOneScript(QString::fromUtf8(cleaned)))
            return {gbk, 0, true};
        return {cleaned, 0};
    }
    // A few stray bytes among many good sequences is UTF-8 with a fault; a real GB18030 file
    // read as UTF-8 has far more bad sequences than chance-good ones.
    const bool nearUtf8 = counted.valid >= 2 * counted.invalid;
    if (!nearUtf8 && declared.isEmpty() && !bytes.startsWith("\xEF\xBB\xBF")) {
        // GB18030 is a superset of GBK; without ICU (Windows) the system's own code page is GBK there.
        QByteArray utf8;
        if (decodesCleanly(QStringDecoder("GB18030"), bytes, &utf8)
            || decodesCleanly(QStringDecoder(QStringConverter::System), bytes, &utf8))
            return {utf8, 0};
    }
    return {utf8Of(QStringDecoder(QStringConverter::Utf8).decode(cleaned)), int(counted.invalid)};
}

} // namespace DataFileText
