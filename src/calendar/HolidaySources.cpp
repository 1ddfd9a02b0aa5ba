#include "HolidaySources.h"

#include "LunarCalendar.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>

using namespace Qt::StringLiterals;

namespace HolidaySources {

namespace {

// A year file is a few KiB; a whole year has at most about 40 listed days.
constexpr qsizetype kMaxBodyBytes = 256 * 1024;
constexpr int kMaxListedDays = 100;
constexpr qsizetype kMaxNameLength = 64;
// A year's arrangement runs from the December days its New Year holiday may start on to the
// December days the next one may start on.
constexpr int kFirstDecemberDay = 20;

struct Festival
{
    const char16_t *keyword; // what the sources' names contain
    const char16_t *name; // the name in our table
};
// 中秋 before 国庆: a merged holiday names both, and each day goes to the nearer date.
constexpr std::array<Festival, 7> Festivals{{{u"元旦", u"元旦节"},
                                             {u"春节", u"春节"},
                                             {u"清明", u"清明节"},
                                             {u"劳动", u"劳动节"},
                                             {u"端午", u"端午节"},
                                             {u"中秋", u"中秋节"},
                                             {u"国庆", u"国庆节"}}};

QDate readDate(const QString &text)
{
    return text.size() == 10 ? QDate::fromString(text, Qt::ISODate) : QDate();
}

QDate windowStart(int year)
{
    return QDate(year - 1, 12, kFirstDecemberDay);
}

QDate windowEnd(int year)
{
    return QDate(year, 12, kFirstDecemberDay - 1);
}

// Adds one listed day of the year's window (a day after it is the next year's and left out);
// false for an invalid date, a day listed both ways or too many days.
bool add(Listing &listing, const QDate &date, bool workday, const QString &name, int year)
{
    if (!date.isValid() || name.size() > kMaxNameLength)
        return false;
    if (date < windowStart(year) || date > windowEnd(year))
        return true;
    const auto found = listing.constFind(date);
    if (found != listing.constEnd())
        return found->workday == workday;
    listing.insert(date, {workday, name});
    return listing.size() <= kMaxListedDays;
}

// Only a listing with a day of the year itself is an answer; the December before alone is not.
std::optional<Listing> answer(Listing listing, int year)
{
    for (auto it = listing.cbegin(); it != listing.cend(); ++it) {
        if (it.key().year() == year)
            return listing;
    }
    return std::nullopt;
}

std::optional<QJsonObject> object(const QByteArray &body)
{
    if (body.size() > kMaxBodyBytes)
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

bool effectiveWorkday(const Listing &listing, const QDate &date)
{
    const auto found = listing.constFind(date);
    return found != listing.constEnd() ? found->workday : date.dayOfWeek() <= 5;
}

// The holiday a source's name stands for, the nearest to date of those it mentions.
QString festivalOf(const QString &sourceName, const QDate &date, int year)
{
    QString best;
    qint64 bestDistance = 0;
    for (const Festival &festival : Festivals) {
        if (!sourceName.contains(QStringView(festival.keyword)))
            continue;
        const QString name = QString::fromUtf16(festival.name);
        const qint64 distance = qAbs(date.daysTo(festivalDate(name, year)));
        if (best.isEmpty() || distance < bestDistance) {
            best = name;
            bestDistance = distance;
        }
    }
    return best;
}

QDate lunarDateIn(int year, int month, int day)
{
    for (QDate date(year, 1, 1); date.year() == year; date = date.addDays(1)) {
        std::uint16_t lunarYear = 0, lunarMonth = 0, lunarDay = 0;
        toLunarDate(std::uint16_t(date.year()), std::uint16_t(date.month()), std::uint16_t(date.day()), lunarYear,
                    lunarMonth, lunarDay);
        // The first match is the ordinary month; a leap month follows it.
        if (lunarMonth == month && lunarDay == day)
            return date;
    }
    return {};
}

// What the shipped years allow.
struct Bounds
{
    int minWeekdaysOff = 0, maxWeekdaysOff = 0;
    int minMakeUps = 0, maxMakeUps = 0;
    // Days from the festival, per holiday name: days off and make-up days apart.
    QHash<QString, QPair<int, int>> offSpan, makeUpSpan;
};

void widen(QHash<QString, QPair<int, int>> &spans, const QString &name, int offset)
{
    auto it = spans.find(name);
    if (it == spans.end())
        spans.insert(name, {offset, offset});
    else
        *it = {qMin(it->first, offset), qMax(it->second, offset)};
}

// What a day's distance is measured from: its holiday's own date where the lunar library knows it
// (the shipped table records 除夕 for 春节 in some years, 初一 in others), else the recorded one
// (国庆中秋, 抗战胜利日).
QDate anchor(const HolidayTable::Day &day, int year)
{
    const QDate date = festivalDate(day.name, year);
    return date.isValid() ? date : day.festival;
}

QPair<int, int> counts(const QList<QPair<QDate, HolidayTable::Day>> &days)
{
    int weekdaysOff = 0, makeUps = 0;
    for (const auto &[date, day] : days) {
        if (day.kind == HolidayTable::DayOff && date.dayOfWeek() <= 5)
            ++weekdaysOff;
        else if (day.kind == HolidayTable::MakeUpWorkday)
            ++makeUps;
    }
    return {weekdaysOff, makeUps};
}

const Bounds &shippedBounds()
{
    static const Bounds bounds = [] {
        Bounds b;
        const HolidayTable &shipped = shippedHolidayTable();
        bool first = true;
        for (int year : shipped.years()) {
            const QList<QPair<QDate, HolidayTable::Day>> days = shipped.daysOfYear(year);
            const auto [weekdaysOff, makeUps] = counts(days);
            b.minWeekdaysOff = first ? weekdaysOff : qMin(b.minWeekdaysOff, weekdaysOff);
            b.maxWeekdaysOff = first ? weekdaysOff : qMax(b.maxWeekdaysOff, weekdaysOff);
            b.minMakeUps = first ? makeUps : qMin(b.minMakeUps, makeUps);
            b.maxMakeUps = first ? makeUps : qMax(b.maxMakeUps, makeUps);
            first = false;
            for (const auto &[date, day] : days)
                widen(day.kind == HolidayTable::DayOff ? b.offSpan : b.makeUpSpan, day.name,
                      int(anchor(day, year).daysTo(date)));
        }
        return b;
    }();
    return bounds;
}

} // namespace

std::optional<Listing> readChineseDays(const QByteArray &body, int year)
{
    // The file lists every year; only the year's window is kept.
    const std::optional<QJsonObject> root = object(body);
    if (!root)
        return std::nullopt;
    Listing listing;
    for (const auto &[member, workday] : {std::pair{u"holidays"_s, false}, std::pair{u"workdays"_s, true}}) {
        const QJsonValue map = root->value(member);
        if (!map.isObject())
            return std::nullopt;
        const QJsonObject days = map.toObject();
        for (auto it = days.constBegin(); it != days.constEnd(); ++it) {
            // "Spring Festival,春节,4": the Chinese name is the second field.
            const QStringList fields = it.value().toString().split(u',');
            if (fields.size() < 2 || !add(listing, readDate(it.key()), workday, fields.at(1), year))
                return std::nullopt;
        }
    }
    return answer(listing, year);
}

std::optional<Listing> readHolidayCalendar(const QByteArray &body, int year)
{
    const std::optional<QJsonObject> root = object(body);
    if (!root || root->value(u"year"_s).toInt(-1) != year || !root->value(u"dates"_s).isArray())
        return std::nullopt;
    Listing listing;
    const QJsonArray dates = root->value(u"dates"_s).toArray();
    for (const QJsonValue &value : dates) {
        const QJsonObject day = value.toObject();
        const QString type = day.value(u"type"_s).toString();
        const QDate date = readDate(day.value(u"date"_s).toString());
        // A year's file holds the December days of its own New Year, nothing of another year.
        if ((type != u"public_holiday"_s && type != u"transfer_workday"_s) || date < windowStart(year)
            || date > QDate(year, 12, 31))
            return std::nullopt;
        if (!add(listing, date, type == u"transfer_workday"_s, day.value(u"name_cn"_s).toString(), year))
            return std::nullopt;
    }
    return answer(listing, year);
}

QDate festivalDate(const QString &name, int year)
{
    if (name == u"元旦节"_s)
        return QDate(year, 1, 1);
    if (name == u"劳动节"_s)
        return QDate(year, 5, 1);
    if (name == u"国庆节"_s)
        return QDate(year, 10, 1);
    if (name == u"春节"_s)
        return lunarDateIn(year, 1, 1);
    if (name == u"端午节"_s)
        return lunarDateIn(year, 5, 5);
    if (name == u"中秋节"_s)
        return lunarDateIn(year, 8, 15);
    if (name == u"清明节"_s) {
        for (QDate date(year, 4, 1); date.month() == 4 && date.day() <= 10; date = date.addDays(1)) {
            // 清明 is the seventh term.
            if (solarTermIndex(std::uint16_t(year), 4, std::uint16_t(date.day())) == 7)
                return date;
        }
    }
    return {};
}

std::optional<HolidayTable> combine(const Listing &first, const Listing &second, int year, const HolidayTable &inUse,
                                    QString *why)
{
    QMap<QDate, bool> days; // the days to list: worked (班) or off (休)
    const auto consider = [&](const QDate &date) {
        const bool workday = effectiveWorkday(first, date);
        if (workday != effectiveWorkday(second, date)) {
            *why = date.toString(Qt::ISODate) + u": the sources disagree"_s;
            return false;
        }
        const bool listedOff = (first.contains(date) && !first[date].workday)
            || (second.contains(date) && !second[date].workday);
        if (workday != (date.dayOfWeek() <= 5) || (!workday && listedOff))
            days.insert(date, workday);
        return true;
    };
    for (QDate date = windowStart(year); date <= windowEnd(year); date = date.addDays(1)) {
        if (!consider(date))
            return std::nullopt;
    }

    QByteArray tsv;
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        const QDate date = it.key();
        const HolidayTable::Day known = inUse.day(date);
        if (known.kind != HolidayTable::Ordinary) {
            // A December day of the year before, already in an earlier year's arrangement.
            if ((known.kind == HolidayTable::MakeUpWorkday) != it.value()) {
                *why = date.toString(Qt::ISODate) + u": contradicts a known year"_s;
                return std::nullopt;
            }
            continue;
        }
        if (date.year() != year && date.dayOfWeek() > 5 && !it.value())
            continue; // a weekend before the year needs no mark of ours
        const ListedDay listed = first.contains(date) ? first[date] : second.value(date);
        const QString name = festivalOf(listed.name, date, year);
        if (name.isEmpty()) {
            *why = date.toString(Qt::ISODate) + u": not one of the seven holidays"_s;
            return std::nullopt;
        }
        tsv += date.toString(Qt::ISODate).toUtf8() + '\t' + name.toUtf8() + '\t' + (it.value() ? '1' : '0') + '\t'
            + festivalDate(name, year).toString(Qt::ISODate).toUtf8() + '\n';
    }
    HolidayTable table;
    if (!HolidayTable::parse(tsv, &table) || table.years() != QList<int>{year}) {
        *why = u"no arrangement of the year"_s;
        return std::nullopt;
    }
    if (!isPlausible(table, year, why))
        return std::nullopt;
    return table;
}

bool isPlausible(const HolidayTable &table, int year, QString *why)
{
    const Bounds &bounds = shippedBounds();
    const QList<QPair<QDate, HolidayTable::Day>> days = table.daysOfYear(year);
    const auto [weekdaysOff, makeUps] = counts(days);
    if (weekdaysOff < bounds.minWeekdaysOff || weekdaysOff > bounds.maxWeekdaysOff) {
        *why = u"%1 weekday days off"_s.arg(weekdaysOff);
        return false;
    }
    if (makeUps < bounds.minMakeUps || makeUps > bounds.maxMakeUps) {
        *why = u"%1 make-up days"_s.arg(makeUps);
        return false;
    }
    for (const auto &[date, day] : days) {
        const auto &spans = day.kind == HolidayTable::DayOff ? bounds.offSpan : bounds.makeUpSpan;
        const QPair<int, int> span = spans.value(day.name, {1, 0});
        const int offset = int(anchor(day, year).daysTo(date));
        if (offset < span.first || offset > span.second) {
            *why = date.toString(Qt::ISODate) + u": outside the span of "_s + day.name;
            return false;
        }
    }
    for (const Festival &festival : Festivals) {
        const QDate date = festivalDate(QString::fromUtf16(festival.name), year);
        bool found = false;
        for (int offset = -2; offset <= 2 && !found; ++offset)
            found = table.day(date.addDays(offset)).kind == HolidayTable::DayOff;
        if (!found) {
            *why = QString::fromUtf16(festival.name) + u" has no day off"_s;
            return false;
        }
    }
    return true;
}

HolidayTable acceptableYears(const HolidayTable &table)
{
    QList<int> kept;
    for (int year : table.years()) {
        QString why;
        if (!shippedHolidayTable().covers(year) && isPlausible(table, year, &why))
            kept.append(year);
    }
    return table.onlyYears(kept);
}

} // namespace HolidaySources
