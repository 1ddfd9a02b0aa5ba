#include "ReleaseNotices.h"

#include "MyMessageBox.h"
#include "ReleaseCheck.h"

#include <QAction>
#include <QDesktopServices>
#include <QPushButton>
#include <QUrl>

using namespace Qt::StringLiterals;

ReleaseNotices::ReleaseNotices(ReleaseCheck *check, QAction *checkEntry, QWidget *window)
    : QObject(window)
    , m_checkEntry(checkEntry)
    , m_window(window)
{
    connect(check, &ReleaseCheck::askedRunningChanged, this, &ReleaseNotices::setRunning);
    connect(check, &ReleaseCheck::newerRelease, this, &ReleaseNotices::offerRelease);
    connect(check, &ReleaseCheck::upToDate, this, &ReleaseNotices::showUpToDate);
    connect(check, &ReleaseCheck::unreachable, this, &ReleaseNotices::showUnreachable);
}

void ReleaseNotices::setRunning(bool running)
{
    m_checkEntry->setEnabled(!running);
    m_checkEntry->setText(running ? u"正在检查更新…"_s : u"检查更新"_s);
}

void ReleaseNotices::offerRelease(const QUrl &download)
{
    if (m_stopped)
        return;
    MyMessageBox box(m_window);
    box.addButton(u"暂时不用"_s, QMessageBox::NoRole);
    QPushButton *downloadButton = box.addButton(u"立即下载"_s, QMessageBox::YesRole);
    box.showMessage(QMessageBox::Information, u"系统消息"_s, u"检测到新版本，是否立即更新？"_s);
    if (box.clickedButton() == downloadButton && !download.isEmpty())
        QDesktopServices::openUrl(download);
}

void ReleaseNotices::showUpToDate()
{
    if (m_stopped)
        return;
    MyMessageBox box(m_window);
    box.showMessage(QMessageBox::Information, u"系统消息"_s, u"您正在使用最新版本"_s, QMessageBox::Ok);
}

void ReleaseNotices::showUnreachable()
{
    if (m_stopped)
        return;
    MyMessageBox box(m_window);
    box.showMessage(QMessageBox::Warning, u"系统消息"_s, u"无法连接到更新服务器，请检查网络后再试"_s,
                    QMessageBox::Ok);
}
