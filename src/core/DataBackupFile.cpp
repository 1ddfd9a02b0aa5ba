// What backups share whatever the build: the files taken, the daily archives' names and rotation.
#include "DataBackup.h"

#include "PrivateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

QString DataBackup::unavailableText()
{
    return QCoreApplication::translate("DataBackup", "此版本不支持备份与恢复数据。");
}

QStringList DataBackup::dataFiles(const QString &dataFolder)
{
    QStringList names;
    const QFileInfoList entries = QDir(dataFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    static const QRegularExpression broken(u"\\.broken(\\.\\d+)?$"_s);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !entry.isFile() || entry.size() > kMaxFileBytes || entry.fileName().startsWith(u'.')
            || broken.match(entry.fileName()).hasMatch())
            continue;
        names << entry.fileName();
    }
    return names;
}

namespace {

// The daily archives of every interface language: "QuorvikPcAssist-<word>-<yyyy-MM-dd>.zip", the
// word (one, without a dash) being the language's for backup.
QRegularExpression dailyArchivePattern(const QDate &date = QDate())
{
    const QString day = date.isValid() ? QRegularExpression::escape(date.toString(u"yyyy-MM-dd"_s))
                                       : u"\\d{4}-\\d{2}-\\d{2}"_s;
    return QRegularExpression(u"^QuorvikPcAssist-[^-/\\\\]{1,40}-("_s + day + u")\\.zip$"_s);
}

} // namespace

QString DataBackup::dailyArchiveName(const QDate &date)
{
    //: The word for backup in the backup archive's file name ("QuorvikPcAssist-<word>-<date>.zip"): one word, no dash.
    const QString word = QCoreApplication::translate("DataBackup", "备份", "file name");
    return u"QuorvikPcAssist-%1-%2.zip"_s.arg(word, date.toString(u"yyyy-MM-dd"_s));
}

bool DataBackup::writeDaily(const QString &dataFolder, const QString &folder, const QDate &today, const QDateTime &now,
                            bool *written, QString *error)
{
    *written = false;
    // A folder made here is the user's alone, as the data it holds.
    if (!PrivateFolder::makeMissing(folder)) {
        *error = QCoreApplication::translate("DataBackup", "无法创建备份文件夹“%1”。")
                     .arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const QDir dir(folder);
    const QString todays = dir.filePath(dailyArchiveName(today));
    // Today's archive, in whichever language it was named.
    if (dir.entryList(QDir::Files).filter(dailyArchivePattern(today)).isEmpty()) {
        if (!write(dataFolder, todays, now, error))
            return false;
        *written = true;
    }
    // Only this program's daily archives, by the date in their name; other files stay.
    const QRegularExpression daily = dailyArchivePattern();
    QStringList archives;
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        if (daily.match(name).hasMatch())
            archives << name;
    }
    // Oldest first by the date in the name, whatever the language's word.
    std::sort(archives.begin(), archives.end(), [&daily](const QString &a, const QString &b) {
        return daily.match(a).captured(1) < daily.match(b).captured(1);
    });
    while (archives.size() > kKeptDailyArchives)
        QFile::remove(dir.filePath(archives.takeFirst()));
    return true;
}
