#include "SingleInstance.h"

#include "GuardFile.h"
#include "InstanceChannel.h"
#include "InstanceFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    if (m_guard && m_guard->isTaken())
        return true;
    m_problem.clear();
    m_guard = std::make_unique<GuardFile>(m_path);
    const QString channel = channelName();
    switch (m_guard->take([&channel] { return InstanceChannel::listening(channel); })) {
    case GuardFile::Outcome::Taken:
        removeLeftoverRemovalLocks();
        return true;
    case GuardFile::Outcome::Held:
        return false;
    case GuardFile::Outcome::Unusable:
        break;
    }
    // What lies there is not the program's (a folder, a pipe): left alone, and the user told where.
    m_problem = QCoreApplication::translate("SingleInstance", "无法启动：%1 不是本程序的锁文件，请移走后再试")
                    .arg(QDir::toNativeSeparators(m_path));
    return false;
}

void SingleInstance::removeLeftoverRemovalLocks() const
{
    // Older versions took over a stale guard through Qt's removal locks; a kill in the middle left
    // "<guard>.rmlock", "<guard>.rmlock.rmlock" and on, each holding up the next start.
    QString leftover = m_path;
    for (int depth = 0; depth < 64; ++depth) {
        leftover += QStringLiteral(".rmlock");
        const QFileInfo info(leftover);
        if (info.isFile() && !info.isSymLink())
            QFile::remove(leftover);
    }
}

QString SingleInstance::problem() const
{
    return m_problem;
}

QString SingleInstance::lockFilePath() const
{
    return m_path;
}

QString SingleInstance::channelName() const
{
    return InstanceFolder::socketPath(m_path.chopped(int(qstrlen(".lock"))) + QStringLiteral(".socket"));
}

InstanceChannel *SingleInstance::listen()
{
    if (!m_guard || !m_guard->isTaken())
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
    if (m_guard)
        m_guard->release();
    m_guard.reset();
}
