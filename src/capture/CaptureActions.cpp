/*
 * Carries out the capture overlay's commands and returns a Notice for the overlay to show. copy,
 * save and pin act on the picture at once. readText and the three overlay events track the text
 * recognition engine across an overlay: m_engineStarted records whether this overlay prepared the
 * engine, and m_textAsked whether a reading window was ever opened.
 */
#include "CaptureActions.h"

#include "ImageFile.h"
#include "PinWindow.h"
#include "TextRecognitionWindow.h"

#include <QApplication>
#include <QClipboard>

#include <utility>

CaptureActions::CaptureActions(TextRecognitionService &recognition)
    : m_recognition(recognition)
{
}

CaptureActions::Notice CaptureActions::copy(const QPixmap &picture) const
{
    QApplication::clipboard()->setPixmap(picture, QClipboard::Clipboard);
    return {tr("已复制到剪贴板"), false};
}

CaptureActions::Notice CaptureActions::save(QWidget *parent, const QImage &picture) const
{
    const ImageFile::SaveResult result = ImageFile::askAndWrite(parent, picture);
    // A cancelled dialog gives the default Notice, whose empty text means nothing is shown.
    if (result.outcome == ImageFile::SaveResult::Cancelled)
        return {};
    return {result.message, result.outcome == ImageFile::SaveResult::Failed};
}

QWidget *CaptureActions::pin(const QPixmap &picture, const QPoint &topLeft) const
{
    auto *pin = new PinWindow(picture, topLeft);
    pin->show();
    pin->raise();
    pin->activateWindow();
    return pin;
}

TextRecognitionWindow *CaptureActions::readText(const QImage &pixels, const QRect &area, Notice *refused)
{
    if (!m_recognition.isAvailable()) {
        *refused = {tr("此版本不含文字识别"), true};
        return nullptr;
    }
    // This flag is never cleared here, so after the first reading overlayClosed no longer drops
    // the engine.
    m_textAsked = true;
    auto *window = new TextRecognitionWindow(pixels, area, nullptr, m_recognition);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void CaptureActions::selectionMade()
{
    // The engine is asked for at most once per overlay with false. The result is kept, so a
    // refusal leaves a later textPointedAt to try again.
    if (!m_engineStarted)
        m_engineStarted = m_recognition.prepare(false);
}

void CaptureActions::textPointedAt()
{
    // prepare(true) is always called. The || keeps a start from selectionMade even if this call
    // returns false.
    m_engineStarted = m_recognition.prepare(true) || m_engineStarted;
}

void CaptureActions::overlayClosed()
{
    // exchange resets the flag for the next overlay. The engine is dropped only when this overlay
    // started it and no reading was ever asked for.
    if (std::exchange(m_engineStarted, false) && !m_textAsked)
        m_recognition.dropUnused();
}
