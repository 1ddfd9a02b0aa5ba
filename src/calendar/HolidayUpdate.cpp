#include "HolidayUpdate.h"

#include "DataFile.h"
#include "DataFolders.h"
#include "Endpoints.h"
#include "HolidaySources.h"
#include "HolidayTable.h"
#include "Network.h"
#include "RegularFile.h"

#include <QFile>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace HolidayUpdate {

namespace {

HolidayTable readCache()
{
    HolidayTable cached;
    bool ok = false;
    const QByteArray bytes = RegularFile::read(cachePath(), HolidayTable::kMaxBytes, &ok);
    if (ok)
        HolidayTable::parse(bytes, &cached);
    // A cache is checked as the reply it came from.
    return HolidaySources::acceptableYears(cached);
}

} // namespace

QString cachePath()
{
    return DataFolders::dataFilePath(u"cn_holidays.tsv"_s);
}

void loadCache()
{
    const HolidayTable cached = readCache();
    if (cached.size() > 0)
        addHolidayYears(cached);
}

bool apply(const QByteArray &body)
{
    HolidayTable parsed;
    if (!HolidayTable::parse(body, &parsed))
        return false;
    // The shipped years stay as they are; an implausible year (every weekday off) is left out.
    const HolidayTable reply = HolidaySources::acceptableYears(parsed);
    if (reply.size() == 0)
        return false;
    // Both merges are tried on copies first, so a refusal leaves everything as it was.
    HolidayTable cache = readCache();
    HolidayTable inUse = holidayTable();
    if (!cache.merge(reply) || !inUse.merge(reply))
        return false;
    // A failed write only costs the offline copy; the years are used in this run all the same.
    DataFile::writeAtomically(cachePath(), cache.toTsv());
    addHolidayYears(reply);
    return true;
}

void request(QObject *context, std::function<void()> applied)
{
    // The table is kept even when context went meanwhile: the next start finds it.
    Network::get({Endpoints::holidayTableUrl(), RequestKind::Holidays}, nullptr,
                 [context = QPointer<QObject>(context), applied = std::move(applied)](const NetworkResult &reply) {
                     if (!reply.body.isEmpty() && apply(reply.body) && context && applied)
                         applied();
                 });
}

} // namespace HolidayUpdate
