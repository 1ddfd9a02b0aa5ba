#include "MiniMainDialog.h"

#include "EmbeddedPicture.h"
#include "GlobalSettings.h"
#include "LateStyleSheet.h"
#include "ScreenPosition.h"
#include "ShowHideHotKey.h"
#include "WindowDrag.h"
#include "WindowEffects.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {
const QString kLogo = u":/icon/logo48"_s;
} // namespace

const QPixmap &MiniMainDialog::logo()
{
    if (m_logo.isNull())
        m_logo = EmbeddedPicture::pixmap(kLogo);
    return m_logo;
}

MiniMainDialog::MiniMainDialog()
    : FramelessDialog(nullptr)
{
    setObjectName(u"MiniMainDialog"_s);
    resize(96, 80);
    setMinimumSize(80, 80);
    setMaximumSize(96, 80);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setWindowOpacity(1.0);
    setAutoFillBackground(false);
    setStyleSheet(QString());
    // Paints itself.
    LateStyleSheet::exempt(this);
    auto *horizontalLayout = new QHBoxLayout(this);
    horizontalLayout->setObjectName(u"horizontalLayout"_s);
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    retranslateUi();
    // The window is a tool window that is hardly ever active; Qt shows tool tips of inactive
    // windows only when asked to.
    setAttribute(Qt::WA_AlwaysShowToolTips);
    connect(this, &QWidget::customContextMenuRequested, this, &MiniMainDialog::onContextMenu);
    QCoreApplication::instance()->installEventFilter(this);

    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &MiniMainDialog::followFocus);

    // The size from the picture's header; the picture itself is decoded when first shown.
    resize(EmbeddedPicture::size(kLogo));

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->geometry();
        move(desktop.x() + desktop.width() - 150, desktop.y() + desktop.height() / 2);
    }
}

bool MiniMainDialog::event(QEvent *event)
{
    // Written when it is about to show, so it names the hot key chosen last.
    if (event->type() == QEvent::ToolTip) {
        const QString key = ShowHideHotKey::displayText(GlobalSettings::instance()->hotKey());
        setToolTip(key.isEmpty() ? tr("Quorvik桌面助手") : tr("Quorvik桌面助手\n显示/隐藏主窗口：%1").arg(key));
    }
    return FramelessDialog::event(event);
}

void MiniMainDialog::retranslateUi()
{
    setWindowTitle(tr("Quorvik桌面助手"));
    setToolTip(windowTitle());
}

void MiniMainDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    FramelessDialog::changeEvent(event);
}

void MiniMainDialog::followFocus(QWindow *focus)
{
    QWindow *window = windowHandle();
    if (!window)
        return;
    // Its own menu is a pop-up above everything anyway.
    const bool above = !focus || focus == window || focus->type() == Qt::Popup;
    // On the native window: the widget's own flag change would hide and recreate it.
    if (window->flags().testFlag(Qt::WindowStaysOnTopHint) != above)
        window->setFlag(Qt::WindowStaysOnTopHint, above);
}

int MiniMainDialog::hitTest(const QPoint &) const
{
    return HitNowhere;
}

void MiniMainDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, logo());
}

void MiniMainDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    dragOffset = WindowDrag::offsetAt(this, event);
    m_dragged = false;
    event->accept();
}

void MiniMainDialog::mouseReleaseEvent(QMouseEvent *event)
{
    // Where the user put it is where it comes back at the next start.
    if (event->button() == Qt::LeftButton && m_dragged)
        GlobalSettings::instance()->setValue(GlobalSettings::FloatingWindowPosition, pos());
    m_dragged = false;
    FramelessDialog::mouseReleaseEvent(event);
}

void MiniMainDialog::placeAtSavedPosition()
{
    const QVariant saved = GlobalSettings::instance()->value(GlobalSettings::FloatingWindowPosition);
    // A screen unplugged since (or a smaller one) would leave it out of reach: it is brought onto
    // a screen that exists, and the saved place stays for when that screen is back.
    if (saved.isValid())
        move(ScreenPosition::keepOnScreens(QRect(saved.toPoint(), size())));
}

void MiniMainDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (!WindowDrag::follow(this, event, dragOffset)) {
        QDialog::mouseMoveEvent(event);
        return;
    }
    m_dragged = true;
    event->accept();
}

void MiniMainDialog::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit toggleRequested();
}

void MiniMainDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape would close it behind the main window's back, leaving the setting and the menu text
    // saying it is shown.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    FramelessDialog::keyPressEvent(event);
}

bool MiniMainDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Qt closes every window when the application quits; those closes must neither be refused
    // nor taken for the user's 隐藏浮窗.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
        m_applicationQuitting = true;
    return FramelessDialog::eventFilter(watched, event);
}

void MiniMainDialog::closeEvent(QCloseEvent *event)
{
    if (m_applicationQuitting) {
        FramelessDialog::closeEvent(event);
        return;
    }
    // Closed by the window manager (Alt+F4): the same as 隐藏浮窗, so that the setting and the
    // menu entry keep telling the truth.
    event->ignore();
    emit hideRequested();
}

void MiniMainDialog::showEvent(QShowEvent *event)
{
    // Before it is mapped, so it appears there at once.
    placeAtSavedPosition();
    FramelessDialog::showEvent(event);
    // Show events come before the window is mapped, which is when the window manager reads this.
    winId();
    WindowEffects::skipTaskbar(windowHandle());
    // Without a compositing manager the transparent corners would show black: cut the window
    // to the logo's shape instead (checked at each showing, as a compositor may come and go).
    if (WindowEffects::composited())
        clearMask();
    else
        setMask(QBitmap::fromImage(logo().toImage().createAlphaMask()));
}

void MiniMainDialog::onContextMenu(const QPoint &pos)
{
    emit menuRequested(ScreenPosition::toScreen(this, pos));
}
