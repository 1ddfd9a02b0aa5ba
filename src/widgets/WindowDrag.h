// How the borderless windows (the dialogs, the floating window, pins) follow the cursor while the
// left button is held. They move themselves rather than through QWindow::startSystemMove: on X11
// Qt can hand the window manager a press position from a stale window geometry right after the
// window's first showing, and the window then lands off by its own position.
#pragma once

#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

namespace WindowDrag {

// The cursor's offset from the window's top-left corner at the press, kept by the window.
inline QPoint offsetAt(const QWidget *window, const QMouseEvent *event)
{
    return event->globalPosition().toPoint() - window->frameGeometry().topLeft();
}

// Moves the window under the cursor while the left button is held; false (nothing done) otherwise.
inline bool follow(QWidget *window, const QMouseEvent *event, QPoint offset)
{
    if (!(event->buttons() & Qt::LeftButton))
        return false;
    window->move(event->globalPosition().toPoint() - offset);
    return true;
}

} // namespace WindowDrag
