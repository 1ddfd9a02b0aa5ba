// The two public holiday data sets: their formats, the two-source rule and the plausibility rules.
#include "HolidaySources.h"

#include "Holidays2027.h"

#include <QFile>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Returns an empty array when the fixture cannot be opened, and that empty array is handed to the
// readers as it is.
QByteArray dataFile(const char *name)
{
    QFile file(QStringLiteral(QPA_SOURCE_DIR "/tests/lunar/data/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Aborts the whole run on a table that does not parse, because every plausibility row assumes its
// table was built; a broken fixture is an error in the test, not an implausible table.
HolidayTable table(const QByteArray &tsv)
{
    HolidayTable result;
    if (!HolidayTable::parse(tsv, &result))
        qFatal("fixture does not parse");
    return result;
}

// The 2027 fixture with one line changed by edit (a removed line when it returns empty).
QByteArray edited2027(const std::function<QByteArray(const QByteArray &)> &edit)
{
    QByteArray out;
    for (const QByteArray &line : holidays2027Tsv().split('\n')) {
        // Splitting on '\n' leaves an empty piece after the final newline, and skipping it keeps
        // edit from seeing blank lines; each kept line gets its newline back, so the result is
        // again one TSV line per day.
        if (!line.isEmpty())
            out += edit(line).isEmpty() ? QByteArray() : edit(line) + '\n';
    }
    return out;
}

} // namespace

class TestHolidaySources : public QObject
{
    Q_OBJECT

private slots:
    void realFilesGiveTheShippedYear();
    void agreeingSourcesGiveTheArrangement();
    void twoSourceRule_data();
    void twoSourceRule();
    void readersRefuse_data();
    void readersRefuse();
    void plausibility_data();
    void plausibility();
    void shippedYearsAreNeverAccepted();
    void festivalDates_data();
    void festivalDates();
};

// The packages' own 2026 files agree with each other and give exactly the shipped 2026.
void TestHolidaySources::realFilesGiveTheShippedYear()
{
    const auto first = HolidaySources::readChineseDays(dataFile("chinese-days-2026.json"), 2026);
    const auto second = HolidaySources::readHolidayCalendar(dataFile("holiday-calendar-2026.json"), 2026);
    QVERIFY(first && second);
    QString why;
    // For 2026 the fourth argument is an empty table; any refusal reason lands in why and is
    // printed by QVERIFY2.
    const auto combined = HolidaySources::combine(*first, *second, 2026, HolidayTable(), &why);
    QVERIFY2(combined, qPrintable(why));
    // The two sources together must give byte for byte the 2026 part of the shipped table,
    // compared through toTsv.
    QCOMPARE(combined->toTsv(), shippedHolidayTable().onlyYears({2026}).toTsv());
}

void TestHolidaySources::agreeingSourcesGiveTheArrangement()
{
    const auto first = HolidaySources::readChineseDays(chineseDays2027(), 2027);
    const auto second = HolidaySources::readHolidayCalendar(holidayCalendar2027(), 2027);
    QVERIFY(first && second);
    QString why;
    // Here the shipped table is passed as the fourth argument, and the agreed result must equal
    // the 2027 fixture exactly.
    const auto combined = HolidaySources::combine(*first, *second, 2027, shippedHolidayTable(), &why);
    QVERIFY2(combined, qPrintable(why));
    QCOMPARE(combined->toTsv(), holidays2027Tsv());
}

void TestHolidaySources::twoSourceRule_data()
{
    // Each column names one date that source leaves out of its file; an empty string leaves
    // nothing out.
    QTest::addColumn<QString>("firstSkips");
    QTest::addColumn<QString>("secondSkips");
    QTest::addColumn<bool>("accepted");
    // A weekend day inside a holiday is off either way: listed or not, the sources agree.
    QTest::newRow("weekend day listed by one") << u"2027-02-06"_s << QString() << true;
    // A weekday off that only one source lists is a disagreement, so combine refuses.
    QTest::newRow("weekday off missing in one") << QString() << u"2027-10-04"_s << false;
    // A make-up working day missing from one source is a disagreement as well.
    QTest::newRow("make-up day missing in one") << u"2027-01-31"_s << QString() << false;
    // Both leave the same weekday out: they agree, and 17 weekday days off are still plausible.
    QTest::newRow("the same day missing in both") << u"2027-10-04"_s << u"2027-10-04"_s << true;
}

void TestHolidaySources::twoSourceRule()
{
    QFETCH(QString, firstSkips);
    QFETCH(QString, secondSkips);
    QFETCH(bool, accepted);
    const auto first = HolidaySources::readChineseDays(chineseDays2027(firstSkips), 2027);
    const auto second = HolidaySources::readHolidayCalendar(holidayCalendar2027(2027, secondSkips), 2027);
    QVERIFY(first && second);
    QString why;
    // combine returns an optional and fills why only when it refuses, so why is empty exactly when
    // the pair is accepted.
    QCOMPARE(HolidaySources::combine(*first, *second, 2027, shippedHolidayTable(), &why).has_value(), accepted);
    QCOMPARE(why.isEmpty(), accepted);
}

void TestHolidaySources::readersRefuse_data()
{
    QTest::addColumn<QByteArray>("body");
    // True hands the body to readChineseDays, whose format has holidays and workdays maps keyed by
    // date; false hands it to readHolidayCalendar, whose format has a year and a dates array.
    QTest::addColumn<bool>("chineseDays");
    QTest::newRow("not JSON") << QByteArray("<html>404</html>") << true;
    QTest::newRow("no workdays map") << QByteArray(R"({"holidays":{"2027-01-01":"x,元旦,1"}})") << true;
    // Well formed, but with no date in the requested year.
    QTest::newRow("no 2027 yet") << QByteArray(R"({"holidays":{"2026-01-01":"x,元旦,1"},"workdays":{}})") << true;
    // One date listed as both a day off and a working day is refused.
    QTest::newRow("a day both ways") << QByteArray(
        R"({"holidays":{"2027-01-01":"x,元旦,1"},"workdays":{"2027-01-01":"x,元旦,1"}})")
                                     << true;
    // 30 February is not a date.
    QTest::newRow("bad date") << QByteArray(R"({"holidays":{"2027-02-30":"x,春节,1"},"workdays":{}})") << true;
    // A holiday-calendar file built for 2028 while 2027 is requested.
    QTest::newRow("2028 when asked 2027") << holidayCalendar2027(2028) << false;
    QTest::newRow("unknown type") << QByteArray(
        R"({"year":2027,"dates":[{"date":"2027-01-01","name_cn":"元旦","type":"other"}]})")
                                  << false;
    QTest::newRow("a day of another year")
        << QByteArray(R"({"year":2027,"dates":[{"date":"2028-01-01","name_cn":"元旦","type":"public_holiday"}]})")
        << false;
    // A year with no dates at all is refused rather than taken as a year without holidays.
    QTest::newRow("empty dates") << QByteArray(R"({"year":2027,"dates":[]})") << false;
}

void TestHolidaySources::readersRefuse()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, chineseDays);
    // A refusing reader gives an empty result, which tests false.
    QVERIFY(
        !(chineseDays ? HolidaySources::readChineseDays(body, 2027) : HolidaySources::readHolidayCalendar(body, 2027)));
}

void TestHolidaySources::plausibility_data()
{
    QTest::addColumn<QByteArray>("tsv");
    QTest::addColumn<bool>("plausible");
    QTest::newRow("the fixture") << holidays2027Tsv() << true;
    // 18 weekday days off; the shipped years have 16 to 23.
    QTest::newRow("15 weekday days off") << edited2027([](const QByteArray &line) {
        return line.startsWith("2027-10-05") || line.startsWith("2027-10-06") || line.startsWith("2027-10-07")
            ? QByteArray()
            : line;
    }) << false;
    // 1 October 2027 is a Friday, so the weekdays from Monday 11 October to the month's end are
    // three full weeks: 15 more days, 18 + 15 = 33, well above 23; dayOfWeek() from 1 to 5 is
    // Monday to Friday.
    QByteArray everyWeekday = holidays2027Tsv();
    for (QDate date(2027, 10, 11); date.month() == 10; date = date.addDays(1)) {
        if (date.dayOfWeek() <= 5)
            everyWeekday += date.toString(Qt::ISODate).toUtf8() + "\t国庆节\t0\t2027-10-01\n";
    }
    QTest::newRow("every weekday of October off") << everyWeekday << false;
    // 6 make-up days; the shipped years have 5 to 10.
    QTest::newRow("4 make-up days") << edited2027([](const QByteArray &line) {
        return line.startsWith("2027-01-31") || line.startsWith("2027-02-13") ? QByteArray() : line;
    }) << false;
    // The third column is 1 for a make-up day and 0 for a day off; these five rows take the 6
    // make-up days to 11, one above 10.
    QTest::newRow("11 make-up days") << holidays2027Tsv()
            + "2027-03-06\t清明节\t1\t2027-04-05\n"
              "2027-03-07\t清明节\t1\t2027-04-05\n2027-06-05\t端午节\t1\t2027-06-09\n2027-06-06\t端午节\t1\t2027-06-"
              "09\n"
              "2027-09-11\t中秋节\t1\t2027-09-15\n"
                                     << false;
    // The make-up day of 26 September is moved to 4 September, four weeks before 国庆节 on 1 October,
    // and the table is refused.
    QTest::newRow("a make-up day far from its festival") << edited2027([](const QByteArray &line) {
        return line.startsWith("2027-09-26") ? QByteArray("2027-09-04\t国庆节\t1\t2027-10-01") : line;
    }) << false;
    // Only a date preceded by a tab is replaced, so each line's own date stays and only the
    // recorded festival date moves to the eve; the table is still plausible.
    QTest::newRow("the eve as festival date")
        << edited2027([](const QByteArray &line) { return QByteArray(line).replace("\t2027-02-06", "\t2027-02-05"); })
        << true;
    // Measured from the holiday's own date, whatever date a table records for it.
    QTest::newRow("a day named after another holiday") << edited2027([](const QByteArray &line) {
        // A day named 端午节 on 10 May lies about a month before 端午 on 9 June, and the table is
        // refused.
        return line.startsWith("2027-05-05") ? QByteArray("2027-05-10\t端午节\t0\t2027-06-09") : line;
    }) << false;
    // 9 June 2027 is a Wednesday and 16 September a Thursday, so the weekday count stays at 18,
    // yet the table must still be refused with 端午节 left without a day.
    QTest::newRow("端午 left out, its day given to 中秋")
        << edited2027([](const QByteArray &line) { return line.startsWith("2027-06-09") ? QByteArray() : line; })
            + "2027-09-16\t中秋节\t0\t2027-09-15\n"
        << false;
    // The name 端午 without 节 does not count as the festival 端午节.
    QTest::newRow("a holiday of another name") << edited2027([](const QByteArray &line) {
        return line.startsWith("2027-06-09") ? QByteArray("2027-06-09\t端午\t0\t2027-06-09") : line;
    }) << false;
}

void TestHolidaySources::plausibility()
{
    QFETCH(QByteArray, tsv);
    QFETCH(bool, plausible);
    QString why;
    // why is filled only on refusal, so it is empty exactly for the plausible rows.
    QCOMPARE(HolidaySources::isPlausible(table(tsv), 2027, &why), plausible);
    QCOMPARE(why.isEmpty(), plausible);
}

// A remote table with a shipped year keeps only its new years.
void TestHolidaySources::shippedYearsAreNeverAccepted()
{
    // One 2026 day is put in front of the full 2027 fixture.
    const QByteArray tsv = "2026-10-01\t国庆节\t0\t2026-10-01\n" + holidays2027Tsv();
    // 2026 is a shipped year and is dropped, while 2027 is kept with every line unchanged.
    const HolidayTable kept = HolidaySources::acceptableYears(table(tsv));
    QCOMPARE(kept.years(), QList<int>{2027});
    QCOMPARE(kept.toTsv(), holidays2027Tsv());
    // Every shipped year is plausible by the rule derived from them.
    for (int year : shippedHolidayTable().years()) {
        if (year < 2008)
            continue; // before 清明, 端午 and 中秋 were days off
        QString why;
        // Each shipped year from 2008 on must pass against the shipped table, since the counting
        // ranges are taken from those same years.
        QVERIFY2(HolidaySources::isPlausible(shippedHolidayTable(), year, &why), qPrintable(why));
    }
}

void TestHolidaySources::festivalDates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("date");
    // Fixed-date festivals such as 国庆节 and lunar ones are both covered; 清明节 moves between 4 and 5
    // April from year to year.
    QTest::newRow("春节 2027") << u"春节"_s << 2027 << QDate(2027, 2, 6);
    QTest::newRow("清明 2027") << u"清明节"_s << 2027 << QDate(2027, 4, 5);
    QTest::newRow("清明 2024") << u"清明节"_s << 2024 << QDate(2024, 4, 4);
    QTest::newRow("端午 2027") << u"端午节"_s << 2027 << QDate(2027, 6, 9);
    QTest::newRow("端午 2028, before its leap month") << u"端午节"_s << 2028 << QDate(2028, 5, 28);
    QTest::newRow("中秋 2027") << u"中秋节"_s << 2027 << QDate(2027, 9, 15);
    QTest::newRow("国庆 2027") << u"国庆节"_s << 2027 << QDate(2027, 10, 1);
    // An unknown festival name gives a null QDate.
    QTest::newRow("unknown") << u"七夕"_s << 2027 << QDate();
}

void TestHolidaySources::festivalDates()
{
    QFETCH(QString, name);
    QFETCH(int, year);
    QFETCH(QDate, date);
    QCOMPARE(HolidaySources::festivalDate(name, year), date);
}

QTEST_APPLESS_MAIN(TestHolidaySources)
#include "tst_holidaysources.moc"
