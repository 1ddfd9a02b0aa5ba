// What the calendar tests share: sample schedules, a schedule list on a fixed clock, and the
// calendar grid laid out as the page shows it.
#pragma once

#include "ChineseCalendarWidget.h"
#include "DataFolders.h"
#include "MyMessageBox.h"
#include "ScheduleMgr.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTableView>
#include <QTest>
#include <QTranslator>

using namespace Qt::StringLiterals;

inline Schedule makeSchedule(int type, const QDateTime &datetime, const QString &description = u"提醒"_s)
{
    Schedule schedule;
    schedule.type = type;
    schedule.datetime = datetime;
    schedule.description = description;
    return schedule;
}

inline QDateTime at(int y, int m, int d, int hh, int mm, int ss = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm, ss));
}

inline QString schedulesPath()
{
    return DataFolders::dataFilePath(u"schedules.dat"_s);
}

// Types text that a plain key code cannot carry (Chinese characters).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

inline QStringList rowTexts(QTableView *table)
{
    QStringList texts;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        texts << table->model()->index(row, 0).data().toString();
    return texts;
}

// Shows grid as the calendar page lays it out, on the given month.
inline bool showAsOnPage(ChineseCalendarWidget &grid, ScheduleMgr &mgr, int year, int month)
{
    grid.setScheduleMgr(&mgr);
    grid.setFirstDayOfWeek(Qt::Monday);
    grid.setHorizontalHeaderFormat(QCalendarWidget::NoHorizontalHeader);
    grid.setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    grid.setNavigationBarVisible(false);
    grid.setFixedSize(743, 372);
    grid.setCurrentPage(year, month);
    grid.show();
    return QTest::qWaitForWindowExposed(&grid);
}

// A loaded translation in miniature: the texts it lists ("context|source"), and every text of
// markedContext as "[source]"; nothing else.
class ListTranslator : public QTranslator
{
public:
    QHash<QString, QString> texts;
    QByteArray markedContext;

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (markedContext == context)
            return u'[' + QString::fromUtf8(source) + u']';
        return texts.value(QString::fromUtf8(context) + u'|' + QString::fromUtf8(source));
    }
};

// Installs a translator for the scope of a test and tells the open windows, as a language switch does.
struct InstalledTranslator
{
    explicit InstalledTranslator(QTranslator *translator)
        : translator(translator)
    {
        QCoreApplication::installTranslator(translator);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
    ~InstalledTranslator()
    {
        QCoreApplication::removeTranslator(translator);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
    QTranslator *translator;
};

// The schedule file removed, the clock at a Friday morning and 删除 answered, before each test.
class CalendarTestCase : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QFile::remove(schedulesPath());
        m_fired.clear();
        // 删除 asks first; the tests answer 删除.
        MyMessageBox::setAutoAnswer(true, u"删除"_s);
        MyMessageBox::shownMessages().clear();
        m_now = at(2014, 5, 9, 7, 0); // a Friday
    }
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(w))
                w->hide();
        }
    }

protected:
    QDateTime m_now;
    // Reminders shown by check(), oldest first.
    QList<Reminder> m_fired;
    // One check as the timer runs it; the user dismisses what it shows at once.
    void check(ScheduleMgr &mgr)
    {
        mgr.onTimeout();
        m_fired += mgr.reminders();
        mgr.dismissAll();
    }
    void useClock(ScheduleMgr &mgr)
    {
        mgr.setClock([this] { return m_now; });
    }
    // How many reminders have been shown after a check at time.
    qsizetype firedAt(ScheduleMgr &mgr, const QDateTime &time)
    {
        m_now = time;
        check(mgr);
        return m_fired.size();
    }
    // Whether checks at each of times show nothing more; the first that does is named.
    bool silentAt(ScheduleMgr &mgr, const QList<QDateTime> &times)
    {
        const qsizetype before = m_fired.size();
        for (const QDateTime &time : times) {
            if (firedAt(mgr, time) != before) {
                qWarning("shown at %s", qPrintable(time.toString(Qt::ISODate)));
                return false;
            }
        }
        return true;
    }
    // For tests about other things: the real once-a-second check must not fire their schedules
    // whenever the event loop runs.
    static void quiet(ScheduleMgr &mgr)
    {
        mgr.setClock([] { return QDateTime(QDate(2000, 1, 1), QTime(0, 0)); });
    }
};
