// The overlay on one more screen: shows that screen's part of the capture at the screen's own
// device pixel ratio and hands the pointer and the keys to the overlay that holds the selection.
#pragma once

#include <QWidget>

#include <functional>

class CaptureScreenView : public QWidget
{
    Q_OBJECT

public:
    // What the view asks of the overlay, with the screen's index.
    struct Handlers
    {
        std::function<void(QPainter &, const QRegion &, int index)> paint;
        std::function<void(int index, QMouseEvent *)> mouse;
    };

    // A window of its own, a child of overlay, which gets its wheel and keys; index is the
    // screen's place in the overlay's list.
    CaptureScreenView(QWidget *overlay, int index, Handlers handlers);

    int index() const { return m_index; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QWidget *m_overlay;
    int m_index;
    Handlers m_handlers;
};
