#include "TextLayout.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

// A pixel this far from its ground is text ink.
constexpr int kInkContrast = 40;
// Less than this is the ground's own noise (dithered gradients, compression); this much and more
// belongs to a frame or a rule when it lies along one.
constexpr int kNoise = 12;
constexpr int kFaintInk = 2 * kNoise;
// Strokes up to twice this wide are ink: a pixel's ground is what its neighbourhood of this radius
// holds once the strokes are taken out (a closing or an opening). A gradient or a step from one
// ground to another survives both, so neither becomes ink.
constexpr int kStrokeRadius = 5;
// Whether the text is darker or lighter than its ground is judged on squares of this side.
constexpr int kPolarityTile = 48;
// A straight run of ink this many text heights long is a frame, a rule or an outline: no stroke of
// a character is, and the run would join every line into one. Upright, "|" and "l" reach some
// twice the height of a line's lower-case letters.
constexpr double kRuleHeights = 4;
constexpr double kUprightRuleHeights = 2.5;
constexpr int kShortestRule = 24;

// Each pixel's darkest or lightest neighbour within radius along rows, then along columns.
std::vector<quint8> extreme(const std::vector<quint8> &in, int width, int height, int radius, bool lightest)
{
    std::vector<quint8> rows(in.size()), out(in.size());
    const auto pick = [lightest](quint8 a, quint8 b) { return lightest ? std::max(a, b) : std::min(a, b); };
    for (int y = 0; y < height; ++y) {
        const quint8 *from = in.data() + size_t(y) * width;
        quint8 *to = rows.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            quint8 value = from[x];
            for (int i = std::max(0, x - radius); i <= std::min(width - 1, x + radius); ++i)
                value = pick(value, from[i]);
            to[x] = value;
        }
    }
    for (int y = 0; y < height; ++y) {
        quint8 *to = out.data() + size_t(y) * width;
        std::copy_n(rows.data() + size_t(y) * width, width, to);
        for (int i = std::max(0, y - radius); i <= std::min(height - 1, y + radius); ++i) {
            const quint8 *from = rows.data() + size_t(i) * width;
            for (int x = 0; x < width; ++x)
                to[x] = pick(to[x], from[x]);
        }
    }
    return out;
}

struct Box
{
    int left = INT_MAX;
    int top = INT_MAX;
    int right = -1;
    int bottom = -1;
    int count = 0;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// The 8-connected parts of the pixels marked: each pixel's part (-1: none) and each part's box.
struct Parts
{
    std::vector<int> of;
    std::vector<Box> boxes;
};

Parts connectedParts(const std::vector<bool> &marked, int width, int height)
{
    Parts parts;
    parts.of.assign(marked.size(), -1);
    std::vector<int> parent;
    const auto find = [&parent](int i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = size_t(y) * width + x;
            if (!marked[at])
                continue;
            int root = -1;
            const auto join = [&](int nx, int ny) {
                if (nx < 0 || nx >= width || ny < 0)
                    return;
                const int other = parts.of[size_t(ny) * width + nx];
                if (other < 0)
                    return;
                const int otherRoot = find(other);
                if (root < 0)
                    root = otherRoot;
                else if (otherRoot != root)
                    parent[otherRoot] = root;
            };
            join(x - 1, y);
            join(x - 1, y - 1);
            join(x, y - 1);
            join(x + 1, y - 1);
            if (root < 0) {
                root = int(parent.size());
                parent.push_back(root);
            }
            parts.of[at] = root;
        }
    }
    parts.boxes.resize(parent.size());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int &part = parts.of[size_t(y) * width + x];
            if (part < 0)
                continue;
            part = find(part);
            Box &box = parts.boxes[part];
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
            ++box.count;
        }
    }
    return parts;
}

// The height of the text: the median height of the parts that are more than specks, strokes or
// outlines (a character, or a piece of one). Counting every part, the three strokes of 三 or the
// dots of a line of code made the text look a few pixels high; counting by ink, an icon beside a
// short line made it look as high as the icon.
int heightOfText(const Parts &parts)
{
    std::vector<int> heights;
    for (const Box &box : parts.boxes) {
        // A rule is thin, and a frame or a grid mostly hollow: a character's parts are neither.
        const bool thin = std::min(box.width(), box.height()) <= 3 || box.count * 8 < box.width() * box.height();
        if (box.count >= 4 && !thin)
            heights.push_back(box.height());
    }
    if (heights.empty())
        return 0;
    const auto middle = heights.begin() + heights.size() / 2;
    std::nth_element(heights.begin(), middle, heights.end());
    return *middle;
}

} // namespace

TextLayout::TextLayout(const QImage &grey)
    : m_width(grey.isNull() ? 0 : grey.width())
    , m_height(grey.isNull() ? 0 : grey.height())
{
    m_ink.assign(size_t(m_width) * m_height, 0);
    m_removed.assign(m_ink.size(), 0);
    if (m_ink.empty())
        return;
    findInk(grey.format() == QImage::Format_Grayscale8 ? grey : grey.convertToFormat(QImage::Format_Grayscale8));
    removeFramesAndIcons();
}

void TextLayout::findInk(const QImage &grey)
{
    std::vector<quint8> pixels(m_ink.size());
    for (int y = 0; y < m_height; ++y)
        std::copy_n(grey.constScanLine(y), m_width, pixels.data() + size_t(y) * m_width);
    // The ground under dark strokes (a closing) and under light ones (an opening).
    const std::vector<quint8> underDark = extreme(extreme(pixels, m_width, m_height, kStrokeRadius, true), m_width,
                                                  m_height, kStrokeRadius, false);
    const std::vector<quint8> underLight = extreme(extreme(pixels, m_width, m_height, kStrokeRadius, false), m_width,
                                                   m_height, kStrokeRadius, true);
    // Text is the smaller part of a square that holds any: its mean lies on the text's side of the
    // median, which is the ground.
    for (int tileTop = 0; tileTop < m_height; tileTop += kPolarityTile) {
        const int tileBottom = std::min(m_height, tileTop + kPolarityTile);
        for (int tileLeft = 0; tileLeft < m_width; tileLeft += kPolarityTile) {
            const int tileRight = std::min(m_width, tileLeft + kPolarityTile);
            std::array<int, 256> histogram{};
            qint64 sum = 0;
            for (int y = tileTop; y < tileBottom; ++y) {
                for (int x = tileLeft; x < tileRight; ++x) {
                    const quint8 value = pixels[size_t(y) * m_width + x];
                    ++histogram[value];
                    sum += value;
                }
            }
            const int count = (tileBottom - tileTop) * (tileRight - tileLeft);
            int median = 0;
            for (int seen = 0; median < 255 && (seen += histogram[median]) * 2 < count;)
                ++median;
            const bool lightText = sum > qint64(median) * count;
            for (int y = tileTop; y < tileBottom; ++y) {
                for (int x = tileLeft; x < tileRight; ++x) {
                    const size_t at = size_t(y) * m_width + x;
                    const int ink = lightText ? pixels[at] - underLight[at] : underDark[at] - pixels[at];
                    m_ink[at] = quint8(ink < kNoise ? 0 : ink);
                }
            }
        }
    }
}

void TextLayout::removeFramesAndIcons()
{
    std::vector<bool> faint(m_ink.size());
    for (size_t i = 0; i < m_ink.size(); ++i)
        faint[i] = m_ink[i] >= kFaintInk;
    const int lineHeight = m_textHeight = heightOfText(connectedParts(faint, m_width, m_height));
    const int rule = std::max(int(kRuleHeights * lineHeight), kShortestRule);
    const int uprightRule = std::max(int(kUprightRuleHeights * lineHeight), kShortestRule);

    // Straight runs of ink as long as a rule, and the pixels beside them (their antialiased edge).
    const auto removeAround = [this](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (x + dx >= 0 && x + dx < m_width && y + dy >= 0 && y + dy < m_height)
                    m_removed[size_t(y + dy) * m_width + x + dx] = 1;
    };
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width;) {
            int end = x;
            while (end < m_width && faint[size_t(y) * m_width + end])
                ++end;
            if (end - x >= rule)
                for (int i = x; i < end; ++i)
                    removeAround(i, y);
            x = std::max(end, x + 1);
        }
    }
    for (int x = 0; x < m_width; ++x) {
        for (int y = 0; y < m_height;) {
            int end = y;
            while (end < m_height && faint[size_t(end) * m_width + x])
                ++end;
            if (end - y >= uprightRule)
                for (int i = y; i < end; ++i)
                    removeAround(x, i);
            y = std::max(end, y + 1);
        }
    }

    // What is left of the ink in parts: one much higher and wider than the text is an icon or a
    // picture, and the corners of rounded outlines are specks.
    std::vector<bool> left(m_ink.size());
    for (size_t i = 0; i < m_ink.size(); ++i)
        left[i] = faint[i] && !m_removed[i];
    const Parts parts = connectedParts(left, m_width, m_height);
    // A thin part that touches a rule taken out is what is left of an outline: a rounded button's
    // sides, shorter than rules, whose top and bottom were taken out as rules.
    std::vector<bool> touchesRule(parts.boxes.size(), false);
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            const int part = parts.of[size_t(y) * m_width + x];
            if (part < 0 || touchesRule[size_t(part)])
                continue;
            for (int dy = -2; dy <= 2 && !touchesRule[size_t(part)]; ++dy)
                for (int dx = -2; dx <= 2 && !touchesRule[size_t(part)]; ++dx)
                    touchesRule[size_t(part)] = x + dx >= 0 && x + dx < m_width && y + dy >= 0 && y + dy < m_height
                        && m_removed[size_t(y + dy) * m_width + x + dx];
        }
    }
    std::vector<bool> dropped(parts.boxes.size(), false);
    for (size_t i = 0; i < parts.boxes.size(); ++i) {
        const Box &box = parts.boxes[i];
        const bool icon = lineHeight > 0 && box.height() >= 3 * lineHeight && box.width() >= 2 * lineHeight;
        const bool remains = touchesRule[i] && lineHeight > 0 && std::max(box.width(), box.height()) >= lineHeight
            && box.count * 2 <= 5 * (box.width() + box.height());
        dropped[i] = icon || remains;
    }
    for (size_t i = 0; i < m_ink.size(); ++i)
        if (parts.of[i] >= 0 && dropped[size_t(parts.of[i])])
            m_removed[i] = 1;
    for (size_t i = 0; i < m_ink.size(); ++i)
        if (m_removed[i])
            m_ink[i] = 0;
}

bool TextLayout::inked(int x, int y) const
{
    return m_ink[size_t(y) * m_width + x] >= kInkContrast;
}

std::vector<TextLayout::Band> TextLayout::bands(int minGap) const
{
    return bandsIn(0, m_width - 1, 0, m_height - 1, minGap);
}

std::vector<TextLayout::Band> TextLayout::bandsIn(int left, int right, int top, int bottom, int minGap) const
{
    std::vector<Band> found;
    int start = -1;
    int lastInk = -1;
    const auto close = [&] {
        if (start >= 0 && lastInk - start + 1 >= 2)
            found.push_back({start, lastInk});
        start = -1;
    };
    for (int y = top; y <= bottom; ++y) {
        bool any = false;
        for (int x = left; x <= right && !any; ++x)
            any = inked(x, y);
        if (!any)
            continue;
        if (start >= 0 && y - lastInk - 1 >= minGap)
            close();
        if (start < 0)
            start = y;
        lastInk = y;
    }
    close();
    return found;
}

void TextLayout::cut(const Segment &area, int depth, std::vector<Segment> &out) const
{
    // Runs of a line apart by more than a wide gap are read on their own (a title bar's icon, title
    // and buttons; a table's columns); apart by more than a narrow one, only where they differ in
    // height (a dialog's icon beside its message): code's double spaces and Chinese punctuation
    // leave gaps as wide.
    const int narrowGap = std::max(8, m_textHeight * 6 / 5);
    const int wideGap = std::max(16, m_textHeight * 5 / 2);
    const auto inkRows = [this](const Segment &run) {
        const std::vector<Band> rows = bandsIn(run.left, run.right, run.top, run.bottom, 1);
        return rows.empty() ? Band{run.top, run.bottom} : Band{rows.front().top, rows.back().bottom};
    };
    for (const Band &band : bandsIn(area.left, area.right, area.top, area.bottom, 2)) {
        int start = -1;
        int lastInk = -1;
        std::vector<Segment> runs;
        for (int x = area.left; x <= area.right; ++x) {
            bool any = false;
            for (int y = band.top; y <= band.bottom && !any; ++y)
                any = inked(x, y);
            if (!any)
                continue;
            if (start >= 0 && x - lastInk - 1 >= narrowGap) {
                runs.push_back({start, band.top, lastInk, band.bottom});
                start = -1;
            }
            if (start < 0)
                start = x;
            lastInk = x;
        }
        if (start >= 0)
            runs.push_back({start, band.top, lastInk, band.bottom});
        // A square run first in a line, apart from the rest, is a title bar's or a list's icon
        // and read on its own: read with the title, the title came out as garbage.
        const auto icon = [&](const Segment &run) {
            const Band rows = inkRows(run);
            return (run.right - run.left + 1) * 10 <= (rows.bottom - rows.top + 1) * 11;
        };
        std::vector<Segment> joined;
        for (const Segment &run : runs) {
            const bool afterIcon = joined.size() == 1 && joined.front().left == runs.front().left && icon(runs.front());
            if (!joined.empty() && !afterIcon && run.left - joined.back().right - 1 < wideGap) {
                const Band a = inkRows(joined.back());
                const Band b = inkRows(run);
                const int slack = std::max(2, m_textHeight / 2);
                if (std::abs(a.top - b.top) <= slack && std::abs(a.bottom - b.bottom) <= slack) {
                    joined.back().right = run.right;
                    continue;
                }
            }
            joined.push_back(run);
        }
        runs = joined;
        for (const Segment &run : runs) {
            // A run may hold lines of its own that a taller neighbour (an icon) joined into one band.
            const std::vector<Band> inner = bandsIn(run.left, run.right, run.top, run.bottom, 2);
            const bool whole = inner.size() == 1 && inner.front().top == run.top && inner.front().bottom == run.bottom;
            if (whole || inner.empty() || depth >= 3 || runs.size() == 1) {
                if (!inner.empty())
                    out.push_back({run.left, inner.front().top, run.right, inner.back().bottom});
            } else {
                cut(run, depth + 1, out);
            }
        }
    }
}

std::vector<std::vector<TextLayout::Segment>> TextLayout::lines() const
{
    std::vector<Segment> segments;
    if (m_width > 0 && m_height > 0)
        cut({0, 0, m_width - 1, m_height - 1}, 0, segments);
    // A segment belongs to a line when each one's middle lies within the other's rows (an icon
    // beside two lines belongs to neither); lines top to bottom, each line's segments left to right.
    std::sort(segments.begin(), segments.end(), [](const Segment &a, const Segment &b) { return a.top < b.top; });
    std::vector<std::vector<Segment>> found;
    const auto within = [](const Segment &a, const Segment &b) {
        const int middle = (a.top + a.bottom) / 2;
        return middle >= b.top && middle <= b.bottom;
    };
    for (const Segment &segment : segments) {
        auto line = std::find_if(found.begin(), found.end(), [&](const std::vector<Segment> &l) {
            return within(segment, l.front()) && within(l.front(), segment);
        });
        if (line == found.end())
            found.push_back({segment});
        else
            line->push_back(segment);
    }
    for (std::vector<Segment> &line : found)
        std::sort(line.begin(), line.end(), [](const Segment &a, const Segment &b) { return a.left < b.left; });
    return found;
}

QImage TextLayout::dark(int top, int bottom) const
{
    return dark(Segment{0, top, m_width - 1, bottom});
}

QImage TextLayout::dark(const Segment &segment) const
{
    const int left = std::max(segment.left, 0);
    const int right = std::min(segment.right, m_width - 1);
    const int top = std::max(segment.top, 0);
    const int bottom = std::min(segment.bottom, m_height - 1);
    if (bottom < top || right < left)
        return {};
    // The strongest ink comes out black, whatever the contrast of the text.
    int strongest = kInkContrast;
    for (int y = top; y <= bottom; ++y) {
        const quint8 *row = m_ink.data() + size_t(y) * m_width;
        strongest = std::max<int>(strongest, *std::max_element(row + left, row + right + 1));
    }
    QImage out(right - left + 1, bottom - top + 1, QImage::Format_Grayscale8);
    for (int y = top; y <= bottom; ++y) {
        const quint8 *row = m_ink.data() + size_t(y) * m_width;
        uchar *to = out.scanLine(y - top);
        for (int x = left; x <= right; ++x)
            to[x - left] = uchar(255 - row[x] * 255 / strongest);
    }
    return out;
}
