#include "SingleInstance.h"

#include "InstanceChannel.h"
#include "InstanceFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

SingleInstance::SingleInstance(const QString &key)
    : m_path(InstanceFolder::guardPath(key) + QStringLiteral(".lock"))
{
}

SingleInstance::~SingleInstance()
{
    release();
}

bool SingleInstance::tryAcquire()
{
    if (m_lock && m_lock->isLocked())
        return true;
    m_lock = std::make_unique<QLockFile>(m_path);
    // Only a dead owner makes the lock stale (taken over at once); age must not, since the
    // first instance runs for days.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0))
        return true;
    // A guard left by a dead instance whose process number this process now has: QLockFile asks
    // whether that process runs and finds this one, so the program would never start again. Wine
    // hands out the same numbers at every start; containers and Windows reuse them too.
    // (Whatever host wrote it: a guard is per session, and one elsewhere must not hold this one.)
    qint64 pid = 0;
    if (m_lock->error() == QLockFile::LockFailedError && m_lock->getLockInfo(&pid, nullptr, nullptr)
        && pid == QCoreApplication::applicationPid() && m_lock->removeStaleLockFile())
        return m_lock->tryLock(0);
    return takeOverUnreadable();
}

bool SingleInstance::takeOverUnreadable()
{
    // An empty, garbled or foreign guard (a power cut while it was written, an older Qt's
    // format, a folder) names no process that could be asked. The running instance is the one
    // answering on the socket; when none does, the guard is stale. A holder's own guard is
    // readable from the moment it is locked, and on Unix removeStaleLockFile also leaves a
    // guard alone that a live process still holds.
    const QFileInfo info(m_path);
    qint64 pid = 0;
    QString host, application;
    if (info.isFile() && m_lock->getLockInfo(&pid, &host, &application))
        return false;
    if (m_lock->error() != QLockFile::LockFailedError || InstanceChannel::listening(channelName()))
        return false;
    const bool removed = info.isDir() && !info.isSymLink() ? QDir(m_path).removeRecursively()
                                                           : m_lock->removeStaleLockFile();
    return removed && m_lock->tryLock(0);
}

QString SingleInstance::lockFilePath() const
{
    return m_path;
}

QString SingleInstance::channelName() const
{
    return m_path.chopped(int(qstrlen(".lock"))) + QStringLiteral(".socket");
}

InstanceChannel *SingleInstance::listen()
{
    if (!m_lock || !m_lock->isLocked())
        return nullptr;
    if (!m_channel) {
        auto channel = std::make_unique<InstanceChannel>();
        if (!channel->listen(channelName()))
            return nullptr;
        m_channel = std::move(channel);
    }
    return m_channel.get();
}

void SingleInstance::release()
{
    m_channel.reset();
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}
