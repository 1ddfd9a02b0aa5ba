// Text recognition on lines nobody on this project wrote or drew: the interface texts of GTK 3 as
// Debian ships them (gtk30.mo: the Simplified and Traditional Chinese translations, the English
// originals) and lines of a system header as code, drawn with Qt in the system's fonts (WenQuanYi
// Micro Hei, Noto Sans and Serif CJK, DejaVu) at 9 to 24 pixels, at device ratios 1, 1.25, 1.5 and 2,
// on light, dark and gradient grounds, plain, inside a window's frame or between table rules. Every
// choice follows from the sample's number, so two runs read the same pictures. Prints per category
// the characters read right (NFKC, white space ignored, 1 - edit distance / length), the samples read
// exactly right and the CPU per line, as a Markdown table. Not a test: the figures depend on the
// machine and on the fonts and translations installed.
//   ocr_benchmark [SAMPLES] [--set N] [--show N] [--only N] [--save FOLDER] [--read FOLDER]
// --set 1 (or more) makes another set the same way: other texts, the fonts in another order, other
// sizes and grounds; set 0 is the one the recognition was tuned on, the others are kept for checking.
// --show prints the first N samples and what was read (-1: every sample not read exactly right);
// --only reads sample N alone; --save writes each picture (N.png) and its line (N.txt), for another
// engine to read; --read reads such pictures instead of drawing (ocr_real_windows.py makes them of
// real windows: N.txt the lines, then a line of tab-separated categories).
#include "TextRecognizer.h"
#include "TextScore.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The translated texts of a gettext catalogue, or its originals.
QStringList moTexts(const QString &path, bool originals)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    if (data.size() < 28 || qFromLittleEndian<quint32>(data.constData()) != 0x950412de)
        return {};
    const auto number = [&](qsizetype at) { return qFromLittleEndian<quint32>(data.constData() + at); };
    const quint32 count = number(8);
    const quint32 table = number(originals ? 12 : 16);
    QStringList out;
    for (quint32 i = 0; i < count; ++i) {
        const quint32 length = number(table + 8 * i);
        const quint32 offset = number(table + 8 * i + 4);
        if (qsizetype(offset) + length > data.size())
            break;
        out.append(QString::fromUtf8(data.constData() + offset, length));
    }
    return out;
}

// Texts a screen shows as one line: no markup, placeholders, mnemonics or line breaks.
QStringList lines(const QStringList &texts, int shortest, int longest)
{
    QStringList out;
    QSet<QString> seen;
    for (QString text : texts) {
        text = text.trimmed();
        if (text.size() < shortest || text.size() > longest || text.contains(u'%') || text.contains(u'<')
            || text.contains(u'_') || text.contains(u'\n') || text.contains(u'\x04') || text.contains(u'\\')
            || seen.contains(text))
            continue;
        seen.insert(text);
        out.append(text);
    }
    std::sort(out.begin(), out.end());
    return out;
}

QStringList codeLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList texts;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.startsWith(u"/*") || text.startsWith(u'*') || text.startsWith(u"//") || text.startsWith(u'#'))
            continue;
        texts.append(text);
    }
    return lines(texts, 14, 60);
}

using TextScore::distance;
using TextScore::plain;

struct Sample
{
    QString text;
    QImage picture;
    QStringList categories;
};

enum Script { Simplified, Traditional, English, Code };
const char *const kScriptNames[] = {"Simplified", "Traditional", "English", "code"};
const char *const kGroundNames[] = {"light ground", "dark ground", "gradient ground"};
const char *const kFrameNames[] = {"plain", "window frame", "table rules"};
const int kSizes[] = {9, 11, 12, 13, 15, 18, 24};
const int kOtherSizes[] = {10, 11, 12, 14, 16, 20, 22};
const qreal kRatios[] = {1, 1.25, 1.5, 2};

Sample draw(int index, int set, const QString &text, Script script, const QMap<Script, QStringList> &families)
{
    // The sample's number picks each choice with a different stride, so that they mix.
    const QStringList &fonts = families.value(script);
    const QString family = fonts.at((index / 4 + set) % fonts.size());
    const int size = set == 0 ? kSizes[(index * 3 + index / 4) % std::size(kSizes)]
                              : kOtherSizes[(index * 3 + index / 4 + set) % std::size(kOtherSizes)];
    const qreal ratio = kRatios[(index / 2 + index / 8 + set) % std::size(kRatios)];
    const int ground = (index / 3 + set) % 3;
    const int frame = (index / 5 + index + 2 * set) % 3;

    const int lineHeight = size * 2;
    const QSize logical(600, lineHeight + (frame == 0 ? 8 : 20));
    QImage picture((QSizeF(logical) * ratio).toSize(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    QPainter painter(&picture);
    const QRectF area(QPointF(0, 0), QSizeF(logical));
    QColor ink;
    if (ground == 0) {
        painter.fillRect(area, QColor(246, 245, 244));
        ink = QColor(46, 52, 54);
    } else if (ground == 1) {
        painter.fillRect(area, QColor(36, 36, 36));
        ink = QColor(238, 238, 236);
    } else {
        QLinearGradient gradient(area.topLeft(), area.topRight());
        gradient.setColorAt(0, QColor(10, 60, 140));
        gradient.setColorAt(1, QColor(120, 180, 240));
        painter.fillRect(area, gradient);
        ink = Qt::white;
    }
    const QRectF textArea = area.adjusted(12, frame == 0 ? 4 : 10, -4, frame == 0 ? -4 : -10);
    if (frame == 1) {
        painter.setPen(QPen(ground == 1 ? QColor(90, 90, 90) : QColor(150, 150, 150), 1));
        painter.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    } else if (frame == 2) {
        painter.setPen(QPen(ground == 1 ? QColor(80, 80, 80) : QColor(190, 190, 190), 1));
        painter.drawLine(QPointF(0, 2.5), QPointF(area.width(), 2.5));
        painter.drawLine(QPointF(0, area.height() - 2.5), QPointF(area.width(), area.height() - 2.5));
        painter.drawLine(QPointF(4.5, 0), QPointF(4.5, area.height()));
        painter.drawLine(QPointF(area.width() - 2.5, 0), QPointF(area.width() - 2.5, area.height()));
    }
    QFont font(family);
    font.setPixelSize(size);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.end();

    const char *sizeBand = size <= 11 ? "9–11 px" : size <= 15 ? "12–15 px" : "16–24 px";
    return {text,
            picture,
            {QString::fromLatin1(kScriptNames[script]), QString::fromLatin1(kGroundNames[ground]),
             QString::fromLatin1(kFrameNames[frame]), u"ratio "_s + QString::number(ratio), QString::fromUtf8(sizeBand),
             u"font "_s + family}};
}

struct Tally
{
    int samples = 0;
    int exact = 0;
    qint64 characters = 0;
    qint64 wrong = 0;
    std::vector<double> cpuMs;
};

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    int count = argc > 1 && argv[1][0] != '-' ? std::max(4, atoi(argv[1])) : 320;
    int show = 0;
    int set = 0;
    int only = -1;
    QString saveTo;
    QString readFrom;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--show") == 0)
            show = atoi(argv[i + 1]);
        else if (qstrcmp(argv[i], "--set") == 0)
            set = std::max(0, atoi(argv[i + 1]));
        else if (qstrcmp(argv[i], "--only") == 0)
            only = atoi(argv[i + 1]);
        else if (qstrcmp(argv[i], "--read") == 0)
            readFrom = QString::fromLocal8Bit(argv[i + 1]);
        else if (qstrcmp(argv[i], "--save") == 0)
            saveTo = QString::fromLocal8Bit(argv[i + 1]);
    }

    const QString fonts[] = {u"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"_s,
                             u"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"_s,
                             u"/usr/share/fonts/opentype/noto/NotoSerifCJK-Regular.ttc"_s,
                             u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"_s,
                             u"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"_s,
                             u"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"_s};
    for (const QString &file : fonts) {
        if (QFontDatabase::addApplicationFont(file) < 0)
            std::fprintf(stderr, "font missing: %s\n", qPrintable(file));
    }
    QMap<Script, QStringList> families;
    families[Simplified] = {u"WenQuanYi Micro Hei"_s, u"Noto Sans CJK SC"_s, u"Noto Serif CJK SC"_s};
    families[Traditional] = {u"Noto Sans CJK TC"_s, u"Noto Serif CJK TC"_s, u"WenQuanYi Micro Hei"_s};
    families[English] = {u"DejaVu Sans"_s, u"DejaVu Serif"_s, u"Noto Sans CJK SC"_s};
    families[Code] = {u"DejaVu Sans Mono"_s, u"Noto Sans Mono CJK SC"_s};

    QMap<Script, QStringList> texts;
    texts[Simplified] = lines(moTexts(u"/usr/share/locale/zh_CN/LC_MESSAGES/gtk30.mo"_s, false), 4, 24);
    texts[Traditional] = lines(moTexts(u"/usr/share/locale/zh_TW/LC_MESSAGES/gtk30.mo"_s, false), 4, 24);
    texts[English] = lines(moTexts(u"/usr/share/locale/zh_CN/LC_MESSAGES/gtk30.mo"_s, true), 8, 50);
    texts[Code] = codeLines(u"/usr/include/stdio.h"_s) + codeLines(u"/usr/include/string.h"_s);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (it.value().isEmpty()) {
            std::fprintf(stderr, "no %s texts (gtk30.mo, stdio.h)\n", kScriptNames[it.key()]);
            return 1;
        }
    }

    TextRecognizer recognizer;
    if (!recognizer.start()) {
        std::fprintf(stderr, "the engine did not start\n");
        return 1;
    }
    QMap<QString, Tally> tallies;
    if (!readFrom.isEmpty())
        count = int(QDir(readFrom).entryList({u"*.txt"_s}).size());
    for (int i = 0; i < count; ++i) {
        if (only >= 0 && i != only)
            continue;
        Sample sample;
        if (readFrom.isEmpty()) {
            const auto script = Script(i % 4);
            const QStringList &pool = texts[script];
            // Spread over the sorted texts, not their first few.
            const QString text = pool.at(int((qint64(i / 4) * 7919 + qint64(set) * 104729) % pool.size()));
            sample = draw(i, set, text, script, families);
        } else {
            QFile file(readFrom + u'/' + QString::number(i) + u".txt"_s);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            sample.categories = lines.takeLast().split(u'\t');
            sample.text = lines.join(u'\n');
            sample.picture = QImage(readFrom + u'/' + QString::number(i) + u".png"_s);
        }
        const QString &text = sample.text;
        if (!saveTo.isEmpty()) {
            sample.picture.save(saveTo + u'/' + QString::number(i) + u".png"_s);
            QFile line(saveTo + u'/' + QString::number(i) + u".txt"_s);
            if (line.open(QIODevice::WriteOnly))
                line.write((text + u'\n' + sample.categories.join(u'\t')).toUtf8());
        }
        const std::clock_t cpu0 = std::clock();
        const QString read = recognizer.recognize(sample.picture).text;
        const double cpuMs = double(std::clock() - cpu0) * 1000.0 / CLOCKS_PER_SEC;
        const QString expected = plain(sample.text);
        const int wrong = std::min<int>(distance(expected, plain(read)), int(expected.size()));
        if (i < show || (show < 0 && wrong) || i == only)
            std::printf("%d [%s] %s\n   read: %s\n", i, qPrintable(sample.categories.join(u", ")), qPrintable(text),
                        qPrintable(QString(read).replace(u'\n', u" | "_s)));
        QStringList keys = sample.categories;
        keys.prepend(u"all"_s);
        for (const QString &key : keys) {
            Tally &tally = tallies[key];
            ++tally.samples;
            tally.exact += wrong == 0 ? 1 : 0;
            tally.characters += expected.size();
            tally.wrong += wrong;
            tally.cpuMs.push_back(cpuMs);
        }
    }
    std::printf("\n| category | samples | characters right | exactly right | CPU per line (median) |\n");
    std::printf("| --- | ---: | ---: | ---: | ---: |\n");
    QStringList order = tallies.keys();
    std::stable_sort(order.begin(), order.end(),
                     [](const QString &a, const QString &b) { return (a == u"all"_s) > (b == u"all"_s); });
    for (const QString &key : order) {
        Tally &tally = tallies[key];
        std::sort(tally.cpuMs.begin(), tally.cpuMs.end());
        std::printf("| %s | %d | %.1f %% | %.1f %% | %.0f ms |\n", qPrintable(key), tally.samples,
                    100.0 * double(tally.characters - tally.wrong) / double(tally.characters),
                    100.0 * tally.exact / tally.samples, tally.cpuMs[tally.cpuMs.size() / 2]);
    }
    return 0;
}
