/*
 * Moves a pop-up window by the gap between where ScreenPosition finds its owner and where
 * mapToGlobal says it is. correct does this once; follow parents a Follower to the pop-up, which
 * repeats it on each Show; AnchoredComboBox corrects its list after Qt has placed it.
 */
#include "AnchoredPopups.h"

#include "ScreenPosition.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QPointer>

namespace {

class Follower : public QObject
{
public:
    Follower(QWidget *popup, const QWidget *owner)
        : QObject(popup)
        , m_owner(owner)
    {
        popup->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && m_owner)
            AnchoredPopups::correct(static_cast<QWidget *>(watched), m_owner);
        return false;
    }

private:
    // This becomes null once the owner is destroyed, so later showings are left where Qt put them.
    QPointer<const QWidget> m_owner;
};

} // namespace

void AnchoredPopups::correct(QWidget *popup, const QWidget *owner)
{
    if (!popup || !owner || !popup->isWindow())
        return;
    const QPoint error = ScreenPosition::toScreen(owner, QPoint(0, 0)) - owner->mapToGlobal(QPoint(0, 0));
    if (!error.isNull())
        popup->move(popup->pos() + error);
}

void AnchoredPopups::follow(QWidget *popup, const QWidget *owner)
{
    if (popup)
        new Follower(popup, owner);
}

void AnchoredComboBox::showPopup()
{
    QComboBox::showPopup();
    AnchoredPopups::correct(view()->window(), this);
}
