// The program's options: what this start is asked to do, and the answers it gives on its own
// (help, version, a refused option) without touching a running instance.
#pragma once

#include "InstanceChannel.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <QUrl>

class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    // ExportCalendar: write the schedules to exportCalendarPath() and end, running instance or not.
    // CalendarAccount: set up calendar sync (password from standard input) and end.
    enum class Action { Run, Help, Version, Refuse, ExportCalendar, CalendarAccount };

    // Exit code of a refused command line, as usual for a usage error.
    static constexpr int kUsageError = 2;

    // The help and the refusal are written in the translations installed when they are asked for
    // (InterfaceLanguage::apply), which may come after parse(): Qt's own words ("Usage:") too.
    CommandLine();

    // arguments as main() received them, the program first.
    Action parse(const QStringList &arguments);

    // What a running instance is asked for, or this start does after its first window.
    InstanceChannel::Request request() const { return m_request; }
    // "--show": the main window appears even when the start would otherwise go to the tray.
    bool showRequested() const { return m_showRequested; }
    // "--import-calendar FILE" (the request ImportCalendar) and "--export-calendar FILE", as
    // absolute paths.
    QString importCalendarPath() const { return m_importCalendarPath; }
    QString exportCalendarPath() const { return m_exportCalendarPath; }
    // "--calendar-account URL --user NAME".
    QUrl calendarAccountUrl() const { return m_calendarAccountUrl; }
    QString calendarAccountUser() const { return m_calendarAccountUser; }

    // Prints the help, the version or the refusal and returns the exit code. Needs a
    // QCoreApplication (the help names the program as it was started).
    int answer() const;

    QString helpText() const;
    QString versionText() const;
    QString refusalText() const;

private:
    enum class Refusal { None, UnknownOption, Argument, ParserError };

    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_show;
    QCommandLineOption m_capture;
    QCommandLineOption m_importCalendar;
    QCommandLineOption m_exportCalendar;
    QCommandLineOption m_calendarAccount;
    QCommandLineOption m_user;
    QUrl m_calendarAccountUrl;
    QString m_calendarAccountUser;
    QString m_importCalendarPath;
    QString m_exportCalendarPath;
    Action m_action = Action::Run;
    InstanceChannel::Request m_request = InstanceChannel::Request::Show;
    bool m_showRequested = false;
    Refusal m_refusal = Refusal::None;
    // The refused option or argument, or the parser's own message.
    QString m_refused;
};
