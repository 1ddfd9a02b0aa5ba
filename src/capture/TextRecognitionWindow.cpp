/*
 * Shows the text read from a captured picture in an editable field, with a status line and buttons
 * to copy or close. The constructor builds the widgets, places the window beside the captured
 * area, then asks the service to read the picture. The answer arrives in showResult, which sets
 * the state, fills the field, unlocks it and emits finished. The status line is always rebuilt
 * from m_state (and m_error) by retranslateUi, so a language change can say it again. copyText
 * refuses blank text and reports that through the same state.
 */
#include "TextRecognitionWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Pixels left between the captured area and the window; also the inset of the fallback position.
constexpr int kGap = 8;

} // namespace

TextRecognitionWindow::TextRecognitionWindow(const QImage &picture, const QRect &beside, QWidget *parent,
                                             TextRecognitionService &service)
    : QDialog(parent, Qt::Window)
{
    setObjectName(u"TextRecognitionWindow"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    buildForm();
    retranslateUi();
    // The size is set before placing, because placeBeside works from frameGeometry's size.
    resize(440, 280);
    // screenAt gives null when the centre lies on no screen; the primary screen is used then.
    const QScreen *screen = QGuiApplication::screenAt(beside.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        move(placeBeside(beside, frameGeometry().size(), screen->availableGeometry()));

    // The field is filled when the answer comes; a window closed meanwhile gets none.
    service.recognize(picture, this, [this](const TextRecognitionService::Result &result) { showResult(result); });
}

void TextRecognitionWindow::buildForm()
{
    auto *layout = new QVBoxLayout(this);
    status_ = new QLabel(this);
    status_->setObjectName(u"status_"_s);
    status_->setWordWrap(true);
    layout->addWidget(status_);

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(u"text_"_s);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(text_, 1);
    text_->setFocus();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    copy_ = new QPushButton(this);
    copy_->setObjectName(u"copy_"_s);
    copy_->setEnabled(false);
    copy_->setAutoDefault(false);
    close_ = new QPushButton(this);
    close_->setObjectName(u"close_"_s);
    close_->setAutoDefault(false);
    buttons->addWidget(copy_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);

    connect(copy_, &QPushButton::clicked, this, &TextRecognitionWindow::copyText);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);
}

void TextRecognitionWindow::retranslateUi()
{
    setWindowTitle(tr("文字识别"));
    copy_->setText(tr("复制"));
    close_->setText(tr("关闭"));
    // Every state has a case, so the status line is replaced on each call, including language
    // changes.
    switch (m_state) {
    case State::Reading:
        status_->setText(tr("正在识别…"));
        break;
    case State::Failed:
        status_->setText(tr("无法识别文字：%1").arg(m_error));
        break;
    case State::NothingFound:
        status_->setText(tr("未识别到文字"));
        break;
    case State::Found:
        status_->setText(tr("识别结果（可修改）："));
        break;
    case State::NothingToCopy:
        status_->setText(tr("没有可复制的文字"));
        break;
    case State::Copied:
        status_->setText(tr("已复制到剪贴板"));
        break;
    }
}

void TextRecognitionWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TextRecognitionWindow::setState(State state)
{
    m_state = state;
    retranslateUi();
}

void TextRecognitionWindow::showResult(const TextRecognitionService::Result &result)
{
    m_busy = false;
    if (!result.error.isEmpty()) {
        m_error = result.error;
        setState(State::Failed);
    } else if (result.text.isEmpty()) {
        setState(State::NothingFound);
    } else {
        setState(State::Found);
        text_->setPlainText(result.text);
    }
    // All three outcomes unlock the field and the copy button, so even after a failure the user
    // can type text and copy it.
    text_->setReadOnly(false);
    copy_->setEnabled(true);
    text_->setFocus();
    emit finished();
}

QString TextRecognitionWindow::text() const
{
    return text_->toPlainText();
}

QString TextRecognitionWindow::status() const
{
    return status_->text();
}

void TextRecognitionWindow::copyText()
{
    // An empty field would empty the clipboard, which may hold what the user wants to keep.
    if (text_->toPlainText().trimmed().isEmpty()) {
        setState(State::NothingToCopy);
        return;
    }
    QApplication::clipboard()->setText(text_->toPlainText(), QClipboard::Clipboard);
    setState(State::Copied);
}

QPoint TextRecognitionWindow::placeBeside(const QRect &area, const QSize &size, const QRect &screen)
{
    const auto fits = [&](const QPoint &topLeft) { return screen.contains(QRect(topLeft, size)); };
    // Clamping keeps the window's whole height on the screen. On a 1920×1080 screen at 0,0, a
    // 440×280 window and an area from (1500,900) to (1899,1049) give top = qBound(0, 900, 800) =
    // 800.
    const int top = qBound(screen.top(), area.top(), screen.bottom() + 1 - size.height());
    const int left = qBound(screen.left(), area.left(), screen.right() + 1 - size.width());
    // The four candidates are tried in order: right, left, below, above. In that example, right
    // (x=1908) and below (y=1058) fail, and left (x=1052, y=800) fits.
    const QPoint candidates[] = {
        {area.right() + 1 + kGap, top},
        {area.left() - kGap - size.width(), top},
        {left, area.bottom() + 1 + kGap},
        {left, area.top() - kGap - size.height()},
    };
    for (const QPoint &candidate : candidates)
        if (fits(candidate))
            return candidate;
    // No room around it (a selection of the whole screen): over its top-right corner.
    return {qMax(screen.left(), screen.right() + 1 - size.width() - kGap), qMax(screen.top(), area.top() + kGap)};
}
