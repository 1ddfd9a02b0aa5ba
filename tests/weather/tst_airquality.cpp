// The Chinese air quality index: every breakpoint of every pollutant, the levels and the reader.
#include "AirQuality.h"

#include <QtTest>

using namespace Qt::StringLiterals;
using AirQuality::Pollutant;

// Lets the pollutant enum go into a QTest data column and be fetched back.
Q_DECLARE_METATYPE(AirQuality::Pollutant)

class TestAirQuality : public QObject
{
    Q_OBJECT

private slots:
    void breakpoints_data();
    void breakpoints();
    void levels_data();
    void levels();
    void primaryPollutants();
    void reply_data();
    void reply();
};

// Each limit of a table must give the index value in the same position of steps: PM2.5 at 35 gives
// 50 and at 150 gives 200.
void TestAirQuality::breakpoints_data()
{
    QTest::addColumn<Pollutant>("pollutant");
    QTest::addColumn<double>("concentration");
    QTest::addColumn<int>("iaqi");
    // Each limit of the standard's table gives its index value exactly.
    const int steps[] = {0, 50, 100, 150, 200, 300, 400, 500};
    const struct
    {
        Pollutant pollutant;
        const char *name;
        double limits[8];
        // Only SO2 stops early, at five limits, because its hourly table ends at 800, index 200;
        // the 24-hour rows below carry it further.
        int count;
    } tables[] = {
        {Pollutant::Pm25, "PM2.5", {0, 35, 75, 115, 150, 250, 350, 500}, 8},
        {Pollutant::Pm10, "PM10", {0, 50, 150, 250, 350, 420, 500, 600}, 8},
        {Pollutant::O3, "O3 1h", {0, 160, 200, 300, 400, 800, 1000, 1200}, 8},
        {Pollutant::No2, "NO2 1h", {0, 100, 200, 700, 1200, 2340, 3090, 3840}, 8},
        {Pollutant::Co, "CO 1h", {0, 5, 10, 35, 60, 90, 120, 150}, 8},
        {Pollutant::So2, "SO2 1h", {0, 150, 500, 650, 800}, 5},
    };
    for (const auto &table : tables) {
        for (int i = 0; i < table.count; ++i)
            QTest::addRow("%s %g", table.name, table.limits[i]) << table.pollutant << table.limits[i] << steps[i];
        // Just above a limit the index rounds up into the next step.
        QTest::addRow("%s just above %g", table.name, table.limits[1])
            << table.pollutant << table.limits[1] + 0.01 << 51;
    }
    // Above 800 µg/m³ SO2 goes by its 24-hour limits: 800 is 200 there too, 1600 is 300.
    QTest::newRow("SO2 801") << Pollutant::So2 << 801.0 << 201;
    // These continue steps from position 5: 1600 gives 300, 2100 gives 400 and 2620 gives 500.
    const double so2Day[] = {1600, 2100, 2620};
    for (int i = 0; i < 3; ++i)
        QTest::addRow("SO2 24h %g", so2Day[i]) << Pollutant::So2 << so2Day[i] << steps[5 + i];
    // The index function clamps at 500 above the table, whereas readReply rejects such a value, as
    // the reply rows show.
    QTest::newRow("beyond the table") << Pollutant::Pm25 << 900.0 << 500;
    // Values between limits are interpolated linearly: 50 + (55 − 35) / (75 − 35) × 50 = 75.
    QTest::newRow("half way") << Pollutant::Pm25 << 55.0 << 75;
}

void TestAirQuality::breakpoints()
{
    QFETCH(Pollutant, pollutant);
    QFETCH(double, concentration);
    QFETCH(int, iaqi);
    // Comparing against an optional makes a missing result fail the row instead of reading as some
    // number.
    QCOMPARE(AirQuality::individualIndex(pollutant, concentration), std::optional<int>(iaqi));
}

// Each level is checked at both ends of its band, so a boundary moving by one shows up; the
// colours are 0xRRGGBB values.
void TestAirQuality::levels_data()
{
    QTest::addColumn<int>("aqi");
    QTest::addColumn<QString>("level");
    QTest::addColumn<quint32>("colour");
    QTest::newRow("0") << 0 << u"优"_s << 0x00e400u;
    QTest::newRow("50") << 50 << u"优"_s << 0x00e400u;
    QTest::newRow("51") << 51 << u"良"_s << 0xffff00u;
    QTest::newRow("100") << 100 << u"良"_s << 0xffff00u;
    QTest::newRow("101") << 101 << u"轻度污染"_s << 0xff7e00u;
    QTest::newRow("150") << 150 << u"轻度污染"_s << 0xff7e00u;
    QTest::newRow("151") << 151 << u"中度污染"_s << 0xff0000u;
    QTest::newRow("200") << 200 << u"中度污染"_s << 0xff0000u;
    QTest::newRow("201") << 201 << u"重度污染"_s << 0x99004cu;
    QTest::newRow("300") << 300 << u"重度污染"_s << 0x99004cu;
    QTest::newRow("301") << 301 << u"严重污染"_s << 0x7e0023u;
    QTest::newRow("500") << 500 << u"严重污染"_s << 0x7e0023u;
}

void TestAirQuality::levels()
{
    QFETCH(int, aqi);
    QFETCH(QString, level);
    QFETCH(quint32, colour);
    QCOMPARE(AirQuality::levelOf(aqi), level);
    QCOMPARE(AirQuality::colourOf(aqi), colour);
}

void TestAirQuality::primaryPollutants()
{
    // PM2.5 75 and PM10 150 are both 100: both are primary, and the highest wins the index.
    AirQuality::Index index = AirQuality::index({75, 150, 20, 10, 5, 0.5});
    QCOMPARE(index.aqi, 100);
    QCOMPARE(index.level, u"良"_s);
    QCOMPARE(index.primary, (QStringList{u"PM2.5"_s, u"PM10"_s}));
    // Good air names no primary pollutant.
    index = AirQuality::index({10, 20, 30, 10, 5, 0.3});
    QCOMPARE(index.aqi, 20);
    QVERIFY(index.primary.isEmpty());
    // O3 250 gives 100 + (250 − 200) / (300 − 200) × 50 = 125, and it is the only index above 50.
    index = AirQuality::index({10, 20, 250, 10, 5, 0.3});
    QCOMPARE(index.primary, QStringList{u"O₃"_s});
}

// An aqi of −1 means readReply must return nothing.
void TestAirQuality::reply_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("aqi");
    const QByteArray good = R"({"current":{"time":"2026-12-13T10:00","pm2_5":80.0,"pm10":90.0,)"
                            R"("ozone":40.0,"nitrogen_dioxide":30.0,"sulphur_dioxide":8.0,"carbon_monoxide":700.0}})";
    // PM2.5 80 gives 100 + (80 − 75) / (115 − 75) × 50 = 106.25, rounded up to 107; PM10 90 gives
    // only 70.
    QTest::newRow("good") << good << 107;
    // CO comes in µg/m³: 12,000 µg/m³ is 12 mg/m³, index 104.
    QTest::newRow("CO in µg/m³") << QByteArray(good).replace("700.0", "12000.0").replace("80.0", "10.0") << 104;
    QTest::newRow("missing pollutant") << QByteArray(good).replace(R"("ozone":40.0,)", "") << -1;
    QTest::newRow("null value") << QByteArray(good).replace("40.0", "null") << -1;
    QTest::newRow("negative") << QByteArray(good).replace("90.0", "-3") << -1;
    QTest::newRow("absurd") << QByteArray(good).replace("90.0", "1e9") << -1;
    // The tables end at index 500: PM10 600 µg/m³ is its top, anything above is off the scale.
    QTest::newRow("PM10 at the top of its table") << QByteArray(good).replace("90.0", "600.0") << 500;
    QTest::newRow("PM10 just above its table") << QByteArray(good).replace("90.0", "600.5") << -1;
    // Each value is 9.9 times the top of its table, for example 500 × 9.9 = 4950 for PM2.5, and
    // every one must be rejected.
    QTest::newRow("every pollutant 9.9 times its top")
        << QByteArray(R"({"current":{"pm2_5":4950,"pm10":5940,"ozone":11880,"nitrogen_dioxide":38016,)"
                      R"("sulphur_dioxide":25938,"carbon_monoxide":1485000}})")
        << -1;
    // A number written as a string is rejected although its text is numeric.
    QTest::newRow("a string") << QByteArray(good).replace("90.0", "\"90\"") << -1;
    QTest::newRow("not JSON") << QByteArray("<html>502</html>") << -1;
    QTest::newRow("no current") << QByteArray(R"({"hourly":{}})") << -1;
}

void TestAirQuality::reply()
{
    QFETCH(QByteArray, body);
    QFETCH(int, aqi);
    const std::optional<AirQuality::Concentrations> read = AirQuality::readReply(body);
    // Having a value must agree with the row expecting one; the index is then computed from the
    // values read.
    QCOMPARE(read.has_value(), aqi >= 0);
    if (read)
        QCOMPARE(AirQuality::index(*read).aqi, aqi);
}

// Runs without an application object, since these functions need no event loop.
QTEST_APPLESS_MAIN(TestAirQuality)
#include "tst_airquality.moc"
