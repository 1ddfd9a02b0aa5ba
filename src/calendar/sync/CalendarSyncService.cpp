/*
 * Owns the calendar sync, made on first need, and the password around it. The password is kept in
 * PasswordStore under a key built from user and server and read back asynchronously; when absent
 * or unreadable a QInputDialog asks for it, and m_syncWhenPassword records that a sync waits for
 * it. start() builds nothing when no state file exists, and writeAccount() writes a state file
 * without a running sync.
 */
#include "CalendarSyncService.h"

#include "CalendarSync.h"
#include "PasswordStore.h"
#include "ScheduleMgr.h"
#include "SyncState.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {
// The first service made; only that one's destructor clears it.
CalendarSyncService *s_instance = nullptr;
} // namespace

CalendarSyncService::CalendarSyncService(ScheduleMgr *schedules, const QString &statePath, QObject *parent)
    : QObject(parent)
    , m_schedules(schedules)
    , m_statePath(statePath.isEmpty() ? SyncState::defaultPath() : statePath)
{
    if (!s_instance)
        s_instance = this;
}

CalendarSyncService::~CalendarSyncService()
{
    // The prompt has no parent, so one still open is deleted here.
    delete m_prompt;
    if (s_instance == this)
        s_instance = nullptr;
}

CalendarSyncService *CalendarSyncService::instance()
{
    return s_instance;
}

QString CalendarSyncService::passwordKey(const QUrl &server, const QString &user)
{
    return u"calendar:"_s + user + u'@' + server.toString(QUrl::RemoveUserInfo | QUrl::StripTrailingSlash);
}

void CalendarSyncService::ensureSync()
{
    if (m_sync)
        return;
    // Made at most once; its problem is passed on as message and each finished as statusChanged.
    m_sync = new CalendarSync(m_schedules, m_statePath, this);
    connect(m_sync, &CalendarSync::problem, this, &CalendarSyncService::message);
    connect(m_sync, &CalendarSync::finished, this, &CalendarSyncService::statusChanged);
}

void CalendarSyncService::start()
{
    // No account, no work: the common start costs one look at the data folder.
    if (!QFileInfo::exists(m_statePath))
        return;
    ensureSync();
    if (!m_sync->hasAccount())
        return;
    // The timer starts before the password is known; a timed sync without one returns at once.
    m_sync->setPeriodic(true);
    m_syncWhenPassword = true;
    readPassword();
}

bool CalendarSyncService::hasAccount() const
{
    if (m_sync)
        return m_sync->hasAccount();
    SyncState state;
    // Reads the file rather than building the sync, so asking costs no more than a load.
    return QFileInfo::exists(m_statePath) && SyncState::load(m_statePath, &state) && state.hasAccount();
}

QString CalendarSyncService::accountText() const
{
    SyncState state;
    if (m_sync)
        state = m_sync->state();
    else if (!SyncState::load(m_statePath, &state))
        return QString();
    if (!state.hasAccount())
        return QString();
    const QString name = state.calendarName.isEmpty() ? state.calendar.path() : state.calendarName;
    return QCoreApplication::translate("CalendarSync", "%1（%2@%3）").arg(name, state.user, state.server.host());
}

void CalendarSyncService::readPassword()
{
    const SyncState &state = m_sync->state();
    PasswordStore::read(
        passwordKey(state.server, state.user), this, [this](bool ok, const QString &password, const QString &error) {
            // A null password counts as none stored, so the user is asked without a reason given.
            if (ok && !password.isNull()) {
                m_sync->setPassword(password);
                if (std::exchange(m_syncWhenPassword, false))
                    m_sync->syncNow();
                return;
            }
            if (ok)
                askPassword(QString());
            else if (!PasswordStore::available())
                askPassword(QCoreApplication::translate("CalendarSync",
                                                        "此版本不能把密码存入系统的密钥环："
                                                        "这次运行期间会记住输入的密码，下次启动时再询问。"));
            else
                askPassword(QCoreApplication::translate("CalendarSync",
                                                        "系统的密钥环没有应答（%1），密码没能取回；"
                                                        "这次运行期间会记住输入的密码，下次启动时再询问。")
                                .arg(error));
        });
}

void CalendarSyncService::askPassword(const QString &why)
{
    // One prompt at a time; a second request while it is open is dropped, as is any reason it
    // brings.
    if (m_prompt)
        return;
    const SyncState &state = m_sync->state();
    m_prompt = new QInputDialog;
    m_prompt->setAttribute(Qt::WA_DeleteOnClose);
    m_prompt->setWindowTitle(QCoreApplication::translate("CalendarSync", "日历同步"));
    QString label
        = QCoreApplication::translate("CalendarSync", "%1 在 %2 的密码：").arg(state.user, state.server.host());
    if (!why.isEmpty())
        label = why + u"\n\n"_s + label;
    m_prompt->setLabelText(label);
    m_prompt->setTextEchoMode(QLineEdit::Password);
    connect(m_prompt, &QInputDialog::textValueSelected, this, [this](const QString &password) {
        m_sync->setPassword(password);
        const SyncState &state = m_sync->state();
        // The store's answer is ignored; the password stays in memory either way.
        PasswordStore::write(passwordKey(state.server, state.user), password, this, [](bool, const QString &) {});
        // Cancelling the prompt leaves m_syncWhenPassword set, so the next password read triggers
        // the waiting sync.
        m_syncWhenPassword = false;
        m_sync->syncNow();
    });
    m_prompt->open();
}

void CalendarSyncService::syncNow()
{
    ensureSync();
    if (!m_sync->hasAccount())
        return;
    if (!m_sync->hasPassword()) {
        m_syncWhenPassword = true;
        readPassword();
        return;
    }
    m_sync->syncNow();
}

// Applies the same rule as CalendarSync::setAccount to a file directly; a missing or unreadable
// file starts from an empty state, and the result is whether saving worked.
bool CalendarSyncService::writeAccount(const QString &statePath, const QUrl &server, const QString &user,
                                       const QUrl &calendar, const QString &calendarName,
                                       const QByteArray &acceptedCertificate)
{
    SyncState state;
    SyncState::load(statePath, &state);
    if (state.server != server || state.user != user || state.calendar != calendar) {
        state.events.clear();
        state.syncToken.clear();
    }
    state.server = server;
    state.user = user;
    state.calendar = calendar;
    state.calendarName = calendarName;
    state.acceptedCertificate = acceptedCertificate;
    return state.save(statePath);
}

void CalendarSyncService::configure(const QUrl &server, const QString &user, const QString &password,
                                    const QUrl &calendar, const QString &calendarName,
                                    const QByteArray &acceptedCertificate)
{
    ensureSync();
    m_sync->setAccount(server, user, calendar, calendarName, acceptedCertificate);
    m_sync->setPassword(password);
    m_sync->setPeriodic(true);
    // The store is written asynchronously; a failure is only told, and the password remains in
    // memory for this run.
    PasswordStore::write(passwordKey(server, user), password, this, [this](bool ok, const QString &error) {
        if (!ok) {
            emit message(QCoreApplication::translate("CalendarSync",
                                                     "密码没有存入系统的密钥环（%1）：这次运行期间会记住，"
                                                     "下次启动时再询问。")
                             .arg(error));
        }
    });
    m_sync->syncNow();
    emit statusChanged();
}

void CalendarSyncService::removeAccount()
{
    // Without a running sync nothing is removed, even when the state file holds an account.
    if (!m_sync)
        return;
    const SyncState state = m_sync->state();
    PasswordStore::remove(passwordKey(state.server, state.user), this, [](bool, const QString &) {});
    m_sync->removeAccount();
    emit statusChanged();
}
