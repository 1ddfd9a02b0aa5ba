// Text recognition through the qpa-ocr helper: its messages read as untrusted input both ways, the
// program's side against helpers that misbehave (huge, endless, garbage, wrong version, killed,
// hung), and the real helper on pictures no engine should take long over.
#include "HelperProcessTextRecognition.h"
#include "TestMain.h"
#include "TextRecognitionMessage.h"
#include "TextRecognitionWindow.h"
#include "TextRecognizer.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QtEndian>
#include <QtTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// A request header written out by hand, field by field, as the helper expects it.
QByteArray header(const QByteArray &magic, quint32 version, quint32 width, quint32 height)
{
    QByteArray out = magic;
    for (const quint32 value : {version, width, height}) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        out.append(bytes, 4);
    }
    return out;
}

const QByteArray kMagic("qpa-ocr\0", 8);

QByteArray answer(const QByteArray &lines, const QByteArray &version = "1", const QByteArray &failure = "\"\"")
{
    return "{\"format\":\"qpa-ocr\",\"version\":" + version + ",\"failure\":" + failure + ",\"lines\":" + lines + "}";
}

QString helperBeside()
{
    return QCoreApplication::applicationDirPath() + u"/" QPA_OCR_HELPER ""_s;
}

// What a reading through service gave; nothing while it runs.
struct Reading
{
    std::optional<TextRecognitionService::Result> result;
};

std::shared_ptr<Reading> startReading(HelperProcessTextRecognition &service, const QImage &picture, QObject *context)
{
    auto reading = std::make_shared<Reading>();
    service.recognize(picture, context, [reading](const TextRecognitionService::Result &result) {
        QVERIFY(!reading->result);
        reading->result = result;
    });
    return reading;
}

// A line of black text on white in the font of fontFile at pixels, 400 x 40; null when the font is
// not installed.
QImage lineInFont(const QString &fontFile, int pixels, const QString &line)
{
    const int id = QFileInfo::exists(fontFile) ? QFontDatabase::addApplicationFont(fontFile) : -1;
    if (id < 0)
        return {};
    QImage picture(400, 40, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QFont font(QFontDatabase::applicationFontFamilies(id).first());
    font.setPixelSize(pixels);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(picture.rect().adjusted(8, 0, 0, 0), Qt::AlignVCenter, line);
    painter.end();
    return picture;
}

QImage smallPicture()
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    return picture;
}

// A shell script in the helper's place; its own process id goes to the file "pid" beside it.
QString scriptHelper(const QTemporaryDir &dir, const QByteArray &body)
{
    const QString path = dir.filePath(u"helper"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write("#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid\"\n" + body);
    file.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The misbehaving helpers are shell scripts watched through /proc. Wine shows both, but a Windows
// process cannot start a script.
bool scriptHelpersRun()
{
#ifdef Q_OS_WIN
    return false;
#else
    return QFileInfo::exists(u"/bin/sh"_s) && QFileInfo::exists(u"/proc/self"_s);
#endif
}

bool processAlive(const QString &pidFile)
{
    QFile file(pidFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pid = file.readAll().trimmed();
    return !pid.isEmpty() && QFileInfo::exists(u"/proc/"_s + QString::fromLatin1(pid));
}

// A service that answers at once with a given result.
class FixedRecognition : public TextRecognitionService
{
public:
    explicit FixedRecognition(Result result)
        : m_result(std::move(result))
    {
    }
    bool isAvailable() const override { return true; }
    void recognize(const QImage &, QObject *context, Done done) override
    {
        QMetaObject::invokeMethod(
            context, [done, result = m_result] { done(result); }, Qt::QueuedConnection);
    }
    bool prepare(bool) override { return false; }
    void dropUnused() override {}
    void release() override {}

private:
    Result m_result;
};

} // namespace

using Spans = QList<QPair<int, int>>;
using Lines = QList<OcrModule::Reading>;

class TestRecognitionHelper : public QObject
{
    Q_OBJECT

private slots:
    void requestHeader_data();
    void requestHeader();
    void requestCarriesGreyPixels();
    void readAnswer_data();
    void readAnswer();

    void hostileHelper_data();
    void hostileHelper();
    void hungHelperEndedWhenWindowGoes();
    void hungHelperEndedWhenRealWindowCloses();
    void hungHelperEndedByTimeLimit();
    void preparedHelperReadsOrGoes();
    void pictureTooLarge();

    void helperRefusesBadRequest_data();
    void helperRefusesBadRequest();
    void noiseReadsAsNothing();
    void helperReadsALine();
    void helperTellsTraditionalFormsByTheirStrokes();
    void programReadsThroughHelper();

    void uncertainWords_data();
    void uncertainWords();
    void windowMarksUncertainWords();
};

void TestRecognitionHelper::requestHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size"); // invalid: refused
    QTest::newRow("written") << RecognitionMessage::writeRequest(smallPicture()).left(20) << QSize(40, 20);
    QTest::newRow("by hand") << header(kMagic, 1, 3840, 2160) << QSize(3840, 2160);
    QTest::newRow("8K") << header(kMagic, 1, 7680, 4320) << QSize(7680, 4320);
    QTest::newRow("larger than 8K") << header(kMagic, 1, 7680, 4321) << QSize();
    QTest::newRow("overflowing") << header(kMagic, 1, 0xffffffffu, 0xffffffffu) << QSize();
    QTest::newRow("one long row") << header(kMagic, 1, 100000, 1) << QSize();
    QTest::newRow("empty") << header(kMagic, 1, 0, 10) << QSize();
    QTest::newRow("other version") << header(kMagic, 2, 40, 20) << QSize();
    QTest::newRow("other format") << header(QByteArray("qpa-cat\0", 8), 1, 40, 20) << QSize();
    QTest::newRow("short") << header(kMagic, 1, 40, 20).chopped(1) << QSize();
}

void TestRecognitionHelper::requestHeader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    const std::optional<QSize> read = RecognitionMessage::readRequestHeader(bytes);
    QCOMPARE(read.has_value(), size.isValid());
    if (read)
        QCOMPARE(*read, size);
}

// The pixels follow the header row after row, in grey, transparent parts white.
void TestRecognitionHelper::requestCarriesGreyPixels()
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixelColor(0, 0, Qt::black);
    picture.setPixelColor(2, 1, QColor(100, 100, 100));
    const QByteArray request = RecognitionMessage::writeRequest(picture);
    QCOMPARE(request.size(), 20 + 6);
    QCOMPARE(request.mid(20),
             QByteArray::fromHex("00ffff"
                                 "ffff64"));
    QVERIFY(RecognitionMessage::writeRequest(QImage()).isEmpty());
}

void TestRecognitionHelper::readAnswer_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lines"); // -1: no answer
    QTest::addColumn<QString>("firstWord");
    QTest::addColumn<double>("firstConfidence");
    QTest::addColumn<int>("failure");
    RecognitionMessage::Answer written;
    written.lines = {{{u"文字"_s, 91.5f}, {u"text"_s, 40}}, {{u"二"_s, 99}}};
    QTest::newRow("written") << RecognitionMessage::writeAnswer(written) << 2 << u"文字"_s << 91.5 << 0;
    QTest::newRow("nothing read") << answer("[]") << 0 << QString() << 0.0 << 0;
    QTest::newRow("no module") << answer("[]", "1", "\"module\"") << 0 << QString() << 0.0 << 1;
    QTest::newRow("no data") << answer("[]", "1", "\"data\"") << 0 << QString() << 0.0 << 2;
    QTest::newRow("unknown failure") << answer("[]", "1", "\"disk\"") << -1 << QString() << 0.0 << 0;
    QTest::newRow("line breaks left out") << answer("[[[\"a\\nb\\u0007c\",50]]]") << 1 << u"abc"_s << 50.0 << 0;
    QTest::newRow("only control characters") << answer("[[[\"\\n\",50]]]") << 0 << QString() << 0.0 << 0;
    QTest::newRow("confidence held") << answer("[[[\"a\",1e9]]]") << 1 << u"a"_s << 100.0 << 0;
    QTest::newRow("negative confidence") << answer("[[[\"a\",-5]]]") << 1 << u"a"_s << 0.0 << 0;
    QTest::newRow("long word cut") << answer("[[[\"" + QByteArray(5000, 'w') + "\",50]]]") << 1
                                   << QString(RecognitionMessage::kMaxWordLength, u'w') << 50.0 << 0;
    QByteArray many = "[";
    for (int i = 0; i < RecognitionMessage::kMaxLines + 10; ++i)
        many += QByteArray(i ? "," : "") + "[[\"x\",1]]";
    QTest::newRow("too many lines") << answer(many + "]") << int(RecognitionMessage::kMaxLines) << u"x"_s << 1.0 << 0;
    QTest::newRow("word not a pair") << answer("[[[\"a\"]]]") << -1 << QString() << 0.0 << 0;
    QTest::newRow("confidence as text") << answer("[[[\"a\",\"9\"]]]") << -1 << QString() << 0.0 << 0;
    QTest::newRow("line not a list") << answer("[\"a\"]") << -1 << QString() << 0.0 << 0;
    QTest::newRow("other version") << answer("[]", "2") << -1 << QString() << 0.0 << 0;
    QTest::newRow("version as text") << answer("[]", "\"1\"") << -1 << QString() << 0.0 << 0;
    QTest::newRow("other format") << QByteArray(
        "{\"format\":\"qpa-catalogue\",\"version\":1,\"failure\":\"\",\"lines\":[]}")
                                  << -1 << QString() << 0.0 << 0;
    QTest::newRow("truncated") << answer("[[[\"a\",50]]]").chopped(3) << -1 << QString() << 0.0 << 0;
    QTest::newRow("garbage") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << -1 << QString() << 0.0 << 0;
    QTest::newRow("empty") << QByteArray() << -1 << QString() << 0.0 << 0;
    QTest::newRow("over the limit") << (answer("[]") + QByteArray(RecognitionMessage::kMaxAnswerBytes, ' ')) << -1
                                    << QString() << 0.0 << 0;
}

void TestRecognitionHelper::readAnswer()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lines);
    QFETCH(QString, firstWord);
    QFETCH(double, firstConfidence);
    QFETCH(int, failure);
    const auto read = RecognitionMessage::readAnswer(bytes);
    QCOMPARE(read.has_value(), lines >= 0);
    if (!read)
        return;
    QCOMPARE(read->lines.size(), lines);
    QCOMPARE(int(read->failure), failure);
    if (lines > 0) {
        QCOMPARE(read->lines.first().first().text, firstWord);
        QCOMPARE(double(read->lines.first().first().confidence), firstConfidence);
    }
}

// Whatever a broken or foreign helper does, the reading ends with a reason (or, for a good answer,
// the text), never a hang; only a clean exit with a good answer counts.
void TestRecognitionHelper::hostileHelper_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("text"); // null: failed
    const QByteArray good = "cat >/dev/null; printf '%s' '" + answer("[[[\"Hello\",90],[\"world\",80]],[[\"二\",95]]]")
        + "'\n";
    QTest::newRow("good") << good << u"Hello world\n二"_s;
    QTest::newRow("nothing read") << ("cat >/dev/null; printf '%s' '" + answer("[]") + "'\n") << u""_s;
    QTest::newRow("huge") << QByteArray("head -c 6000000 /dev/zero\n") << QString();
    QTest::newRow("endless") << QByteArray("yes\n") << QString();
    QTest::newRow("garbage") << QByteArray("head -c 3000 /dev/urandom\n") << QString();
    QTest::newRow("truncated") << QByteArray("printf '{\"format\":\"qpa-ocr\",\"vers'\n") << QString();
    QTest::newRow("other version") << ("printf '%s' '" + answer("[]", "9") + "'\n") << QString();
    QTest::newRow("fails after a good answer") << (good + "exit 3\n") << QString();
    QTest::newRow("killed") << (good + "kill -9 $$\n") << QString();
    QTest::newRow("does not read its input") << ("printf '%s' '" + answer("[]") + "'\n") << u""_s;
    QTest::newRow("not a program") << QByteArray("\x7f"
                                                 "ELF")
                                   << QString();
}

void TestRecognitionHelper::hostileHelper()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, text);
    if (!scriptHelpersRun())
        QSKIP("needs a POSIX shell and /proc");
    QTemporaryDir dir;
    const QString helper = QTest::currentDataTag() == QByteArray("not a program") ? dir.filePath(u"helper"_s)
                                                                                  : scriptHelper(dir, script);
    if (QTest::currentDataTag() == QByteArray("not a program")) {
        QFile file(helper);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        QFile::setPermissions(helper, QFile::ReadOwner | QFile::ExeOwner);
    }
    HelperProcessTextRecognition::setHelperForTest(helper);
    const auto restore = qScopeGuard([] { HelperProcessTextRecognition::setHelperForTest({}); });
    HelperProcessTextRecognition service;
    QObject context;
    // A picture of a few hundred kilobytes: more than a pipe holds, so a helper that never reads it
    // must not stall the program.
    QImage picture(800, 400, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const auto reading = startReading(service, picture, &context);
    QVERIFY(!reading->result);
    QTRY_VERIFY_WITH_TIMEOUT(reading->result.has_value(), 20000);
    if (text.isNull()) {
        QCOMPARE(reading->result->text, QString());
        QVERIFY(!reading->result->error.isEmpty());
    } else {
        QCOMPARE(reading->result->error, QString());
        QCOMPARE(reading->result->text, text);
    }
    QTRY_VERIFY(!processAlive(dir.filePath(u"pid"_s)));
}

// A helper that never answers is ended with the reading's window, which then hears nothing.
void TestRecognitionHelper::hungHelperEndedWhenWindowGoes()
{
    if (!scriptHelpersRun())
        QSKIP("needs a POSIX shell and /proc");
    QTemporaryDir dir;
    HelperProcessTextRecognition::setHelperForTest(scriptHelper(dir, "exec sleep 600\n"));
    const auto restore = qScopeGuard([] { HelperProcessTextRecognition::setHelperForTest({}); });
    HelperProcessTextRecognition service;
    auto context = std::make_unique<QObject>();
    const auto reading = startReading(service, smallPicture(), context.get());
    const QString pid = dir.filePath(u"pid"_s);
    QTRY_VERIFY(processAlive(pid));
    context.reset();
    QTRY_VERIFY(!processAlive(pid));
    QTest::qWait(50);
    QVERIFY(!reading->result);
}

// The same with the 文字识别 window itself, which deletes itself when closed.
void TestRecognitionHelper::hungHelperEndedWhenRealWindowCloses()
{
    if (!scriptHelpersRun())
        QSKIP("needs a POSIX shell and /proc");
    QTemporaryDir dir;
    HelperProcessTextRecognition::setHelperForTest(scriptHelper(dir, "exec sleep 600\n"));
    const auto restore = qScopeGuard([] { HelperProcessTextRecognition::setHelperForTest({}); });
    HelperProcessTextRecognition service;
    QPointer<TextRecognitionWindow> window = new TextRecognitionWindow(smallPicture(), QRect(0, 0, 40, 20), nullptr,
                                                                       service);
    window->show();
    const QString pid = dir.filePath(u"pid"_s);
    QTRY_VERIFY(processAlive(pid));
    window->close();
    QTRY_VERIFY(!window);
    QTRY_VERIFY(!processAlive(pid));
}

// Nor is a reading waited for past the time limit: it ends with a reason.
void TestRecognitionHelper::hungHelperEndedByTimeLimit()
{
    if (!scriptHelpersRun())
        QSKIP("needs a POSIX shell and /proc");
    QTemporaryDir dir;
    HelperProcessTextRecognition::setHelperForTest(scriptHelper(dir, "cat >/dev/null; exec sleep 600\n"));
    HelperProcessTextRecognition::setTimeLimitForTest(300);
    const auto restore = qScopeGuard([] {
        HelperProcessTextRecognition::setHelperForTest({});
        HelperProcessTextRecognition::setTimeLimitForTest(0);
    });
    HelperProcessTextRecognition service;
    QObject context;
    const auto reading = startReading(service, smallPicture(), &context);
    QTRY_VERIFY_WITH_TIMEOUT(reading->result.has_value(), 20000);
    QVERIFY(reading->result->text.isEmpty());
    QVERIFY(!reading->result->error.isEmpty());
    QTRY_VERIFY(!processAlive(dir.filePath(u"pid"_s)));
}

// A helper started early is the one the reading takes; one no reading took is ended when the
// overlay drops it.
void TestRecognitionHelper::preparedHelperReadsOrGoes()
{
    if (!scriptHelpersRun())
        QSKIP("needs a POSIX shell and /proc");
    QTemporaryDir dir;
    // Answers once: a second start would find its pid file and fail.
    const QByteArray script = "test -e \"$(dirname \"$0\")/started\" && exit 5\ntouch \"$(dirname \"$0\")/started\"\n"
                              "cat >/dev/null; printf '%s' '"
        + answer("[[[\"early\",90]]]") + "'\n";
    HelperProcessTextRecognition::setHelperForTest(scriptHelper(dir, script));
    const auto restore = qScopeGuard([] { HelperProcessTextRecognition::setHelperForTest({}); });
    HelperProcessTextRecognition service;
    QVERIFY(!service.prepare(false)); // no reading yet in this service: a selection alone starts none
    QVERIFY(service.prepare(true));
    QTRY_VERIFY(QFileInfo::exists(dir.filePath(u"started"_s)));
    QObject context;
    const auto reading = startReading(service, smallPicture(), &context);
    QTRY_VERIFY_WITH_TIMEOUT(reading->result.has_value(), 20000);
    QCOMPARE(reading->result->text, u"early"_s);

    QTemporaryDir second;
    HelperProcessTextRecognition::setHelperForTest(scriptHelper(second, "exec sleep 600\n"));
    QVERIFY(service.prepare(false));
    const QString pid = second.filePath(u"pid"_s);
    QTRY_VERIFY(processAlive(pid));
    service.dropUnused();
    QTRY_VERIFY(!processAlive(pid));
}

// A picture past the bound is not sent: the reading says so.
void TestRecognitionHelper::pictureTooLarge()
{
    QImage huge(7681, 4320, QImage::Format_Grayscale8);
    QVERIFY(!huge.isNull());
    QVERIFY(RecognitionMessage::writeRequest(huge).isEmpty());
    QTemporaryDir dir;
    HelperProcessTextRecognition::setHelperForTest(scriptHelper(dir, "cat >/dev/null\n"));
    const auto restore = qScopeGuard([] { HelperProcessTextRecognition::setHelperForTest({}); });
    HelperProcessTextRecognition service;
    QObject context;
    const auto reading = startReading(service, huge, &context);
    QTRY_VERIFY_WITH_TIMEOUT(reading->result.has_value(), 20000);
    QVERIFY(!reading->result->error.isEmpty());
}

// The real helper, given a request it cannot trust, answers nothing and fails.
void TestRecognitionHelper::helperRefusesBadRequest_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("other version") << header(kMagic, 2, 40, 20) + QByteArray(800, '\xff');
    QTest::newRow("huge") << header(kMagic, 1, 65535, 65535);
    QTest::newRow("garbage") << QByteArray(4096, 'x');
    QTest::newRow("pixels missing") << header(kMagic, 1, 400, 200) + QByteArray(100, '\xff');
    QTest::newRow("nothing") << QByteArray();
}

void TestRecognitionHelper::helperRefusesBadRequest()
{
    QFETCH(QByteArray, request);
    QProcess helper;
    helper.start(helperBeside(), {});
    QVERIFY(helper.waitForStarted());
    helper.write(request);
    helper.closeWriteChannel();
    QVERIFY(helper.waitForFinished(60000));
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QVERIFY(helper.exitCode() != 0);
    QCOMPARE(helper.readAllStandardOutput(), QByteArray());
}

// A whole 4K screen of noise holds no line: nothing is found (the engine took minutes over it).
void TestRecognitionHelper::noiseReadsAsNothing()
{
    QImage noise(3840, 2160, QImage::Format_Grayscale8);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        uchar *row = noise.scanLine(y);
        for (int x = 0; x < noise.width(); ++x)
            row[x] = uchar(random.bounded(2) * 255);
    }
    HelperProcessTextRecognition service;
    TextRecognitionWindow window(noise, QRect(0, 0, 400, 300), nullptr, service);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    QSignalSpy done(&window, &TextRecognitionWindow::finished);
    QVERIFY(done.wait(60000));
    QCOMPARE(window.status(), u"未识别到文字"_s);
}

// Each script's data reads these characters as its own script, as surely: the helper, a GUI
// application without a screen, draws both readings' characters and keeps the one the strokes bear
// out (a helper without fonts read 纸张来源设定值档案系统).
void TestRecognitionHelper::helperTellsTraditionalFormsByTheirStrokes()
{
    const QString line = u"紙張來源設定值檔案系統"_s;
    const QImage picture = lineInFont(u"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"_s, 18, line);
    if (picture.isNull())
        QSKIP("WenQuanYi Micro Hei is not installed");
    HelperProcessTextRecognition service;
    QObject context;
    const auto reading = startReading(service, picture, &context);
    QTRY_VERIFY_WITH_TIMEOUT(reading->result.has_value(), 60000);
    QCOMPARE(reading->result->error, QString());
    QCOMPARE(reading->result->text, line);
}

// A line drawn in a font of the system's, read through the helper.
void TestRecognitionHelper::helperReadsALine()
{
    const QImage picture = lineInFont(u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"_s, 20, u"Helper 2048"_s);
    if (picture.isNull())
        QSKIP("DejaVu Sans is not installed");
    HelperProcessTextRecognition service;
    QObject context;
    const auto reading = startReading(service, picture, &context);
    QTRY_VERIFY_WITH_TIMEOUT(reading->result.has_value(), 60000);
    QCOMPARE(reading->result->error, QString());
    QCOMPARE(reading->result->text, u"Helper 2048"_s);
    // The engine ran in the helper: the program never loaded it (its memory went with the helper).
    QVERIFY(!TextRecognizer::moduleLoaded());
}

// Where the helper is beside the program, the program reads through it.
void TestRecognitionHelper::programReadsThroughHelper()
{
    QVERIFY(HelperProcessTextRecognition::helperExists());
    QVERIFY(dynamic_cast<HelperProcessTextRecognition *>(&TextRecognitionService::instance()));
}

// The words the engine was unsure of are found in the tidied text, line by line.
void TestRecognitionHelper::uncertainWords_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Spans>("uncertain");
    QTest::newRow("all sure") << Lines{{{u"Hello"_s, 90}, {u"world"_s, 80}}} << u"Hello world"_s << Spans{};
    QTest::newRow("one unsure") << Lines{{{u"Hello"_s, 90}, {u"wrld"_s, 30}}} << u"Hello wrld"_s << Spans{{6, 4}};
    QTest::newRow("Chinese joined") << Lines{{{u"你好"_s, 95}, {u"世畀"_s, 40}}, {{u"二"_s, 20}}} << u"你好世畀\n二"_s
                                    << Spans{{2, 2}, {5, 1}};
    QTest::newRow("repeated word") << Lines{{{u"ab"_s, 90}, {u"ab"_s, 10}}} << u"ab ab"_s << Spans{{3, 2}};
    QTest::newRow("at the threshold") << Lines{{{u"a"_s, TextRecognitionService::kSure}}} << u"a"_s << Spans{};
    QTest::newRow("empty line left out") << Lines{{}, {{u"x"_s, 1}}} << u"x"_s << Spans{{0, 1}};
}

void TestRecognitionHelper::uncertainWords()
{
    QFETCH(Lines, lines);
    QFETCH(QString, text);
    QFETCH(Spans, uncertain);
    const TextRecognitionService::Result result = TextRecognitionService::Result::fromLines(lines);
    QCOMPARE(result.text, text);
    QCOMPARE(result.uncertain, uncertain);
}

// The window shows those words underlined and says what the underline means; a span past the text
// (from a service gone wrong) is left alone.
void TestRecognitionHelper::windowMarksUncertainWords()
{
    TextRecognitionService::Result result;
    result.text = u"你好世畀\nok"_s;
    result.uncertain = {{2, 2}, {5, 9}};
    FixedRecognition service(result);
    TextRecognitionWindow window(smallPicture(), QRect(0, 0, 40, 20), nullptr, service);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    QSignalSpy done(&window, &TextRecognitionWindow::finished);
    QVERIFY(done.wait(5000));
    QCOMPARE(window.text(), result.text);
    QVERIFY(window.status().contains(u"下划线"_s));
    auto *field = window.findChild<QPlainTextEdit *>(u"text_"_s);
    QTextCursor cursor(field->document());
    const auto underlinedAt = [&](int position) {
        cursor.setPosition(position + 1);
        return cursor.charFormat().underlineStyle() != QTextCharFormat::NoUnderline;
    };
    QVERIFY(!underlinedAt(0));
    QVERIFY(!underlinedAt(1));
    QVERIFY(underlinedAt(2));
    QVERIFY(underlinedAt(3));
    QVERIFY(!underlinedAt(5));
    QVERIFY(!underlinedAt(6));
}

QPA_TEST_MAIN(TestRecognitionHelper)
#include "tst_recognition_helper.moc"
