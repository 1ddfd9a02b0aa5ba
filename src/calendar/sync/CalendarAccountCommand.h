// --calendar-account URL --user NAME: sets up calendar sync for scripts and administrators, the
// password read from standard input (one line), never from the command line where others see it.
#pragma once

#include <QString>
#include <QUrl>

class QIODevice;

// Finds the account's calendars (the one named "Quorvik 日程", else the first; makes "Quorvik 日程"
// when there is none), writes calendarsync.dat at statePath and puts the password in the keyring.
// Prints what it did or, in words, what failed; returns the exit code (0 done, 1 failed).
int setUpCalendarAccount(const QUrl &server, const QString &user, QIODevice *passwordInput, const QString &statePath);
