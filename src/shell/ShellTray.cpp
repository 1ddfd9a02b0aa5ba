#include "ShellTray.h"

#include "EmbeddedPicture.h"
#include "LateStyleSheet.h"
#include "StartupTrace.h"
#include "TrayBalloon.h"
#include "TrayHost.h"

#include <QIcon>
#include <QMenu>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
bool (*g_trayProbe)() = nullptr;
} // namespace

ShellTray::ShellTray(QWidget *window)
    : QObject(window)
    , m_trayMenu(new QMenu(window))
{
    m_trayMenu->setObjectName(u"trayMenu"_s);
    // Made at start, shown perhaps never: styled when it is about to show.
    LateStyleSheet::exempt(m_trayMenu);
}

bool ShellTray::available()
{
    if (g_trayProbe)
        return g_trayProbe();
    // Qt's own question fixes its choice of tray for the whole run: asked only once there is one.
    return TrayHost::instance()->present() && QSystemTrayIcon::isSystemTrayAvailable();
}

void ShellTray::setProbe(bool (*probe)())
{
    g_trayProbe = probe;
}

void ShellTray::fill(QMenu *menu) const
{
    for (QAction *entry : m_entries) {
        if (entry)
            menu->addAction(entry);
        else
            menu->addSeparator();
    }
}

void ShellTray::show()
{
    StartupTrace::mark("tray looked for");
    if (m_trayIcon) {
        m_trayIcon->show();
        return;
    }
    if (g_trayProbe ? g_trayProbe() : TrayHost::instance()->present()) {
        createIcon();
        return;
    }
    // A panel that starts after the program (autostart at login) gets the icon when it is up.
    if (!m_waiting) {
        m_waiting = true;
        connect(TrayHost::instance(), &TrayHost::appeared, this, [this] {
            if (m_waiting && !m_trayIcon)
                createIcon();
        });
    }
}

void ShellTray::createIcon()
{
    m_waiting = false;
    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setObjectName(u"trayIcon"_s);
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, &ShellTray::activated);
    retranslateUi();
    m_trayIcon->setIcon(EmbeddedPicture::icon(u":/icon/logo32"_s));
    fill(m_trayMenu);
    m_trayIcon->setContextMenu(m_trayMenu);
    m_trayIcon->show();
    StartupTrace::mark("tray shown");
}

void ShellTray::hide()
{
    // Quitting: an icon still waited for stays away.
    m_waiting = false;
    if (m_trayIcon && m_trayIcon->isVisible())
        m_trayIcon->hide();
}

void ShellTray::retranslateUi()
{
    if (m_trayIcon)
        m_trayIcon->setToolTip(tr("Quorvik桌面助手"));
}

bool ShellTray::isVisible() const
{
    return m_trayIcon && m_trayIcon->isVisible();
}

void ShellTray::showFirstRunBalloon()
{
    showFirstRunBalloon(30);
}

void ShellTray::showFirstRunBalloon(int attemptsLeft)
{
    // Without a tray the balloon would point at nothing.
    if (!isVisible() || !available())
        return;
    const QRect icon = m_trayIcon->geometry();
    if (attemptsLeft > 0 && (icon.isEmpty() || icon.topLeft().isNull())) {
        QTimer::singleShot(100, this, [this, attemptsLeft] { showFirstRunBalloon(attemptsLeft - 1); });
        return;
    }
    const QString title = tr("Quorvik桌面助手");
    const QString text = tr("Hi,运行时我会出现在托盘上哦~");
    // Where the icon's place is known, the program's own balloon keeps clear of the screen's edge
    // (Qt's fallback balloon of an XEmbed tray touches it); elsewhere the desktop shows the message.
    if (!icon.isEmpty() && !icon.topLeft().isNull())
        TrayBalloon::showNear(icon, title, text, 10000);
    else
        m_trayIcon->showMessage(title, text, QSystemTrayIcon::Information, 10000);
}

void ShellTray::popupFloatingMenu(QWidget *floatingWindow, const QPoint &globalPos)
{
    if (!m_floatingMenu) {
        m_floatingMenu = new QMenu(floatingWindow);
        m_floatingMenu->setObjectName(u"miniMenu"_s);
        fill(m_floatingMenu);
    }
    m_floatingMenu->popup(globalPos);
}

void ShellTray::showMessage(const QString &title, const QString &text)
{
    if (isVisible())
        m_trayIcon->showMessage(title, text, QSystemTrayIcon::Information, 10000);
}
