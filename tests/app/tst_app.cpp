// The real program as a process: one instance per user session, and a killed one does not block;
// the channel later starts talk to the running instance through.
#include "DataFolders.h"
#include "GuardFile.h"
#include "InstanceChannel.h"
#include "SingleInstance.h"
#include "SmallDisk.h"
#include "TestMain.h"
#include "Version.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

class TestApp : public QObject
{
    Q_OBJECT

private slots:
    void guardInOneProcess();
    void guardLeftWithThisProcessNumber();
    void unreadableGuardTakenOver_data();
    void unreadableGuardTakenOver();
    void guardWithoutRuntimeFolder();
    void longRuntimeFolder();
    void guardFailureSaysWhy();
    void secondStartReachesFirst_data();
    void secondStartReachesFirst();
    void secondStartEndsAtOnce();
    void killsDuringStartupNeverLockOut();
    void undeliveredRequestIsTold();
    void parallelCapturesMakeOneInstance();
    void startupTrace_data();
    void startupTrace();

    void channelRequests_data();
    void channelRequests();
    void channelSend_data();
    void channelSend();
    void channelReceiverRunsModalLoop_data();
    void channelReceiverRunsModalLoop();
    void channelAnswersBesideStalledClients();
    void channelAnswersBesideHeldConnections();
    void channelIsPrivate();
    void abstractChannelRefusesOtherUsers();
    void channelTakesOverLeftovers_data();
    void channelTakesOverLeftovers();
    void channelClosesBeforeGuardIsReleased();

    void commandLine_data();
    void commandLine();
    void calendarAccount_data();
    void calendarAccount();
    void commandLineBesideRunningInstance();
    void exportOnFullDiskKeepsOldFile();
    void dataFileLinkNeverWrittenThrough();
    void noBusDaemonLeftBehind();

private:
    // trace: the value of QPA_STARTUP_TRACE; any other than "0" keeps stderr for the test to read.
    static void start(QProcess &process, const QString &trace = u"0"_s, const QString &dataHome = {});
    static bool waitUntilHolding(const QString &lockPath);
    // The running instance's lock in the session's runtime folder.
    static QString runtimeLockPath()
    {
        return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u"/torvel_tool_kit_mutex.lock"_s;
    }
};

namespace {

using Request = InstanceChannel::Request;

// The channel the program listens on, as a start of it in this session names it.
QString programChannel()
{
    return SingleInstance(u"torvel_tool_kit_mutex"_s).channelName();
}

// A path-named channel for the tests of the channel itself.
QString channelName(const QString &key)
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u'/' + key + u".socket"_s;
}

// InstanceChannel::send blocks, and the channel answers from this thread's event loop.
bool sendFromThread(const QString &name, Request request)
{
    bool answered = false;
    std::unique_ptr<QThread> thread(QThread::create([&] { answered = InstanceChannel::send(name, request, 5000); }));
    thread->start();
    const bool finished = QTest::qWaitFor([&] { return thread->isFinished(); }, 10000);
    thread->wait();
    return finished && answered;
}

// Writes bytes as a client and returns everything the channel answered until it hung up.
QByteArray exchange(const QString &name, const QByteArray &bytes, bool hangUp)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(2000))
        return "(no connection)";
    socket.write(bytes);
    if (hangUp) {
        socket.flush();
        socket.disconnectFromServer();
    }
    QByteArray answer;
    const bool hungUp = QTest::qWaitFor(
        [&] {
            if (socket.isOpen())
                answer += socket.readAll();
            return socket.state() == QLocalSocket::UnconnectedState;
        },
        5000);
    return hungUp ? answer : "(still connected)";
}

} // namespace

void TestApp::start(QProcess &process, const QString &trace, const QString &dataHome)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!dataHome.isEmpty())
        env.insert(u"XDG_DATA_HOME"_s, dataHome);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"QPA_STARTUP_TRACE"_s, trace);
    // No network: the program must not wait for any answer.
    env.insert(u"http_proxy"_s, u"http://127.0.0.1:9"_s);
    process.setProcessEnvironment(env);
    if (trace == u"0")
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(QPA_PROGRAM), {});
}

bool TestApp::waitUntilHolding(const QString &lockPath)
{
    return QTest::qWaitFor([&lockPath] { return QFile::exists(lockPath); }, 5000);
}

void TestApp::guardInOneProcess()
{
    SingleInstance first(u"tst_guard"_s);
    SingleInstance second(u"tst_guard"_s);
    QVERIFY(first.tryAcquire());
    QVERIFY(first.tryAcquire()); // asking again keeps it
    QVERIFY(!second.tryAcquire());
    QVERIFY(first.lockFilePath().startsWith(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)));
}

void TestApp::guardLeftWithThisProcessNumber()
{
    // What a killed instance leaves when a later start gets its process number: Wine numbers
    // processes the same at every start.
    SingleInstance instance(u"tst_reused_pid"_s);
    QFile leftover(instance.lockFilePath());
    QVERIFY(leftover.open(QIODevice::WriteOnly | QIODevice::Truncate));
    leftover.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n'
                   + QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() + '\n');
    leftover.close();
    QVERIFY(instance.tryAcquire());
    instance.release();
    QVERIFY(!QFile::exists(instance.lockFilePath()));
}

void TestApp::unreadableGuardTakenOver_data()
{
    QTest::addColumn<QByteArray>("content"); // "/" : a folder in its place, "|" : a named pipe
    QTest::addColumn<int>("removalLocks"); // Qt's ".rmlock" files a killed start left beside it
    QTest::addColumn<bool>("answering"); // an instance listens on the channel
    QTest::addColumn<bool>("taken");
    const QByteArray dead = "2147483646\nQuorvikPcAssist\n" + QSysInfo::machineHostName().toUtf8() + '\n';
    QTest::newRow("empty (power cut while written)") << QByteArray() << 0 << false << true;
    QTest::newRow("garbage") << QByteArray("\x00\xff\x13junk", 7) << 0 << false << true;
    QTest::newRow("process number only (older format)") << QByteArray("4242\n") << 0 << false << true;
    QTest::newRow("a dead process's, beside an empty removal lock") << dead << 1 << false << true;
    QTest::newRow("a dead process's, beside a chain of removal locks") << dead << 4 << false << true;
    QTest::newRow("garbage, but an instance answers") << QByteArray("junk") << 0 << true << false;
    // Not the program's: left alone, and the guard taken in another folder of the user's.
    QTest::newRow("a folder") << QByteArray("/") << 0 << false << true;
#ifdef Q_OS_UNIX
    QTest::newRow("a named pipe") << QByteArray("|") << 0 << false << true;
#endif
}

void TestApp::unreadableGuardTakenOver()
{
    QFETCH(QByteArray, content);
    QFETCH(int, removalLocks);
    QFETCH(bool, answering);
    QFETCH(bool, taken);
    SingleInstance instance(u"tst_unreadable"_s);
    const QString path = instance.lockFilePath();
    QFile::remove(path);
    QDir(path).removeRecursively();
    if (content == "/") {
        QVERIFY(QDir().mkpath(path + u"/inside"_s));
#ifdef Q_OS_UNIX
    } else if (content == "|") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
    } else {
        QFile leftover(path);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.write(content);
    }
    QString removalLock = path;
    for (int i = 0; i < removalLocks; ++i) {
        removalLock += u".rmlock"_s;
        QFile leftover(removalLock);
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        if (i > 0)
            leftover.write("2147483646\n");
    }
    InstanceChannel running;
    if (answering)
        QVERIFY(running.listen(instance.channelName()));
    QCOMPARE(instance.tryAcquire(), taken);
    if (content == "/" || content == "|") {
        QVERIFY(QFileInfo::exists(content == "/" ? path + u"/inside"_s : path));
        QVERIFY2(instance.problem().isEmpty(), qPrintable(instance.problem()));
        QVERIFY(instance.lockFilePath() != path);
        SingleInstance second(u"tst_unreadable"_s);
        QVERIFY(!second.tryAcquire());
        instance.release();
        QFile::remove(path);
        QDir(path).removeRecursively();
        return;
    }
    QVERIFY(instance.problem().isEmpty());
    if (!taken)
        return;
    for (; removalLocks > 0; --removalLocks, removalLock.chop(7))
        QVERIFY2(!QFileInfo::exists(removalLock), qPrintable(removalLock));
    // A proper guard now: a second start is refused.
    SingleInstance second(u"tst_unreadable"_s);
    QVERIFY(!second.tryAcquire());
    instance.release();
    QVERIFY(!QFileInfo::exists(path));
}

void TestApp::guardWithoutRuntimeFolder()
{
    // Without XDG_RUNTIME_DIR the guard lives in the user's own folder, never under a name in
    // the shared temp folder that another user could create first.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    SingleInstance instance(u"tst_no_runtime"_s);
    qputenv("XDG_RUNTIME_DIR", runtime);
    const QString folder = QFileInfo(instance.lockFilePath()).absolutePath();
    QVERIFY2(folder.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u'/'),
             qPrintable(folder));
    QCOMPARE(QFileInfo(folder).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(instance.tryAcquire());
    QVERIFY(instance.listen());
    instance.release();
}

void TestApp::longRuntimeFolder()
{
#ifndef Q_OS_UNIX
    QSKIP("a socket address's length limit is Unix's");
#endif
    // A socket address holds 108 bytes with its final zero, and Qt's client keeps one more: in a
    // folder of 100 bytes there is no room for the plain name, nor for a short one beside it.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    QVERIFY(runtime.size() < 80);
    const QString longFolder = QString::fromLocal8Bit(runtime) + u'/' + QString(99 - runtime.size(), u'r');
    QCOMPARE(QFile::encodeName(longFolder).size(), 100);
    QVERIFY(QDir().mkpath(longFolder));
    QVERIFY(
        QFile::setPermissions(longFolder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", longFolder.toLocal8Bit());
    SingleInstance instance(u"torvel_tool_kit_mutex"_s);
    SingleInstance second(u"torvel_tool_kit_mutex"_s);
    qputenv("XDG_RUNTIME_DIR", runtime);
    QVERIFY(instance.lockFilePath().startsWith(longFolder));
    // An abstract name ('@') needs no folder; a path must fit.
    if (!instance.channelName().startsWith(u'@'))
        QVERIFY(QFile::encodeName(instance.channelName()).size() <= 106);
    QCOMPARE(second.channelName(), instance.channelName());
    QVERIFY(instance.tryAcquire());
    InstanceChannel *channel = instance.listen();
    QVERIFY(channel);
    QSignalSpy spy(channel, &InstanceChannel::requested);
    QVERIFY(!second.tryAcquire());
    QVERIFY(sendFromThread(second.channelName(), Request::Capture));
    QTRY_COMPARE(spy.size(), 1);
    instance.release();
}

void TestApp::guardFailureSaysWhy()
{
    // Where no file can be made, the guard says where and the system's reason.
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(u"plain"_s);
    QFile plain(notAFolder);
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    GuardFile guard(notAFolder + u"/x.lock"_s);
    QCOMPARE(guard.take({}), GuardFile::Outcome::Unusable);
    QVERIFY2(guard.failure().contains(QDir::toNativeSeparators(notAFolder + u"/x.lock"_s)),
             qPrintable(guard.failure()));
    QVERIFY2(guard.failure().size() > (notAFolder + u"/x.lock"_s).size() + 4, qPrintable(guard.failure()));
}

void TestApp::secondStartReachesFirst_data()
{
    // What the runtime folder is like when the first start comes; the second must reach it.
    QTest::addColumn<QString>("fault");
    QTest::newRow("as it should be") << u"none"_s;
    QTest::newRow("a folder where the socket was") << u"folder at socket"_s;
    QTest::newRow("a runtime folder of 100 bytes") << u"long"_s;
    QTest::newRow("the runtime folder cleaned under the first") << u"cleaned"_s;
#ifdef Q_OS_LINUX
    QTest::newRow("a read-only runtime folder") << u"read-only"_s;
    QTest::newRow("a file system without locks") << u"no locks"_s;
#endif
}

void TestApp::secondStartReachesFirst()
{
    QFETCH(QString, fault);
    QTemporaryDir base(u"/tmp/qpa-XXXXXX"_s);
    QVERIFY(base.isValid());
    QString runtime = base.filePath(u"run"_s);
    if (fault == u"long")
        runtime = base.path() + u'/' + QString(99 - QFile::encodeName(base.path()).size(), u'r');
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    if (fault == u"folder at socket")
        QVERIFY(QDir().mkpath(runtime + u"/torvel_tool_kit_mutex.socket/inside"_s));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"http_proxy"_s, u"http://127.0.0.1:9"_s);
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
    std::unique_ptr<SmallDisk> readOnly;
#ifdef Q_OS_LINUX
    if (fault == u"read-only") {
        readOnly = std::make_unique<SmallDisk>(runtime, u"ro,size=64k,mode=0700"_s);
        if (!readOnly->isMounted())
            QSKIP("mounting a read-only folder needs root");
    } else if (fault == u"no locks") {
        // Every flock() fails as on NFS without its lock service.
        env.insert(u"LD_PRELOAD"_s, QStringLiteral(QPA_NO_FLOCK));
    }
#endif
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const QString channel = programChannel();
    qputenv("XDG_RUNTIME_DIR", oldRuntime);

    QProcess first;
    first.setProcessEnvironment(env);
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(QStringLiteral(QPA_PROGRAM), {});
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(InstanceChannel::listening(channel) || first.state() != QProcess::Running, 10000);
    QCOMPARE(first.state(), QProcess::Running);
    if (fault == u"cleaned") {
        // What a session cleaner does to the runtime folder: everything in it goes.
        for (const QFileInfo &entry :
             QDir(runtime).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden))
            QVERIFY(entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath()));
    }
    QProcess second;
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::ForwardedChannels);
    second.start(QStringLiteral(QPA_PROGRAM), {u"--show"_s});
    const bool ended = second.waitForFinished(15000);
    QCOMPARE(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished(5000);
    if (!ended) {
        second.kill();
        second.waitForFinished(5000);
    }
    QVERIFY2(ended, "the second start became a second instance");
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
}

void TestApp::secondStartEndsAtOnce()
{
    const QString lockPath = runtimeLockPath();
    QProcess first;
    start(first);
    QVERIFY(first.waitForStarted());
    QVERIFY(waitUntilHolding(lockPath));

    QProcess second;
    start(second);
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);

    // A killed holder leaves its lock file and its socket behind; the next start must take both over.
    const QString socketPath = programChannel();
    QTRY_VERIFY(InstanceChannel::listening(socketPath));
    first.kill();
    QVERIFY(first.waitForFinished(5000));
    QVERIFY(QFile::exists(lockPath));
    QVERIFY(!InstanceChannel::send(socketPath, Request::Show, 300));

    QProcess third;
    start(third);
    QVERIFY(third.waitForStarted());
    QVERIFY(!third.waitForFinished(2000));
    QCOMPARE(third.state(), QProcess::Running);
    QVERIFY(sendFromThread(socketPath, Request::Show));
    QVERIFY(sendFromThread(socketPath, Request::Capture));
    QCOMPARE(third.state(), QProcess::Running);
    third.kill();
    third.waitForFinished(5000);
}

void TestApp::killsDuringStartupNeverLockOut()
{
    // Kills at every moment of start-up, the guard half written, half removed or held; then what
    // a kill in the middle of taking over a dead guard leaves. The next start must run.
    const QString lockPath = runtimeLockPath();
    const QString socketPath = programChannel();
    QRandomGenerator random(52);
    for (int i = 0; i < 12; ++i) {
        QProcess killed;
        start(killed);
        QVERIFY(killed.waitForStarted());
        QThread::usleep(random.bounded(400000));
        killed.kill();
        QVERIFY(killed.waitForFinished(5000));
    }
    if (!QFile::exists(lockPath)) {
        QFile dead(lockPath);
        QVERIFY(dead.open(QIODevice::WriteOnly));
        dead.write("2147483646\nQuorvikPcAssist\n" + QSysInfo::machineHostName().toUtf8() + '\n');
    }
    QFile(lockPath + u".rmlock"_s).open(QIODevice::WriteOnly);

    QProcess next;
    start(next);
    QVERIFY(next.waitForStarted());
    QVERIFY(sendFromThread(socketPath, Request::Show));
    QCOMPARE(next.state(), QProcess::Running);
    QVERIFY(!QFile::exists(lockPath + u".rmlock"_s));
    next.kill();
    next.waitForFinished(5000);
}

void TestApp::undeliveredRequestIsTold()
{
    // A live holder that does not answer (stopped, or not yet listening): the later start keeps
    // asking for a while, then says so instead of ending as if it had been heard.
    SingleInstance holder(u"torvel_tool_kit_mutex"_s);
    QVERIFY(holder.tryAcquire());
    QProcess later;
    start(later, u"1"_s);
    QVERIFY(later.waitForFinished(30000));
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
    QCOMPARE(later.exitCode(), 1);
    const QString err = QString::fromLocal8Bit(later.readAllStandardError());
    QVERIFY2(err.contains(u"没有回应"_s), qPrintable(err));
    holder.release();
}

void TestApp::parallelCapturesMakeOneInstance()
{
    // Starts racing for the guard: one instance takes it, the rest hand it their capture.
    const QString socketPath = programChannel();
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < 6; ++i) {
        starts.push_back(std::make_unique<QProcess>());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"http_proxy"_s, u"http://127.0.0.1:9"_s);
        starts.back()->setProcessEnvironment(env);
        starts.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        starts.back()->start(QStringLiteral(QPA_PROGRAM), {u"--capture"_s});
    }
    int running = 0;
    for (auto &process : starts) {
        QVERIFY(process->waitForStarted());
        if (!process->waitForFinished(15000))
            ++running;
        else
            QCOMPARE(process->exitCode(), 0);
    }
    QCOMPARE(running, 1);
    QVERIFY(sendFromThread(socketPath, Request::Capture));
    for (auto &process : starts) {
        process->kill();
        process->waitForFinished(5000);
    }
}

void TestApp::startupTrace_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<bool>("traced");
    QTest::newRow("QPA_STARTUP_TRACE=1") << u"1"_s << true;
    QTest::newRow("QPA_STARTUP_TRACE=yes") << u"yes"_s << false;
}

void TestApp::startupTrace()
{
    QFETCH(QString, variable);
    QFETCH(bool, traced);
    const QString lockPath = runtimeLockPath();
    // A first start of its own: default settings, so the floating window shows.
    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());
    QProcess program;
    start(program, variable, dataHome.path());
    QVERIFY(program.waitForStarted());
    QVERIFY(waitUntilHolding(lockPath));
    // The channel is made before the event loop runs; the main window (no tray offscreen) after.
    QTRY_VERIFY(InstanceChannel::listening(programChannel()));
    QByteArray err;
    const auto received = [&] {
        err += program.readAllStandardError();
        return err.contains("event loop entered") && err.contains("main window painted");
    };
    const bool complete = QTest::qWaitFor(received, traced ? 10000 : 1000);
    QCOMPARE(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished(5000);
    err += program.readAllStandardError();
    if (!traced) {
        QVERIFY(!complete);
        QVERIFY2(!err.contains("qpa-startup"), err.constData());
        return;
    }
    QVERIFY2(complete, err.constData());
    QStringList milestones;
    double previous = 0;
    double previousCpu = 0;
    const QRegularExpression line(u"^qpa-startup: (\\d+\\.\\d) ms (.+) \\(cpu (\\d+\\.\\d) ms\\)$"_s);
    for (const QString &text : QString::fromUtf8(err).split(u'\n')) {
        const QRegularExpressionMatch m = line.match(text);
        if (!m.hasMatch())
            continue;
        const double ms = m.captured(1).toDouble();
        QVERIFY2(ms >= previous, qPrintable(text));
        QVERIFY2(ms < 60000, qPrintable(text));
        previous = ms;
        // The CPU time used grows too, and never beyond the time passed on a single thread's start.
        const double cpu = m.captured(3).toDouble();
        QVERIFY2(cpu >= previousCpu, qPrintable(text));
        previousCpu = cpu;
        milestones << m.captured(2);
    }
    QCOMPARE(milestones.value(0), u"main entered"_s);
    // The icon is looked for at the first loop turn, and made only once a tray is there (not offscreen).
    for (const QString &expected : {u"settings read"_s, u"tray looked for"_s, u"floating window shown"_s,
                                    u"event loop entered"_s, u"main window built"_s, u"website page built"_s})
        QVERIFY2(milestones.contains(expected), qPrintable(milestones.join(u", "_s)));
    // The floating window comes with the settings, first; the tray icon at the first loop turn.
    QVERIFY(milestones.indexOf(u"settings read"_s) < milestones.indexOf(u"floating window shown"_s));
    QVERIFY(milestones.indexOf(u"floating window shown"_s) < milestones.indexOf(u"tray looked for"_s));
    QVERIFY(milestones.indexOf(u"tray looked for"_s) < milestones.indexOf(u"start-up requests sent"_s));
}

void TestApp::channelRequests_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("hangUp");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("requests");
    QTest::newRow("show") << QByteArray("show\n") << false << QByteArray("ok\n") << 1;
    QTest::newRow("capture") << QByteArray("capture\n") << false << QByteArray("ok\n") << 1;
    QTest::newRow("one request per connection")
        << QByteArray("show\nshow\ncapture\n") << false << QByteArray("ok\n") << 1;
    QTest::newRow("import a calendar") << QByteArray("import-calendar /home/u/日历 1.ics\n") << false
                                       << QByteArray("ok\n") << 1;
    QTest::newRow("import, relative path")
        << QByteArray("import-calendar 日历.ics\n") << false << QByteArray("refused\n") << 0;
    QTest::newRow("import, no path") << QByteArray("import-calendar \n") << false << QByteArray("refused\n") << 0;
    QTest::newRow("import, control character")
        << QByteArray("import-calendar /tmp/a\x01.ics\n") << false << QByteArray("refused\n") << 0;
    QTest::newRow("import, not UTF-8") << QByteArray("import-calendar /tmp/\xff.ics\n") << false
                                       << QByteArray("refused\n") << 0;
    QTest::newRow("unknown word") << QByteArray("hello\n") << false << QByteArray("refused\n") << 0;
    QTest::newRow("other case") << QByteArray("SHOW\n") << false << QByteArray("refused\n") << 0;
    QTest::newRow("carriage return") << QByteArray("show\r\n") << false << QByteArray("refused\n") << 0;
    QTest::newRow("empty line") << QByteArray("\n") << false << QByteArray("refused\n") << 0;
    QTest::newRow("binary") << QByteArray("\0\xff\xfe\x01show\n", 9) << false << QByteArray("refused\n") << 0;
    QTest::newRow("no newline, hung up") << QByteArray("show") << true << QByteArray() << 0;
    QTest::newRow("just over the limit") << QByteArray(InstanceChannel::kMaxRequestSize, 'x') + '\n'
                                         << false << QByteArray("refused\n") << 0;
    QTest::newRow("a megabyte without newline") << QByteArray(1 << 20, 's') << false << QByteArray("refused\n") << 0;
}

void TestApp::channelRequests()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, hangUp);
    QFETCH(QByteArray, answer);
    QFETCH(int, requests);
    InstanceChannel channel;
    const QString name = channelName(u"tst_channel"_s);
    QVERIFY(channel.listen(name));
    QSignalSpy spy(&channel, &InstanceChannel::requested);
    QSignalSpy imports(&channel, &InstanceChannel::importCalendarRequested);
    const QByteArray got = exchange(name, bytes, hangUp);
    // A refused megabyte may be cut off by the hang-up before the answer is read; never accepted.
    if (bytes.size() < 4096 || !got.isEmpty())
        QCOMPARE(got, answer);
    QTRY_COMPARE(spy.size(), requests);
    const Request expected = bytes.startsWith("show") ? Request::Show
        : bytes.startsWith("import")                  ? Request::ImportCalendar
                                                      : Request::Capture;
    if (requests == 1)
        QCOMPARE(spy.first().first().value<Request>(), expected);
    QTRY_COMPARE(imports.size(), requests == 1 && expected == Request::ImportCalendar ? 1 : 0);
    if (!imports.isEmpty())
        QCOMPARE(imports.first().first().toString(), QString::fromUtf8(bytes.mid(16).chopped(1)));
    // The channel still serves the next start.
    QVERIFY(sendFromThread(name, Request::Capture));
    QTRY_COMPARE(spy.size(), requests + 1);
    QCOMPARE(spy.last().first().value<Request>(), Request::Capture);
}

void TestApp::channelSend_data()
{
    QTest::addColumn<Request>("request");
    QTest::newRow("show") << Request::Show;
    QTest::newRow("capture") << Request::Capture;
}

void TestApp::channelSend()
{
    QFETCH(Request, request);
    InstanceChannel channel;
    const QString name = channelName(u"tst_send"_s);
    QVERIFY(channel.listen(name));
    QSignalSpy spy(&channel, &InstanceChannel::requested);
    QVERIFY(sendFromThread(name, request));
    QTRY_COMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().value<Request>(), request);
    // Nobody listening: no answer, within the time given.
    QVERIFY(!InstanceChannel::send(channelName(u"tst_nobody"_s), request, 300));
}

void TestApp::channelReceiverRunsModalLoop_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("late"); // written after the connection was taken (readyRead), not with it
    QTest::newRow("show") << QByteArray("show\n") << false;
    QTest::newRow("capture, late") << QByteArray("capture\n") << true;
    QTest::newRow("import") << QByteArray("import-calendar /tmp/a.ics\n") << false;
    QTest::newRow("import, late") << QByteArray("import-calendar /tmp/a.ics\n") << true;
}

void TestApp::channelReceiverRunsModalLoop()
{
    // A receiver showing a message box (the import's summary) runs a nested event loop for longer
    // than the request's deadline, while the client hangs up.
    QFETCH(QByteArray, bytes);
    QFETCH(bool, late);
    InstanceChannel channel;
    const QString name = channelName(u"tst_channel_modal"_s);
    QVERIFY(channel.listen(name));
    int handled = 0;
    // Memory freed meanwhile is taken again and overwritten, so that an object deleted under the
    // callback that called the receiver is not silently used on return.
    std::vector<QByteArray> reuse;
    connect(&channel, &InstanceChannel::requested, this, [&] {
        QEventLoop loop;
        QTimer::singleShot(InstanceChannel::kRequestDeadlineMs * 2, &loop, &QEventLoop::quit);
        loop.exec();
        for (int size = 8; size <= 1024; size += 8) {
            for (int i = 0; i < 16; ++i)
                reuse.emplace_back(size, char(0xA5));
        }
        ++handled;
    });
    QLocalSocket socket;
    socket.connectToServer(name);
    QVERIFY(socket.waitForConnected(2000));
    if (late)
        QTest::qWait(100);
    socket.write(bytes);
    socket.flush();
    QTRY_VERIFY(socket.canReadLine());
    QCOMPARE(socket.readLine(), QByteArray("ok\n"));
    socket.disconnectFromServer();
    QTRY_COMPARE_WITH_TIMEOUT(handled, 1, 5000);
    // Still serving.
    QVERIFY(sendFromThread(name, Request::Show));
    QTRY_COMPARE_WITH_TIMEOUT(handled, 2, 5000);
}

void TestApp::channelAnswersBesideStalledClients()
{
    InstanceChannel channel;
    const QString name = channelName(u"tst_stalled"_s);
    QVERIFY(channel.listen(name));
    QSignalSpy spy(&channel, &InstanceChannel::requested);
    std::vector<std::unique_ptr<QLocalSocket>> stalled;
    for (int i = 0; i < 3; ++i) {
        stalled.push_back(std::make_unique<QLocalSocket>());
        stalled.back()->connectToServer(name);
        QVERIFY(stalled.back()->waitForConnected(2000));
        stalled.back()->write("sho"); // and never more
    }
    QVERIFY(sendFromThread(name, Request::Show));
    QTRY_COMPARE(spy.size(), 1);
}

void TestApp::channelAnswersBesideHeldConnections()
{
    // More clients than the channel serves at once, each holding its connection or dribbling a
    // byte now and then: a start's request still gets through.
#ifndef Q_OS_UNIX
    QSKIP("a Windows pipe server takes a connection only while it waits for one");
#endif
    InstanceChannel channel;
    const QString name = channelName(u"tst_held"_s);
    QVERIFY(channel.listen(name));
    QSignalSpy spy(&channel, &InstanceChannel::requested);
    std::vector<std::unique_ptr<QLocalSocket>> held;
    for (int i = 0; i < 2 * InstanceChannel::kMaxConnections + 8; ++i) {
        held.push_back(std::make_unique<QLocalSocket>());
        held.back()->connectToServer(name);
        QVERIFY(held.back()->waitForConnected(2000));
        if (i % 4 == 0)
            held.back()->write("s");
        QCoreApplication::processEvents();
    }
    QVERIFY(sendFromThread(name, Request::Show));
    QTRY_COMPARE(spy.size(), 1);
}

void TestApp::channelIsPrivate()
{
    InstanceChannel channel;
    const QString name = channelName(u"tst_private"_s);
    QVERIFY(channel.listen(name));
    QCOMPARE(channel.fullServerName(), name);
    const QFileInfo socket(name);
    QVERIFY(socket.exists());
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(socket.permissions() & others, QFile::Permissions());
    QVERIFY(socket.permissions() & QFile::WriteOwner);
}

void TestApp::abstractChannelRefusesOtherUsers()
{
    // Anyone may connect to an abstract name: another user's request is dropped unanswered.
    const QString name = programChannel();
    if (!name.startsWith(u'@'))
        QSKIP("the channel is a file with the user's mode here");
#ifdef Q_OS_UNIX
    if (::geteuid() != 0)
        QSKIP("acting as another user needs root");
#endif
    InstanceChannel channel;
    QVERIFY(channel.listen(name));
    QSignalSpy spy(&channel, &InstanceChannel::requested);
    QProcess other;
    other.setProcessChannelMode(QProcess::SeparateChannels);
    other.start(u"setpriv"_s,
                {u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s,
                 QStandardPaths::findExecutable(u"python3"_s, {u"/usr/bin"_s, u"/bin"_s}), u"-c"_s,
                 u"import socket,sys\n"
                 "s=socket.socket(socket.AF_UNIX)\n"
                 "s.connect('\\0'+sys.argv[1])\n"
                 "s.sendall(b'show\\n')\n"
                 "try:\n    answer=s.recv(100)\n"
                 "except OSError:\n    answer=b''\n"
                 "print('answer:', answer)\n"_s,
                 name.mid(1)});
    QVERIFY(QTest::qWaitFor([&] { return other.state() == QProcess::NotRunning; }, 10000));
    const QByteArray out = other.readAllStandardOutput();
    QVERIFY2(out.contains("answer: b''"), (out + other.readAllStandardError()).constData());
    QCOMPARE(spy.size(), 0);
    // This user's still is.
    QVERIFY(sendFromThread(name, Request::Show));
    QCOMPARE(spy.size(), 1);
}

void TestApp::channelTakesOverLeftovers_data()
{
    QTest::addColumn<QString>("leftover");
    QTest::addColumn<bool>("listens");
    QTest::newRow("nothing") << QString() << true;
    QTest::newRow("a plain file") << u"file"_s << true;
    // Where the channel is a path; nothing can be planted at an abstract name.
    QTest::newRow("a folder") << u"folder"_s << false;
}

void TestApp::channelTakesOverLeftovers()
{
    QFETCH(QString, leftover);
    QFETCH(bool, listens);
    SingleInstance instance(u"tst_leftover"_s);
    const QString name = instance.channelName();
    const bool abstract = name.startsWith(u'@');
    // At an abstract name's side, what older versions used: the socket's path in the runtime folder.
    const QString planted = abstract ? channelName(u"tst_leftover"_s) : name;
    QFile::remove(planted);
    QDir(planted).removeRecursively();
    if (leftover == u"file") {
        QFile file(planted);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a socket");
    } else if (leftover == u"folder") {
        QVERIFY(QDir().mkpath(planted + u"/inside"_s));
    }
    QVERIFY(!instance.listen()); // not before the guard is held
    QVERIFY(instance.tryAcquire());
    InstanceChannel *channel = instance.listen();
    QCOMPARE(channel != nullptr, listens || abstract);
    if (!channel)
        return;
    QSignalSpy spy(channel, &InstanceChannel::requested);
    QVERIFY(sendFromThread(name, Request::Show));
    QTRY_COMPARE(spy.size(), 1);
}

void TestApp::channelClosesBeforeGuardIsReleased()
{
    SingleInstance first(u"tst_handover"_s);
    QVERIFY(first.tryAcquire());
    QVERIFY(first.listen());
    first.release();
    QVERIFY(!InstanceChannel::listening(first.channelName()));
    // The successor's socket survives the end of its predecessor.
    SingleInstance second(u"tst_handover"_s);
    QVERIFY(second.tryAcquire());
    QVERIFY(second.listen());
    first.release();
    QVERIFY(InstanceChannel::listening(second.channelName()));
    QVERIFY(sendFromThread(second.channelName(), Request::Show));
}

namespace {

// Runs the program with arguments to its end; false when it did not end within 10 s.
bool runToEnd(const QStringList &arguments, const QString &lang, int *exitCode, QString *out, QString *err)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"LANG"_s, lang);
    env.insert(u"LC_ALL"_s, lang);
    env.insert(u"http_proxy"_s, u"http://127.0.0.1:9"_s);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QPA_PROGRAM), arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
        return false;
    }
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    *out = QString::fromUtf8(process.readAllStandardOutput());
    *err = QString::fromUtf8(process.readAllStandardError());
    return true;
}

} // namespace

void TestApp::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString en = u"C.UTF-8"_s;
    const QString zh = u"zh_CN.UTF-8"_s;
    const QString version = u"QuorvikPcAssist " QPA_VERSION "\n"_s;
    QTest::newRow("--help") << QStringList{u"--help"_s} << en << 0 << u"--capture"_s << QString();
    QTest::newRow("-h, Chinese") << QStringList{u"-h"_s} << zh << 0 << u"显示主窗口"_s << QString();
    QTest::newRow("--version") << QStringList{u"--version"_s} << en << 0 << version << QString();
    QTest::newRow("-v, Chinese") << QStringList{u"-v"_s} << zh << 0 << version << QString();
    QTest::newRow("Qt's own option") << QStringList{u"-platform"_s, u"offscreen"_s, u"--version"_s} << en << 0
                                     << version << QString();
    // Named in the refusal, whatever the interface language.
    QTest::newRow("unknown") << QStringList{u"--bogus"_s} << en << 2 << QString() << u"--bogus"_s;
    QTest::newRow("unknown, Chinese") << QStringList{u"--bogus"_s, u"--help"_s} << zh << 2 << QString()
                                      << u"未知选项“--bogus”。"_s;
    QTest::newRow("unknown short") << QStringList{u"-x"_s} << zh << 2 << QString() << u"“-x”"_s;
    QTest::newRow("value to a switch") << QStringList{u"--capture=yes"_s} << en << 2 << QString() << u"--capture"_s;
    QTest::newRow("argument") << QStringList{u"报告.txt"_s} << zh << 2 << QString() << u"“报告.txt”"_s;
    QTest::newRow("export without a file")
        << QStringList{u"--export-calendar"_s} << en << 2 << QString() << u"export-calendar"_s;
    QTest::newRow("export to a missing folder") << QStringList{u"--export-calendar"_s, u"/nonexistent-qpa/a.ics"_s}
                                                << zh << 1 << QString() << u"无法写入文件“/nonexistent-qpa/a.ics”"_s;
}

void TestApp::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, lang);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    // What a killed instance of an earlier case left; nothing runs now.
    const QString lockPath = runtimeLockPath();
    QFile::remove(lockPath);
    int code = -1;
    QString stdOut;
    QString stdErr;
    QVERIFY(runToEnd(arguments, lang, &code, &stdOut, &stdErr));
    QCOMPARE(code, exitCode);
    if (out.isEmpty())
        QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
    else
        QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
    if (err.isEmpty()) {
        QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
    } else {
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        // A refused command line points at the help; a failed export only says why.
        if (exitCode == 2)
            QVERIFY2(stdErr.contains(u"--help"_s), qPrintable(stdErr));
    }
    // Nothing but an answer: the guard was never taken.
    QVERIFY(!QFile::exists(lockPath));
}

void TestApp::calendarAccount_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("err");
    const QString account = u"--calendar-account"_s;
    QTest::newRow("no user") << QStringList{account, u"https://dav.example/"_s} << QByteArray("pw\n") << u"--user"_s;
    QTest::newRow("no password") << QStringList{account, u"https://dav.example/"_s, u"--user"_s, u"alice"_s}
                                 << QByteArray() << u"标准输入"_s;
    QTest::newRow("plain http elsewhere") << QStringList{account, u"http://dav.example/"_s, u"--user"_s, u"alice"_s}
                                          << QByteArray("pw\n") << u"https://"_s;
    QTest::newRow("nobody there") << QStringList{account, u"http://127.0.0.1:9/"_s, u"--user"_s, u"alice"_s}
                                  << QByteArray("pw\n") << u"连不上服务器"_s;
}

void TestApp::calendarAccount()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, err);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"LANG"_s, u"zh_CN.UTF-8"_s);
    env.insert(u"LC_ALL"_s, u"zh_CN.UTF-8"_s);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QPA_PROGRAM), arguments);
    QVERIFY(process.waitForStarted());
    process.write(input);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(60000));
    // Refused with the reason in words; no account was written.
    QCOMPARE(process.exitCode(), 1);
    const QString stdErr = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
    QVERIFY(!QFile::exists(DataFolders::dataFilePath(u"calendarsync.dat"_s)));
}

void TestApp::commandLineBesideRunningInstance()
{
    const QString lockPath = runtimeLockPath();
    QProcess first;
    start(first);
    QVERIFY(first.waitForStarted());
    QVERIFY(waitUntilHolding(lockPath));
    QTRY_VERIFY(InstanceChannel::listening(programChannel()));

    int code = -1;
    QString out;
    QString err;
    QVERIFY(runToEnd({u"--bogus"_s}, u"C.UTF-8"_s, &code, &out, &err));
    QCOMPARE(code, 2);
    QVERIFY(runToEnd({u"--version"_s}, u"C.UTF-8"_s, &code, &out, &err));
    QCOMPARE(code, 0);
    // Handed to the running instance, which answers; the later start ends at once.
    QVERIFY(runToEnd({u"--show"_s}, u"C.UTF-8"_s, &code, &out, &err));
    QCOMPARE(code, 0);
    QVERIFY(runToEnd({u"--capture"_s}, u"C.UTF-8"_s, &code, &out, &err));
    QCOMPARE(code, 0);
    // A calendar file is written beside a running instance, and one to import is handed to it.
    QTemporaryDir dir;
    const QString calendar = dir.filePath(u"日程.ics"_s);
    QVERIFY(runToEnd({u"--export-calendar"_s, calendar}, u"C.UTF-8"_s, &code, &out, &err));
    QVERIFY2(code == 0, qPrintable(err));
    QFile written(calendar);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith("BEGIN:VCALENDAR"));
    QVERIFY(runToEnd({u"--import-calendar"_s, calendar}, u"C.UTF-8"_s, &code, &out, &err));
    QCOMPARE(code, 0);
    QCOMPARE(first.state(), QProcess::Running);
    QVERIFY(QFile::exists(lockPath));
    first.kill();
    first.waitForFinished(5000);
}

void TestApp::exportOnFullDiskKeepsOldFile()
{
    // An older export on a disk that is full: the new one fails, says so, and the old one stays.
    QTemporaryDir dir;
    const QString disk = dir.filePath(u"disk"_s);
    QVERIFY(QDir().mkpath(disk));
    const SmallDisk small(disk, u"size=64k"_s);
    if (!small.isMounted())
        QSKIP("mounting a small file system needs root and tmpfs");
    const QString calendar = disk + u"/日程.ics"_s;
    const QByteArray old = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:older export\r\nEND:VCALENDAR\r\n";
    {
        QFile file(calendar);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(old), old.size());
    }
    {
        QFile filler(disk + u"/filler"_s);
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {}
        // Down to the last byte.
        while (filler.write("f", 1) == 1) {}
    }
    int code = -1;
    QString out;
    QString err;
    QVERIFY(runToEnd({u"--export-calendar"_s, calendar}, u"C.UTF-8"_s, &code, &out, &err));
    QCOMPARE(code, 1);
    QVERIFY2(err.contains(calendar), qPrintable(err));
    QFile file(calendar);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), old);
}

void TestApp::dataFileLinkNeverWrittenThrough()
{
#ifndef Q_OS_UNIX
    QSKIP("QFile::link makes a shortcut on Windows");
#endif
    // settings.dat a link to a link in the data folder that leads to the user's thesis: the
    // program starts, saves its settings to a file of their own, and the thesis stays.
    QTemporaryDir home;
    const QString dataHome = home.filePath(u"data"_s);
    const QString folder = dataHome + u"/QuorvikPcAssist"_s;
    QVERIFY(QDir().mkpath(folder));
    const QByteArray thesis = "Chapter 1. Years of work.\n";
    {
        QFile file(home.filePath(u"thesis.txt"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(thesis);
    }
    QVERIFY(QFile::link(u"s2.dat"_s, folder + u"/settings.dat"_s));
    QVERIFY(QFile::link(home.filePath(u"thesis.txt"_s), folder + u"/s2.dat"_s));
    QProcess program;
    start(program, u"0"_s, dataHome);
    QVERIFY(program.waitForStarted());
    const bool replaced = QTest::qWaitFor(
        [&] {
            const QFileInfo settings(folder + u"/settings.dat"_s);
            return settings.isFile() && !settings.isSymLink();
        },
        10000);
    program.kill();
    program.waitForFinished(5000);
    QFile file(home.filePath(u"thesis.txt"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), thesis);
    QVERIFY(replaced);
    QVERIFY(QFileInfo(folder + u"/settings.dat"_s).isFile());
}

void TestApp::noBusDaemonLeftBehind()
{
#ifndef Q_OS_LINUX
    QSKIP("a session bus is a freedesktop thing");
#else
    // No session bus named: libdbus and GLib would start one through dbus-launch on the X display
    // (the tray icon's, the accessibility bridge's, the portals' first call), which outlives the
    // program. A program of its own is put first on PATH to see whether anyone calls it, beside
    // the real one's file in the home folder.
    if (QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty())
        QSKIP("no Xvfb");
    QTemporaryDir dir;
    const QString home = dir.filePath(u"home"_s);
    const QString bin = dir.filePath(u"bin"_s);
    QVERIFY(QDir().mkpath(home) && QDir().mkpath(bin));
    const QString called = dir.filePath(u"dbus-launch-called"_s);
    {
        QFile spy(bin + u"/dbus-launch"_s);
        QVERIFY(spy.open(QIODevice::WriteOnly));
        spy.write(QByteArray("#!/bin/sh\necho \"$@\" >> '") + QFile::encodeName(called) + "'\nexit 1\n");
        spy.close();
        QVERIFY(spy.setPermissions(spy.permissions() | QFileDevice::ExeOwner));
    }
    QProcess xvfb;
    xvfb.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1024x768x24"_s, u"-nolisten"_s, u"tcp"_s});
    QVERIFY(xvfb.waitForStarted());
    QByteArray display;
    QVERIFY(QTest::qWaitFor(
        [&] {
            display += xvfb.readAllStandardOutput();
            return display.contains('\n');
        },
        10000));
    const auto stopX = qScopeGuard([&xvfb] {
        xvfb.terminate();
        xvfb.waitForFinished(5000);
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    env.insert(u"HOME"_s, home);
    env.insert(u"XDG_RUNTIME_DIR"_s, dir.filePath(u"run"_s));
    QVERIFY(QDir().mkpath(dir.filePath(u"run"_s)));
    env.insert(u"DISPLAY"_s, u':' + QString::fromLatin1(display.trimmed()));
    env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    env.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
    env.insert(u"PATH"_s, bin + u':' + env.value(u"PATH"_s));
    env.insert(u"http_proxy"_s, u"http://127.0.0.1:9"_s);
    env.insert(u"QPA_STARTUP_TRACE"_s, u"1"_s);
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QPA_PROGRAM), {u"--show"_s});
    QVERIFY(program.waitForStarted());
    // Until the program has looked for the tray and painted its main window.
    QByteArray err;
    const bool started = QTest::qWaitFor(
        [&] {
            err += program.readAllStandardError();
            return err.contains("tray looked for") && err.contains("main window painted");
        },
        20000);
    program.terminate();
    if (!program.waitForFinished(5000)) {
        program.kill();
        program.waitForFinished(5000);
    }
    const QDir sessionBus(home + u"/.dbus/session-bus"_s);
    // A daemon started all the same is ended here, not left to the machine.
    for (const QFileInfo &file : sessionBus.entryInfoList(QDir::Files)) {
        QFile info(file.filePath());
        if (info.open(QIODevice::ReadOnly)) {
            const QByteArray text = info.readAll();
            const qsizetype at = text.indexOf("DBUS_SESSION_BUS_PID=");
            if (at >= 0)
                QProcess::execute(u"kill"_s, {QString::fromLatin1(text.mid(at + 21).split('\n').first())});
        }
    }
    QVERIFY2(started, err.constData());
    QVERIFY2(!QFile::exists(called), qPrintable(u"dbus-launch was run"_s));
    QVERIFY2(!sessionBus.exists() || sessionBus.isEmpty(), qPrintable(sessionBus.entryList(QDir::Files).join(u", "_s)));
#endif
}

QPA_TEST_MAIN(TestApp)
#include "tst_app.moc"
