// The full-screen capture overlay: drag out a rectangle of the desktop, adjust it, mark it up,
// then copy, save or pin it.
#pragma once

#include "AnnotationModel.h"
#include "DesktopGrab.h"
#include "SelectionGeometry.h"

#include <QDateTime>
#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QPointer>

class AnnotationTextEdit;
class CaptureNotice;
class CaptureScreenView;
class CaptureToolbar;
class QScreen;

class ScreenCaptureDialog : public QDialog
{
    Q_OBJECT

public:
    enum CaptureState { Idle = 0, Selecting = 1, Selected = 2 };

    // Photographs every screen now, before the overlay is shown, and covers them all.
    explicit ScreenCaptureDialog(QWidget *parent = nullptr);
    // An overlay per screen over the given pictures: this window on the screen of the pointer, one
    // more window on each other screen, each at its screen's ratio. A selection may cross screens.
    explicit ScreenCaptureDialog(const DesktopGrab::Pictures &pictures, QWidget *parent = nullptr);
    ~ScreenCaptureDialog() override;
    // An overlay over a given picture of the desktop; area is where it lies (logical coordinates),
    // screens the parts of area that are screens. Tests use it to know the picture.
    ScreenCaptureDialog(const QPixmap &screenshot, const QRect &area, const QList<QRect> &screens,
                        QWidget *parent = nullptr);

    int captureState() const { return m_captureState; }
    // The selected rectangle in overlay coordinates; null when there is none.
    QRect selection() const { return m_selection; }
    bool hasSelection() const;
    const QPixmap &screenshot() const { return m_screenshot; }
    // The selected part of the screenshot with its annotations, at the screens' full resolution:
    // every pixel is the screen's own. Across screens of different ratios it carries the highest.
    QPixmap selectedPixmap() const;
    // The windows showing the overlay on the other screens.
    QList<CaptureScreenView *> screenViews() const;
    // The selection in the device pixels of the desktop (each screen's native rectangle).
    QRect selectionInDevicePixels() const;
    // Writes the selected part to path in the format of its suffix; false when nothing was written.
    bool saveSelection(const QString &path) const;
    // The annotations drawn on the selection (in its coordinates), with their undo history.
    AnnotationModel &annotations() { return m_annotations; }
    // The confirmation or failure shown beside the toolbar; empty when none is up.
    QString noticeText() const;
    // The colour under the cursor as the magnifier shows it; invalid before the mouse moved.
    QColor colorUnderCursor() const;

    // The selection spanned by two points: from (min, min) to (max - 1, max - 1). ok tells whether
    // it is at least one pixel wide and high.
    static QRect selectionFromPoints(const QPoint &press, const QPoint &current, bool *ok);
    // Where the toolbar goes for a selection: below it, else above it, else inside its bottom edge,
    // clear of the handles in each case; always kept inside screen horizontally.
    static QPoint toolbarPosition(const QRect &selection, const QSize &toolbar, const QRect &screen);
    // "yyyy-MM-dd hh-mm-ss-z.png" for the given time.
    static QString suggestedFileName(const QDateTime &time);
    // The user's desktop folder (or pictures, or home when there is none) and the time-stamp name.
    static QString suggestedFilePath(const QDateTime &time);

signals:
    void requestLoginWeibo(QWidget *parent);

public slots:
    void onShare();
    void onSave();
    void onCopy();
    void onWeiboLogin();
    // Puts the selected picture on the screen in a pin window and closes the overlay.
    void onPin();
    void onUndo();
    void onRedo();

    // For the windows on the other screens.
    void paintView(QPainter &painter, const QRegion &region, int view);
    void viewMouseEvent(int view, QMouseEvent *event);

protected:
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    enum Drag { NoDrag, Adjusting, Drawing };

    // How a window shows the overlay's coordinates (which are the desktop's device pixels divided
    // by the highest ratio): a window point p is offset + p * scale there.
    struct View
    {
        QPointer<QWidget> widget;
        QPointF offset;
        qreal scale = 1;
        QRect screen;   // the screen it covers, in overlay coordinates
        QRect geometry; // and in logical desktop coordinates
    };

    void init();
    QPointF toOverlay(const View &view, const QPointF &local) const;
    QPointF toLocal(const View &view, const QPointF &overlay) const;
    QRect toLocal(const View &view, const QRect &overlay) const;
    const View &viewAt(const QPoint &point) const;
    void updateArea(const QRect &area);
    void updateAll();
    void setCursorShape(Qt::CursorShape shape);
    int handleSizeAt(const QPoint &point) const;
    int handleMargin() const;
    void seatOnScreen(int view);

    void setupForm();
    // Asks for a file and writes the selection; false only when the write failed (not when cancelled).
    bool save();
    void showNotice(const QString &text, bool failure);
    bool updateSelection(const QPoint &current);
    void setSelection(const QRect &selection);
    void placeToolbar();
    void clearSelection();
    QRect screenAround(const QRect &selection) const;
    QRect screenAt(const QPoint &point) const;
    void onAnnotationsChanged();
    void onScreenRemoved(QScreen *screen);

    void startAnnotation(const QPoint &point);
    void extendAnnotation(const QPoint &point);
    void finishText();
    void updateCursor(const QPoint &point);
    void moveCursorMark(const QPoint &point);
    bool magnifierShown() const;
    QRect magnifierRect() const;
    // Where the hint line goes: at the top of the screen the cursor was on when the overlay opened.
    QRect hintRect(const QRect &screen) const;
    // The selected part of the screenshot with the finished annotations, cached until either changes.
    const QImage &composed() const;
    void invalidateComposed();

    CaptureToolbar *toolbar_ = nullptr;
    QPointer<CaptureNotice> m_notice;

    QPixmap m_screenshot;
    QImage m_picture;
    // The device pixels per overlay unit: the highest ratio of the screens.
    qreal m_ratio = 1;
    // Everything the overlay covers, in its coordinates.
    QRect m_area;
    // This window first, then the other screens' windows.
    QList<View> m_views;
    // Screens in overlay coordinates, so the toolbar stays on the screen of its selection.
    QList<QRect> m_screens;
    int m_captureState = Idle;
    QRect m_selection;
    QPoint m_pressPoint;

    bool m_pressedOnce = false;
    QRect m_hint;
    QPoint m_cursor;
    bool m_cursorKnown = false;
    Drag m_drag = NoDrag;
    SelectionGeometry::Handle m_handle = SelectionGeometry::None;
    QRect m_dragStart;
    AnnotationModel m_annotations;
    // The annotation being drawn, and the text one being typed.
    Annotation m_current;
    Annotation m_text;
    QPointer<AnnotationTextEdit> m_textEdit;
    mutable QImage m_composed;
};
