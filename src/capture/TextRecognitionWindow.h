// The window of text recognition: the text read from a capture, in a field to correct and copy.
#pragma once

#include "TextRecognitionService.h"

#include <QDialog>
#include <QImage>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TextRecognitionWindow : public QDialog
{
    Q_OBJECT

public:
    // Opens beside the area (global logical coordinates) the picture was taken from and has service
    // read the picture's text; the field is filled when it is done. The window deletes itself when
    // closed.
    TextRecognitionWindow(const QImage &picture, const QRect &beside, QWidget *parent = nullptr,
                          TextRecognitionService &service = TextRecognitionService::instance());

    // Whether the text is still being read.
    bool isBusy() const { return m_busy; }
    // The text in the field.
    QString text() const;
    // The line above the field: what is going on, that nothing was found, or why reading failed.
    QString status() const;

    // Where a window of size goes beside area: on its right, else its left, else below it, else
    // above it, inside the screen area that holds area's centre.
    static QPoint placeBeside(const QRect &area, const QSize &size, const QRect &screen);

signals:
    // The reading is done (also when it found nothing or failed).
    void finished();

public slots:
    // Puts the field's text on the clipboard.
    void copyText();

protected:
    void changeEvent(QEvent *event) override;

private:
    // What the line above the field says; kept so that it can be said again in another language.
    enum class State { Reading, Failed, NothingFound, Found, NothingToCopy, Copied };

    void buildForm();
    void retranslateUi();
    void setState(State state);
    void showResult(const TextRecognitionService::Result &result);

    QLabel *status_ = nullptr;
    QPlainTextEdit *text_ = nullptr;
    QPushButton *copy_ = nullptr;
    QPushButton *close_ = nullptr;
    bool m_busy = true;
    State m_state = State::Reading;
    QString m_error; // the recognizer's reason, in the language it was given in
};
