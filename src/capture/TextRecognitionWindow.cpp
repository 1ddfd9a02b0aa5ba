#include "TextRecognitionWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMutex>
#include <QMutexLocker>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kGap = 8;
// The engine is kept this long after a reading: it takes a few hundred milliseconds to start, and
// holds over 100 MiB while it lives.
constexpr int kKeepEngineMs = 60 * 1000;

// One engine for the program, started by the first recognition. Windows opened one after the
// other take turns.
struct SharedEngine
{
    QMutex mutex;
    std::unique_ptr<TextRecognizer> recognizer;
    // Started early and not read with since.
    bool unused = false;
    // Counts early starts and their calling off: a start still queued when called off stays undone.
    std::atomic<int> earlyStarts{0};
};

SharedEngine &sharedEngine()
{
    static SharedEngine engine;
    return engine;
}

TextRecognizer::Result recognizeShared(const QImage &picture)
{
    SharedEngine &engine = sharedEngine();
    QMutexLocker locker(&engine.mutex);
    engine.unused = false;
    if (!engine.recognizer)
        engine.recognizer = std::make_unique<TextRecognizer>();
    return engine.recognizer->recognize(picture);
}

// Restarted by every reading; when it runs out the engine goes, on the pool's thread (a reading
// under way finishes first).
QTimer *releaseTimer()
{
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(qApp);
        timer->setSingleShot(true);
        timer->setInterval(kKeepEngineMs);
        QObject::connect(timer, &QTimer::timeout, [] {
            QThreadPool::globalInstance()->start(&TextRecognitionWindow::releaseEngine);
        });
    }
    return timer;
}

} // namespace

TextRecognitionWindow::TextRecognitionWindow(const QImage &picture, const QRect &beside, QWidget *parent)
    : QDialog(parent, Qt::Window)
{
    setObjectName(u"TextRecognitionWindow"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    buildForm();
    retranslateUi();
    resize(440, 280);
    const QScreen *screen = QGuiApplication::screenAt(beside.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        move(placeBeside(beside, frameGeometry().size(), screen->availableGeometry()));

    // The reading goes to the pool's thread; the answer comes back through the event loop, and is
    // dropped when the window was closed meanwhile.
    QPointer<TextRecognitionWindow> self(this);
    QThreadPool::globalInstance()->start([self, picture] {
        const TextRecognizer::Result result = recognizeShared(picture);
        QMetaObject::invokeMethod(qApp, [self, result] {
            releaseTimer()->start();
            if (self)
                self->showResult(result);
        }, Qt::QueuedConnection);
    });
}

void TextRecognitionWindow::releaseEngine()
{
    SharedEngine &engine = sharedEngine();
    QMutexLocker locker(&engine.mutex);
    engine.recognizer.reset();
    engine.unused = false;
}

bool TextRecognitionWindow::startEngineEarly(bool evenFirst)
{
    if (!TextRecognizer::isBuiltIn() || (!evenFirst && !TextRecognizer::moduleLoaded()))
        return false;
    const int start = ++sharedEngine().earlyStarts;
    // Ends it a minute on when nothing calls it off or reads.
    releaseTimer()->start();
    QThreadPool::globalInstance()->start([start] {
        SharedEngine &engine = sharedEngine();
        QMutexLocker locker(&engine.mutex);
        if (engine.recognizer || engine.earlyStarts != start)
            return;
        engine.recognizer = std::make_unique<TextRecognizer>();
        // A failure is kept and said by the reading that follows.
        engine.recognizer->start();
        engine.unused = true;
    });
    return true;
}

void TextRecognitionWindow::dropUnusedEngine()
{
    ++sharedEngine().earlyStarts;
    QThreadPool::globalInstance()->start([] {
        SharedEngine &engine = sharedEngine();
        QMutexLocker locker(&engine.mutex);
        if (engine.unused)
            engine.recognizer.reset();
        engine.unused = false;
    });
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

void TextRecognitionWindow::showResult(const TextRecognizer::Result &result)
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
    const int top = qBound(screen.top(), area.top(), screen.bottom() + 1 - size.height());
    const int left = qBound(screen.left(), area.left(), screen.right() + 1 - size.width());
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
