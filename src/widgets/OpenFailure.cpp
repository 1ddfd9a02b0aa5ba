/*
 * Makes the failure callback that shows a reason in a warning box.
 */
#include "OpenFailure.h"

#include "MyMessageBox.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace OpenFailure {

DesktopOpen::Failed teller(QWidget *parent)
{
    return [guard = QPointer<QWidget>(parent)](const QString &reason) {
        // Null once parent is destroyed: a late failure is dropped.
        if (!guard)
            return;
        MyMessageBox box(guard);
        box.showMessage(QMessageBox::Warning, QCoreApplication::translate("OpenFailure", "系统消息"), reason);
    };
}

} // namespace OpenFailure
