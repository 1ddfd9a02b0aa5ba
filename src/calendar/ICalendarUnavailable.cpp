// The iCalendar exchange of a build without libical: every call says it is not in this build.
#include "ICalendarFile.h"
#include "ICalendarRule.h"

namespace ICalendarFile {

bool available()
{
    return false;
}

QByteArray write(const QList<Schedule> &, const QDateTime &, QString *error, const Progress &)
{
    if (error)
        *error = unavailableText();
    return {};
}

ImportResult read(const QByteArray &, const QList<Schedule> &, const QDateTime &, const Progress &)
{
    ImportResult result;
    result.error = unavailableText();
    return result;
}

} // namespace ICalendarFile

// The rule is kept as it was read, so the schedule survives a save; it never falls due again.
struct ICalendarRule::Parsed
{
};

ICalendarRule::~ICalendarRule() = default;

std::shared_ptr<const ICalendarRule> ICalendarRule::fromText(const QByteArray &text, qint64 offsetSecs)
{
    std::shared_ptr<ICalendarRule> rule(new ICalendarRule);
    rule->m_text = text;
    rule->m_offset = offsetSecs;
    return rule;
}

std::shared_ptr<const ICalendarRule> ICalendarRule::fromStored(const QByteArray &text, qint64 offsetSecs)
{
    return fromText(text, offsetSecs);
}

QList<QDateTime> ICalendarRule::reminders(const QDateTime &, const QDateTime &, int) const
{
    return {};
}

QDateTime ICalendarRule::nextAfter(const QDateTime &) const
{
    return {};
}

bool ICalendarRule::remindsOn(const QDate &) const
{
    return false;
}

QString ICalendarRule::describe() const
{
    return tr("按日历文件的规则");
}
