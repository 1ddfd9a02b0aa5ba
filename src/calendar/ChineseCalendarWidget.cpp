#include "ChineseCalendarWidget.h"

#include "LunarCalendar.h"
#include "ProgramFont.h"
#include "ScheduleMgr.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr int key(int month, int day)
{
    return month * 100 + day;
}

// Festival names are translated where shown. A translation may give shorter length variants for
// the day cell (Qt Linguist's variants): the cell takes the longest that fits, the tool tip the first.
const QHash<int, const char *> &solarFestivals()
{
    static const QHash<int, const char *> table = {
        {key(1, 1), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "元旦")},
        {key(2, 2), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "湿地节")},
        {key(2, 14), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "情人节")},
        {key(3, 8), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "妇女节")},
        {key(3, 12), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "植树节")},
        {key(3, 15), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "消费者权益日")},
        {key(4, 1), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "愚人节")},
        {key(4, 22), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "地球日")},
        {key(5, 1), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "劳动节")},
        {key(5, 4), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "青年节")},
        {key(5, 12), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "护士节")},
        {key(5, 18), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "博物馆日")},
        {key(6, 1), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "儿童节")},
        {key(6, 5), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "环境日")},
        {key(6, 23), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "奥林匹克日")},
        {key(6, 24), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "骨质疏松日")},
        {key(7, 1), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "建党日")},
        {key(8, 1), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "建军日")},
        {key(9, 10), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "教师节")},
        {key(10, 1), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "国庆日")},
        {key(11, 17), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "学生日")},
        {key(12, 1), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "艾滋病日")},
        {key(12, 24), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "平安夜")},
        {key(12, 25), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "圣诞节")},
    };
    return table;
}

const QHash<int, const char *> &lunarFestivals()
{
    static const QHash<int, const char *> table = {
        {key(1, 1), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "春节")},
        {key(1, 15), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "元宵节")},
        {key(2, 2), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "龙头日")},
        {key(5, 5), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "端午节")},
        {key(7, 7), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "乞巧节")},
        {key(7, 15), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "中元节")},
        {key(8, 15), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "中秋节")},
        {key(9, 9), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "重阳节")},
        {key(10, 1), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "寒衣节")},
        {key(10, 15), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "下元节")},
        {key(12, 8), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "腊八节")},
        {key(12, 23), QT_TRANSLATE_NOOP("ChineseCalendarWidget", "小年")},
    };
    return table;
}

// Between the length variants of a translation (Qt Linguist's "variants").
constexpr QChar kLengthVariantSeparator(0x9C);

const QColor kTodayColor(250, 158, 0);
const QColor kOtherMonthColor(212, 216, 218);
const QColor kRedColor(224, 45, 45);
const QColor kBorderColor(232, 237, 240);
// The common convention: 休 on green, 班 on red.
const QColor kDayOffColor(46, 160, 67);
const QColor kMakeUpColor(224, 45, 45);
constexpr int kBadgeSize = 15;

} // namespace

ChineseCalendarWidget::ChineseCalendarWidget(QWidget *parent)
    : QCalendarWidget(parent)
    , m_shownMonth(QDate::currentDate().month())
    , m_alarmPixmap(u":/icon/icon_alarm"_s)
    , m_dayFont(ProgramFont::song(18))
    , m_smallFont(ProgramFont::song(8))
    , m_badgeFont(ProgramFont::sans())
{
    m_badgeFont.setPixelSize(11);
    connect(this, &QCalendarWidget::currentPageChanged, this, &ChineseCalendarWidget::onCurrentPageChanged);
    if (auto *view = findChild<QAbstractItemView *>())
        view->viewport()->installEventFilter(this);
}

void ChineseCalendarWidget::refreshCells()
{
    // The holidays may have changed, and the workday marks with them.
    if (m_scheduleMgr)
        m_scheduleMgr->forgetMarks();
    updateCells();
}

QDate ChineseCalendarWidget::dateAt(const QPoint &pos) const
{
    const auto *view = findChild<QAbstractItemView *>();
    const QModelIndex index = view ? view->indexAt(pos) : QModelIndex();
    const int day = index.data().toInt();
    if (day <= 0)
        return {};
    // The first two rows show at most the 14th of the shown month and the last days of the one
    // before; the last two rows at least its 22nd and the first days of the next.
    QDate month(yearShown(), monthShown(), 1);
    if (index.row() < 2 && day > 14)
        month = month.addMonths(-1);
    else if (index.row() > 3 && day < 15)
        month = month.addMonths(1);
    return QDate(month.year(), month.month(), day);
}

bool ChineseCalendarWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ContextMenu) {
        const QDate date = dateAt(static_cast<QContextMenuEvent *>(event)->pos());
        if (date.isValid()) {
            emit dayMenuRequested(date);
            return true;
        }
    }
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QDate date = dateAt(help->pos());
        QString tip = holidayToolTip(date);
        // A festival the cell shows by a shorter variant of its name is named in full here.
        if (const QString festival = date.isValid() ? cellText(date).festival : QString();
            festival.contains(kLengthVariantSeparator)) {
            const QString name = festival.section(kLengthVariantSeparator, 0, 0);
            tip = tip.isEmpty() ? name : name + u'\n' + tip;
        }
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            // Holiday names come from the network: shown as plain text, never as markup.
            QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(tip, Qt::WhiteSpaceNoWrap),
                               qobject_cast<QWidget *>(watched));
        return true;
    }
    return QCalendarWidget::eventFilter(watched, event);
}

QString ChineseCalendarWidget::holidayToolTip(const QDate &date)
{
    if (!date.isValid())
        return {};
    const HolidayTable &table = holidayTable();
    bool estimated = false;
    const HolidayTable::Day day = holidayOf(date, &estimated);
    const QString name = holidayDisplayName(day.name);
    // Next year's arrangement not yet published: the days the law fixes, without the swaps.
    if (estimated)
        return tr("%1 休", "a holiday's day off").arg(name) + u'\n' + tr("按法定节日推算，调休安排尚未获取");
    // A year the program did not ship says where it came from.
    QString origin;
    switch (holidayYearOrigin(day.festival.isValid() ? day.festival.year() : date.year())) {
    case HolidayOrigin::MakerSite:
        origin = u'\n' + tr("放假安排来自软件网站");
        break;
    case HolidayOrigin::PublicSources:
        origin = u'\n' + tr("放假安排来自公开数据（chinese-days、holiday-calendar）");
        break;
    case HolidayOrigin::None:
    case HolidayOrigin::Shipped:
        break;
    }
    switch (day.kind) {
    case HolidayTable::DayOff:
        return tr("%1 休", "a holiday's day off").arg(name) + origin;
    case HolidayTable::MakeUpWorkday:
        return tr("%1 调休上班", "a weekend day worked for a holiday").arg(name) + origin;
    case HolidayTable::Ordinary:
        break;
    }
    if (table.covers(date.year()))
        return {};
    if (!table.years().isEmpty() && date.year() < table.years().first())
        return tr("%1年放假安排未收录").arg(date.year());
    // Normally published in November; whether it is, the program cannot tell.
    return tr("尚未获取%1年放假安排").arg(date.year());
}

void ChineseCalendarWidget::setScheduleMgr(ScheduleMgr *scheduleMgr)
{
    m_scheduleMgr = scheduleMgr;
    // Today's highlight moves at midnight.
    if (scheduleMgr)
        connect(scheduleMgr, &ScheduleMgr::dayChanged, this, &ChineseCalendarWidget::refreshCells);
}

QDate ChineseCalendarWidget::currentDate() const
{
    return m_scheduleMgr ? m_scheduleMgr->currentDateTime().date() : QDate::currentDate();
}

void ChineseCalendarWidget::onCurrentPageChanged(int year, int month)
{
    Q_UNUSED(year);
    m_shownMonth = month;
}

QString ChineseCalendarWidget::solarFestivalName(int month, int day, int dayOfWeek)
{
    if (month == 5 && dayOfWeek == Qt::Sunday && day >= 8 && day <= 14)
        return tr("母亲节");
    if (month == 6 && dayOfWeek == Qt::Sunday && day >= 15 && day <= 21)
        return tr("父亲节");
    if (month == 11 && dayOfWeek == Qt::Thursday && day >= 22 && day <= 28)
        return tr("感恩节");
    const char *name = solarFestivals().value(key(month, day));
    return name ? tr(name) : QString();
}

QString ChineseCalendarWidget::lunarFestivalName(int lunarMonth, int lunarDay)
{
    const char *name = lunarFestivals().value(key(lunarMonth, lunarDay));
    return name ? tr(name) : QString();
}

QString ChineseCalendarWidget::lunarCellText(int lunarMonth, int lunarDay, bool leapMonth)
{
    //: How a day cell shows its lunar date: "names" keeps the names (初五, and on a month's first day
    //: the month: 八月). A language whose names do not fit a cell gives a numeric form instead, with
    //: %1 the month and %2 the day, such as "%1/%2".
    const QString numeric = tr("names", "lunar date in a day cell");
    if (numeric.contains(u"%1"_s) && numeric.contains(u"%2"_s)) {
        const QString month = leapMonth ? tr("闰%1", "leap month in the numeric form").arg(lunarMonth)
                                        : QString::number(lunarMonth);
        return numeric.arg(month, QString::number(lunarDay));
    }
    if (lunarDay != 1)
        return lunarDayName(std::uint16_t(lunarDay));
    return leapMonth ? tr("闰%1", "leap month").arg(lunarMonthName(std::uint16_t(lunarMonth)))
                     : lunarMonthName(std::uint16_t(lunarMonth));
}

bool ChineseCalendarWidget::isLunarNewYearsEve(const QDate &date)
{
    std::uint16_t year, month, day, nextYear, nextMonth, nextDay;
    const QDate next = date.addDays(1);
    toLunarDate(date.year(), date.month(), date.day(), year, month, day);
    toLunarDate(next.year(), next.month(), next.day(), nextYear, nextMonth, nextDay);
    // Outside the tables both years read 0.
    return year != 0 && nextYear == year + 1;
}

ChineseCalendarWidget::CellText ChineseCalendarWidget::cellText(const QDate &date) const
{
    CellText text;
    std::uint16_t lunarYear, lunarMonth, lunarDay;
    bool leapMonth = false;
    const int term = toLunarDate(date.year(), date.month(), date.day(), lunarYear, lunarMonth, lunarDay, &leapMonth);

    text.festival = solarFestivalName(date.month(), date.day(), date.dayOfWeek());
    // A leap month repeats the number of the month before it, not its festivals.
    if (text.festival.isEmpty() && !leapMonth)
        text.festival = lunarFestivalName(lunarMonth, lunarDay);
    if (text.festival.isEmpty() && isLunarNewYearsEve(date))
        text.festival = tr("除夕");

    text.day = QString::number(date.day());
    text.solarTerm = term != 0;
    if (text.solarTerm)
        text.lunar = solarTermName(term);
    else if (lunarDay != 0)
        text.lunar = lunarCellText(lunarMonth, lunarDay, leapMonth);

    text.holiday = holidayOf(date).kind;

    if (m_scheduleMgr)
        text.alarm = m_scheduleMgr->hasMarkOn(date);
    return text;
}

void ChineseCalendarWidget::paintHolidayBadge(QPainter *painter, const QRect &rect, HolidayTable::Kind kind,
                                              bool otherMonth) const
{
    if (kind == HolidayTable::Ordinary)
        return;
    const QString text = kind == HolidayTable::DayOff ? tr("休", "badge of a day off")
                                                      : tr("班", "badge of a make-up working day");
    painter->save();
    // The top-left corner is free: the day number is centred and the festival and the bell sit
    // to its right. A translated word widens the square.
    const int width = std::max(kBadgeSize, QFontMetrics(m_badgeFont).horizontalAdvance(text) + 2);
    const QRect badge(rect.left() + 4, rect.top() + 4, width, kBadgeSize);
    if (otherMonth)
        painter->setOpacity(0.45);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(kind == HolidayTable::DayOff ? kDayOffColor : kMakeUpColor);
    painter->drawRoundedRect(badge, 3, 3);
    painter->setPen(Qt::white);
    painter->setFont(m_badgeFont);
    painter->drawText(badge, Qt::AlignCenter, text);
    painter->restore();
}

void ChineseCalendarWidget::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    const bool otherMonth = date.month() != m_shownMonth;
    if (date == currentDate())
        painter->fillRect(rect, kTodayColor);
    else if (otherMonth)
        painter->fillRect(rect, kOtherMonthColor);

    const CellText text = cellText(date);
    paintHolidayBadge(painter, rect, text.holiday, otherMonth);
    const int top = rect.top();
    const int h = (rect.bottom() - top + 6) / 2;

    QRect dayBounds;
    painter->save();
    painter->setFont(m_dayFont);
    painter->drawText(QRect(QPoint(rect.left(), top + 5), QPoint(rect.right(), top + h + 2)),
                      Qt::AlignHCenter | Qt::AlignBottom, text.day, &dayBounds);
    painter->restore();

    //: Where a day cell shows a festival: "beside" the day number, or "below" it in place of the
    //: lunar date, for names longer than the corner beside the number holds (a solar term keeps
    //: its line).
    const bool festivalBelow = !text.festival.isEmpty() && !text.solarTerm
        && tr("beside", "festival in a day cell") == u"below"_s;
    QRect lunarBounds;
    painter->save();
    painter->setFont(m_smallFont);
    if (text.solarTerm || festivalBelow)
        painter->setPen(kRedColor);
    const QRect lunarLine(QPoint(rect.left(), top + h + 5), QPoint(rect.right(), top + 2 * h + 2));
    const QString lunar = festivalBelow
        ? painter->fontMetrics().elidedText(text.festival, Qt::ElideRight, lunarLine.width() - 8)
        : text.lunar;
    painter->drawText(lunarLine, Qt::AlignHCenter | Qt::AlignTop, lunar, &lunarBounds);
    painter->restore();

    if (!text.festival.isEmpty() && !festivalBelow) {
        painter->save();
        painter->setFont(m_smallFont);
        painter->setPen(kRedColor);
        // Beside the wider of the two texts, so a two-digit day never runs into the festival.
        const int left = std::max(lunarBounds.right(), dayBounds.right()) + 3;
        // Clear of the cell's border; a name longer than that ends in "…" instead of being cut
        // through a character.
        const int width = std::max(0, std::min((rect.width() - dayBounds.width()) / 2, rect.right() - 4 - left));
        const QString festival = painter->fontMetrics().elidedText(text.festival, Qt::ElideRight, width);
        painter->drawText(QRect(QPoint(left, dayBounds.top()), QPoint(left + width - 1, dayBounds.top() + h - 3)),
                          Qt::AlignLeft | Qt::AlignVCenter, festival);
        painter->restore();
    }

    if (text.alarm)
        painter->drawPixmap(lunarBounds.right() + 3, lunarBounds.bottom() - m_alarmPixmap.height(), m_alarmPixmap);

    painter->save();
    painter->setPen(QPen(kBorderColor, 2));
    painter->drawRect(rect);
    painter->restore();
}
