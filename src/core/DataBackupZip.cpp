// Backup archives through libzip.
#include "DataBackup.h"

#include "DataFile.h"
#include "LibraryPaths.h"
#include "PrivateFolder.h"
#include "ZipLibrary.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The manifest sits at the top of the archive and every data file sits under kDataPrefix. This
// lets check() tell the two apart by name alone, before any bytes are read.
constexpr char kManifest[] = "manifest.json";
constexpr char kDataPrefix[] = "data/";
// check() compares the format string exactly. It refuses a version above kFormatVersion and
// accepts an equal or lower one, including a missing version, which reads as 0.
constexpr char kFormat[] = "QuorvikPcAssist backup";
constexpr int kFormatVersion = 1;
// This caps both the manifest's declared size and the bytes read from it.
constexpr qint64 kMaxManifestBytes = 64 * 1024;

// zip_discard frees the archive without writing it, so an archive still held on an early return
// leaves nothing behind. The call table is held because every libzip call goes through ZipCalls.
struct ZipDiscard
{
    const ZipCalls *zip;
    void operator()(zip_t *archive) const { zip->zip_discard(archive); }
};
using Zip = std::unique_ptr<zip_t, ZipDiscard>;

// This closes an entry that readEntry opened, whatever path readEntry returns by.
struct ZipFileClose
{
    const ZipCalls *zip;
    void operator()(zip_file_t *file) const { zip->zip_fclose(file); }
};

// A file name that stays in the data folder: letters, digits, '_', '-', '.', no leading dot.
bool plainName(const QString &name)
{
    // The first character cannot be a dot, so hidden names are refused, and a name is 1 to 100
    // characters long. For example, "notes.xml" passes, ".x" and "a/b" fail, and "a..b" matches
    // the pattern but fails the ".." test.
    static const QRegularExpression plain(u"^[A-Za-z0-9_][A-Za-z0-9_.\\-]{0,99}$"_s);
    return plain.match(name).hasMatch() && !name.contains(u".."_s);
}

// This is the lowercase hex digest, 64 characters long. It is the form written to the manifest and
// compared against it in check().
QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Reads at most limit + 1 bytes of entry index: more than declared shows as a longer result.
bool readEntry(const ZipCalls &zip, zip_t *archive, zip_uint64_t index, qint64 limit, QByteArray *bytes)
{
    std::unique_ptr<zip_file_t, ZipFileClose> file(zip.zip_fopen_index(archive, index, 0), ZipFileClose{&zip});
    if (!file)
        return false;
    bytes->clear();
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip.zip_fread(file.get(), buffer, sizeof buffer);
        // A negative count means a read error; zero means the entry ended, so the read is
        // complete.
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes->append(buffer, qsizetype(n));
        // Reading stops once the total passes limit. The caller compares the result with the
        // declared size, so a longer result fails there.
        if (bytes->size() > limit)
            return true;
    }
}

// The manifest lists each file's name, size and SHA-256. The archive is built in a libzip memory
// source, copied out whole, and only then written to disk.
bool writeArchive(const QString &archivePath, const QMap<QString, QByteArray> &files, const QDateTime &now,
                  QString *error)
{
    // calls() is null when the library could not be loaded, and problem() gives the reason.
    const ZipLibrary library;
    if (!library.calls()) {
        *error = QCoreApplication::translate("DataBackup", "无法写入备份文件“%1”：%2")
                     .arg(QDir::toNativeSeparators(archivePath), library.problem());
        return false;
    }
    const ZipCalls &zip = *library.calls();
    QJsonArray list;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // JSON numbers are doubles. Sizes stay exact far beyond kMaxFileBytes.
        list.append(QJsonObject{{u"name"_s, it.key()},
                                {u"size"_s, double(it.value().size())},
                                {u"sha256"_s, QString::fromLatin1(sha256(it.value()))}});
    }
    // check() reads back the keys format, version, created, program and files.
    const QByteArray manifest = QJsonDocument(QJsonObject{
                                                  {u"format"_s, QString::fromLatin1(kFormat)},
                                                  {u"version"_s, kFormatVersion},
                                                  {u"program"_s, QCoreApplication::applicationVersion()},
                                                  {u"created"_s, now.toString(Qt::ISODate)},
                                                  {u"files"_s, list},
                                              })
                                    .toJson();
    // Made in memory, then written as every private file is: checked to the last byte, replacing
    // an older archive only when complete, readable by the user alone.
    zip_error_t openError;
    zip.zip_error_init(&openError);
    zip_source_t *memory = zip.zip_source_buffer_create(nullptr, 0, 0, &openError);
    // ZIP_TRUNCATE starts a new, empty archive inside the memory source.
    zip_t *archive = memory ? zip.zip_open_from_source(memory, ZIP_TRUNCATE, &openError) : nullptr;
    if (!archive) {
        *error = QCoreApplication::translate("DataBackup", "无法创建备份文件“%1”：%2")
                     .arg(QDir::toNativeSeparators(archivePath),
                          QString::fromLocal8Bit(zip.zip_error_strerror(&openError)));
        zip.zip_error_fini(&openError);
        // When opening fails, the source is still owned here and must be freed.
        if (memory)
            zip.zip_source_free(memory);
        return false;
    }
    zip.zip_error_fini(&openError);
    // Kept past zip_close, which writes the archive into it.
    zip.zip_source_keep(memory);
    // Together with zip_source_keep, this extra reference keeps the written bytes alive after the
    // archive is freed, and it releases them on every return.
    const std::unique_ptr<zip_source_t, decltype(zip.zip_source_free)> keep(memory, zip.zip_source_free);
    // Until zip_close succeeds, the guard discards the archive on return.
    Zip guard(archive, ZipDiscard{&zip});
    const auto add = [&](const QByteArray &name, const QByteArray &bytes) {
        // With freep 0, libzip reads the caller's bytes at zip_close and does not free them. The
        // manifest and the values of files outlive that call.
        zip_source_t *source = zip.zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        if (!source)
            return false;
        const zip_int64_t index = zip.zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // The archive did not take this source, so it is freed here.
            zip.zip_source_free(source);
            return false;
        }
        // Every entry is stamped with the backup time rather than its file's own time.
        zip.zip_file_set_mtime(archive, zip_uint64_t(index), time_t(now.toSecsSinceEpoch()), 0);
        return true;
    };
    bool ok = add(kManifest, manifest);
    for (auto it = files.cbegin(); ok && it != files.cend(); ++it)
        ok = add(kDataPrefix + it.key().toUtf8(), it.value());
    // zip_close is what actually writes every entry into the memory source. If it fails, the guard
    // discards the archive.
    if (!ok || zip.zip_close(archive) != 0) {
        *error = QCoreApplication::translate("DataBackup", "无法写入备份文件“%1”：%2")
                     .arg(QDir::toNativeSeparators(archivePath), QString::fromLocal8Bit(zip.zip_strerror(archive)));
        return false;
    }
    // A successful zip_close has already freed the archive, so the guard must not discard it a
    // second time.
    guard.release();
    QByteArray bytes;
    zip_stat_t stat;
    zip.zip_stat_init(&stat);
    // If any step of reading the finished archive back fails, bytes stays empty. The manifest is
    // always added, so an empty result can only mean a failure.
    if (zip.zip_source_stat(memory, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && zip.zip_source_open(memory) == 0) {
        bytes.resize(qsizetype(stat.size));
        const zip_int64_t read = zip.zip_source_read(memory, bytes.data(), stat.size);
        zip.zip_source_close(memory);
        if (read != zip_int64_t(stat.size))
            bytes.clear();
    }
    QString reason;
    // writeAtomically replaces archivePath only on commit, so an older archive survives any
    // failure here.
    if (bytes.isEmpty() || !DataFile::writeAtomically(archivePath, bytes, &reason)) {
        *error = QCoreApplication::translate("DataBackup", "无法写入备份文件“%1”：%2")
                     .arg(QDir::toNativeSeparators(archivePath), DataFile::saveFailureMessage(reason));
        return false;
    }
    return true;
}

// This applies the same limits as check(): per file, in total and in count. Any breach fails the
// whole backup and leaves nothing partial.
bool readDataFolder(const QString &dataFolder, QMap<QString, QByteArray> *files, QString *error)
{
    qint64 total = 0;
    for (const QString &name : DataBackup::dataFiles(dataFolder)) {
        QFile file(QDir(dataFolder).filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            *error
                = QCoreApplication::translate("DataBackup", "无法读取数据文件“%1”：%2").arg(name, file.errorString());
            return false;
        }
        // Reading one byte past the limit catches a file that grew after dataFiles listed it.
        const QByteArray bytes = file.read(DataBackup::kMaxFileBytes + 1);
        total += bytes.size();
        // The count test runs before the insert. With 64 files already read, a 65th is refused.
        if (bytes.size() > DataBackup::kMaxFileBytes || total > DataBackup::kMaxTotalBytes
            || files->size() >= DataBackup::kMaxFiles) {
            *error = QCoreApplication::translate("DataBackup", "数据文件夹中的文件太大或太多，无法备份。");
            return false;
        }
        files->insert(name, bytes);
    }
    return true;
}

} // namespace

bool DataBackup::available()
{
    return true;
}

bool DataBackup::write(const QString &dataFolder, const QString &archivePath, const QDateTime &now, QString *error)
{
    QMap<QString, QByteArray> files;
    // Reading comes first, so a data folder over the limits writes no archive at all.
    return readDataFolder(dataFolder, &files, error) && writeArchive(archivePath, files, now, error);
}

bool DataBackup::check(const QString &archivePath, Contents *contents, QString *error)
{
    const QString shown = QDir::toNativeSeparators(archivePath);
    const ZipLibrary library;
    if (!library.calls()) {
        *error = library.problem();
        return false;
    }
    const ZipCalls &zip = *library.calls();
    int code = 0;
    // ZIP_CHECKCONS makes the open also check that the archive is consistent.
    Zip archive(zip.zip_open(LibraryPaths::zipPath(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code),
                ZipDiscard{&zip});
    if (!archive) {
        *error = code == ZIP_ER_NOENT || code == ZIP_ER_OPEN || code == ZIP_ER_READ
            ? QCoreApplication::translate("DataBackup", "无法打开备份文件“%1”。").arg(shown)
            : QCoreApplication::translate("DataBackup", "“%1”不是有效的备份文件：文件已损坏，或不是 zip 文件。")
                  .arg(shown);
        return false;
    }
    const zip_int64_t count = zip.zip_get_num_entries(archive.get(), 0);
    // An archive holds one manifest plus at most kMaxFiles data files. Anything outside 1 to 65
    // entries is refused before a name is looked at.
    if (count < 1 || count > kMaxFiles + 1) {
        *error = QCoreApplication::translate("DataBackup", "“%1”不是本程序的备份文件。").arg(shown);
        return false;
    }
    // First the directory alone: names, kinds and declared sizes, before a byte is unpacked.
    qint64 total = 0;
    zip_int64_t manifestIndex = -1;
    QMap<QString, zip_uint64_t> dataIndex;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip.zip_stat_init(&stat);
        if (zip.zip_stat_index(archive.get(), zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)
            || !(stat.valid & ZIP_STAT_SIZE)) {
            *error = QCoreApplication::translate("DataBackup", "“%1”不是有效的备份文件：文件已损坏。").arg(shown);
            return false;
        }
        const QString name = QString::fromUtf8(stat.name);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // The result is ignored. If the call fails, attributes stays 0, which reads as "no type
        // recorded".
        zip.zip_file_get_external_attributes(archive.get(), zip_uint64_t(i), 0, &system, &attributes);
        // The Unix file type in the high half: anything but a regular file (a link above all).
        const zip_uint32_t type = (attributes >> 16) & 0170000;
        // For example, a link stored as 0120777 << 16 gives type 0120000 and is refused. A file
        // stored as 0100644 << 16 gives 0100000 and passes.
        if (system == ZIP_OPSYS_UNIX && type != 0 && type != 0100000) {
            *error = QCoreApplication::translate("DataBackup", "“%1”中含有链接或特殊文件（%2），为安全起见不予恢复。")
                         .arg(shown, name);
            return false;
        }
        // "data/sub/x" is not data, because plainName allows no '/'.
        const bool isData = name.startsWith(QLatin1StringView(kDataPrefix))
            && plainName(name.mid(qsizetype(sizeof kDataPrefix) - 1));
        // These path tests apply to every name, the manifest's included.
        if (name.contains(u".."_s) || name.startsWith(u'/') || name.contains(u'\\') || name.contains(u':')) {
            *error = QCoreApplication::translate("DataBackup",
                                                 "“%1”中含有指向数据文件夹以外的路径（%2），为安全起见不予恢复。")
                         .arg(shown, name);
            return false;
        }
        if (name != QLatin1StringView(kManifest) && !isData) {
            *error = QCoreApplication::translate("DataBackup", "“%1”不是本程序的备份文件。").arg(shown);
            return false;
        }
        // This test applies only when libzip reports an encryption method.
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
            *error = QCoreApplication::translate("DataBackup", "“%1”中的文件已加密，无法恢复。").arg(shown);
            return false;
        }
        const qint64 limit = isData ? kMaxFileBytes : kMaxManifestBytes;
        // The manifest's size counts toward the total too. For example, eight data files of 16 MiB
        // reach exactly 128 MiB and pass, but a ninth makes 144 MiB and is refused.
        if (stat.size > zip_uint64_t(limit) || (total += qint64(stat.size)) > kMaxTotalBytes) {
            *error = QCoreApplication::translate("DataBackup",
                                                 "“%1”中的文件“%2”大小为 %3 字节，远超数据文件应有的大小，不予恢复。")
                         .arg(shown, name, QString::number(stat.size));
            return false;
        }
        if (isData)
            dataIndex.insert(name.mid(qsizetype(sizeof kDataPrefix) - 1), zip_uint64_t(i));
        else
            manifestIndex = i;
    }
    QByteArray manifestBytes;
    if (manifestIndex < 0
        || !readEntry(zip, archive.get(), zip_uint64_t(manifestIndex), kMaxManifestBytes, &manifestBytes)) {
        *error = QCoreApplication::translate("DataBackup", "“%1”不是本程序的备份文件。").arg(shown);
        return false;
    }
    // Text that is not JSON gives an empty object. Its format is then empty, so the next test
    // fails.
    const QJsonObject manifest = QJsonDocument::fromJson(manifestBytes).object();
    if (manifest.value(u"format"_s).toString() != QLatin1StringView(kFormat)) {
        *error = QCoreApplication::translate("DataBackup", "“%1”不是本程序的备份文件。").arg(shown);
        return false;
    }
    if (manifest.value(u"version"_s).toInt() > kFormatVersion) {
        *error = QCoreApplication::translate("DataBackup", "“%1”由更新版本的程序写成，请先升级本程序。").arg(shown);
        return false;
    }
    Contents read;
    read.created = QDateTime::fromString(manifest.value(u"created"_s).toString(), Qt::ISODate);
    read.programVersion = manifest.value(u"program"_s).toString();
    const QJsonArray listed = manifest.value(u"files"_s).toArray();
    // Counts are compared first, and then every listed name must be found below. A listed file
    // absent from the archive fails there.
    if (listed.size() != dataIndex.size()) {
        *error = QCoreApplication::translate("DataBackup", "“%1”不完整：清单与其中的文件不符。").arg(shown);
        return false;
    }
    for (const QJsonValue &value : listed) {
        const QJsonObject entry = value.toObject();
        const QString name = entry.value(u"name"_s).toString();
        const auto index = dataIndex.constFind(name);
        QByteArray bytes;
        if (index == dataIndex.cend() || !readEntry(zip, archive.get(), *index, kMaxFileBytes, &bytes)) {
            *error = QCoreApplication::translate("DataBackup", "“%1”不完整或已损坏：无法读出“%2”。").arg(shown, name);
            return false;
        }
        // The declared size is tested before the checksum is computed.
        if (bytes.size() != qint64(entry.value(u"size"_s).toDouble())
            || sha256(bytes) != entry.value(u"sha256"_s).toString().toLatin1()) {
            *error = QCoreApplication::translate("DataBackup", "“%1”已损坏：“%2”的内容与校验值不符。").arg(shown, name);
            return false;
        }
        read.files.insert(name, bytes);
    }
    *contents = read;
    return true;
}

bool DataBackup::restore(const QString &dataFolder, const Contents &contents, const QDateTime &now, QString *keptCopy,
                         QString *error)
{
    QMap<QString, QByteArray> current;
    // The current files are read first so the kept copy is complete. A data folder over the limits
    // fails here, before anything is changed.
    if (!readDataFolder(dataFolder, &current, error))
        return false;
    const QDir data(dataFolder);
    if (!PrivateFolder::makeMissing(data.filePath(QLatin1StringView(kKeptFolder)))) {
        *error = QCoreApplication::translate("DataBackup", "无法在数据文件夹中创建“%1”文件夹，没有恢复。")
                     .arg(QLatin1StringView(kKeptFolder));
        return false;
    }
    const QString kept = data.filePath(
        QLatin1StringView(kKeptFolder) + u'/'
        + QCoreApplication::translate("DataBackup", "恢复前的数据-%1.zip").arg(now.toString(u"yyyyMMdd-HHmmss"_s)));
    // Nothing in the data folder changes until this kept copy is written.
    if (!writeArchive(kept, current, now, error))
        return false;
    *keptCopy = kept;

    // put is used both to restore and to roll back. It writes each file atomically, then removes
    // those of current that files lacks.
    const auto put = [&](const QMap<QString, QByteArray> &files, QString *failure) {
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            // Checked to the last byte; a link leading out of the data folder is replaced by the
            // file, never written through.
            QString reason;
            if (!DataFile::writeAtomically(data.filePath(it.key()), it.value(), &reason)) {
                *failure = QCoreApplication::translate("DataBackup", "无法写入“%1”：%2")
                               .arg(it.key(), DataFile::saveFailureMessage(reason));
                return false;
            }
        }
        for (auto it = current.cbegin(); it != current.cend(); ++it) {
            // Only names from current are removed, so files that dataFiles skips stay as they are:
            // .broken copies, hidden files and folders.
            if (!files.contains(it.key()))
                QFile::remove(data.filePath(it.key()));
        }
        return true;
    };
    QString failure;
    if (!put(contents.files, &failure)) {
        QString ignored;
        // The rollback writes every old file back. Its own failure is ignored, because the kept
        // archive still holds that data.
        put(current, &ignored);
        *error = QCoreApplication::translate("DataBackup", "恢复失败，原来的数据已放回：%1").arg(failure);
        return false;
    }
    return true;
}
