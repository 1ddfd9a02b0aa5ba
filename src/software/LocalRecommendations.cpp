/*
 * Turns a list of programs into SoftwareOffer entries for a recommendations page, from the source
 * SoftwareCatalogue::source picks. Official pages come from an XML resource; the system catalogue
 * is searched on a low-priority worker thread, which builds the offers there and posts them back
 * to this object's thread. start runs only once, and finish and the timeout both check m_finished,
 * so only the first of them emits ready or unavailable. stopLookup cancels the catalogue and waits
 * for the thread, which the destructor relies on.
 */
#include "LocalRecommendations.h"

#include "Endpoints.h"
#include "RegularFile.h"
#include "RemotePicture.h"
#include "SoftwareCatalogue.h"
#include "WebLink.h"
#include "XmlTree.h"

#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QThread>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The first read of a large catalogue builds its cache (seconds on a slow disk); beyond this the
// page stops waiting.
int g_timeoutMs = 30000;

// Largest picture file of the catalogue read (a 64 or 128 pixel icon is a few KiB).
constexpr qint64 kMaxIconBytes = 1024 * 1024;

// A failed read or a file over kMaxIconBytes gives a null image.
QImage readIcon(const QString &file)
{
    bool ok = false;
    const QByteArray bytes = RegularFile::read(file, kMaxIconBytes, &ok);
    if (!ok || bytes.size() > kMaxIconBytes)
        return {};
    return RemotePicture::read(bytes, QSize(128, 128));
}

} // namespace

LocalRecommendations::LocalRecommendations(QObject *parent)
    : QObject(parent)
{
}

LocalRecommendations::~LocalRecommendations()
{
    stopLookup();
}

void LocalRecommendations::setTimeoutForTest(int milliseconds)
{
    g_timeoutMs = milliseconds;
}

// Each non-empty line not starting with # becomes one entry split at spaces; "a b" gives {a, b}.
QList<QStringList> LocalRecommendations::catalogueList()
{
    QFile file(u":/software/appstream_programs.txt"_s);
    QList<QStringList> programs;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return programs;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.isEmpty() && !text.startsWith(u'#'))
            programs.append(text.split(u' ', Qt::SkipEmptyParts));
    }
    return programs;
}

QList<SoftwareOffer> LocalRecommendations::officialPages()
{
    QFile file(u":/software/official_programs.xml"_s);
    XmlNode root;
    // A missing resource or any read status other than Ok gives no offers.
    if (!file.open(QIODevice::ReadOnly)
        || readXmlTree(file.readAll(), {64 * 1024, 4, 200, 0}, &root) != XmlReadStatus::Ok)
        return {};
    QList<SoftwareOffer> offers;
    for (const XmlNode &program : root.children) {
        const QUrl page = WebLink::fromText(program.attribute(u"url"));
        // Makers' own pages, over https only.
        if (!WebLink::isWebAddress(page) || page.scheme() != u"https"_s)
            continue;
        SoftwareOffer offer;
        offer.name = program.attribute(u"name");
        offer.summary = program.attribute(u"summary");
        offer.officialSite = page.host();
        // Stored untranslated; shownText translates it when shown.
        offer.action = QString::fromUtf8(QT_TR_NOOP("官方下载"));
        offer.address = page.toString(QUrl::FullyEncoded);
        offers.append(offer);
    }
    return offers;
}

// Runs on the worker thread. A program without a name shows its id, and an installed one gets no
// install address.
SoftwareOffer LocalRecommendations::offerFor(const CatalogueProgram &program)
{
    SoftwareOffer offer;
    offer.name = program.name.isEmpty() ? program.id : program.name;
    offer.summary = program.summary;
    offer.description = program.description;
    offer.version = program.version;
    offer.icon = readIcon(program.iconFile);
    offer.iconName = program.iconName;
    offer.action = QString::fromUtf8(program.installed ? QT_TR_NOOP("已安装") : QT_TR_NOOP("安装"));
    if (!program.installed)
        offer.address = SoftwareCatalogue::installAddress(program.id);
    return offer;
}

// Translates the QT_TR_NOOP texts stored untranslated in offers and messages.
QString LocalRecommendations::shownText(const QString &text)
{
    return tr(text.toUtf8().constData());
}

QImage LocalRecommendations::neutralPicture(const QString &name, int size)
{
    // Calm colours of our own; the same program always gets the same one.
    static const QColor colours[] = {{52, 120, 198}, {38, 150, 110}, {205, 120, 40},
                                     {140, 90, 180}, {200, 70, 80},  {70, 140, 160}};
    QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0, 0, size, size), size * 0.2, size * 0.2);
    painter.fillPath(tile, colours[qHash(name) % std::size(colours)]);
    QFont font;
    font.setPixelSize(size * 11 / 20);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // An empty name shows "?"; a name starting with a surrogate pair keeps both halves so the
    // first character stays whole.
    const QString first = name.isEmpty() ? u"?"_s : name.left(name.at(0).isHighSurrogate() ? 2 : 1).toUpper();
    painter.drawText(picture.rect(), Qt::AlignCenter, first);
    return picture;
}

void LocalRecommendations::start()
{
    if (m_started)
        return;
    m_started = true;
    switch (SoftwareCatalogue::source()) {
    case SoftwareCatalogue::Source::OfficialPages:
        // Deferred to the event loop, so the signal comes after start has returned.
        QTimer::singleShot(0, this, [this] { finish(true, officialPages()); });
        return;
    case SoftwareCatalogue::Source::Nothing:
        QTimer::singleShot(0, this, [this] {
            m_finished = true;
            emit unavailable(QString::fromUtf8(QT_TR_NOOP("此版本未配置推荐服务")));
        });
        return;
    case SoftwareCatalogue::Source::SystemCatalogue:
        break;
    }
    m_catalogue = std::make_shared<SoftwareCatalogue>(Endpoints::softwareCatalogueFolder());
    // The worker holds the catalogue too, so a page that goes away cannot pull it from under it.
    m_thread = QThread::create([this, catalogue = m_catalogue, list = catalogueList()] {
        const SoftwareCatalogue::Result result = catalogue->lookup(list);
        QList<SoftwareOffer> offers;
        for (const CatalogueProgram &program : result.programs)
            offers.append(offerFor(program));
        // This object outlives the thread (the destructor waits for it).
        QMetaObject::invokeMethod(
            this, [this, found = result.catalogueFound, offers] { finish(found, offers); }, Qt::QueuedConnection);
    });
    m_thread->start(QThread::LowPriority);
    // A worker result that arrives after the timeout reaches finish, which drops it because
    // m_finished is set.
    QTimer::singleShot(g_timeoutMs, this, [this] {
        if (m_finished)
            return;
        m_catalogue->cancel();
        m_finished = true;
        emit unavailable(QString::fromUtf8(QT_TR_NOOP("读取系统的软件目录超时，暂时无法推荐软件")));
    });
}

void LocalRecommendations::finish(bool catalogueFound, const QList<SoftwareOffer> &offers)
{
    if (m_finished)
        return;
    m_finished = true;
    if (!offers.isEmpty())
        emit ready(offers);
    else if (catalogueFound)
        emit unavailable(QString::fromUtf8(QT_TR_NOOP("系统的软件目录中没有找到推荐的软件")));
    else
        emit unavailable(QString::fromUtf8(QT_TR_NOOP("未找到系统的软件目录，暂时无法推荐软件")));
}

void LocalRecommendations::stopLookup()
{
    // Nothing to stop without a started thread; otherwise cancel lets the lookup end so that wait
    // returns.
    if (!m_thread)
        return;
    m_catalogue->cancel();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}
