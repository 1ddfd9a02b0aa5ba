// Years of the holiday table from the two public data sets: asked for this year and the next when
// the table lacks them (at most once a day, every six hours in December), accepted when both agree
// (HolidaySources), kept in the data folder for offline starts. Shipped years are never replaced.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <functional>

class HolidayTable;

class PublicHolidayUpdate : public QObject
{
    Q_OBJECT

public:
    explicit PublicHolidayUpdate(QObject *parent = nullptr);

    // "cn_holidays_public.tsv" in the data folder: the accepted years and when they were last asked for.
    static QString cachePath();
    // Adds the cached years the table lacks, each checked as a reply would be.
    static void loadCache();
    // Whether a check last made at lastAsked may ask again at now.
    static bool isDue(const QDateTime &lastAsked, const QDateTime &now);

    // Checks now and then every hour.
    void start();
    // Asks for the missing years when due; nothing while a check runs.
    void checkNow();
    // Tests: the clock the schedule and the years go by.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

signals:
    // One or more years were added to the table in use.
    void yearsAdded();
    // A check ended, with or without new years.
    void checkFinished();

private:
    // GETs the first of mirrors that answers with a body accepted; done gets it (empty when none).
    void fetch(QList<QUrl> mirrors, std::function<bool(const QByteArray &)> accept,
               std::function<void(const QByteArray &)> done);
    void fetchHolidayCalendar(int index);
    void finish();
    static bool saveCache(const HolidayTable &years, const QDateTime &asked);

    std::function<QDateTime()> m_clock;
    QTimer m_timer;
    bool m_running = false;
    QList<int> m_years;
    QByteArray m_chineseDays;
    QHash<int, QByteArray> m_holidayCalendar;
};
