#include "HelperProcessTextRecognition.h"

#include "TextRecognitionMessage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

QString &helperOverride()
{
    static QString path;
    return path;
}

QString helperPath()
{
    const QString &path = helperOverride();
    return path.isEmpty() ? QCoreApplication::applicationDirPath() + u"/" QPA_OCR_HELPER ""_s : path;
}

int &timeLimitOverride()
{
    static int milliseconds = 0;
    return milliseconds;
}

// Every helper under way: ended with the program.
QList<QPointer<QProcess>> &running()
{
    static QList<QPointer<QProcess>> processes;
    return processes;
}

void endAll()
{
    const QList<QPointer<QProcess>> processes = std::exchange(running(), {});
    for (const QPointer<QProcess> &process : processes) {
        if (process)
            delete process.data();
    }
}

TextRecognitionService::Result failed(const QString &why)
{
    return {QString(), why};
}

QString failureText(RecognitionMessage::Failure failure)
{
    // The texts of the engine in this process, said the same.
    switch (failure) {
    case RecognitionMessage::Failure::NoModule:
        return QCoreApplication::translate("TextRecognizer", "找不到文字识别模块（qpa_ocr）");
    case RecognitionMessage::Failure::NoLanguageData:
        return QCoreApplication::translate("TextRecognizer", "找不到文字识别的语言数据（%1）")
            .arg(u"chi_sim, chi_tra"_s);
    case RecognitionMessage::Failure::None:
        break;
    }
    return QString();
}

} // namespace

HelperProcessTextRecognition::HelperProcessTextRecognition()
{
    // A reading under way when the program quits ends with it, not minutes later.
    if (qApp)
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, &endAll);
}

// Helpers belong to their readings' windows or to the application and go with them; at the
// program's end (static destruction) neither is left.
HelperProcessTextRecognition::~HelperProcessTextRecognition() = default;

bool HelperProcessTextRecognition::helperExists()
{
    return QFileInfo(helperPath()).isExecutable();
}

void HelperProcessTextRecognition::setHelperForTest(const QString &path)
{
    helperOverride() = path;
}

void HelperProcessTextRecognition::setTimeLimitForTest(int milliseconds)
{
    timeLimitOverride() = milliseconds;
}

bool HelperProcessTextRecognition::isAvailable() const
{
    return helperExists();
}

QProcess *HelperProcessTextRecognition::startHelper()
{
    // The application's until a reading takes it; deleting a QProcess kills its process.
    auto *process = new QProcess(qApp);
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(helperPath(), {}, QIODevice::ReadWrite);
    running().removeAll(nullptr);
    running().append(process);
    m_usedBefore = true;
    return process;
}

void HelperProcessTextRecognition::recognize(const QImage &picture, QObject *context, Done done)
{
    QProcess *process = m_waiting && m_waiting->state() != QProcess::NotRunning ? m_waiting.data() : startHelper();
    if (m_waiting && m_waiting != process)
        delete m_waiting.data();
    m_waiting = nullptr;
    process->setProperty("qpaReading", true);
    // The reading goes with its window: a closed window ends the helper. (Not its child: a widget
    // deletes its children before it stops being one, and the helper's last signals would reach a
    // window half gone.)
    if (context) {
        QObject::connect(context, &QObject::destroyed, process, [process] {
            process->setProperty("qpaAnswered", true);
            process->disconnect();
            QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
            process->kill();
        });
    }

    // Everything the reading ends with answers once and ends the helper.
    // A window that went meanwhile hears nothing (its helper is ended as it goes, and says so).
    const QPointer<QObject> guard(context);
    auto finish = [process, done, guard, hasContext = context != nullptr](const Result &result) {
        if (process->property("qpaAnswered").toBool())
            return;
        process->setProperty("qpaAnswered", true);
        process->disconnect();
        if (process->state() == QProcess::NotRunning) {
            process->deleteLater();
        } else {
            QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
            process->kill();
        }
        if (guard || !hasContext)
            done(result);
    };
    const QString broke = QCoreApplication::translate("HelperProcessTextRecognition", "文字识别程序出错");

    const auto answer = std::make_shared<QByteArray>();
    QObject::connect(process, &QProcess::readyReadStandardOutput, process, [process, answer, finish, broke] {
        *answer += process->readAllStandardOutput();
        if (answer->size() > RecognitionMessage::kMaxAnswerBytes)
            finish(failed(broke));
    });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, finish, broke](QProcess::ProcessError error) {
                         // A helper that failed to start or crashed says so here; one that wrote and exited, below.
                         if (error == QProcess::FailedToStart
                             || (error == QProcess::Crashed && process->state() == QProcess::NotRunning))
                             finish(failed(broke));
                     });
    QObject::connect(process, &QProcess::finished, process,
                     [process, answer, finish, broke](int exitCode, QProcess::ExitStatus status) {
                         *answer += process->readAllStandardOutput();
                         const auto read = status == QProcess::NormalExit && exitCode == 0
                             ? RecognitionMessage::readAnswer(*answer)
                             : std::nullopt;
                         if (!read) {
                             finish(failed(broke));
                             return;
                         }
                         if (read->failure != RecognitionMessage::Failure::None) {
                             finish(failed(failureText(read->failure)));
                             return;
                         }
                         finish(Result::fromLines(read->lines));
                     });
    auto *limit = new QTimer(process);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, process, [finish] {
        finish(failed(QCoreApplication::translate("HelperProcessTextRecognition", "识别用时过长，已停止")));
    });
    limit->start(timeLimitOverride() > 0 ? timeLimitOverride() : kMostMilliseconds);

    const QByteArray request = RecognitionMessage::writeRequest(picture);
    if (request.isEmpty()) {
        QMetaObject::invokeMethod(
            process,
            [finish] {
                finish(failed(QCoreApplication::translate("HelperProcessTextRecognition", "图片过大，无法识别")));
            },
            Qt::QueuedConnection);
        return;
    }
    // Queued, so that done is never called before recognize() returns.
    QMetaObject::invokeMethod(
        process,
        [process, request] {
            if (process->state() == QProcess::NotRunning)
                return;
            process->write(request);
            process->closeWriteChannel();
        },
        Qt::QueuedConnection);
    if (process->state() == QProcess::NotRunning && process->error() == QProcess::FailedToStart)
        QMetaObject::invokeMethod(
            process, [finish, broke] { finish(failed(broke)); }, Qt::QueuedConnection);
}

bool HelperProcessTextRecognition::prepare(bool evenFirst)
{
    if ((!evenFirst && !m_usedBefore) || !helperExists())
        return false;
    if (!m_waiting || m_waiting->state() == QProcess::NotRunning) {
        delete m_waiting.data();
        QProcess *process = startHelper();
        m_waiting = process;
        // Its engine holds some 150 MiB: a helper no reading took within a minute goes.
        QTimer::singleShot(kKeepWaitingMs, process, [process] {
            if (!process->property("qpaReading").toBool())
                delete process;
        });
    }
    return true;
}

void HelperProcessTextRecognition::dropUnused()
{
    delete m_waiting.data();
    m_waiting = nullptr;
}

void HelperProcessTextRecognition::release()
{
    // A reading under way ends by itself, its helper with it.
    dropUnused();
}
