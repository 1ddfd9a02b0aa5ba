// A short message beside a capture's toolbar or a pin: what copy or save did, or why a save failed.
#pragma once

#include <QLabel>
#include <QTimer>

class CaptureNotice : public QLabel
{
    Q_OBJECT

public:
    // A child of parent; with floating it is a window of its own (for pins, too small to hold it).
    explicit CaptureNotice(QWidget *parent, bool floating = false);

    // Shows text next to anchor (parent coordinates), below it, else above it, kept inside bounds;
    // a failure stays longer and is drawn in red.
    void showNear(const QString &text, const QRect &anchor, const QRect &bounds, bool failure = false);

private:
    QTimer m_hide;
    bool m_floating;
};
