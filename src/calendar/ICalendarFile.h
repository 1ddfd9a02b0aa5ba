// Schedules to and from iCalendar files (RFC 5545), through libical. Where the build has no
// libical, available() is false and both directions fail with a message saying so.
#pragma once

#include "Schedule.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace ICalendarFile {

// Larger files are refused unread: a calendar of 10,000 events is about 4 MB.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
constexpr int kMaxFileMegabytes = int(kMaxFileBytes / (1024 * 1024));
// More events than any schedule list can hold (ScheduleMgr::kMaxSchedules) are refused whole.
constexpr int kMaxEvents = 20000;
// Components inside components: VCALENDAR > VEVENT > VALARM is three; real files stop at four.
constexpr int kMaxNesting = 8;
// An event whose rule this program cannot hold becomes one-day schedules for its occurrences in
// the next kOccurrenceDays days, at most kMaxOccurrences of them.
constexpr int kOccurrenceDays = 366;
constexpr int kMaxOccurrences = 50;
// Lunar yearly schedules carry their Gregorian dates for this many years as RDATEs.
constexpr int kLunarYears = 20;

// The names of the properties that let this program read its own files back exactly.
inline constexpr char kTypeProperty[] = "X-QUORVIKPCASSIST-TYPE";
inline constexpr char kStartProperty[] = "X-QUORVIKPCASSIST-START";
inline constexpr char kDateTimeProperty[] = "X-QUORVIKPCASSIST-DATETIME";

// Whether this build reads and writes iCalendar files.
bool available();
// "此版本不支持日历文件（iCalendar）。"
QString unavailableText();

// The calendar text for schedules: one VEVENT each, in the system's time zone, written at now.
// Empty with *error set when the build has no libical.
QByteArray write(const QList<Schedule> &schedules, const QDateTime &now, QString *error = nullptr);
// write() to path through a QSaveFile; false with *error in plain words on failure.
bool writeFile(const QString &path, const QList<Schedule> &schedules, const QDateTime &now, QString *error);

struct ImportResult
{
    bool ok = false;
    QString error;              // why the whole file was refused
    QList<Schedule> schedules;  // to add, in file order
    int mapped = 0;             // events that became one schedule of a matching type (or one per weekday)
    int expanded = 0;           // events whose rule became one-day schedules
    int occurrences = 0;        // those one-day schedules
    int duplicates = 0;         // events already among the schedules (same UID)
    int past = 0;               // events with no occurrence from now on
    int unreadable = 0;         // events without a usable start or with absurd dates
};

// Reads a calendar: what it would add to existing (skipping UIDs already there) at now.
ImportResult read(const QByteArray &text, const QList<Schedule> &existing, const QDateTime &now);
// read() of the file at path; a missing, unreadable or too large file gives ok false and the reason.
ImportResult readFile(const QString &path, const QList<Schedule> &existing, const QDateTime &now);

// The summary shown after an import, added being how many of result.schedules the list took.
QString summaryText(const ImportResult &result, int added);

} // namespace ICalendarFile
