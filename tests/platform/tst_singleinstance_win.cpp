// The single-instance guard on Windows: in the user's local application-data folder, one per
// session, gone after a clean exit and taken over from an instance that died.
#include "SingleInstance.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

class TestSingleInstanceWin : public QObject
{
    Q_OBJECT

private slots:
    void guardInLocalAppData();
    void takenOverFromDeadInstance_data();
    void takenOverFromDeadInstance();
};

void TestSingleInstanceWin::guardInLocalAppData()
{
    SingleInstance first(u"tst_guard"_s);
    const QString path = first.lockFilePath();
    const QString local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QVERIFY2(path.startsWith(local + u"/QuorvikPcAssist/tst_guard-session"_s), qPrintable(path));
    QVERIFY(QFileInfo(path).absolutePath() != QDir::homePath());

    QVERIFY(first.tryAcquire());
    QVERIFY(QFile::exists(path));
    SingleInstance second(u"tst_guard"_s);
    QVERIFY(!second.tryAcquire());
    first.release();
    QVERIFY(!QFile::exists(path));
    QVERIFY(second.tryAcquire());
}

void TestSingleInstanceWin::takenOverFromDeadInstance_data()
{
    QTest::addColumn<QByteArray>("leftOver");
    // Process numbers on Windows are multiples of 4: this one is never a running process's.
    QTest::newRow("dead process")
        << "4294967291\nQuorvikPcAssist\n" + QSysInfo::machineHostName().toUtf8() + "\n";
    QTest::newRow("empty, cut short by a power cut") << QByteArray();
    QTest::newRow("garbled") << QByteArray("\xff\xfe not a lock\n");
}

void TestSingleInstanceWin::takenOverFromDeadInstance()
{
    QFETCH(QByteArray, leftOver);
    SingleInstance instance(u"tst_crash"_s);
    QFile file(instance.lockFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(leftOver);
    file.close();
    QVERIFY(instance.tryAcquire());
    QVERIFY(instance.listen());
    instance.release();
    QVERIFY(!QFile::exists(instance.lockFilePath()));
}

QPA_TEST_MAIN(TestSingleInstanceWin)
#include "tst_singleinstance_win.moc"
