// Schedules to and from iCalendar files (RFC 5545), through libical. Where the build has no
// libical, available() is false and both directions fail with a message saying so.
#pragma once

#include "Schedule.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace ICalendarFile {

// Larger files are refused unread: a calendar of 10,000 events is about 4 MB.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
constexpr int kMaxFileMegabytes = int(kMaxFileBytes / (1024 * 1024));
// More events than any schedule list can hold (ScheduleMgr::kMaxSchedules) are refused whole.
constexpr int kMaxEvents = 20000;
// A longer line (before unfolding) is refused: real ones fold at 75 bytes, and an inline
// attachment stays far below.
constexpr qsizetype kMaxLineBytes = 1024 * 1024;
// Components inside components: VCALENDAR > VEVENT > VALARM is three; real files stop at four.
constexpr int kMaxNesting = 8;
// An event whose rule repeats faster than daily becomes one-day schedules for its occurrences in
// the next kOccurrenceDays days, at most kMaxOccurrences of them.
constexpr int kOccurrenceDays = 366;
constexpr int kMaxOccurrences = 50;
// Lunar yearly schedules carry their Gregorian dates for this many years as RDATEs.
constexpr int kLunarYears = 20;

// The names of the properties that let this program read its own files back exactly.
inline constexpr char kTypeProperty[] = "X-QUORVIKPCASSIST-TYPE";
inline constexpr char kStartProperty[] = "X-QUORVIKPCASSIST-START";
inline constexpr char kDateTimeProperty[] = "X-QUORVIKPCASSIST-DATETIME";

// Told how many events were read or written so far; returning false stops (cancelled).
using Progress = std::function<bool(int events)>;

// Whether this build reads and writes iCalendar files.
bool available();
// "此版本不支持日历文件（iCalendar）。"
QString unavailableText();

// The calendar text for schedules: one VEVENT each, in the system's time zone, written at now.
// Empty with *error set when the build has no libical.
// Empty with *error set too when progress stopped it.
QByteArray write(const QList<Schedule> &schedules, const QDateTime &now, QString *error = nullptr,
                 const Progress &progress = {});
// write() to path through a QSaveFile; false with *error in plain words on failure.
bool writeFile(const QString &path, const QList<Schedule> &schedules, const QDateTime &now, QString *error,
               const Progress &progress = {});

struct ImportResult
{
    bool ok = false;
    bool cancelled = false; // stopped by the user (progress returned false); nothing to apply
    QString error; // why the whole file was refused
    QList<Schedule> schedules; // to add, in file order
    // Schedules of the list (by id) that a changed event replaces in place.
    QList<std::pair<int, Schedule>> updates;
    int events = 0; // events read
    int unchanged = 0; // schedules the list holds already, as the file says
    int mapped = 0; // events that became one schedule of a matching type (or one per weekday)
    int kept = 0; // events kept with their own rule (CalendarRule)
    int expanded = 0; // events whose rule became one-day schedules
    int occurrences = 0; // those one-day schedules
    int duplicates = 0; // events whose UID came earlier in the same file
    int past = 0; // events with no occurrence from now on
    int unreadable = 0; // events without a usable start or with absurd dates
};

// The UID a schedule keeps for an event's UID: itself up to Schedule::kMaxUid characters, a
// digest of it beyond, so that UIDs of any length match again at the next import.
QString storedUid(const QString &uid);

// Reads a calendar: what it would add to existing (skipping UIDs already there) at now.
ImportResult read(const QByteArray &text, const QList<Schedule> &existing, const QDateTime &now,
                  const Progress &progress = {});
// read() of the file at path; a missing, unreadable, too large or not a regular file (a pipe, a
// device: never waited on) gives ok false and the reason.
ImportResult readFile(const QString &path, const QList<Schedule> &existing, const QDateTime &now,
                      const Progress &progress = {});

// The summary shown after an import, added being how many of result.schedules the list took.
// "3 新增，1 更新，12 未变" and what else the user should know.
QString summaryText(const ImportResult &result, int added);

} // namespace ICalendarFile
