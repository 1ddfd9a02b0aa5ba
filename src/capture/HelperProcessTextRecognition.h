// Text recognition in the qpa-ocr helper beside the executable: one helper process per reading,
// started early when a reading may come. The engine never loads in the program, so its memory goes
// with the helper; the helper is ended when the reading's window goes, on release() and when the
// program quits, and after kMostMilliseconds in any case.
#pragma once

#include "TextRecognitionService.h"

#include <QPointer>
#include <QString>

class QProcess;

class HelperProcessTextRecognition : public TextRecognitionService
{
public:
    // Past this a reading is given up (a whole 8K screen of text takes some seconds).
    static constexpr int kMostMilliseconds = 30000;
    // A helper prepare() started waits this long for its reading.
    static constexpr int kKeepWaitingMs = 60000;

    HelperProcessTextRecognition();
    ~HelperProcessTextRecognition() override;

    // Whether the helper is beside the executable (or where setHelperForTest() put it).
    static bool helperExists();
    // Another program in the helper's place; empty restores the helper.
    static void setHelperForTest(const QString &path);
    // Another time limit; 0 restores kMostMilliseconds.
    static void setTimeLimitForTest(int milliseconds);

    bool isAvailable() const override;
    void recognize(const QImage &picture, QObject *context, Done done) override;
    bool prepare(bool evenFirst) override;
    void dropUnused() override;
    void release() override;

private:
    QProcess *startHelper();

    // Started by prepare() for the next reading, the engine loading.
    QPointer<QProcess> m_waiting;
    // Whether a reading has started a helper in this program.
    bool m_usedBefore = false;
};
