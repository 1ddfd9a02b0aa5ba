// The program's folders: the per-user data folder with its files, and the resources beside the
// executable.
#pragma once

#include <QString>

namespace DataFolders {

// The per-user data folder (created on first call); no trailing separator.
QString dataDirectory();
// dataDirectory() + "/settings.dat".
QString settingsFilePath();
// dataDirectory() + "/schedules.dat": the schedules and their reminders.
QString schedulesFilePath();
// The Resources folder beside the executable, with a trailing separator.
QString resourcesDirectory();
// dataDirectory() + "/" + fileName, for the page data files.
QString dataFilePath(const QString &fileName);

// Forgets the folders found, so that the next call looks again (a test that changed the
// environment); tests only, through GlobalSettings::resetForTest().
void resetForTest();

} // namespace DataFolders
