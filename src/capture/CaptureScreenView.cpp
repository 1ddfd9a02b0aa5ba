#include "CaptureScreenView.h"

#include "OverlayWindows.h"
#include "ScreenCaptureDialog.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

CaptureScreenView::CaptureScreenView(ScreenCaptureDialog *overlay, int index, const QRect &screen)
    : QWidget(overlay, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_overlay(overlay), m_index(index)
{
    setObjectName(u"captureScreenView"_s);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    OverlayWindows::cover(this, screen);
}

void CaptureScreenView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    m_overlay->paintView(painter, event->region(), m_index);
}

void CaptureScreenView::forward(QMouseEvent *event)
{
    m_overlay->viewMouseEvent(m_index, event);
}

void CaptureScreenView::mousePressEvent(QMouseEvent *event)
{
    forward(event);
}

void CaptureScreenView::mouseReleaseEvent(QMouseEvent *event)
{
    forward(event);
}

void CaptureScreenView::mouseDoubleClickEvent(QMouseEvent *event)
{
    forward(event);
}

void CaptureScreenView::mouseMoveEvent(QMouseEvent *event)
{
    forward(event);
}

void CaptureScreenView::wheelEvent(QWheelEvent *event)
{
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
