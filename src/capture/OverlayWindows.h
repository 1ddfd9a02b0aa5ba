// The capture overlay's window on each screen: the overlay itself on the first, a
// CaptureScreenView on every other; repaints, cursors and screens that go away.
#pragma once

#include "OverlayScreens.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CaptureScreenView;
class QScreen;

class OverlayWindows
{
public:
    // home is the overlay, the window of the first screen; the others are made here.
    OverlayWindows(OverlayScreens *screens, QWidget *home);

    QWidget *at(int index) const { return m_windows.value(index); }
    QList<CaptureScreenView *> views() const;
    // Repaints area (overlay coordinates) wherever it shows.
    void update(const QRect &area) const;
    void updateAll() const;
    void setCursorShape(Qt::CursorShape shape) const;
    void show() const;
    void hide() const;
    // The screen went away: its window goes, what it held comes back to the overlay; when it was
    // the overlay's screen, the overlay takes over the next screen's place.
    void remove(const QScreen *screen);

private:
    OverlayScreens *m_screens;
    QList<QPointer<QWidget>> m_windows;
};
