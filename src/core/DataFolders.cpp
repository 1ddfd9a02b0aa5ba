#include "DataFolders.h"

#include "KnownFolders.h"
#include "PrivateFolder.h"

#include <QCoreApplication>

namespace {

// Found once: making the data folder on every call would touch the disk for each data file.
QString &cachedDataDirectory()
{
    static QString path;
    return path;
}

QString &cachedResourcesDirectory()
{
    static QString path;
    return path;
}

} // namespace

QString DataFolders::dataDirectory()
{
    QString &path = cachedDataDirectory();
    if (path.isEmpty()) {
        path = KnownFolders::roamingAppData() + QStringLiteral("/QuorvikPcAssist");
        // With its parents: on a fresh account the XDG data home may not exist yet.
        PrivateFolder::make(path);
    }
    return path;
}

QString DataFolders::settingsFilePath()
{
    return dataDirectory() + QStringLiteral("/settings.dat");
}

QString DataFolders::schedulesFilePath()
{
    return dataDirectory() + QStringLiteral("/schedules.dat");
}

QString DataFolders::resourcesDirectory()
{
    QString &path = cachedResourcesDirectory();
    if (path.isEmpty())
        path = QCoreApplication::applicationDirPath() + QStringLiteral("/Resources/");
    return path;
}

QString DataFolders::dataFilePath(const QString &fileName)
{
    return dataDirectory() + u'/' + fileName;
}

void DataFolders::resetForTest()
{
    cachedDataDirectory().clear();
    cachedResourcesDirectory().clear();
}
