// The show/hide and capture keys in a Wayland session: bound by the desktop through its portal
// where it offers one, else by the user in the desktop's keyboard settings with the program's
// commands (which reach the running instance). HotKeys' part for such sessions.
#pragma once

#include <QObject>
#include <QString>

class DesktopShortcuts : public QObject
{
    Q_OBJECT

public:
    // Forwards the presses of the keys and the changes of what the desktop bound.
    explicit DesktopShortcuts(QObject *parent);

    // Whether the keys are the desktop's business in this session (Wayland).
    static bool wanted();
    // Asks the desktop to bind both keys with these preferred triggers (freedesktop format, empty
    // for none); with change, the desktop may offer its dialog to change them. parent is the
    // window asking.
    void bind(const QString &showHideTrigger, const QString &captureTrigger, quintptr parent, bool change);
    // What the settings dialog says: the keys the desktop bound, or how to bind them by hand.
    QString noteText() const;
    // Whether asking again can change the keys (the desktop bound them).
    bool changeable() const;

    static const QString kShowHideId;
    static const QString kCaptureId;

signals:
    void toggleRequested();
    void captureRequested();
    void changed();
};
