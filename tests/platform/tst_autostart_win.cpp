// Start at login on Windows: the value under the user's Run key, written, read back and removed,
// and Task Manager's switch for it (StartupApproved\Run) honoured. The user's own state is put
// back afterwards, so the test can run on a developer's machine.
#include "AutoStart.h"
#include "TestMain.h"

#include <QSettings>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

const QString kRunKey = u"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"_s;
const QString kApprovedKey
    = u"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run"_s;
const QString kValueName = u"QuorvikPcAssist"_s;
constexpr wchar_t kApprovedSubKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

// Task Manager's value as it writes it (binary), which QSettings cannot; null when there is none.
QByteArray readApproved()
{
    QByteArray value(64, '\0');
    DWORD size = DWORD(value.size());
    if (RegGetValueW(HKEY_CURRENT_USER, kApprovedSubKey, L"QuorvikPcAssist", RRF_RT_REG_BINARY, nullptr, value.data(),
                     &size)
        != ERROR_SUCCESS)
        return QByteArray();
    value.truncate(int(size));
    return value;
}

void writeApproved(const QByteArray &value)
{
    if (value.isNull())
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kApprovedSubKey, L"QuorvikPcAssist");
    else
        QCOMPARE(RegSetKeyValueW(HKEY_CURRENT_USER, kApprovedSubKey, L"QuorvikPcAssist", REG_BINARY, value.constData(),
                                 DWORD(value.size())),
                 LSTATUS(ERROR_SUCCESS));
}

} // namespace

class TestAutoStartWin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void switchOnAndOff_data();
    void switchOnAndOff();
    void taskManagerSwitch_data();
    void taskManagerSwitch();

private:
    QVariant m_savedRun;
    QByteArray m_savedApproved;
};

void TestAutoStartWin::initTestCase()
{
    QVERIFY(AutoStart::isSupported());
    m_savedRun = QSettings(kRunKey, QSettings::NativeFormat).value(kValueName);
    m_savedApproved = readApproved();
}

void TestAutoStartWin::cleanupTestCase()
{
    QSettings run(kRunKey, QSettings::NativeFormat);
    if (m_savedRun.isValid())
        run.setValue(kValueName, m_savedRun);
    else
        run.remove(kValueName);
    run.sync();
    writeApproved(m_savedApproved);
}

void TestAutoStartWin::switchOnAndOff_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << u"C:/Programs/QuorvikPcAssist.exe"_s << u"\"C:\\Programs\\QuorvikPcAssist.exe\""_s;
    QTest::newRow("blanks and Chinese") << u"C:/Users/张三/App Data/QuorvikPcAssist.exe"_s
                                        << u"\"C:\\Users\\张三\\App Data\\QuorvikPcAssist.exe\""_s;
}

void TestAutoStartWin::switchOnAndOff()
{
    QFETCH(QString, program);
    QFETCH(QString, stored);
    // Task Manager's "off" for the same name is dropped on switching on, or it would win at login.
    writeApproved(QByteArray("\x03\0\0\0\0\0\0\0\0\0\0\0", 12));
    for (bool wanted : {true, true, false, false, true}) {
        QVERIFY(AutoStart::setEnabled(wanted, program));
        QCOMPARE(AutoStart::isEnabled(), wanted);
        const QSettings run(kRunKey, QSettings::NativeFormat);
        QCOMPARE(run.value(kValueName).toString(), wanted ? stored : QString());
        if (wanted)
            QVERIFY(!QSettings(kApprovedKey, QSettings::NativeFormat).contains(kValueName));
    }
    QVERIFY(AutoStart::setEnabled(false, program));
}

void TestAutoStartWin::taskManagerSwitch_data()
{
    // What Task Manager keeps: a state whose low bit says "off", then when it was switched off.
    QTest::addColumn<QByteArray>("approved");
    QTest::addColumn<bool>("starts");
    QTest::newRow("no entry") << QByteArray() << true;
    QTest::newRow("on") << QByteArray("\x02\0\0\0\0\0\0\0\0\0\0\0", 12) << true;
    QTest::newRow("on, 6") << QByteArray("\x06\0\0\0\0\0\0\0\0\0\0\0", 12) << true;
    QTest::newRow("off") << QByteArray("\x03\0\0\0\x10\x6b\x2f\x5c\x9a\x4b\xd9\x01", 12) << false;
    QTest::newRow("off, 7") << QByteArray("\x07\0\0\0\x10\x6b\x2f\x5c\x9a\x4b\xd9\x01", 12) << false;
    QTest::newRow("empty") << QByteArray("") << true;
}

void TestAutoStartWin::taskManagerSwitch()
{
    QFETCH(QByteArray, approved);
    QFETCH(bool, starts);
    const QString program = u"C:/Programs/QuorvikPcAssist.exe"_s;
    QVERIFY(AutoStart::setEnabled(true, program));
    writeApproved(approved);
    // The box shows what Windows will do at login.
    QCOMPARE(AutoStart::isEnabled(), starts);
    // Ticking it switches the program on in Task Manager as well.
    QVERIFY(AutoStart::setEnabled(true, program));
    QVERIFY(AutoStart::isEnabled());
    const QByteArray after = readApproved();
    QVERIFY2(after.isEmpty() || (after.at(0) & 1) == 0, after.toHex().constData());
    // Unticking takes the Run value away whatever Task Manager says.
    writeApproved(approved);
    QVERIFY(AutoStart::setEnabled(false, program));
    QVERIFY(!AutoStart::isEnabled());
}

QPA_TEST_MAIN(TestAutoStartWin)
#include "tst_autostart_win.moc"
