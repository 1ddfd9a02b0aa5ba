// A captured picture pinned on the screen: frameless, on top, dragged, zoomed with the wheel,
// made translucent, copied, saved or its text read from its menu, closed with Escape or a double click.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class CaptureNotice;
class QMenu;
class TextRecognitionWindow;

class PinWindow : public QWidget
{
    Q_OBJECT

public:
    // Shows picture (at its device pixel ratio) with its top-left pixel at topLeft, in global
    // logical coordinates. The window deletes itself when closed, and at the latest when the
    // program quits.
    PinWindow(const QPixmap &picture, const QPoint &topLeft);
    ~PinWindow() override;

    const QPixmap &picture() const { return m_picture; }
    // Where the picture is shown inside the window (inside the one-pixel frame).
    QRect pictureRect() const;
    qreal zoom() const { return m_zoom; }
    // Shows the picture at factor times its size (between 10% and 500%); the top-left stays.
    void setZoom(qreal factor);
    // The confirmation or failure shown after copy or save; empty when none is up.
    QString noticeText() const;
    // The pins open now.
    static QList<PinWindow *> openPins();
    // Closes every pin (the program's end).
    static void closeAll();

public slots:
    void copy();
    void save();
    void setOpacityPercent(int percent);
    // Reads the picture's text into a window beside the pin; null (and a notice) where this build
    // has no text recognition.
    TextRecognitionWindow *recognizeText();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    QMenu *buildMenu();
    void showNotice(const QString &text, bool failure);

    QPixmap m_picture;
    qreal m_zoom = 1;
    bool m_dragging = false;
    QPoint m_dragOffset;
    QPointer<QMenu> m_menu;
    CaptureNotice *m_notice = nullptr;
};
