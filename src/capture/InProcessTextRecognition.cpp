#include "InProcessTextRecognition.h"

#include "TextRecognizer.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

// The engine is kept this long after a reading: it takes a few hundred milliseconds to start, and
// holds over 100 MiB while it lives.
constexpr int kKeepEngineMs = 60 * 1000;

// One engine for the program, started by the first recognition. Readings one after the other take
// turns.
struct SharedEngine
{
    QMutex mutex;
    std::unique_ptr<TextRecognizer> recognizer;
    // Started early and not read with since.
    bool unused = false;
    // Counts early starts and their calling off: a start still queued when called off stays undone.
    std::atomic<int> earlyStarts{0};
};

SharedEngine &sharedEngine()
{
    static SharedEngine engine;
    return engine;
}

TextRecognizer::Result recognizeShared(const QImage &picture)
{
    SharedEngine &engine = sharedEngine();
    QMutexLocker locker(&engine.mutex);
    engine.unused = false;
    if (!engine.recognizer)
        engine.recognizer = std::make_unique<TextRecognizer>();
    return engine.recognizer->recognize(picture);
}

void releaseShared()
{
    SharedEngine &engine = sharedEngine();
    QMutexLocker locker(&engine.mutex);
    engine.recognizer.reset();
    engine.unused = false;
}

// Restarted by every reading; when it runs out the engine goes, on the pool's thread (a reading
// under way finishes first).
QTimer *releaseTimer()
{
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(qApp);
        timer->setSingleShot(true);
        timer->setInterval(kKeepEngineMs);
        QObject::connect(timer, &QTimer::timeout, [] { QThreadPool::globalInstance()->start(&releaseShared); });
    }
    return timer;
}

} // namespace

TextRecognitionService &TextRecognitionService::instance()
{
    // The engine runs in this process; a service reading through a helper process would take its
    // place here.
    static InProcessTextRecognition service;
    return service;
}

bool InProcessTextRecognition::isAvailable() const
{
    return TextRecognizer::isBuiltIn();
}

void InProcessTextRecognition::recognize(const QImage &picture, QObject *context, Done done)
{
    // The answer comes back through the event loop, and is dropped when context went meanwhile.
    QPointer<QObject> guard(context);
    QThreadPool::globalInstance()->start([guard, picture, done = std::move(done)] {
        const TextRecognizer::Result read = recognizeShared(picture);
        const Result result{read.text, read.error};
        QMetaObject::invokeMethod(
            qApp,
            [guard, result, done] {
                releaseTimer()->start();
                if (guard)
                    done(result);
            },
            Qt::QueuedConnection);
    });
}

bool InProcessTextRecognition::prepare(bool evenFirst)
{
    if (!TextRecognizer::isBuiltIn() || (!evenFirst && !TextRecognizer::moduleLoaded()))
        return false;
    const int start = ++sharedEngine().earlyStarts;
    // Ends it a minute on when nothing calls it off or reads.
    releaseTimer()->start();
    QThreadPool::globalInstance()->start([start] {
        SharedEngine &engine = sharedEngine();
        QMutexLocker locker(&engine.mutex);
        if (engine.recognizer || engine.earlyStarts != start)
            return;
        engine.recognizer = std::make_unique<TextRecognizer>();
        // A failure is kept and said by the reading that follows.
        engine.recognizer->start();
        engine.unused = true;
    });
    return true;
}

void InProcessTextRecognition::dropUnused()
{
    ++sharedEngine().earlyStarts;
    QThreadPool::globalInstance()->start([] {
        SharedEngine &engine = sharedEngine();
        QMutexLocker locker(&engine.mutex);
        if (engine.unused)
            engine.recognizer.reset();
        engine.unused = false;
    });
}

void InProcessTextRecognition::release()
{
    releaseShared();
}
