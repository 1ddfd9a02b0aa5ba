// What the search box can open, read from the same files the pages show: the built-in tools, the
// user's programs, the personal websites, the website categories and the desktop's launchers.
#pragma once

#include "SearchIndex.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

struct QuickTarget
{
    enum Kind { Tool, Program, PersonalSite, Site, Application };
    Kind kind = Program;
    QString name;
    QString location; // path of a program, tool or launcher; address of a website
    QString group; // a website's category
    QStringList keywords;

    bool isWebsite() const { return kind == PersonalSite || kind == Site; }
};

class QuickSearchSources
{
public:
    // The most launcher entries taken from the desktop's folders.
    static constexpr int kMaxApplications = 2000;

    QuickSearchSources();

    // Reads the lists again when one of their files or folders changed since the last reading,
    // or on the first call. True when the targets were read again.
    bool refresh();
    // The next refresh reads everything again (the interface language changed).
    void forget() { m_read = false; }
    const QVector<QuickTarget> &targets() const { return m_targets; }
    // The targets as the index takes them, in the same order.
    QVector<SearchEntry> entries() const;
    // Where launcher entries are looked for (tests); the desktop's folders by default.
    void setApplicationDirs(const QStringList &dirs);

private:
    QString signature() const;
    void readPrograms();
    void readWebsites();
    void readApplications();

    QStringList m_applicationDirs;
    QString m_signature;
    bool m_read = false;
    QVector<QuickTarget> m_tools; // found once, named in Chinese: they depend on what is installed, not on the data
    bool m_toolsRead = false;
    QVector<QuickTarget> m_targets;
};
