/*
 * Builds a column of centred, word-wrapping labels, each with its own point size and colour, and
 * fills them from ChineseDay::describe for the date held in m_date. setDate stores the date and
 * calls refresh, and a language change calls refresh again, so no text is kept between dates or
 * languages. The big day number comes from the date itself, and the holiday line hides when
 * describe gives it no text.
 */
#include "DayPanel.h"

#include "ChineseDay.h"
#include "ProgramFont.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

DayPanel::DayPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"dayPanel_"_s);
    // Without this attribute a plain QWidget subclass does not paint the style sheet's background.
    setAttribute(Qt::WA_StyledBackground);
    // The selector names the panel's object name, so the background and border stay off the labels
    // inside it.
    setStyleSheet(u"#dayPanel_{background-color: rgb(255, 250, 240);border-left: 1px solid rgb(232, 237, 240);}"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 16, 12, 12);
    layout->setSpacing(8);

    const QString plain = u"color: rgb(60, 60, 60);"_s;
    gregorian_ = addLine(u"gregorian_"_s, 10, plain);
    dayNumber_ = addLine(u"dayNumber_"_s, 40, u"color: rgb(250, 158, 0);"_s);
    dayNumber_->setFont(ProgramFont::song(40));
    lunar_ = addLine(u"lunar_"_s, 13, u"color: rgb(224, 45, 45);"_s);
    year_ = addLine(u"year_"_s, 10, plain);
    monthAndDay_ = addLine(u"monthAndDay_"_s, 10, plain);
    layout->addSpacing(6);
    term_ = addLine(u"term_"_s, 10, u"color: rgb(7, 101, 145);"_s);
    holiday_ = addLine(u"holiday_"_s, 10, u"color: rgb(7, 101, 145);"_s);
    layout->addStretch();
}

QLabel *DayPanel::addLine(const QString &name, int pointSize, const QString &style)
{
    auto *label = new QLabel(this);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    label->setStyleSheet(style);
    // layout() is the QVBoxLayout made in the constructor, so addLine works only after it exists;
    // labels stack in call order.
    layout()->addWidget(label);
    return label;
}

void DayPanel::setDate(const QDate &date)
{
    m_date = date;
    refresh();
}

void DayPanel::changeEvent(QEvent *event)
{
    // Every line is computed from the date in the interface language.
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}

void DayPanel::refresh()
{
    const ChineseDay::Description text = ChineseDay::describe(m_date);
    // describe has no field for the bare day number; an invalid date leaves it blank like the
    // other lines.
    dayNumber_->setText(m_date.isValid() ? QString::number(m_date.day()) : QString());
    gregorian_->setText(text.gregorian);
    lunar_->setText(text.lunar);
    year_->setText(text.year);
    monthAndDay_->setText(text.monthAndDay);
    term_->setText(text.term);
    holiday_->setText(text.holiday);
    // Hiding the empty label also drops its layout spacing, so the column does not keep a gap for
    // it.
    holiday_->setVisible(!text.holiday.isEmpty());
}
