// Reads the text in a picture of the screen: Simplified and Traditional Chinese, English and digits.
// No GUI. One recognizer serves one thread at a time; recognize() may run on any thread.
#pragma once

#include "OcrModule.h"

#include <QImage>
#include <QList>
#include <QLocale>
#include <QString>

#include <memory>
#include <vector>

class TextRecognizer
{
public:
    struct Result
    {
        // The lines read, top to bottom, joined by '\n'; empty when the picture holds no text.
        QString text;
        // Why nothing could be read (no engine in this build, language data missing); empty on success.
        QString error;
        // The words of each line in text, with how sure the engine is of each.
        QList<OcrModule::Reading> lines;
    };

    // A band of rows [top, bottom] holding one line of text.
    struct Band
    {
        int top;
        int bottom;
        bool operator==(const Band &other) const { return top == other.top && bottom == other.bottom; }
    };

    // dataDir is the folder of the *.traineddata files; empty takes defaultDataDir().
    explicit TextRecognizer(const QString &dataDir = QString());
    ~TextRecognizer();
    TextRecognizer(const TextRecognizer &) = delete;
    TextRecognizer &operator=(const TextRecognizer &) = delete;

    // Whether this build carries an OCR engine at all.
    static bool isBuiltIn();
    // The language data the program uses: "tessdata" beside the program where it holds the data
    // (the Windows folder); else empty, which is the library's own (the system's packages).
    static QString defaultDataDir();

    // Starts the engine now rather than at the first recognize(); false when it cannot start.
    bool start();
    // Whether a recognizer of this program has loaded the module (it stays loaded).
    static bool moduleLoaded();

    // Reads the text of image (any format). The engine starts at the first call, which takes longer,
    // and stays for the next.
    Result recognize(const QImage &image);

    // The steps around the engine, pure so that they can be checked alone.
    // image in 8-bit grey, transparent parts white.
    static QImage toGrey(const QImage &image);
    // image in 8-bit grey, dark text on a light ground whatever the picture's colours: each pixel
    // as far as it stands from its own neighbourhood's ground.
    static QImage toDarkOnLight(const QImage &image);
    // The bands of rows holding text, a gap of fewer than minGap blank rows joining two; bands lower
    // than 2 rows are specks and dropped. Window frames, rules and button outlines are no text.
    static QList<Band> lineBands(const QImage &grey, int minGap = 2);
    // How much to enlarge a line of the given height for the engine.
    static int scaleFor(int lineHeight);
    // A line made ready for the engine (dark on light, 8-bit grey): cut to its ink, enlarged, with a
    // white margin.
    static QImage prepareLine(const QImage &dark);
    // The engine's text made plain: no spaces between Chinese characters or around Chinese
    // punctuation (it puts one between each pair), runs of spaces as one, none at the ends.
    static QString tidy(const QString &text);
    // Which of two readings of one line to keep (0 or 1): judged on the words they differ in, the
    // second kept only when clearly surer.
    static int preferred(const OcrModule::Reading &a, const OcrModule::Reading &b);
    // Whether a line read with the Simplified data needs the Traditional data's reading too: not
    // when every word holding a Chinese character is sure, nor when it holds none (Latin letters
    // and digits read alike with either).
    static bool needsSecondReading(const OcrModule::Reading &first);
    // A line's words as text, tidied.
    static QString joined(const OcrModule::Reading &reading);
    // Whether a line read with the Chinese data is Latin text (English, code) better read with the
    // English data: it holds letters or digits and few Chinese characters.
    static bool looksLatin(const OcrModule::Reading &reading);
    // Whether lines are read with the Traditional data first, its reading kept where the two tie: on
    // a system in Traditional Chinese (zh_TW, zh_HK, zh_MO, zh_Hant).
    static bool prefersTraditional(const QLocale &locale);
    // Whether a segment's reading is an icon's or a button's picture rather than text: a character
    // or two, unsure.
    static bool looksLikeIcon(const OcrModule::Reading &reading);

private:
    struct Engine;
    bool startEngine();

    QString m_dataDir;
    bool m_traditionalFirst = false;
    std::unique_ptr<Engine> m_engine;
    QString m_failure;
};
