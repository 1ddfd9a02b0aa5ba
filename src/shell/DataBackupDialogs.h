// 备份数据… and 恢复数据…: the file dialogs, the question before a restore and the messages.
#pragma once

#include <QString>

class QWidget;

namespace DataBackupDialogs {

// Asks where to save and writes an archive of the data folder.
void backup(QWidget *parent);
// Asks for an archive, checks it whole, asks once more and restores it. True when the data folder
// now holds the archive's files (the caller reloads them); false changed nothing.
bool restore(QWidget *parent);
// The automatic backup of today into folder, if not written yet. A failure is returned (not shown).
bool backupDaily(const QString &folder, QString *error);

} // namespace DataBackupDialogs
