#include "DataFile.h"

#include "DataFileMerge.h"
#include "DiskFull.h"
#include "PrivateFolder.h"
#include "XmlText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>
#include <QStringDecoder>
#include <QUtf8StringView>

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
// itself is replaced. A link to another file of the data folder is followed.
bool linksOutside(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return false;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString target = QFileInfo(info.symLinkTarget()).absolutePath();
    return folder.isEmpty() || QFileInfo(target).canonicalFilePath() != folder;
}

bool saveBytes(const QString &path, const QByteArray &bytes)
{
    if (linksOutside(path) && !QFile::remove(path)) {
        saveFailed(QStringLiteral("无法替换链接 ") + QDir::toNativeSeparators(path));
        return false;
    }
    QString error;
    if (!DataFile::writeAtomically(path, bytes, &error)) {
        saveFailed(error);
        return false;
    }
    return true;
}

// Where the next copy of a file that could not be used goes: "<path>.broken", then ".broken.1"
// and on; when all are taken, the oldest is reused.
QString asidePath(const QString &path)
{
    constexpr int kCopies = 5;
    QString oldest;
    QDateTime oldestTime;
    for (int i = 0; i < kCopies; ++i) {
        const QString candidate = path + QStringLiteral(".broken") + (i ? u'.' + QString::number(i) : QString());
        const QFileInfo info(candidate);
        if (!info.exists() && !info.isSymLink())
            return candidate;
        if (oldest.isEmpty() || info.lastModified() < oldestTime) {
            oldest = candidate;
            oldestTime = info.lastModified();
        }
    }
    return oldest;
}

// Reads at most maxBytes + 1 bytes of a regular file (a pipe, a device or a folder is never
// opened: reading one could block or never end). Null when it cannot be read.
QByteArray readRegular(const QString &path, qsizetype maxBytes, bool *ok)
{
    *ok = false;
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.read(maxBytes + 1);
    *ok = file.error() == QFileDevice::NoError;
    return bytes;
}

// Files of the program this one replaces were written in the system's 8-bit encoding (GBK on
// Chinese Windows) without a declaration; read as UTF-8 they would count as broken. The choice is
// made after cleaning, so that UTF-8 holding characters XML cannot carry is still UTF-8.
QByteArray asCleanUtf8(const QByteArray &bytes)
{
    QByteArray cleaned = XmlText::cleanUtf8(bytes);
    if (QUtf8StringView(cleaned).isValidUtf8() || bytes.contains('\0'))
        return cleaned;
    const QByteArray start = bytes.left(64).trimmed();
    if (start.startsWith("<?xml") || start.startsWith("\xEF\xBB\xBF"))
        return cleaned;
    // GB18030 is a superset of GBK; without ICU (Windows) the system's own code page is GBK there.
    const auto decoded = [&bytes](QStringDecoder decoder, QByteArray *utf8) {
        if (!decoder.isValid())
            return false;
        const QString text = decoder.decode(bytes);
        if (decoder.hasError())
            return false;
        *utf8 = XmlText::cleanUtf8(text.toUtf8());
        return true;
    };
    QByteArray utf8;
    if (decoded(QStringDecoder("GB18030"), &utf8) || decoded(QStringDecoder(QStringConverter::System), &utf8))
        return utf8;
    return cleaned;
}

XmlReadStatus parse(const QByteArray &bytes, const XmlLimits &limits, XmlNode *root)
{
    return readXmlTree(asCleanUtf8(bytes), limits, root);
}

// ours, merged with what another instance wrote to path since this one last read or wrote it.
// ours itself when nobody did (or when the file on disk cannot be merged).
QByteArray mergedWithDisk(const QString &path, const QByteArray &ours, DataFile::Merge rule)
{
    const auto known = knownFiles().constFind(key(path));
    if (known == knownFiles().cend())
        return ours;
    bool ok = false;
    const QByteArray disk = readRegular(path, known->limits.maxBytes, &ok);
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
        report(QStringLiteral("数据文件 %1 过大，未载入，已另存为 %2")
                   .arg(QFileInfo(path).fileName(), QDir::toNativeSeparators(aside)));
        return TooLarge;
    };
    bool ok = false;
    const QByteArray bytes = readRegular(path, limits.maxBytes, &ok);
    if (!ok)
        return broken();
    if (bytes.size() > limits.maxBytes)
        return tooLarge();
    if (bytes.trimmed().isEmpty()) {
        remember(bytes);
        return Missing;
    }
    switch (parse(bytes, limits, root)) {
    case XmlReadStatus::Ok:
        if (owner)
            brokenPaths().remove(k);
        remember(bytes);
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
        QFile old(path);
        if (!old.open(QIODevice::ReadOnly)) {
            saveFailed(old.errorString());
            return false;
        }
        const QByteArray oldBytes = old.readAll();
        if (old.error() != QFileDevice::NoError) {
            saveFailed(old.errorString());
            return false;
        }
        const QString aside = asidePath(path);
        if (!saveBytes(aside, oldBytes))
            return false;
        report(QStringLiteral("数据文件 %1 无法读取，原内容已另存为 %2")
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
    // The user's alone, whatever the umask or an older file's mode (QSaveFile would keep it).
    // A file of the user's own keeps what QSaveFile gives it: the old file's mode, else the umask's.
    if (access == Access::Private)
        file.setPermissions(PrivateFolder::kFileMode);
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
            return QStringLiteral("保存失败：磁盘空间不足");
    }
    return QStringLiteral("保存失败：") + systemReason;
}

void setReporter(Reporter receiver)
{
    reporter() = std::move(receiver);
}

} // namespace DataFile
