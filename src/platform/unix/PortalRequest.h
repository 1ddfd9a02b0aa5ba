// One call to a freedesktop portal that answers later through a Request object's Response signal.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QWindow>

#include <functional>

class PortalRequest : public QObject
{
    Q_OBJECT

public:
    // done(response, results): response 0 is success, 1 the user cancelled, 2 anything else
    // (also no portal, no answer within timeoutMs, or a call the portal refused).
    using Done = std::function<void(uint response, const QVariantMap &results)>;

    // Calls method of interface on the portal with the arguments, the options last; a handle_token
    // is added to options. Deletes itself when done has run.
    static void call(const QString &interface, const QString &method, const QVariantList &arguments,
                     QVariantMap options, QObject *context, Done done, int timeoutMs = 120000);

    // The portal's bus name and object.
    static const QString kService;
    static const QString kPath;
    // A parent-window handle as the portal reads it ("x11:<hex>" under X11, else empty).
    static QString parentWindow(WId window);

private:
    PortalRequest(QObject *context, Done done);
    void watch(const QString &path);
    void finish(uint response, const QVariantMap &results);

private slots:
    void onResponse(const QDBusMessage &message);

private:
    QDBusConnection m_bus;
    QPointer<QObject> m_context;
    Done m_done;
    QString m_path;
    QTimer m_timeout;
    bool m_finished = false;
};
