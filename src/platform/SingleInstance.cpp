#include "SingleInstance.h"

#include "GuardFile.h"
#include "InstanceChannel.h"
#include "InstanceFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <optional>

SingleInstance::SingleInstance(const QString &key)
    : m_key(key)
    , m_path(InstanceFolder::guardPath(key) + QStringLiteral(".lock"))
{
}

SingleInstance::~SingleInstance()
{
    release();
}

bool SingleInstance::tryAcquire()
{
    if ((m_guard && m_guard->isTaken()) || (m_name && m_name->isTaken()))
        return true;
    m_problem.clear();
    const QString channel = channelName();
    const auto holderAnswers = [&channel] { return InstanceChannel::listening(channel); };
    // Each guard in turn; what cannot hold one here is said only when none can. An answer: taken
    // (true) or held by another instance (false); none when the next one is to be tried.
    QStringList failures;
    const auto attempt = [&holderAnswers, &failures](auto &guard) -> std::optional<bool> {
        switch (guard->take(holderAnswers)) {
        case GuardFile::Outcome::Taken:
            return true;
        case GuardFile::Outcome::Held:
            return false;
        case GuardFile::Outcome::Unusable:
            break;
        }
        failures << guard->failure();
        return std::nullopt;
    };
    // The other folder is made only when the first cannot hold the guard.
    for (int i = 0; i < 2; ++i) {
        const QString base = i == 0 ? InstanceFolder::guardPath(m_key) : InstanceFolder::fallbackGuardPath(m_key);
        if (base.isEmpty())
            continue;
        auto guard = std::make_unique<GuardFile>(base + QStringLiteral(".lock"));
        const std::optional<bool> taken = attempt(guard);
        if (taken && *taken) {
            m_guard = std::move(guard);
            m_path = base + QStringLiteral(".lock");
            removeLeftoverRemovalLocks();
        }
        if (taken)
            return *taken;
    }
    const QString name = InstanceFolder::guardName(m_key);
    if (!name.isEmpty()) {
        auto guard = std::make_unique<GuardName>(name);
        const std::optional<bool> taken = attempt(guard);
        if (taken && *taken)
            m_name = std::move(guard);
        if (taken)
            return *taken;
    }
    // Nothing removed: the user is told what stands in the way, and where.
    m_problem = QCoreApplication::translate("SingleInstance", "无法启动：%1").arg(failures.join(u'\n'));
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
    return InstanceFolder::channelName(m_key);
}

InstanceChannel *SingleInstance::listen()
{
    if (!(m_guard && m_guard->isTaken()) && !(m_name && m_name->isTaken()))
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
    m_name.reset();
}
