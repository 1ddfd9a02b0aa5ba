// What the overlay's commands do with the selection it hands over: copy it, save it, pin it, read
// its text, and the text engine started and ended around an overlay. No drawing and no input here:
// each command returns what the user is to be told, and the overlay shows it.
#pragma once

#include "TextRecognitionService.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QString>

class QWidget;
class TextRecognitionWindow;

class CaptureActions
{
    Q_DECLARE_TR_FUNCTIONS(CaptureActions)

public:
    // What the user is told beside the toolbar; nothing when the text is empty.
    struct Notice
    {
        QString text;
        bool failure = false;
    };

    explicit CaptureActions(TextRecognitionService &recognition = TextRecognitionService::instance());

    Notice copy(const QPixmap &picture) const;
    // Asks for a file (its dialogs over parent) and writes picture there; no notice when cancelled.
    Notice save(QWidget *parent, const QImage &picture) const;
    // Shows picture in a pin window with its top-left pixel at topLeft (global logical coordinates);
    // the pin takes the keyboard, so Escape closes it right away.
    QWidget *pin(const QPixmap &picture, const QPoint &topLeft) const;
    // Opens the 文字识别 window beside area (global logical coordinates) reading pixels; null, and
    // *refused says why, where this build has no text recognition.
    TextRecognitionWindow *readText(const QImage &pixels, const QRect &area, Notice *refused);

    // A selection was made: a reading may be asked for next. The engine starts now, off the GUI
    // thread, where an earlier reading loaded it.
    void selectionMade();
    // The text button was pointed at: the engine starts now even the first time.
    void textPointedAt();
    // The overlay closed: an engine started for it that no reading used goes.
    void overlayClosed();

private:
    TextRecognitionService &m_recognition;
    bool m_engineStarted = false;
    bool m_textAsked = false;
};
