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
        Held,     // a live process holds it
        Unusable, // something else lies at the path (a folder, a pipe) or it cannot be made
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

private:
    struct Body;
    QString m_path;
    std::unique_ptr<Body> m_body;
};
