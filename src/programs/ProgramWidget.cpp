/*
 * Hosts the program grid in a 900 x 470 page with its own background image, and lets a containing
 * widget pass drag and drop events on to the grid. takeDrag and takeDrop map the event position
 * from the host's coordinates into this page. They hand the event to the grid only while the page
 * is visible and the pointer lies inside it.
 */
#include "ProgramWidget.h"

#include "FramelessDialog.h"
#include "ProgramTableWidget.h"

#include <QDropEvent>
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

ProgramWidget::ProgramWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"ProgramWidget"_s);
    resize(900, 470);
    setAutoFillBackground(true);
    setStyleSheet(QString());
    setWindowTitle(u"ProgramWidget"_s);
    FramelessDialog::setBackgroundImage(this, u"bg_program.png"_s);

    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(u"horizontalLayout"_s);
    layout->setContentsMargins(9, 0, 9, 0);

    tableWidget_ = new ProgramTableWidget(this);
    tableWidget_->setObjectName(u"tableWidget"_s);
    tableWidget_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    tableWidget_->setAutoFillBackground(true);
    layout->addWidget(tableWidget_);
}

bool ProgramWidget::isUnder(const QWidget *host, const QPoint &pos) const
{
    return isVisible() && rect().contains(mapFrom(host, pos));
}

bool ProgramWidget::takeDrag(const QWidget *host, QDragMoveEvent *event)
{
    return isUnder(host, event->position().toPoint()) && tableWidget_->acceptsDrag(event);
}

void ProgramWidget::takeDrop(const QWidget *host, QDropEvent *event)
{
    if (isUnder(host, event->position().toPoint()))
        tableWidget_->dropFiles(event);
}
