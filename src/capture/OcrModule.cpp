#include "OcrModule.h"

#include "LibraryRuntime.h"

#include <QDir>
#include <QFile>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Where tesseract brings libgomp, its per-step loops ask for four threads, and on one short line
// the hand-offs cost more than they win (three times the time on a busy machine); the program
// runs one reader per thread instead. The setting belongs to the calling thread (libgomp 11 on):
// set on the thread that opened a reader only, the threads that read later each ran teams of
// four whose waiting workers spun on the two cores the readers needed, so reading with both
// scripts took as long as one after the other.
void oneThreadPerReader()
{
    LibraryRuntime::oneThreadPerCaller();
}

} // namespace

#define QPA_OCR_EXPORT extern "C" Q_DECL_EXPORT

QPA_OCR_EXPORT void *qpaOcrOpen(const QString *dataDir, const QString *language)
{
    oneThreadPerReader();
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    const QByteArray lang = language->toLatin1();
    // The data is read here and handed over: the library opens files by narrow paths, which on
    // Windows cannot spell a folder named outside the ANSI code page (a user name in Chinese on an
    // English system).
    QByteArray data;
    if (!dataDir->isEmpty()) {
        QFile file(QDir(*dataDir).filePath(*language + QStringLiteral(".traineddata")));
        if (!file.open(QIODevice::ReadOnly) || (data = file.readAll()).isEmpty())
            return nullptr;
    }
    // The engine's notes (resolution guesses, empty lines) go nowhere rather than to stderr.
    const std::vector<std::string> names{"debug_file"};
    const std::vector<std::string> values{LibraryRuntime::nullDeviceName()};
    const int failed = data.isEmpty()
        ? api->Init(nullptr, lang.constData(), tesseract::OEM_LSTM_ONLY, nullptr, 0, &names, &values, false)
        : api->Init(data.constData(), int(data.size()), lang.constData(), tesseract::OEM_LSTM_ONLY, nullptr, 0, &names,
                    &values, false, nullptr);
    if (failed != 0)
        return nullptr;
    // Chinese has no spaces between words; the engine's own would split the line's words.
    api->SetVariable("preserve_interword_spaces", "1");
    // Every line comes dark on light; the engine would read an unsure line a second time inverted.
    api->SetVariable("tessedit_do_invert", "0");
    api->SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    return api.release();
}

QPA_OCR_EXPORT void qpaOcrRead(void *reader, const QImage *line, OcrModule::Reading *out)
{
    auto *api = static_cast<tesseract::TessBaseAPI *>(reader);
    out->clear();
    oneThreadPerReader();
    if (line->format() != QImage::Format_Grayscale8 || line->isNull())
        return;
    api->SetImage(line->constBits(), line->width(), line->height(), 1, int(line->bytesPerLine()));
    // Screen text has no resolution; without one the engine guesses and says so.
    api->SetSourceResolution(300);
    if (api->Recognize(nullptr) == 0) {
        const std::unique_ptr<tesseract::ResultIterator> it(api->GetIterator());
        if (it && !it->Empty(tesseract::RIL_WORD)) {
            do {
                if (it->IsAtBeginningOf(tesseract::RIL_WORD)) {
                    const std::unique_ptr<char[]> word(it->GetUTF8Text(tesseract::RIL_WORD));
                    out->append({word ? QString::fromUtf8(word.get()).trimmed() : QString(),
                                 it->Confidence(tesseract::RIL_WORD),
                                 {}});
                }
                const std::unique_ptr<char[]> symbol(it->GetUTF8Text(tesseract::RIL_SYMBOL));
                int left = 0, top = 0, right = 0, bottom = 0;
                if (symbol && !out->isEmpty() && it->BoundingBox(tesseract::RIL_SYMBOL, &left, &top, &right, &bottom))
                    out->last().symbols.append(
                        {QString::fromUtf8(symbol.get()), QRect(QPoint(left, top), QPoint(right - 1, bottom - 1))});
            } while (it->Next(tesseract::RIL_SYMBOL));
        }
    }
    api->Clear();
}

QPA_OCR_EXPORT void qpaOcrClose(void *reader)
{
    auto *api = static_cast<tesseract::TessBaseAPI *>(reader);
    if (api)
        api->End();
    delete api;
    // The readers' models and buffers, over 100 MiB, were allocated on the reading threads' heaps,
    // which glibc keeps mapped after they are freed; the tray program lives on for days.
    LibraryRuntime::releaseFreedHeap();
}
