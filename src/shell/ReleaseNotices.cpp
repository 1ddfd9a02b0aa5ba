/*
 * Connects the release check's signals to message boxes over the window. It keeps the 检查更新
 * action's text and enabled state in step with whether a check is running. Every answer goes
 * through tell or offerRelease, and both show nothing once stop() was called.
 */
#include "ReleaseNotices.h"

#include "MyMessageBox.h"
#include "OpenFailure.h"
#include "ReleaseCheck.h"

#include <QAction>
#include <QPushButton>
#include <QUrl>

namespace {
constexpr qsizetype kShownAddressLength = 100;
} // namespace

ReleaseNotices::ReleaseNotices(ReleaseCheck *check, QAction *checkEntry, QWidget *window)
    : QObject(window)
    , m_checkEntry(checkEntry)
    , m_window(window)
{
    connect(check, &ReleaseCheck::askedRunningChanged, this, &ReleaseNotices::setRunning);
    connect(check, &ReleaseCheck::newerRelease, this, &ReleaseNotices::offerRelease);
    connect(check, &ReleaseCheck::upToDate, this, &ReleaseNotices::showUpToDate);
    connect(check, &ReleaseCheck::unreachable, this, &ReleaseNotices::showUnreachable);
    connect(check, &ReleaseCheck::untrustedOffer, this,
            [this] { tell(QMessageBox::Warning, tr("检测到新版本，但其下载地址不是官方网站的安全地址，已忽略")); });
    connect(check, &ReleaseCheck::unconfigured, this,
            [this] { tell(QMessageBox::Information, tr("此版本未配置更新服务")); });
}

void ReleaseNotices::setRunning(bool running)
{
    m_running = running;
    // Disabled while a check runs, so the action cannot start a second one.
    m_checkEntry->setEnabled(!running);
    retranslateUi();
}

void ReleaseNotices::retranslateUi()
{
    // Reads m_running, so a change of language keeps the running text.
    m_checkEntry->setText(m_running ? tr("正在检查更新…") : tr("检查更新"));
}

void ReleaseNotices::offerRelease(const QUrl &download)
{
    if (m_stopped)
        return;
    MyMessageBox box(m_window);
    box.addButton(tr("暂时不用"), QMessageBox::NoRole);
    // showMessage returns once the box is closed, so clickedButton below tells the choice.
    QPushButton *downloadButton = box.addButton(tr("立即下载"), QMessageBox::YesRole);
    // The user sees where the download comes from before anything is opened; percent-encoded, so
    // the address cannot pass for markup, and shortened in the middle to keep the box narrow.
    QString shown = QString::fromLatin1(download.toEncoded());
    if (shown.size() > kShownAddressLength)
        shown = shown.left(kShownAddressLength / 2) + u'…' + shown.right(kShownAddressLength / 2);
    box.showMessage(QMessageBox::Information, tr("系统消息"),
                    tr("检测到新版本，是否立即更新？\n下载地址：%1").arg(shown));
    if (box.clickedButton() == downloadButton)
        DesktopOpen::openUrl(download, OpenFailure::teller(m_window));
}

void ReleaseNotices::showUpToDate()
{
    tell(QMessageBox::Information, tr("您正在使用最新版本"));
}

void ReleaseNotices::showUnreachable()
{
    tell(QMessageBox::Warning, tr("无法连接到更新服务器，请检查网络后再试"));
}

void ReleaseNotices::tell(QMessageBox::Icon icon, const QString &text)
{
    if (m_stopped)
        return;
    MyMessageBox box(m_window);
    box.showMessage(icon, tr("系统消息"), text, QMessageBox::Ok);
}
