// Base of the borderless windows: no frame, never ends the program, dragged by its bare background.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPoint>

class QToolButton;
class QVBoxLayout;

class FramelessDialog : public QDialog
{
    Q_OBJECT

public:
    // Hit-test answers, with the values the native caption test uses.
    enum HitTestCode { HitNowhere = 0, HitCaption = 2 };

    explicit FramelessDialog(QWidget *parent = nullptr);

    void setVisible(bool visible) override;

    // Decides whether a press at a screen position drags the window: HitCaption when the point
    // is inside the window and no child widget covers it, HitNowhere otherwise.
    virtual int hitTest(const QPoint &globalPos) const;

    // Paints widget's background with a picture of the Resources folder (auto-filled for children),
    // decoded when the widget is first shown.
    static void setBackgroundImage(QWidget *widget, const QString &fileName);

    // The close button every borderless dialog carries: "close_", auto-raise, the close icon at
    // 12 × 12 and the tool tip "关闭", renamed when the interface language changes. The caller
    // places and connects it.
    static QToolButton *makeCloseButton(QWidget *parent);

protected:
    // The close bar of the full-size dialogs: "widget_" holding close_ at its top, added to the
    // layout aligned right, so the rest of the top edge stays bare background to drag by.
    struct CloseBar
    {
        QWidget *widget;
        QToolButton *close;
    };
    CloseBar addCloseBar(QVBoxLayout *layout);

    // The frame of the 640 × 480 dialogs (settings, about): object name, the window title (also
    // written in the picture's blue title band, which follows later setWindowTitle calls), the
    // picture "bg_dialog.png", "verticalLayout" with the close bar at its top and below it the
    // body, "frameBody_" in a scroll area, whose layout (the given left margin) is returned.
    // The dialog is 640 × 480 or as large as its body needs, within the screen; where the screen
    // is too small the body scrolls, so that every row stays reachable.
    struct DialogFrame
    {
        QVBoxLayout *layout;
        CloseBar closeBar;
    };
    DialogFrame buildDialogFrame(const QString &name, const QString &title, int leftMargin);

    // Keeps the title band's caption equal to the window title, and a frame dialog's size to
    // its texts in a new language.
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // A frame dialog: the size its body needs (at least 640 × 480), within its screen's room.
    void fitFrame();
    // The frame's picture over the whole window, its title band kept 40 pixels high.
    void paintFramePicture();

    // The frame dialog's scroll area and body: bare background to drag by.
    QWidget *m_frameScroll = nullptr;
    QWidget *m_frameBody = nullptr;
    QString m_framePictureFile;
    QPixmap m_framePicture;
    QSize m_paintedSize;
    // Offset of the press from the window's corner while the window is dragged by its caption.
    QPoint m_dragOffset;
    bool m_manualDrag = false;
};
