#include "ReleaseNotices.h"

#include "MyMessageBox.h"
#include "OpenFailure.h"
#include "ReleaseCheck.h"

#include <QAction>
#include <QPushButton>
#include <QUrl>

using namespace Qt::StringLiterals;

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
    connect(check, &ReleaseCheck::untrustedOffer, this, [this] {
        tell(QMessageBox::Warning, u"检测到新版本，但其下载地址不是官方网站的安全地址，已忽略"_s);
    });
    connect(check, &ReleaseCheck::unconfigured, this,
            [this] { tell(QMessageBox::Information, u"此版本未配置更新服务"_s); });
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
    // The user sees where the download comes from before anything is opened; percent-encoded, so
    // the address cannot pass for markup, and shortened in the middle to keep the box narrow.
    QString shown = QString::fromLatin1(download.toEncoded());
    if (shown.size() > kShownAddressLength)
        shown = shown.left(kShownAddressLength / 2) + u'…' + shown.right(kShownAddressLength / 2);
    box.showMessage(QMessageBox::Information, u"系统消息"_s,
                    u"检测到新版本，是否立即更新？\n下载地址："_s + shown);
    if (box.clickedButton() == downloadButton)
        DesktopOpen::openUrl(download, OpenFailure::teller(m_window));
}

void ReleaseNotices::showUpToDate()
{
    tell(QMessageBox::Information, u"您正在使用最新版本"_s);
}

void ReleaseNotices::showUnreachable()
{
    tell(QMessageBox::Warning, u"无法连接到更新服务器，请检查网络后再试"_s);
}

void ReleaseNotices::tell(QMessageBox::Icon icon, const QString &text)
{
    if (m_stopped)
        return;
    MyMessageBox box(m_window);
    box.showMessage(icon, u"系统消息"_s, text, QMessageBox::Ok);
}
