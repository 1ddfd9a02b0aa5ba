// The JSON reader: value mapping, tolerance, failure cases and robustness against hostile text.
#include "JsonReader.h"

#include "TestMain.h"

#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QtTest>

using namespace Qt::StringLiterals;

// Checks the reader's value types, its tolerance of stray commas and trailing text, its depth
// limit, and its agreement with QJsonDocument, and feeds it random and mutated text.
class TestJsonReader : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void nullString();
    void nesting_data();
    void nesting();
    void deepNestingFailsWithoutCrash_data();
    void deepNestingFailsWithoutCrash();
    void everyPrefixOfAReplyFails_data();
    void everyPrefixOfAReplyFails();
    void agreesWithQtOnSampleReplies_data();
    void agreesWithQtOnSampleReplies();
    void agreesWithQtOnRandomDocuments();
    void survivesRandomText();
    void survivesMutatedReplies();

private:
    static QString sample(const QString &name);
};

QString TestJsonReader::sample(const QString &name)
{
    QFile file(QStringLiteral(QPA_SOURCE_DIR "/tests/weather/data/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void TestJsonReader::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QVariant>("expected");

    // A failed document still yields a value: nothing for scalars, and an empty list or map of the
    // kind being read for containers.
    const QVariant none;
    QTest::newRow("empty string") << u""_s << false << none;
    QTest::newRow("only blanks") << u" \t\r\n"_s << false << none;
    QTest::newRow("true") << u"true"_s << true << QVariant(true);
    QTest::newRow("false after blanks") << u" \t\r\nfalse"_s << true << QVariant(false);
    QTest::newRow("null") << u"null"_s << true << none;
    QTest::newRow("tru at the end") << u"tru"_s << false << none;
    QTest::newRow("nul in an array") << u"[nul]"_s << false << QVariant(QVariantList());
    QTest::newRow("minus five") << u"-5"_s << true << QVariant(int(-5));
    // Non-negative integers become uint while they fit, then qulonglong, then text; negatives go
    // int, qlonglong, then text.
    QTest::newRow("zero") << u"0"_s << true << QVariant(uint(0));
    QTest::newRow("largest uint") << u"4294967295"_s << true << QVariant(uint(4294967295u));
    QTest::newRow("above uint") << u"4294967296"_s << true << QVariant(qulonglong(4294967296ull));
    QTest::newRow("largest qulonglong") << u"18446744073709551615"_s << true
                                        << QVariant(qulonglong(18446744073709551615ull));
    QTest::newRow("above qulonglong") << u"18446744073709551616"_s << true << QVariant(u"18446744073709551616"_s);
    QTest::newRow("minus 9999999999") << u"-9999999999"_s << true << QVariant(qlonglong(-9999999999ll));
    QTest::newRow("below qlonglong") << u"-9223372036854775809"_s << true << QVariant(u"-9223372036854775809"_s);
    QTest::newRow("one point five") << u"1.5"_s << true << QVariant(1.5);
    QTest::newRow("negative with exponent") << u"-2.5e2"_s << true << QVariant(-250.0);
    // An exponent is read only after a fraction, so "1e5" stays text while "-2.5e2" becomes −250.
    QTest::newRow("1e5 is text") << u"1e5"_s << true << QVariant(u"1e5"_s);
    QTest::newRow("lone minus is text") << u"-"_s << true << QVariant(u"-"_s);
    // Reading stops after the first value, so "12abc" gives 12 and succeeds.
    QTest::newRow("number then text") << u"12abc"_s << true << QVariant(uint(12));
    QTest::newRow("plain string") << u"\"abc\""_s << true << QVariant(u"abc"_s);
    QTest::newRow("chinese string") << u"\"北京\""_s << true << QVariant(u"北京"_s);
    QTest::newRow("u escape 4e2d") << u"\"\\u4e2d\""_s << true << QVariant(u"中"_s);
    QTest::newRow("u escape upper case") << u"\"\\u4E2D\\u6587\""_s << true << QVariant(u"中文"_s);
    QTest::newRow("invalid u escape gives 0") << u"\"a\\uzzzzb\""_s << true << QVariant(u"a"_s + QChar(0) + u"b"_s);
    QTest::newRow("short u escape") << u"\"\\u12\""_s << false << none;
    QTest::newRow("simple escapes") << u"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\""_s << true << QVariant(u"\"\\/\b\f\n\r\t"_s);
    QTest::newRow("unknown escape dropped") << u"\"a\\qb\""_s << true << QVariant(u"ab"_s);
    QTest::newRow("backslash at end") << u"\"abc\\"_s << false << none;
    QTest::newRow("unterminated string") << u"\"abc"_s << false << none;
    QTest::newRow("unterminated object") << u"{\"a\":1"_s << false << QVariant(QVariantMap());
    QTest::newRow("unterminated array") << u"[1,2"_s << false << QVariant(QVariantList());
    QTest::newRow("object missing colon") << u"{\"a\" 1}"_s << false << QVariant(QVariantMap());
    QTest::newRow("object missing value") << u"{\"a\":}"_s << false << QVariant(QVariantMap());
    QTest::newRow("unquoted key") << u"{a:1}"_s << false << QVariant(QVariantMap());
    QTest::newRow("closing bracket first") << u"]"_s << false << none;
    QTest::newRow("colon first") << u":"_s << false << none;
    // Text outside the first 256 code points, outside strings, fails the document.
    QTest::newRow("character above 255") << u"中"_s << false << none;
    QTest::newRow("repeated key keeps later")
        << u"{\"a\":1,\"a\":2}"_s << true << QVariant(QVariantMap{{u"a"_s, uint(2)}});
    QTest::newRow("keys sorted") << u"{\"b\":true,\"a\":null}"_s << true
                                 << QVariant(QVariantMap{{u"a"_s, QVariant()}, {u"b"_s, true}});
    // Extra commas in arrays and objects are skipped, and elements need no comma between them.
    QTest::newRow("two commas in an array") << u"[1,,2]"_s << true << QVariant(QVariantList{uint(1), uint(2)});
    QTest::newRow("object opening with a comma")
        << u"{,\"a\":\"x\"}"_s << true << QVariant(QVariantMap{{u"a"_s, u"x"_s}});
    QTest::newRow("array of commas") << u"[,,]"_s << true << QVariant(QVariantList());
    QTest::newRow("elements without commas") << u"[1 \"a\"]"_s << true << QVariant(QVariantList{uint(1), u"a"_s});
    QTest::newRow("trailing text ignored")
        << u"{\"a\":[]};var x = ]]]"_s << true << QVariant(QVariantMap{{u"a"_s, QVariantList()}});
    QTest::newRow("nested") << u" { \"l\" : { \"l1\" : \"28\" , \"l2\" : [ -1 , 2.0 ] } } "_s << true
                            << QVariant(QVariantMap{
                                   {u"l"_s, QVariantMap{{u"l1"_s, u"28"_s}, {u"l2"_s, QVariantList{-1, 2.0}}}}});
}

// Compares the type before the value so that a uint and a qulonglong of equal size still differ.
void TestJsonReader::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QVariant, expected);

    // Starting from the opposite of the expected flag proves parse sets it both ways.
    bool actualOk = !ok;
    const QVariant actual = JsonReader::parse(text, actualOk);
    QCOMPARE(actualOk, ok);
    QCOMPARE(actual.typeId(), expected.typeId());
    QCOMPARE(actual, expected);
}

// A null string is accepted with no value, unlike the empty-string row, which fails.
void TestJsonReader::nullString()
{
    bool ok = false;
    const QVariant result = JsonReader::parse(QString(), ok);
    QVERIFY(ok);
    QVERIFY(!result.isValid());
}

// Each row gives the text that opens one level and the text that closes it.
void TestJsonReader::nesting_data()
{
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("close");
    QTest::newRow("arrays") << u"["_s << u"]"_s;
    QTest::newRow("objects") << u"{\"k\":"_s << u"}"_s;
}

void TestJsonReader::nesting()
{
    QFETCH(QString, open);
    QFETCH(QString, close);
    // The deepest accepted nesting reads fully; one level more fails.
    const auto build = [&](int depth) {
        // Arrays nest with nothing innermost; objects need a value after the colon, so the
        // innermost holds 1. With depth 2 this gives "[[]]" and "{"k":{"k":1}}".
        QString inner = open == u"[" ? QString() : u"1"_s;
        return open.repeated(depth) + inner + close.repeated(depth);
    };
    bool ok = false;
    QVariant value = JsonReader::parse(build(JsonReader::MaxDepth), ok);
    QVERIFY(ok);
    int depth = 0;
    // Walks down the first element or the "k" member until a non-container, counting containers on
    // the way; the innermost empty list yields an invalid value, which ends the loop.
    while (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QVariantMap) {
        ++depth;
        value = value.typeId() == QMetaType::QVariantList ? value.toList().value(0) : value.toMap().value(u"k"_s);
    }
    QCOMPARE(depth, JsonReader::MaxDepth);

    // The flag is still true from the call above, so this also proves a failure resets it.
    JsonReader::parse(build(JsonReader::MaxDepth + 1), ok);
    QVERIFY(!ok);
}

// These depths are far past the limit; the alternating row repeats two openers 150000 times,
// giving 300000 levels. Parsing must stop at the limit instead of exhausting the stack.
void TestJsonReader::deepNestingFailsWithoutCrash_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("300000 brackets") << u"["_s.repeated(300000);
    QTest::newRow("300000 closed brackets") << u"["_s.repeated(300000) + u"]"_s.repeated(300000);
    QTest::newRow("300000 objects") << u"{\"a\":"_s.repeated(300000);
    QTest::newRow("alternating") << u"[{\"x\":"_s.repeated(150000);
}

void TestJsonReader::deepNestingFailsWithoutCrash()
{
    QFETCH(QString, text);
    bool ok = true;
    const QVariant result = JsonReader::parse(text, ok);
    QVERIFY(!ok);
    // Empty whether the outer value is a list or a map, so no partial data escapes a failure.
    QVERIFY(result.toList().isEmpty() && result.toMap().isEmpty());
}

void TestJsonReader::everyPrefixOfAReplyFails_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("forecast") << u"forecast3d.json"_s;
    QTest::newRow("observe") << u"observe.json"_s;
    QTest::newRow("index") << u"index.json"_s;
}

// The sample is trimmed so that no prefix equals the whole document. The whole text is parsed
// first to prove the sample itself is accepted; a missing file gives empty text, which the first
// check catches.
void TestJsonReader::everyPrefixOfAReplyFails()
{
    QFETCH(QString, name);
    const QString text = sample(name).trimmed();
    QVERIFY(!text.isEmpty());
    bool ok = false;
    JsonReader::parse(text, ok);
    QVERIFY(ok);
    // A reply cut anywhere before its last brace is never taken for data.
    for (qsizetype length = 0; length < text.size(); ++length) {
        JsonReader::parse(text.left(length), ok);
        if (ok)
            QFAIL(qPrintable(u"prefix of %1 characters was accepted"_s.arg(length)));
    }
}

// Reuses the three sample rows of the prefix test.
void TestJsonReader::agreesWithQtOnSampleReplies_data()
{
    everyPrefixOfAReplyFails_data();
}

void TestJsonReader::agreesWithQtOnSampleReplies()
{
    QFETCH(QString, name);
    const QString text = sample(name);
    bool ok = false;
    const QVariant ours = JsonReader::parse(text, ok);
    QVERIFY(ok);
    // Qt's parser serves as the reference; converting both results back to JSON text removes the
    // number type differences.
    const QVariant qts = QJsonDocument::fromJson(text.toUtf8()).toVariant();
    // Numbers differ in type by design (uint against double); compare their text.
    QCOMPARE(QJsonDocument::fromVariant(ours).toJson(), QJsonDocument::fromVariant(qts).toJson());
}

// Random documents of strings, escapes, booleans, arrays and objects (Qt reads null as nullptr_t).
static QVariant randomValue(QRandomGenerator &random, int depth)
{
    // bounded(n) gives 0 to n − 1; past depth 5 only kinds 0 to 3 come up, so no new containers
    // are made and the recursion ends. Kinds 2 and 3 are both strings, which makes strings twice
    // as likely as either boolean.
    const int kind = int(random.bounded(depth > 5 ? 4 : 6));
    switch (kind) {
    case 0:
        return true;
    case 1:
        return false;
    case 2:
    case 3: {
        QString s;
        const int length = int(random.bounded(12));
        for (int i = 0; i < length; ++i) {
            // The pool holds quotes, backslashes, control characters and text outside Latin-1 to
            // exercise escaping; the − 1 leaves out the terminating zero.
            static const char16_t pool[] = u"ab \"\\/\n\t中文{}[]:,é\u0001";
            s.append(QChar(pool[random.bounded(int(std::size(pool) - 1))]));
        }
        return s;
    }
    case 4: {
        QVariantList list;
        const int n = int(random.bounded(5));
        for (int i = 0; i < n; ++i)
            list.append(randomValue(random, depth + 1));
        return list;
    }
    default: {
        QVariantMap map;
        const int n = int(random.bounded(5));
        for (int i = 0; i < n; ++i)
            map.insert(u"k"_s + QString::number(random.bounded(8)), randomValue(random, depth + 1));
        return map;
    }
    }
}

void TestJsonReader::agreesWithQtOnRandomDocuments()
{
    // A fixed seed makes every run produce the same documents, so a failure can be reproduced.
    QRandomGenerator random(20140708);
    for (int round = 0; round < 2000; ++round) {
        QVariantMap document;
        document.insert(u"v"_s, randomValue(random, 0));
        // Alternating compact and indented output also tests whitespace between tokens.
        const QByteArray json = QJsonDocument::fromVariant(document).toJson(round % 2 ? QJsonDocument::Compact
                                                                                      : QJsonDocument::Indented);
        bool ok = false;
        const QVariant ours = JsonReader::parse(QString::fromUtf8(json), ok);
        QVERIFY2(ok, json.constData());
        // Compared directly, as these documents hold no numbers.
        QCOMPARE(ours, QJsonDocument::fromJson(json).toVariant());
    }
}

void TestJsonReader::survivesRandomText()
{
    // Mostly JSON syntax, escape letters, digits and literal letters, so random text often forms
    // valid pieces; the character above 255 forces failures too.
    static const char16_t alphabet[] = u"{}[]:,\"\\u0123456789abcdefnrtlsE.+- \t\r\n中";
    QRandomGenerator random(42);
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        QString text;
        const int length = int(random.bounded(64));
        for (int i = 0; i < length; ++i)
            text.append(QChar(alphabet[random.bounded(int(std::size(alphabet) - 1))]));
        bool ok = false;
        const QVariant result = JsonReader::parse(text, ok);
        if (ok)
            ++accepted;
        else
            QVERIFY(!result.isValid() || (result.typeId() == QMetaType::QVariantList && result.toList().isEmpty())
                    || (result.typeId() == QMetaType::QVariantMap && result.toMap().isEmpty()));
    }
    QVERIFY(accepted > 0); // numbers, strings and literals do come out of random text
}

// Nothing about the outcome is checked; each mutated reply must only be parsed and return.
void TestJsonReader::survivesMutatedReplies()
{
    const QStringList replies{sample(u"forecast3d.json"_s), sample(u"observe.json"_s), sample(u"index.json"_s),
                              sample(u"sina.js"_s)};
    static const char16_t pool[] = u"{}[]:,\"\\ u0x";
    QRandomGenerator random(7);
    for (int round = 0; round < 4000; ++round) {
        QString text = replies.at(round % replies.size());
        // One to six edits per round; the loop stops once the text is empty, which keeps bounded()
        // from being given 0.
        const int edits = 1 + int(random.bounded(6));
        for (int e = 0; e < edits && !text.isEmpty(); ++e) {
            const int at = int(random.bounded(int(text.size())));
            const QChar c(pool[random.bounded(int(std::size(pool) - 1))]);
            switch (random.bounded(3)) {
            case 0:
                text[at] = c;
                break;
            case 1:
                // Removes 1 to 8 characters; near the end QString::remove stops at the end of the
                // text.
                text.remove(at, 1 + int(random.bounded(8)));
                break;
            default:
                text.insert(at, c);
                break;
            }
        }
        bool ok = false;
        JsonReader::parse(text, ok);
        // Parsing again from the first brace reaches the object part even when the text starts
        // with other characters.
        const int cut = text.indexOf(u'{');
        if (cut >= 0)
            JsonReader::parse(text.mid(cut), ok);
    }
}

QPA_TEST_MAIN(TestJsonReader)
#include "tst_jsonreader.moc"
