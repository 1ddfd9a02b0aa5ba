#include "GlyphComparison.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Glyphs are compared at this side: small enough to blur away some of the differences between
// fonts, large enough to keep 纟 from 糸 (16 and 10 told them apart less well).
constexpr int kSide = 24;
// Drawn at this size, then cut to its ink.
constexpr int kDrawSize = 48;
// Darker than this is ink.
constexpr int kInk = 160;

bool isHanLetter(const QString &text)
{
    if (text.size() != 1)
        return false;
    const char16_t u = text.at(0).unicode();
    return (u >= 0x4e00 && u <= 0x9fff) || (u >= 0x3400 && u <= 0x4dbf);
}

QImage cutToInk(const QImage &grey)
{
    int left = grey.width(), right = -1, top = grey.height(), bottom = -1;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            if (row[x] < kInk) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < left)
        return {};
    return grey.copy(left, top, right - left + 1, bottom - top + 1);
}

QImage drawn(const QString &character)
{
    QImage glyph(kDrawSize * 3 / 2, kDrawSize * 3 / 2, QImage::Format_Grayscale8);
    glyph.fill(255);
    QPainter painter(&glyph);
    QFont font;
    font.setFamilies(
        {u"Noto Sans CJK SC"_s, u"WenQuanYi Micro Hei"_s, u"Microsoft YaHei"_s, u"Microsoft JhengHei"_s, u"SimSun"_s});
    font.setPixelSize(kDrawSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(glyph.rect(), Qt::AlignCenter, character);
    painter.end();
    return glyph;
}

std::vector<QRect> hanBoxes(const OcrModule::Reading &reading, std::vector<QString> *texts)
{
    std::vector<QRect> boxes;
    for (const OcrModule::Word &word : reading) {
        for (const OcrModule::Symbol &symbol : word.symbols) {
            if (isHanLetter(symbol.text) && !symbol.box.isEmpty()) {
                boxes.push_back(symbol.box);
                texts->push_back(symbol.text);
            }
        }
    }
    return boxes;
}

// The engine's character boxes are approximate (a third of a character off, either way): the
// character's cell is the square as high as the line's ink near the box whose sides cross the
// least ink.
QRect cellNear(const QImage &line, const QRect &box)
{
    int top = line.height(), bottom = -1;
    std::vector<int> inkPerColumn(line.width(), 0);
    for (int y = 0; y < line.height(); ++y) {
        const uchar *row = line.constScanLine(y);
        for (int x = 0; x < line.width(); ++x) {
            if (row[x] < kInk) {
                ++inkPerColumn[x];
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (bottom < top)
        return box;
    const int side = bottom - top + 1;
    const int centre = box.center().x();
    const auto inkAt = [&](int x) { return x >= 0 && x < line.width() ? inkPerColumn[x] : 0; };
    int bestLeft = centre - side / 2;
    int bestCost = inkAt(bestLeft - 1) + inkAt(bestLeft + side);
    for (int shift = 1; shift <= side / 2; ++shift) {
        for (const int left : {centre - side / 2 - shift, centre - side / 2 + shift}) {
            const int cost = inkAt(left - 1) + inkAt(left + side);
            if (cost < bestCost) {
                bestCost = cost;
                bestLeft = left;
            }
        }
    }
    return QRect(bestLeft, top, side, side).intersected(line.rect());
}

double overlap(const QRect &a, const QRect &b)
{
    const QRect both = a.intersected(b);
    if (both.isEmpty())
        return 0;
    const double common = double(both.width()) * both.height();
    return common / (double(a.width()) * a.height() + double(b.width()) * b.height() - common);
}

} // namespace

double GlyphComparison::likeness(const QImage &a, const QImage &b)
{
    const QImage cutA = cutToInk(a);
    const QImage cutB = cutToInk(b);
    if (cutA.isNull() || cutB.isNull())
        return 0;
    const QImage smallA = cutA.scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage smallB = cutB.scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    double meanA = 0, meanB = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            meanA += 255 - smallA.constScanLine(y)[x];
            meanB += 255 - smallB.constScanLine(y)[x];
        }
    }
    meanA /= kSide * kSide;
    meanB /= kSide * kSide;
    double ab = 0, aa = 0, bb = 0;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const double da = 255 - smallA.constScanLine(y)[x] - meanA;
            const double db = 255 - smallB.constScanLine(y)[x] - meanB;
            ab += da * db;
            aa += da * da;
            bb += db * db;
        }
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

double GlyphComparison::preference(const QImage &line, const OcrModule::Reading &first,
                                   const OcrModule::Reading &second)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()) || line.format() != QImage::Format_Grayscale8)
        return 0;
    std::vector<QString> firstTexts, secondTexts;
    const std::vector<QRect> firstBoxes = hanBoxes(first, &firstTexts);
    const std::vector<QRect> secondBoxes = hanBoxes(second, &secondTexts);
    double vote = 0;
    for (size_t i = 0; i < firstBoxes.size(); ++i) {
        // The second reading's character in the same place, if it differs.
        size_t best = secondBoxes.size();
        double bestOverlap = 0.5;
        for (size_t j = 0; j < secondBoxes.size(); ++j) {
            const double o = overlap(firstBoxes[i], secondBoxes[j]);
            if (o > bestOverlap) {
                bestOverlap = o;
                best = j;
            }
        }
        if (best == secondBoxes.size() || secondTexts[best] == firstTexts[i])
            continue;
        const QImage seen = line.copy(cellNear(line, firstBoxes[i].united(secondBoxes[best])));
        vote += likeness(seen, drawn(secondTexts[best])) - likeness(seen, drawn(firstTexts[i]));
    }
    return vote;
}
