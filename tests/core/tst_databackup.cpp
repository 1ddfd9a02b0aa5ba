// Tests of the data backup: backup -> wipe -> restore, archives that must change nothing (damaged,
// foreign, paths leading out, links, a 4 GB member), and the daily archives kept.
#include "DataBackup.h"
#include "SmallDisk.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QtEndian>

#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

// A fixed clock handed to every write and restore, so archive dates and kept-copy names come out
// the same on each run.
const QDateTime kNow(QDate(2026, 12, 13), QTime(23, 30));

// Stands for any interface language: every text comes out changed.
class EveryTextTranslator : public QTranslator
{
public:
    // Reports itself as holding translations even though no file was ever loaded into it.
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *source, const char *, int) const override
    {
        // Each source text comes back with a prefix, so a source X becomes "[other] X". The daily
        // archive name checked later carries that prefix.
        return u"[other] "_s + QString::fromUtf8(source);
    }
};

// QVERIFY and QCOMPARE return only from this helper. A failed write marks the running test failed,
// but the caller carries on.
void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray get(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as a marker rather than as empty bytes, so it never
    // compares equal to an empty expected value.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every file of a folder with its bytes (the kept copies' folder left out).
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    // Only plain, hidden and system files are listed, never subfolders. Keys are bare file names,
    // so two snapshots compare name by name in sorted order.
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(name, get(QDir(folder).filePath(name)));
    return files;
}

// A symbolic link's Unix file type, as archives carry it on any system (Windows has no S_IFLNK).
constexpr quint32 kUnixLink = 0120000;

// One archive member: its path inside the archive, its content and an optional Unix mode.
struct Entry
{
    QByteArray name;
    QByteArray bytes;
    quint32 unixMode = 0; // 0: as libzip sets it
};

// An archive written with libzip directly, entry by entry.
QString makeZip(const QString &path, const QList<Entry> &entries)
{
    int code = 0;
    // ZIP_TRUNCATE replaces any archive already at the path. A null archive means the open failed,
    // and an empty string goes back.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return {};
    for (const Entry &entry : entries) {
        // The last argument 0 tells libzip not to free the buffer. The entry bytes must stay alive
        // until zip_close, and they do, because the list outlives this function.
        zip_source_t *source = zip_source_buffer(archive, entry.bytes.constData(), zip_uint64_t(entry.bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_UTF_8);
        // With ZIP_OPSYS_UNIX the file type and mode sit in the upper 16 bits of the external
        // attributes, hence the shift.
        if (entry.unixMode)
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, entry.unixMode << 16);
    }
    // The path is returned only when zip_close writes the archive; an empty string means failure,
    // which callers check with isEmpty.
    return zip_close(archive) == 0 ? path : QString();
}

// Builds the manifest by hand, without escaping, so names must not hold quotes. Each name loses
// its first five bytes, the "data/" prefix: "data/settings.dat" with "restored" is listed as
// settings.dat, size 8, with the SHA-256 of those 8 bytes.
QByteArray manifestFor(const QList<Entry> &data)
{
    QByteArray files;
    for (const Entry &entry : data) {
        if (!files.isEmpty())
            files += ',';
        files += "{\"name\":\"" + entry.name.mid(5) + "\",\"size\":" + QByteArray::number(entry.bytes.size())
            + ",\"sha256\":\"" + QCryptographicHash::hash(entry.bytes, QCryptographicHash::Sha256).toHex() + "\"}";
    }
    // The refused test's "newer" case edits the version 1 written here.
    return "{\"format\":\"QuorvikPcAssist backup\",\"version\":1,\"files\":[" + files + "]}";
}

// Sets the uncompressed size of every entry to size in both the local and the central headers.
void claimSize(const QString &path, quint32 size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // Walks every occurrence of a header signature, resuming 4 bytes past each one, and writes
    // size little-endian at the given offset from it.
    const auto patch = [&](const QByteArray &signature, int offset) {
        for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4))
            qToLittleEndian<quint32>(size, bytes.data() + at + offset);
    };
    // Offset 22 in a ZIP local file header is the uncompressed-size field, after signature,
    // versions, flags, method, time, date, CRC and compressed size.
    patch(QByteArray("PK\x03\x04", 4), 22);
    // The central directory header has one more 2-byte version field, which moves the same field
    // to offset 24.
    patch(QByteArray("PK\x01\x02", 4), 24);
    // The patched bytes have the same length, so writing them over the file from the start leaves
    // its size unchanged.
    file.seek(0);
    file.write(bytes);
}

} // namespace

class TestDataBackup : public QObject
{
    Q_OBJECT

private slots:
    // If backups are not available, the run fails here before any test slot runs.
    void initTestCase() { QVERIFY(DataBackup::available()); }
    void backupWipeRestore();
    void filesTaken();
    void refused_data();
    void refused();
    void dailyArchivesKept();
    void dailyArchivesKeptAcrossLanguages();
    void restoreNeverWritesThroughLinks();
    void restoreOnNearlyFullDisk();
    void archivesAndFoldersArePrivate();
    void dailyArchivesOfEveryLanguageByDate();
};

void TestDataBackup::backupWipeRestore()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(u"data"_s);
    QVERIFY(QDir().mkpath(data));
    put(data + u"/settings.dat"_s, "<torvel><common><first_run>false</first_run></common></torvel>");
    put(data + u"/luw.dat"_s, "<torvel><website text=\"例子\" url=\"https://example.com/\"/></torvel>");
    put(data + u"/schedules.dat"_s, "<torvel><schedule type=\"2\" datetime=\"2026-12-14 08:00:00\"/></torvel>");
    // A larger file of one repeated byte sits beside the small text files in the backup.
    put(data + u"/weather.dat"_s, QByteArray(100000, '\x01'));
    const QMap<QString, QByteArray> before = snapshot(data);

    const QString archive = dir.filePath(u"backup.zip"_s);
    QString error;
    // On failure the error text becomes the QVERIFY2 message.
    QVERIFY2(DataBackup::write(data, archive, kNow, &error), qPrintable(error));

    // Wiped: one file gone, one changed, one new.
    QVERIFY(QFile::remove(data + u"/luw.dat"_s));
    put(data + u"/schedules.dat"_s, "<torvel/>");
    put(data + u"/lup.dat"_s, "<torvel><program name=\"新\"/></torvel>");
    const QMap<QString, QByteArray> wiped = snapshot(data);

    DataBackup::Contents contents;
    QVERIFY2(DataBackup::check(archive, &contents, &error), qPrintable(error));
    // The archive must give back exactly the files taken before the wipe, not the wiped state on
    // disk.
    QCOMPARE(contents.files, before);
    QCOMPARE(contents.created, kNow);
    QString kept;
    // Restoring one minute after kNow gives 23:31:00. kept receives the path of the archive
    // holding the state the restore replaced.
    QVERIFY2(DataBackup::restore(data, contents, kNow.addSecs(60), &kept, &error), qPrintable(error));
    QCOMPARE(snapshot(data), before);

    // What was there is kept as a dated archive that restores like any backup.
    QVERIFY(kept.contains(u"20261213-233100"_s));
    DataBackup::Contents keptContents;
    QVERIFY2(DataBackup::check(kept, &keptContents, &error), qPrintable(error));
    // The kept copy holds the wiped state: without luw.dat, with the changed schedules.dat and
    // with the new lup.dat.
    QCOMPARE(keptContents.files, wiped);
}

void TestDataBackup::filesTaken()
{
    QTemporaryDir dir;
    put(dir.filePath(u"settings.dat"_s), "s");
    // Names with extra suffixes after .dat are not taken.
    put(dir.filePath(u"luw.dat.broken"_s), "b");
    put(dir.filePath(u"luw.dat.broken.2"_s), "b");
    QVERIFY(QDir(dir.path()).mkdir(u"backups"_s));
#ifndef Q_OS_WIN
    // On Windows QFile::link makes a shortcut, an ordinary file.
    QVERIFY(QFile::link(u"/etc/passwd"_s, dir.filePath(u"lup.dat"_s)));
#endif
    // One byte over kMaxFileBytes is enough to leave a file out.
    put(dir.filePath(u"huge.dat"_s), QByteArray(DataBackup::kMaxFileBytes + 1, 'x'));
    // Only settings.dat qualifies. The suffixed names, the folder, the link and the oversized file
    // are all left out.
    QCOMPARE(DataBackup::dataFiles(dir.path()), QStringList{u"settings.dat"_s});
}

void TestDataBackup::refused_data()
{
    // Each row names an archive kind built in refused() and a piece of text the error message must
    // contain.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    QTest::newRow("not a zip") << u"text"_s << u"不是有效的备份文件"_s;
    QTest::newRow("truncated") << u"truncated"_s << u"不是有效的备份文件"_s;
    QTest::newRow("foreign zip") << u"foreign"_s << u"不是本程序的备份文件"_s;
    QTest::newRow("path out") << u"dotdot"_s << u"数据文件夹以外"_s;
    QTest::newRow("absolute path") << u"absolute"_s << u"数据文件夹以外"_s;
    QTest::newRow("link") << u"link"_s << u"链接"_s;
    // 4294967294 is the 0xFFFFFFFE that claimSize writes into the headers.
    QTest::newRow("4 GB member") << u"huge"_s << u"4294967294 字节"_s;
    QTest::newRow("checksum") << u"checksum"_s << u"校验值不符"_s;
    QTest::newRow("file missing") << u"missing"_s << u"不完整"_s;
    QTest::newRow("newer format") << u"newer"_s << u"更新版本"_s;
}

void TestDataBackup::refused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString data = dir.filePath(u"data"_s);
    QVERIFY(QDir().mkpath(data));
    put(data + u"/settings.dat"_s, "current");
    const QString archive = dir.filePath(u"in.zip"_s);
    // The one member most bad archives share, listed in a manifest that matches it.
    const Entry settings{"data/settings.dat", "restored"};
    const QByteArray manifest = manifestFor({settings});
    if (kind == u"text") {
        // A plain text file, not a zip at all.
        put(archive, "BEGIN:VCALENDAR\r\n");
    } else if (kind == u"truncated") {
        QString error;
        QVERIFY(DataBackup::write(data, archive, kNow, &error));
        const QByteArray whole = get(archive);
        // A real backup cut to half its length, so the zip structure is incomplete.
        put(archive, whole.left(whole.size() / 2));
    } else if (kind == u"foreign") {
        // A valid zip with no manifest.
        QVERIFY(!makeZip(archive, {{"readme.txt", "hello"}, {"photos/a.jpg", "jpg"}}).isEmpty());
    } else if (kind == u"dotdot") {
        // Valid manifest and member, plus one entry whose path climbs two levels out of the data
        // folder; the evil.sh check at the end covers it.
        QVERIFY(!makeZip(archive, {{"manifest.json", manifest}, settings, {"data/../../evil.sh", "x"}}).isEmpty());
    } else if (kind == u"absolute") {
        QVERIFY(!makeZip(archive, {{"manifest.json", manifest}, {"/etc/cron.d/x", "x"}}).isEmpty());
    } else if (kind == u"link") {
        // A symbolic-link entry whose content is the link target, under the name of a real data
        // file.
        QVERIFY(!makeZip(archive, {{"manifest.json", manifest}, {"data/settings.dat", "/etc/passwd", kUnixLink | 0777}})
                     .isEmpty());
    } else if (kind == u"huge") {
        QVERIFY(!makeZip(archive, {{"manifest.json", manifest}, {"data/settings.dat", QByteArray(1000, 0)}}).isEmpty());
        // The stored data is 1000 bytes, but both headers now claim 0xFFFFFFFE.
        claimSize(archive, 0xFFFFFFFEu);
    } else if (kind == u"checksum") {
        // "restorEd" has the same 8-byte length as "restored", so only the SHA-256 in the manifest
        // disagrees.
        QVERIFY(!makeZip(archive, {{"manifest.json", manifest}, {"data/settings.dat", "restorEd"}}).isEmpty());
    } else if (kind == u"missing") {
        // The manifest lists luw.dat, but the archive carries only settings.dat.
        QVERIFY(
            !makeZip(archive, {{"manifest.json", manifestFor({settings, {"data/luw.dat", "w"}})}, settings}).isEmpty());
    } else if (kind == u"newer") {
        QByteArray newer = manifest;
        // Only the version number changes; the members still match.
        newer.replace("\"version\":1", "\"version\":2");
        QVERIFY(!makeZip(archive, {{"manifest.json", newer}, settings}).isEmpty());
    }
    const QMap<QString, QByteArray> before = snapshot(data);
    DataBackup::Contents contents;
    QString error;
    QVERIFY(!DataBackup::check(archive, &contents, &error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    // A refused archive leaves contents.files empty, so nothing half-read can be restored.
    QVERIFY(contents.files.isEmpty());
    // Nothing touched: no file changed, no kept copy made, nothing written outside.
    QCOMPARE(snapshot(data), before);
    // No folder of kept copies appears inside the data folder.
    QVERIFY(!QFileInfo::exists(data + u"/backups"_s));
    QVERIFY(!QFileInfo::exists(dir.filePath(u"evil.sh"_s)));
}

void TestDataBackup::dailyArchivesKept()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(u"data"_s);
    const QString folder = dir.filePath(u"daily"_s);
    QVERIFY(QDir().mkpath(data) && QDir().mkpath(folder));
    put(data + u"/settings.dat"_s, "s");
    // Nine old archives, one for each of December 1 to 9.
    for (int day = 1; day <= 9; ++day)
        put(QDir(folder).filePath(DataBackup::dailyArchiveName(QDate(2026, 12, day))), "old");
    // Not an archive name, so it must survive rotation.
    put(QDir(folder).filePath(u"notes.txt"_s), "mine");
    bool written = false;
    QString error;
    // Writing day 13 gives ten dated archives. With kKeptDailyArchives archives plus notes.txt
    // left, day 3 gone and day 4 kept, the oldest three go and days 4 to 9 and 13 stay.
    QVERIFY2(DataBackup::writeDaily(data, folder, QDate(2026, 12, 13), kNow, &written, &error), qPrintable(error));
    QVERIFY(written);
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    QCOMPARE(names.size(), DataBackup::kKeptDailyArchives + 1);
    QVERIFY(names.contains(u"notes.txt"_s));
    QVERIFY(names.contains(DataBackup::dailyArchiveName(QDate(2026, 12, 13))));
    QVERIFY(!names.contains(DataBackup::dailyArchiveName(QDate(2026, 12, 3))));
    QVERIFY(names.contains(DataBackup::dailyArchiveName(QDate(2026, 12, 4))));
    // The same day again writes nothing.
    QVERIFY(DataBackup::writeDaily(data, folder, QDate(2026, 12, 13), kNow, &written, &error));
    QVERIFY(!written);
}

void TestDataBackup::dailyArchivesKeptAcrossLanguages()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(u"data"_s);
    const QString folder = dir.filePath(u"daily"_s);
    QVERIFY(QDir().mkpath(data) && QDir().mkpath(folder));
    put(data + u"/settings.dat"_s, "s");
    bool written = false;
    QString error;
    {
        // Archives written while another interface language was chosen.
        EveryTextTranslator translator;
        QCoreApplication::installTranslator(&translator);
        // kKeptDailyArchives + 2 days, so rotation already runs while names are translated.
        for (int day = 1; day <= DataBackup::kKeptDailyArchives + 2; ++day)
            QVERIFY2(DataBackup::writeDaily(data, folder, QDate(2026, 12, day), kNow, &written, &error),
                     qPrintable(error));
        QVERIFY(DataBackup::writeDaily(data, folder, QDate(2026, 12, 13), kNow, &written, &error));
        QCoreApplication::removeTranslator(&translator);
    }
    // Back in the source language today's archive is there already, and the rotation counts them all.
    QVERIFY(DataBackup::writeDaily(data, folder, QDate(2026, 12, 13), kNow, &written, &error));
    QVERIFY(!written);
    QVERIFY2(DataBackup::writeDaily(data, folder, QDate(2026, 12, 14), kNow, &written, &error), qPrintable(error));
    QVERIFY(written);
    // The folder holds only archives, so this count shows that the translated names took part in
    // rotation.
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), DataBackup::kKeptDailyArchives);
}

void TestDataBackup::restoreNeverWritesThroughLinks()
{
#ifndef Q_OS_UNIX
    QSKIP("QFile::link makes a shortcut on Windows");
#endif
    // luw.dat a link to the user's own file outside the data folder: the restore puts a file of
    // its own there, and what the link led to stays.
    QTemporaryDir dir;
    const QString data = dir.filePath(u"data"_s);
    QVERIFY(QDir().mkpath(data));
    put(data + u"/settings.dat"_s, "<torvel/>");
    const QByteArray thesis = "chapter one\n";
    put(dir.filePath(u"thesis.txt"_s), thesis);
    // The relative target is resolved from the data folder, so it points at dir/thesis.txt.
    QVERIFY(QFile::link(u"../thesis.txt"_s, data + u"/luw.dat"_s));
    DataBackup::Contents contents;
    contents.files.insert(u"luw.dat"_s, "<torvel><website text=\"a\" url=\"https://a.example/\"/></torvel>");
    contents.files.insert(u"settings.dat"_s, "<torvel/>");
    QString kept;
    QString error;
    QVERIFY2(DataBackup::restore(data, contents, kNow, &kept, &error), qPrintable(error));
    QCOMPARE(get(dir.filePath(u"thesis.txt"_s)), thesis);
    // The link itself was replaced by a regular file instead of being followed.
    QVERIFY(!QFileInfo(data + u"/luw.dat"_s).isSymLink());
    QCOMPARE(get(data + u"/luw.dat"_s), contents.files.value(u"luw.dat"_s));
}

void TestDataBackup::restoreOnNearlyFullDisk()
{
    // The data folder on a disk with a few kilobytes left: a restored file that does not fit is
    // never left short while the restore says it is done.
    QTemporaryDir dir;
    const QString data = dir.filePath(u"data"_s);
    QVERIFY(QDir().mkpath(data));
    // Mounts a 256 KiB file system over the data folder for this test.
    const SmallDisk small(data, u"size=256k"_s);
    if (!small.isMounted())
        QSKIP("mounting a small file system needs root and tmpfs");
    const QByteArray settings = "<torvel><common><first_run>false</first_run></common></torvel>";
    put(data + u"/settings.dat"_s, settings);
    const QByteArray oldList = "<torvel><website text=\"old\" url=\"https://old.example/\"/></torvel>";
    put(data + u"/luw.dat"_s, oldList);
    // Filled up to 8 KiB free, room for the kept archive but not for the restored list.
    const qint64 free = QStorageInfo(data).bytesAvailable();
    // Leaves room to subtract 8 KiB and still write a filler of positive size.
    QVERIFY(free > 16 * 1024);
    QByteArray filler(free - 8 * 1024, 'f');
    put(dir.filePath(u"data/filler"_s), filler);
    filler.clear();
    DataBackup::Contents contents;
    // 12 KiB that does not compress: smaller than a buffer of 16 KiB, larger than what is left.
    QByteArray list(12 * 1024, '\0');
    // A fixed seed gives the same 12 KiB on each run.
    QRandomGenerator random(7);
    for (char &c : list)
        c = char('a' + random.bounded(26));
    contents.files.insert(u"luw.dat"_s, list);
    contents.files.insert(u"settings.dat"_s, settings);
    QString kept;
    QString error;
    // The restore must report failure instead of success with a short file.
    QVERIFY(!DataBackup::restore(data, contents, kNow, &kept, &error));
    QVERIFY2(!error.isEmpty(), "a failed restore says why");
    // Both files keep their old bytes, the one that did not fit and the one that did.
    QCOMPARE(get(data + u"/luw.dat"_s), oldList);
    QCOMPARE(get(data + u"/settings.dat"_s), settings);
}

void TestDataBackup::archivesAndFoldersArePrivate()
{
#ifndef Q_OS_UNIX
    QSKIP("file modes are Unix's");
#endif
    // Every group and other bit; private means none of them is set.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QTemporaryDir dir;
    const QString data = dir.filePath(u"data"_s);
    QVERIFY(QDir().mkpath(data));
    put(data + u"/schedules.dat"_s, "<torvel/>");
    // The daily archive into a folder that is not there yet (and its parent), beside one of the
    // user's that is.
    const QString folder = dir.filePath(u"Backups/daily"_s);
    bool written = false;
    QString error;
    QVERIFY2(DataBackup::writeDaily(data, folder, QDate(2026, 12, 13), kNow, &written, &error), qPrintable(error));
    QVERIFY(written);
    // Both folders writeDaily had to create, the daily folder and its parent, have no group or
    // other access.
    for (const QString &made : {folder, dir.filePath(u"Backups"_s)})
        QCOMPARE(QFileInfo(made).permissions() & others, QFileDevice::Permissions());
    const QFileInfo archive(QDir(folder).filePath(DataBackup::dailyArchiveName(QDate(2026, 12, 13))));
    QVERIFY(archive.isFile());
    QCOMPARE(archive.permissions() & others, QFileDevice::Permissions());
    // The archive stays readable by its owner.
    QVERIFY(archive.permissions() & QFileDevice::ReadOwner);
    // The copy a restore keeps, and its folder.
    DataBackup::Contents contents;
    contents.files.insert(u"schedules.dat"_s, "<torvel/>");
    QString kept;
    QVERIFY2(DataBackup::restore(data, contents, kNow, &kept, &error), qPrintable(error));
    QCOMPARE(QFileInfo(kept).permissions() & others, QFileDevice::Permissions());
    // The folder holding the kept copy is checked as well as the copy.
    QCOMPARE(QFileInfo(QFileInfo(kept).absolutePath()).permissions() & others, QFileDevice::Permissions());
    // A folder of the user's own is left as it is.
    const QString own = dir.filePath(u"mine"_s);
    QVERIFY(QDir().mkpath(own));
    // A folder the user made readable by others before writeDaily runs.
    QVERIFY(QFile::setPermissions(own,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                      | QFileDevice::ReadOther | QFileDevice::ExeOther));
    QVERIFY(DataBackup::writeDaily(data, own, QDate(2026, 12, 13), kNow, &written, &error));
    // Modes are set only on folders writeDaily makes; this folder keeps its read-for-others bit.
    QVERIFY(QFileInfo(own).permissions() & QFileDevice::ReadOther);
}

// Archives named in the three languages rotate together, oldest date first; the name follows the
// language it is written in.
void TestDataBackup::dailyArchivesOfEveryLanguageByDate()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(u"data"_s);
    const QString folder = dir.filePath(u"daily"_s);
    QVERIFY(QDir().mkpath(data) && QDir().mkpath(folder));
    put(data + u"/settings.dat"_s, "s");
    const QStringList words{u"备份"_s, u"備份"_s, u"backup"_s};
    // day % 3 picks the word: day 1 gets words[1], day 2 words[2], day 3 words[0]. The "0" gives
    // single-digit days two digits.
    for (int day = 1; day <= 9; ++day)
        put(folder + u"/QuorvikPcAssist-%1-2026-12-0%2.zip"_s.arg(words[day % 3]).arg(day), "old");
    // Archive-like names with no date, or with an unknown word, must survive rotation.
    put(folder + u"/QuorvikPcAssist-备份-notes.zip"_s, "mine");
    put(folder + u"/QuorvikPcAssist-my-own-2026-12-01.zip"_s, "mine");
    bool written = false;
    QString error;
    {
        EveryTextTranslator translator;
        QCoreApplication::installTranslator(&translator);
        QCOMPARE(DataBackup::dailyArchiveName(QDate(2026, 12, 13)), u"QuorvikPcAssist-[other] 备份-2026-12-13.zip"_s);
        // Adds a tenth dated archive. Rotation drops days 1 to 3, whichever word they carry.
        QVERIFY2(DataBackup::writeDaily(data, folder, QDate(2026, 12, 13), kNow, &written, &error), qPrintable(error));
        QCoreApplication::removeTranslator(&translator);
    }
    QVERIFY(written);
    QStringList expected{u"QuorvikPcAssist-[other] 备份-2026-12-13.zip"_s, u"QuorvikPcAssist-备份-notes.zip"_s,
                         u"QuorvikPcAssist-my-own-2026-12-01.zip"_s};
    for (int day = 4; day <= 9; ++day)
        expected << u"QuorvikPcAssist-%1-2026-12-0%2.zip"_s.arg(words[day % 3]).arg(day);
    // Both lists are sorted the same way, so listing order plays no part in the comparison.
    expected.sort();
    QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    names.sort();
    QCOMPARE(names, expected);
}

// Runs the tests under a QCoreApplication without a GUI, which installTranslator needs.
QTEST_GUILESS_MAIN(TestDataBackup)
#include "tst_databackup.moc"
