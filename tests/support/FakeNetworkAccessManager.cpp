/*
 * Serves canned GET replies without sockets, from an answer table that setReply and setError fill.
 * createRequest records each URL, finds an answer and wraps its body in an in-memory FakeReply; a
 * URL with no answer gets ConnectionRefusedError. A reply finishes on the next event-loop turn.
 * While hold is on, replies wait in a held list until release() finishes them in the order asked
 * for.
 */
#include "FakeNetworkAccessManager.h"

#include "Network.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

class FakeReply : public QNetworkReply
{
public:
    FakeReply(const QNetworkRequest &request, const QByteArray &body, QNetworkReply::NetworkError error,
              QObject *parent)
        : QNetworkReply(parent)
        , m_body(body)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        // Unbuffered, so every read goes straight to readData over m_body.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        if (error != QNetworkReply::NoError) {
            setError(error, QStringLiteral("fake network error"));
        } else {
            // The status code and length are set only for a successful reply; an error reply
            // carries neither.
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, 200);
            setHeader(QNetworkRequest::ContentLengthHeader, body.size());
        }
    }

    void finish()
    {
        // A reply can be finished twice, for example aborted and then released, or aborted before
        // its timer fires; only the first call counts.
        if (isFinished())
            return;
        // Marked finished before any signal, so handlers already see isFinished() true; readyRead
        // is skipped for an empty body.
        setFinished(true);
        if (error() != QNetworkReply::NoError)
            emit errorOccurred(error());
        else if (!m_body.isEmpty())
            emit readyRead();
        emit finished();
    }

    void abort() override
    {
        if (isFinished())
            return;
        setError(OperationCanceledError, QStringLiteral("aborted"));
        finish();
    }
    // Adds the base class's count to the bytes left in m_body after m_pos.
    qint64 bytesAvailable() const override { return m_body.size() - m_pos + QNetworkReply::bytesAvailable(); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // With a 10-byte body, m_pos at 8 and maxSize 4, n is 2 and m_pos becomes 10.
        const qint64 n = qMin(maxSize, qint64(m_body.size()) - m_pos);
        if (n <= 0)
            return isFinished() ? -1 : 0;
        memcpy(data, m_body.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }

private:
    QByteArray m_body;
    qint64 m_pos = 0;
};

} // namespace

FakeNetworkAccessManager::FakeNetworkAccessManager(QObject *parent)
    : QNetworkAccessManager(parent)
{
}

void FakeNetworkAccessManager::setReply(const QString &url, const QByteArray &body)
{
    // Replaces any earlier answer for the same key, whether it came from setReply or setError.
    m_answers.insert(url, Answer{body, QNetworkReply::NoError});
}

void FakeNetworkAccessManager::setError(const QString &url, QNetworkReply::NetworkError error)
{
    m_answers.insert(url, Answer{QByteArray(), error});
}

void FakeNetworkAccessManager::setHold(bool hold)
{
    m_hold = hold;
}

void FakeNetworkAccessManager::release(ReleaseOrder order)
{
    // m_held is emptied before any reply finishes, so requests made by a finished handler while
    // still held go to a new list.
    QList<QNetworkReply *> held = std::exchange(m_held, {});
    if (order == NewestFirst)
        std::reverse(held.begin(), held.end());
    for (QNetworkReply *reply : held)
        static_cast<FakeReply *>(reply)->finish();
}

void FakeNetworkAccessManager::clearReplies()
{
    // Recorded requests and held replies stay.
    m_answers.clear();
}

int FakeNetworkAccessManager::requestCount(const QString &prefix) const
{
    int n = 0;
    for (const QUrl &url : m_requests) {
        // Matches against the default string form of each URL.
        if (url.toString().startsWith(prefix))
            ++n;
    }
    return n;
}

const FakeNetworkAccessManager::Answer *FakeNetworkAccessManager::findAnswer(const QString &url) const
{
    // An exact key wins over every starred key.
    const auto exact = m_answers.constFind(url);
    if (exact != m_answers.constEnd())
        return &exact.value();
    const Answer *best = nullptr;
    qsizetype bestLength = -1;
    for (auto it = m_answers.constBegin(); it != m_answers.constEnd(); ++it) {
        const QString &key = it.key();
        if (!key.endsWith(u'*'))
            continue;
        const QStringView prefix = QStringView(key).chopped(1);
        if (url.startsWith(prefix) && prefix.size() > bestLength) {
            best = &it.value();
            bestLength = prefix.size();
        }
    }
    return best;
}

QNetworkReply *FakeNetworkAccessManager::createRequest(Operation op, const QNetworkRequest &request,
                                                       QIODevice *outgoingData)
{
    Q_UNUSED(op)
    Q_UNUSED(outgoingData)
    m_requests.append(request.url());
    // Tries the fully encoded form first and then the default form, so a key written either way
    // matches.
    const QString url = request.url().toString(QUrl::FullyEncoded);
    const Answer *answer = findAnswer(url);
    if (!answer)
        answer = findAnswer(request.url().toString());
    const Answer fallback{QByteArray(), QNetworkReply::ConnectionRefusedError};
    // Parented to the manager.
    auto *reply = new FakeReply(request, answer ? answer->body : fallback.body, answer ? answer->error : fallback.error,
                                this);
    if (m_hold) {
        m_held.append(reply);
    } else {
        // The guard makes the queued finish do nothing if the reply is deleted first.
        QPointer<FakeReply> guard(reply);
        // The zero-delay timer finishes the reply only after createRequest returns, so callers can
        // connect to its signals first.
        QTimer::singleShot(0, this, [guard] {
            if (guard)
                guard->finish();
        });
    }
    return reply;
}

FakeNetworkAccessManager *installFakeNetwork()
{
    auto *fake = new FakeNetworkAccessManager;
    Network::setManager(fake);
    return fake;
}
