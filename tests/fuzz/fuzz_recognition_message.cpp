// Hostile answers of the recognition helper (and requests to it): nothing, or bounded lines of
// bounded words without control characters and with confidences of 0 to 100; no crash.
#include "FuzzSupport.h"
#include "TextRecognitionMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytes(data, size);
    if (const auto picture = RecognitionMessage::readRequestHeader(input.left(RecognitionMessage::kHeaderBytes))) {
        FUZZ_CHECK(picture->width() > 0 && picture->height() > 0);
        FUZZ_CHECK(qint64(picture->width()) * picture->height() <= RecognitionMessage::kMaxPixels);
    }
    const auto answer = RecognitionMessage::readAnswer(input);
    if (answer) {
        FUZZ_CHECK(answer->lines.size() <= RecognitionMessage::kMaxLines);
        for (const OcrModule::Reading &line : answer->lines) {
            FUZZ_CHECK(!line.isEmpty() && line.size() <= RecognitionMessage::kMaxWordsPerLine);
            for (const OcrModule::Word &word : line) {
                FUZZ_CHECK(!word.text.isEmpty() && word.text.size() <= RecognitionMessage::kMaxWordLength);
                FUZZ_CHECK(word.confidence >= 0 && word.confidence <= 100);
                for (const QChar c : word.text)
                    FUZZ_CHECK(c.unicode() >= 0x20);
            }
        }
    }
    return 0;
}
