#include "TextRecognitionService.h"

#include "HelperProcessTextRecognition.h"
#include "InProcessTextRecognition.h"
#include "TextRecognizer.h"

#include <QStringList>

TextRecognitionService &TextRecognitionService::instance()
{
    // The helper gives the engine's memory back after every reading and bounds a reading's time;
    // an install without it (or a build without the engine) reads in this process.
    static TextRecognitionService *const chosen = []() -> TextRecognitionService * {
        if (HelperProcessTextRecognition::helperExists()) {
            static HelperProcessTextRecognition helper;
            return &helper;
        }
        static InProcessTextRecognition inProcess;
        return &inProcess;
    }();
    return *chosen;
}

TextRecognitionService::Result TextRecognitionService::Result::fromLines(const QList<OcrModule::Reading> &lines)
{
    Result result;
    QStringList texts;
    int lineStart = 0;
    for (const OcrModule::Reading &line : lines) {
        const QString text = TextRecognizer::joined(line);
        if (text.isEmpty())
            continue;
        // Tidying only takes spaces away, so each word is found in order in the line.
        qsizetype from = 0;
        for (const OcrModule::Word &word : line) {
            const QString wordText = word.text.trimmed();
            const qsizetype at = wordText.isEmpty() ? -1 : text.indexOf(wordText, from);
            if (at < 0)
                continue;
            if (word.confidence < kSure)
                result.uncertain.append({lineStart + int(at), int(wordText.size())});
            from = at + wordText.size();
        }
        texts.append(text);
        lineStart += int(text.size()) + 1;
    }
    result.text = texts.join(u'\n');
    return result;
}
