/*
 * Dialog that sets up, changes or removes the calendar sync account, plus the settings row that
 * opens it. Discovery and calendar creation each run on a QThread made by runInBackground. The
 * worker lambda copies the account, a shared result and the shared cancel flag, and the finished
 * handler on the GUI thread reads the result and updates the widgets. findCalendars fills m_found
 * and m_home in the same order as the combo box entries, and save maps the chosen index back to
 * them. The entry past m_found is the new calendar.
 */
#include "CalendarAccountDialog.h"

#include "CalendarSync.h"
#include "CalendarSyncService.h"
#include "SyncState.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

CalendarAccountDialog::CalendarAccountDialog(CalendarSyncService *service, QWidget *parent)
    : QDialog(parent)
    , m_service(service)
{
    setObjectName(u"CalendarAccountDialog"_s);
    setWindowTitle(tr("日历同步"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(tr("与 CalDAV 日历服务器（Nextcloud、Radicale、Fastmail、iCloud 等）双向同步日程。"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *form = new QFormLayout;
    m_server = new QLineEdit(this);
    m_server->setObjectName(u"server"_s);
    m_server->setPlaceholderText(u"https://"_s);
    m_user = new QLineEdit(this);
    m_user->setObjectName(u"user"_s);
    m_password = new QLineEdit(this);
    m_password->setObjectName(u"password"_s);
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(tr("服务器地址："), m_server);
    form->addRow(tr("用户名："), m_user);
    form->addRow(tr("密码："), m_password);
    m_find = new QPushButton(tr("查找日历"), this);
    m_find->setObjectName(u"find"_s);
    form->addRow(QString(), m_find);
    m_calendars = new QComboBox(this);
    m_calendars->setObjectName(u"calendars"_s);
    m_calendars->setEnabled(false);
    form->addRow(tr("日历："), m_calendars);
    layout->addLayout(form);
    m_status = new QLabel(this);
    m_status->setObjectName(u"status"_s);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Save)->setText(tr("保存"));
    m_buttons->button(QDialogButtonBox::Save)->setEnabled(false);
    m_buttons->button(QDialogButtonBox::Cancel)->setText(tr("取消"));
    m_remove = m_buttons->addButton(tr("停止同步"), QDialogButtonBox::DestructiveRole);
    m_remove->setObjectName(u"remove"_s);
    layout->addWidget(m_buttons);

    // For an existing account the fields come from the sync's state, but the password stays blank,
    // so searching again needs it typed; keeping the accepted certificate avoids asking about a
    // server already trusted.
    if (m_service && m_service->hasAccount()) {
        SyncState state;
        if (m_service->sync())
            state = m_service->sync()->state();
        m_server->setText(state.server.toString());
        m_user->setText(state.user);
        m_status->setText(tr("正在同步：%1").arg(m_service->accountText()));
        m_acceptedCertificate = state.acceptedCertificate;
    } else {
        m_remove->hide();
    }
    connect(m_find, &QPushButton::clicked, this, &CalendarAccountDialog::findCalendars);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CalendarAccountDialog::save);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Removing the account closes the dialog at once; the row refreshes after exec returns.
    connect(m_remove, &QPushButton::clicked, this, [this] {
        if (m_service)
            m_service->removeAccount();
        accept();
    });
    resize(460, sizeHint().height());
}

// Raises the shared cancel flag so a running CalDavClient ends its request as Cancelled, then
// waits, because a QThread must not be deleted while it runs.
CalendarAccountDialog::~CalendarAccountDialog()
{
    *m_cancel = true;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

QString CalendarAccountDialog::newCalendarName()
{
    return u"Quorvik 日程"_s;
}

DavAccount CalendarAccountDialog::account() const
{
    QString address = m_server->text().trimmed();
    if (!address.isEmpty() && !address.contains(u"://"_s))
        address.prepend(u"https://"_s);
    return {QUrl(address), m_user->text().trimmed(), m_password->text(), m_acceptedCertificate};
}

void CalendarAccountDialog::setBusy(bool busy, const QString &status)
{
    for (QWidget *widget : {static_cast<QWidget *>(m_server), static_cast<QWidget *>(m_user),
                            static_cast<QWidget *>(m_password), static_cast<QWidget *>(m_find)})
        widget->setEnabled(!busy);
    // Save is enabled only when idle and the box holds an entry, which after a search may be only
    // the new-calendar entry.
    m_buttons->button(QDialogButtonBox::Save)->setEnabled(!busy && m_calendars->count() > 0);
    m_status->setText(status);
}

void CalendarAccountDialog::runInBackground(std::function<void()> work, std::function<void()> done)
{
    QPointer<CalendarAccountDialog> self(this);
    // The finished handler runs on the GUI thread and clears m_thread before calling done, so done
    // may start another task, as findCalendars does after a certificate is accepted.
    m_thread = QThread::create(std::move(work));
    connect(m_thread, &QThread::finished, this, [this, done] {
        delete std::exchange(m_thread, nullptr);
        done();
    });
    m_thread->start();
}

void CalendarAccountDialog::showFailure(DavFailure failure)
{
    setBusy(false, tr("没能连上日历：%1。").arg(calendarSyncFailureText(failure)));
}

void CalendarAccountDialog::findCalendars()
{
    const DavAccount account = this->account();
    if (!CalDavClient::allowedAddress(account.server)) {
        showFailure(DavFailure::Address);
        return;
    }
    if (account.user.isEmpty() || account.password.isEmpty()) {
        setBusy(false, tr("请填写用户名和密码。"));
        return;
    }
    m_calendars->clear();
    m_calendars->setEnabled(false);
    setBusy(true, tr("正在连接服务器…"));
    auto found = std::make_shared<DavDiscovery>();
    // The client is built on the worker thread, so its requests wait there and not on the GUI
    // thread; found is shared so the result outlives whichever side ends first.
    runInBackground([account, found, cancel = m_cancel] { *found = CalDavClient(account, cancel).discover(); },
                    [this, found] {
                        // On a certificate refusal the user compares the SHA-256 fingerprint,
                        // shown as upper-case hex pairs joined by colons ("AB:CD:…"). Accepting
                        // stores it and searches again with it, while refusing falls through to
                        // the Certificate message.
                        if (found->failure == DavFailure::Certificate && !found->certificate.isEmpty()) {
                            const QString fingerprint = QString::fromLatin1(found->certificate.toHex(':')).toUpper();
                            const auto answer = QMessageBox::warning(
                                this, tr("日历同步"),
                                tr("服务器的证书不受系统信任（可能是自签名证书）。\n\nSHA-256 指纹：\n%1\n\n"
                                   "只有确认这正是你的服务器的证书时才接受。接受并继续吗？")
                                    .arg(fingerprint),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
                            if (answer == QMessageBox::Yes) {
                                m_acceptedCertificate = found->certificate;
                                findCalendars();
                                return;
                            }
                        }
                        if (found->failure != DavFailure::None) {
                            showFailure(found->failure);
                            return;
                        }
                        // Entries follow m_found order, then the new-calendar entry only when a
                        // home set was found, so index i below m_found.size() is m_found[i] and
                        // the next one is the new calendar, the mapping save relies on. A calendar
                        // without a name shows its path.
                        m_home = found->home;
                        m_found = found->calendars;
                        for (const DavCalendar &calendar : std::as_const(m_found))
                            m_calendars->addItem(calendar.name.isEmpty() ? calendar.url.path() : calendar.name);
                        if (m_home.isValid())
                            m_calendars->addItem(tr("新建“%1”").arg(newCalendarName()));
                        m_calendars->setEnabled(m_calendars->count() > 0);
                        if (m_calendars->count() == 0) {
                            showFailure(DavFailure::NoCalendar);
                            return;
                        }
                        // %n picks the plural form for the count; with none found, the only entry
                        // is the new calendar and the text says it is made on save.
                        const QString pick = m_found.isEmpty()
                            ? tr("服务器上还没有存放日程的日历，保存时会新建“%1”。").arg(newCalendarName())
                            : tr("找到 %n 个日历，请选择一个。", nullptr, int(m_found.size()));
                        setBusy(false, pick);
                    });
}

void CalendarAccountDialog::save()
{
    // currentIndex is -1 only when the box is empty.
    const int index = m_calendars->currentIndex();
    if (index < 0)
        return;
    // The account is read again from the fields, so edits made after the search are what gets
    // saved.
    const DavAccount account = this->account();
    const auto finish = [this, account](const QUrl &calendar, const QString &name) {
        if (m_service)
            m_service->configure(account.server, account.user, account.password, calendar, name,
                                 account.acceptedCertificate);
        accept();
    };
    // An existing calendar is configured at once; otherwise the index is the new-calendar entry,
    // made on a worker thread under the home from the last search.
    if (index < m_found.size()) {
        const DavCalendar &calendar = m_found.at(index);
        finish(calendar.url, calendar.name);
        return;
    }
    setBusy(true, tr("正在新建日历…"));
    auto made = std::make_shared<std::pair<QUrl, DavFailure>>();
    runInBackground(
        [account, made, home = m_home, cancel = m_cancel] {
            made->first = CalDavClient(account, cancel).makeCalendar(home, newCalendarName(), &made->second);
        },
        [this, made, finish] {
            // On failure the dialog stays open with the reason so the user can retry or cancel; on
            // success the calendar is saved under the fixed new name.
            if (made->second != DavFailure::None) {
                setBusy(false, tr("没能新建日历：%1。").arg(calendarSyncFailureText(made->second)));
                return;
            }
            finish(made->first, newCalendarName());
        });
}

// A settings row showing the account with a button that opens the dialog modally; the row
// refreshes after it closes, since the dialog may have configured or removed the account.
CalendarSyncRow::CalendarSyncRow(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"calendarSyncRow"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(this);
    m_account = new QLabel(this);
    m_account->setObjectName(u"calendarSyncAccount"_s);
    m_setUp = new QPushButton(this);
    m_setUp->setObjectName(u"calendarSyncSetUp"_s);
    row->addWidget(m_label);
    row->addWidget(m_account);
    row->addWidget(m_setUp);
    row->addStretch();
    connect(m_setUp, &QPushButton::clicked, this, [this] {
        CalendarAccountDialog dialog(CalendarSyncService::instance(), window());
        dialog.exec();
        refresh();
    });
    refresh();
}

// Texts are set here rather than once, so a language change retranslates them; the button is
// disabled without a sync service, since the dialog would have nothing to configure.
void CalendarSyncRow::refresh()
{
    m_label->setText(tr("日历同步："));
    m_setUp->setText(tr("设置…"));
    const CalendarSyncService *service = CalendarSyncService::instance();
    const QString account = service ? service->accountText() : QString();
    m_account->setText(account.isEmpty() ? tr("未设置") : account);
    m_setUp->setEnabled(service != nullptr);
}

void CalendarSyncRow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}

// Refreshing on each show picks up an account changed while the row was hidden.
void CalendarSyncRow::showEvent(QShowEvent *event)
{
    refresh();
    QWidget::showEvent(event);
}
