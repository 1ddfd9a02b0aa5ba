// The release check: what each answer of the release file means, the silence of the start-up
// check, and an asked check that always answers once.
#include "Endpoints.h"
#include "FakeNetworkAccessManager.h"
#include "Network.h"
#include "ReleaseCheck.h"
#include "TestMain.h"

#include <QNetworkReply>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

// The fake network answers requests to this address with whatever body the test sets through
// setReply.
const QString kRelease = testMakerSite() + u"newrelease.html"_s;

// What the check said, one word per signal, in order.
class Recorder : public QObject
{
public:
    // Each of the check's five signals appends one word. A newer release also appends the offered
    // address, so tests can see which address was offered.
    explicit Recorder(ReleaseCheck *check)
    {
        connect(check, &ReleaseCheck::newerRelease, this,
                [this](const QUrl &url) { said << u"newer "_s + url.toString(); });
        connect(check, &ReleaseCheck::upToDate, this, [this] { said << u"latest"_s; });
        connect(check, &ReleaseCheck::unreachable, this, [this] { said << u"unreachable"_s; });
        connect(check, &ReleaseCheck::untrustedOffer, this, [this] { said << u"untrusted"_s; });
        connect(check, &ReleaseCheck::unconfigured, this, [this] { said << u"unconfigured"_s; });
    }
    // The words in the order the signals came. Tests compare this list and clear it between runs.
    QStringList said;
};

// Starts one check and waits until its answer was read.
void runCheck(ReleaseCheck &check, bool asked)
{
    // The lambda holds a reference to the local flag. It is therefore disconnected before the
    // function returns, and it is bound to the check as context so it also ends if the check goes
    // away.
    bool running = false;
    const QMetaObject::Connection watch = QObject::connect(Network::manager(), &QNetworkAccessManager::finished, &check,
                                                           [&running] { running = false; });
    // The flag holds check's return value, true only when a request was issued. When it is false,
    // the wait below passes at once.
    running = check.check(asked);
    // Spins the event loop for up to 5 s until the manager reports a finished reply.
    QTRY_VERIFY_WITH_TIMEOUT(!running, 5000);
    QObject::disconnect(watch);
    // The answer is read right after the manager's own signal.
    QCoreApplication::processEvents();
}

} // namespace

class TestReleaseCheck : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void isNewerVersion_data();
    void isNewerVersion();
    void answers_data();
    void answers();
    void unusableAnswerKeepsStartupSilence();
    void askedCheckRunsOnce();
    void askedCheckGivesUp();
    void unissuedCheck();
    void withoutMakerSiteAsksNothing();
    void askedAnswerBeforeStartupAnswer();

private:
    FakeNetworkAccessManager *m_net = nullptr;
};

void TestReleaseCheck::init()
{
    m_net = installFakeNetwork();
    // A new fake network for each test. The asked timeout goes back to 8 s because
    // askedCheckGivesUp lowers it to 20 ms.
    ReleaseCheck::setAskedTimeout(8000);
}

void TestReleaseCheck::isNewerVersion_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<bool>("newer");
    QTest::newRow("same") << u"2.0.0.2"_s << u"2.0.0.2"_s << false;
    // Parts are compared as numbers from left to right, so 10 beats 2. With an equal prefix the
    // longer version is newer, and a trailing dot counts as one more part. Text and parts too
    // large to parse read as zero, so "99999999999" gives 0 and is not newer than 2.
    QTest::newRow("last part numeric, not text") << u"2.0.0.2"_s << u"2.0.0.10"_s << true;
    QTest::newRow("shorter is older") << u"2.0.0.2"_s << u"2.0"_s << false;
    QTest::newRow("longer is newer") << u"2.0.0.2"_s << u"2.0.0.2.0"_s << true;
    QTest::newRow("older minor") << u"2.0.0.2"_s << u"1.9.9.9"_s << false;
    QTest::newRow("newer major beats smaller rest") << u"2.0.0.2"_s << u"3.0.0.0"_s << true;
    QTest::newRow("text reads as zero") << u"2.0.0.2"_s << u"x.y"_s << false;
    QTest::newRow("empty offer") << u"2.0.0.2"_s << QString() << false;
    QTest::newRow("empty parts kept") << u"2.0.0.2"_s << u"2.0.0.2."_s << true;
    QTest::newRow("overflowing part reads as zero") << u"2.0.0.2"_s << u"99999999999"_s << false;
}

void TestReleaseCheck::isNewerVersion()
{
    QFETCH(QString, current);
    QFETCH(QString, offered);
    QFETCH(bool, newer);
    QCOMPARE(ReleaseCheck::isNewerVersion(current, offered), newer);
}

void TestReleaseCheck::answers_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("atStart");
    QTest::addColumn<QStringList>("whenAsked");
    const QString url = testMakerSite() + u"download/setup.exe"_s;
    const QStringList newer{u"newer "_s + url};
    const QStringList untrusted{u"untrusted"_s};
    // A reply is a version, a space and a download address. At start-up only a trusted newer
    // release is reported; when asked, anything not newer gives "latest".
    QTest::newRow("same version") << ("2.0.0.2 " + url.toUtf8()) << QStringList() << QStringList{u"latest"_s};
    QTest::newRow("newer") << ("2.0.0.10 " + url.toUtf8()) << newer << newer;
    QTest::newRow("older") << ("2.0 " + url.toUtf8()) << QStringList() << QStringList{u"latest"_s};
    // A newer release anywhere but https on the maker's host is refused: silently at start.
    QTest::newRow("newer, a local file") << QByteArray("3.0 file:///usr/bin/xterm") << QStringList() << untrusted;
    QTest::newRow("newer, another host") << QByteArray("3.0 https://downloads.example.net/setup.exe") << QStringList()
                                         << untrusted;
    QTest::newRow("newer, plain http on the host")
        << QByteArray("3.0 http://www.quorvik.example/setup.exe") << QStringList() << untrusted;
    QTest::newRow("newer, user info naming the host")
        << QByteArray("3.0 https://www.quorvik.example@evil.example/setup.exe") << QStringList() << untrusted;
    // 4000 extra characters make the address too long to trust, even though its host and scheme
    // match.
    QTest::newRow("newer, an endless address")
        << ("3.0 " + url.toUtf8() + "?" + QByteArray(4000, 'a')) << QStringList() << untrusted;
    // A reply with fewer than two fields is unusable: silence at start-up, "unreachable" when
    // asked.
    QTest::newRow("one field") << QByteArray("2.0.0.3") << QStringList() << QStringList{u"unreachable"_s};
    QTest::newRow("empty") << QByteArray() << QStringList() << QStringList{u"unreachable"_s};
}

void TestReleaseCheck::answers()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, atStart);
    QFETCH(QStringList, whenAsked);
    m_net->setReply(kRelease, reply);
    ReleaseCheck check;
    Recorder recorder(&check);
    // The same check object runs the start-up check and then the asked one. This shows the first
    // run does not hold back the second run's answer.
    runCheck(check, false);
    QCOMPARE(recorder.said, atStart);
    recorder.said.clear();
    runCheck(check, true);
    QCOMPARE(recorder.said, whenAsked);
}

// Only an answer with two fields ends the silence of the start-up check.
void TestReleaseCheck::unusableAnswerKeepsStartupSilence()
{
    ReleaseCheck check;
    Recorder recorder(&check);
    m_net->setReply(kRelease, "garbage");
    // Two start-up runs, with the garbage reply and then the same version, say nothing. Only the
    // third start-up run with the same usable reply says "latest".
    runCheck(check, false);
    m_net->setReply(kRelease, "2.0.0.2 https://www.quorvik.example/setup.exe");
    runCheck(check, false);
    QVERIFY(recorder.said.isEmpty());
    runCheck(check, false);
    QCOMPARE(recorder.said, QStringList{u"latest"_s});
}

void TestReleaseCheck::askedCheckRunsOnce()
{
    m_net->setReply(kRelease, "2.0.0.2 https://www.quorvik.example/setup.exe");
    // While held, the fake network keeps replies pending until release() delivers them.
    m_net->setHold(true);
    ReleaseCheck check;
    // askedRunningChanged fires once when the asked check starts and once when it ends, which is
    // why the count is 2 at the end.
    QSignalSpy running(&check, &ReleaseCheck::askedRunningChanged);
    QVERIFY(check.check(true));
    QVERIFY(check.askedRunning());
    // A second asked check while one is pending is refused and issues no new request, so the
    // request count stays at 1.
    QVERIFY(!check.check(true));
    QCOMPARE(m_net->requestCount(kRelease), 1);
    // A silent check may run beside it.
    QVERIFY(check.check(false));
    m_net->setHold(false);
    // Delivering the held replies ends the asked check.
    m_net->release();
    QVERIFY(!check.askedRunning());
    QCOMPARE(running.size(), 2);
}

void TestReleaseCheck::askedCheckGivesUp()
{
    m_net->setReply(kRelease, "2.0.0.3 https://www.quorvik.example/setup.exe");
    m_net->setHold(true);
    // With a 20 ms limit and the reply held, the asked check gives up and reports "unreachable".
    // The limit lives in a static, which init restores to 8 s.
    ReleaseCheck::setAskedTimeout(20);
    ReleaseCheck check;
    Recorder recorder(&check);
    runCheck(check, true);
    QCOMPARE(recorder.said, QStringList{u"unreachable"_s});
    QVERIFY(!check.askedRunning());
    m_net->setHold(false);
}

// A request that cannot leave (no network): the start-up check stays silent, an asked one answers.
void TestReleaseCheck::unissuedCheck()
{
    // Without a network manager both checks still return true. The start-up check stays silent,
    // while the asked one reports "unreachable" later, hence QTRY.
    Network::setManager(nullptr);
    ReleaseCheck check;
    Recorder recorder(&check);
    QVERIFY(check.check(false));
    QCoreApplication::processEvents();
    QVERIFY(recorder.said.isEmpty());
    QVERIFY(check.check(true));
    QTRY_COMPARE(recorder.said, QStringList{u"unreachable"_s});
    QVERIFY(!check.askedRunning());
}

// A build without a maker's site asks nothing and says so when asked.
void TestReleaseCheck::withoutMakerSiteAsksNothing()
{
    // An empty maker's site makes both checks return false without any request. Only the asked one
    // says "unconfigured".
    Endpoints::setMakerSiteForTest(QString());
    ReleaseCheck check;
    Recorder recorder(&check);
    QVERIFY(!check.check(false));
    QVERIFY(!check.check(true));
    // The test site is restored before the remaining checks, so a failure below still leaves it
    // set for later tests.
    qpaUseTestMakerSite();
    QVERIFY(!check.askedRunning());
    QCOMPARE(recorder.said, QStringList{u"unconfigured"_s});
    QVERIFY(m_net->requests().isEmpty());
}

// The user's check answers before the start-up check: "up to date" is said once, not twice.
void TestReleaseCheck::askedAnswerBeforeStartupAnswer()
{
    m_net->setReply(kRelease, "2.0.0.2 https://www.quorvik.example/setup.exe");
    m_net->setHold(true);
    ReleaseCheck check;
    Recorder recorder(&check);
    QVERIFY(check.check(false));
    QVERIFY(check.check(true));
    m_net->setHold(false);
    // The held replies are delivered newest first, so the asked check's reply is read before the
    // start-up one, and "latest" is said only once.
    m_net->release(FakeNetworkAccessManager::NewestFirst);
    QCOMPARE(recorder.said, QStringList{u"latest"_s});
}

QPA_TEST_MAIN(TestReleaseCheck)
#include "tst_releasecheck.moc"
