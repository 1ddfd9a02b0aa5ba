// What goes between the program and its recognition helper (qpa-ocr). In, on the helper's standard
// input: a header (a format name, a version, the width and height) and the picture's pixels in 8-bit
// grey, row after row. Out, on its standard output: one JSON object with the same format name and
// version, the lines read as words with the engine's confidence, or why nothing could be read. Each
// side reads the other's bytes as untrusted input: a broken or foreign helper, or a program of
// another version, gets no answer rather than a wrong one.
#pragma once

#include "OcrModule.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>

#include <optional>

namespace RecognitionMessage {

inline constexpr int kVersion = 1;
// The header's bytes: eight of the format name, then version, width and height as 32-bit little
// endian numbers.
inline constexpr qsizetype kHeaderBytes = 20;
// An 8K screen's pixels; a larger picture is not read.
inline constexpr qint64 kMaxPixels = qint64(7680) * 4320;
// Far above what a screen full of small text reads as (some 200 KiB).
inline constexpr qsizetype kMaxAnswerBytes = 4 * 1024 * 1024;
// Bounds of a good answer: a hostile one costs no more.
inline constexpr qsizetype kMaxLines = 4000;
inline constexpr qsizetype kMaxWordsPerLine = 1000;
inline constexpr qsizetype kMaxWordLength = 200;

// Why the helper read nothing.
enum class Failure { None, NoModule, NoLanguageData };

struct Answer
{
    QList<OcrModule::Reading> lines;
    Failure failure = Failure::None;
};

// The request for picture: the header and its pixels in grey (transparent parts white). Empty for
// a picture that is null or larger than kMaxPixels.
QByteArray writeRequest(const QImage &picture);
// The picture's size from a request's first kHeaderBytes, or nothing for another format or version
// or a size out of bounds.
std::optional<QSize> readRequestHeader(const QByteArray &header);

QByteArray writeAnswer(const Answer &answer);
// The answer, or nothing for a message that is malformed, of another format or version, or larger
// than kMaxAnswerBytes. Lines, words and words' lengths past the bounds are cut, characters below
// U+0020 left out and confidences held to 0 to 100.
std::optional<Answer> readAnswer(const QByteArray &message);

} // namespace RecognitionMessage
