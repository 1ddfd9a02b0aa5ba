// The IP-location lookup: reading Sina's script-wrapped replies and one answer per request.
#include "SinaLocation.h"

#include "Network.h"
#include "TestMain.h"
#include "WeatherSamples.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QtTest>

using namespace Qt::StringLiterals;

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the table of rows
// that its namesake reads with QFETCH.
class TestWeatherLocation : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void url();
    void requestEmitsOnce_data();
    void requestEmitsOnce();
    void twoRequestsTwoAnswers();
    void withoutNetworkStillAnswers();
};

// Rows with ok false expect all three fields to stay null, while passing rows show which fields
// may be missing without failing the whole reply.
void TestWeatherLocation::parse_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("city");
    QTest::addColumn<QString>("isp");

    QTest::newRow("sample with escapes") << weatherSample(u"sina.js"_s) << true << u"广东"_s << u"广州"_s << u"电信"_s;
    QTest::newRow("utf-8 text, semicolon after")
        << u"var remote_ip_info = {\"province\":\"广东\",\"city\":\"广州\",\"isp\":\"电信\"};"_s.toUtf8() << true
        << u"广东"_s << u"广州"_s << u"电信"_s;
    QTest::newRow("no city") << QByteArray("var x = {\"ret\":1,\"province\":\"\\u5317\\u4eac\"};") << true << u"北京"_s
                             << QString() << QString();
    // A bare braced object with no script wrapper still parses, and a number in the city field is
    // turned into its text, so 5 becomes "5".
    QTest::newRow("number as city") << QByteArray("{\"city\":5}") << true << QString() << u"5"_s << QString();
    QTest::newRow("empty reply") << QByteArray() << false << QString() << QString() << QString();
    QTest::newRow("no brace") << QByteArray("-3") << false << QString() << QString() << QString();
    QTest::newRow("html error page") << QByteArray("<html><body>502 Bad Gateway</body></html>") << false << QString()
                                     << QString() << QString();
    // The province "a" is complete before the cut, yet the row expects a null province, so a
    // failed parse must leave the position unwritten rather than half filled.
    QTest::newRow("truncated") << QByteArray("var x = {\"province\":\"a\",\"city\":\"b") << false << QString()
                               << QString() << QString();
    QTest::newRow("array in braces") << QByteArray("{[1,2]}") << false << QString() << QString() << QString();
    // 200000 open brackets after a key must make parse return false.
    QTest::newRow("deep nesting") << QByteArray("{\"a\":") + QByteArray(200000, '[') << false << QString() << QString()
                                  << QString();
}

void TestWeatherLocation::parse()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, ok);
    QFETCH(QString, province);
    QFETCH(QString, city);
    QFETCH(QString, isp);

    SinaLocation location;
    PositionInfo position;
    // Every field is compared even when parse fails, so position keeps its default empty strings
    // on failure.
    QCOMPARE(location.parse(reply, position), ok);
    QCOMPARE(position.province, province);
    QCOMPARE(position.city, city);
    QCOMPARE(position.isp, isp);
}

void TestWeatherLocation::url()
{
    SinaLocation location;
    // The address is the IP-location base followed by the fixed lookup path with format=js, and it
    // must also form a valid QUrl.
    QCOMPARE(location.url(), Endpoints::ipLocationService() + u"iplookup/iplookup.php?format=js"_s);
    QVERIFY(QUrl(location.url()).isValid());
}

void TestWeatherLocation::requestEmitsOnce_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("networkError");
    QTest::addColumn<QString>("city");
    QTest::newRow("sample") << weatherSample(u"sina.js"_s) << false << u"广州"_s;
    QTest::newRow("garbage") << QByteArray("\xff\xfe{{{") << false << QString();
    QTest::newRow("network error") << QByteArray() << true << QString();
}

void TestWeatherLocation::requestEmitsOnce()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, networkError);
    QFETCH(QString, city);

    FakeNetworkAccessManager *network = installFakeNetwork();
    // The fake manager answers this one address with either a host-not-found error or the row's
    // bytes.
    if (networkError)
        network->setError(locationAddress(), QNetworkReply::HostNotFoundError);
    else
        network->setReply(locationAddress(), reply);

    SinaLocation location;
    QSignalSpy spy(&location, &Location::locFinished);
    location.request();
    QCOMPARE(spy.count(), 0); // the answer comes from the event loop
    // Waits up to 2000 ms for the first locFinished.
    QVERIFY(spy.wait(2000));
    // Done with the reply (Network deletes it after its handler): nothing more can come of it.
    QTRY_VERIFY(network->findChildren<QNetworkReply *>().isEmpty());
    // Counted only after the reply object is gone, so a second emission from the same reply would
    // already have arrived.
    QCOMPARE(spy.count(), 1);
    // The garbage and network-error rows still emit exactly once, carrying an empty city.
    QCOMPARE(spy.at(0).at(0).value<PositionInfo>().city, city);
    QCOMPARE(network->requests().size(), 1);
    QCOMPARE(network->requests().at(0).toString(), locationAddress());
}

void TestWeatherLocation::twoRequestsTwoAnswers()
{
    FakeNetworkAccessManager *network = installFakeNetwork();
    network->setReply(locationAddress(), weatherSample(u"sina.js"_s));
    // Holding keeps both replies pending until release(), so two requests are in flight on one
    // SinaLocation at the same moment and each must produce its own answer.
    network->setHold(true);

    SinaLocation location;
    QSignalSpy spy(&location, &Location::locFinished);
    location.request();
    location.request();
    network->release();
    // QTRY_COMPARE keeps running the event loop until both answers have come or the timeout
    // passes.
    QTRY_COMPARE(spy.count(), 2);
    QCOMPARE(network->requests().size(), 2);
}

void TestWeatherLocation::withoutNetworkStillAnswers()
{
    // With no manager installed, request() must still answer; spy.wait only returns true for an
    // emission during the wait, so the answer has to be deferred to the event loop rather than
    // emitted inside request().
    Network::setManager(nullptr);
    SinaLocation location;
    QSignalSpy spy(&location, &Location::locFinished);
    location.request();
    QVERIFY(spy.wait(2000));
    QCOMPARE(spy.count(), 1);
    QVERIFY(spy.at(0).at(0).value<PositionInfo>().city.isEmpty());
}

QPA_TEST_MAIN(TestWeatherLocation)
#include "tst_weatherlocation.moc"
