// 日历同步: the account's server address, user name and password; finds the calendars (off the
// GUI thread), lets the user pick one or make "Quorvik 日程", and says in words what failed.
#pragma once

#include "CalDavClient.h"

#include <QDialog>
#include <QList>

#include <atomic>
#include <functional>
#include <memory>

class CalendarSyncService;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QThread;

class CalendarAccountDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CalendarAccountDialog(CalendarSyncService *service, QWidget *parent = nullptr);
    ~CalendarAccountDialog() override;

    // The name of the calendar the program makes.
    static QString newCalendarName();

private:
    void findCalendars();
    void save();
    // Runs work on a thread of its own, then done on this one (unless the dialog went first).
    void runInBackground(std::function<void()> work, std::function<void()> done);
    void setBusy(bool busy, const QString &status);
    DavAccount account() const;
    void showFailure(DavFailure failure);

    CalendarSyncService *m_service;
    QLineEdit *m_server;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QPushButton *m_find;
    QComboBox *m_calendars;
    QLabel *m_status;
    QDialogButtonBox *m_buttons;
    QPushButton *m_remove;
    QByteArray m_acceptedCertificate;
    QUrl m_home;
    QList<DavCalendar> m_found;
    QThread *m_thread = nullptr;
    std::shared_ptr<std::atomic_bool> m_cancel = std::make_shared<std::atomic_bool>(false);
};

// The settings dialog's row: 日历同步, the account in use or 未设置, and 设置….
class CalendarSyncRow : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarSyncRow(QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refresh();

    QLabel *m_label;
    QLabel *m_account;
    QPushButton *m_setUp;
};
