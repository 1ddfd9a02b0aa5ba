#include "OverlayWindows.h"

#include "CaptureScreenView.h"
#include "ScreenCaptureDialog.h"

#include <QScreen>

OverlayWindows::OverlayWindows(OverlayScreens *screens, QWidget *home)
    : m_screens(screens)
{
    m_windows.append(home);
    for (int i = 1; i < screens->count(); ++i)
        m_windows.append(new CaptureScreenView(static_cast<ScreenCaptureDialog *>(home), i, screens->at(i).geometry));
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
            home->setGeometry(m_screens->at(0).geometry);
            if (home->isVisible())
                home->showFullScreen();
            return;
        }
    }
    m_screens->remove(index);
}
