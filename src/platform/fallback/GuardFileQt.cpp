// Windows and elsewhere: Qt's lock file. On Windows the holder keeps it open without leave to
// delete it, so a file that can be removed has no live holder, whatever Qt's own staleness check
// (which a kill in the middle of it leaves behind as a chain of ".rmlock" files) makes of it.
#include "GuardFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

struct GuardFile::Body
{
    std::unique_ptr<QLockFile> lock;
};

GuardFile::GuardFile(const QString &path)
    : m_path(path)
    , m_body(std::make_unique<Body>())
{
}

GuardFile::~GuardFile()
{
    release();
}

GuardFile::Outcome GuardFile::take(const std::function<bool()> &holderAnswers)
{
    if (isTaken())
        return Outcome::Taken;
    m_failure.clear();
    const QFileInfo info(m_path);
    if (info.exists() && !info.isFile()) {
        m_failure = QCoreApplication::translate("SingleInstance", "%1 不是本程序的锁文件，请移走后再试")
                        .arg(QDir::toNativeSeparators(m_path));
        return Outcome::Unusable;
    }
    m_body->lock = std::make_unique<QLockFile>(m_path);
    QLockFile &lock = *m_body->lock;
    // Only a dead owner makes the lock stale; age must not, since the first instance runs for days.
    lock.setStaleLockTime(0);
    if (lock.tryLock(0))
        return Outcome::Taken;
    if (lock.error() != QLockFile::LockFailedError) {
        m_failure = QCoreApplication::translate("SingleInstance", "无法在 %1 加锁：%2")
                        .arg(QDir::toNativeSeparators(m_path),
                             lock.error() == QLockFile::PermissionError
                                 ? QCoreApplication::translate("SingleInstance", "没有写入权限")
                                 : QCoreApplication::translate("SingleInstance", "未知错误"));
        return Outcome::Unusable;
    }
    // A guard left by a dead instance whose process number this process now has (Wine hands out
    // the same numbers at every start): Qt finds that process running.
    qint64 pid = 0;
    if (lock.getLockInfo(&pid, nullptr, nullptr) && pid == QCoreApplication::applicationPid()
        && lock.removeStaleLockFile())
        return lock.tryLock(0) ? Outcome::Taken : Outcome::Held;
    if (holderAnswers && holderAnswers())
        return Outcome::Held;
    // Nobody answers: whatever is there was left by a dead start (empty, garbled, beside a Qt
    // removal lock of one killed while it removed a stale lock). On Windows a live holder's file
    // cannot be removed; elsewhere one not yet listening could lose it (Unix has its own body).
    QFile::remove(m_path);
    return lock.tryLock(0) ? Outcome::Taken : Outcome::Held;
}

bool GuardFile::isTaken() const
{
    return m_body->lock && m_body->lock->isLocked();
}

void GuardFile::release()
{
    if (m_body->lock)
        m_body->lock->unlock();
    m_body->lock.reset();
}

QString GuardFile::failure() const
{
    return m_failure;
}

// No names of this kind here: the file guards are all there is.
GuardName::GuardName(const QString &name)
    : m_name(name)
{
}

GuardName::~GuardName() = default;

GuardFile::Outcome GuardName::take(const std::function<bool()> &)
{
    return GuardFile::Outcome::Unusable;
}

bool GuardName::isTaken() const
{
    return false;
}

void GuardName::release() {}

QString GuardName::failure() const
{
    return m_failure;
}
