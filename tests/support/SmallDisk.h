// A file system of its own, small and empty (Linux's tmpfs), mounted over a folder for one test and
// taken away after it: for full disks and read-only folders. Needs root.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

class SmallDisk
{
public:
    // options as mount -o takes them ("size=64k", "ro,size=64k,mode=0700").
    SmallDisk(const QString &folder, const QString &options)
        : m_folder(folder)
    {
#ifdef Q_OS_LINUX
        m_mounted = ::geteuid() == 0
            && QProcess::execute(QStringLiteral("mount"),
                                 {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), options,
                                  QStringLiteral("tmpfs"), folder})
                == 0;
#else
        Q_UNUSED(options);
#endif
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder});
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    // False without root or without tmpfs: the test skips.
    bool isMounted() const
    {
        return m_mounted;
    }

private:
    QString m_folder;
    bool m_mounted = false;
};
