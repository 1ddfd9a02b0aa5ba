/*
 * Supplies the frameless frame that the schedule dialogs share: a blue title bar with a label and
 * a close button placed first in verticalLayout, which subclasses fill below it. It also makes
 * tool buttons in one green style, plus an optional confirm button whose text retranslateUi keeps
 * in the current language. On a show the program asks for, it centres itself over its owner.
 * hitTest reports the title bar and any spot without a child widget as HitCaption, and the rest as
 * HitNowhere.
 */
#include "ScheduleDialogBase.h"

#include "ProgramFont.h"
#include "ScreenPosition.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString GreenButtonStyle
    = u"QToolButton{background-color: rgb(5, 196, 0);border-color: rgb(4, 157, 0);border-width: 1px;"
      u"border-style:solid;}QToolButton:hover{background-color: rgba(18, 217, 13, 255);border-width: 1px;"
      u"border-color:rgb(120,174,229);border-style:solid;}"
      // Greyed while there is nothing to confirm, so it does not look clickable.
      u"QToolButton:disabled{background-color: rgb(168, 204, 166);border-color: rgb(150, 186, 148);"
      u"color: rgb(240, 246, 240);}"_s;
} // namespace

ScheduleDialogBase::ScheduleDialogBase(QWidget *parent)
    : FramelessDialog(parent)
{
    // The starting size, which the browser's 400-pixel column is matched to.
    resize(400, 300);

    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(u"verticalLayout"_s);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    title_ = new QWidget(this);
    title_->setObjectName(u"title_"_s);
    // A plain QWidget paints a style-sheet background only with this attribute.
    title_->setAttribute(Qt::WA_StyledBackground);
    title_->setStyleSheet(u"background-color: rgb(40, 113, 213);"_s);
    auto *horizontalLayout = new QHBoxLayout(title_);
    horizontalLayout->setObjectName(u"horizontalLayout"_s);
    horizontalLayout->setContentsMargins(9, 2, 2, 2);

    titleLabel_ = new QLabel(title_);
    titleLabel_->setObjectName(u"titleLabel_"_s);
    QFont font = titleLabel_->font();
    font.setPointSize(10);
    titleLabel_->setFont(font);
    titleLabel_->setStyleSheet(u"color: rgb(255, 255, 255);background-color: rgb(40, 113, 213);"_s);
    horizontalLayout->addWidget(titleLabel_);
    horizontalLayout->addStretch();

    close_ = new QToolButton(title_);
    close_->setObjectName(u"close_"_s);
    close_->setFixedSize(26, 26);
    close_->setAutoRaise(true);
    close_->setIcon(QIcon(u":/icon/icon_close"_s));
    close_->setIconSize(QSize(26, 26));
    horizontalLayout->addWidget(close_);

    verticalLayout->addWidget(title_);
    // No confirm button exists yet, so only the close tooltip is set here; makeConfirmButton runs
    // this again.
    retranslateUi();
}

void ScheduleDialogBase::setTitle(const QString &title)
{
    setWindowTitle(title);
    titleLabel_->setText(title);
}

void ScheduleDialogBase::retranslateUi()
{
    close_->setToolTip(tr("关闭"));
    // m_confirm stays null until a subclass asks for a confirm button.
    if (m_confirm)
        m_confirm->setText(tr("确定"));
}

void ScheduleDialogBase::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    FramelessDialog::changeEvent(event);
}

QToolButton *ScheduleDialogBase::makeGreenButton(const QString &objectName, const QString &text)
{
    // Parented to the dialog, which deletes it; the caller only has to put it in a layout.
    auto *button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(text);
    button->setAutoRaise(true);
    button->setStyleSheet(GreenButtonStyle);
    return button;
}

QToolButton *ScheduleDialogBase::makeConfirmButton()
{
    m_confirm = makeGreenButton(u"confirm_"_s, QString());
    m_confirm->setMinimumWidth(60);
    m_confirm->setFont(ProgramFont::sans(10));
    // Run again so the new button gets its text right away, not only at the next language change.
    retranslateUi();
    return m_confirm;
}

void ScheduleDialogBase::showEvent(QShowEvent *event)
{
    // Centres only when the owner's window is visible and the show is not spontaneous; a show sent
    // by the window system keeps the present position.
    if (QWidget *owner = parentWidget(); owner && owner->window()->isVisible() && !event->spontaneous())
        move(ScreenPosition::centredOver(owner, size()));
    FramelessDialog::showEvent(event);
}

int ScheduleDialogBase::hitTest(const QPoint &globalPos) const
{
    if (!geometry().contains(globalPos))
        return HitNowhere;
    QWidget *child = childAt(ScreenPosition::toWindow(this, globalPos));
    // Empty areas (margins, space between widgets), the title bar and its label count as caption;
    // any other child, the close button included, gives HitNowhere.
    return (!child || child == title_ || child == titleLabel_) ? HitCaption : HitNowhere;
}
