#include "FramelessDialog.h"

#include "DataFolders.h"
#include "ProgramFont.h"
#include "ScreenPosition.h"
#include "WindowDrag.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

FramelessDialog::FramelessDialog(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint)
{
    // The main window is hidden most of the time; closing any dialog must not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
}

int FramelessDialog::hitTest(const QPoint &globalPos) const
{
    if (!geometry().contains(globalPos))
        return HitNowhere;
    const QWidget *child = childAt(ScreenPosition::toWindow(this, globalPos));
    // The frame's scroll area and body are background, not controls.
    const bool bare = !child || child == m_frameBody || child == m_frameScroll
        || (m_frameScroll && child == static_cast<const QScrollArea *>(m_frameScroll)->viewport());
    return bare ? HitCaption : HitNowhere;
}

namespace {

// The frame dialogs' size, and the height of their picture's title band.
constexpr QSize FrameSize(640, 480);
constexpr int TitleBandHeight = 40;

// Asks for the room its body needs, so that the dialog grows with its texts; its width is never
// less than the body's, its height may be (the body then scrolls).
class BodyScrollArea : public QScrollArea
{
public:
    explicit BodyScrollArea(QWidget *parent)
        : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }

    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }

    QSize minimumSizeHint() const override
    {
        if (!widget())
            return QScrollArea::minimumSizeHint();
        // The width the body needs, with the room of a scroll bar; a few rows' height. The
        // dialog asks for it (FramelessDialog::fitFrame) where the screen has room, and scrolls
        // where it has not.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return QSize(widget()->minimumSizeHint().width() + bar, qMin(widget()->minimumSizeHint().height(), 120));
    }
};

void paintWithPicture(QWidget *widget, const QString &fileName)
{
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, QBrush(QPixmap(DataFolders::resourcesDirectory() + fileName)));
    widget->setPalette(palette);
}

// Decodes a background picture when its widget is first shown, right before its first paint:
// windows and pages made ahead of time, or never shown, cost no decoding.
class PictureOnFirstShow : public QObject
{
public:
    PictureOnFirstShow(QWidget *widget, const QString &fileName)
        : QObject(widget)
        , m_fileName(fileName)
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            paintWithPicture(static_cast<QWidget *>(watched), m_fileName);
            deleteLater();
        }
        return false;
    }

private:
    QString m_fileName;
};

} // namespace

void FramelessDialog::setBackgroundImage(QWidget *widget, const QString &fileName)
{
    if (!widget->isWindow())
        widget->setAutoFillBackground(true);
    if (widget->isVisible())
        paintWithPicture(widget, fileName);
    else
        new PictureOnFirstShow(widget, fileName);
}

namespace {

// Names itself again when the interface language changes, whichever dialog it sits in.
class CloseButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            setToolTip(FramelessDialog::tr("关闭"));
        QToolButton::changeEvent(event);
    }
};

} // namespace

QToolButton *FramelessDialog::makeCloseButton(QWidget *parent)
{
    auto *close = new CloseButton(parent);
    close->setObjectName(u"close_"_s);
    close->setAutoRaise(true);
    close->setIcon(QIcon(u":/icon/icon_close"_s));
    close->setIconSize(QSize(12, 12));
    close->setToolTip(tr("关闭"));
    return close;
}

FramelessDialog::CloseBar FramelessDialog::addCloseBar(QVBoxLayout *layout)
{
    auto *widget = new QWidget(this);
    widget->setObjectName(u"widget_"_s);
    auto *horizontalLayout_3 = new QHBoxLayout(widget);
    horizontalLayout_3->setObjectName(u"horizontalLayout_3"_s);
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    QToolButton *close = makeCloseButton(widget);
    horizontalLayout_3->addWidget(close, 0, Qt::AlignTop);
    layout->addWidget(widget, 0, Qt::AlignRight);
    return {widget, close};
}

FramelessDialog::DialogFrame FramelessDialog::buildDialogFrame(const QString &name, const QString &title,
                                                               int leftMargin)
{
    setObjectName(name);
    setWindowTitle(title);
    resize(FrameSize);
    setMinimumSize(FrameSize);
    m_framePictureFile = u"bg_dialog.png"_s;

    // Beside the logo in the picture's 40-pixel band; the band stays a handle to drag by.
    auto *caption = new QLabel(title, this);
    caption->setObjectName(u"caption_"_s);
    caption->setFont(ProgramFont::sans(11));
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    caption->setPalette(palette);
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption->move(44, 0);
    caption->resize(caption->sizeHint().width(), 40);

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(u"verticalLayout"_s);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    const CloseBar closeBar = addCloseBar(verticalLayout);

    auto *scroll = new BodyScrollArea(this);
    scroll->setObjectName(u"frameScroll_"_s);
    auto *body = new QWidget;
    body->setObjectName(u"frameBody_"_s);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setObjectName(u"bodyLayout"_s);
    // Room on the right and below, so that no row ends on the window's edge.
    bodyLayout->setContentsMargins(leftMargin, 0, 16, 12);
    scroll->setWidget(body);
    // The window's picture shows through.
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    verticalLayout->addWidget(scroll, 1);
    m_frameScroll = scroll;
    m_frameBody = body;
    return {bodyLayout, closeBar};
}

void FramelessDialog::fitFrame()
{
    if (!m_frameBody || !layout())
        return;
    const QRect room = screen() ? screen()->availableGeometry() : QRect(QPoint(0, 0), FrameSize);
    // Never less than 640 × 480 nor than the body's width, unless the screen is smaller: the body
    // then scrolls.
    const QSize least = FrameSize.expandedTo(QSize(layout()->totalMinimumSize().width(), 0));
    setMinimumSize(least.boundedTo(room.size()));
    const QSize wanted = layout()->totalSizeHint().expandedTo(minimumSize()).boundedTo(room.size());
    if (wanted != size())
        resize(wanted);
    // Grown past the screen's edge: back onto it.
    if (isVisible())
        move(ScreenPosition::keepOnScreens(QRect(pos(), wanted), {room}));
}

void FramelessDialog::paintFramePicture()
{
    if (m_framePictureFile.isEmpty() || m_paintedSize == size())
        return;
    // Decoded at the first showing: a dialog made and never shown costs none.
    if (m_framePicture.isNull())
        m_framePicture = QPixmap(DataFolders::resourcesDirectory() + m_framePictureFile);
    if (m_framePicture.isNull())
        return;
    m_paintedSize = size();
    const qreal ratio = devicePixelRatioF();
    QPixmap fitted(size() * ratio);
    fitted.setDevicePixelRatio(ratio);
    fitted.fill(Qt::transparent);
    {
        // The 40-pixel title band keeps its height; the body is stretched to the rest.
        QPainter painter(&fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const int band = qMin(TitleBandHeight, m_framePicture.height());
        painter.drawPixmap(QRect(0, 0, width(), band), m_framePicture, QRect(0, 0, m_framePicture.width(), band));
        painter.drawPixmap(QRect(0, band, width(), height() - band), m_framePicture,
                           QRect(0, band, m_framePicture.width(), m_framePicture.height() - band));
    }
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Window, QBrush(fitted));
    setPalette(palette);
}

void FramelessDialog::setVisible(bool visible)
{
    // Sized before Qt centres the dialog over its owner or screen.
    if (visible && !isVisible())
        fitFrame();
    QDialog::setVisible(visible);
}

void FramelessDialog::showEvent(QShowEvent *event)
{
    paintFramePicture();
    QDialog::showEvent(event);
    // Again once a subclass has filled its fields for this showing.
    if (m_frameBody)
        QTimer::singleShot(0, this, &FramelessDialog::fitFrame);
}

void FramelessDialog::resizeEvent(QResizeEvent *event)
{
    if (isVisible())
        paintFramePicture();
    QDialog::resizeEvent(event);
}

void FramelessDialog::changeEvent(QEvent *event)
{
    // Texts of another language may need more room; the subclass has set them by now.
    if (event->type() == QEvent::LanguageChange && isVisible())
        QTimer::singleShot(0, this, &FramelessDialog::fitFrame);
    // The caption painted in the title band follows the window title (a subclass retitles itself
    // when the interface language changes).
    if (event->type() == QEvent::WindowTitleChange) {
        if (auto *caption = findChild<QLabel *>(u"caption_"_s, Qt::FindDirectChildrenOnly)) {
            caption->setText(windowTitle());
            caption->resize(caption->sizeHint().width(), 40);
        }
    }
    QDialog::changeEvent(event);
}

void FramelessDialog::mousePressEvent(QMouseEvent *event)
{
    const QPoint globalPos = event->globalPosition().toPoint();
    if (event->button() != Qt::LeftButton || hitTest(globalPos) != HitCaption) {
        QDialog::mousePressEvent(event);
        return;
    }
    event->accept();
    m_manualDrag = true;
    m_dragOffset = WindowDrag::offsetAt(this, event);
}

void FramelessDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (m_manualDrag && WindowDrag::follow(this, event, m_dragOffset)) {
        event->accept();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void FramelessDialog::mouseReleaseEvent(QMouseEvent *event)
{
    m_manualDrag = false;
    QDialog::mouseReleaseEvent(event);
}
