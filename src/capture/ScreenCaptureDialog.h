// The full-screen capture overlay: drag out a rectangle of the desktop or click a window, adjust
// it, mark it up, then copy, save or pin it. It only draws and takes input: the pictures come from
// the session (ScreenSource), the screens' geometry from OverlayScreens, the selection from
// CaptureSelection; what its commands do is CaptureActions'.
#pragma once

#include "AnnotationModel.h"
#include "CaptureActions.h"
#include "CaptureSelection.h"
#include "DesktopGrab.h"
#include "OverlayScreens.h"
#include "SelectionPicture.h"

#include <QDialog>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>

#include <memory>

class AnnotationInput;
class CaptureNotice;
class CaptureScreenView;
class CaptureToolbar;
class TextRecognitionWindow;
class OverlayWindows;
struct OverlayFrame;
class QScreen;

class ScreenCaptureDialog : public QDialog
{
    Q_OBJECT

public:
    enum CaptureState {
        Idle = CaptureSelection::Idle,
        Selecting = CaptureSelection::Selecting,
        Selected = CaptureSelection::Selected
    };

    // An overlay per screen over the given pictures: this window on the screen of the pointer, one
    // more window on each other screen, each at its screen's ratio. A selection may cross screens.
    explicit ScreenCaptureDialog(const DesktopGrab::Pictures &pictures, QWidget *parent = nullptr);
    ~ScreenCaptureDialog() override;
    // The windows a click takes while nothing is selected: their frames and parts, front to back,
    // in the desktop's device pixels (WindowList), read once the overlay shows. Until then a click
    // takes nothing, a drag selects as ever.
    void setWindows(const QList<CaptureSelection::Target> &windows);
    // Whether the windows were given.
    bool windowsRead() const { return m_windowsRead; }
    // The system's ids of the overlay's windows (one per screen), which the window list leaves out.
    QList<WId> windowIds() const;

    int captureState() const { return m_selection.state(); }
    // The selected rectangle in overlay coordinates; null when there is none.
    QRect selection() const { return m_selection.has() ? m_selection.rect() : QRect(); }
    bool hasSelection() const { return m_selection.has(); }
    const QPixmap &screenshot() const { return m_screenshot; }
    // The selected part of the screenshot with its annotations, at the screens' full resolution:
    // every pixel is the screen's own. Across screens of different ratios it carries the highest, so
    // a picture from one screen shows at its size there (a pin) and a mixed one loses nothing.
    QPixmap selectedPixmap() const;
    // The windows showing the overlay on the other screens.
    QList<CaptureScreenView *> screenViews() const;
    // The selection in the device pixels of the desktop (each screen's native rectangle).
    QRect selectionInDevicePixels() const { return m_selection.pixels(); }
    // The window the overlay opened as it closed (a pin, the 文字识别 window), if it is still there.
    QWidget *openedWindow() const { return m_opened; }
    // The selected pixels without the annotations: what text recognition reads.
    QImage selectedPixels() const
    {
        return m_output.plain(m_selection.pixels(), m_screens.ratioOver(m_selection.rect()));
    }
    // The annotations drawn on the selection (in its coordinates), with their undo history.
    AnnotationModel &annotations() { return m_annotations; }
    // The confirmation or failure shown beside the toolbar; empty when none is up.
    QString noticeText() const;
    // The colour under the cursor as the magnifier shows it; invalid before the mouse moved.
    QColor colorUnderCursor() const;

signals:
    // The overlay is on the screen: its first paint is done.
    void firstPainted();
    void requestLoginWeibo(QWidget *parent);
    // Ctrl+T (or the toolbar's text button) with a selection: recognise the text in selectedPixels().
    void textRecognitionRequested();

public slots:
    void onShare();
    // Asks for a file and writes the selection; false only when the write failed (not when cancelled).
    bool onSave();
    void onCopy();
    void onWeiboLogin();
    // Puts the selected picture on the screen in a pin window and closes the overlay.
    void onPin();
    // Reads the text of the selection without its annotations into a window beside it and closes
    // the overlay; null (and a notice) without a selection or where this build has no recognition.
    TextRecognitionWindow *onRecognizeText();
    void onUndo();
    void onRedo();

protected:
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointF overlayPos(QMouseEvent *event) const { return m_screens.toOverlay(0, event->position()); }
    QRect toLocal(int view, const QRect &overlay) const { return m_screens.toLocal(view, overlay); }
    void setupForm();
    // Paints the part of the overlay in region of the window of screen view.
    void paintView(QPainter &painter, const QRegion &region, int view);
    void showNotice(const CaptureActions::Notice &notice);
    void setSelection(const QRect &selection);
    void placeToolbar();
    // A selection was made: its handles and the toolbar show.
    void showSelected();
    void clearSelection();
    void onAnnotationsChanged();
    void onScreenRemoved(QScreen *screen);

    // Copies the selection with its annotations and closes; with saving, only once it was saved.
    void finish(bool saving);
    // The outlined window and its size label, in overlay coordinates.
    QRect hoverArea() const;
    template<typename Change> void changeHover(Change change);
    void updateCursor(const QPoint &point);
    void moveCursorMark(const QPoint &point);
    bool magnifierShown() const;
    QRect magnifierRect() const;

    CaptureToolbar *toolbar_ = nullptr;
    QPointer<CaptureNotice> m_notice;
    QPointer<QWidget> m_opened;

    QPixmap m_screenshot;
    QImage m_picture;
    OverlayScreens m_screens;
    std::unique_ptr<OverlayWindows> m_windows;
    CaptureSelection m_selection;

    bool m_pressedOnce = false;
    bool m_painted = false;
    bool m_windowsRead = false;
    QRect m_hint;
    QPoint m_cursor;
    bool m_cursorKnown = false;
    AnnotationModel m_annotations;
    SelectionPicture m_output;
    AnnotationInput *m_input = nullptr;
    CaptureActions m_actions;
};
