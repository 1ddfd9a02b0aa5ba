/*
 * Builds and checks the bytes that pass between the program and its recognition helper.
 * writeRequest writes the eight-byte name, the version, the width and the height, then the grey
 * pixels row by row; readRequestHeader checks those same twenty bytes on the helper's side.
 * writeAnswer makes one compact JSON object of the format, version, failure name and lines of
 * [text, confidence] pairs. readAnswer checks the envelope through HelperMessage, then checks
 * every line and word, and bounds and cleans them, so a bad part rejects the whole answer.
 */
#include "TextRecognitionMessage.h"

#include "HelperMessage.h"
#include "TextRecognizer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace RecognitionMessage {

namespace {

// The closing zero counts: eight name bytes plus three 4-byte numbers give kHeaderBytes, 20.
constexpr char kMagic[8] = {'q', 'p', 'a', '-', 'o', 'c', 'r', '\0'};
const auto kFormat = u"qpa-ocr"_s;

// Little endian whatever the host's order, e.g. 1920 (0x780) goes out as 80 07 00 00.
void appendNumber(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// None maps to the empty name, which readAnswer reads back as None; the two sides share these
// names, so they must stay in step.
QString failureName(Failure failure)
{
    switch (failure) {
    case Failure::NoModule:
        return u"module"_s;
    case Failure::NoLanguageData:
        return u"data"_s;
    case Failure::None:
        break;
    }
    return QString();
}

// A word's text as the window may show it: no line breaks or other control characters, bounded.
QString cleanWord(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        // Checked before appending, so a word stops at kMaxWordLength kept characters; dropped
        // control characters do not count toward it.
        if (out.size() >= kMaxWordLength)
            break;
        if (c.unicode() >= 0x20 && c != u'\x7f')
            out.append(c);
    }
    return out;
}

} // namespace

QByteArray writeRequest(const QImage &picture)
{
    if (picture.isNull() || qint64(picture.width()) * picture.height() > kMaxPixels)
        return QByteArray();
    // The size is checked before the conversion, and width times height is multiplied in 64 bits.
    const QImage grey = TextRecognizer::toGrey(picture);
    QByteArray out;
    out.reserve(kHeaderBytes + qsizetype(grey.width()) * grey.height());
    out.append(kMagic, sizeof kMagic);
    appendNumber(out, kVersion);
    appendNumber(out, quint32(grey.width()));
    appendNumber(out, quint32(grey.height()));
    // Only width bytes are taken from each scan line, so any padding at a row's end is left out
    // and rows arrive packed.
    for (int y = 0; y < grey.height(); ++y)
        out.append(reinterpret_cast<const char *>(grey.constScanLine(y)), grey.width());
    return out;
}

std::optional<QSize> readRequestHeader(const QByteArray &header)
{
    if (header.size() != kHeaderBytes || std::memcmp(header.constData(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    const char *numbers = header.constData() + sizeof kMagic;
    const quint32 version = qFromLittleEndian<quint32>(numbers);
    const quint32 width = qFromLittleEndian<quint32>(numbers + 4);
    const quint32 height = qFromLittleEndian<quint32>(numbers + 8);
    // An 8K picture, 7680 by 4320, passes; 7681 by 4320 is above kMaxPixels and is refused.
    if (version != quint32(kVersion) || width == 0 || height == 0 || width > 65535 || height > 65535
        || qint64(width) * height > kMaxPixels)
        return std::nullopt;
    return QSize(int(width), int(height));
}

QByteArray writeAnswer(const Answer &answer)
{
    QJsonArray lines;
    for (const OcrModule::Reading &reading : answer.lines) {
        QJsonArray words;
        for (const OcrModule::Word &word : reading)
            words.append(QJsonArray{word.text, double(word.confidence)});
        lines.append(words);
    }
    const QJsonObject message{
        {u"format"_s, kFormat},
        {u"version"_s, kVersion},
        {u"failure"_s, failureName(answer.failure)},
        {u"lines"_s, lines},
    };
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

std::optional<Answer> readAnswer(const QByteArray &message)
{
    const std::optional<QJsonObject> envelope = HelperMessage::readObject(message, kMaxAnswerBytes, kFormat, kVersion);
    if (!envelope || !envelope->value(u"failure"_s).isString() || !envelope->value(u"lines"_s).isArray())
        return std::nullopt;
    const QJsonObject &root = *envelope;
    Answer answer;
    const QString failure = root.value(u"failure"_s).toString();
    if (failure == failureName(Failure::NoModule))
        answer.failure = Failure::NoModule;
    else if (failure == failureName(Failure::NoLanguageData))
        answer.failure = Failure::NoLanguageData;
    else if (!failure.isEmpty())
        return std::nullopt;
    const QJsonArray lines = root.value(u"lines"_s).toArray();
    for (const QJsonValue &line : lines) {
        // Lines past kMaxLines are dropped unread, so a malformed one among them cannot reject the
        // answer.
        if (answer.lines.size() >= kMaxLines)
            break;
        if (!line.isArray())
            return std::nullopt;
        OcrModule::Reading reading;
        const QJsonArray words = line.toArray();
        for (const QJsonValue &value : words) {
            if (reading.size() >= kMaxWordsPerLine)
                break;
            // toArray gives an empty array for a non-array value, and the isArray test then
            // rejects the message.
            const QJsonArray word = value.toArray();
            if (!value.isArray() || word.size() != 2 || !word.at(0).isString() || !word.at(1).isDouble())
                return std::nullopt;
            const QString text = cleanWord(word.at(0).toString());
            // Words empty after cleaning are skipped, and a line left with no words is not kept; a
            // confidence such as 150 is held to 100.
            if (!text.isEmpty())
                reading.append({text, float(std::clamp(word.at(1).toDouble(), 0.0, 100.0))});
        }
        if (!reading.isEmpty())
            answer.lines.append(reading);
    }
    return answer;
}

} // namespace RecognitionMessage
