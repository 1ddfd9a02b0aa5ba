// Text recognition as the capture tools ask for it: whether there is any, getting ready for a
// reading that may come, and the reading itself, answered later on the GUI thread. Where the engine
// runs (this process, a helper) is the implementation's business; callers see only this.
#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QObject;

class TextRecognitionService
{
public:
    struct Result
    {
        // The lines read, top to bottom, joined by '\n'; empty when the picture holds no text.
        QString text;
        // Why nothing could be read, in the user's words; empty on success.
        QString error;
    };
    using Done = std::function<void(const Result &)>;

    virtual ~TextRecognitionService() = default;

    // Whether this build can read text at all.
    virtual bool isAvailable() const = 0;
    // Reads the text of picture away from the GUI thread. done is called once, on the GUI thread,
    // unless context is gone by then.
    virtual void recognize(const QImage &picture, QObject *context, Done done) = 0;
    // A reading may follow soon: the engine starts now, so that it need not wait for it. Unless
    // evenFirst, only where a reading has started it before in this program (most selections are
    // never read, and a first start maps large libraries). Whether it was started.
    virtual bool prepare(bool evenFirst) = 0;
    // An engine prepare() started that no reading has used since may go.
    virtual void dropUnused() = 0;
    // Ends the engine now (after a reading under way); the next reading starts it again.
    virtual void release() = 0;

    // The program's service. Defined beside the implementation in use (InProcessTextRecognition.cpp
    // today): another one, reading through a helper process, takes its place there, and the overlay,
    // its actions, the pin and the 文字识别 window stay as they are.
    static TextRecognitionService &instance();
};
