// The show/hide and capture keys in a Wayland session: bound by the desktop through its portal
// where it offers one, else by the user in the desktop's keyboard settings with the program's
// commands (which reach the running instance).
#pragma once

#include <QObject>
#include <QString>

class DesktopShortcuts : public QObject
{
    Q_OBJECT

public:
    // Binds the keys at the first event-loop turn and forwards their presses.
    explicit DesktopShortcuts(QObject *parent);

    // Whether the keys are the desktop's business in this session (Wayland).
    static bool wanted();
    // Asks the desktop to bind both keys, the stored ones as the preferred triggers; with change,
    // the desktop may offer its dialog to change them. parent is the window asking.
    static void bind(quintptr parent = 0, bool change = false);
    // What the settings dialog says: the keys the desktop bound, or how to bind them by hand.
    static QString noteText();
    // Whether asking again can change the keys (the desktop bound them).
    static bool changeable();

    static const QString kShowHideId;
    static const QString kCaptureId;

signals:
    void toggleRequested();
    void captureRequested();
};
