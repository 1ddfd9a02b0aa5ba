// The tray icon with its menu, the floating window's menu and the first-run balloon. Owned by the
// main window, which fills the menus with its actions and answers the icon's activation.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>

class QAction;
class QMenu;
class QWidget;

class ShellTray : public QObject
{
    Q_OBJECT

public:
    // window is the main window: the tray menu's parent.
    explicit ShellTray(QWidget *window);

    // Whether a tray can show the icon now; it may appear or go away while the program runs.
    static bool available();
    // Replaces the question to the desktop (tests); null asks the desktop again.
    static void setProbe(bool (*probe)());

    // The entries of both menus, top to bottom; a null entry is a separator.
    void setEntries(const QList<QAction *> &entries) { m_entries = entries; }
    // Shows the icon with its menu (once, at the first event-loop turn), or as soon as a tray
    // appears where there is none yet.
    void show();
    void hide();
    bool isVisible() const;
    // The icon's tool tip in the interface language (the menus hold the main window's actions,
    // which it names itself).
    void retranslateUi();
    // A message beside the icon (the reminders' notification where the desktop has no service).
    void showMessage(const QString &title, const QString &text);
    // Greets a first start beside the icon, once the tray has placed it.
    void showFirstRunBalloon();
    // Pops up the floating window's menu (made on the first call, owned by floatingWindow).
    void popupFloatingMenu(QWidget *floatingWindow, const QPoint &globalPos);

signals:
    void activated(QSystemTrayIcon::ActivationReason reason);

private:
    void fill(QMenu *menu) const;
    // The balloon points at the icon, so it waits (a few seconds at most) until the tray has
    // placed the icon; shown earlier it would stand in a corner of the screen.
    void showFirstRunBalloon(int attemptsLeft);
    // Made only once a tray is there: Qt picks the kind of icon when it is made.
    void createIcon();

    QSystemTrayIcon *m_trayIcon = nullptr;
    bool m_waiting = false;
    QMenu *m_trayMenu = nullptr;
    QPointer<QMenu> m_floatingMenu;
    QList<QAction *> m_entries;
};
