// The AppStream catalogue through the qpa-catalogue helper beside the executable: libappstream
// brings about thirty libraries (GLib, curl, libxml, systemd…) and a first read leaves tens of
// megabytes behind, which a tray program would keep all day for a page seen once. The helper reads
// and exits; the program keeps only the few texts of the answer.
#include "SoftwareCatalogue.h"

#include "SoftwareCatalogueMessage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

// The first read of a huge catalogue builds its cache (seconds on a slow disk); past this the
// answer is not waited for.
constexpr int kMostMilliseconds = 30000;

QString &helperOverride()
{
    static QString path;
    return path;
}

QString helperPath()
{
    const QString &path = helperOverride();
    return path.isEmpty() ? QCoreApplication::applicationDirPath() + u"/qpa-catalogue"_s : path;
}

} // namespace

struct SoftwareCatalogue::Private
{
    QString folder;
    std::atomic_bool cancelled = false;
};

SoftwareCatalogue::Source SoftwareCatalogue::source()
{
    return Source::SystemCatalogue;
}

SoftwareCatalogue::SoftwareCatalogue(const QString &privateFolder)
    : d(std::make_unique<Private>())
{
    d->folder = privateFolder;
}

SoftwareCatalogue::~SoftwareCatalogue() = default;

void SoftwareCatalogue::setHelperForTest(const QString &path)
{
    helperOverride() = path;
}

void SoftwareCatalogue::cancel()
{
    d->cancelled = true;
}

SoftwareCatalogue::Result SoftwareCatalogue::lookup(const QList<QStringList> &programs)
{
    const QString helper = helperPath();
    // Without the helper (left out of the install) the system has no catalogue to us.
    if (d->cancelled || !QFileInfo(helper).isExecutable())
        return {};
    QStringList arguments;
    if (!d->folder.isEmpty())
        arguments << u"--folder"_s << d->folder;
    arguments << u"--locale"_s << u"zh_CN"_s;
    for (const QStringList &ids : programs) {
        QStringList valid;
        for (const QString &id : ids) {
            if (!installAddress(id).isEmpty())
                valid.append(id);
        }
        if (!valid.isEmpty())
            arguments.append(valid.join(u','));
    }
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(helper, arguments, QIODevice::ReadOnly);
    QByteArray answer;
    const QDeadlineTimer deadline(kMostMilliseconds);
    auto stop = [&process] {
        process.kill();
        process.waitForFinished(1000);
        return Result();
    };
    if (!process.waitForStarted(5000))
        return stop();
    // Short waits, so that a cancel or the deadline ends the helper soon.
    while (process.state() != QProcess::NotRunning) {
        if (d->cancelled || deadline.hasExpired())
            return stop();
        process.waitForReadyRead(50);
        answer += process.readAllStandardOutput();
        if (answer.size() > CatalogueMessage::kMaxBytes)
            return stop();
    }
    answer += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || d->cancelled)
        return {};
    return CatalogueMessage::read(answer, programs.size()).value_or(Result());
}
