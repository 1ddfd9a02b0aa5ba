// How often and how recently the user opened each program, tool and website, from the search box
// or from the pages: the search ranks what is used first. Kept in "usage.dat" in the data folder.
#pragma once

#include <QHash>
#include <QString>

class UsageCounts
{
public:
    struct Usage
    {
        int count = 0;
        qint64 lastUsed = 0; // seconds since the epoch
    };

    // The most keys kept; the least used go first beyond it.
    static constexpr int kMaxEntries = 1000;

    // The counts of the data folder's usage.dat, read on first use.
    static UsageCounts *instance();

    // Counts kept in the file at path (read at once, saved after every record).
    explicit UsageCounts(const QString &path);

    Usage usage(const QString &key) const { return m_usage.value(key); }
    // One more opening of key at now (seconds since the epoch); saved at once.
    void record(const QString &key, qint64 now);
    // One more opening of key now, in the shared counts; an empty key is not counted.
    static void recordOpened(const QString &key);
    // Changes with every record, so that a ranking knows to read the counts again.
    quint64 generation() const { return m_generation; }

    // Frequency weighed by recency: each opening counts half as much after 30 days.
    static double weight(const Usage &usage, qint64 now);

private:
    void load();
    bool save() const;

    QString m_path;
    QHash<QString, Usage> m_usage;
    quint64 m_generation = 0;
};
