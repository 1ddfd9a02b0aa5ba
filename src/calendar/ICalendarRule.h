// A repeat only a calendar file's rule can say (every other Wednesday, the month's last day, a
// meeting with a moved and a cancelled occurrence): the event's RRULE, RDATE, EXDATE and moved
// occurrences, kept as iCalendar text and expanded by libical's recurrence iterator when its next
// occurrence is asked for, never cut after a number of occurrences or a year.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>

#include <memory>

class ICalendarRule
{
    Q_DECLARE_TR_FUNCTIONS(ICalendarRule)

public:
    // Iterator steps one question may take: an hourly rule since 1900 needs 1.1 million, a daily
    // one since 1800 under 160,000. A rule beyond it has no next occurrence.
    static constexpr int kMaxSteps = 400'000;
    // Moved occurrences, RDATEs and EXDATEs one rule may carry.
    static constexpr int kMaxDates = 5000;

    // text: a VCALENDAR holding the event (DTSTART, RRULE, RDATE, EXDATE), its moved occurrences
    // (VEVENTs with RECURRENCE-ID) and the VTIMEZONEs they name; offsetSecs: from an occurrence's
    // start to its reminder. Null when the text is no such calendar or the build has no libical.
    static std::shared_ptr<const ICalendarRule> fromText(const QByteArray &text, qint64 offsetSecs);
    // The same for a text read before (schedules.dat): read only when first asked, so that a start
    // with many rules stays quick; one that does not read never falls due.
    static std::shared_ptr<const ICalendarRule> fromStored(const QByteArray &text, qint64 offsetSecs);
    ~ICalendarRule();

    const QByteArray &text() const { return m_text; }
    qint64 offset() const { return m_offset; }

    // The reminders (occurrence start plus offset, local time) in [from, to], ascending, at most limit.
    QList<QDateTime> reminders(const QDateTime &from, const QDateTime &to, int limit = 1000) const;
    // The first reminder strictly after now; invalid when the rule has ended.
    QDateTime nextAfter(const QDateTime &now) const;
    // Whether a reminder falls on date (the calendar grid's marks).
    bool remindsOn(const QDate &date) const;
    // The rule in words: "每两周的周三", "每月最后一天", "每年2月29日"; a generic text for a rule
    // these words do not cover.
    QString describe() const;

    struct Parsed;

private:
    ICalendarRule() = default;
    static std::unique_ptr<Parsed> parse(const QByteArray &text);
    static QByteArray normalized(const QByteArray &text);
    const Parsed *parsed() const;

    QByteArray m_text;
    qint64 m_offset = 0;
    mutable QMutex m_parseMutex;
    mutable bool m_parseTried = false;
    mutable std::unique_ptr<Parsed> m_parsed;
    // The reminders of the last year asked for (the grid asks day by day).
    mutable QMutex m_cacheMutex;
    mutable int m_cachedYear = 0;
    mutable QList<QDate> m_cachedDays;
};
