// Whether a tray can take the program's icon, and when one appears.
#pragma once

#include <QObject>

class QTimer;

class TrayHost : public QObject
{
    Q_OBJECT

public:
    static TrayHost *instance();

    // A tray is there now: on freedesktop systems a StatusNotifierItem host on the session bus or
    // an X11 system tray; where the system always has one (Windows), true. Asked before anything
    // of Qt's tray: Qt decides once per process whether to use the D-Bus tray, and an icon made
    // while no host is there is never registered with one that appears later.
    bool present() const;

signals:
    // present() turned true.
    void appeared();

private:
    TrayHost();
    // Sets up whatever calls recheck() when a tray may have appeared.
    void watch();

private slots:
    void recheck();

private:
    bool m_present = false;
    QTimer *m_poll = nullptr;
};
