/*
 * Runs the user-facing steps around DataBackup: the availability check, the file choice, saving
 * pending settings, then the archive write or restore, with a message for each outcome. restore
 * checks the whole archive before asking, asks once more, and looks for an open editor both before
 * the file choice and again right before restoring. backupDaily is the silent variant for a
 * folder, returning a failure through error instead of showing it.
 */
#include "DataBackupDialogs.h"

#include "DataBackup.h"
#include "DataFolders.h"
#include "FileDialogs.h"
#include "GlobalSettings.h"
#include "MyMessageBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QPushButton>
#include <QStandardPaths>

namespace DataBackupDialogs {

namespace {

void tell(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    // Modal with only OK; returns once the user dismisses it.
    MyMessageBox box(parent);
    box.showMessage(icon, title, text, QMessageBox::Ok);
}

// A restore rebuilds the pages; an editor open over one (添加日程, 修改日程, a website's or program's
// editor) would lose what is typed in it and be deleted under its own hands. True, and the user
// told, when such a window is open.
bool editorOpen(QWidget *parent, const QString &title)
{
    const QWidget *modal = QApplication::activeModalWidget();
    // The parent being the active modal widget itself, as when called from a dialog, does not
    // count as an editor.
    if (!modal || modal == parent)
        return false;
    tell(parent, QMessageBox::Information, title,
         QCoreApplication::translate("DataBackupDialogs",
                                     "还有窗口正在编辑（如“添加日程”）。请先完成或关闭它，再恢复数据。"));
    return true;
}

} // namespace

void backup(QWidget *parent)
{
    const QString title = QCoreApplication::translate("DataBackupDialogs", "备份数据");
    if (!DataBackup::available()) {
        tell(parent, QMessageBox::Information, title, DataBackup::unavailableText());
        return;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Suggests today's daily archive name in the Documents folder.
    const QString path = FileDialogs::saveFileName(
        parent, title, QDir(folder).filePath(DataBackup::dailyArchiveName(QDate::currentDate())),
        QCoreApplication::translate("DataBackupDialogs", "备份文件 (*.zip)"), nullptr);
    // An empty path means the user cancelled; nothing is written.
    if (path.isEmpty())
        return;
    GlobalSettings *settings = GlobalSettings::instance();
    // What is still waiting to be saved belongs in the archive.
    settings->flushSave();
    QString error;
    // On failure DataBackup::write fills error, shown to the user as it is.
    if (!DataBackup::write(DataFolders::dataDirectory(), path, QDateTime::currentDateTime(), &error)) {
        tell(parent, QMessageBox::Warning, title, error);
        return;
    }
    tell(parent, QMessageBox::Information, title,
         QCoreApplication::translate("DataBackupDialogs", "全部数据和设置已备份到“%1”。")
             .arg(QDir::toNativeSeparators(path)));
}

bool restore(QWidget *parent)
{
    const QString title = QCoreApplication::translate("DataBackupDialogs", "恢复数据");
    if (editorOpen(parent, title))
        return false;
    if (!DataBackup::available()) {
        tell(parent, QMessageBox::Information, title, DataBackup::unavailableText());
        return false;
    }
    const QString path = FileDialogs::openFileName(parent, title,
                                                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (path.isEmpty())
        return false;
    DataBackup::Contents contents;
    QString error;
    // The archive is checked before any question, so a bad file stops here with the data
    // untouched.
    if (!DataBackup::check(path, &contents, &error)) {
        tell(parent, QMessageBox::Warning, title,
             QCoreApplication::translate("DataBackupDialogs", "没有恢复，当前数据没有任何改动。\n%1").arg(error));
        return false;
    }
    MyMessageBox box(parent);
    box.addButton(QCoreApplication::translate("DataBackupDialogs", "恢复"), QMessageBox::AcceptRole);
    QAbstractButton *keep = box.addButton(QCoreApplication::translate("DataBackupDialogs", "取消"),
                                          QMessageBox::RejectRole);
    // A backup without a valid creation time is shown as unknown; QLocale::c() formats with the
    // translated pattern as given.
    const QString created = contents.created.isValid()
        //: A QDateTime format: numbers only (no month or day names).
        ? QLocale::c().toString(contents.created.toLocalTime(),
                                QCoreApplication::translate("DataBackupDialogs", "yyyy年M月d日 HH:mm"))
        : QCoreApplication::translate("DataBackupDialogs", "未知");
    // %n takes the number of files, so translations can choose the plural form.
    box.showMessage(QMessageBox::Question, title,
                    QCoreApplication::translate(
                        "DataBackupDialogs",
                        "备份于 %1，含 %n 个文件。\n恢复后，当前的设置、网址、软件和日程都将换成备份中的内容；"
                        "当前的数据会先另存一份。确定恢复吗？",
                        nullptr, int(contents.files.size()))
                        .arg(created));
    // Closing the box without pressing a button counts as cancel.
    if (box.clickedButton() == keep || !box.clickedButton())
        return false;
    // Or one opened while the file was chosen.
    if (editorOpen(parent, title))
        return false;
    GlobalSettings *settings = GlobalSettings::instance();
    // Pending settings are flushed first so the copy of the current data that restore keeps is
    // complete; kept receives that copy's path.
    settings->flushSave();
    QString kept;
    if (!DataBackup::restore(DataFolders::dataDirectory(), contents, QDateTime::currentDateTime(), &kept, &error)) {
        tell(parent, QMessageBox::Warning, title, error);
        return false;
    }
    tell(parent, QMessageBox::Information, title,
         QCoreApplication::translate("DataBackupDialogs", "数据已恢复。原来的数据另存在“%1”。")
             .arg(QDir::toNativeSeparators(kept)));
    return true;
}

bool backupDaily(const QString &folder, QString *error)
{
    // No folder, or no backup support, counts as success, so the caller reports nothing.
    if (folder.isEmpty() || !DataBackup::available())
        return true;
    // Whether today's archive was written or already there does not matter to the caller.
    bool written = false;
    return DataBackup::writeDaily(DataFolders::dataDirectory(), folder, QDate::currentDate(),
                                  QDateTime::currentDateTime(), &written, error);
}

} // namespace DataBackupDialogs
