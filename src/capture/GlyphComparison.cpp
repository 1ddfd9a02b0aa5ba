#include "GlyphComparison.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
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

QImage drawn(const QString &character, const QStringList &families)
{
    QImage glyph(kDrawSize * 3 / 2, kDrawSize * 3 / 2, QImage::Format_Grayscale8);
    glyph.fill(255);
    QPainter painter(&glyph);
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(kDrawSize);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(glyph.rect(), Qt::AlignCenter, character);
    painter.end();
    return glyph;
}

struct Placed
{
    QString text;
    QRect box;
};

std::vector<Placed> symbols(const OcrModule::Reading &reading)
{
    std::vector<Placed> placed;
    for (const OcrModule::Word &word : reading) {
        for (const OcrModule::Symbol &symbol : word.symbols) {
            if (!symbol.box.isEmpty())
                placed.push_back({symbol.text, symbol.box});
        }
    }
    return placed;
}

// The pairs of characters the two readings put in the same place in the line's order (an edit
// distance's alignment): the boxes alone paired a character with its neighbour where one data cut
// the line into wider cells than the other.
std::vector<std::pair<size_t, size_t>> aligned(const std::vector<Placed> &a, const std::vector<Placed> &b)
{
    const size_t n = a.size();
    const size_t m = b.size();
    std::vector<int> cost((n + 1) * (m + 1), 0);
    const auto at = [&](size_t i, size_t j) -> int & { return cost[i * (m + 1) + j]; };
    for (size_t i = 0; i <= n; ++i)
        at(i, 0) = int(i);
    for (size_t j = 0; j <= m; ++j)
        at(0, j) = int(j);
    for (size_t i = 1; i <= n; ++i)
        for (size_t j = 1; j <= m; ++j)
            at(i, j) = std::min(
                {at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + (a[i - 1].text == b[j - 1].text ? 0 : 1)});
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t i = n, j = m; i > 0 && j > 0;) {
        if (at(i, j) == at(i - 1, j - 1) + (a[i - 1].text == b[j - 1].text ? 0 : 1)) {
            pairs.emplace_back(i - 1, j - 1);
            --i;
            --j;
        } else if (at(i, j) == at(i - 1, j) + 1) {
            --i;
        } else {
            --j;
        }
    }
    return pairs;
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
    const std::vector<Placed> a = symbols(first);
    const std::vector<Placed> b = symbols(second);
    double vote = 0;
    for (const auto &[i, j] : aligned(a, b)) {
        if (a[i].text == b[j].text || !isHanLetter(a[i].text) || !isHanLetter(b[j].text))
            continue;
        // Paired by order, they must still lie in about the same place.
        const QRect both = a[i].box.united(b[j].box);
        if (both.width() > 2 * std::max(a[i].box.width(), b[j].box.width()))
            continue;
        // The cell, and beside it: a box a third of a character off finds half a neighbour.
        const QRect cell = cellNear(line, both);
        // The screen's font may be a Song (serif) or a Hei (sans) one: each candidate is drawn in both
        // and the closer kept.
        static const QList<QStringList> families{{u"Noto Sans CJK SC"_s, u"WenQuanYi Micro Hei"_s, u"Microsoft YaHei"_s,
                                                  u"Microsoft JhengHei"_s, u"SimSun"_s},
                                                 {u"Noto Serif CJK SC"_s, u"AR PL UMing CN"_s, u"SimSun"_s}};
        double likeA = -1, likeB = -1;
        for (const QStringList &family : families) {
            const QImage glyphA = drawn(a[i].text, family);
            const QImage glyphB = drawn(b[j].text, family);
            for (const int shift : {0, -cell.width() / 5, cell.width() / 5}) {
                const QImage seen = line.copy(cell.translated(shift, 0).intersected(line.rect()));
                likeA = std::max(likeA, likeness(seen, glyphA));
                likeB = std::max(likeB, likeness(seen, glyphB));
            }
        }
        vote += likeB - likeA;
    }
    return vote;
}
