/*
 * Parses freedesktop launcher files into DesktopEntry values and turns their Exec lines into
 * argument lists. read collects the keys of the first [Desktop Entry] group into a hash, undoing
 * the general string escapes, then prefers Chinese translations to plain values. commandLine
 * splits the still-quoted Exec with splitExec and expands field codes. forEachApplication walks
 * the folders in order and reads each id not seen before.
 */
#include "DesktopEntry.h"
#include "RegularFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QSet>

namespace {

// General string escapes of the format: \s \n \t \r \\.
QString unescapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A lone backslash at the end is kept as it is.
        if (c != u'\\' || i + 1 == value.size()) {
            out += c;
            continue;
        }
        const QChar next = value.at(++i);
        switch (next.unicode()) {
        case 's':
            out += u' ';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'r':
            out += u'\r';
            break;
        case '\\':
            out += u'\\';
            break;
        default:
            // Exec quoting uses its own escapes (\" \` \$); keep them for the second pass.
            out += u'\\';
            out += next;
        }
    }
    return out;
}

bool readBool(const QString &value)
{
    // Only the exact word true counts; "True", "1" and a missing key are all false.
    return value.trimmed() == QLatin1String("true");
}

// Splits on unquoted blanks; inside double quotes a backslash escapes the next character.
// The bool tells whether the word was quoted (field codes are not expanded there).
QList<QPair<QString, bool>> splitExec(const QString &exec)
{
    // Example: sh -c "echo \"hi\"" gives (sh, false), (-c, false), (echo "hi", true). An empty
    // pair of quotes still yields an empty quoted word, since the quote sets inWord; a backslash
    // outside quotes stays literal.
    QList<QPair<QString, bool>> words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (inQuotes) {
            if (c == u'\\' && i + 1 < exec.size()) {
                word += exec.at(++i);
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                word += c;
            }
            continue;
        }
        if (c == u'"') {
            inQuotes = true;
            inWord = true;
            quoted = true;
        } else if (c == u' ' || c == u'\t') {
            if (inWord)
                words.append({word, quoted});
            word.clear();
            inWord = false;
            quoted = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.append({word, quoted});
    return words;
}

} // namespace

namespace DesktopEntries {

bool isDesktopFile(const QString &path)
{
    return path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
}

DesktopEntry read(const QString &path)
{
    DesktopEntry entry;
    QFile file;
    if (!RegularFile::open(&file, path, QIODevice::Text))
        return entry;
    // Launcher entries are small; a huge file is not one.
    if (file.size() > 1024 * 1024)
        return entry;

    QHash<QString, QString> keys;
    bool inMainGroup = false;
    bool sawMainGroup = false;
    while (!file.atEnd()) {
        // Each line is trimmed first, so indented keys and group headers are accepted.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Only the first [Desktop Entry] group counts; actions and others follow it.
            if (sawMainGroup && inMainGroup)
                break;
            // Any group before [Desktop Entry] is skipped, since inMainGroup stays false until a
            // header matches exactly.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // A line with no '=' (indexOf gives -1) or with an empty key ('=' at 0) is ignored.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // A repeated key keeps its first value.
        if (!keys.contains(key))
            keys.insert(key, unescapeValue(line.mid(eq + 1).trimmed()));
    }

    entry.type = keys.value(QStringLiteral("Type"));
    // valid needs both the group and a non-empty Type; otherwise every other field keeps its
    // default.
    if (!sawMainGroup || entry.type.isEmpty())
        return entry;
    entry.valid = true;
    // The first of the three keys whose value is not blank wins; the value itself is kept
    // untrimmed.
    for (const char *key : {"Name[zh_CN]", "Name[zh]", "Name"}) {
        const QString value = keys.value(QLatin1String(key));
        if (!value.trimmed().isEmpty()) {
            entry.name = value;
            break;
        }
    }
    entry.untranslatedName = keys.value(QStringLiteral("Name")).trimmed();
    for (const char *key : {"GenericName[zh_CN]", "GenericName[zh]", "GenericName"}) {
        entry.genericName = keys.value(QLatin1String(key)).trimmed();
        if (!entry.genericName.isEmpty())
            break;
    }
    // Unlike the names, where one key wins, keywords from all three keys are merged, trimmed and
    // deduplicated, Chinese ones first.
    for (const char *key : {"Keywords[zh_CN]", "Keywords[zh]", "Keywords"}) {
        for (const QString &word : keys.value(QLatin1String(key)).split(u';', Qt::SkipEmptyParts)) {
            if (!word.trimmed().isEmpty() && !entry.keywords.contains(word.trimmed()))
                entry.keywords.append(word.trimmed());
        }
    }
    entry.icon = keys.value(QStringLiteral("Icon")).trimmed();
    entry.exec = keys.value(QStringLiteral("Exec")).trimmed();
    entry.tryExec = keys.value(QStringLiteral("TryExec")).trimmed();
    entry.workingDirectory = keys.value(QStringLiteral("Path")).trimmed();
    entry.url = keys.value(QStringLiteral("URL")).trimmed();
    entry.terminal = readBool(keys.value(QStringLiteral("Terminal")));
    entry.noDisplay = readBool(keys.value(QStringLiteral("NoDisplay")));
    entry.hidden = readBool(keys.value(QStringLiteral("Hidden")));
    // Any value other than exactly false, a missing key included, leaves autostart on.
    entry.autostartEnabled = keys.value(QStringLiteral("X-GNOME-Autostart-enabled")).trimmed()
        != QLatin1String("false");
    return entry;
}

QStringList commandLine(const DesktopEntry &entry, const QString &entryPath)
{
    QStringList args;
    const auto words = splitExec(entry.exec);
    // Quoted words go through verbatim, field codes included.
    for (const auto &[word, quoted] : words) {
        if (quoted) {
            args.append(word);
            continue;
        }
        // %i expands only as a word of its own, into two arguments; with no icon it vanishes.
        // Inside a longer word it reaches the default case below and is dropped.
        if (word == QLatin1String("%i")) {
            if (!entry.icon.isEmpty())
                args << QStringLiteral("--icon") << entry.icon;
            continue;
        }
        QString out;
        bool onlyCodes = true;
        for (qsizetype i = 0; i < word.size(); ++i) {
            const QChar c = word.at(i);
            // A % as the last character is kept literally.
            if (c != u'%' || i + 1 == word.size()) {
                out += c;
                onlyCodes = false;
                continue;
            }
            const QChar code = word.at(++i);
            switch (code.unicode()) {
            case '%':
                out += u'%';
                onlyCodes = false;
                break;
            case 'c':
                out += entry.name;
                onlyCodes = false;
                break;
            case 'k':
                out += entryPath;
                onlyCodes = false;
                break;
            default:
                break; // %f %F %u %U and the deprecated codes: nothing is passed
            }
        }
        // A word made only of dropped codes, such as %f, disappears. --file=%f keeps "--file=",
        // and %c with an empty name still leaves an empty argument, because onlyCodes was cleared.
        if (!onlyCodes || !out.isEmpty())
            args.append(out);
    }
    return args;
}

void forEachApplication(const QStringList &dirs,
                        const std::function<bool(const QString &path, const DesktopEntry &entry)> &visit)
{
    QSet<QString> seenIds;
    for (const QString &dir : dirs) {
        QDirIterator it(dir, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The id is the path relative to the folder, so apps/foo.desktop under two folders is
            // one id.
            const QString id = QDir(dir).relativeFilePath(path);
            if (seenIds.contains(id))
                continue;
            // The id is marked seen before the entry is checked, so a hidden or invalid entry in
            // an earlier folder still shadows a valid one in a later folder.
            seenIds.insert(id);
            const DesktopEntry entry = read(path);
            if (!entry.valid || entry.hidden || entry.type != QLatin1String("Application"))
                continue;
            // A false from visit ends the walk over all folders, not only the current one.
            if (!visit(path, entry))
                return;
        }
    }
}

} // namespace DesktopEntries
