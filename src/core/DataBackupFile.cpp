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
        if (entry.isSymLink() || !entry.isFile() || entry.size() > kMaxFileBytes
            || entry.fileName().startsWith(u'.') || broken.match(entry.fileName()).hasMatch())
            continue;
        names << entry.fileName();
    }
    return names;
}

QString DataBackup::dailyArchiveName(const QDate &date)
{
    // Not translated: the rotation finds the program's archives by this name, also those written
    // while another interface language was chosen.
    return u"QuorvikPcAssist-备份-%1.zip"_s.arg(date.toString(u"yyyy-MM-dd"_s));
}

bool DataBackup::writeDaily(const QString &dataFolder, const QString &folder, const QDate &today,
                            const QDateTime &now, bool *written, QString *error)
{
    *written = false;
    // A folder made here is the user's alone, as the data it holds.
    if (!PrivateFolder::makeMissing(folder)) {
        *error = QCoreApplication::translate("DataBackup", "无法创建备份文件夹“%1”。").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    const QDir dir(folder);
    const QString todays = dir.filePath(dailyArchiveName(today));
    if (!QFileInfo::exists(todays)) {
        if (!write(dataFolder, todays, now, error))
            return false;
        *written = true;
    }
    // Only this program's daily archives, by the date in their name; other files stay.
    const QString pattern = QRegularExpression::escape(dailyArchiveName(QDate(2000, 1, 1)))
                                .replace(u"2000\\-01\\-01"_s, u"(\\d{4}-\\d{2}-\\d{2})"_s);
    const QRegularExpression daily(u'^' + pattern + u'$');
    QStringList archives;
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        if (daily.match(name).hasMatch())
            archives << name;
    }
    std::sort(archives.begin(), archives.end());
    while (archives.size() > kKeptDailyArchives)
        QFile::remove(dir.filePath(archives.takeFirst()));
    return true;
}
