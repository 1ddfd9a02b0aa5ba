/*
 * Builds the schedule dialog in code: a date line, a time edit, a description line, a group of
 * repeat radios and a confirm button. setDate stores the day and rewrites both the date line, with
 * its lunar date, and the texts of the four date-bound repeats. It therefore has to run after the
 * radios exist and again on every language change, which retranslateUi does. setSchedule fills
 * every control from an existing schedule. Callers read the result back through date(), time(),
 * type() and description().
 */
#include "NewScheduleDialog.h"

#include "LunarCalendar.h"
#include "Schedule.h"
#include "WholeCharacters.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

NewScheduleDialog::NewScheduleDialog(QWidget *parent, const QDateTime &now)
    : ScheduleDialogBase(parent)
{
    // Room for the date line and the second row of repeats.
    resize(400, 390);
    auto *verticalLayout_2 = new QVBoxLayout;
    verticalLayout_2->setObjectName(u"verticalLayout_2"_s);
    verticalLayout_2->setContentsMargins(9, 9, 9, 9);

    // Which day the schedule is for, with its lunar date (setDate).
    date_ = new QLabel(this);
    date_->setObjectName(u"date_"_s);
    verticalLayout_2->addWidget(date_);

    auto *horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setObjectName(u"horizontalLayout_2"_s);
    label_2 = new QLabel(this);
    label_2->setObjectName(u"label_2"_s);
    horizontalLayout_2->addWidget(label_2);
    // Proposes the next full hour after now.
    timeEdit_ = new QTimeEdit(startTime(now.time()), this);
    timeEdit_->setObjectName(u"timeEdit_"_s);
    timeEdit_->setDisplayFormat(u"HH:mm"_s);
    // Lets eventFilter see key presses before the time edit handles them.
    timeEdit_->installEventFilter(this);
    horizontalLayout_2->addWidget(timeEdit_, 1);
    verticalLayout_2->addLayout(horizontalLayout_2);

    auto *verticalLayout_3 = new QVBoxLayout;
    verticalLayout_3->setObjectName(u"verticalLayout_3"_s);
    verticalLayout_3->setContentsMargins(0, 0, 0, 9);
    label_3 = new QLabel(this);
    label_3->setObjectName(u"label_3"_s);
    verticalLayout_3->addWidget(label_3);
    lineEdit_ = new QLineEdit(this);
    lineEdit_->setObjectName(u"lineEdit_"_s);
    lineEdit_->setMaxLength(32);
    keepStorableLine(lineEdit_);
    verticalLayout_3->addWidget(lineEdit_);
    verticalLayout_2->addLayout(verticalLayout_3);

    groupBox = new QGroupBox(this);
    groupBox->setObjectName(u"groupBox"_s);
    auto *horizontalLayout_3 = new QGridLayout(groupBox);
    horizontalLayout_3->setObjectName(u"horizontalLayout_3"_s);
    horizontalLayout_3->setContentsMargins(11, 11, 11, 11);
    // Pairs each member to fill with its object name, so one loop creates all seven radios.
    const std::pair<QRadioButton **, const char16_t *> radios[] = {
        {&onlyToday_, u"onlyToday_"},    {&everyday_, u"everyday_"}, {&workday_, u"workday_"},
        {&weekly_, u"weekly_"},          {&monthly_, u"monthly_"},   {&yearly_, u"yearly_"},
        {&lunarYearly_, u"lunarYearly_"}};
    int column = 0;
    for (const auto &[radio, name] : radios) {
        *radio = new QRadioButton(groupBox);
        (*radio)->setObjectName(QString::fromUtf16(name));
        // The original three on the first row, the newer repeats below them; the lunar one, the
        // longest ("农历每年十一月廿五"), on a row of its own.
        horizontalLayout_3->addWidget(*radio, column / 3, column % 3, 1, *radio == lunarYearly_ ? 3 : 1);
        ++column;
    }
    // Radios sharing groupBox as parent are auto-exclusive; this stays the default until
    // setSchedule picks another.
    onlyToday_->setChecked(true);
    // Has to follow the loop, because setDate writes the texts of weekly_, monthly_, yearly_ and
    // lunarYearly_.
    setDate(now.date());
    verticalLayout_2->addWidget(groupBox);
    verticalLayout_2->addStretch();

    confirm_ = makeConfirmButton();
    // Enabled only once onTextEdited sees non-blank text.
    confirm_->setEnabled(false);
    verticalLayout_2->addWidget(confirm_, 0, Qt::AlignRight);

    verticalLayout->addLayout(verticalLayout_2, 1);

    connect(lineEdit_, &QLineEdit::textEdited, this, &NewScheduleDialog::onTextEdited);
    connect(close_, &QToolButton::clicked, this, &QDialog::reject);
    connect(confirm_, &QToolButton::clicked, this, &NewScheduleDialog::onConfirm);
    retranslateUi();
}

void NewScheduleDialog::retranslateUi()
{
    setTitle(m_editing ? tr("修改日程") : tr("添加日程"));
    label_2->setText(tr("指定时间："));
    label_3->setText(tr("添加描述："));
    groupBox->setTitle(tr("日程类型"));
    onlyToday_->setText(tr("仅当天"));
    everyday_->setText(tr("每天"));
    workday_->setText(tr("每工作日"));
    // The date line and the four date-bound repeat texts are translated too, so they are rebuilt
    // from the stored day.
    setDate(m_date);
}

void NewScheduleDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    ScheduleDialogBase::changeEvent(event);
}

void NewScheduleDialog::setSchedule(const Schedule &schedule)
{
    // Set first, so a later retranslateUi keeps the edit title.
    m_editing = true;
    setTitle(tr("修改日程"));
    setDate(schedule.anchor());
    timeEdit_->setTime(schedule.time());
    lineEdit_->setText(schedule.description);
    // setText does not emit textEdited, so the confirm button is updated by hand.
    onTextEdited(lineEdit_->text());
    const std::pair<QRadioButton *, int> types[] = {{everyday_, EveryDay}, {workday_, Workday},
                                                    {weekly_, Weekly},     {monthly_, Monthly},
                                                    {yearly_, Yearly},     {lunarYearly_, LunarYearly}};
    // Checked first, so a type outside the table, OnlyToday included, leaves only-today selected;
    // a match then replaces it.
    onlyToday_->setChecked(true);
    for (const auto &[radio, type] : types) {
        if (type == schedule.type)
            radio->setChecked(true);
    }
}

QTime NewScheduleDialog::startTime(const QTime &now)
{
    // Examples: 9:37 gives 10:00, 22:59 gives 23:00, and 23:10 gives 23:59, since the next hour
    // would be past the day's end.
    return now.hour() < 23 ? QTime(now.hour() + 1, 0) : QTime(23, 59);
}

bool NewScheduleDialog::eventFilter(QObject *watched, QEvent *event)
{
    // QTimeEdit takes digits only into a selected or unfinished section: with the cursor beside a
    // full "00", or the whole "10:00" selected, typing did nothing. A digit now replaces the
    // section at the cursor (the first one when more than one is selected), and the edit moves on
    // to the next section by itself.
    if (watched == timeEdit_ && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (text.size() == 1 && text.front().isDigit()) {
            const QLineEdit *edit = timeEdit_->findChild<QLineEdit *>();
            const QString selected = edit ? edit->selectedText() : QString();
            const QDateTimeEdit::Section section = timeEdit_->currentSection();
            // A selection holding the colon spans both sections, so it narrows to the first. With
            // nothing selected and a full section at the cursor, that section gets selected, so
            // the typed digit replaces it.
            if (selected.contains(u':'))
                timeEdit_->setSelectedSection(timeEdit_->sectionAt(0));
            else if (selected.isEmpty() && timeEdit_->sectionText(section).size() >= 2)
                timeEdit_->setSelectedSection(section);
        }
    }
    // The key is never consumed here; only the selection changes before the edit handles the key.
    return ScheduleDialogBase::eventFilter(watched, event);
}

QTime NewScheduleDialog::time() const
{
    return timeEdit_->time();
}

int NewScheduleDialog::type() const
{
    const std::pair<QRadioButton *, int> types[] = {{everyday_, EveryDay}, {workday_, Workday},
                                                    {weekly_, Weekly},     {monthly_, Monthly},
                                                    {yearly_, Yearly},     {lunarYearly_, LunarYearly}};
    // The first checked radio in the table decides, and none checked means only-today.
    for (const auto &[radio, type] : types) {
        if (radio->isChecked())
            return type;
    }
    return OnlyToday;
}

void NewScheduleDialog::setDate(const QDate &date)
{
    m_date = date;
    Schedule probe;
    // A midnight probe of that day lets Schedule::repeatText word each repeat type for it.
    probe.datetime = QDateTime(date, QTime(0, 0));
    const QString text = date.toString(tr("yyyy年M月d日", "QDate format of the schedule's date"));
    // As the lunar repeat reckons it: a day of a leap month as its month's.
    std::uint16_t lunarYear = 0, lunarMonth = 0, lunarDay = 0;
    // No leap flag is asked for, so a leap-month day gets its regular month's name. A date that is
    // invalid or outside the tables leaves the lunar parts 0 and the name empty, so the line shows
    // no lunar part.
    if (date.isValid())
        toLunarDate(std::uint16_t(date.year()), std::uint16_t(date.month()), std::uint16_t(date.day()), lunarYear,
                    lunarMonth, lunarDay);
    const QString lunar = lunarDateName(lunarMonth, lunarDay);
    date_->setText(lunar.isEmpty() ? tr("日期：%1").arg(text) : tr("日期：%1（农历%2）").arg(text, lunar));
    // Each repeat says what it means for that day: 每周三, 每月15日, 每年5月1日, 农历每年八月十五.
    for (const auto &[radio, type] : {std::pair{weekly_, int(Weekly)}, std::pair{monthly_, int(Monthly)},
                                      std::pair{yearly_, int(Yearly)}, std::pair{lunarYearly_, int(LunarYearly)}}) {
        probe.type = type;
        radio->setText(probe.repeatText());
        // A repeat for which repeatText gives no text on this day is disabled and cannot be
        // chosen.
        radio->setEnabled(!radio->text().isEmpty());
    }
}

QString NewScheduleDialog::description() const
{
    return lineEdit_->text();
}

void NewScheduleDialog::onConfirm()
{
    accept();
}

void NewScheduleDialog::onTextEdited(const QString &text)
{
    // A reminder of blanks alone would say nothing.
    confirm_->setEnabled(!text.trimmed().isEmpty());
}
