/*
 * Keeps per-key open counts and last-open times in a hash, read from the data file when
 * constructed and written back whole after each record. record bumps the count, drops the
 * lowest-weight other key beyond kMaxEntries and advances m_generation, so rankers such as
 * SearchIndex::applyUsage know to read again. weight halves a count for every 30 days since its
 * last opening.
 */
#include "UsageCounts.h"

#include "DataFile.h"
#include "DataFolders.h"
#include "XmlWriter.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

UsageCounts *UsageCounts::instance()
{
    // Function-local static: built, and the file read, on the first call only.
    static UsageCounts counts(DataFolders::dataFilePath(u"usage.dat"_s));
    return &counts;
}

UsageCounts::UsageCounts(const QString &path)
    : m_path(path)
{
    load();
}

void UsageCounts::load()
{
    XmlNode root;
    // A file that does not load leaves the counts empty.
    if (DataFile::load(m_path, DataFile::limits(kMaxEntries), &root) != DataFile::Loaded)
        return;
    const XmlNode *list = root.child(u"usage");
    if (!list)
        return;
    for (const XmlNode &node : list->children) {
        const QString key = node.attribute(u"key");
        const int count = node.attribute(u"count").toInt();
        // A hand-edited or damaged row counts for nothing rather than for millions.
        if (key.isEmpty() || count <= 0 || count > 1000000)
            continue;
        // A negative "last" is read as 0.
        m_usage.insert(key, {count, std::max<qint64>(0, node.attribute(u"last").toLongLong())});
    }
}

bool UsageCounts::save() const
{
    std::vector<std::pair<QString, Usage>> rows(m_usage.constKeyValueBegin(), m_usage.constKeyValueEnd());
    // The same counts always give the same bytes.
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    XmlWriter xml;
    xml.startElement(u"root"_s);
    xml.startElement(u"usage"_s);
    for (const auto &[key, usage] : rows) {
        xml.startElement(u"u"_s);
        xml.attribute(u"key"_s, key);
        xml.attribute(u"count"_s, QString::number(usage.count));
        xml.attribute(u"last"_s, QString::number(usage.lastUsed));
        xml.endElement();
    }
    return DataFile::save(m_path, xml.finish());
}

void UsageCounts::record(const QString &key, qint64 now)
{
    if (key.isEmpty())
        return;
    Usage &usage = m_usage[key];
    // Capped at the same 1000000 that load accepts, so a saved row always loads again.
    usage.count = std::min(usage.count + 1, 1000000);
    usage.lastUsed = now;
    if (m_usage.size() > kMaxEntries) {
        // The key just recorded is skipped, so a new key is never dropped the moment it is added.
        auto weakest = m_usage.end();
        for (auto it = m_usage.begin(); it != m_usage.end(); ++it) {
            if (it.key() != key && (weakest == m_usage.end() || weight(*it, now) < weight(*weakest, now)))
                weakest = it;
        }
        m_usage.erase(weakest);
    }
    ++m_generation;
    save();
}

void UsageCounts::recordOpened(const QString &key)
{
    instance()->record(key, QDateTime::currentSecsSinceEpoch());
}

double UsageCounts::weight(const Usage &usage, qint64 now)
{
    if (usage.count <= 0)
        return 0;
    // Count 4, last used 60 days ago: 4 × 2^(−60/30) = 1. A lastUsed in the future counts as age
    // 0.
    const double ageDays = std::max<qint64>(0, now - usage.lastUsed) / 86400.0;
    return usage.count * std::exp2(-ageDays / 30.0);
}
