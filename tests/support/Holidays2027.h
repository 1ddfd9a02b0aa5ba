// A made-up but plausible 2027 arrangement (18 weekday days off, 6 make-up days), in our table's
// format and as the two public data sets would publish it.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

// One day of the fixture. The three encoders below turn each entry into our table's TSV format and
// into the two public data sets' JSON formats.
struct ListedDay2027
{
    // An ISO date, "yyyy-MM-dd".
    const char *date;
    const char *name; // our name
    // True for a weekend day worked in exchange; false for a day off.
    bool makeUp;
    // The ISO date of the festival this day belongs to.
    const char *festival;
    const char *sourceName; // the data sets' Chinese name
};

inline const QList<ListedDay2027> &holidays2027()
{
    // A function-local static, built on first call and kept for the process, so the returned
    // reference stays valid.
    static const QList<ListedDay2027> days = {
        {"2027-01-01", "元旦节", false, "2027-01-01", "元旦"},
        {"2027-01-02", "元旦节", false, "2027-01-01", "元旦"},
        {"2027-01-03", "元旦节", false, "2027-01-01", "元旦"},
        {"2027-01-31", "春节", true, "2027-02-06", "春节"},
        {"2027-02-05", "春节", false, "2027-02-06", "春节"},
        {"2027-02-06", "春节", false, "2027-02-06", "春节"},
        {"2027-02-07", "春节", false, "2027-02-06", "春节"},
        {"2027-02-08", "春节", false, "2027-02-06", "春节"},
        {"2027-02-09", "春节", false, "2027-02-06", "春节"},
        {"2027-02-10", "春节", false, "2027-02-06", "春节"},
        {"2027-02-11", "春节", false, "2027-02-06", "春节"},
        {"2027-02-12", "春节", false, "2027-02-06", "春节"},
        {"2027-02-13", "春节", true, "2027-02-06", "春节"},
        {"2027-04-03", "清明节", false, "2027-04-05", "清明"},
        {"2027-04-04", "清明节", false, "2027-04-05", "清明"},
        {"2027-04-05", "清明节", false, "2027-04-05", "清明"},
        {"2027-04-25", "劳动节", true, "2027-05-01", "劳动节"},
        {"2027-05-01", "劳动节", false, "2027-05-01", "劳动节"},
        {"2027-05-02", "劳动节", false, "2027-05-01", "劳动节"},
        {"2027-05-03", "劳动节", false, "2027-05-01", "劳动节"},
        {"2027-05-04", "劳动节", false, "2027-05-01", "劳动节"},
        {"2027-05-05", "劳动节", false, "2027-05-01", "劳动节"},
        {"2027-05-08", "劳动节", true, "2027-05-01", "劳动节"},
        {"2027-06-09", "端午节", false, "2027-06-09", "端午"},
        {"2027-09-15", "中秋节", false, "2027-09-15", "中秋"},
        {"2027-09-26", "国庆节", true, "2027-10-01", "国庆节"},
        {"2027-10-01", "国庆节", false, "2027-10-01", "国庆节"},
        {"2027-10-02", "国庆节", false, "2027-10-01", "国庆节"},
        {"2027-10-03", "国庆节", false, "2027-10-01", "国庆节"},
        {"2027-10-04", "国庆节", false, "2027-10-01", "国庆节"},
        {"2027-10-05", "国庆节", false, "2027-10-01", "国庆节"},
        {"2027-10-06", "国庆节", false, "2027-10-01", "国庆节"},
        {"2027-10-07", "国庆节", false, "2027-10-01", "国庆节"},
        {"2027-10-09", "国庆节", true, "2027-10-01", "国庆节"},
    };
    return days;
}

// Our table's format.
inline QByteArray holidays2027Tsv()
{
    QByteArray tsv;
    for (const ListedDay2027 &day : holidays2027())
        tsv += QByteArray(day.date) + '\t' + day.name + '\t' + (day.makeUp ? '1' : '0') + '\t' + day.festival + '\n';
    return tsv;
}

// chinese-days' dist/chinese-days.json (with a day of 2026 beside, as the real file has); skip
// leaves one date out.
inline QByteArray chineseDays2027(const QString &skip = QString())
{
    // Starts the holidays object with one 2026 entry, so parsers must ignore other years.
    QJsonObject holidays{{QStringLiteral("2026-10-01"), QStringLiteral("National Day,国庆节,3")}};
    QJsonObject workdays;
    for (const ListedDay2027 &day : holidays2027()) {
        // The skip argument names one date to leave out of the output.
        if (skip == QLatin1String(day.date))
            continue;
        // A make-up day goes under "workdays" and a day off under "holidays", both with the value
        // "Holiday,<source name>,1".
        const QString value = QStringLiteral("Holiday,") + QString::fromUtf8(day.sourceName) + QStringLiteral(",1");
        (day.makeUp ? workdays : holidays).insert(QLatin1String(day.date), value);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("holidays"), holidays},
                                     {QStringLiteral("workdays"), workdays},
                                     {QStringLiteral("inLieuDays"), QJsonObject()}})
        .toJson(QJsonDocument::Compact);
}

// holiday-calendar's data/CN/2027.json, which leaves weekend days inside a holiday out.
inline QByteArray holidayCalendar2027(int year = 2027, const QString &skip = QString())
{
    QJsonArray dates;
    for (const ListedDay2027 &day : holidays2027()) {
        const QDate date = QDate::fromString(QLatin1String(day.date), Qt::ISODate);
        // Drops weekend days off but keeps each 1st of the month and every make-up day. In 2027, 2
        // January (a Saturday) is dropped, 1 May (also a Saturday) stays, and 31 January (a Sunday
        // make-up day) stays.
        if (skip == QLatin1String(day.date) || (!day.makeUp && date.dayOfWeek() > 5 && date.day() != 1))
            continue;
        // A make-up day's name gets a fixed suffix after the source name.
        const QString name = QString::fromUtf8(day.sourceName) + (day.makeUp ? QStringLiteral("补班") : QString());
        dates.append(QJsonObject{{QStringLiteral("date"), QLatin1String(day.date)},
                                 {QStringLiteral("name_cn"), name},
                                 {QStringLiteral("type"),
                                  day.makeUp ? QStringLiteral("transfer_workday") : QStringLiteral("public_holiday")}});
    }
    // The year field takes the argument, so a test can serve a file whose year disagrees with its
    // dates.
    return QJsonDocument(QJsonObject{{QStringLiteral("year"), year},
                                     {QStringLiteral("region"), QStringLiteral("CN")},
                                     {QStringLiteral("dates"), dates}})
        .toJson(QJsonDocument::Compact);
}
