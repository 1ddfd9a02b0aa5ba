/*
 * Fetches China's public-holiday arrangements for this year and next from two public sources,
 * trying each source's mirrors in turn. A year joins the table in use only when both sources give
 * it and HolidaySources::combine accepts them. A check runs at start and then on an hourly timer.
 * checkNow fetches the first source once, fetchHolidayCalendar then fetches the second per year in
 * order, and finish combines and stores the results; m_running keeps checks from overlapping.
 * Accepted years and the time of the last ask are cached in a TSV file, which loadCache reads back
 * at startup.
 */
#include "PublicHolidayUpdate.h"

#include "DataFile.h"
#include "DataFolders.h"
#include "Endpoints.h"
#include "HolidaySources.h"
#include "HolidayTable.h"
#include "Network.h"
#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcHolidays, "qpa.holidays", QtWarningMsg)

namespace {

constexpr char AskedPrefix[] = "# asked ";
// The hourly timer only wakes checkNow; isDue decides whether it asks: every six hours in a UTC
// December, otherwise once a day.
constexpr int kCheckIntervalMs = 60 * 60 * 1000;
constexpr qint64 kDaySeconds = 24 * 60 * 60;
constexpr qint64 kDecemberSeconds = 6 * 60 * 60;

struct Cache
{
    HolidayTable years;
    QDateTime asked;
};

// The cache, read with a bound, only from a regular file.
Cache readCache()
{
    Cache cache;
    const QString path = PublicHolidayUpdate::cachePath();
    bool ok = false;
    const QByteArray text = RegularFile::read(path, HolidayTable::kMaxBytes, &ok);
    if (!ok)
        return cache;
    // The asked line follows the one-line header saveCache writes, so the first 256 bytes hold it;
    // sizeof counts the terminating NUL, hence the - 1.
    for (const QByteArray &line : text.left(256).split('\n')) {
        if (line.startsWith(AskedPrefix))
            cache.asked = QDateTime::fromString(QString::fromLatin1(line.mid(int(sizeof AskedPrefix) - 1)),
                                                Qt::ISODate);
    }
    HolidayTable table;
    // An unparsable table still returns the asked time read above, so a broken cache does not
    // trigger asking at once.
    if (!HolidayTable::parse(text, &table))
        return cache;
    cache.years = HolidaySources::acceptableYears(table);
    return cache;
}

} // namespace

PublicHolidayUpdate::PublicHolidayUpdate(QObject *parent)
    : QObject(parent)
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
    m_timer.setInterval(kCheckIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &PublicHolidayUpdate::checkNow);
}

QString PublicHolidayUpdate::cachePath()
{
    return DataFolders::dataFilePath(u"cn_holidays_public.tsv"_s);
}

void PublicHolidayUpdate::loadCache()
{
    const Cache cache = readCache();
    QList<int> missing;
    // Only years the table in use lacks are added, so cached data never overrides a covered year.
    for (int year : cache.years.years()) {
        if (!holidayTable().covers(year))
            missing.append(year);
    }
    if (!missing.isEmpty())
        addHolidayYears(cache.years.onlyYears(missing), HolidayOrigin::PublicSources);
}

bool PublicHolidayUpdate::isDue(const QDateTime &lastAsked, const QDateTime &now)
{
    // A missing time, or one in the future as after the clock was set back, counts as due.
    if (!lastAsked.isValid() || lastAsked > now)
        return true;
    // Example: in December an ask 7 hours after the last is due, since 25,200 s ≥ 21,600 s; other
    // months wait 86,400 s.
    const qint64 interval = now.toUTC().date().month() == 12 ? kDecemberSeconds : kDaySeconds;
    return lastAsked.secsTo(now) >= interval;
}

void PublicHolidayUpdate::start()
{
    m_timer.start();
    checkNow();
}

void PublicHolidayUpdate::checkNow()
{
    if (m_running)
        return;
    const QDateTime now = m_clock();
    // The year is taken in local time, while isDue reads the month in UTC.
    const int thisYear = now.toLocalTime().date().year();
    m_years.clear();
    for (int year : {thisYear, thisYear + 1}) {
        if (!holidayTable().covers(year))
            m_years.append(year);
    }
    if (m_years.isEmpty() || !isDue(readCache().asked, now))
        return;
    m_running = true;
    m_chineseDays.clear();
    m_holidayCalendar.clear();
    // The time of asking is kept first, so a program that quits meanwhile does not ask again at once.
    saveCache(readCache().years, now);
    const QList<int> years = m_years;
    fetch(
        Endpoints::chineseDaysMirrors(),
        [years](const QByteArray &body) {
            // The first source is one body for all years, accepted when it holds at least one of
            // them.
            return std::any_of(years.begin(), years.end(),
                               [&body](int year) { return HolidaySources::readChineseDays(body, year).has_value(); });
        },
        [this](const QByteArray &body) {
            m_chineseDays = body;
            fetchHolidayCalendar(0);
        });
}

void PublicHolidayUpdate::fetchHolidayCalendar(int index)
{
    if (index >= m_years.size()) {
        finish();
        return;
    }
    const int year = m_years.at(index);
    fetch(
        Endpoints::holidayCalendarMirrors(year),
        [year](const QByteArray &body) { return HolidaySources::readHolidayCalendar(body, year).has_value(); },
        [this, year, index](const QByteArray &body) {
            // Each year's body, empty when every mirror failed, is stored before the next index;
            // after the last year, finish runs.
            m_holidayCalendar.insert(year, body);
            fetchHolidayCalendar(index + 1);
        });
}

void PublicHolidayUpdate::fetch(QList<QUrl> mirrors, std::function<bool(const QByteArray &)> accept,
                                std::function<void(const QByteArray &)> done)
{
    if (mirrors.isEmpty()) {
        // Answered from the event loop, as a reply would be.
        QTimer::singleShot(0, this, [done] { done(QByteArray()); });
        return;
    }
    const QUrl url = mirrors.takeFirst();
    Network::get({url, RequestKind::Holidays}, this, [this, mirrors, accept, done](const NetworkResult &reply) {
        // An empty or unaccepted reply moves on to the rest of the list. When the list runs out,
        // done gets an empty body, which finish reads as the year missing.
        if (!reply.body.isEmpty() && accept(reply.body))
            done(reply.body);
        else
            fetch(mirrors, accept, done);
    });
}

void PublicHolidayUpdate::finish()
{
    // Cleared first, so a later timer tick can start a new check whatever this one finds.
    m_running = false;
    Cache cache = readCache();
    bool added = false;
    for (int year : std::as_const(m_years)) {
        const auto first = HolidaySources::readChineseDays(m_chineseDays, year);
        const auto second = HolidaySources::readHolidayCalendar(m_holidayCalendar.value(year), year);
        if (!first || !second) {
            qCInfo(lcHolidays) << year << "is not in both public sources yet";
            continue;
        }
        QString why;
        // combine also gets the table in use, and on refusal leaves its reason in why.
        const std::optional<HolidayTable> arrangement = HolidaySources::combine(*first, *second, year, holidayTable(),
                                                                                &why);
        if (!arrangement) {
            qCInfo(lcHolidays) << "refused the public arrangement of" << year << ":" << why;
            continue;
        }
        // The table in use may have gained the year meanwhile (the maker's site): it stays.
        if (holidayTable().covers(year) || !addHolidayYears(*arrangement, HolidayOrigin::PublicSources))
            continue;
        cache.years.merge(*arrangement);
        added = true;
    }
    if (added) {
        // A failed write only costs the offline copy; the years are used in this run all the same.
        saveCache(cache.years, cache.asked.isValid() ? cache.asked : m_clock());
        emit yearsAdded();
    }
    emit checkFinished();
}

bool PublicHolidayUpdate::saveCache(const HolidayTable &years, const QDateTime &asked)
{
    QByteArray text = "# Holiday arrangements agreed by chinese-days and holiday-calendar (MIT licence).\n";
    // Header line, then the asked line readCache looks for within the first 256 bytes, then the
    // table.
    text += AskedPrefix + asked.toUTC().toString(Qt::ISODate).toLatin1() + '\n';
    text += years.toTsv();
    return DataFile::writeAtomically(cachePath(), text);
}
