/*
 * Installs a DataFile reporter that shows save failures as warnings over the window, and removes
 * it when the notice is destroyed.
 */
#include "SaveFailureNotice.h"

#include "DataFile.h"
#include "MyMessageBox.h"

#include <QCoreApplication>
#include <QTimer>

SaveFailureNotice::SaveFailureNotice(QWidget *window, std::function<bool()> quiet)
    : QObject(window)
    , m_window(window)
    , m_quiet(std::move(quiet))
{
    DataFile::setReporter([this](const QString &message) {
        // Shown on a later turn of the event loop, not inside the failing save. With this as the
        // context, a notice already gone shows nothing.
        QTimer::singleShot(0, this, [this, message] {
            // quiet is asked when the message is shown, not when the failure is reported.
            if (m_quiet())
                return;
            MyMessageBox box(m_window);
            // The main window's title for its messages, translated where the window's texts are.
            box.showMessage(QMessageBox::Warning, QCoreApplication::translate("MainDialog", "系统消息"), message,
                            QMessageBox::Ok);
        });
    });
}

SaveFailureNotice::~SaveFailureNotice()
{
    // Cleared, so DataFile never calls into a destroyed notice.
    DataFile::setReporter({});
}
