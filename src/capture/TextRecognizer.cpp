#include "TextRecognizer.h"

#include "GlyphComparison.h"
#include "TextLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLibrary>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Lines lower than this are enlarged. Larger is no better: the engine scales every line to its own
// height, and 15-pixel screen text read worse at twice or three times its size than as it is.
constexpr int kMinLineHeight = 16;
constexpr int kMaxScale = 4;
// White kept around a line: the engine misreads strokes that touch the picture's edge.
constexpr int kMargin = 12;
// How much surer the second reading of a line (the other script's) must be to be kept. Most screens
// these users read are in their own system's script, and a Simplified line read with the Traditional
// data comes out a few points surer now and then; a Traditional line read with the Simplified data
// is many points less sure where it differs.
constexpr double kSwitchMargin = 3;
// A Simplified reading whose Chinese words are all this sure is kept without the Traditional one. The
// Simplified data reads a Traditional line's own characters at 0 to 60, a Simplified line's mostly
// above 90.
constexpr float kSureWithoutSecond = 85;
// A band higher than this is a picture, noise or a pattern, not a line: 48-pixel headings at two
// device pixels a point stay well below it, and the engine took minutes over a screen of noise read
// as one line.
constexpr int kMaxLineHeight = 200;
// A segment read as this few characters, less sure than this on average, is an icon's picture.
constexpr qsizetype kMostIconCharacters = 3;
constexpr double kLeastTextConfidence = 50;
// How much more alike (summed over a line's differing characters, each -2 to 2) one reading's
// characters must look to the picture's than the other's to decide: the screen's font is not the
// one they are drawn in.
constexpr double kStrokesMargin = 0.05;
// A line's columns with a pixel this much darker than white hold its text.
constexpr int kInkContrast = 40;

} // namespace

QImage TextRecognizer::toGrey(const QImage &image)
{
    if (image.format() == QImage::Format_Grayscale8)
        return image;
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_Grayscale8);
    QImage opaque(image.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, image);
    painter.end();
    return opaque.convertToFormat(QImage::Format_Grayscale8);
}

namespace {

bool isHanLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x4e00 && u <= 0x9fff) || (u >= 0x3400 && u <= 0x4dbf) || (u >= 0xf900 && u <= 0xfaff)
        || c.isSurrogate();
}

// A Chinese character or Chinese punctuation, or a full-width form: no space goes beside it.
bool isHan(QChar c)
{
    const char16_t u = c.unicode();
    return isHanLetter(c) || (u >= 0x3000 && u <= 0x303f) || (u >= 0xff00 && u <= 0xffef);
}

// Each script's data reads every line; a line keeps the reading judged surer. One reader with both
// decides word by word and left Traditional characters in Simplified lines and the other way round.
// Latin lines (English, code) read with the Chinese data come out with Chinese punctuation and "l"
// as "L"; the English data reads them, where it is installed.
enum ScriptReader { SimplifiedReader, TraditionalReader, EnglishReader, ReaderCount };
const char *const kScripts[ReaderCount] = {"chi_sim", "chi_tra", "eng"};

// The module, loaded once and kept: the library's threads may outlive a reader.
struct Module
{
    OcrModule::OpenFunction open = nullptr;
    OcrModule::ReadFunction read = nullptr;
    OcrModule::CloseFunction close = nullptr;
};

QMutex moduleMutex;
Module loaded;

const Module *module()
{
    static bool tried = false;
    QMutexLocker locker(&moduleMutex);
    if (!std::exchange(tried, true)) {
        QLibrary library(QCoreApplication::applicationDirPath() + u"/qpa_ocr"_s);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        Module found;
        found.open = reinterpret_cast<OcrModule::OpenFunction>(library.resolve(OcrModule::kOpen));
        found.read = reinterpret_cast<OcrModule::ReadFunction>(library.resolve(OcrModule::kRead));
        found.close = reinterpret_cast<OcrModule::CloseFunction>(library.resolve(OcrModule::kClose));
        if (found.open && found.read && found.close)
            loaded = found;
    }
    return loaded.read ? &loaded : nullptr;
}

} // namespace

struct TextRecognizer::Engine
{
    const Module *module = nullptr;
    void *readers[ReaderCount] = {};

    ~Engine()
    {
        for (void *reader : readers)
            if (reader)
                module->close(reader);
    }
};

TextRecognizer::TextRecognizer(const QString &dataDir)
    : m_dataDir(dataDir.isEmpty() ? defaultDataDir() : dataDir)
    , m_traditionalFirst(prefersTraditional(QLocale::system()))
{
}

bool TextRecognizer::prefersTraditional(const QLocale &locale)
{
    // Each script's data reads the other's characters as its own, as surely: where the readings
    // tie, the script of the user's own system wins.
    if (locale.language() != QLocale::Chinese)
        return false;
    if (locale.script() != QLocale::AnyScript)
        return locale.script() == QLocale::TraditionalHanScript;
    return locale.territory() == QLocale::Taiwan || locale.territory() == QLocale::HongKong
        || locale.territory() == QLocale::Macao;
}

TextRecognizer::~TextRecognizer() = default;

bool TextRecognizer::moduleLoaded()
{
    QMutexLocker locker(&moduleMutex);
    return loaded.read != nullptr;
}

bool TextRecognizer::start()
{
    return m_engine || startEngine();
}

bool TextRecognizer::isBuiltIn()
{
#ifdef QPA_HAVE_OCR
    return true;
#else
    return false;
#endif
}

QString TextRecognizer::defaultDataDir()
{
    const QString beside = QCoreApplication::applicationDirPath() + u"/tessdata"_s;
    if (QFileInfo::exists(beside + u"/chi_sim.traineddata"_s))
        return beside;
    return QString();
}

QImage TextRecognizer::toDarkOnLight(const QImage &image)
{
    const QImage grey = toGrey(image);
    if (grey.isNull())
        return grey;
    return TextLayout(grey).dark(0, grey.height() - 1);
}

QList<TextRecognizer::Band> TextRecognizer::lineBands(const QImage &grey, int minGap)
{
    QList<Band> out;
    for (const TextLayout::Band &band : TextLayout(toGrey(grey)).bands(minGap))
        out.append({band.top, band.bottom});
    return out;
}

int TextRecognizer::scaleFor(int lineHeight)
{
    if (lineHeight <= 0)
        return 1;
    return qBound(1, int(std::ceil(double(kMinLineHeight) / lineHeight)), kMaxScale);
}

QString TextRecognizer::tidy(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const QString &normal = text;
    for (qsizetype i = 0; i < normal.size(); ++i) {
        const QChar c = normal.at(i);
        if (c == u' ') {
            // A space stays only between two things that are not Chinese (words, numbers).
            qsizetype next = i + 1;
            while (next < normal.size() && normal.at(next) == u' ')
                ++next;
            const bool keep = !out.isEmpty() && next < normal.size() && !isHan(out.back()) && !isHan(normal.at(next));
            if (keep)
                out.append(u' ');
            i = next - 1;
            continue;
        }
        out.append(c);
    }
    return out.trimmed();
}

TextRecognizer::Result TextRecognizer::recognize(const QImage &image)
{
    Result result;
    if (!start()) {
        result.error = m_failure;
        return result;
    }

    const QImage grey = toGrey(image);
    // Each line's segments are read one by one (a title bar's icon, title and buttons; a table's
    // cells), then joined again.
    QList<QImage> lines;
    std::vector<int> lineOf;
    if (!grey.isNull()) {
        const TextLayout layout(grey);
        const std::vector<std::vector<TextLayout::Segment>> found = layout.lines();
        for (size_t line = 0; line < found.size(); ++line) {
            for (const TextLayout::Segment &segment : found[line]) {
                if (segment.bottom - segment.top + 1 <= kMaxLineHeight) {
                    lines.append(prepareLine(layout.dark(segment)));
                    lineOf.push_back(int(line));
                }
            }
        }
    }

    // The first script's reader (Simplified, or Traditional on a Traditional system) goes through
    // the lines; the other follows a line behind, on its own thread, and reads only the lines whose
    // first reading leaves a doubt (or, Latin ones, with the English data).
    const Module *const module = m_engine->module;
    const size_t count = size_t(lines.size());
    void *const firstReader = m_engine->readers[m_traditionalFirst ? TraditionalReader : SimplifiedReader];
    void *const otherReader = m_engine->readers[m_traditionalFirst ? SimplifiedReader : TraditionalReader];
    std::vector<OcrModule::Reading> first(count), second(count);
    enum SecondReading { None, OtherScript, English };
    std::vector<SecondReading> readTwice(count, None);
    std::mutex mutex;
    std::condition_variable firstRead;
    size_t readFirst = 0;
    // Where the strokes can be compared (fonts: a GUI application), every Chinese line is read with
    // both scripts' data: the first data's sureness says nothing about the script.
    const bool strokesCompared = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    const auto holdsHan = [](const OcrModule::Reading &reading) {
        return std::any_of(reading.cbegin(), reading.cend(), [](const OcrModule::Word &word) {
            return std::any_of(word.text.cbegin(), word.text.cend(), isHanLetter);
        });
    };
    std::thread secondReader([&] {
        for (size_t i = 0; i < count; ++i) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                firstRead.wait(lock, [&] { return readFirst > i; });
            }
            if (m_engine->readers[EnglishReader] && looksLatin(first[i])) {
                module->read(m_engine->readers[EnglishReader], &lines.at(qsizetype(i)), &second[i]);
                readTwice[i] = English;
            } else if (needsSecondReading(first[i]) || (strokesCompared && holdsHan(first[i]))) {
                module->read(otherReader, &lines.at(qsizetype(i)), &second[i]);
                readTwice[i] = OtherScript;
            }
        }
    });
    for (size_t i = 0; i < count; ++i) {
        module->read(firstReader, &lines.at(qsizetype(i)), &first[i]);
        {
            const std::lock_guard<std::mutex> lock(mutex);
            readFirst = i + 1;
        }
        firstRead.notify_one();
    }
    secondReader.join();

    QStringList texts;
    int lastLine = -1;
    for (size_t i = 0; i < count; ++i) {
        bool secondKept = readTwice[i] == English && !second[i].isEmpty();
        if (readTwice[i] == OtherScript) {
            // The strokes decide where they can; else the surer reading, the first winning ties.
            const double strokes = GlyphComparison::preference(lines.at(qsizetype(i)), first[i], second[i]);
            secondKept = std::abs(strokes) > kStrokesMargin ? strokes > 0 : preferred(first[i], second[i]) == 1;
        }
        const OcrModule::Reading &best = secondKept ? second[i] : first[i];
        const QString text = joined(best);
        if (text.isEmpty() || looksLikeIcon(best))
            continue;
        if (lineOf[i] == lastLine) {
            texts.last() = tidy(texts.last() + u' ' + text);
            result.lines.last().append(best);
        } else {
            texts.append(text);
            result.lines.append(best);
            lastLine = lineOf[i];
        }
    }
    // A line of brackets or dashes alone is a button's outline or a rule's remains, not text.
    for (qsizetype line = texts.size() - 1; line >= 0; --line) {
        if (std::none_of(texts.at(line).cbegin(), texts.at(line).cend(),
                         [](QChar c) { return c.isLetterOrNumber(); })) {
            texts.removeAt(line);
            result.lines.removeAt(line);
        }
    }
    result.text = texts.join(u'\n');
    return result;
}

bool TextRecognizer::startEngine()
{
    if (!m_failure.isEmpty())
        return false;
    if (!isBuiltIn()) {
        m_failure = QCoreApplication::translate("TextRecognizer", "此版本不含文字识别");
        return false;
    }
    auto engine = std::make_unique<Engine>();
    engine->module = module();
    if (!engine->module) {
        m_failure = QCoreApplication::translate("TextRecognizer", "找不到文字识别模块（qpa_ocr）");
        return false;
    }
    // Both readers start side by side: each takes a few hundred milliseconds to load its data.
    const auto open = [&](int i) {
        const QString language = QString::fromLatin1(kScripts[i]);
        engine->readers[i] = engine->module->open(&m_dataDir, &language);
    };
    std::thread second([&] {
        open(TraditionalReader);
        open(EnglishReader);
    });
    open(SimplifiedReader);
    second.join();
    // Without the English data, Latin lines are read with the Chinese data.
    if (!engine->readers[SimplifiedReader] || !engine->readers[TraditionalReader]) {
        const QString where = m_dataDir.isEmpty() ? u"chi_sim, chi_tra"_s : QDir::toNativeSeparators(m_dataDir);
        m_failure = QCoreApplication::translate("TextRecognizer", "找不到文字识别的语言数据（%1）").arg(where);
        return false;
    }
    m_engine = std::move(engine);
    return true;
}

QImage TextRecognizer::prepareLine(const QImage &dark)
{
    // The line from its first ink to its last: cut lines read better than lines with a wide margin.
    int left = dark.width();
    int right = -1;
    for (int y = 0; y < dark.height(); ++y) {
        const uchar *row = dark.constScanLine(y);
        for (int x = 0; x < dark.width(); ++x) {
            if (row[x] <= 255 - kInkContrast) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    const QImage cut = right >= left ? dark.copy(left, 0, right - left + 1, dark.height()) : dark;
    const int scale = scaleFor(cut.height());
    const QImage large = scale == 1
        ? cut
        : cut.scaled(cut.width() * scale, cut.height() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage line(large.width() + 2 * kMargin, large.height() + 2 * kMargin, QImage::Format_Grayscale8);
    line.fill(255);
    for (int y = 0; y < large.height(); ++y)
        std::copy_n(large.constScanLine(y), large.width(), line.scanLine(y + kMargin) + kMargin);
    return line;
}

QString TextRecognizer::joined(const OcrModule::Reading &reading)
{
    QStringList words;
    for (const OcrModule::Word &word : reading)
        words.append(word.text);
    return tidy(words.join(u' '));
}

bool TextRecognizer::looksLikeIcon(const OcrModule::Reading &reading)
{
    // An icon or a button's picture comes out as a character or two the engine is unsure of.
    qsizetype characters = 0;
    double confidence = 0;
    for (const OcrModule::Word &word : reading) {
        characters += word.text.size();
        confidence += word.confidence;
    }
    return !reading.isEmpty() && characters <= kMostIconCharacters
        && confidence / reading.size() < kLeastTextConfidence;
}

bool TextRecognizer::looksLatin(const OcrModule::Reading &reading)
{
    int han = 0;
    int latin = 0;
    for (const OcrModule::Word &word : reading) {
        for (const QChar c : word.text) {
            if (isHanLetter(c))
                ++han;
            else if (c.unicode() < 0x80 && c.isLetterOrNumber())
                ++latin;
        }
    }
    // A Chinese character or two misread in an English line; a Chinese line's Latin words.
    return latin > 0 && han * 6 <= latin;
}

bool TextRecognizer::needsSecondReading(const OcrModule::Reading &first)
{
    if (first.isEmpty())
        return true;
    return std::any_of(first.cbegin(), first.cend(), [](const OcrModule::Word &word) {
        return word.confidence < kSureWithoutSecond && std::any_of(word.text.cbegin(), word.text.cend(), isHanLetter);
    });
}

int TextRecognizer::preferred(const OcrModule::Reading &a, const OcrModule::Reading &b)
{
    // The words both readings share (longest common subsequence) say nothing about which is right;
    // the mean confidence of the rest does. Where one reading only adds words to the other, the
    // whole readings' means decide.
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    std::vector<int> table((n + 1) * (m + 1), 0);
    const auto at = [&](qsizetype i, qsizetype j) -> int & { return table[i * (m + 1) + j]; };
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            at(i, j) = a.at(i).text == b.at(j).text ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    std::vector<bool> sharedA(n, false), sharedB(m, false);
    for (qsizetype i = 0, j = 0; i < n && j < m;) {
        if (a.at(i).text == b.at(j).text) {
            sharedA[i++] = true;
            sharedB[j++] = true;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    // Which script is right shows in the Chinese characters the readings differ in; punctuation
    // (one script's data writes "，", the other ","), Latin words and digits are weaker evidence.
    enum Words { OwnHan, Own, All };
    const auto mean = [](const OcrModule::Reading &reading, const std::vector<bool> &shared, Words words) {
        double sum = 0;
        int count = 0;
        for (qsizetype i = 0; i < reading.size(); ++i) {
            if (words != All && shared[i])
                continue;
            if (words == OwnHan && !std::any_of(reading.at(i).text.cbegin(), reading.at(i).text.cend(), isHanLetter))
                continue;
            sum += reading.at(i).confidence;
            ++count;
        }
        return count ? sum / count : -1.0;
    };
    if (std::all_of(sharedA.cbegin(), sharedA.cend(), [](bool b) { return b; })
        && std::all_of(sharedB.cbegin(), sharedB.cend(), [](bool b) { return b; }))
        return 0;
    double scoreA = -1;
    double scoreB = -1;
    for (const Words words : {OwnHan, Own, All}) {
        scoreA = mean(a, sharedA, words);
        scoreB = mean(b, sharedB, words);
        if (scoreA >= 0 && scoreB >= 0)
            break;
    }
    return scoreB > scoreA + kSwitchMargin ? 1 : 0;
}
