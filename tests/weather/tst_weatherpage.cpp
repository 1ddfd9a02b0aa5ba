// The weather page: placeholders, filling from replies, pictures, index tiles, the idle mask and copying.
#include "WeatherWidget.h"

#include "DataFolders.h"
#include "Endpoints.h"
#include "GlobalSettings.h"
#include "LunarCalendar.h"
#include "MyMessageBox.h"
#include "Network.h"
#include "TestMain.h"
#include "TestTools.h"
#include "WeatherCache.h"
#include "WeatherIndexWidget.h"
#include "WeatherSamples.h"

#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QToolButton>
#include <QUrlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;
using QpaTest::child;

// Every test drives a real WeatherWidget, either through the fake network or by passing result
// objects straight to its finished slots, and reads its labels by object name.
class TestWeatherPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void formBeforeAnyData();
    void join_data();
    void join();
    void missingCityShowsPlaceholders();
    void samplesFillThePage();
    void dayCodes_data();
    void dayCodes();
    void fewerThanThreeDays();
    void indexTiles_data();
    void indexTiles();
    void indexIcons_data();
    void indexIcons();
    void brokenRepliesShowPlaceholders_data();
    void brokenRepliesShowPlaceholders();
    void refreshTwiceStartsOneRefresh();
    void buttonsReturnOnlyAfterAllThree_data();
    void buttonsReturnOnlyAfterAllThree();
    void withoutNetworkButtonsReturn();
    void dateLabels();
    void copyLeavesOutTheToolButtons();
    void savedWeatherAfterFailedRefresh();
    void badKeylessRepliesAreNotSaved_data();
    void badKeylessRepliesAreNotSaved();
    void brokenSavedWeatherIsIgnored();
    void savedForecastByItsDates_data();
    void savedForecastByItsDates();
    void plantedCacheIsRefused_data();
    void plantedCacheIsRefused();
    void offlineWithNothingSaved();
    void failedNewCityIsNamed();
    void airQuality_data();
    void airQuality();
    void airQualityOnlyBesideItsObservation();
    void longAirQualityLineKeepsTheForecastOnThePage();
    void weatherOfAnotherYearSaysItsYear();
    void unknownCityIsNamed();
    void failedNewCityClearsTheOldOne();

private:
    static QString text(QWidget *page, const QString &name) { return child<QLabel>(page, name)->text(); }
    // Loads the artwork under the resources folder and scales it to size with the aspect ratio
    // ignored and smooth filtering, so the image can be compared pixel for pixel with what a label
    // shows.
    static QImage picture(const QString &relative, const QSize &size);
    // Converts the named label's current pixmap to a QImage so it can be compared with picture().
    static QImage shown(QWidget *page, const QString &name);
    static void waitIdle(WeatherWidget &page);
    static QString resources() { return DataFolders::resourcesDirectory(); }
    static QString savedWeatherPath();
    static void serveKeyless(FakeNetworkAccessManager *network, const QByteArray &forecast);
};

QImage TestWeatherPage::picture(const QString &relative, const QSize &size)
{
    QPixmap pixmap(resources() + relative);
    return pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).toImage();
}

QImage TestWeatherPage::shown(QWidget *page, const QString &name)
{
    return child<QLabel>(page, name)->pixmap().toImage();
}

// finishedMask gains bit 1 for the live result, 2 for the forecast and 4 for the indices, so 1 | 2
// | 4 = 7 means all three answers are in; polls for up to 3000 ms.
void TestWeatherPage::waitIdle(WeatherWidget &page)
{
    QTRY_COMPARE_WITH_TIMEOUT(page.finishedMask(), 7, 3000);
}

void TestWeatherPage::initTestCase()
{
    // Message boxes must not block a test; the texts they would show are collected in
    // shownMessages, which the copy and city tests read.
    MyMessageBox::setAutoAnswer(true);
    // These tests play the signed service unless they say otherwise.
    useSignedService();
    // The page's pictures come from the built artwork; without it the picture checks would be void.
    for (const QString &name :
         {u"weather/day/undefined.png"_s, u"weather/day/07.png"_s, u"weather/day/01.png"_s, u"weather_bg.jpg"_s})
        QVERIFY2(QFile::exists(resources() + name), qPrintable(resources() + name));
}

// Runs before each test, so each test starts with no recorded messages, a new fake network and no
// saved weather left by an earlier test.
void TestWeatherPage::init()
{
    MyMessageBox::shownMessages().clear();
    installFakeNetwork();
    QFile::remove(savedWeatherPath());
}

QString TestWeatherPage::savedWeatherPath()
{
    return DataFolders::dataFilePath(u"weather.dat"_s);
}

// The sample forecast moved to start today at the place (UTC+8, as the sample says).
static QByteArray forecastFromToday()
{
    // The place's date is UTC plus 8 hours; the sample's three consecutive forecast dates are
    // replaced by today, tomorrow and the day after, so the page treats the sample as current
    // rather than as an old forecast.
    const QDate today = QDateTime::currentDateTimeUtc().addSecs(8 * 3600).date();
    QByteArray body = weatherSample(u"openmeteo_forecast.json"_s);
    for (int i = 0; i < 3; ++i)
        body.replace(QDate(2014, 12, 8 + i).toString(Qt::ISODate).toLatin1(),
                     today.addDays(i).toString(Qt::ISODate).toLatin1());
    return body;
}

void TestWeatherPage::serveKeyless(FakeNetworkAccessManager *network, const QByteArray &forecast)
{
    network->setReply(Endpoints::ipApiLocation(), weatherSample(u"ipapi.json"_s));
    network->setReply(Endpoints::openMeteoForecast() + u"*"_s, forecast);
}

void TestWeatherPage::formBeforeAnyData()
{
    WeatherWidget page;
    // -1 means no refresh has been started, unlike 0, which is a refresh in progress with nothing
    // answered.
    QCOMPARE(page.finishedMask(), -1);
    QCOMPARE(page.height(), 470);
    QCOMPARE(child<QWidget>(&page, u"forecastWidget_"_s)->size(), QSize(482, 242));
    QCOMPARE(child<QWidget>(&page, u"indexWidget_"_s)->height(), 82);
    QCOMPARE(text(&page, u"forecast_"_s), u"72小时预报"_s);
    QCOMPARE(text(&page, u"today_"_s), u"今天"_s);
    QCOMPARE(text(&page, u"tomorrow_"_s), u"明天"_s);
    QCOMPARE(text(&page, u"label_2"_s), u"后天"_s);
    QVERIFY(page.findChild<QWidget *>(u"day3"_s));
    auto *refresh = child<QToolButton>(&page, u"refresh_"_s);
    auto *copy = child<QToolButton>(&page, u"copy_"_s);
    QCOMPARE(refresh->toolTip(), u"更新天气"_s);
    QCOMPARE(copy->toolTip(), u"拷贝天气信息到剪切板"_s);
    QCOMPARE(refresh->iconSize(), QSize(24, 24));
    QVERIFY(!refresh->icon().isNull());
    QVERIFY(refresh->isEnabled());
    // Before any data only the first index tile is visible, and it shows N/A in its name, level
    // and text.
    QVERIFY(!child<WeatherIndexWidget>(&page, u"index1_"_s)->isHidden());
    for (const QString &name : {u"index2_"_s, u"index3_"_s, u"index4_"_s})
        QVERIFY(child<WeatherIndexWidget>(&page, name)->isHidden());
    auto *tile = child<WeatherIndexWidget>(&page, u"index1_"_s);
    QCOMPARE(tile->size(), QSize(211, 82));
    for (const QString &name : {u"name_"_s, u"level_"_s, u"text_"_s})
        QCOMPARE(text(tile, name), u"N/A"_s);
    QCOMPARE(child<QLabel>(&page, u"image1_"_s)->size(), QSize(70, 70));
}

void TestWeatherPage::join_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("joined");
    // Both empty gives 未知, one empty gives the other, equal texts collapse to one, and different
    // texts are joined with the separator.
    QTest::newRow("both empty") << QString() << QString() << u"未知"_s;
    QTest::newRow("first empty") << QString() << u"小雨"_s << u"小雨"_s;
    QTest::newRow("second empty") << u"33"_s << QString() << u"33"_s;
    QTest::newRow("equal") << u"多云"_s << u"多云"_s << u"多云"_s;
    QTest::newRow("different") << u"晴"_s << u"多云"_s << u"晴转多云"_s;
}

void TestWeatherPage::join()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, joined);
    QCOMPARE(WeatherWidget::join(first, second, u"转"_s), joined);
}

void TestWeatherPage::missingCityShowsPlaceholders()
{
    auto *network = static_cast<FakeNetworkAccessManager *>(Network::manager());
    // The location reply names a city with no area id, so the refresh ends after the location
    // step.
    network->setReply(locationAddress(), "var remote_ip_info = {\"city\":\"\\u706b\\u661f\"};");
    WeatherWidget page;
    page.onRequestWeather();
    // The tools are disabled as soon as a refresh starts, before any reply has been answered.
    QVERIFY(!child<QWidget>(&page, u"toolWidget_"_s)->isEnabled());
    waitIdle(page);

    // Only the location request was made, because there is no area id to put in a weather request.
    QCOMPARE(network->requests().size(), 1); // no weather request for a city without area id
    for (const QString &name : {u"city_"_s, u"temp_"_s, u"wind_"_s, u"humidity_"_s, u"releaseTime_"_s,
                                u"forecastReleaseTime_"_s, u"temp1_"_s, u"weather1_"_s, u"wind1_"_s, u"temp2_"_s,
                                u"weather2_"_s, u"wind2_"_s, u"temp3_"_s, u"weather3_"_s, u"wind3_"_s})
        QCOMPARE(text(&page, name), u"N/A"_s);
    const QImage undefined = picture(u"weather/day/undefined.png"_s, QSize(70, 70));
    QVERIFY(!undefined.isNull());
    for (const QString &name : {u"image1_"_s, u"image2_"_s, u"image3_"_s})
        QCOMPARE(shown(&page, name), undefined);
    auto *tile = child<WeatherIndexWidget>(&page, u"index1_"_s);
    QCOMPARE(text(tile, u"name_"_s), u"N/A"_s);
    QCOMPARE(text(tile, u"text_"_s), u"N/A"_s);
    // In this case the level is left empty rather than set to N/A, and the tile has no icon.
    QCOMPARE(text(tile, u"level_"_s), QString());
    QVERIFY(child<QLabel>(tile, u"image_"_s)->pixmap().isNull());
    QVERIFY(child<QWidget>(&page, u"toolWidget_"_s)->isEnabled());
    QVERIFY(child<QToolButton>(&page, u"refresh_"_s)->isEnabled());
    // A city with no area id raises no message box.
    QVERIFY(MyMessageBox::shownMessages().isEmpty());
}

void TestWeatherPage::samplesFillThePage()
{
    // Serves the location and the three weather replies for the sample city.
    serveGuangzhou(static_cast<FakeNetworkAccessManager *>(Network::manager()));
    WeatherWidget page;
    page.onRequestWeather();
    waitIdle(page);

    QCOMPARE(text(&page, u"city_"_s), u"广州"_s);
    QCOMPARE(text(&page, u"releaseTime_"_s), u"(21:15实况)"_s);
    QCOMPARE(text(&page, u"temp_"_s), u"28℃"_s);
    QCOMPARE(text(&page, u"wind_"_s), u"北风(3级)"_s);
    QCOMPARE(text(&page, u"humidity_"_s), u"相对湿度:65%"_s);
    QCOMPARE(text(&page, u"forecastReleaseTime_"_s), u"20:00发布"_s);
    // Tonight's reply has no daytime temperature for today; tomorrow's stands in.
    QCOMPARE(text(&page, u"temp1_"_s), u"33-26℃"_s);
    QCOMPARE(text(&page, u"weather1_"_s), u"小雨"_s);
    QCOMPARE(text(&page, u"wind1_"_s), u"微风"_s);
    QCOMPARE(text(&page, u"temp2_"_s), u"33-26℃"_s);
    QCOMPARE(text(&page, u"weather2_"_s), u"雷阵雨转多云"_s);
    QCOMPARE(text(&page, u"wind2_"_s), u"3-4级转微风"_s);
    QCOMPARE(text(&page, u"temp3_"_s), u"35-27℃"_s);
    QCOMPARE(text(&page, u"weather3_"_s), u"晴"_s);
    QCOMPARE(text(&page, u"wind3_"_s), u"微风"_s);
    // The day pictures follow each day's phenomenon code and are scaled to 70x70, the size of the
    // image labels.
    QCOMPARE(shown(&page, u"image1_"_s), picture(u"weather/day/07.png"_s, QSize(70, 70)));
    QCOMPARE(shown(&page, u"image2_"_s), picture(u"weather/day/04.png"_s, QSize(70, 70)));
    QCOMPARE(shown(&page, u"image3_"_s), picture(u"weather/day/00.png"_s, QSize(70, 70)));
    // Texts of the replies are never rendered as markup (a <font size=7> stays text).
    for (const QString &name : {u"city_"_s, u"temp_"_s, u"wind_"_s, u"humidity_"_s, u"releaseTime_"_s,
                                u"forecastReleaseTime_"_s, u"temp1_"_s, u"weather1_"_s, u"wind1_"_s})
        QCOMPARE(child<QLabel>(&page, name)->textFormat(), Qt::PlainText);
    for (const QString &name : {u"name_"_s, u"level_"_s, u"text_"_s})
        QCOMPARE(child<QLabel>(child<WeatherIndexWidget>(&page, u"index1_"_s), name)->textFormat(), Qt::PlainText);

    // The index tiles take the items in reply order: the first item fills index1_ and the fourth
    // fills index4_.
    auto *first = child<WeatherIndexWidget>(&page, u"index1_"_s);
    QCOMPARE(text(first, u"name_"_s), u"穿衣指数"_s);
    QCOMPARE(text(first, u"level_"_s), u"炎热"_s);
    QVERIFY(text(first, u"text_"_s).startsWith(u"天气炎热"_s));
    QCOMPARE(text(child<WeatherIndexWidget>(&page, u"index4_"_s), u"name_"_s), u"感冒指数"_s);
    QVERIFY(child<QWidget>(&page, u"toolWidget_"_s)->isEnabled());
}

void TestWeatherPage::dayCodes_data()
{
    // The weather text joins the day and night codes with 转, and the picture follows the day code,
    // falling back to the night code when the day is empty.
    QTest::addColumn<QString>("dayCode");
    QTest::addColumn<QString>("nightCode");
    QTest::addColumn<QString>("weather");
    QTest::addColumn<QString>("picture");
    QTest::newRow("01 and 01") << u"01"_s << u"01"_s << u"多云"_s << u"weather/day/01.png"_s;
    QTest::newRow("empty day, night 07") << QString() << u"07"_s << u"小雨"_s << u"weather/day/07.png"_s;
    QTest::newRow("clear then cloudy") << u"00"_s << u"01"_s << u"晴转多云"_s << u"weather/day/00.png"_s;
    QTest::newRow("both empty") << QString() << QString() << u"未知"_s << u"weather/day/undefined.png"_s;
    // A code missing from the table, such as 32, or text shaped like a relative path gives 未知 and
    // the undefined picture, so the code is never used to reach another file.
    QTest::newRow("unlisted 32") << u"32"_s << QString() << u"未知"_s << u"weather/day/undefined.png"_s;
    QTest::newRow("path in the code") << u"../../weather_bg"_s << QString() << u"未知"_s
                                      << u"weather/day/undefined.png"_s;
}

void TestWeatherPage::dayCodes()
{
    QFETCH(QString, dayCode);
    QFETCH(QString, nightCode);
    QFETCH(QString, weather);
    QFETCH(QString, picture);
    // The result goes straight to onRequestWeatherFinished, with no network involved.
    WeatherWidget page;
    WeatherForecastRequestResult result;
    result.ok = true;
    result.releaseTime = u"08:00"_s;
    WeatherForecastDay day;
    day.dayPhenomenon = dayCode;
    day.nightPhenomenon = nightCode;
    // All three days are the same, so checking the third slot also shows that the last slot is
    // filled.
    result.days = {day, day, day};
    page.onRequestWeatherFinished(result);
    QCOMPARE(text(&page, u"weather3_"_s), weather);
    // Empty temperatures and winds show 未知℃ and 未知, which differ from the N/A of a slot with no
    // day at all.
    QCOMPARE(text(&page, u"temp3_"_s), u"未知℃"_s);
    QCOMPARE(text(&page, u"wind3_"_s), u"未知"_s);
    QCOMPARE(shown(&page, u"image3_"_s), this->picture(picture, QSize(70, 70)));
    QCOMPARE(text(&page, u"forecastReleaseTime_"_s), u"08:00发布"_s);
}

void TestWeatherPage::fewerThanThreeDays()
{
    WeatherWidget page;
    WeatherForecastRequestResult result;
    result.ok = true;
    WeatherForecastDay day;
    day.dayTemperature = u"30"_s;
    day.nightTemperature = u"20"_s;
    // One day fills only the first slot; the second and third slots get N/A text and the undefined
    // picture.
    result.days = {day};
    page.onRequestWeatherFinished(result);
    QCOMPARE(text(&page, u"temp1_"_s), u"30-20℃"_s);
    QCOMPARE(text(&page, u"temp2_"_s), u"N/A"_s);
    QCOMPARE(text(&page, u"weather3_"_s), u"N/A"_s);
    QCOMPARE(shown(&page, u"image2_"_s), picture(u"weather/day/undefined.png"_s, QSize(70, 70)));

    // An empty list on a later result resets the first slot to N/A as well, so an earlier day's
    // values do not linger.
    result.days.clear();
    page.onRequestWeatherFinished(result);
    QCOMPARE(text(&page, u"temp1_"_s), u"N/A"_s);
}

void TestWeatherPage::indexTiles_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("items");
    QTest::addColumn<QList<bool>>("visible");
    QTest::addColumn<QString>("firstName");
    // There are four tiles: six items fill all four with the first four items, and fewer items
    // hide the unused tiles.
    QTest::newRow("six fill four") << true << 6 << QList<bool>{true, true, true, true} << u"item 0"_s;
    QTest::newRow("four") << true << 4 << QList<bool>{true, true, true, true} << u"item 0"_s;
    QTest::newRow("two") << true << 2 << QList<bool>{true, true, false, false} << u"item 0"_s;
    QTest::newRow("one") << true << 1 << QList<bool>{true, false, false, false} << u"item 0"_s;
    // An empty or failed list puts N/A on the first tile and hides the others: what they showed
    // belonged to the last refresh, perhaps another city's.
    QTest::newRow("empty list") << true << 0 << QList<bool>{true, false, false, false} << u"N/A"_s;
    QTest::newRow("failed") << false << 6 << QList<bool>{true, false, false, false} << u"N/A"_s;
}

void TestWeatherPage::indexTiles()
{
    QFETCH(bool, ok);
    QFETCH(int, items);
    QFETCH(QList<bool>, visible);
    QFETCH(QString, firstName);

    WeatherWidget page;
    // A first result of three items shows three tiles, so the row checks that the second result
    // hides tiles that were visible.
    WeatherIndexRequestResult before;
    before.ok = true;
    before.items.resize(3);
    page.onRequestWeatherFinished(before);

    WeatherIndexRequestResult result;
    result.ok = ok;
    for (int i = 0; i < items; ++i)
        result.items.append({u"c"_s, u"item %1"_s.arg(i), u"level %1"_s.arg(i), u"text"_s});
    page.onRequestWeatherFinished(result);

    const QStringList tiles{u"index1_"_s, u"index2_"_s, u"index3_"_s, u"index4_"_s};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(!child<WeatherIndexWidget>(&page, tiles[i])->isHidden(), visible[i]);
    QCOMPARE(text(child<WeatherIndexWidget>(&page, tiles[0]), u"name_"_s), firstName);
    // The second tile's level is checked only when a second item exists.
    if (ok && items >= 2)
        QCOMPARE(text(child<WeatherIndexWidget>(&page, tiles[1]), u"level_"_s), u"level 1"_s);
}

void TestWeatherPage::indexIcons_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("icon");
    // Only these three codes have an icon in the resources; any other code, or an empty one,
    // leaves the tile with no picture.
    QTest::newRow("ct") << u"ct"_s << u":/icon/chuanyi"_s;
    QTest::newRow("zs") << u"zs"_s << u":/icon/zhongshu"_s;
    QTest::newRow("ys") << u"ys"_s << u":/icon/yusan"_s;
    QTest::newRow("other") << u"gm"_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestWeatherPage::indexIcons()
{
    QFETCH(QString, code);
    QFETCH(QString, icon);
    WeatherIndexWidget tile;
    tile.setIndex({u"ys"_s, u"x"_s, u"y"_s, u"z"_s}); // an earlier icon must not linger
    tile.setIndex({code, u"名"_s, u"级"_s, u"说明"_s});
    const QPixmap pixmap = child<QLabel>(&tile, u"image_"_s)->pixmap();
    if (icon.isEmpty()) {
        QVERIFY(pixmap.isNull());
    } else {
        QVERIFY2(QFile::exists(icon), qPrintable(icon));
        // The icon is shown at 24x22, scaled with the aspect ratio ignored, whatever its file
        // size.
        QCOMPARE(pixmap.size(), QSize(24, 22));
        QCOMPARE(pixmap.toImage(),
                 QPixmap(icon).scaled(24, 22, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).toImage());
    }
    QCOMPARE(text(&tile, u"name_"_s), u"名"_s);
    QCOMPARE(text(&tile, u"level_"_s), u"级"_s);
    QCOMPARE(text(&tile, u"text_"_s), u"说明"_s);
}

void TestWeatherPage::brokenRepliesShowPlaceholders_data()
{
    QTest::addColumn<QByteArray>("location");
    QTest::addColumn<QByteArray>("forecast");
    QTest::addColumn<QByteArray>("observe");
    QTest::addColumn<QByteArray>("index");
    const QByteArray sina = weatherSample(u"sina.js"_s);
    // An empty or unparsable location stops the refresh before any weather request is made.
    QTest::newRow("empty location") << QByteArray() << QByteArray() << QByteArray() << QByteArray();
    // 400000 open brackets after the opening brace test how deep nesting in the location reply is
    // handled.
    QTest::newRow("location nesting bomb")
        << QByteArray("x={") + QByteArray(400000, '[') << QByteArray() << QByteArray() << QByteArray();
    QTest::newRow("empty weather replies") << sina << QByteArray() << QByteArray() << QByteArray();
    // The keys are in the places a parser would look, but their values have the wrong JSON types.
    QTest::newRow("wrong types") << sina << QByteArray(R"({"f":{"f0":"201407082000","f1":"x"}})")
                                 << QByteArray(R"({"l":"28"})") << QByteArray(R"({"i":{"i1":"ct"}})");
    QTest::newRow("truncated") << sina << weatherSample(u"forecast3d.json"_s).left(200)
                               << weatherSample(u"observe.json"_s).left(20) << weatherSample(u"index.json"_s).left(100);
    // Replies of one to two million bytes of garbage or open brackets.
    QTest::newRow("huge garbage") << sina << QByteArray(2000000, 'x') << QByteArray(1000000, '{')
                                  << QByteArray(1000000, '[');
}

void TestWeatherPage::brokenRepliesShowPlaceholders()
{
    QFETCH(QByteArray, location);
    QFETCH(QByteArray, forecast);
    QFETCH(QByteArray, observe);
    QFETCH(QByteArray, index);
    auto *network = static_cast<FakeNetworkAccessManager *>(Network::manager());
    network->setReply(locationAddress(), location);
    // The three weather replies sit under area id 101280101, so rows with the sample location
    // reach them.
    network->setReply(weatherAddress(u"101280101"_s, u"forecast3d"_s), forecast);
    network->setReply(weatherAddress(u"101280101"_s, u"observe"_s), observe);
    network->setReply(weatherAddress(u"101280101"_s, u"index"_s), index);

    WeatherWidget page;
    page.onRequestWeather();
    waitIdle(page);
    for (const QString &name :
         {u"temp_"_s, u"wind_"_s, u"humidity_"_s, u"forecastReleaseTime_"_s, u"temp1_"_s, u"weather2_"_s, u"wind3_"_s})
        QCOMPARE(text(&page, name), u"N/A"_s);
    QCOMPARE(text(child<WeatherIndexWidget>(&page, u"index1_"_s), u"name_"_s), u"N/A"_s);
    QCOMPARE(shown(&page, u"image1_"_s), picture(u"weather/day/undefined.png"_s, QSize(70, 70)));
    // Whatever failed, the refresh ends and both tool buttons are usable again.
    QVERIFY(child<QToolButton>(&page, u"refresh_"_s)->isEnabled());
    QVERIFY(child<QToolButton>(&page, u"copy_"_s)->isEnabled());
}

void TestWeatherPage::refreshTwiceStartsOneRefresh()
{
    auto *network = static_cast<FakeNetworkAccessManager *>(Network::manager());
    serveGuangzhou(network);
    // Held replies keep the refresh in progress, so the second click and the direct call both
    // arrive while it runs.
    network->setHold(true);
    WeatherWidget page;
    // The page is shown and exposed so that mouseClick delivers real events to the button.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *refresh = child<QToolButton>(&page, u"refresh_"_s);
    QTest::mouseClick(refresh, Qt::LeftButton);
    QTest::mouseClick(refresh, Qt::LeftButton); // disabled now: the click goes nowhere
    page.onRequestWeather(); // and a direct call is ignored while refreshing
    // The mask is 0 because a refresh is running and none of its three parts has answered.
    QCOMPARE(page.finishedMask(), 0);
    QCOMPARE(network->requestCount(locationAddress()), 1);

    network->setHold(false);
    network->release();
    waitIdle(page);
    QCOMPARE(network->requestCount(locationAddress()), 1);
    // One location request plus the three weather requests make four; the ignored click and call
    // added none.
    QCOMPARE(network->requests().size(), 4);
    QVERIFY(refresh->isEnabled());

    // Idle again: the next click refreshes.
    QTest::mouseClick(refresh, Qt::LeftButton);
    // The location request is counted straight after the click, with no waiting, so a click starts
    // the refresh at once.
    QCOMPARE(network->requestCount(locationAddress()), 2);
    waitIdle(page);
}

void TestWeatherPage::buttonsReturnOnlyAfterAllThree_data()
{
    QTest::addColumn<QList<int>>("order");
    // The values are the mask bits: 1 live, 2 forecast, 4 indices, and each row answers them in a
    // different order.
    QTest::newRow("live forecast index") << QList<int>{1, 2, 4};
    QTest::newRow("index live forecast") << QList<int>{4, 1, 2};
    QTest::newRow("forecast index live") << QList<int>{2, 4, 1};
}

void TestWeatherPage::buttonsReturnOnlyAfterAllThree()
{
    QFETCH(QList<int>, order);
    auto *network = static_cast<FakeNetworkAccessManager *>(Network::manager());
    // Holding the network keeps real replies out, so only the results passed in below move the
    // mask.
    network->setHold(true);
    WeatherWidget page;
    auto *tools = child<QWidget>(&page, u"toolWidget_"_s);
    page.onRequestWeather();
    int mask = 0;
    for (int step = 0; step < 3; ++step) {
        // The tools stay disabled after the first and second answers, whichever parts they are.
        QVERIFY(!tools->isEnabled());
        switch (order[step]) {
        case 1:
            page.onRequestWeatherFinished(LiveWeatherRequestResult());
            break;
        case 2:
            page.onRequestWeatherFinished(WeatherForecastRequestResult());
            break;
        default:
            page.onRequestWeatherFinished(WeatherIndexRequestResult());
            break;
        }
        // The expected mask gathers each part's bit, for example 4, then 4 | 1 = 5, then 5 | 2 =
        // 7.
        mask |= order[step];
        QCOMPARE(page.finishedMask(), mask);
    }
    QVERIFY(tools->isEnabled());
}

void TestWeatherPage::withoutNetworkButtonsReturn()
{
    // With no manager every request fails, yet all three parts must still report so that the tools
    // return.
    Network::setManager(nullptr);
    WeatherWidget page;
    page.onRequestWeather();
    waitIdle(page);
    QVERIFY(child<QWidget>(&page, u"toolWidget_"_s)->isEnabled());
    QCOMPARE(text(&page, u"city_"_s), u"N/A"_s);
}

void TestWeatherPage::dateLabels()
{
    static_cast<FakeNetworkAccessManager *>(Network::manager())->setHold(true);
    WeatherWidget page;
    // The date label stays empty until a refresh starts, and it is filled at the start even while
    // replies are held.
    QVERIFY(text(&page, u"date_"_s).isEmpty());
    page.onRequestWeather();
    const QDate today = QDate::currentDate();
    const QStringList weekdays{u"星期一"_s, u"星期二"_s, u"星期三"_s, u"星期四"_s,
                               u"星期五"_s, u"星期六"_s, u"星期日"_s};
    QCOMPARE(text(&page, u"date_"_s),
             u"%1月%2日 %3"_s.arg(today.month()).arg(today.day()).arg(weekdays.at(today.dayOfWeek() - 1)));
    std::uint16_t y = 0, m = 0, d = 0;
    toLunarDate(today.year(), today.month(), today.day(), y, m, d);
    // A plausibility check on the lunar conversion: month 1 to 12, day 1 to 30.
    QVERIFY(m >= 1 && m <= 12 && d >= 1 && d <= 30);
    QCOMPARE(text(&page, u"lunarDate_"_s), u"农历"_s + lunarMonthName(m) + lunarDayName(d));
    // 农历 with the month and day names must come to at least six characters.
    QVERIFY(text(&page, u"lunarDate_"_s).size() >= 6);
}

void TestWeatherPage::copyLeavesOutTheToolButtons()
{
    WeatherWidget page;
    WeatherIndexRequestResult indices;
    indices.ok = true;
    indices.items.append({u"ct"_s, u"穿衣"_s, u"较冷"_s, u"建议着厚外套"_s});
    // An index result gives the page something to copy.
    page.onRequestWeatherFinished(indices);
    page.resize(900, 470);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *tools = child<QWidget>(&page, u"toolWidget_"_s);
    const QRect toolRect = tools->geometry();
    // The tool strip's area as it looks on screen, taken before copying.
    const QImage withTools = page.grab().toImage().copy(toolRect);

    child<QToolButton>(&page, u"copy_"_s)->click();
    const QImage copied = QGuiApplication::clipboard()->image();
    // The copied image is in device pixels, the widget size times the device pixel ratio.
    QCOMPARE(copied.size(), page.size() * page.devicePixelRatio());
    // The same area differs in the copy, so the tools were left out of it, and the next check
    // shows they are visible again afterwards.
    QVERIFY(copied.copy(toolRect) != withTools);
    QVERIFY(tools->isVisible());
    // Exactly one message is recorded, the one reporting the copy.
    QCOMPARE(MyMessageBox::shownMessages(), QStringList{u"Quorvik软件|天气图片已拷贝到剪切板!"_s});
}

// A keyless refresh is kept; a later failed one shows it, marked with its time, instead of "N/A".
void TestWeatherPage::savedWeatherAfterFailedRefresh()
{
    // Empty credentials select the keyless service that serveKeyless answers.
    WeatherRequest::overrideCredentials(QString(), QString());
    FakeNetworkAccessManager *network = installFakeNetwork();
    serveKeyless(network, forecastFromToday());
    {
        // The first page is destroyed before the file is read, as it would be before a new start.
        WeatherWidget page;
        page.onRequestWeather();
        waitIdle(page);
        QCOMPARE(text(&page, u"temp_"_s), u"25℃"_s);
        QCOMPARE(text(&page, u"releaseTime_"_s), u"(11:15实况)"_s);
        QCOMPARE(text(child<QWidget>(&page, u"index3_"_s), u"level_"_s), u"不带伞"_s);
    }
    QFile file(savedWeatherPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    file.close();

    // The next start has no network.
    installFakeNetwork();
    WeatherWidget page;
    page.onRequestWeather();
    waitIdle(page);
    QCOMPARE(text(&page, u"city_"_s), u"广州"_s);
    QCOMPARE(text(&page, u"temp_"_s), u"25℃"_s);
    QCOMPARE(text(&page, u"wind_"_s), u"南风(3级)"_s);
    // The observation time ends with a saved marker instead of the live time shown before.
    QVERIFY2(text(&page, u"releaseTime_"_s).endsWith(u"保存)"_s), qPrintable(text(&page, u"releaseTime_"_s)));
    QVERIFY(text(&page, u"forecastReleaseTime_"_s).endsWith(u"保存"_s));
    QCOMPARE(text(&page, u"temp1_"_s), u"28-21℃"_s);
    QCOMPARE(text(&page, u"weather2_"_s), u"小雨"_s);
    QCOMPARE(text(child<QWidget>(&page, u"index1_"_s), u"name_"_s), u"穿衣指数"_s);
    QVERIFY(!child<QWidget>(&page, u"index3_"_s)->isHidden());
    QVERIFY(child<QWidget>(&page, u"toolWidget_"_s)->isEnabled());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The failed refresh leaves the saved file byte for byte as it was.
    QCOMPARE(file.readAll(), saved);
    // Goes back to the signed service that the other tests expect.
    useSignedService();
}

void TestWeatherPage::badKeylessRepliesAreNotSaved_data()
{
    QTest::addColumn<QByteArray>("forecast");
    const QByteArray good = weatherSample(u"openmeteo_forecast.json"_s);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << good.left(good.size() - 10);
    // Turns one number into an array, so the value has the wrong type.
    QTest::newRow("wrong type") << QByteArray(good).replace("\"temperature_2m\":24.6", "\"temperature_2m\":[]");
    // Puts a value outside its allowed range into the sample.
    QTest::newRow("out of range") << QByteArray(good).replace("[10,65,85]", "[10,65,-5]");
    QTest::newRow("huge") << QByteArray(1024 * 1024, '[');
}

void TestWeatherPage::badKeylessRepliesAreNotSaved()
{
    QFETCH(QByteArray, forecast);
    WeatherRequest::overrideCredentials(QString(), QString());
    serveKeyless(installFakeNetwork(), forecast);
    WeatherWidget page;
    page.onRequestWeather();
    waitIdle(page);
    QCOMPARE(text(&page, u"temp_"_s), u"N/A"_s);
    QCOMPARE(text(&page, u"temp1_"_s), u"N/A"_s);
    QVERIFY(child<QWidget>(&page, u"toolWidget_"_s)->isEnabled());
    // No weather file is written for any rejected reply, so a bad reply cannot replace good saved
    // weather.
    QVERIFY(!QFile::exists(savedWeatherPath()));
    useSignedService();
}

void TestWeatherPage::brokenSavedWeatherIsIgnored()
{
    QFile file(savedWeatherPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Truncated XML whose temperature must not reach the page.
    file.write("<weather saved=\"2014-12-08T11:15:00\"><live temperature=\"99\"");
    file.close();
    WeatherWidget page;
    page.onRequestWeather();
    waitIdle(page);
    QCOMPARE(text(&page, u"temp_"_s), u"N/A"_s);

    // A good refresh replaces the broken file.
    WeatherRequest::overrideCredentials(QString(), QString());
    serveKeyless(installFakeNetwork(), weatherSample(u"openmeteo_forecast.json"_s));
    WeatherWidget second;
    second.onRequestWeather();
    waitIdle(second);
    // A good keyless refresh writes a file that loads as valid over the broken one.
    QVERIFY(WeatherCache::load(savedWeatherPath()).valid);
    useSignedService();
}

namespace {

// A saved refresh whose forecast starts daysAgo days before today at the place (UTC+8).
SavedWeather savedWeather(int daysAgo)
{
    SavedWeather weather;
    weather.savedAt = QDateTime::currentDateTime().addDays(-daysAgo);
    weather.live.ok = true;
    weather.live.position.city = u"广州"_s;
    weather.live.temperature = u"5"_s;
    weather.live.humidity = u"50"_s;
    weather.live.windForce = u"3"_s;
    weather.live.windDirection = u"南风"_s;
    weather.live.time = u"08:00"_s;
    weather.forecast.ok = true;
    weather.forecast.releaseTime = u"08:00"_s;
    weather.forecast.utcOffsetSeconds = 8 * 3600;
    weather.forecast.firstDay = QDateTime::currentDateTimeUtc().addSecs(8 * 3600).date().addDays(-daysAgo);
    // The highs 1, 2 and 3 tell the saved days apart in the temperature labels.
    for (const char16_t *high : {u"1", u"2", u"3"}) {
        WeatherForecastDay day;
        day.dayTemperature = QString::fromUtf16(high);
        day.nightTemperature = u"0"_s;
        day.dayPhenomenon = u"01"_s;
        weather.forecast.days.append(day);
    }
    weather.index.ok = true;
    weather.index.items = {{u"ct"_s, u"穿衣指数"_s, u"冷"_s, u"天气冷。"_s}};
    return weather;
}

} // namespace

void TestWeatherPage::savedForecastByItsDates_data()
{
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<QStringList>("temperatures");
    QTest::newRow("saved today") << 0 << QStringList{u"1-0℃"_s, u"2-0℃"_s, u"3-0℃"_s};
    // Past midnight yesterday's first day is gone: its second day is today's.
    QTest::newRow("saved yesterday") << 1 << QStringList{u"2-0℃"_s, u"3-0℃"_s, u"N/A"_s};
    // Three or more days back leaves no saved day for today or later, so all three slots show N/A;
    // 400 days back is the same.
    QTest::newRow("saved three days ago") << 3 << QStringList{u"N/A"_s, u"N/A"_s, u"N/A"_s};
    QTest::newRow("saved over a year ago") << 400 << QStringList{u"N/A"_s, u"N/A"_s, u"N/A"_s};
}

void TestWeatherPage::savedForecastByItsDates()
{
    QFETCH(int, daysAgo);
    QFETCH(QStringList, temperatures);
    QVERIFY(WeatherCache::save(savedWeatherPath(), savedWeather(daysAgo)));
    WeatherWidget page;
    page.onRequestWeather(); // no network: the saved refresh is shown
    waitIdle(page);
    const QDate today = QDateTime::currentDateTimeUtc().addSecs(8 * 3600).date();
    const QStringList names{u"temp1_"_s, u"temp2_"_s, u"temp3_"_s};
    const QStringList titles{u"today_"_s, u"tomorrow_"_s, u"label_2"_s};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(text(&page, names[i]), temperatures[i]);
        // The day titles always name today and the next two days, whichever saved days fill the
        // slots.
        QCOMPARE(text(&page, titles[i]), today.addDays(i).toString(u"M月d日"_s));
    }
    // The saved marker on the forecast appears only while a saved day is still shown, that is when
    // daysAgo < 3.
    QCOMPARE(text(&page, u"forecastReleaseTime_"_s).endsWith(u"保存"_s), daysAgo < 3);
    // Saved indices say so, as the saved observation does.
    QVERIFY(!child<QLabel>(&page, u"indexSavedTime_"_s)->isHidden());
    QVERIFY(text(&page, u"indexSavedTime_"_s).endsWith(u"保存)"_s));
}

void TestWeatherPage::plantedCacheIsRefused_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::newRow("as saved") << QByteArray() << QByteArray();
    QTest::newRow("5,000-digit temperature")
        << QByteArray("temperature=\"5\"") << "temperature=\"" + QByteArray(5000, '9') + '"';
    QTest::newRow("80,000-character index text") << QByteArray("天气冷。") << QByteArray(80000, 'x');
    // A phenomenon written as a path must be refused when the file is loaded, not only when it is
    // shown.
    QTest::newRow("phenomenon a path") << QByteArray("dayPhenomenon=\"01\"") << QByteArray("dayPhenomenon=\"../../x\"");
    QTest::newRow("time 25:99") << QByteArray("time=\"08:00\"") << QByteArray("time=\"25:99\"");
    QTest::newRow("humidity 300") << QByteArray("humidity=\"50\"") << QByteArray("humidity=\"300\"");
    QTest::newRow("first day not a date") << QByteArray("firstDay=\"") << QByteArray("firstDay=\"x");
    // Saved a year before the day its forecast starts: last year's weather under this year's dates.
    const QByteArray year = QByteArray::number(QDate::currentDate().year());
    // Replacing the year after saved=" makes the saving a year earlier than the forecast's first
    // day.
    QTest::newRow("saved a year before its forecast")
        << "saved=\"" + year << "saved=\"" + QByteArray::number(year.toInt() - 1);
    // The new date closes the attribute and x=" opens a spare one that takes the old date and its
    // quote, so the XML stays well formed and only the date is wrong.
    QTest::newRow("forecast two days after its saving")
        << QByteArray("firstDay=\"")
        << "firstDay=\"" + QDate::currentDate().addDays(2).toString(Qt::ISODate).toLatin1() + "\" x=\"";
}

void TestWeatherPage::plantedCacheIsRefused()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QVERIFY(WeatherCache::save(savedWeatherPath(), savedWeather(0)));
    QFile file(savedWeatherPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray xml = file.readAll();
    file.close();
    // Makes sure the pattern occurs, so a row cannot pass by changing nothing.
    QVERIFY(from.isEmpty() || xml.contains(from));
    xml.replace(from, to);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml);
    file.close();
    // load is valid only for the unchanged row; every edit must be rejected.
    QCOMPARE(WeatherCache::load(savedWeatherPath()).valid, from.isEmpty());
}

void TestWeatherPage::offlineWithNothingSaved()
{
    WeatherRequest::overrideCredentials(QString(), QString());
    // Keyless service with no replies and nothing saved, so there is nothing to fall back on.
    FakeNetworkAccessManager *network = installFakeNetwork();
    WeatherWidget page;
    page.onRequestWeather();
    waitIdle(page);
    QCOMPARE(text(&page, u"temp_"_s), u"N/A"_s);
    QCOMPARE(text(&page, u"temp1_"_s), u"N/A"_s);
    QVERIFY(!child<QWidget>(&page, u"failure_"_s)->isHidden());
    QCOMPARE(text(&page, u"failureText_"_s), u"暂时无法获取天气，请检查网络"_s);
    // The status label is hidden while no refresh is running.
    QVERIFY(child<QLabel>(&page, u"status_"_s)->isHidden());

    // 重试 shows that it is working, then the weather.
    serveKeyless(network, forecastFromToday());
    // Holding replies keeps the retry in progress, so its status and disabled button can be seen.
    network->setHold(true);
    child<QToolButton>(&page, u"retry_"_s)->click();
    QVERIFY(!child<QLabel>(&page, u"status_"_s)->isHidden());
    QVERIFY(!child<QToolButton>(&page, u"retry_"_s)->isEnabled());
    // Hold is turned off before release, so requests made after release are answered at once.
    network->setHold(false);
    network->release();
    waitIdle(page);
    QCOMPARE(text(&page, u"temp_"_s), u"25℃"_s);
    QVERIFY(child<QWidget>(&page, u"failure_"_s)->isHidden());
    QVERIFY(child<QLabel>(&page, u"status_"_s)->isHidden());
    useSignedService();
}

// A newly chosen city that cannot be found shows its own name, not the old city's saved weather.
void TestWeatherPage::failedNewCityIsNamed()
{
    QVERIFY(WeatherCache::save(savedWeatherPath(), savedWeather(0)));
    WeatherRequest::overrideCredentials(QString(), QString());
    FakeNetworkAccessManager *network = installFakeNetwork();
    // The geocoding reply has no results, so the chosen city cannot be placed.
    network->setReply(Endpoints::openMeteoGeocoding() + u"*"_s, R"({"generationtime_ms":0.2})");
    GlobalSettings::instance()->setWeatherCity(u"101010100"_s);
    // The guard restores the city setting and the signed service even when a check fails and
    // returns early.
    const auto restore = qScopeGuard([] {
        GlobalSettings::instance()->setWeatherCity(QString());
        useSignedService();
    });
    WeatherWidget page;
    page.onRequestWeather();
    waitIdle(page);
    // The city label shows the chosen city's name, not the city of the saved weather.
    QCOMPARE(text(&page, u"city_"_s), u"北京"_s);
    QCOMPARE(text(&page, u"temp_"_s), u"N/A"_s);
    QCOMPARE(text(&page, u"temp1_"_s), u"N/A"_s);
    QCOMPARE(text(&page, u"failureText_"_s), u"找不到“北京”的位置，请重新选择城市"_s);
}

void TestWeatherPage::airQuality_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("shown");
    const QByteArray good = R"({"current":{"pm2_5":80.0,"pm10":90.0,"ozone":40.0,"nitrogen_dioxide":30.0,)"
                            R"("sulphur_dioxide":8.0,"carbon_monoxide":700.0}})";
    // The good reply gives a line with the index, its level and the primary pollutant.
    QTest::newRow("good") << good << u"空气质量 轻度污染 107  首要污染物 PM2.5"_s;
    // A negative concentration makes the whole reply rejected.
    QTest::newRow("negative") << QByteArray(good).replace("90.0", "-1") << QString();
    // An empty reply here means no air-quality reply is served at all on the second refresh.
    QTest::newRow("unavailable") << QByteArray() << QString();
}

void TestWeatherPage::airQuality()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, shown);
    WeatherRequest::overrideCredentials(QString(), QString());
    FakeNetworkAccessManager *network = installFakeNetwork();
    serveKeyless(network, forecastFromToday());
    if (!reply.isEmpty())
        network->setReply(Endpoints::openMeteoAirQuality() + u"*"_s, reply);
    const QByteArray good = R"({"current":{"pm2_5":80.0,"pm10":90.0,"ozone":40.0,"nitrogen_dioxide":30.0,)"
                            R"("sulphur_dioxide":8.0,"carbon_monoxide":700.0}})";
    // The first refresh always gets the good reply, overwriting the one set just above, so the
    // line is visible before the row's reply is tried.
    network->setReply(Endpoints::openMeteoAirQuality() + u"*"_s, good);
    WeatherWidget page;
    page.onRequestWeather();
    waitIdle(page);
    QCOMPARE(network->requestCount(Endpoints::openMeteoAirQuality()), 1);
    // The request's latitude comes from the IP location sample.
    QCOMPARE(QUrlQuery(network->requests().last()).queryItemValue(u"latitude"_s), u"23.1291"_s);
    auto *aqi = child<QLabel>(&page, u"aqi_"_s);
    QTRY_VERIFY(!aqi->isHidden());

    // The next refresh's answer replaces it; a bad one or none leaves nothing, not an "N/A".
    network->clearReplies();
    serveKeyless(network, forecastFromToday());
    if (!reply.isEmpty())
        network->setReply(Endpoints::openMeteoAirQuality() + u"*"_s, reply);
    page.onRequestWeather();
    waitIdle(page);
    if (shown.isEmpty()) {
        QTRY_VERIFY(aqi->isHidden());
    } else {
        // The second refresh made its own air-quality request, and its answer replaced the first
        // text.
        QTRY_COMPARE(network->requestCount(Endpoints::openMeteoAirQuality()), 2);
        QCOMPARE(aqi->text(), shown);
        QVERIFY(!aqi->isHidden());
    }
    useSignedService();
}

// The forecast failed and the saved weather is shown; the air quality arriving later is this
// moment's, not the saved observation's.
void TestWeatherPage::airQualityOnlyBesideItsObservation()
{
    QVERIFY(WeatherCache::save(savedWeatherPath(), savedWeather(0)));
    WeatherWidget page;
    page.onRequestWeather();
    waitIdle(page);
    // The saved observation is shown because no network answers.
    QCOMPARE(text(&page, u"temp_"_s), u"5℃"_s);
    AirQualityResult late;
    late.ok = true;
    late.index.aqi = 107;
    late.index.level = u"轻度污染"_s;
    // A late air-quality result is passed straight to the page while saved weather is on screen.
    page.onAirQualityFinished(late);
    QVERIFY(child<QLabel>(&page, u"aqi_"_s)->isHidden());
}

// A reply at the top of every table makes all six pollutants primary; the line is cut, and the
// 72-hour panel stays whole on the page.
void TestWeatherPage::longAirQualityLineKeepsTheForecastOnThePage()
{
    WeatherRequest::overrideCredentials(QString(), QString());
    const auto signedAgain = qScopeGuard([] { useSignedService(); });
    FakeNetworkAccessManager *network = installFakeNetwork();
    serveKeyless(network, forecastFromToday());
    // Each value is at the top of its table, so all six pollutants become primary.
    network->setReply(Endpoints::openMeteoAirQuality() + u"*"_s,
                      R"({"current":{"pm2_5":500,"pm10":600,"ozone":1200,"nitrogen_dioxide":3840,)"
                      R"("sulphur_dioxide":2620,"carbon_monoxide":150000}})");
    WeatherWidget page;
    // A fixed size, so the layout check does not depend on the platform's default window size.
    page.resize(900, 470);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.onRequestWeather();
    waitIdle(page);
    auto *aqi = child<QLabel>(&page, u"aqi_"_s);
    QTRY_VERIFY(!aqi->isHidden());
    // The tooltip keeps the full pollutant list while the label text is cut with an ellipsis.
    QTRY_VERIFY(aqi->toolTip().endsWith(u"PM2.5、PM10、O₃、NO₂、SO₂、CO"_s));
    QVERIFY2(aqi->text().endsWith(u"…"_s), qPrintable(aqi->text()));
    auto *forecast = child<QWidget>(&page, u"forecastWidget_"_s);
    const QRect panel(forecast->mapTo(&page, QPoint(0, 0)), forecast->size());
    // The whole 72-hour panel must lie within the page.
    QVERIFY2(page.rect().contains(panel),
             qPrintable(u"%1,%2 %3x%4"_s.arg(panel.x()).arg(panel.y()).arg(panel.width()).arg(panel.height())));
    // The right edge of the air-quality line must not pass the left edge of the panel.
    QVERIFY(aqi->mapTo(&page, QPoint(aqi->width(), 0)).x() <= panel.left());
}

// A saved refresh of another year names its year: its day alone would read as this year's.
void TestWeatherPage::weatherOfAnotherYearSaysItsYear()
{
    // 400 days is more than any year's 366, so the saving always falls in an earlier year.
    SavedWeather weather = savedWeather(400);
    QVERIFY(WeatherCache::save(savedWeatherPath(), weather));
    WeatherWidget page;
    page.onRequestWeather();
    waitIdle(page);
    // With another year the saved time carries the year before the month and day.
    const QString saved = weather.savedAt.toString(u"yyyy年M月d日 HH:mm"_s);
    QCOMPARE(text(&page, u"releaseTime_"_s), u"("_s + saved + u"保存)"_s);
    // The saved forecast is too old for any slot.
    QCOMPARE(text(&page, u"temp1_"_s), u"N/A"_s);
    // This year's saving keeps the short form.
    QVERIFY(WeatherCache::save(savedWeatherPath(), savedWeather(0)));
    WeatherWidget today;
    today.onRequestWeather();
    waitIdle(today);
    // A saving from this year leaves 年 out of the time.
    QVERIFY(!text(&today, u"releaseTime_"_s).contains(u"年"_s));
}

void TestWeatherPage::unknownCityIsNamed()
{
    auto *network = static_cast<FakeNetworkAccessManager *>(Network::manager());
    // The location reply names a city with no area id.
    network->setReply(locationAddress(), "var remote_ip_info = {\"city\":\"\\u706b\\u661f\"};");
    WeatherWidget page;
    page.onRequestWeather();
    waitIdle(page);
    QVERIFY(!child<QWidget>(&page, u"failure_"_s)->isHidden());
    // The failure text names the city from the reply and points to choosing a city.
    QCOMPARE(text(&page, u"failureText_"_s), u"未知城市“火星”，请点击城市名选择城市"_s);
}

// Another city is chosen and cannot be had: nothing of the last city stays, and there is
// nothing to copy.
void TestWeatherPage::failedNewCityClearsTheOldOne()
{
    serveGuangzhou(static_cast<FakeNetworkAccessManager *>(Network::manager()));
    WeatherWidget page;
    page.onRequestWeather();
    waitIdle(page);
    QVERIFY(!child<WeatherIndexWidget>(&page, u"index2_"_s)->isHidden());
    // The user's clipboard text must survive a copy that has nothing to copy.
    QGuiApplication::clipboard()->setText(u"用户的文字"_s);

    // A fake network with no replies makes the new city's refresh fail.
    installFakeNetwork();
    // Changing the city setting starts the refresh itself; no onRequestWeather call is made here.
    GlobalSettings::instance()->setWeatherCity(u"101010100"_s);
    const auto restore = qScopeGuard([] { GlobalSettings::instance()->setWeatherCity(QString()); });
    waitIdle(page);
    QCOMPARE(text(&page, u"temp_"_s), u"N/A"_s);
    QCOMPARE(text(child<QWidget>(&page, u"index1_"_s), u"name_"_s), u"N/A"_s);
    for (const QString &name : {u"index2_"_s, u"index3_"_s, u"index4_"_s})
        QVERIFY2(child<WeatherIndexWidget>(&page, name)->isHidden(), qPrintable(name));
    // Earlier messages are cleared so that only the copy's message is compared.
    MyMessageBox::shownMessages().clear();
    child<QToolButton>(&page, u"copy_"_s)->click();
    QCOMPARE(MyMessageBox::shownMessages(), QStringList{u"Quorvik软件|没有可拷贝的天气信息"_s});
    // The failed copy left the clipboard as it was.
    QCOMPARE(QGuiApplication::clipboard()->text(), u"用户的文字"_s);
}

QPA_TEST_MAIN(TestWeatherPage)
#include "tst_weatherpage.moc"
