#include "PinWindow.h"

#include "CaptureNotice.h"
#include "ImageFile.h"
#include "TextRecognitionWindow.h"
#include "WindowDrag.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QScreen>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr int kFrame = 1;
constexpr qreal kMinZoom = 0.1;
constexpr qreal kMaxZoom = 5;

QList<PinWindow *> &pins()
{
    static QList<PinWindow *> list;
    return list;
}

} // namespace

PinWindow::PinWindow(const QPixmap &picture, const QPoint &topLeft)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_picture(picture)
{
    setObjectName(u"PinWindow"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::SizeAllCursor);
    retranslateUi();
    setZoom(1);
    move(topLeft - QPoint(kFrame, kFrame));

    // Pins have no parent that would end them; the program's end closes them.
    static bool connected = false;
    if (!connected && QCoreApplication::instance()) {
        connected = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &PinWindow::closeAll);
    }
    pins().append(this);
}

PinWindow::~PinWindow()
{
    pins().removeAll(this);
}

void PinWindow::retranslateUi()
{
    setWindowTitle(tr("贴图"));
    setToolTip(tr("拖动移动，滚轮缩放，双击或 Esc 关闭，右键菜单"));
    if (!m_menu)
        return;
    const auto setText = [this](const char *name, const QString &text) {
        if (QAction *action = m_menu->findChild<QAction *>(QLatin1StringView(name)))
            action->setText(text);
    };
    setText("copyAction_", tr("复制"));
    setText("saveAction_", tr("保存"));
    setText("textAction_", tr("文字识别"));
    setText("opacityMenu_", tr("不透明度"));
    setText("originalSizeAction_", tr("原始大小"));
    setText("closeAction_", tr("关闭"));
}

void PinWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

QList<PinWindow *> PinWindow::openPins()
{
    return pins();
}

void PinWindow::closeAll()
{
    // Deleted at once: at the program's end no event loop is left to run a later deletion.
    const QList<PinWindow *> open = pins();
    for (PinWindow *pin : open)
        delete pin;
}

QRect PinWindow::pictureRect() const
{
    return rect().adjusted(kFrame, kFrame, -kFrame, -kFrame);
}

void PinWindow::setZoom(qreal factor)
{
    m_zoom = qBound(kMinZoom, factor, kMaxZoom);
    const QSizeF logical = m_picture.deviceIndependentSize() * m_zoom;
    const QSize inner(qMax(1, int(std::lround(logical.width()))), qMax(1, int(std::lround(logical.height()))));
    setFixedSize(inner + QSize(2 * kFrame, 2 * kFrame));
    update();
}

void PinWindow::copy()
{
    QApplication::clipboard()->setPixmap(m_picture, QClipboard::Clipboard);
    showNotice(tr("已复制到剪贴板"), false);
}

TextRecognitionWindow *PinWindow::recognizeText()
{
    if (!TextRecognitionService::instance().isAvailable()) {
        showNotice(tr("此版本不含文字识别"), true);
        return nullptr;
    }
    // The picture as taken, at its own pixels: the engine reads it however the pin is zoomed.
    auto *window = new TextRecognitionWindow(m_picture.toImage(), frameGeometry());
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void PinWindow::save()
{
    const ImageFile::SaveResult result = ImageFile::askAndWrite(this, m_picture.toImage());
    if (result.outcome != ImageFile::SaveResult::Cancelled)
        showNotice(result.message, result.outcome == ImageFile::SaveResult::Failed);
}

void PinWindow::showNotice(const QString &text, bool failure)
{
    // A window of its own: a pin may be smaller than the message.
    if (!m_notice)
        m_notice = new CaptureNotice(this, true);
    const QRect screen = this->screen() ? this->screen()->geometry().translated(-pos()) : QRect();
    m_notice->showNear(text, rect(), screen, failure);
}

QString PinWindow::noticeText() const
{
    return m_notice && m_notice->isVisible() ? m_notice->text() : QString();
}

void PinWindow::setOpacityPercent(int percent)
{
    setWindowOpacity(qBound(10, percent, 100) / 100.0);
}

void PinWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QColor(78, 153, 210));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (qFuzzyCompare(m_zoom, 1.0)) {
        // At 100% the pixels are copied as they are, in device pixels: at a ratio like 1.5 the
        // window's whole logical size is never exactly the picture's, and fitting the picture to
        // it would resample every pixel.
        // Where the picture's first pixel is on the screen, less where the window's is, each
        // rounded as Qt rounds a window's place to device pixels: the picture lands on the pixels
        // it was taken from, not half a pixel beside them.
        const qreal ratio = devicePixelRatioF();
        const QPoint screenOrigin = screen() ? screen()->geometry().topLeft() : QPoint();
        const auto toDevice = [&](QPoint logical) { return (QPointF(logical - screenOrigin) * ratio).toPoint(); };
        const QPoint origin = toDevice(pos() + pictureRect().topLeft()) - toDevice(pos());
        painter.scale(1 / ratio, 1 / ratio);
        painter.drawPixmap(QRect(origin, m_picture.size()), m_picture, m_picture.rect());
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(pictureRect()), m_picture, QRectF(m_picture.rect()));
}

void PinWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = true;
        m_dragOffset = WindowDrag::offsetAt(this, event);
        activateWindow();
    }
}

void PinWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        WindowDrag::follow(this, event, m_dragOffset);
}

void PinWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void PinWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        close();
}

void PinWindow::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        setZoom(m_zoom * std::pow(1.1, steps));
    event->accept();
}

void PinWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else if (event->matches(QKeySequence::Copy))
        copy();
    else
        QWidget::keyPressEvent(event);
}

void PinWindow::contextMenuEvent(QContextMenuEvent *event)
{
    // Not exec(): the pin may be closed while its menu is open, and the menu is its child.
    if (!m_menu)
        m_menu = buildMenu();
    m_menu->popup(event->globalPos());
}

QMenu *PinWindow::buildMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(u"pinMenu_"_s);
    menu->addAction(QString(), this, &PinWindow::copy)->setObjectName(u"copyAction_"_s);
    menu->addAction(QString(), this, &PinWindow::save)->setObjectName(u"saveAction_"_s);
    menu->addAction(QString(), this, &PinWindow::recognizeText)->setObjectName(u"textAction_"_s);
    QMenu *opacity = menu->addMenu(QString());
    opacity->menuAction()->setObjectName(u"opacityMenu_"_s);
    auto *group = new QActionGroup(opacity);
    for (int percent : {100, 80, 60, 40}) {
        QAction *action = opacity->addAction(u"%1%"_s.arg(percent));
        action->setCheckable(true);
        action->setChecked(percent == 100);
        action->setData(percent);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, percent] { setOpacityPercent(percent); });
    }
    menu->addAction(QString(), this, [this] { setZoom(1); })->setObjectName(u"originalSizeAction_"_s);
    menu->addSeparator();
    menu->addAction(QString(), this, &QWidget::close)->setObjectName(u"closeAction_"_s);
    m_menu = menu;
    retranslateUi();
    return menu;
}
