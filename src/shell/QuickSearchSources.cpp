/*
 * Collects QuickTargets from the data files, the built-in tools and the desktop's launcher folders
 * into one list, and gives it to the index as SearchEntry values in the same order. refresh
 * compares a signature of modification times and sizes with the last one. It reads again only when
 * that differs or when nothing has been read yet. Programs and websites are read before
 * applications, because readApplications merges launchers into the program and tool targets
 * already present. Tools are probed once per object and translated again at every reading.
 */
#include "QuickSearchSources.h"

#include "DataFolders.h"
#include "DesktopEntry.h"
#include "ProgramEntry.h"
#include "SystemTools.h"
#include "WebsiteStore.h"
#include "WebsiteUrl.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

QString dataFile(const QString &name)
{
    return DataFolders::dataFilePath(name);
}

// A site is found by its host too ("baidu" finds 百度).
QString hostOf(const QString &address)
{
    QString host = QUrl::fromUserInput(address).host();
    if (host.startsWith(u"www."_s))
        host.remove(0, 4);
    return host;
}

} // namespace

QuickSearchSources::QuickSearchSources()
    : m_applicationDirs(QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
{
}

void QuickSearchSources::setApplicationDirs(const QStringList &dirs)
{
    m_applicationDirs = dirs;
    // New folders take effect at the next refresh.
    m_read = false;
}

QString QuickSearchSources::signature() const
{
    QString signature;
    QStringList files{dataFile(u"lup.dat"_s), dataFile(u"luw.dat"_s), dataFile(u"websites.xml"_s)};
    files += m_applicationDirs;
    for (const QString &path : std::as_const(files)) {
        const QFileInfo info(path);
        // Every path adds "time/size;", so a change in either, for any file or folder, changes the
        // string.
        signature += QString::number(info.lastModified().toMSecsSinceEpoch()) + u'/' + QString::number(info.size())
            + u';';
    }
    return signature;
}

bool QuickSearchSources::refresh()
{
    const QString now = signature();
    // The first call always reads, because m_read starts false.
    if (m_read && now == m_signature)
        return false;
    m_signature = now;
    m_read = true;
    // The whole list is rebuilt, in the order programs, websites, applications.
    m_targets.clear();
    readPrograms();
    readWebsites();
    readApplications();
    return true;
}

void QuickSearchSources::readPrograms()
{
    // Probed once: only tools whose file exists are kept. Each is keyed by its executable's base
    // name and its untranslated name.
    if (!m_toolsRead) {
        m_toolsRead = true;
        for (const SystemTool &tool : SystemTools::builtInTools(SystemTools::defaultSearchPaths())) {
            if (QFileInfo::exists(tool.path))
                m_tools.append(
                    {QuickTarget::Tool, tool.name, tool.path, {}, {QFileInfo(tool.path).baseName(), tool.name}});
        }
    }
    // Shown in the language of this reading, found by the Chinese name (its pinyin) as well.
    for (QuickTarget tool : std::as_const(m_tools)) {
        // Names are stored as their source text and translated at each reading, so forget() after
        // a language change renames them.
        tool.name = QCoreApplication::translate("SystemTools", tool.name.toUtf8().constData());
        m_targets.append(tool);
    }
    // Each stored program is also found by its file's base name.
    for (const ProgramEntry &entry : readStoredPrograms(dataFile(u"lup.dat"_s)))
        m_targets.append({QuickTarget::Program, entry.name, entry.path, {}, {QFileInfo(entry.path).baseName()}});
}

void QuickSearchSources::readWebsites()
{
    bool fromFile = false;
    const WebsiteCategory personal = WebsiteStore::loadPersonal(dataFile(u"luw.dat"_s), &fromFile,
                                                                DataFile::Reader::Viewer);
    // Without a file the block only holds the hint to add sites.
    if (fromFile) {
        for (const WebsiteEntry &entry : personal.entries)
            m_targets.append({QuickTarget::PersonalSite, entry.text, entry.url, personal.text, {hostOf(entry.url)}});
    }
    QVector<WebsiteCategory> categories = WebsiteStore::loadSavedRemote(dataFile(u"websites.xml"_s));
    // Without a saved remote list, or with an empty one, the built-in categories are used.
    if (categories.isEmpty())
        categories = WebsiteStore::builtinCategories();
    for (const WebsiteCategory &category : std::as_const(categories)) {
        for (const WebsiteEntry &entry : category.entries)
            m_targets.append({QuickTarget::Site, entry.text, entry.url, category.text, {hostOf(entry.url)}});
    }
}

void QuickSearchSources::readApplications()
{
    // A launcher the grid already offers is found there, under its Chinese name and its own.
    QHash<QString, int> byPath;
    for (int i = 0; i < m_targets.size(); ++i) {
        if (!m_targets.at(i).isWebsite())
            byPath.insert(QFileInfo(m_targets.at(i).location).canonicalFilePath(), i);
    }
    int taken = 0;
    DesktopEntries::forEachApplication(m_applicationDirs, [&](const QString &path, const DesktopEntry &entry) {
        // Returning true goes on to the next entry. Hidden or nameless entries are skipped and are
        // not counted.
        if (entry.noDisplay || entry.name.isEmpty())
            return true;
        QStringList keywords;
        for (const QString &word : QStringList{entry.untranslatedName, entry.genericName} + entry.keywords) {
            // Keywords are the untranslated and generic names plus the entry's own keywords. Empty
            // words, repeats and the display name are left out.
            if (!word.isEmpty() && word != entry.name && !keywords.contains(word))
                keywords.append(word);
        }
        const auto known = byPath.constFind(QFileInfo(path).canonicalFilePath());
        if (known != byPath.constEnd()) {
            // A launcher for a known program adds its words to that target instead of a new row,
            // and is not counted against the limit.
            m_targets[*known].keywords += keywords;
            return true;
        }
        m_targets.append({QuickTarget::Application, entry.name, path, {}, keywords});
        // Returning false stops the walk once kMaxApplications launchers have been added.
        return ++taken < kMaxApplications;
    });
}

QVector<SearchEntry> QuickSearchSources::entries() const
{
    QVector<SearchEntry> entries;
    entries.reserve(m_targets.size());
    for (const QuickTarget &target : m_targets) {
        entries.append({target.name, target.keywords,
                        target.isWebsite() ? websiteUsageKey(target.location) : programUsageKey(target.location),
                        target.kind == QuickTarget::Program || target.kind == QuickTarget::PersonalSite});
    }
    return entries;
}
