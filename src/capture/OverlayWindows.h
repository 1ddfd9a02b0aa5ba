// The capture overlay's window on each screen: the overlay itself on the first, a
// CaptureScreenView on every other; repaints, cursors and screens that go away.
#pragma once

#include "OverlayScreens.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class CaptureNotice;
class CaptureScreenView;
class CaptureToolbar;
class QMouseEvent;
class QPainter;
class QScreen;

class OverlayWindows
{
public:
    // Paints the part of the overlay in region (window coordinates) of the screen of index.
    using Paint = std::function<void(QPainter &, const QRegion &region, int index)>;

    // home is the overlay, the window of the first screen; the others are made here, painted by
    // paint, their pointer events given to home in its coordinates, their keys to home.
    OverlayWindows(OverlayScreens *screens, QWidget *home, const Paint &paint);

    // Puts window over the screen of geometry (logical), at that screen's ratio from the start.
    static void cover(QWidget *window, const QRect &geometry);

    QWidget *at(int index) const { return m_windows.value(index); }
    QList<CaptureScreenView *> views() const;
    // The system's ids of the windows, the overlay's first.
    QList<WId> ids() const;
    // Repaints area (overlay coordinates) wherever it shows.
    void update(const QRect &area) const;
    void updateAll() const;
    // Repaints a selection with its handles, which stick out of it by half their size.
    void updateWithHandles(const QRect &selection) const;
    // Where rect (overlay coordinates) lies on the desktop, at the size of the screen of its top-left.
    QRect toGlobal(const QRect &rect) const;
    void setCursorShape(Qt::CursorShape shape) const;
    void show() const;
    void hide() const;
    // A pointer event of the window of screen view, given to the overlay in its own coordinates.
    void forward(int view, QMouseEvent *event) const;
    // Puts toolbar beside selection (overlay coordinates): on the screen of the pointer when the
    // selection reaches it, else on that of its bottom-left corner; in that screen's window, at its
    // size there. note (may be null) goes into the same window.
    void placeToolbar(CaptureToolbar *toolbar, QWidget *note, const QRect &selection, const QPoint *pointer) const;
    // Shows note beside the toolbar (or the selection when the toolbar is hidden).
    void showNote(CaptureNotice *note, const QString &text, bool failure, QWidget *toolbar,
                  const QRect &selection) const;
    // The screen went away: its window goes, what it held comes back to the overlay; when it was
    // the overlay's screen, the overlay takes over the next screen's place.
    void remove(const QScreen *screen);

private:
    OverlayScreens *m_screens;
    QList<QPointer<QWidget>> m_windows;
};
