// One archive holding every data file and the settings: written, checked whole before anything is
// touched, restored with the current data kept as a dated copy. A zip written by libzip; a build
// without libzip says so (available()).
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

class DataBackup
{
public:
    // A data file larger than this is not data of this program (the data files refuse more).
    static constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;
    // All files together, and how many an archive may hold.
    static constexpr qint64 kMaxTotalBytes = 128 * 1024 * 1024;
    static constexpr int kMaxFiles = 64;
    // Daily archives kept in the automatic backup folder.
    static constexpr int kKeptDailyArchives = 7;
    // The folder inside the data folder where a restore keeps the data it replaced.
    static constexpr char kKeptFolder[] = "backups";

    struct Contents
    {
        QMap<QString, QByteArray> files; // file name in the data folder -> its bytes
        QDateTime created;
        QString programVersion;
    };

    // Whether this build writes and reads archives.
    static bool available();
    // "此版本不支持备份与恢复数据。"
    static QString unavailableText();

    // The files a backup takes from dataFolder: regular files at its top (no links, no folders,
    // not the copies kept aside as .broken), each at most kMaxFileBytes.
    static QStringList dataFiles(const QString &dataFolder);
    // Writes an archive of dataFolder's files to archivePath (replaced only when complete).
    static bool write(const QString &dataFolder, const QString &archivePath, const QDateTime &now, QString *error);
    // Reads the whole archive and checks everything (its own format, names that stay inside the
    // data folder, no links, declared sizes before reading, checksums); changes nothing.
    static bool check(const QString &archivePath, Contents *contents, QString *error);
    // Makes dataFolder hold exactly contents' files. The data there before is first written to
    // dataFolder/backups/恢复前的数据-<date-time>.zip (*keptCopy); when that fails nothing changes,
    // and a failure while replacing puts the old files back.
    static bool restore(const QString &dataFolder, const Contents &contents, const QDateTime &now, QString *keptCopy,
                        QString *error);

    // The automatic backup: today's archive in folder unless it is there already, then only the
    // newest kKeptDailyArchives of its own archives kept. *written: whether one was written.
    static bool writeDaily(const QString &dataFolder, const QString &folder, const QDate &today, const QDateTime &now,
                           bool *written, QString *error);
    // "QuorvikPcAssist-备份-2026-12-13.zip", the word in the interface language ("backup" in
    // English). The rotation finds the archives of every language by the rest of the name.
    static QString dailyArchiveName(const QDate &date);
};
