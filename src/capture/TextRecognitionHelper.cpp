// qpa-ocr: reads the text of one picture for the program and exits. The picture comes on standard
// input, the lines read go to standard output (TextRecognitionMessage.h). A process of its own, so
// that the engine's hundred-odd megabytes go when it ends, and a picture that would take the engine
// minutes or gigabytes ends it instead of the program: its memory and processor time are capped.
#include "HelperProcess.h"
#include "TextRecognitionMessage.h"
#include "TextRecognizer.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

// The engine with both languages' data takes some 250 MiB, an 8K screen's picture and its steps
// a few hundred more.
constexpr qint64 kMostMemory = qint64(1536) * 1024 * 1024;
// The program stops waiting before this; the cap ends a helper it could not end.
constexpr int kMostCpuSeconds = 60;

bool readAll(char *to, qsizetype count)
{
    while (count > 0) {
        const size_t read = std::fread(to, 1, size_t(count), stdin);
        if (read == 0)
            return false;
        to += read;
        count -= qsizetype(read);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    HelperProcess::limitSelf(kMostMemory, kMostCpuSeconds);
    HelperProcess::useBinaryStandardStreams();
    // The engine's module and language data are found beside the executable. A GUI application
    // without a screen: the strokes of a line's doubtful characters are compared with the
    // characters drawn in a font (GlyphComparison).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // The engine starts while the picture arrives.
    TextRecognizer recognizer;
    recognizer.start();

    QByteArray header(RecognitionMessage::kHeaderBytes, Qt::Uninitialized);
    if (!readAll(header.data(), header.size()))
        return 2;
    const std::optional<QSize> size = RecognitionMessage::readRequestHeader(header);
    if (!size)
        return 2;
    QImage picture(*size, QImage::Format_Grayscale8);
    if (picture.isNull())
        return 3;
    for (int y = 0; y < picture.height(); ++y) {
        if (!readAll(reinterpret_cast<char *>(picture.scanLine(y)), picture.width()))
            return 2;
    }

    const TextRecognizer::Result result = recognizer.recognize(picture);
    RecognitionMessage::Answer answer;
    answer.lines = result.lines;
    if (!result.error.isEmpty()) {
        answer.failure = TextRecognizer::moduleLoaded() ? RecognitionMessage::Failure::NoLanguageData
                                                        : RecognitionMessage::Failure::NoModule;
    }
    const QByteArray message = RecognitionMessage::writeAnswer(answer);
    const bool written = std::fwrite(message.constData(), 1, size_t(message.size()), stdout) == size_t(message.size());
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
