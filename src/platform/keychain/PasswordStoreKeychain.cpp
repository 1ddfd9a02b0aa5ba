// The keyring through QtKeychain.
#include "PasswordStore.h"

#include <qt6keychain/keychain.h>

#include <QPointer>

namespace {

// The service name every job is filed under; entries are told apart only by their key.
const QString kService = QStringLiteral("QuorvikPcAssist");

template<typename Job> Job *newJob(const QString &key)
{
    auto *job = new Job(kService);
    // Auto-delete frees the job once it has emitted finished, so no caller ever deletes it.
    job->setAutoDelete(true);
    job->setKey(key);
    // Never the unencrypted file QtKeychain falls back to where no keyring runs.
    job->setInsecureFallback(false);
    return job;
}

} // namespace

namespace PasswordStore {

bool available()
{
    return true;
}

void read(const QString &key, QObject *context, ReadDone done)
{
    auto *job = newJob<QKeychain::ReadPasswordJob>(key);
    // The guard tells a context that was given and has since been destroyed from no context at
    // all; with a null context the callback always runs.
    QPointer<QObject> guard(context);
    // The job is the receiver, so the connection goes with the job.
    QObject::connect(job, &QKeychain::Job::finished, job, [job, guard, context, done](QKeychain::Job *) {
        if (context && !guard)
            return;
        // A missing entry reports success with an empty password and no error text, and a null
        // text becomes an empty string, so the password handed on is never null.
        if (job->error() == QKeychain::EntryNotFound)
            done(true, QString(), QString());
        else if (job->error() != QKeychain::NoError)
            done(false, QString(), job->errorString());
        else
            done(true, job->textData().isNull() ? QString(QLatin1String("")) : job->textData(), QString());
    });
    // Started only after the connection is made, so finished cannot be missed.
    job->start();
}

void write(const QString &key, const QString &password, QObject *context, WriteDone done)
{
    auto *job = newJob<QKeychain::WritePasswordJob>(key);
    job->setTextData(password);
    QPointer<QObject> guard(context);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, guard, context, done](QKeychain::Job *) {
        if (context && !guard)
            return;
        done(job->error() == QKeychain::NoError, job->errorString());
    });
    job->start();
}

void remove(const QString &key, QObject *context, WriteDone done)
{
    auto *job = newJob<QKeychain::DeletePasswordJob>(key);
    QPointer<QObject> guard(context);
    QObject::connect(job, &QKeychain::Job::finished, job, [job, guard, context, done](QKeychain::Job *) {
        if (context && !guard)
            return;
        // Deleting an entry that is not there still counts as done, so removing a key twice
        // succeeds.
        done(job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound, job->errorString());
    });
    job->start();
}

} // namespace PasswordStore
