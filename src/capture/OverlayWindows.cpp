#include "OverlayWindows.h"

#include "CaptureNotice.h"
#include "CaptureScreenView.h"
#include "CaptureToolbar.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QScreen>

OverlayWindows::OverlayWindows(OverlayScreens *screens, QWidget *home, const Paint &paint)
    : m_screens(screens)
{
    m_windows.append(home);
    const CaptureScreenView::Handlers handlers{paint, [this](int view, QMouseEvent *event) { forward(view, event); }};
    for (int i = 1; i < screens->count(); ++i) {
        auto *view = new CaptureScreenView(home, i, handlers);
        cover(view, screens->at(i).geometry);
        m_windows.append(view);
    }
}

void OverlayWindows::cover(QWidget *window, const QRect &geometry)
{
    // The window is given its screen before it exists: placed by its geometry alone, a window over
    // one of two monitors of one X screen took the other one's ratio and covered a quarter of its own.
    QScreen *screen = nullptr;
    for (QScreen *s : QGuiApplication::screens()) {
        if (s->geometry() == geometry)
            screen = s;
    }
    if (screen)
        window->setScreen(screen);
    window->setGeometry(geometry);
    // Full screen also lifts it above the panels. A picture that is not a screen's (tests) keeps
    // its own size.
    if (screen)
        window->setWindowState(Qt::WindowFullScreen);
}

QList<CaptureScreenView *> OverlayWindows::views() const
{
    QList<CaptureScreenView *> views;
    for (const QPointer<QWidget> &window : m_windows) {
        if (auto *w = qobject_cast<CaptureScreenView *>(window.data()))
            views.append(w);
    }
    return views;
}

QList<WId> OverlayWindows::ids() const
{
    QList<WId> ids;
    for (const QPointer<QWidget> &window : m_windows) {
        if (window)
            ids.append(window->winId());
    }
    return ids;
}

void OverlayWindows::update(const QRect &area) const
{
    if (area.isNull())
        return;
    for (int i = 0; i < m_windows.size(); ++i) {
        QWidget *window = m_windows.at(i);
        if (!window)
            continue;
        const QRect local = m_screens->toLocal(i, area);
        // Rounding at a fractional scale or ratio may reach a pixel further.
        const bool rounds = OverlayScreens::roundsUpdates(m_screens->at(i).scale, window->devicePixelRatio());
        window->update(rounds ? local.adjusted(-2, -2, 2, 2) : local);
    }
}

void OverlayWindows::updateAll() const
{
    for (QWidget *window : m_windows) {
        if (window)
            window->update();
    }
}

void OverlayWindows::updateWithHandles(const QRect &selection) const
{
    const int margin = m_screens->handleMargin();
    update(selection.adjusted(-margin, -margin, margin, margin));
}

QRect OverlayWindows::toGlobal(const QRect &rect) const
{
    const int view = m_screens->indexAt(rect.topLeft());
    const QRect local = m_screens->toLocal(view, rect);
    return QRect(m_windows.at(view)->mapToGlobal(local.topLeft()), local.size());
}

void OverlayWindows::setCursorShape(Qt::CursorShape shape) const
{
    for (QWidget *window : m_windows) {
        if (window)
            window->setCursor(shape);
    }
}

void OverlayWindows::show() const
{
    for (CaptureScreenView *view : views())
        view->show();
}

void OverlayWindows::hide() const
{
    for (CaptureScreenView *view : views())
        view->hide();
}

void OverlayWindows::forward(int view, QMouseEvent *event) const
{
    if (view <= 0 || view >= m_screens->count())
        return;
    // Given to the overlay as if it had happened there, in its own coordinates: a drag continues
    // across screens.
    const QPointF local = m_screens->toLocal(0, m_screens->toOverlay(view, event->position()));
    QMouseEvent forwarded(event->type(), local, event->globalPosition(), event->button(), event->buttons(),
                          event->modifiers());
    QCoreApplication::sendEvent(m_windows.first(), &forwarded);
}

void OverlayWindows::placeToolbar(CaptureToolbar *toolbar, QWidget *note, const QRect &selection,
                                  const QPoint *pointer) const
{
    QRect screen = m_screens->screenAround(selection);
    const QRect pointerScreen = pointer ? m_screens->screenAt(*pointer) : QRect();
    if (pointer && pointerScreen.intersects(selection) && m_screens->rects().contains(pointerScreen))
        screen = pointerScreen;
    const int view = m_screens->indexAt(screen.center());
    QWidget *window = m_windows.at(view);
    if (toolbar->parentWidget() != window) {
        toolbar->setParent(window);
        if (note)
            note->setParent(window);
    }
    toolbar->layout()->activate();
    toolbar->move(CaptureToolbar::positionFor(m_screens->toLocal(view, selection), toolbar->size(),
                                              m_screens->toLocal(view, screen)));
    toolbar->show();
    toolbar->raise();
}

void OverlayWindows::showNote(CaptureNotice *note, const QString &text, bool failure, QWidget *toolbar,
                              const QRect &selection) const
{
    QWidget *window = note->parentWidget();
    const QRect screen = m_screens->screenAround(selection);
    const int view = m_screens->indexAt(screen.center());
    const QRect anchor = toolbar->isVisible() ? toolbar->geometry() : m_screens->toLocal(view, selection);
    note->showNear(text, anchor, window == m_windows.at(view) ? m_screens->toLocal(view, screen) : window->rect(),
                   failure);
}

void OverlayWindows::remove(const QScreen *screen)
{
    // The picture keeps showing what the screen showed; the toolbar and the magnifier just no
    // longer count on its room.
    const int index = m_screens->indexOfGeometry(screen->geometry());
    if (index < 0)
        return;
    int next = 0;
    for (int i = 1; i < m_windows.size() && index == 0 && !next; ++i)
        next = m_windows.at(i) ? i : 0;
    const int gone = index > 0 ? index : next;
    if (gone > 0) {
        QWidget *home = m_windows.first();
        QWidget *view = m_windows.at(gone);
        // What it holds (the toolbar, a note, a text being typed) comes back here before it goes.
        for (QWidget *child : view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            child->setParent(home);
        m_windows[gone] = nullptr;
        view->hide();
        view->deleteLater();
        if (index == 0) {
            m_screens->seat(next);
            cover(home, m_screens->at(0).geometry);
            if (home->isVisible())
                home->showFullScreen();
            return;
        }
    }
    m_screens->remove(index);
}
