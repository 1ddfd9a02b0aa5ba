// The settings dialog on the Windows platform: while a hot-key field has focus its window has no
// input-method context, and the weather-city field has one again afterwards and takes Chinese.
// Needs real windows: the Wine end-to-end check runs it on its desktop; offscreen it skips.
#include "CityChooser.h"
#include "HotKeySettingEdit.h"
#include "SettingsDialog.h"
#include "TestMain.h"

#include <QInputMethodEvent>

#include <windows.h>

#include <imm.h>

using namespace Qt::StringLiterals;

namespace {

bool hasInputContext(QWidget *widget)
{
    const HWND window = reinterpret_cast<HWND>(widget->window()->winId());
    const HIMC context = ImmGetContext(window);
    if (context)
        ImmReleaseContext(window, context);
    return context != nullptr;
}

} // namespace

class TestInputMethodWin : public QObject
{
    Q_OBJECT

private slots:
    void cityTakesChineseAfterHotKeyField_data();
    void cityTakesChineseAfterHotKeyField();
};

void TestInputMethodWin::cityTakesChineseAfterHotKeyField_data()
{
    QTest::addColumn<QString>("field");
    QTest::newRow("show/hide key") << u"hotKeyEdit_"_s;
    QTest::newRow("capture key") << u"captureKeyEdit_"_s;
}

void TestInputMethodWin::cityTakesChineseAfterHotKeyField()
{
    if (QGuiApplication::platformName() != u"windows"_s)
        QSKIP("needs the Windows platform (windows_e2e runs it)");
    QFETCH(QString, field);
    HotKeys keys(nullptr);
    SettingsDialog dialog(&keys);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *hotKey = dialog.findChild<HotKeySettingEdit *>(field);
    auto *city = dialog.findChild<CityChooser *>();
    QVERIFY(hotKey && city);
    // Twice: leaving the field must give back the very context it took, each time.
    for (int round = 0; round < 2; ++round) {
        city->setFocus();
        QTRY_VERIFY(city->hasFocus());
        QTRY_VERIFY(hasInputContext(city));
        hotKey->setFocus();
        QTRY_VERIFY(hotKey->hasFocus());
        QTRY_VERIFY(!hasInputContext(hotKey));
    }
    city->setFocus();
    QTRY_VERIFY(city->hasFocus());
    QTRY_VERIFY(hasInputContext(city));
    city->clear();
    QInputMethodEvent typed;
    typed.setCommitString(u"北京"_s);
    QCoreApplication::sendEvent(city, &typed);
    QCOMPARE(city->text(), u"北京"_s);
}

QPA_TEST_MAIN(TestInputMethodWin)
#include "tst_inputmethod_win.moc"
