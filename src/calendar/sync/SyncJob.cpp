#include "SyncJob.h"

#include "DavXml.h"

#include <QCryptographicHash>
#include <QSet>

#include <algorithm>

namespace {

// Events fetched per calendar-multiget.
constexpr int kMultigetBatch = 200;
// Events wanted, at least, before all are fetched at once (and most of the calendar).
constexpr qsizetype kQueryAllFrom = 16;
// Rounds of a sync-collection the server cut short (507) before giving up.
constexpr int kMaxSyncRounds = 64;

QUrl withPath(const QUrl &base, const QString &path)
{
    QUrl url = base;
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

QByteArray escaped(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

QByteArray etagOf(const DavXml::Response &response)
{
    const XmlNode *etag = DavXml::child(response.prop, DavXml::kDav, "getetag");
    return etag ? etag->text.trimmed().toUtf8() : QByteArray();
}

class Job
{
public:
    Job(const SyncJobInput &input, std::shared_ptr<std::atomic_bool> cancel)
        : m_input(input)
        , m_client(input.account, std::move(cancel))
        , m_collectionPath(input.calendar.path(QUrl::FullyDecoded))
    {
    }

    SyncJobOutput run()
    {
        if (!pull())
            return m_output;
        m_output.pulled = true;
        push();
        return m_output;
    }

private:
    // Keeps the first failure: requests still in flight after it may fail as well.
    bool fail(const DavReply &reply)
    {
        if (m_output.failure == DavFailure::None) {
            m_output.failure = reply.failure != DavFailure::None ? reply.failure : failureOfStatus(reply.status);
            m_output.status = reply.status;
        }
        return false;
    }

    // An event of this calendar: a resource right inside it.
    bool inCollection(const QString &path) const
    {
        return path.startsWith(m_collectionPath) && path.size() > m_collectionPath.size()
            && !path.mid(m_collectionPath.size()).chopped(1).contains(u'/');
    }

    bool readMultistatus(const DavReply &reply, QList<DavXml::Response> *responses, QString *token = nullptr)
    {
        XmlNode root;
        if (DavXml::read(reply.body, &root) != XmlReadStatus::Ok
            || !DavXml::multistatus(root, m_input.calendar, responses, token)) {
            DavReply unreadable = reply;
            unreadable.failure = DavFailure::Server;
            return fail(unreadable);
        }
        return true;
    }

    enum class Listing { Done, NotOffered, Failed };

    // The changes since the token by sync-collection (RFC 6578); withData asks for the events'
    // texts as well, kept in m_arrived.
    Listing syncCollection(bool withData, QHash<QString, QByteArray> *listed, QSet<QString> *removed, bool *full)
    {
        QString token = m_input.syncToken;
        // From no token the reply lists every event: what it leaves out is gone.
        *full = token.isEmpty();
        for (int round = 0; round < kMaxSyncRounds; ++round) {
            const QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                    "<d:sync-collection xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                                    "<d:sync-token>"
                + escaped(token) + "</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/>"
                + (withData ? "<c:calendar-data/>" : "") + "</d:prop></d:sync-collection>";
            const DavReply reply = m_client.send("REPORT", m_input.calendar, body);
            if (reply.failure != DavFailure::None || reply.status == 401) {
                fail(reply);
                return Listing::Failed;
            }
            if ((reply.status == 403 || reply.status == 409) && reply.body.contains("valid-sync-token")
                && !token.isEmpty()) {
                // The server forgot the token: everything again.
                token.clear();
                *full = true;
                listed->clear();
                removed->clear();
                m_arrived.clear();
                continue;
            }
            if (reply.status != 207)
                return Listing::NotOffered;
            QList<DavXml::Response> responses;
            QString next;
            if (!readMultistatus(reply, &responses, &next))
                return Listing::Failed;
            bool truncated = false;
            for (const DavXml::Response &response : std::as_const(responses)) {
                if (response.path == m_collectionPath) {
                    truncated = response.status == 507;
                    continue;
                }
                if (!inCollection(response.path))
                    continue;
                if (response.status == 404) {
                    removed->insert(response.path);
                    listed->remove(response.path);
                    m_arrived.remove(response.path);
                } else if (response.status / 100 == 2) {
                    const QByteArray etag = etagOf(response);
                    listed->insert(response.path, etag);
                    removed->remove(response.path);
                    const XmlNode *data = DavXml::child(response.prop, DavXml::kCalDav, "calendar-data");
                    if (data && !data->text.trimmed().isEmpty())
                        m_arrived.insert(response.path, {response.path, etag, data->text.toUtf8(), false});
                    else
                        m_arrived.remove(response.path);
                }
            }
            m_output.syncToken = next;
            if (!truncated || next.isEmpty() || next == token)
                break;
            token = next;
        }
        return Listing::Done;
    }

    // The server's events that changed since the token (all of them without one), and those gone.
    bool pull()
    {
        QHash<QString, QByteArray> listed;
        QSet<QString> removed;
        if (!m_input.listEtagsOnly) {
            bool full = false;
            // From no token every event is wanted: their texts come along with the listing, one
            // request instead of a listing and multigets (which some servers answer slowly). A
            // server that will not send them so, or sends more than a reply may hold in size or
            // time, is asked again for the listing alone.
            const bool withData = m_input.syncToken.isEmpty();
            Listing listing = syncCollection(withData, &listed, &removed, &full);
            const bool tooMuch = m_output.failure == DavFailure::Server || m_output.failure == DavFailure::Timeout;
            if (withData && (listing == Listing::NotOffered || (listing == Listing::Failed && tooMuch))) {
                m_output.failure = DavFailure::None;
                m_output.status = 0;
                listed.clear();
                removed.clear();
                m_arrived.clear();
                listing = syncCollection(false, &listed, &removed, &full);
            }
            if (listing == Listing::Failed)
                return false;
            if (listing == Listing::Done) {
                // Written since the token and not named: removed, or older than thought. Fetched
                // to tell which (a removed one answers 404).
                if (!full) {
                    for (const QString &path : m_input.sinceToken) {
                        if (!listed.contains(path) && !removed.contains(path))
                            listed.insert(path, QByteArray());
                    }
                }
                return fetch(listed, removed, full);
            }
            listed.clear();
            removed.clear();
            m_arrived.clear();
            m_output.syncToken.clear();
        }
        const DavReply reply = m_client.send(
            "PROPFIND", m_input.calendar,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/>"
            "<d:resourcetype/></d:prop></d:propfind>",
            {{"Depth", "1"}});
        if (reply.failure != DavFailure::None || reply.status != 207)
            return fail(reply);
        QList<DavXml::Response> responses;
        if (!readMultistatus(reply, &responses))
            return false;
        for (const DavXml::Response &response : std::as_const(responses)) {
            if (response.status / 100 == 2 && inCollection(response.path))
                listed.insert(response.path, etagOf(response));
        }
        return fetch(listed, removed, true);
    }

    // Fetches what changed; with a full listing, whatever is known and not listed is gone.
    bool fetch(const QHash<QString, QByteArray> &listed, QSet<QString> removed, bool full)
    {
        if (full) {
            for (auto it = m_input.known.cbegin(); it != m_input.known.cend(); ++it) {
                if (!listed.contains(it.key()))
                    removed.insert(it.key());
            }
        }
        QStringList wanted;
        for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
            const auto known = m_input.known.constFind(it.key());
            // Our own last upload comes back in the listing with the ETag we have.
            if (known != m_input.known.cend() && !known->isEmpty() && !it.value().isEmpty() && *known == it.value())
                continue;
            // Came with the listing.
            if (const auto arrived = m_arrived.constFind(it.key()); arrived != m_arrived.cend())
                m_output.changed.append(*arrived);
            else
                wanted.append(it.key());
        }
        m_arrived.clear();
        if (full && wanted.size() >= kQueryAllFrom && wanted.size() * 2 > listed.size())
            queryAll(&wanted);
        wanted.sort();
        // The batches go several at once; the server's order of answering does not matter.
        QList<QStringList> batches;
        QList<CalDavClient::Request> requests;
        for (qsizetype from = 0; from < wanted.size(); from += kMultigetBatch) {
            batches.append(wanted.mid(from, kMultigetBatch));
            requests.append(multigetRequest(batches.last()));
        }
        m_client.sendAll(requests, m_input.window, [&](qsizetype index, const DavReply &reply) {
            return readMultiget(batches.at(index), reply);
        });
        if (m_output.failure != DavFailure::None)
            return false;
        std::stable_sort(m_output.changed.begin(), m_output.changed.end(),
                         [](const SyncServerEvent &a, const SyncServerEvent &b) { return a.path < b.path; });
        for (const QString &path : std::as_const(m_output.removed))
            removed.insert(path);
        m_output.removed = QStringList(removed.cbegin(), removed.cend());
        m_output.removed.sort();
        return true;
    }

    // Most of the calendar wanted (a first sync whose listing brought no texts): every event of
    // the calendar in one calendar-query, which any CalDAV server answers and some answer far
    // faster than multigets of thousands. What it does not bring, or all when it fails (too
    // large, refused), goes by multiget as before.
    void queryAll(QStringList *wanted)
    {
        const DavReply reply = m_client.send(
            "REPORT", m_input.calendar,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
            "<c:calendar-query xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
            "<d:prop><d:getetag/><c:calendar-data/></d:prop>"
            "<c:filter><c:comp-filter name=\"VCALENDAR\"><c:comp-filter name=\"VEVENT\"/></c:comp-filter></c:filter>"
            "</c:calendar-query>",
            {{"Depth", "1"}});
        XmlNode root;
        QList<DavXml::Response> responses;
        if (reply.failure != DavFailure::None || reply.status != 207
            || DavXml::read(reply.body, &root) != XmlReadStatus::Ok
            || !DavXml::multistatus(root, m_input.calendar, &responses))
            return;
        QSet<QString> open(wanted->cbegin(), wanted->cend());
        for (const DavXml::Response &response : std::as_const(responses)) {
            const XmlNode *data = DavXml::child(response.prop, DavXml::kCalDav, "calendar-data");
            if (response.status / 100 != 2 || !data || data->text.trimmed().isEmpty() || !open.remove(response.path))
                continue;
            m_output.changed.append({response.path, etagOf(response), data->text.toUtf8(), false});
        }
        wanted->removeIf([&open](const QString &path) { return !open.contains(path); });
    }

    CalDavClient::Request multigetRequest(const QStringList &paths) const
    {
        QByteArray body = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                          "<c:calendar-multiget xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                          "<d:prop><d:getetag/><c:calendar-data/></d:prop>";
        for (const QString &path : paths)
            body += "<d:href>"
                + escaped(QString::fromLatin1(withPath(m_input.calendar, path).path(QUrl::FullyEncoded).toLatin1()))
                + "</d:href>";
        body += "</c:calendar-multiget>";
        return {"REPORT", m_input.calendar, body, {{"Depth", "1"}}};
    }

    bool readMultiget(const QStringList &paths, const DavReply &reply)
    {
        if (m_output.failure != DavFailure::None)
            return false;
        if (reply.failure != DavFailure::None || reply.status != 207)
            return fail(reply);
        QList<DavXml::Response> responses;
        if (!readMultistatus(reply, &responses))
            return false;
        const QSet<QString> asked(paths.cbegin(), paths.cend());
        for (const DavXml::Response &response : std::as_const(responses)) {
            if (!asked.contains(response.path))
                continue;
            const XmlNode *data = DavXml::child(response.prop, DavXml::kCalDav, "calendar-data");
            const QByteArray etag = etagOf(response);
            // Fetched only to see it is still there, and as known: no change.
            if (!etag.isEmpty() && m_input.known.value(response.path) == etag)
                continue;
            if (response.status / 100 == 2 && data)
                m_output.changed.append({response.path, etag, data->text.toUtf8(), false});
            else if (response.status == 404)
                m_output.removed.append(response.path);
        }
        return true;
    }

    // After a refused change: the server's version, as it is now.
    bool readRefetched(const QString &path, bool refusedPush, const DavReply &reply)
    {
        if (m_output.failure != DavFailure::None)
            return false;
        if (reply.failure != DavFailure::None)
            return fail(reply);
        if (reply.status == 404 || reply.status == 410) {
            m_output.removed.append(path);
            return true;
        }
        if (reply.status / 100 != 2)
            return fail(reply);
        m_output.changed.append({path, reply.etag, reply.body, refusedPush, true});
        return true;
    }

    CalDavClient::Request pushRequest(const SyncPush &item) const
    {
        const QUrl url = withPath(m_input.calendar, item.path);
        if (item.kind == SyncPush::Delete)
            return {"DELETE", url, {}, {{"If-Match", item.etag}}};
        const CalDavClient::Headers condition = item.kind == SyncPush::Create
            ? CalDavClient::Headers{{"If-None-Match", "*"}}
            : CalDavClient::Headers{{"If-Match", item.etag}};
        return {"PUT", url, item.ics, condition};
    }

    // What one change's reply means; false stops the others. Those in flight still end, and what
    // the server took of them after a failure is recorded all the same.
    bool readPushed(const SyncPush &item, const DavReply &reply, QList<const SyncPush *> *refused)
    {
        if (reply.failure != DavFailure::None)
            return fail(reply);
        const bool going = m_output.failure == DavFailure::None;
        if (reply.status == 412) {
            refused->append(&item);
            return going;
        }
        if (item.kind == SyncPush::Delete && reply.status == 404) {
            m_output.pushed.append({item.kind, item.uid, item.path, {}});
            return going;
        }
        if (reply.status / 100 != 2) {
            // One event the server will not take (too large, refused content) does not stop
            // the others; it is tried again at the next sync.
            if (reply.status == 401 || reply.status >= 500)
                return fail(reply);
            if (going)
                m_output.status = reply.status;
            return going;
        }
        QByteArray etag = reply.etag;
        // A weak ETag says the server changed what it stored: fetched at the next sync.
        if (etag.startsWith("W/"))
            etag.clear();
        m_output.pushed.append({item.kind, item.uid, item.path, etag});
        return going;
    }

    // The changes go several at once: each is about its own event, and what each reply says is
    // recorded for that event alone. Two changes of one path (never made by the sync itself) wait
    // for each other.
    void push()
    {
        const QSet<QString> removed(m_output.removed.cbegin(), m_output.removed.cend());
        QSet<QString> changed;
        for (const SyncServerEvent &event : std::as_const(m_output.changed))
            changed.insert(event.path);
        QList<const SyncPush *> waiting;
        for (const SyncPush &item : std::as_const(m_input.pushes)) {
            // What the server changed or removed in the meantime is settled on the local side.
            if (item.kind != SyncPush::Create && (removed.contains(item.path) || changed.contains(item.path)))
                continue;
            waiting.append(&item);
        }
        QList<const SyncPush *> refused;
        while (!waiting.isEmpty()) {
            QList<const SyncPush *> round;
            QList<const SyncPush *> later;
            QSet<QString> paths;
            for (const SyncPush *item : std::as_const(waiting)) {
                if (paths.contains(item->path)) {
                    later.append(item);
                } else {
                    paths.insert(item->path);
                    round.append(item);
                }
            }
            QList<CalDavClient::Request> requests;
            requests.reserve(round.size());
            for (const SyncPush *item : std::as_const(round))
                requests.append(pushRequest(*item));
            m_client.sendAll(requests, m_input.window, [&](qsizetype index, const DavReply &reply) {
                return readPushed(*round.at(index), reply, &refused);
            });
            if (m_output.failure != DavFailure::None)
                return;
            waiting = later;
        }
        QList<CalDavClient::Request> gets;
        for (const SyncPush *item : std::as_const(refused))
            gets.append({"GET", withPath(m_input.calendar, item->path), {}, {}});
        m_client.sendAll(gets, m_input.window, [&](qsizetype index, const DavReply &reply) {
            const SyncPush *item = refused.at(index);
            return readRefetched(item->path, item->kind == SyncPush::Update, reply);
        });
    }

    const SyncJobInput &m_input;
    CalDavClient m_client;
    QString m_collectionPath;
    SyncJobOutput m_output;
    // The events' texts that came with the listing, by path.
    QHash<QString, SyncServerEvent> m_arrived;
};

} // namespace

SyncJobOutput runSyncJob(const SyncJobInput &input, std::shared_ptr<std::atomic_bool> cancel)
{
    return Job(input, std::move(cancel)).run();
}

QString eventPath(const QUrl &calendar, const QString &uid)
{
    QString path = calendar.path(QUrl::FullyDecoded);
    if (!path.endsWith(u'/'))
        path += u'/';
    return path + QString::fromLatin1(QCryptographicHash::hash(uid.toUtf8(), QCryptographicHash::Sha1).toHex().left(32))
        + QStringLiteral(".ics");
}
