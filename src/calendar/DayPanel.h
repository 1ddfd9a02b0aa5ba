// The panel beside the month grid: the selected day as a Chinese almanac tells it (ChineseDay).
#pragma once

#include <QDate>
#include <QWidget>

class QLabel;

class DayPanel : public QWidget
{
    Q_OBJECT

public:
    explicit DayPanel(QWidget *parent = nullptr);

    void setDate(const QDate &date);
    QDate date() const { return m_date; }
    // Rewrites the texts (the holiday table gained years).
    void refresh();

protected:
    void changeEvent(QEvent *event) override;

private:
    QLabel *addLine(const QString &name, int pointSize, const QString &style);

    QDate m_date;
    QLabel *dayNumber_ = nullptr;
    QLabel *gregorian_ = nullptr;
    QLabel *lunar_ = nullptr;
    QLabel *year_ = nullptr;
    QLabel *monthAndDay_ = nullptr;
    QLabel *term_ = nullptr;
    QLabel *holiday_ = nullptr;
};
