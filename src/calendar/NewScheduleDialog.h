// Asks for the time, description and type of a new schedule.
#pragma once

#include "ScheduleDialogBase.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

struct Schedule;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTimeEdit;

class NewScheduleDialog : public ScheduleDialogBase
{
    Q_OBJECT

public:
    // now: the clock the proposed time and day are taken from (the reminder check's).
    explicit NewScheduleDialog(QWidget *parent = nullptr, const QDateTime &now = QDateTime::currentDateTime());

    // The time the dialog proposes at now: the next full hour, or the last minute of the day
    // when that hour would fall on the next day.
    static QTime startTime(const QTime &now);

    // The day the schedule is for: shown with its lunar date, and the repeats named after it.
    void setDate(const QDate &date);
    // Fills the dialog with a schedule to change (浏览日程's 修改): its day, time, text and type.
    void setSchedule(const Schedule &schedule);
    QDate date() const { return m_date; }

    QTime time() const;
    // 1 only that day, 2 every day, 3 every workday, 4 to 7 weekly, monthly, yearly, lunar yearly.
    int type() const;
    QString description() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

public slots:
    void onConfirm();
    void onTextEdited(const QString &text);

private:
    void retranslateUi();

    QDate m_date;
    // Changing a schedule (setSchedule), not adding one.
    bool m_editing = false;
    QLabel *date_ = nullptr;
    QLabel *label_2 = nullptr;
    QTimeEdit *timeEdit_ = nullptr;
    QLabel *label_3 = nullptr;
    QLineEdit *lineEdit_ = nullptr;
    QGroupBox *groupBox = nullptr;
    QRadioButton *onlyToday_ = nullptr;
    QRadioButton *everyday_ = nullptr;
    QRadioButton *workday_ = nullptr;
    QRadioButton *weekly_ = nullptr;
    QRadioButton *monthly_ = nullptr;
    QRadioButton *yearly_ = nullptr;
    QRadioButton *lunarYearly_ = nullptr;
    QToolButton *confirm_ = nullptr;
};
