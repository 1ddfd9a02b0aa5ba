#include "DataFile.h"

#include "DataFileMerge.h"
#include "DataFileText.h"
#include "DiskFull.h"
#include "PrivateFolder.h"
#include "RegularFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSet>

namespace {

// Off by default; the user is told of every failure in a message, this adds the detail.
Q_LOGGING_CATEGORY(lcData, "qpa.data", QtWarningMsg)

// Paths whose load failed in this run and whose content is not yet kept aside.
QSet<QString> &brokenPaths()
{
    static QSet<QString> paths;
    return paths;
}

// What this process last read from or wrote to each data file, to notice at the next save that
// another instance replaced it meanwhile.
struct Known
{
    QByteArray bytes;
    XmlLimits limits;
};

QHash<QString, Known> &knownFiles()
{
    static QHash<QString, Known> files;
    return files;
}

QString key(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

DataFile::Reporter &reporter()
{
    static DataFile::Reporter receiver;
    return receiver;
}

void report(const QString &message)
{
    if (reporter())
        reporter()(message);
}

// Set after a failed save was reported, cleared by the next successful one: a full disk
// fails every save, and one message says all the user needs to know.
bool s_failureReported = false;

void saveFailed(const QString &reason)
{
    qCInfo(lcData) << "save failed:" << reason;
    if (s_failureReported)
        return;
    s_failureReported = true;
    report(DataFile::saveFailureMessage(reason));
}

// A data file that is a link elsewhere (a user's other file) is never written through: the link
// itself is replaced. Every hop is followed: only a chain that ends at a file of the link's own
// folder (another data file) is written through.
bool linksOutside(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return false;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString target = info.canonicalFilePath();
    return folder.isEmpty() || target.isEmpty() || QFileInfo(target).absolutePath() != folder;
}

// Removes a link leading out of path's folder, so that the write that follows makes a file in
// its place, and tells the user: what it led to stays as it was.
bool replaceOutsideLink(const QString &path, QString *error)
{
    if (!linksOutside(path))
        return true;
    const QFileInfo info(path);
    const QString target = info.canonicalFilePath().isEmpty() ? info.symLinkTarget() : info.canonicalFilePath();
    if (!QFile::remove(path)) {
        if (error)
            *error = QCoreApplication::translate("DataFile", "无法替换链接 %1").arg(QDir::toNativeSeparators(path));
        return false;
    }
    qCInfo(lcData) << "replaced the link" << path << "to" << target;
    report(QCoreApplication::translate("DataFile", "数据文件 %1 是指向 %2 的链接，已改为单独的文件保存；%2 未被改动")
               .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(target)));
    return true;
}

bool saveBytes(const QString &path, const QByteArray &bytes)
{
    QString error;
    if (!DataFile::writeAtomically(path, bytes, &error)) {
        saveFailed(error);
        return false;
    }
    return true;
}

// A copy set aside is a file of its own: a link in its place (to another data file, say) is
// removed, never written through.
bool saveCopy(const QString &path, const QByteArray &bytes)
{
    if (QFileInfo(path).isSymLink() && !QFile::remove(path)) {
        saveFailed(QCoreApplication::translate("DataFile", "无法替换链接 %1").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return saveBytes(path, bytes);
}

constexpr int kCopies = 5;

QString copyPath(const QString &path, int i)
{
    return path + QStringLiteral(".broken") + (i ? u'.' + QString::number(i) : QString());
}

// Where the next copy of a file that could not be used goes: "<path>.broken", then ".broken.1"
// and on; when all are taken, the oldest is reused. A folder of that name is the user's, not a
// copy, and is passed over.
QString asidePath(const QString &path)
{
    QString oldest;
    QDateTime oldestTime;
    for (int i = 0; i < kCopies; ++i) {
        const QString candidate = copyPath(path, i);
        const QFileInfo info(candidate);
        if (!info.exists() && !info.isSymLink())
            return candidate;
        if (info.isDir() && !info.isSymLink())
            continue;
        if (oldest.isEmpty() || info.lastModified() < oldestTime) {
            oldest = candidate;
            oldestTime = info.lastModified();
        }
    }
    return oldest.isEmpty() ? copyPath(path, 0) : oldest;
}

// Whether a copy of bytes is set aside already (a file read with bytes replaced is not copied
// again at every start while it stays as it is).
bool keptAside(const QString &path, const QByteArray &bytes)
{
    for (int i = 0; i < kCopies; ++i) {
        const QFileInfo info(copyPath(path, i));
        bool ok = false;
        if (info.isFile() && !info.isSymLink() && info.size() == bytes.size()
            && RegularFile::read(info.filePath(), bytes.size(), &ok) == bytes && ok)
            return true;
    }
    return false;
}

// A file that loaded only with some of its bytes replaced, or whose encoding was a guess between
// two that both read it: the next save would lose the original, so it goes aside now and the user
// hears why the names may look odd.
void keepOriginal(const QString &path, const QByteArray &bytes, int replaced)
{
    if (keptAside(path, bytes))
        return;
    const QString aside = asidePath(path);
    if (!saveCopy(aside, bytes)) {
        // The next save copies it first, or does not replace it.
        brokenPaths().insert(key(path));
        return;
    }
    if (replaced > 0) {
        report(QCoreApplication::translate("DataFile",
                                           "数据文件 %1 中有 %n 处无法识别的字节，已显示为“�”；原内容已另存为 %2",
                                           nullptr, replaced)
                   .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(aside)));
    } else {
        report(QCoreApplication::translate("DataFile",
                                           "数据文件 %1 的编码无法确定，已按旧版的 GBK 编码读取；原内容已另存为 %2")
                   .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(aside)));
    }
}

XmlReadStatus parse(const QByteArray &bytes, const XmlLimits &limits, XmlNode *root, int *replaced = nullptr,
                    bool *guessed = nullptr)
{
    const DataFileText::Decoded text = DataFileText::toUtf8(bytes);
    if (replaced)
        *replaced = text.replaced;
    if (guessed)
        *guessed = text.guessed;
    return readXmlTree(text.utf8, limits, root);
}

// ours, merged with what another instance wrote to path since this one last read or wrote it.
// ours itself when nobody did (or when the file on disk cannot be merged).
QByteArray mergedWithDisk(const QString &path, const QByteArray &ours, DataFile::Merge rule)
{
    const auto known = knownFiles().constFind(key(path));
    if (known == knownFiles().cend())
        return ours;
    bool ok = false;
    const QByteArray disk = RegularFile::read(path, known->limits.maxBytes, &ok);
    if (!ok || disk == known->bytes || disk.trimmed().isEmpty())
        return ours;
    XmlNode base, mine, theirs;
    if (parse(disk, known->limits, &theirs) != XmlReadStatus::Ok
        || parse(ours, known->limits, &mine) != XmlReadStatus::Ok)
        return ours;
    if (!known->bytes.trimmed().isEmpty() && parse(known->bytes, known->limits, &base) != XmlReadStatus::Ok)
        return ours;
    if (base.name.isEmpty())
        base.name = mine.name;
    bool tookTheirs = false;
    const XmlNode merged = DataFileMerge::merge(base, mine, theirs, &tookTheirs,
                                                rule == DataFile::Merge::OneValuePerName);
    return tookTheirs ? DataFileMerge::write(merged) : ours;
}

} // namespace

namespace DataFile {

XmlLimits limits(qsizetype maxEntries)
{
    // The element count never stops a file before its depth does, so a deep file reads as
    // broken and only a long one as too large.
    constexpr int maxDepth = 64;
    return {16 * 1024 * 1024, maxDepth, qMax<qsizetype>(maxEntries + 16, 2 * maxDepth)};
}

LoadResult load(const QString &path, const XmlLimits &limits, XmlNode *root, Reader reader)
{
    const QFileInfo info(path);
    const QString k = key(path);
    const bool owner = reader == Reader::Owner;
    // The owner's latest reading (or this process's last save) is the base of the next merge.
    const auto remember = [&k, &limits, owner](const QByteArray &bytes) {
        if (owner)
            knownFiles().insert(k, {bytes, limits});
    };
    if (!info.exists()) {
        remember(QByteArray());
        return Missing;
    }
    const auto broken = [&k, owner] {
        qCInfo(lcData) << "could not use" << k;
        if (owner) {
            knownFiles().remove(k);
            brokenPaths().insert(k);
        }
        return Broken;
    };
    const auto tooLarge = [&path, &k, owner] {
        if (!owner)
            return TooLarge;
        // Keeping part of the list would lose the rest at the next save; it is refused whole and
        // moved aside (a rename: no copy of a huge file in memory or on a full disk), where the
        // user can still reach it. If even that fails, the first save copies it first.
        const QString aside = asidePath(path);
        qCInfo(lcData) << "too large:" << path << "moved to" << aside;
        QFile::remove(aside);
        if (!QFile::rename(path, aside))
            brokenPaths().insert(k);
        report(QCoreApplication::translate("DataFile", "数据文件 %1 过大，未载入，已另存为 %2")
                   .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(aside)));
        return TooLarge;
    };
    bool ok = false;
    const QByteArray bytes = RegularFile::read(path, limits.maxBytes, &ok);
    if (!ok)
        return broken();
    if (bytes.size() > limits.maxBytes)
        return tooLarge();
    if (bytes.trimmed().isEmpty()) {
        remember(bytes);
        return Missing;
    }
    int replaced = 0;
    bool guessed = false;
    switch (parse(bytes, limits, root, &replaced, &guessed)) {
    case XmlReadStatus::Ok:
        if (owner)
            brokenPaths().remove(k);
        remember(bytes);
        if (replaced > 0 || guessed)
            keepOriginal(path, bytes, replaced);
        return Loaded;
    case XmlReadStatus::TooLarge:
        return tooLarge();
    case XmlReadStatus::Malformed:
    case XmlReadStatus::TooDeep:
        break;
    }
    return broken();
}

void assumeRead(const QString &path, const QByteArray &document)
{
    const QString k = key(path);
    const auto known = knownFiles().find(k);
    if (known != knownFiles().end() && known->bytes.trimmed().isEmpty())
        known->bytes = document;
}

bool save(const QString &path, const QByteArray &document, Merge merge)
{
    const QString k = key(path);
    if (brokenPaths().contains(k) && QFileInfo(path).isFile()) {
        // Without a complete copy the user's old data would be gone for good, so do not
        // replace it; the copy is written with the same checks as the data file itself.
        QFile old;
        if (!RegularFile::open(&old, path)) {
            saveFailed(old.errorString());
            return false;
        }
        const QByteArray oldBytes = old.readAll();
        if (old.error() != QFileDevice::NoError) {
            saveFailed(old.errorString());
            return false;
        }
        const QString aside = asidePath(path);
        if (!saveCopy(aside, oldBytes))
            return false;
        report(QCoreApplication::translate("DataFile", "数据文件 %1 无法读取，原内容已另存为 %2")
                   .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(aside)));
    }
    const QByteArray bytes = brokenPaths().contains(k) ? document : mergedWithDisk(path, document, merge);
    if (!saveBytes(path, bytes))
        return false;
    brokenPaths().remove(k);
    // Our own view of the file: what another instance adds from now on is theirs at the next save.
    const XmlLimits known = knownFiles().value(k, {document, limits(100000)}).limits;
    knownFiles().insert(k, {document, known});
    s_failureReported = false;
    return true;
}

bool writeAtomically(const QString &path, const QByteArray &bytes, QString *error, Access access)
{
    // QSaveFile writes through links; a private file never goes where a link leads out.
    if (access == Access::Private && !replaceOutsideLink(path, error))
        return false;
    QSaveFile file(path);
    const auto fail = [&file, error] {
        if (error)
            *error = file.errorString();
        // Not committed: the destructor removes the temporary file, the old one stays.
        file.cancelWriting();
        return false;
    };
    // Unbuffered: QSaveFile's buffer is flushed inside commit(), whose only check is the error
    // of write() itself, so a failed final flush would rename an incomplete file over the old
    // one. Each write goes to the file here and is checked; a short write is continued, so the
    // error of the call that writes nothing carries the system's reason (a full disk).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail();
    // A new file is the user's alone, whatever the umask. One that was there keeps its owner's
    // bits (QSaveFile copies them) and loses only what it granted to others.
    // A file of the user's own outside the data folder keeps what QSaveFile gives it: the old
    // file's mode, else the umask's.
    if (access == Access::Private) {
        const QFileInfo existing(path);
        file.setPermissions(existing.exists() ? PrivateFolder::ownerOnly(existing.permissions())
                                              : PrivateFolder::kFileMode);
    }
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return fail();
        done += written;
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return fail();
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString saveFailureMessage(const QString &systemReason)
{
    for (int code : diskFullErrorCodes()) {
        if (systemReason == qt_error_string(code))
            return QCoreApplication::translate("DataFile", "保存失败：磁盘空间不足");
    }
    return QCoreApplication::translate("DataFile", "保存失败：%1").arg(systemReason);
}

void setReporter(Reporter receiver)
{
    reporter() = std::move(receiver);
}

} // namespace DataFile
