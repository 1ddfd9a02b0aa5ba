/*
 * Sets the application's style sheet late: the constructor filters the application's events, and
 * the first Polish of a widget without the exempt property, other than the tray window, calls
 * apply, which sets the sheet once and drops the filter. applyNow reaches the last instance made
 * through a guarded pointer, doing nothing once it is deleted.
 */
#include "LateStyleSheet.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace {

constexpr char kExempt[] = "qpaNoStyleSheetYet";
QPointer<LateStyleSheet> g_instance;

} // namespace

LateStyleSheet::LateStyleSheet(const QString &sheet, QObject *parent)
    : QObject(parent)
    , m_sheet(sheet)
{
    g_instance = this;
    qApp->installEventFilter(this);
}

LateStyleSheet::~LateStyleSheet()
{
    // apply has already removed the filter.
    if (!m_applied)
        qApp->removeEventFilter(this);
}

void LateStyleSheet::exempt(QWidget *widget)
{
    widget->setProperty(kExempt, true);
    if (auto *menu = qobject_cast<QMenu *>(widget))
        connect(menu, &QMenu::aboutToShow, menu, &LateStyleSheet::applyNow);
}

void LateStyleSheet::applyNow()
{
    if (g_instance)
        g_instance->apply();
}

void LateStyleSheet::apply()
{
    if (m_applied)
        return;
    m_applied = true;
    qApp->removeEventFilter(this);
    qApp->setStyleSheet(m_sheet);
}

bool LateStyleSheet::eventFilter(QObject *watched, QEvent *event)
{
    // The tray icon's own window (X11) only paints the icon.
    if (event->type() == QEvent::Polish && watched->isWidgetType() && !watched->property(kExempt).toBool()
        && !watched->inherits("QSystemTrayIconSys"))
        apply();
    return false;
}
