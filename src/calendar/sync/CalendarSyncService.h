// The program's calendar sync: made at start only when calendarsync.dat names an account (one
// file check otherwise), it reads the password from the keyring, syncs, then every 15 minutes and
// on demand. The settings row and the calendar page's 同步 reach it through instance().
#pragma once

#include "CalDavClient.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class CalendarSync;
class QInputDialog;
class ScheduleMgr;

class CalendarSyncService : public QObject
{
    Q_OBJECT

public:
    // statePath: calendarsync.dat (empty: the data folder's).
    explicit CalendarSyncService(ScheduleMgr *schedules, const QString &statePath = QString(),
                                 QObject *parent = nullptr);
    ~CalendarSyncService() override;

    // The one the program made, or null.
    static CalendarSyncService *instance();

    // The start: nothing without an account; else the password, then a sync and the periodic ones.
    void start();
    bool hasAccount() const;
    // "Quorvik 日程（alice@dav.example）", or empty without an account.
    QString accountText() const;
    // 同步: now (asking for the password first when none is known this session).
    void syncNow();

    // The account as the settings dialog or the command line set it up; the password goes to the
    // keyring (done tells whether it could: false asks again at the next start).
    void configure(const QUrl &server, const QString &user, const QString &password, const QUrl &calendar,
                   const QString &calendarName, const QByteArray &acceptedCertificate);
    void removeAccount();

    // The keyring's key of an account.
    static QString passwordKey(const QUrl &server, const QString &user);
    // Writes calendarsync.dat for an account without a running program (the command line).
    static bool writeAccount(const QString &statePath, const QUrl &server, const QString &user, const QUrl &calendar,
                             const QString &calendarName, const QByteArray &acceptedCertificate);

    // The sync itself, null until an account is there (tests).
    CalendarSync *sync() const { return m_sync; }

signals:
    // What the user should read (a failure, once; a keyring that did not answer), for the tray.
    void message(const QString &text);
    // The account or the last sync's outcome changed (the settings row's text).
    void statusChanged();

private:
    void ensureSync();
    void readPassword();
    void askPassword(const QString &why);

    ScheduleMgr *m_schedules;
    QString m_statePath;
    CalendarSync *m_sync = nullptr;
    QPointer<QInputDialog> m_prompt;
    bool m_syncWhenPassword = false;
};
