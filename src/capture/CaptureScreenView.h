// The overlay on one more screen: shows that screen's part of the capture at the screen's own
// device pixel ratio and hands the pointer and the keys to the overlay that holds the selection.
#pragma once

#include <QWidget>

class ScreenCaptureDialog;

class CaptureScreenView : public QWidget
{
    Q_OBJECT

public:
    // A window of its own covering screen (logical geometry); index is the screen's place in the
    // overlay's list.
    CaptureScreenView(ScreenCaptureDialog *overlay, int index, const QRect &screen);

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
    void forward(QMouseEvent *event);

    ScreenCaptureDialog *m_overlay;
    int m_index;
};
