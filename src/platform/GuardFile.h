// The file behind the single-instance guard, held so that the system lets it go when its holder
// ends, however it ends (a kill in the middle of start-up included).
#pragma once

#include <QString>

#include <functional>
#include <memory>

class GuardFile
{
public:
    enum class Outcome {
        Taken,
        Held, // a live process holds it
        Unusable, // something else lies at the path (a folder, a pipe), or it cannot be made or
                  // locked there (a read-only mount, a file system without locks)
    };

    explicit GuardFile(const QString &path);
    ~GuardFile();

    // Takes the file. holderAnswers is asked, where the system cannot tell a dead holder from a
    // live one, whether the running instance answers; whatever a dead holder left is taken over.
    // Never deletes what lies at the path unless it is a file of the guard's own.
    Outcome take(const std::function<bool()> &holderAnswers);
    bool isTaken() const;
    // Removes the file, then lets it go.
    void release();
    // Why the last take() found the file Unusable, for the user.
    QString failure() const;

private:
    struct Body;
    QString m_path;
    QString m_failure;
    std::unique_ptr<Body> m_body;
};

// The guard as a name only one process holds at a time, which the system takes back when it ends:
// the last resort where no folder can hold a file guard. Unusable where the system has none.
class GuardName
{
public:
    explicit GuardName(const QString &name);
    ~GuardName();

    GuardFile::Outcome take(const std::function<bool()> &holderAnswers);
    bool isTaken() const;
    void release();
    QString failure() const;

private:
    QString m_name;
    QString m_failure;
    int m_handle = -1;
};
