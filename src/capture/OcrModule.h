// The functions of the qpa_ocr module beside the executable: the only place the OCR library is
// called. Loaded on the first recognition: the library brings some fifty others (image formats,
// archives, OpenMP) that the tray program would otherwise map at every login.
#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

namespace OcrModule {

// A character the engine read, and where in the line.
struct Symbol
{
    QString text;
    QRect box;
};

// A word the engine read, with how sure it is of it (0 to 100), and its characters.
struct Word
{
    QString text;
    float confidence = 0;
    QList<Symbol> symbols;
};
using Reading = QList<Word>;

// A reader of one language's data from dataDir (empty: the library's own folder), or null.
using OpenFunction = void *(*)(const QString *dataDir, const QString *language);
// Reads one line: line is 8-bit grey, dark on light, the line alone with a margin.
using ReadFunction = void (*)(void *reader, const QImage *line, Reading *out);
using CloseFunction = void (*)(void *reader);

inline constexpr char kOpen[] = "qpaOcrOpen";
inline constexpr char kRead[] = "qpaOcrRead";
inline constexpr char kClose[] = "qpaOcrClose";

} // namespace OcrModule
