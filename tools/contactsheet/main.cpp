// Lays every picture of the program out on one labelled sheet, so the whole set can be judged at a glance.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// One manifest record: the picture's name and the pixel size it is expected to have, which the
// tile compares against the loaded image.
struct Entry
{
    QString name;
    QSize size;
};

// Returns an empty list when the file cannot be opened. Blank lines and lines starting with '#'
// are skipped. Any line that does not split into exactly four whitespace-separated fields is
// dropped silently. Field 0 is the name, field 1 is ignored, and fields 2 and 3 are width and
// height; a non-numeric size field becomes 0 through toInt.
QList<Entry> readManifest(const QString &path)
{
    QList<Entry> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entries;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList f = line.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts);
        if (f.size() == 4)
            entries.append({f.at(0), QSize(f.at(2).toInt(), f.at(3).toInt())});
    }
    return entries;
}

// kLight and kBlue are the two backgrounds the small previews sit on, kInk is the normal label
// pen, and kMissing marks absent images or wrong sizes.
const QColor kLight(236, 242, 251);
const QColor kBlue(7, 101, 145);
const QColor kInk(40, 52, 66);
const QColor kMissing(220, 40, 40);

// Fills r with 8-pixel squares whose shade alternates by square index counted from r's corner, so
// transparency in a picture shows. The clip keeps partial squares at the far edges inside r, and
// save/restore undoes the clip.
void drawChecker(QPainter &p, const QRect &r)
{
    p.save();
    p.setClipRect(r);
    for (int y = r.top(); y < r.bottom(); y += 8) {
        for (int x = r.left(); x < r.right(); x += 8) {
            const bool dark = ((x - r.left()) / 8 + (y - r.top()) / 8) % 2;
            p.fillRect(x, y, 8, 8, dark ? QColor(214, 218, 224) : QColor(246, 247, 249));
        }
    }
    p.restore();
}

// Fits a picture into a box without ever enlarging it.
QRect fitted(const QSize &picture, const QRect &box)
{
    // Only a picture larger than the box on some side is scaled, keeping its aspect. For example,
    // 300×150 into 240×122 uses the smaller factor 0.8 and becomes 240×120, while a 32×32 picture
    // stays 32×32.
    QSize s = picture;
    if (s.width() > box.width() || s.height() > box.height())
        s.scale(box.size(), Qt::KeepAspectRatio);
    // QRect::center() rounds down over the inclusive right edge, so the +1 centres even sizes
    // exactly: for a box at 0 of width 64 the centre is 31, and a 32-wide picture spans 16..47.
    return QRect(box.center().x() - s.width() / 2 + 1, box.center().y() - s.height() / 2 + 1, s.width(), s.height());
}

// Headings and tiles are kept in one ordered list; render() assigns each a rectangle in that order
// and then paints them, so items must be added in the order they should appear.
class Sheet
{
public:
    explicit Sheet(int width)
        : m_width(width)
    {
    }

    // One row of tiles; each tile draws itself into its rectangle.
    struct Tile
    {
        QString label;
        QImage image;
        QSize expected;
        QSize box; // where the picture goes
        QSize preview; // 0: no small previews; else the display size to show on light and blue
    };

    // A heading is stored as a Tile that has only a label, and its index goes into m_breaks so
    // render() treats it as a full-width bar instead of a tile.
    void heading(const QString &text)
    {
        m_items.append({text, {}, {}, {}, {}});
        m_breaks.append(m_items.size() - 1);
    }
    void add(const Tile &t) { m_items.append(t); }

    QImage render() const
    {
        // First pass lays out, second pass paints.
        QList<QRect> rects;
        int x = kMargin, y = kMargin, rowHeight = 0;
        for (int i = 0; i < m_items.size(); ++i) {
            const Tile &t = m_items.at(i);
            if (m_breaks.contains(i)) {
                // A heading closes the current row; the extra 18 pixels separate sections but are
                // left out before the first item.
                y += rowHeight + (i ? 18 : 0);
                rects.append(QRect(kMargin, y, m_width - 2 * kMargin, 30));
                y += 38;
                x = kMargin;
                rowHeight = 0;
                continue;
            }
            const QSize size = tileSize(t);
            // Wraps to a new row when the tile would pass the right margin. A tile wider than the
            // whole sheet still starts at kMargin and overflows.
            if (x + size.width() > m_width - kMargin) {
                x = kMargin;
                y += rowHeight + kGap;
                rowHeight = 0;
            }
            rects.append(QRect(QPoint(x, y), size));
            x += size.width() + kGap;
            rowHeight = qMax(rowHeight, size.height());
        }
        // rects holds one rectangle per item, in the same order as m_items, which the paint loop
        // relies on.
        const int height = y + rowHeight + kMargin;

        QImage sheet(m_width, height, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Qt::white);
        QPainter p(&sheet);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (int i = 0; i < m_items.size(); ++i) {
            if (m_breaks.contains(i))
                paintHeading(p, rects.at(i), m_items.at(i).label);
            else
                paintTile(p, rects.at(i), m_items.at(i));
        }
        return sheet;
    }

private:
    static constexpr int kMargin = 16;
    static constexpr int kGap = 12;
    static constexpr int kLabel = 34;

    // Adds an 8-pixel border on each side plus the label band. A 64×64 box gives 80×114, widened
    // to the 120 minimum. A 70×70 preview in a 100×100 box gives a width of max(116, 2·86+8) = 180
    // and a height of 150+86 = 236.
    static QSize tileSize(const Tile &t)
    {
        int w = t.box.width() + 16, h = t.box.height() + 16 + kLabel;
        if (!t.preview.isEmpty()) {
            w = qMax(w, 2 * (t.preview.width() + 16) + 8);
            h += t.preview.height() + 16;
        }
        return QSize(qMax(w, 120), h);
    }

    static void paintHeading(QPainter &p, const QRect &r, const QString &text)
    {
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, QColor(40, 113, 213));
        g.setColorAt(1, kBlue);
        p.fillRect(r, g);
        QFont f = p.font();
        f.setPixelSize(16);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(r.adjusted(10, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    }

    static void paintTile(QPainter &p, const QRect &r, const Tile &t)
    {
        p.setPen(QColor(200, 212, 228));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(0, 0, -1, -1));

        // The picture box is centred horizontally, 8 pixels below the tile top, matching the
        // 16-pixel allowance in tileSize().
        const QRect box(r.left() + (r.width() - t.box.width()) / 2, r.top() + 8, t.box.width(), t.box.height());
        drawChecker(p, box);
        if (!t.image.isNull())
            p.drawImage(fitted(t.image.size(), box), t.image);

        int y = box.bottom() + 8;
        // Previews need an image; a missing image leaves their space empty, and the label text
        // moves up.
        if (!t.preview.isEmpty() && !t.image.isNull()) {
            const QSize cell(t.preview.width() + 16, t.preview.height() + 16);
            const int x0 = r.left() + (r.width() - 2 * cell.width() - 8) / 2;
            const QRect light(QPoint(x0, y), cell);
            const QRect blue(QPoint(x0 + cell.width() + 8, y), cell);
            p.fillRect(light, kLight);
            p.fillRect(blue, kBlue);
            // Shown the way a QIcon shows it at the widget's icon size.
            const QImage small = t.image.scaled(t.preview, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            p.drawImage(fitted(small.size(), light.adjusted(8, 8, -8, -8)), small);
            p.drawImage(fitted(small.size(), blue.adjusted(8, 8, -8, -8)), small);
            y += cell.height() + 4;
        }

        QFont f = p.font();
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        // A size counts as correct only when the loaded image exactly equals the manifest size;
        // any mismatch turns the dimension line red.
        const bool sizeOk = !t.image.isNull() && t.image.size() == t.expected;
        p.setPen(t.image.isNull() ? kMissing : kInk);
        const QRect text(r.left() + 4, y, r.width() - 8, 16);
        p.drawText(text, Qt::AlignHCenter | Qt::AlignTop,
                   p.fontMetrics().elidedText(t.label, Qt::ElideMiddle, text.width()));
        f.setBold(false);
        p.setFont(f);
        p.setPen(sizeOk ? QColor(110, 124, 140) : kMissing);
        // Shows "MISSING" for a null image. Otherwise it shows the actual size, adds "(wants …)"
        // on a mismatch, and adds the preview size when previews are drawn.
        const QString dims = t.image.isNull() ? u"MISSING"_s
                                              : u"%1×%2"_s.arg(t.image.width()).arg(t.image.height())
                + (sizeOk ? QString() : u" (wants %1×%2)"_s.arg(t.expected.width()).arg(t.expected.height()))
                + (t.preview.isEmpty() ? QString() : u"  at %1×%2"_s.arg(t.preview.width()).arg(t.preview.height()));
        p.drawText(text.translated(0, 15), Qt::AlignHCenter | Qt::AlignTop, dims);
    }

    int m_width;
    QList<Tile> m_items;
    QList<int> m_breaks;
};

// The size a picture is shown at in the program, for the small previews; empty when shown as it is.
QSize displaySize(const Entry &e)
{
    // Pictures from 24 to 80 wide and 20 to 80 high are previewed at half size, so 48×40 becomes
    // 24×20. The two named logos are excluded. An empty result means no preview strip.
    const bool doubled = e.size.width() >= 24 && e.size.width() <= 80 && e.size.height() >= 20 && e.size.height() <= 80
        && e.name != u"logo32"_s && e.name != u"logo48"_s;
    return doubled ? e.size / 2 : QSize();
}

} // namespace

int main(int argc, char *argv[])
{
    // The offscreen platform lets painting and fonts work without a display; QGuiApplication must
    // exist before QPainter draws text.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: contactsheet <icons.txt> <artwork.txt> <Resources dir> <out.png>\n");
        return 2;
    }
    // A trailing slash is ensured so names from the manifest can be appended directly.
    const QString resources = args.at(3).endsWith(u'/') ? args.at(3) : args.at(3) + u'/';
    Sheet sheet(1400);

    sheet.heading(u"Embedded pictures  :/icon/<name>   (box: as drawn; strips: at the size the forms show them)"_s);
    for (const Entry &e : readManifest(args.at(1))) {
        // Loads from the Qt resource system; a name not found there gives a null image, shown as
        // MISSING.
        const QImage image(u":/icon/"_s + e.name);
        // Pictures wider than 200 get a fixed 240×122 box. Smaller ones get at least 64 on each
        // side, so tiny icons are not cramped.
        const QSize box = e.size.width() > 200 ? QSize(240, 122)
                                               : QSize(qMax(64, e.size.width()), qMax(64, e.size.height()));
        sheet.add({e.name, image, e.size, box, displaySize(e)});
    }

    const QList<Entry> art = readManifest(args.at(2));
    sheet.heading(u"Resources/ backgrounds"_s);
    for (const Entry &e : art) {
        if (e.name.startsWith(u"weather/"_s))
            continue;
        // Very tall, narrow pictures (height over 300, width under 10) get a 20×225 strip. Others
        // are capped at 420×240, and expandedTo keeps every box at least 20×20.
        const QSize box = e.size.height() > 300 && e.size.width() < 10 ? QSize(20, 225)
                                                                       : e.size.boundedTo(QSize(420, 240));
        sheet.add({e.name, QImage(resources + e.name), e.size, box.expandedTo(QSize(20, 20)), QSize()});
    }

    sheet.heading(u"Resources/weather/day   (strips: scaled into the 70×70 labels of the forecast panel)"_s);
    for (const Entry &e : art) {
        if (!e.name.startsWith(u"weather/"_s))
            continue;
        // The label is the last path segment cut at its first dot, so "weather/day/12.png" is
        // labelled "12".
        const QString code = e.name.section(u'/', -1).section(u'.', 0, 0);
        sheet.add({code, QImage(resources + e.name), e.size, QSize(100, 100), QSize(70, 70)});
    }

    const QImage out = sheet.render();
    // The output format follows the file suffix. Exit code 1 means the write failed, 2 means wrong
    // arguments, and 0 means success with the path echoed.
    if (!out.save(args.at(4))) {
        std::fprintf(stderr, "contactsheet: cannot write %s\n", qPrintable(args.at(4)));
        return 1;
    }
    std::printf("%s\n", qPrintable(args.at(4)));
    return 0;
}
