// Text recognition in this process: one TextRecognizer shared by every reading, run on Qt's thread
// pool and ended a minute after the last reading.
#pragma once

#include "TextRecognitionService.h"

class InProcessTextRecognition : public TextRecognitionService
{
public:
    bool isAvailable() const override;
    void recognize(const QImage &picture, QObject *context, Done done) override;
    bool prepare(bool evenFirst) override;
    void dropUnused() override;
    void release() override;
};
