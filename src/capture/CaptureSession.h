// One capture at a time: hides the window it was started from, photographs the screens, shows the
// overlay, and brings the window back when the overlay is done.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;
class ScreenCaptureDialog;

class CaptureSession : public QObject
{
    Q_OBJECT

public:
    explicit CaptureSession(QObject *parent = nullptr);
    ~CaptureSession() override;

    // Starts a capture, or brings the open one to the front. A visible from is hidden first and
    // the grab waits until the windows under it have had time to repaint, so it is not in the picture.
    void start(QWidget *from = nullptr);
    // The overlay open now, or null.
    ScreenCaptureDialog *overlay() const;
    // Ends the open capture at once (the program's end).
    void cancel();

    // How long the grab waits after hiding a window.
    static constexpr int kSettleMs = 200;
    // Said when the desktop gives no picture (Wayland: refused or failed through its portal).
    static QString refusedText();

signals:
    // The overlay is up.
    void opened();
    // The overlay is gone and the hidden window back.
    void finished();

private:
    void open();
    void openOverlay(ScreenCaptureDialog *overlay);
    // Takes the pictures (the desktop may ask the user first). With askFirst they are not used:
    // the window started from is still up for the desktop's question.
    void take(bool askFirst);
    // Hides the window started from and opens once the desktop under it has repainted.
    void hideAndOpen();
    void onOverlayFinished();

    QPointer<ScreenCaptureDialog> m_overlay;
    QPointer<QWidget> m_hidden;
    bool m_pending = false;
    // Lives while the desktop is asked; cancel() deletes it, so a late answer opens nothing.
    QPointer<QObject> m_request;
};
