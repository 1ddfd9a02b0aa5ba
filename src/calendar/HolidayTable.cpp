/*
 * Holds holiday arrangements as a vector of compact entries (Julian day, days to the festival
 * date, a one-byte index into a name list, a make-up flag), parsed from four tab-separated
 * columns. The resource file is read twice: once into a copy that never changes, once into the
 * table in use. addHolidayYears merges whole years into the table in use and records where each
 * came from, and resetHolidayTable restores it. For years that table lacks, statutoryDayOff
 * estimates days off from fixed rules and the lunar calendar, and holidayOf and isWorkday combine
 * both. Every change to the entries must end in sortByDay, because lookups binary-search and
 * years() is rebuilt there.
 */
#include "HolidayTable.h"

#include "LunarCalendar.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace {

// A day lying more than 31 days from its festival date, either way, rejects the whole text.
constexpr int kMaxFestivalDistance = 31;
// Counted per festival year, days off and make-up days together.
constexpr int kMaxDaysPerYear = 100;
constexpr qsizetype kMaxNameLength = 16;
// Within the grid's range and the lunar tables', with room for a few years of announcements.
constexpr int kFirstYear = 1949;
constexpr int kLastYear = 2100;

// "yyyy-MM-dd" read by hand: QDate::fromString parses its format anew on every call, which made
// reading the table cost milliseconds.
QDate readDate(QStringView text)
{
    // Exactly "dddd-dd-dd"; "2024-1-01" fails on its length.
    if (text.size() != 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return {};
    auto number = [&text](qsizetype from, qsizetype length) {
        int value = 0;
        for (qsizetype i = from; i < from + length; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            // At most four digits, so the value stays under 10000.
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    // An impossible day such as "2024-02-30" gives an invalid QDate, which the caller rejects.
    return QDate(year, month, day);
}

bool isPlainName(const QString &name)
{
    // trimmed() != name turns away leading or trailing spaces.
    if (name.isEmpty() || name.size() > kMaxNameLength || name.trimmed() != name)
        return false;
    // Surrogates are rejected, so a name holds only characters of the Basic Multilingual Plane.
    return std::none_of(name.begin(), name.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.isSurrogate() || c.category() == QChar::Other_NotAssigned;
    });
}

// Every holiday name of the shipped table and of the statutory days off: the names shown translated.
// The table's own texts (and names from the network) stay as they are.
const char *const kKnownNames[] = {
    QT_TRANSLATE_NOOP("HolidayTable", "元旦节"),   QT_TRANSLATE_NOOP("HolidayTable", "元旦"),
    QT_TRANSLATE_NOOP("HolidayTable", "春节"),     QT_TRANSLATE_NOOP("HolidayTable", "清明节"),
    QT_TRANSLATE_NOOP("HolidayTable", "劳动节"),   QT_TRANSLATE_NOOP("HolidayTable", "端午节"),
    QT_TRANSLATE_NOOP("HolidayTable", "中秋节"),   QT_TRANSLATE_NOOP("HolidayTable", "国庆节"),
    QT_TRANSLATE_NOOP("HolidayTable", "国庆中秋"), QT_TRANSLATE_NOOP("HolidayTable", "抗战胜利日"),
};

// parse writes the table only on success, so a missing or bad resource yields an empty table.
HolidayTable builtInTable()
{
    HolidayTable table;
    QFile file(u":/calendar/cn_holidays.tsv"_s);
    if (file.open(QIODevice::ReadOnly))
        HolidayTable::parse(file.readAll(), &table);
    return table;
}

HolidayTable &tableInUse()
{
    // Changed by merges and resets; shippedHolidayTable keeps its own copy.
    static HolidayTable table = builtInTable();
    return table;
}

QHash<int, HolidayOrigin> &addedOrigins()
{
    // Holds only added years; holidayYearOrigin treats any other covered year as shipped.
    static QHash<int, HolidayOrigin> origins;
    return origins;
}

} // namespace

bool HolidayTable::parse(const QByteArray &text, HolidayTable *table)
{
    if (text.size() > kMaxBytes)
        return false;
    // Any invalid UTF-8 sequence rejects the whole text.
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(text);
    if (decoder.hasError())
        return false;

    HolidayTable result;
    QHash<QString, int> nameIndex;
    QHash<int, int> daysPerYear, daysOffPerYear;
    // CRLF endings, a byte-order mark at a line's start, blank lines and # comment lines are all
    // accepted.
    for (QStringView line : QStringView(decoded).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u'\uFEFF'))
            line = line.mid(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QList<QStringView> fields = line.split(u'\t');
        // One malformed line rejects everything, and *table is left untouched.
        if (fields.size() != 4)
            return false;
        const QDate date = readDate(fields.at(0));
        const QDate festival = readDate(fields.at(3));
        const QString name = fields.at(1).toString();
        if (!date.isValid() || !festival.isValid() || !isPlainName(name)
            || (fields.at(2) != u"0" && fields.at(2) != u"1"))
            return false;
        // A day belongs to its festival's year: 2024-12-29 with festival 2025-01-01 counts for
        // 2025.
        const int year = festival.year();
        if (year < kFirstYear || year > kLastYear || qAbs(date.daysTo(festival)) > kMaxFestivalDistance)
            return false;
        // Checking the size before appending lets indices 0 to 255 in, the most a quint8 holds.
        if (!nameIndex.contains(name)) {
            // The index is one byte.
            if (result.m_names.size() > 255)
                return false;
            nameIndex.insert(name, int(result.m_names.size()));
            result.m_names.append(name);
        }
        const bool makeUp = fields.at(2) == u"1";
        // Stored as days from the day to its festival; day() adds them back.
        result.m_entries.push_back(
            {qint32(date.toJulianDay()), qint16(date.daysTo(festival)), quint8(nameIndex.value(name)), makeUp});
        if (++daysPerYear[year] > kMaxDaysPerYear)
            return false;
        if (!makeUp)
            ++daysOffPerYear[year];
    }
    if (result.m_entries.empty())
        return false;
    // A year listing only make-up workdays is rejected.
    for (auto it = daysPerYear.cbegin(); it != daysPerYear.cend(); ++it) {
        if (daysOffPerYear.value(it.key()) == 0)
            return false;
    }
    // Rejects a day listed twice.
    if (!result.sortByDay())
        return false;
    *table = std::move(result);
    return true;
}

// Writes the four columns parse reads, in day order, with names untranslated.
QByteArray HolidayTable::toTsv() const
{
    QString text;
    for (const Entry &entry : m_entries) {
        const QDate date = QDate::fromJulianDay(entry.julianDay);
        text += date.toString(u"yyyy-MM-dd"_s) + u'\t' + m_names.at(entry.name) + u'\t' + (entry.makeUp ? u'1' : u'0')
            + u'\t' + date.addDays(entry.festivalOffset).toString(u"yyyy-MM-dd"_s) + u'\n';
    }
    return text.toUtf8();
}

// Each year newer covers replaces this table's days of that year whole; other years are kept.
// entry is a copy, so its name index can be remapped into the combined list. On failure *this is
// unchanged.
bool HolidayTable::merge(const HolidayTable &newer)
{
    HolidayTable result;
    result.m_names = m_names;
    for (const Entry &entry : m_entries) {
        if (!newer.covers(entry.year()))
            result.m_entries.push_back(entry);
    }
    for (Entry entry : newer.m_entries) {
        const QString &name = newer.m_names.at(entry.name);
        qsizetype index = result.m_names.indexOf(name);
        if (index < 0) {
            if (result.m_names.size() > 255)
                return false;
            index = result.m_names.size();
            result.m_names.append(name);
        }
        entry.name = quint8(index);
        result.m_entries.push_back(entry);
    }
    // A kept year and a new one may not both claim a day (a December day of next year's New Year).
    if (!result.sortByDay())
        return false;
    *this = std::move(result);
    return true;
}

// Needs the ascending order sortByDay leaves; an invalid or unlisted date gives a default Day.
HolidayTable::Day HolidayTable::day(const QDate &date) const
{
    if (!date.isValid())
        return {};
    const qint64 julianDay = date.toJulianDay();
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), julianDay,
                                     [](const Entry &entry, qint64 day) { return entry.julianDay < day; });
    if (it == m_entries.end() || it->julianDay != julianDay)
        return {};
    return {it->makeUp ? MakeUpWorkday : DayOff, m_names.at(it->name), date.addDays(it->festivalOffset)};
}

HolidayTable HolidayTable::onlyYears(const QList<int> &years) const
{
    HolidayTable result;
    // The full name list is kept so the copied entries' indices stay valid.
    result.m_names = m_names;
    for (const Entry &entry : m_entries) {
        if (years.contains(entry.year()))
            result.m_entries.push_back(entry);
    }
    result.sortByDay();
    return result;
}

// A linear scan, giving the year's days in ascending date order.
QList<QPair<QDate, HolidayTable::Day>> HolidayTable::daysOfYear(int year) const
{
    QList<QPair<QDate, Day>> days;
    for (const Entry &entry : m_entries) {
        if (entry.year() != year)
            continue;
        const QDate date = QDate::fromJulianDay(entry.julianDay);
        days.append(
            {date,
             Day{entry.makeUp ? MakeUpWorkday : DayOff, m_names.at(entry.name), date.addDays(entry.festivalOffset)}});
    }
    return days;
}

bool HolidayTable::sortByDay()
{
    std::sort(m_entries.begin(), m_entries.end(),
              [](const Entry &a, const Entry &b) { return a.julianDay < b.julianDay; });
    // After sorting, a day listed twice sits next to its twin, so one pass finds it.
    const auto twice = std::adjacent_find(m_entries.begin(), m_entries.end(),
                                          [](const Entry &a, const Entry &b) { return a.julianDay == b.julianDay; });
    if (twice != m_entries.end())
        return false;
    m_years.clear();
    for (const Entry &entry : m_entries)
        m_years.append(entry.year());
    std::sort(m_years.begin(), m_years.end());
    m_years.erase(std::unique(m_years.begin(), m_years.end()), m_years.end());
    return true;
}

const HolidayTable &holidayTable()
{
    return tableInUse();
}

const HolidayTable &shippedHolidayTable()
{
    // Never merged into, so the shipped years stay the reference for plausibility and origins.
    static const HolidayTable table = builtInTable();
    return table;
}

bool addHolidayYears(const HolidayTable &newer, HolidayOrigin origin)
{
    // A failed merge leaves both the table and the recorded origins unchanged.
    if (!tableInUse().merge(newer))
        return false;
    for (int year : newer.years())
        addedOrigins().insert(year, origin);
    return true;
}

HolidayOrigin holidayYearOrigin(int year)
{
    // Not covered gives None; covered without an added record gives Shipped.
    if (!tableInUse().covers(year))
        return HolidayOrigin::None;
    return addedOrigins().value(year, HolidayOrigin::Shipped);
}

void resetHolidayTable()
{
    tableInUse() = builtInTable();
    addedOrigins().clear();
}

HolidayTable::Day statutoryDayOff(const QDate &date)
{
    // Estimates only from kStatutoryRulesSince to 2050, and only for years the table in use does
    // not list.
    if (!date.isValid() || date.year() < kStatutoryRulesSince || date.year() > 2050 || tableInUse().covers(date.year()))
        return {};
    const auto dayOff = [](const char *name, const QDate &first) {
        return HolidayTable::Day{HolidayTable::DayOff, QString::fromUtf8(name), first};
    };
    const int y = date.year(), m = date.month(), d = date.day();
    // Fixed dates: 1 January, 1 to 2 May, 1 to 3 October.
    if (m == 1 && d == 1)
        return dayOff(QT_TRANSLATE_NOOP("HolidayTable", "元旦"), date);
    if (m == 5 && d <= 2)
        return dayOff(QT_TRANSLATE_NOOP("HolidayTable", "劳动节"), QDate(y, 5, 1));
    if (m == 10 && d <= 3)
        return dayOff(QT_TRANSLATE_NOOP("HolidayTable", "国庆节"), QDate(y, 10, 1));
    std::uint16_t lunarYear = 0, lunarMonth = 0, lunarDay = 0;
    bool leap = false;
    // toLunarDate returns the day's solar term index; 7 is 清明.
    const std::uint16_t term = toLunarDate(std::uint16_t(y), std::uint16_t(m), std::uint16_t(d), lunarYear, lunarMonth,
                                           lunarDay, &leap);
    if (term == 7)
        return dayOff(QT_TRANSLATE_NOOP("HolidayTable", "清明节"), date);
    // Checked after 清明, since a term day may fall in a leap month; the lunar festivals are never
    // in one.
    if (leap)
        return {};
    // 除夕 is the last day of the twelfth month, whether it has 29 days or 30.
    const QDate tomorrow = date.addDays(1);
    std::uint16_t nextYear = 0, nextMonth = 0, nextDay = 0;
    toLunarDate(std::uint16_t(tomorrow.year()), std::uint16_t(tomorrow.month()), std::uint16_t(tomorrow.day()),
                nextYear, nextMonth, nextDay);
    if (lunarMonth == 12 && nextMonth == 1 && nextDay == 1)
        return dayOff(QT_TRANSLATE_NOOP("HolidayTable", "春节"), tomorrow);
    // The first three days of the first month.
    if (lunarMonth == 1 && lunarDay <= 3)
        return dayOff(QT_TRANSLATE_NOOP("HolidayTable", "春节"), date.addDays(-lunarDay));
    if (lunarMonth == 5 && lunarDay == 5)
        return dayOff(QT_TRANSLATE_NOOP("HolidayTable", "端午节"), date);
    if (lunarMonth == 8 && lunarDay == 15)
        return dayOff(QT_TRANSLATE_NOOP("HolidayTable", "中秋节"), date);
    return {};
}

HolidayTable::Day holidayOf(const QDate &date, bool *estimated)
{
    const HolidayTable::Day listed = tableInUse().day(date);
    // A listed day always wins; the rules are tried only for unlisted days, and *estimated tells
    // the caller the answer is a rule-based guess.
    const HolidayTable::Day estimate = listed.kind == HolidayTable::Ordinary ? statutoryDayOff(date)
                                                                             : HolidayTable::Day{};
    if (estimated)
        *estimated = estimate.kind != HolidayTable::Ordinary;
    return estimate.kind != HolidayTable::Ordinary ? estimate : listed;
}

QString holidayDisplayName(const QString &name)
{
    static const QSet<QString> known = [] {
        QSet<QString> names;
        for (const char *name : kKnownNames)
            names.insert(QString::fromUtf8(name));
        return names;
    }();
    // The "HolidayTable" context matches the one the names were marked with; any other name is
    // returned as it is.
    return known.contains(name) ? QCoreApplication::translate("HolidayTable", name.toUtf8().constData()) : name;
}

bool isWorkday(const QDate &date)
{
    switch (holidayOf(date).kind) {
    case HolidayTable::DayOff:
        return false;
    case HolidayTable::MakeUpWorkday:
        return true;
    case HolidayTable::Ordinary:
        break;
    }
    // With no listing or estimate, Monday to Friday (dayOfWeek 1 to 5) are workdays; an invalid
    // date is not.
    return date.isValid() && date.dayOfWeek() <= 5;
}
