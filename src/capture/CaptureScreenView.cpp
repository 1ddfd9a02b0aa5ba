/*
 * One window per extra screen that owns no selection state. Painting and the pointer go to the
 * overlay's Handlers callbacks with this view's index. Wheel and key events are sent straight to
 * the overlay widget.
 */
#include "CaptureScreenView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <utility>

using namespace Qt::StringLiterals;

CaptureScreenView::CaptureScreenView(QWidget *overlay, int index, Handlers handlers)
    : QWidget(overlay, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_overlay(overlay)
    , m_index(index)
    , m_handlers(std::move(handlers))
{
    setObjectName(u"captureScreenView"_s);
    // The background is not cleared first, so the paint handler must cover the whole region it is
    // given.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking delivers moves with no button held, which the overlay uses for hover outlines.
    setMouseTracking(true);
    // The view must be able to take the keyboard in order to pass keys on to the overlay.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
}

void CaptureScreenView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    m_handlers.paint(painter, event->region(), m_index);
}

void CaptureScreenView::mousePressEvent(QMouseEvent *event)
{
    // Press, release, double-click and move all go to the same handler, which tells them apart by
    // the event's type.
    m_handlers.mouse(m_index, event);
}

void CaptureScreenView::mouseReleaseEvent(QMouseEvent *event)
{
    m_handlers.mouse(m_index, event);
}

void CaptureScreenView::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_handlers.mouse(m_index, event);
}

void CaptureScreenView::mouseMoveEvent(QMouseEvent *event)
{
    m_handlers.mouse(m_index, event);
}

void CaptureScreenView::wheelEvent(QWheelEvent *event)
{
    // sendEvent delivers at once, so the overlay handles the wheel as if it were its own.
    QCoreApplication::sendEvent(m_overlay, event);
}

void CaptureScreenView::keyPressEvent(QKeyEvent *event)
{
    // One overlay holds the selection and its keys, whichever screen has the keyboard.
    QCoreApplication::sendEvent(m_overlay, event);
}

void CaptureScreenView::keyReleaseEvent(QKeyEvent *event)
{
    QCoreApplication::sendEvent(m_overlay, event);
}
