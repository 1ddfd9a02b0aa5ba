// A stand-in for the desktop's notification service on the session bus: prints one JSON line per
// Notify call (summary, body, hints) and "ready" once it owns the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QVariantMap>

#include <cstdio>

using namespace Qt::StringLiterals;

// Q_CLASSINFO gives the interface name under which the bus sees these slots, and ExportAllSlots in
// main turns each public slot into a callable method.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public slots:
    // Each call prints one compact JSON line and flushes at once, so a test reading the pipe sees
    // it without waiting for a buffer. Hint values go through QVariant::toString, so a hint with
    // no text form shows as an empty string. Ids count up from 1 (m_id starts at 0 and is
    // incremented before return), and replacesId never reuses one.
    uint Notify(const QString &app, uint replacesId, const QString &icon, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        Q_UNUSED(replacesId);
        Q_UNUSED(icon);
        Q_UNUSED(actions);
        QJsonObject line{{u"app"_s, app}, {u"summary"_s, summary}, {u"body"_s, body}, {u"timeout"_s, timeout}};
        QJsonObject hintTexts;
        for (auto it = hints.begin(); it != hints.end(); ++it)
            hintTexts.insert(it.key(), it.value().toString());
        line.insert(u"hints"_s, hintTexts);
        std::printf("%s\n", QJsonDocument(line).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
        return ++m_id;
    }
    QStringList GetCapabilities() { return {u"body"_s, u"sound"_s}; }
    // The non-const references become the method's extra output arguments on the bus. The return
    // value is the server name.
    QString GetServerInformation(QString &vendor, QString &version, QString &protocolVersion)
    {
        vendor = u"e2e"_s;
        version = u"1"_s;
        protocolVersion = u"1.2"_s;
        return u"fake-notifications"_s;
    }

private:
    uint m_id = 0;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    FakeNotifications service;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is exported before the name is claimed, so a client that sees the name can
    // already call the path. Either failure writes the bus error to stderr and exits with 1.
    if (!bus.registerObject(u"/org/freedesktop/Notifications"_s, &service, QDBusConnection::ExportAllSlots)
        || !bus.registerService(u"org.freedesktop.Notifications"_s)) {
        std::fprintf(stderr, "cannot own org.freedesktop.Notifications: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    // "ready" comes only after both steps succeeded, so a test waiting for it may notify right
    // away.
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "FakeNotifications.moc"
