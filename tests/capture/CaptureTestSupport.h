// Helpers shared by the capture tests: a desktop picture that catches shifted copies, and mouse input.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QMouseEvent>
#include <QWidget>

// Every pixel differs from its neighbours, so a shifted or resampled copy is caught.
inline QImage patternImage(const QSize &pixels, qreal ratio = 1)
{
    QImage image(pixels, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
            line[x] = qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4 | (y >> 8)) & 0xff);
    }
    image.setDevicePixelRatio(ratio);
    return image;
}

// Sends one mouse event at pos: a press holds button, a move holds held, a release holds none.
inline void mouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton,
                  Qt::MouseButtons held = Qt::LeftButton)
{
    Qt::MouseButtons buttons = button;
    if (type == QEvent::MouseButtonRelease)
        buttons = Qt::NoButton;
    if (type == QEvent::MouseMove) {
        buttons = held;
        button = Qt::NoButton;
    }
    QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &event);
}

// A left-button drag from from to to, through the middle.
inline void drag(QWidget *w, const QPoint &from, const QPoint &to)
{
    mouse(w, QEvent::MouseButtonPress, from);
    mouse(w, QEvent::MouseMove, (from + to) / 2);
    mouse(w, QEvent::MouseMove, to);
    mouse(w, QEvent::MouseButtonRelease, to);
}

// A press, two moves and a release given to the window that took the press, as the window system
// does while a button is held: positions past its edge are on the next screen.
inline void dragAt(QWidget *w, const QPointF &from, const QPointF &to)
{
    const auto send = [w](QEvent::Type type, const QPointF &pos, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// How many pixels of copied, the desktop's device pixels at pixels, are not the screens' own: the
// screen with native rectangle screens[i] shows images[i]; where no screen is, nothing (0).
inline int pixelsNotOfScreens(const QImage &copied, const QRect &pixels, const QList<QRect> &screens,
                              const QList<QImage> &images)
{
    const QImage argb = copied.convertToFormat(QImage::Format_ARGB32);
    int wrong = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QPoint p = pixels.topLeft() + QPoint(x, y);
            QRgb expected = 0;
            for (qsizetype i = 0; i < screens.size(); ++i) {
                if (screens.at(i).contains(p))
                    expected = images.at(i).pixel(p - screens.at(i).topLeft());
            }
            wrong += argb.pixel(x, y) != expected;
        }
    }
    return wrong;
}
