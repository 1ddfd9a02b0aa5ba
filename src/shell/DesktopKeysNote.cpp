/*
 * Puts the desktop's hot key note and a change button in one row, in place of the key fields it
 * hides. refresh reads the note and whether the keys can be changed from HotKeys; it runs at
 * construction, on HotKeys::desktopChanged and on a language change, so the row always follows
 * both.
 */
#include "DesktopKeysNote.h"

#include "HotKeys.h"
#include "ProgramFont.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

DesktopKeysNote::DesktopKeysNote(QWidget *parent, HotKeys *keys, const QList<QWidget *> &replaced)
    : QWidget(parent)
    , m_keys(keys)
    , desktopKeysText_(new QLabel(this))
    , desktopKeysChange_(new QPushButton(this))
{
    setObjectName(u"desktopKeysNote"_s);
    // Hidden, not deleted: the widgets stay with their own parent.
    for (QWidget *widget : replaced)
        widget->hide();
    desktopKeysText_->setObjectName(u"desktopKeysText_"_s);
    desktopKeysText_->setWordWrap(true);
    desktopKeysText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    desktopKeysText_->setFont(ProgramFont::sans(10));
    desktopKeysChange_->setObjectName(u"desktopKeysChange_"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(desktopKeysText_, 1);
    // The button stays at the top when the note wraps onto several lines.
    row->addWidget(desktopKeysChange_, 0, Qt::AlignTop);
    connect(desktopKeysChange_, &QPushButton::clicked, this, [this] { m_keys->changeOnDesktop(this); });
    connect(keys, &HotKeys::desktopChanged, this, &DesktopKeysNote::refresh);
    refresh();
}

void DesktopKeysNote::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}

void DesktopKeysNote::refresh()
{
    desktopKeysChange_->setText(tr("更改热键"));
    desktopKeysText_->setText(m_keys->desktopNote());
    // Where the desktop cannot change the keys, only the note with its manual steps is left.
    desktopKeysChange_->setVisible(m_keys->desktopChangeable());
}
