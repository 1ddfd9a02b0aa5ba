// The interface language: which one a choice and the system's languages give, and a settings
// file's choice (the translations themselves: tst_languages).
#include "GlobalSettings.h"
#include "InterfaceLanguage.h"
#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

class TestInterfaceLanguage : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a stored choice (empty meaning no choice), the system's UI languages in
    // preference order, and the language expected. The enum values travel through an int column
    // and are compared as ints.
    void resolve_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QStringList>("uiLanguages");
        QTest::addColumn<int>("expected");
        const int cn = InterfaceLanguage::SimplifiedChinese;
        const int tw = InterfaceLanguage::TraditionalChinese;
        const int en = InterfaceLanguage::English;
        QTest::newRow("mainland") << QString() << QStringList{u"zh-CN"_s} << cn;
        QTest::newRow("singapore") << QString() << QStringList{u"zh-SG"_s} << cn;
        QTest::newRow("taiwan") << QString() << QStringList{u"zh-TW"_s} << tw;
        QTest::newRow("hong kong") << QString() << QStringList{u"zh-HK"_s} << tw;
        QTest::newRow("macao") << QString() << QStringList{u"zh-MO"_s} << tw;
        QTest::newRow("traditional script") << QString() << QStringList{u"zh-Hant"_s} << tw;
        QTest::newRow("english") << QString() << QStringList{u"en-GB"_s} << en;
        QTest::newRow("german") << QString() << QStringList{u"de-DE"_s} << en;
        // The list is walked in order and the first language the program knows decides. "ja-JP" is
        // passed over, so "zh-TW" wins here; in the next row "en-US" comes first and wins over
        // "zh-CN".
        QTest::newRow("first known wins") << QString() << QStringList{u"ja-JP"_s, u"zh-TW"_s} << tw;
        QTest::newRow("english before chinese") << QString() << QStringList{u"en-US"_s, u"zh-CN"_s} << en;
        // Neither the "C" locale nor an empty list names a known language, so both rows end at
        // simplified Chinese.
        QTest::newRow("C locale keeps the program's own") << QString() << QStringList{u"C"_s} << cn;
        QTest::newRow("none") << QString() << QStringList() << cn;
        // A known choice ("en", "zh_CN", "zh_TW") overrides whatever the system lists. "fr" is not
        // one of them, so the list decides and "zh-HK" gives traditional.
        QTest::newRow("chosen over system") << u"en"_s << QStringList{u"zh-CN"_s} << en;
        QTest::newRow("chosen simplified") << u"zh_CN"_s << QStringList{u"zh-TW"_s} << cn;
        QTest::newRow("chosen traditional") << u"zh_TW"_s << QStringList{u"en-US"_s} << tw;
        QTest::newRow("unknown choice follows system") << u"fr"_s << QStringList{u"zh-HK"_s} << tw;
    }
    void resolve()
    {
        QFETCH(QString, choice);
        QFETCH(QStringList, uiLanguages);
        QFETCH(int, expected);
        QCOMPARE(int(InterfaceLanguage::resolve(choice, uiLanguages)), expected);
    }

    // A settings file names the choice; a value the program does not know reads as "follow".
    void settingsRow_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("read");
        QTest::newRow("english") << u"en"_s << u"en"_s;
        QTest::newRow("traditional") << u"zh_TW"_s << u"zh_TW"_s;
        // A stored value that is not one of the known choices reads back as an empty string.
        QTest::newRow("unknown") << u"klingon"_s << QString();
    }
    void settingsRow()
    {
        QFETCH(QString, stored);
        QFETCH(QString, read);
        // The temporary folder and its file are removed when this function returns.
        QTemporaryDir folder;
        const QString path = folder.filePath(u"settings.dat"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is a minimal settings document holding only the interfaceLanguage element under
        // common. The stored text is inserted as raw UTF-8, with no escaping.
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<torvel_settings><common><interfaceLanguage>"
                   + stored.toUtf8() + "</interfaceLanguage></common></torvel_settings>\n");
        file.close();
        GlobalSettings::instance()->load(path);
        // The value is read back from the shared settings instance that load just filled.
        QCOMPARE(GlobalSettings::instance()->value(GlobalSettings::InterfaceLanguage).toString(), read);
    }
};

QPA_TEST_MAIN(TestInterfaceLanguage)
#include "tst_interfacelanguage.moc"
