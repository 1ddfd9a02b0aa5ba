// Per-session single-instance guard that is released when its holder dies, however it dies.
#pragma once

#include <QString>
#include <memory>

class GuardFile;
class GuardName;
class InstanceChannel;

class SingleInstance
{
public:
    // key names the guard; it is unique per user session, not per machine.
    explicit SingleInstance(const QString &key);
    ~SingleInstance();

    // Takes the guard; false while another live process of this user holds it, or when no guard
    // can be used (problem() then says why). Whatever a dead holder left is taken over. Where the
    // session's folder cannot hold the guard (read-only, no locks, something else at its path),
    // another folder of the user's does, and then a name the system holds for the process.
    bool tryAcquire();
    // Why no guard can be used, for the user; empty when one is held or another instance holds it.
    QString problem() const;
    // Where the guard lives: the file taken, else the first one tried (for diagnostics and tests).
    QString lockFilePath() const;
    // The local socket later starts talk to the holder through, whichever guard it took: private
    // to the user, and reached also when the runtime folder was cleaned under the holder.
    QString channelName() const;
    // Starts the holder's channel (needs the application object); null when the guard is not
    // held or the socket cannot be set up, and the program then runs without it.
    InstanceChannel *listen();
    // Closes the channel, then lets the guard go. In this order: a closing channel removes its
    // socket, which by then could be a successor's.
    void release();

private:
    void removeLeftoverRemovalLocks() const;

    QString m_key;
    QString m_path;
    QString m_problem;
    std::unique_ptr<GuardFile> m_guard;
    std::unique_ptr<GuardName> m_name;
    std::unique_ptr<InstanceChannel> m_channel;
};
