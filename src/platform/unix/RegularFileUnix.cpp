// Unix: opened without blocking and checked on the open descriptor, so nothing can be swapped in
// between the check and the read (a test of the path first, then a plain open, could still hang).
#include "RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

bool open(QFile *file, const QString &path, QIODevice::OpenMode extra)
{
    file->close();
    if (path.startsWith(u':')) {
        file->setFileName(path);
        return file->open(QIODevice::ReadOnly | extra);
    }
    if (path.isEmpty())
        return false;
    // O_NONBLOCK: opening a pipe nobody writes to returns at once instead of waiting for a writer.
    int fd;
    do {
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    struct stat status;
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0
        || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    file->setFileName(path);
    if (!file->open(fd, QIODevice::ReadOnly | extra, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

} // namespace RegularFile
