// No keyring in this build (the Windows cross build has no QtKeychain): nothing is kept, so the
// program asks for the password once a session.
#include "PasswordStore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace {

void later(QObject *context, std::function<void()> call)
{
    QPointer<QObject> guard(context);
    QTimer::singleShot(0, QCoreApplication::instance(), [guard, context, call] {
        if (!context || guard)
            call();
    });
}

const QString kNoKeyring = QStringLiteral("this build has no keyring");

} // namespace

namespace PasswordStore {

bool available()
{
    return false;
}

void read(const QString &, QObject *context, ReadDone done)
{
    later(context, [done] { done(false, QString(), kNoKeyring); });
}

void write(const QString &, const QString &, QObject *context, WriteDone done)
{
    later(context, [done] { done(false, kNoKeyring); });
}

void remove(const QString &, QObject *context, WriteDone done)
{
    later(context, [done] { done(true, QString()); });
}

} // namespace PasswordStore
