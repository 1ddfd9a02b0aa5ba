// Unix: an flock on the file. The kernel drops it with the last descriptor, so a killed holder
// leaves a file anyone may take, whatever it holds (empty, half written, an older format), and
// nothing has to be removed first to take it over; the lock of the Qt lock files older versions
// made (they take an flock too) keeps this version out while one of them runs. GuardName: a
// socket bound to an abstract name on Linux, which the kernel frees with the socket.
#include "GuardFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

struct GuardFile::Body
{
    int fd = -1;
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

namespace {

QString notOurs(const QString &path)
{
    return QCoreApplication::translate("SingleInstance", "%1 不是本程序的锁文件，请移走后再试").arg(path);
}

QString cannotLock(const QString &path, int error)
{
    return QCoreApplication::translate("SingleInstance", "无法在 %1 加锁：%2").arg(path, qt_error_string(error));
}

} // namespace

GuardFile::Outcome GuardFile::take(const std::function<bool()> &holderAnswers)
{
    if (m_body->fd >= 0)
        return Outcome::Taken;
    m_failure.clear();
    const QByteArray name = QFile::encodeName(m_path);
    // A successor may remove the file between our open and our lock: the lock then holds a file
    // nobody else can find, and the path is opened again.
    for (int attempt = 0; attempt < 8; ++attempt) {
        struct stat atPath;
        const bool exists = ::lstat(name.constData(), &atPath) == 0;
        const bool isLink = exists && S_ISLNK(atPath.st_mode);
        // A folder, a pipe or a link to anything but a file is not ours to open or remove.
        struct stat target;
        if (exists && !S_ISREG(atPath.st_mode)
            && !(isLink && ::stat(name.constData(), &target) == 0 && S_ISREG(target.st_mode))) {
            m_failure = notOurs(m_path);
            return Outcome::Unusable;
        }
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
        if (fd < 0) {
            if (errno == EINTR)
                return Outcome::Held;
            m_failure = cannotLock(m_path, errno);
            return Outcome::Unusable;
        }
        struct stat opened;
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            m_failure = notOurs(m_path);
            return Outcome::Unusable;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            if (error == EWOULDBLOCK)
                return Outcome::Held;
            // No locks on this file system (NFS without its lock service, some FUSE ones).
            m_failure = cannotLock(m_path, error);
            return Outcome::Unusable;
        }
        struct stat now;
        if (::stat(name.constData(), &now) != 0 || now.st_dev != opened.st_dev || now.st_ino != opened.st_ino) {
            ::close(fd);
            continue;
        }
        // An instance whose file went (a cleaned runtime folder) still answers.
        if (holderAnswers && holderAnswers()) {
            ::close(fd);
            return Outcome::Held;
        }
        m_body->fd = fd;
        // Who holds it, as Qt's lock files say it (for a person looking, and for older versions,
        // which then see a live process). Not through a link: the file it leads to is not ours.
        if (!isLink) {
            const QByteArray who = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                + QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
            if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, who.constData(), size_t(who.size()), 0) != who.size())
                qWarning("SingleInstance: could not write %ls", qUtf16Printable(m_path));
        }
        return Outcome::Taken;
    }
    return Outcome::Held;
}

bool GuardFile::isTaken() const
{
    return m_body->fd >= 0;
}

void GuardFile::release()
{
    if (m_body->fd < 0)
        return;
    // Removed while still held, so no later start can lock a file that is about to go. A link
    // someone put there stays.
    const QByteArray name = QFile::encodeName(m_path);
    struct stat atPath, held;
    if (::lstat(name.constData(), &atPath) == 0 && S_ISREG(atPath.st_mode) && ::fstat(m_body->fd, &held) == 0
        && atPath.st_dev == held.st_dev && atPath.st_ino == held.st_ino)
        ::unlink(name.constData());
    ::close(m_body->fd);
    m_body->fd = -1;
}

QString GuardFile::failure() const
{
    return m_failure;
}

GuardName::GuardName(const QString &name)
    : m_name(name)
{
}

GuardName::~GuardName()
{
    release();
}

GuardFile::Outcome GuardName::take(const std::function<bool()> &holderAnswers)
{
    if (m_handle >= 0)
        return GuardFile::Outcome::Taken;
    m_failure.clear();
#ifdef __linux__
    const QByteArray name = QFile::encodeName(m_name);
    struct sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The first byte zero: an abstract name, no file.
    if (name.isEmpty() || size_t(name.size()) + 1 > sizeof address.sun_path) {
        m_failure = cannotLock(m_name, ENAMETOOLONG);
        return GuardFile::Outcome::Unusable;
    }
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        m_failure = cannotLock(m_name, errno);
        return GuardFile::Outcome::Unusable;
    }
    const auto length = socklen_t(offsetof(struct sockaddr_un, sun_path) + 1 + size_t(name.size()));
    if (::bind(fd, reinterpret_cast<const struct sockaddr *>(&address), length) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EADDRINUSE)
            return GuardFile::Outcome::Held;
        m_failure = cannotLock(m_name, error);
        return GuardFile::Outcome::Unusable;
    }
    // An instance that holds a file guard the folders let it take then, and answers.
    if (holderAnswers && holderAnswers()) {
        ::close(fd);
        return GuardFile::Outcome::Held;
    }
    m_handle = fd;
    return GuardFile::Outcome::Taken;
#else
    Q_UNUSED(holderAnswers);
    m_failure = cannotLock(m_name, ENOTSUP);
    return GuardFile::Outcome::Unusable;
#endif
}

bool GuardName::isTaken() const
{
    return m_handle >= 0;
}

void GuardName::release()
{
    if (m_handle >= 0)
        ::close(m_handle);
    m_handle = -1;
}

QString GuardName::failure() const
{
    return m_failure;
}
