/*
 * Reads and writes the sync record as an XML data file through DataFile. load fills a SyncState
 * from a calendarSync root with one account element, one collection element and one event element
 * per synced event, each event holding its local schedule UIDs as local children. save writes the
 * same shape back, plus a version attribute that load does not read. The index lookups are linear
 * scans over events that return the first match.
 */
#include "SyncState.h"

#include "DataFile.h"
#include "DataFolders.h"
#include "XmlWriter.h"

using namespace Qt::StringLiterals;

namespace {
// Events and their schedules: far above what a schedule list may hold.
constexpr qsizetype kMaxEntries = 100000;
} // namespace

// With duplicate paths the first one in the list wins.
qsizetype SyncState::indexOfPath(const QString &path) const
{
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (events.at(i).path == path)
            return i;
    }
    return -1;
}

qsizetype SyncState::indexOfUid(const QString &uid) const
{
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (events.at(i).uid == uid)
            return i;
    }
    return -1;
}

QString SyncState::defaultPath()
{
    return DataFolders::dataFilePath(u"calendarsync.dat"_s);
}

// The state is reset first, so a missing or broken file never leaves data from an earlier load
// behind.
bool SyncState::load(const QString &path, SyncState *state)
{
    *state = SyncState();
    XmlNode root;
    const DataFile::LoadResult result = DataFile::load(path, DataFile::limits(kMaxEntries), &root);
    if (result == DataFile::Missing)
        return true;
    // Any result other than Loaded or Missing, or a root not named calendarSync, returns false
    // with the state still empty.
    if (result != DataFile::Loaded || root.name != u"calendarSync")
        return false;
    if (const XmlNode *account = root.child(u"account")) {
        state->server = QUrl(account->attribute(u"server"));
        state->user = account->attribute(u"user");
        state->calendar = QUrl(account->attribute(u"calendar"));
        state->calendarName = account->attribute(u"name");
        // The certificate is kept as hex text; a missing attribute gives an empty string and so an
        // empty certificate.
        state->acceptedCertificate = QByteArray::fromHex(account->attribute(u"certificate").toLatin1());
    }
    if (const XmlNode *collection = root.child(u"collection"))
        state->syncToken = collection->attribute(u"syncToken");
    for (const XmlNode &node : root.children) {
        // Event nodes with no path are skipped, since the path is the key that indexOfPath finds
        // them by; account, collection and any other elements also fall through here.
        if (node.name != u"event" || node.attribute(u"path").isEmpty())
            continue;
        SyncedEvent event;
        event.path = node.attribute(u"path");
        event.etag = node.attribute(u"etag").toUtf8();
        event.uid = node.attribute(u"uid");
        event.fingerprint = node.attribute(u"fingerprint").toLatin1();
        // A missing or unreadable due gives an invalid QDateTime, which save then leaves out.
        event.due = QDateTime::fromString(node.attribute(u"due"), Qt::ISODate);
        // Only the exact text "1" sets the flag, which matches what save writes.
        event.sinceToken = node.attribute(u"sinceToken") == u"1";
        for (const XmlNode &local : node.children) {
            if (local.name == u"local")
                event.localUids.append(local.attribute(u"uid"));
        }
        state->events.append(event);
    }
    return true;
}

bool SyncState::save(const QString &path) const
{
    XmlWriter xml;
    xml.startElement(u"calendarSync"_s);
    xml.attribute(u"version"_s, u"1"_s);
    xml.startElement(u"account"_s);
    xml.attribute(u"server"_s, server.toString());
    xml.attribute(u"user"_s, user);
    xml.attribute(u"calendar"_s, calendar.toString());
    xml.attribute(u"name"_s, calendarName);
    xml.attribute(u"certificate"_s, QString::fromLatin1(acceptedCertificate.toHex()));
    xml.endElement();
    xml.startElement(u"collection"_s);
    xml.attribute(u"syncToken"_s, syncToken);
    xml.endElement();
    for (const SyncedEvent &event : events) {
        xml.startElement(u"event"_s);
        xml.attribute(u"path"_s, event.path);
        xml.attribute(u"etag"_s, QString::fromUtf8(event.etag));
        xml.attribute(u"uid"_s, event.uid);
        xml.attribute(u"fingerprint"_s, QString::fromLatin1(event.fingerprint));
        // due and sinceToken are written only when set, and load reads their absence as invalid
        // and false.
        if (event.due.isValid())
            xml.attribute(u"due"_s, event.due.toString(Qt::ISODate));
        if (event.sinceToken)
            xml.attribute(u"sinceToken"_s, u"1"_s);
        for (const QString &uid : event.localUids) {
            xml.startElement(u"local"_s);
            xml.attribute(u"uid"_s, uid);
            xml.endElement();
        }
        xml.endElement();
    }
    return DataFile::save(path, xml.finish());
}
