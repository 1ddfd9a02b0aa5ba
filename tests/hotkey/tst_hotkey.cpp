// Tests of the show/hide hot key: the key table, the display, registration and recognition rules,
// and the capturing edit.
#include "DataFolders.h"
#include "FakeNetworkAccessManager.h"
#include "GlobalHotKey.h"
#include "GlobalSettings.h"
#include "HotKeyAtom.h"
#include "HotKeySettingEdit.h"
#include "HotKeys.h"
#include "KeyNames.h"
#include "KeyRepeat.h"
#include "MainDialog.h"
#include "SettingsDialog.h"
#include "ShowHideHotKey.h"
#include "TestMain.h"

#include <QFile>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Records what would be asked of the window system; refuses the keys it is told to.
struct FakeBackendState
{
    // One entry per backend call, in the same text as reg() and unreg(), so a test can compare
    // whole call lists. The virtual key is written in base 16.
    QStringList calls;
    // registerKey answers false for these, but it still records the attempt and leaves registered
    // as it was.
    QSet<int> refusedKeys;
    // unregisterKey sets this back to 0 whatever id it is given.
    int registered = 0; // virtual key held now, 0 for none
};

// Writes through a pointer into state owned by the test object. init() assigns a fresh state in
// place, so the address the new backend gets stays valid for the whole test.
class FakeBackend : public HotKeyBackend
{
public:
    explicit FakeBackend(FakeBackendState *state)
        : m_state(state)
    {
    }
    // The call is logged before the refusal check, so a refused key still shows up in calls. With
    // a refusal after an unregister, registered stays 0.
    bool registerKey(WId, int id, int modifiers, int virtualKey) override
    {
        m_state->calls << u"register %1 %2 %3"_s.arg(id).arg(modifiers).arg(virtualKey, 0, 16);
        if (m_state->refusedKeys.contains(virtualKey))
            return false;
        m_state->registered = virtualKey;
        return true;
    }
    void unregisterKey(WId, int id) override
    {
        m_state->calls << u"unregister %1"_s.arg(id);
        m_state->registered = 0;
    }

private:
    FakeBackendState *m_state;
};

// The line FakeBackend records for the show/hide key, whose id is g_hotKeyAtom. For example,
// reg(0, 0x73) gives "register <atom> 0 73", because the key is printed in hex without a prefix.
QString reg(int modifiers, int virtualKey)
{
    return u"register %1 %2 %3"_s.arg(g_hotKeyAtom).arg(modifiers).arg(virtualKey, 0, 16);
}

// The line recorded when the show/hide key is given back.
QString unreg()
{
    return u"unregister %1"_s.arg(g_hotKeyAtom);
}

// A show/hide key field given hot keys of no window, as the settings dialog gives it the program's.
struct KeyField
{
    HotKeys keys{nullptr};
    HotKeySettingEdit edit;
    // The binding runs in the body, after keys and edit are built in declaration order, so the
    // edit gets a live HotKeys.
    KeyField() { edit.setHotKeys(&keys, HotKeys::ShowHide); }
};

} // namespace

class TestHotKey : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void tableSize();
    void table_data();
    void table();
    void notInTable_data();
    void notInTable();
    void displayRule_data();
    void displayRule();
    void desktopTrigger_data();
    void desktopTrigger();
    void everyKeyHasADesktopTrigger();

    void editTakesKey_data();
    void editTakesKey();
    void editIgnores_data();
    void editIgnores();
    void editSameKeyDoesNothing();
    void editDeleteThenSameKeyReRegisters();
    void editRefusedKey();
    void editTextIsNeverTyped();
    void heldAcrossNewWindowHandle();

    void startupRegistration_data();
    void startupRegistration();
    void recognition_data();
    void recognition();
    void matches_data();
    void matches();
    void quitUnregisters();
    void set_data();
    void set();
    void escapeKeepsCapturedKey();
    void autoRepeatIgnored_data();
    void autoRepeatIgnored();

private:
    // Every test reaches this through the backend that init() installs. init() runs before each
    // test function and each of its data rows, so no calls carry over.
    FakeBackendState m_state;
};

void TestHotKey::initTestCase()
{
    // reg() and unreg() read this id, and QtTest runs initTestCase before any data function, so
    // the expected call lists are built with it already set.
    g_hotKeyAtom = createHotKeyAtom(u"QuorvikPcAssist"_s);
    KeyNames::init();
}

void TestHotKey::init()
{
    m_state = FakeBackendState();
    // A new backend for each test, pointing at the state just reset.
    GlobalHotKey::instance()->setBackend(std::make_unique<FakeBackend>(&m_state));
    // Clears the stored hot keys so each test starts from the defaults.
    GlobalSettings::instance()->resetForTest();
}

void TestHotKey::heldAcrossNewWindowHandle()
{
    // A key taken for one native handle is still held when the window gets a new one: the
    // settings dialog must not call it taken by another program.
    GlobalHotKey *keys = GlobalHotKey::instance();
    QVERIFY(keys->registerHotKey(WId(101), 7, GlobalHotKey::NoModifier, 0x73));
    // isRegistered goes by id, not by handle: 202 never registered anything, yet id 7 counts as
    // held.
    QVERIFY(keys->isRegistered(WId(202), 7));
    QVERIFY(!keys->isRegistered(WId(101), 8));
    // The refused second registration under id 7 leaves id 7 not held, even for the handle that
    // first took it.
    m_state.refusedKeys << 0x74;
    QVERIFY(!keys->registerHotKey(WId(202), 7, GlobalHotKey::NoModifier, 0x74));
    QVERIFY(!keys->isRegistered(WId(101), 7));
}

void TestHotKey::tableSize()
{
    // 12 function keys, 10 digits, 26 letters and the 21 single keys of table_data: 12 + 10 + 26 +
    // 21 = 69.
    QCOMPARE(KeyNames::all().size(), 69);
    // Filling twice changes nothing.
    KeyNames::init();
    QCOMPARE(KeyNames::all().size(), 69);
}

void TestHotKey::table_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<int>("virtualKey");
    QTest::addColumn<QString>("name");
    // Both codes step by one from F1. For i = 3 that is F4 with 16777267 and 0x73, the pair
    // startupRegistration expects for the default key.
    for (int i = 0; i < 12; ++i)
        QTest::addRow("F%d", i + 1) << 16777264 + i << 0x70 + i << u"F%1"_s.arg(i + 1);
    // For digits the Qt code and the virtual key are the same number (48 is 0x30), and the name is
    // the digit itself.
    for (int i = 0; i < 10; ++i)
        QTest::addRow("digit %d", i) << 48 + i << 0x30 + i << QString::number(i);
    // Upper-case codes only; notInTable checks that the lower-case code of a is absent.
    for (int i = 0; i < 26; ++i)
        QTest::addRow("letter %c", 'A' + i) << 65 + i << 0x41 + i << QString(QChar('A' + i));
    // The names of punctuation keys are the character itself; only the row labels spell them out.
    const struct
    {
        const char *row;
        int qt;
        int vk;
        const char16_t *name;
    } singles[] = {
        {"Insert", 16777222, 0x2D, u"Insert"},
        {"Left", 16777234, 0x25, u"Left"},
        {"Up", 16777235, 0x26, u"Up"},
        {"Right", 16777236, 0x27, u"Right"},
        {"Down", 16777237, 0x28, u"Down"},
        {"PageDown", 16777239, 0x22, u"PageDown"},
        {"PageUp", 16777238, 0x21, u"PageUp"},
        {"Home", 16777232, 0x24, u"Home"},
        {"End", 16777233, 0x23, u"End"},
        {"CapsLock", 16777252, 0x14, u"CapsLock"},
        {"backquote", 96, 0xC0, u"\u0060"},
        {"minus", 45, 0xBD, u"-"},
        {"equal", 61, 0xBB, u"="},
        {"bracket left", 91, 0xDB, u"["},
        {"bracket right", 93, 0xDD, u"]"},
        {"backslash", 92, 0xDC, u"\\"},
        {"semicolon", 59, 0xBA, u";"},
        {"apostrophe", 39, 0xDE, u"'"},
        {"comma", 44, 0xBC, u","},
        {"period", 46, 0xBE, u"."},
        {"slash", 47, 0xBF, u"/"},
    };
    for (const auto &s : singles)
        QTest::newRow(s.row) << s.qt << s.vk << QString::fromUtf16(s.name);
}

void TestHotKey::table()
{
    QFETCH(int, qtKey);
    QFETCH(int, virtualKey);
    QFETCH(QString, name);
    // find returns a pointer, null when the code is not in the table.
    const KeyName *entry = KeyNames::find(qtKey);
    QVERIFY(entry);
    QCOMPARE(entry->virtualKey, virtualKey);
    QCOMPARE(entry->displayName, name);
}

void TestHotKey::notInTable_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::newRow("F13") << int(Qt::Key_F13);
    QTest::newRow("F24") << int(Qt::Key_F24);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Delete") << int(Qt::Key_Delete);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
    QTest::newRow("Shift") << int(Qt::Key_Shift);
    QTest::newRow("Control") << int(Qt::Key_Control);
    QTest::newRow("Alt") << int(Qt::Key_Alt);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("lower-case a code") << int('a');
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -1;
}

void TestHotKey::notInTable()
{
    QFETCH(int, qtKey);
    QVERIFY(!KeyNames::find(qtKey));
    // A key that is not in the table has no display text, and HotKeys refuses it before any
    // backend call.
    QCOMPARE(ShowHideHotKey::displayText(qtKey), QString());
    HotKeys keys(nullptr);
    QVERIFY(!keys.set(HotKeys::ShowHide, qtKey));
    QVERIFY(m_state.calls.isEmpty());
}

void TestHotKey::displayRule_data()
{
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    // Function keys stand alone with modifiers 0. The other rows get 6, which the text writes as
    // Shift + Ctrl.
    QTest::newRow("F1 alone") << int(Qt::Key_F1) << u"F1"_s << 0;
    QTest::newRow("F4 alone") << int(Qt::Key_F4) << u"F4"_s << 0;
    QTest::newRow("F12 alone") << int(Qt::Key_F12) << u"F12"_s << 0;
    QTest::newRow("letter") << int(Qt::Key_A) << u"Shift + Ctrl + A"_s << 6;
    QTest::newRow("digit") << int(Qt::Key_7) << u"Shift + Ctrl + 7"_s << 6;
    QTest::newRow("arrow") << int(Qt::Key_Left) << u"Shift + Ctrl + Left"_s << 6;
    QTest::newRow("backslash") << int(Qt::Key_Backslash) << u"Shift + Ctrl + \\"_s << 6;
    QTest::newRow("CapsLock") << int(Qt::Key_CapsLock) << u"Shift + Ctrl + CapsLock"_s << 6;
}

void TestHotKey::displayRule()
{
    QFETCH(int, qtKey);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QCOMPARE(ShowHideHotKey::displayText(qtKey), text);
    QCOMPARE(ShowHideHotKey::modifiersFor(qtKey), modifiers);
}

// The expected forms: letters in lower case, modifiers written CTRL+SHIFT, page keys under their X
// names Next and Prior. Keys outside the table, and 0, give an empty string.
void TestHotKey::desktopTrigger_data()
{
    // The freedesktop shortcuts format: X key names, the same modifier rule as the X11 and Windows keys.
    QTest::addColumn<int>("qtKey");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("F4 alone") << int(Qt::Key_F4) << u"F4"_s;
    QTest::newRow("F12 alone") << int(Qt::Key_F12) << u"F12"_s;
    QTest::newRow("letter, lower case") << int(Qt::Key_A) << u"CTRL+SHIFT+a"_s;
    QTest::newRow("digit") << int(Qt::Key_5) << u"CTRL+SHIFT+5"_s;
    QTest::newRow("page down is Next") << int(Qt::Key_PageDown) << u"CTRL+SHIFT+Next"_s;
    QTest::newRow("page up is Prior") << int(Qt::Key_PageUp) << u"CTRL+SHIFT+Prior"_s;
    QTest::newRow("backquote") << int(Qt::Key_QuoteLeft) << u"CTRL+SHIFT+grave"_s;
    QTest::newRow("bracket") << int(Qt::Key_BracketLeft) << u"CTRL+SHIFT+bracketleft"_s;
    QTest::newRow("caps lock") << int(Qt::Key_CapsLock) << u"CTRL+SHIFT+Caps_Lock"_s;
    QTest::newRow("F13: not a hot key") << int(Qt::Key_F13) << QString();
    QTest::newRow("Escape: not a hot key") << int(Qt::Key_Escape) << QString();
    QTest::newRow("none stored") << 0 << QString();
}

void TestHotKey::desktopTrigger()
{
    QFETCH(int, qtKey);
    QFETCH(QString, trigger);
    QCOMPARE(ShowHideHotKey::desktopTrigger(qtKey), trigger);
}

void TestHotKey::everyKeyHasADesktopTrigger()
{
    // A key the user can pick is one the desktop can be asked for.
    const auto &names = KeyNames::all();
    // all() is keyed by Qt key, so it.key() is the code to ask for. On failure the message shows
    // the display name.
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        QVERIFY2(!ShowHideHotKey::desktopTrigger(it.key()).isEmpty(), qPrintable(it.value().displayName));
}

void TestHotKey::editTakesKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("heldModifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("registration");
    QTest::newRow("A") << int(Qt::Key_A) << int(Qt::NoModifier) << u"Shift + Ctrl + A"_s << reg(6, 0x41);
    // Modifiers held while pressing are ignored: A still registers with 6 and F9 with 0, because
    // each key follows its own rule.
    QTest::newRow("A with Alt held") << int(Qt::Key_A) << int(Qt::AltModifier) << u"Shift + Ctrl + A"_s << reg(6, 0x41);
    QTest::newRow("A with Ctrl+Shift held")
        << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::ShiftModifier) << u"Shift + Ctrl + A"_s << reg(6, 0x41);
    QTest::newRow("F9") << int(Qt::Key_F9) << int(Qt::NoModifier) << u"F9"_s << reg(0, 0x78);
    QTest::newRow("F9 with Ctrl held") << int(Qt::Key_F9) << int(Qt::ControlModifier) << u"F9"_s << reg(0, 0x78);
    QTest::newRow("slash") << int(Qt::Key_Slash) << int(Qt::NoModifier) << u"Shift + Ctrl + /"_s << reg(6, 0xBF);
}

void TestHotKey::editTakesKey()
{
    QFETCH(int, key);
    QFETCH(int, heldModifiers);
    QFETCH(QString, text);
    QFETCH(QString, registration);
    KeyField field;
    HotKeySettingEdit &edit = field.edit;
    QTest::keyClick(&edit, Qt::Key(key), Qt::KeyboardModifiers(heldModifiers));
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.currentKey(), key);
    QCOMPARE(GlobalSettings::instance()->hotKey(), key);
    // The current key is given back before the new one is registered, even on the first key taken.
    QCOMPARE(m_state.calls, (QStringList{unreg(), registration}));
}

void TestHotKey::editIgnores_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Shift alone") << int(Qt::Key_Shift);
    QTest::newRow("Control alone") << int(Qt::Key_Control);
    QTest::newRow("Alt alone") << int(Qt::Key_Alt);
    QTest::newRow("Meta alone") << int(Qt::Key_Meta);
    QTest::newRow("F13") << int(Qt::Key_F13);
    QTest::newRow("F20") << int(Qt::Key_F20);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestHotKey::editIgnores()
{
    QFETCH(int, key);
    // The setting, the text and the current key are made to agree by hand, so any change after the
    // click can only come from the key.
    GlobalSettings::instance()->setValue(GlobalSettings::HotKey, Qt::Key_F4);
    KeyField field;
    HotKeySettingEdit &edit = field.edit;
    edit.setText(u"F4"_s);
    edit.setCurrentKey(Qt::Key_F4);
    QTest::keyClick(&edit, Qt::Key(key));
    QCOMPARE(edit.text(), u"F4"_s);
    QCOMPARE(edit.currentKey(), int(Qt::Key_F4));
    QCOMPARE(GlobalSettings::instance()->hotKey(), int(Qt::Key_F4));
    QVERIFY(m_state.calls.isEmpty());
}

void TestHotKey::editSameKeyDoesNothing()
{
    KeyField field;
    HotKeySettingEdit &edit = field.edit;
    QTest::keyClick(&edit, Qt::Key_Q);
    m_state.calls.clear();
    QTest::keyClick(&edit, Qt::Key_Q);
    // Held Shift is ignored like any other modifier, so Shift+Q is the same Q and makes no calls.
    QTest::keyClick(&edit, Qt::Key_Q, Qt::ShiftModifier);
    QVERIFY(m_state.calls.isEmpty());
    QCOMPARE(edit.text(), u"Shift + Ctrl + Q"_s);
}

void TestHotKey::editDeleteThenSameKeyReRegisters()
{
    KeyField field;
    HotKeySettingEdit &edit = field.edit;
    QTest::keyClick(&edit, Qt::Key_F9);
    m_state.calls.clear();
    // Delete and Backspace both clear the field, so the whole round runs for each of them.
    for (Qt::Key clearKey : {Qt::Key_Delete, Qt::Key_Backspace}) {
        QTest::keyClick(&edit, clearKey);
        QCOMPARE(edit.text(), QString());
        QCOMPARE(edit.currentKey(), 0);
        // Clearing the edit does not touch the registered key or the stored one.
        QVERIFY(m_state.calls.isEmpty());
        // 0x78 is what F9 registered above (see reg(0, 0x78) in editTakesKey).
        QCOMPARE(m_state.registered, 0x78);
        QCOMPARE(GlobalSettings::instance()->hotKey(), int(Qt::Key_F9));

        // With currentKey cleared to 0, the same key counts as new and is registered again, unlike
        // in editSameKeyDoesNothing.
        QTest::keyClick(&edit, Qt::Key_F9);
        QCOMPARE(m_state.calls, (QStringList{unreg(), reg(0, 0x78)}));
        QCOMPARE(edit.text(), u"F9"_s);
        m_state.calls.clear();
    }
}

void TestHotKey::editRefusedKey()
{
    KeyField field;
    HotKeySettingEdit &edit = field.edit;
    QTest::keyClick(&edit, Qt::Key_F9);
    // B is 0x42 (0x41 + 1 in the letter rows), so only the new key is refused.
    m_state.refusedKeys.insert(0x42);
    m_state.calls.clear();
    QTest::keyClick(&edit, Qt::Key_B);
    // The old key is gone and the new one refused: no hot key, the old text and setting stay.
    QCOMPARE(m_state.calls, (QStringList{unreg(), reg(6, 0x42)}));
    QCOMPARE(m_state.registered, 0);
    QCOMPARE(edit.text(), u"F9"_s);
    QCOMPARE(edit.currentKey(), int(Qt::Key_F9));
    QCOMPARE(GlobalSettings::instance()->hotKey(), int(Qt::Key_F9));
}

void TestHotKey::editTextIsNeverTyped()
{
    KeyField field;
    HotKeySettingEdit &edit = field.edit;
    // With input methods off, composed text is not offered to the field.
    QVERIFY(!edit.testAttribute(Qt::WA_InputMethodEnabled));
    QTest::keyClicks(&edit, u"hello"_s);
    // Each typed letter replaces the key, so only the last one, o, is left, shown in upper case
    // with the letter rule's modifiers.
    QCOMPARE(edit.text(), u"Shift + Ctrl + O"_s);
    // Composed text from an input method never lands in it either.
    QInputMethodEvent im;
    im.setCommitString(u"你好"_s);
    QCoreApplication::sendEvent(&edit, &im);
    QVERIFY(!edit.text().contains(u"你好"_s));
}

void TestHotKey::startupRegistration_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("capture"); // 0: the capture key is off, as by default
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("default F4") << int(Qt::Key_F4) << 0 << QStringList{reg(0, 0x73)};
    QTest::newRow("letter Q") << int(Qt::Key_Q) << 0 << QStringList{reg(6, 0x51)};
    QTest::newRow("not in table") << int(Qt::Key_F13) << 0 << QStringList();
    QTest::newRow("garbage code") << 123456789 << 0 << QStringList();
    // C is 0x41 + 2 = 0x43, printed in hex as 43 with modifiers 6, under the capture key's own id.
    const int captureId = HotKeys::idOf(HotKeys::Capture);
    QTest::newRow("capture key C") << int(Qt::Key_F4) << int(Qt::Key_C)
                                   << QStringList{reg(0, 0x73), u"register %1 6 43"_s.arg(captureId)};
    // One key cannot do both: the show/hide key keeps it, the capture key is refused.
    QTest::newRow("capture key is the show/hide key")
        << int(Qt::Key_F4) << int(Qt::Key_F4) << QStringList{reg(0, 0x73)};
}

void TestHotKey::startupRegistration()
{
    QFETCH(int, stored);
    QFETCH(int, capture);
    QFETCH(QStringList, calls);
    // Installed before the dialog is built, so anything the dialog asks of the network goes to it.
    installFakeNetwork();
    GlobalSettings::instance()->setValue(GlobalSettings::HotKey, stored);
    if (capture)
        QVERIFY(GlobalSettings::instance()->setValue(GlobalSettings::CaptureHotKey, capture));
    MainDialog dialog;
    // Keys are registered when the settings finish loading, not when the dialog is built, so the
    // calls are compared after this call.
    dialog.onSettingsLoadFinished();
    QCOMPARE(m_state.calls, calls);
    // The capture key is held exactly in the row that expects two registrations.
    QCOMPARE(dialog.hotKeys()->isRegistered(HotKeys::Capture), calls.size() == 2);
}

void TestHotKey::recognition_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("virtualKey");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("toggles");
    // Called again with the same name, it must give the id the show/hide key was registered under;
    // rows with atom + 1 test another id.
    const int atom = createHotKeyAtom(u"QuorvikPcAssist"_s);
    // The row names give the modifier bits: 2 for Ctrl, 4 for Shift, 6 for both and 7 with Alt
    // added. A function key toggles with 0 or 6, a key of the letter rule only with exactly 6.
    QTest::newRow("F4 alone") << int(Qt::Key_F4) << atom << 0x73 << 0 << true;
    QTest::newRow("F4 with Ctrl+Shift") << int(Qt::Key_F4) << atom << 0x73 << 6 << true;
    QTest::newRow("F4 with Ctrl") << int(Qt::Key_F4) << atom << 0x73 << 2 << false;
    QTest::newRow("F4, another id") << int(Qt::Key_F4) << atom + 1 << 0x73 << 0 << false;
    QTest::newRow("another key") << int(Qt::Key_F4) << atom << 0x74 << 0 << false;
    QTest::newRow("A with Ctrl+Shift") << int(Qt::Key_A) << atom << 0x41 << 6 << true;
    QTest::newRow("A alone") << int(Qt::Key_A) << atom << 0x41 << 0 << false;
    QTest::newRow("A with Ctrl+Shift+Alt") << int(Qt::Key_A) << atom << 0x41 << 7 << false;
    // 0x7C continues the F row past F12. Since F13 is not in the table, no press toggles anything.
    QTest::newRow("stored key not in table") << int(Qt::Key_F13) << atom << 0x7C << 0 << false;
    QTest::newRow("F12 alone") << int(Qt::Key_F12) << atom << 0x7B << 0 << true;
    QTest::newRow("F12 with Shift") << int(Qt::Key_F12) << atom << 0x7B << 4 << false;
    QTest::newRow("digit alone") << int(Qt::Key_7) << atom << 0x37 << 0 << false;
    QTest::newRow("backslash with Ctrl+Shift") << int(Qt::Key_Backslash) << atom << 0xDC << 6 << true;
    // 0x41 is the virtual key of A, not of Q (0x51), so a stored Q does not react to it.
    QTest::newRow("letter code of another key") << int(Qt::Key_Q) << atom << 0x41 << 6 << false;
}

void TestHotKey::recognition()
{
    QFETCH(int, stored);
    QFETCH(int, id);
    QFETCH(int, virtualKey);
    QFETCH(int, modifiers);
    QFETCH(bool, toggles);
    installFakeNetwork();
    GlobalSettings::instance()->setValue(GlobalSettings::HotKey, stored);
    MainDialog dialog;
    QVERIFY(!dialog.isVisible());
    // Delivered the way the window system delivers it.
    GlobalHotKey::instance()->deliver(id, virtualKey, modifiers);
    QCOMPARE(dialog.isVisible(), toggles);
    // A second matching press hides the window again. For rows that do not toggle, the window
    // stays hidden both times.
    GlobalHotKey::instance()->deliver(id, virtualKey, modifiers);
    QVERIFY(!dialog.isVisible());
}

void TestHotKey::matches_data()
{
    // The same rows serve the rule alone.
    recognition_data();
}

// The key rule alone, as HotKeys asks it for every press delivered under the key's id.
void TestHotKey::matches()
{
    QFETCH(int, stored);
    QFETCH(int, id);
    QFETCH(int, virtualKey);
    QFETCH(int, modifiers);
    QFETCH(bool, toggles);
    // Rows under another id only make sense where HotKeys compares ids, so they are skipped here.
    if (id != HotKeys::idOf(HotKeys::ShowHide))
        QSKIP("telling the keys' ids apart is HotKeys' (recognition)");
    QCOMPARE(ShowHideHotKey::matches(stored, virtualKey, modifiers), toggles);
}

void TestHotKey::quitUnregisters()
{
    installFakeNetwork();
    // OnlyHideWhenClose is off so that onClose is expected to give the keys back rather than just
    // hide.
    GlobalSettings::instance()->setValue(GlobalSettings::OnlyHideWhenClose, false);
    MainDialog dialog;
    dialog.onSettingsLoadFinished();
    m_state.calls.clear();
    dialog.onClose();
    // Both keys are given back, the capture key too although it was never set.
    QCOMPARE(m_state.calls, (QStringList{unreg(), u"unregister %1"_s.arg(HotKeys::idOf(HotKeys::Capture))}));
}

void TestHotKey::set_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("refusedKey"); // a virtual key another program holds
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("stored"); // the action's key the next start reads
    QTest::addColumn<bool>("held");
    // The capture key is given back at the start of every change to it, as several rows expect.
    const QString unregCapture = u"unregister %1"_s.arg(HotKeys::idOf(HotKeys::Capture));
    const int F4 = Qt::Key_F4;
    QTest::newRow("show/hide F9") << int(HotKeys::ShowHide) << int(Qt::Key_F9) << 0 << true
                                  << QStringList{unreg(), reg(0, 0x78)} << int(Qt::Key_F9) << true;
    QTest::newRow("capture C") << int(HotKeys::Capture) << int(Qt::Key_C) << 0 << true
                               << QStringList{unregCapture, u"register %1 6 43"_s.arg(HotKeys::idOf(HotKeys::Capture))}
                               << int(Qt::Key_C) << true;
    QTest::newRow("outside the table: nothing changes")
        << int(HotKeys::ShowHide) << int(Qt::Key_F13) << 0 << false << QStringList() << F4 << true;
    QTest::newRow("no show/hide key: nothing changes")
        << int(HotKeys::ShowHide) << 0 << 0 << false << QStringList() << F4 << true;
    // Key 0 turns the capture key off: that counts as success, only the unregister happens, and 0
    // is stored.
    QTest::newRow("capture off") << int(HotKeys::Capture) << 0 << 0 << true << QStringList{unregCapture} << 0 << false;
    // The old key is given back before the refusal, so nothing is held afterwards, while the
    // stored F4 is kept.
    QTest::newRow("refused: no key left, the stored one kept")
        << int(HotKeys::ShowHide) << int(Qt::Key_B) << 0x42 << false << QStringList{unreg(), reg(6, 0x42)} << F4
        << false;
    // The capture key is given back first; the conflict with the show/hide key then stops it
    // before any register.
    QTest::newRow("the show/hide key as capture key")
        << int(HotKeys::Capture) << F4 << 0 << false << QStringList{unregCapture} << 0 << false;
}

void TestHotKey::set()
{
    QFETCH(int, action);
    QFETCH(int, key);
    QFETCH(int, refusedKey);
    QFETCH(bool, taken);
    QFETCH(QStringList, calls);
    QFETCH(int, stored);
    QFETCH(bool, held);
    // Without a file, the reload below shows only what set() itself wrote.
    QFile::remove(DataFolders::settingsFilePath());
    HotKeys keys(nullptr);
    keys.registerStored(); // F4 for show/hide
    m_state.calls.clear();
    if (refusedKey)
        m_state.refusedKeys << refusedKey;
    QCOMPARE(keys.set(HotKeys::Action(action), key), taken);
    QCOMPARE(m_state.calls, calls);
    QCOMPARE(keys.isRegistered(HotKeys::Action(action)), held);
    // On disk at once, without waiting for the event loop.
    GlobalSettings *settings = GlobalSettings::instance();
    settings->resetForTest();
    settings->load(DataFolders::settingsFilePath());
    // Read after the reload, so stored is what the next start would see.
    QCOMPARE(keys.key(HotKeys::Action(action)), stored);
}

void TestHotKey::escapeKeepsCapturedKey()
{
    GlobalSettings *settings = GlobalSettings::instance();
    settings->setValue(GlobalSettings::HotKey, int(Qt::Key_F4));
    // The file starts with F4, so finding F9 after the reload shows the capture reached the disk.
    QVERIFY(settings->save(DataFolders::settingsFilePath()));
    HotKeys keys(nullptr);
    SettingsDialog dialog(&keys);
    dialog.show();
    // Looked up by object name, the edit the dialog builds for the show/hide key.
    auto *edit = dialog.findChild<HotKeySettingEdit *>(u"hotKeyEdit_"_s);
    QVERIFY(edit);
    QTest::keyClick(edit, Qt::Key_F9);
    QCOMPARE(edit->currentKey(), int(Qt::Key_F9));
    // Escape closes the dialog but does not undo the key captured before it.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QVERIFY(!dialog.isVisible());
    // The next start reads the captured key.
    settings->resetForTest();
    settings->load(DataFolders::settingsFilePath());
    QCOMPARE(settings->hotKey(), int(Qt::Key_F9));
}

void TestHotKey::autoRepeatIgnored_data()
{
    // Events of one key: "p<time>" a press, "r<time>" a release; the presses taken as new.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<int>("newPresses");
    QTest::newRow("one tap") << QStringList{u"p100"_s, u"r180"_s} << 1;
    // Presses at 600, 630 and 660 come while the key is still down, so they count as repeats.
    QTest::newRow("held, detectable repeat") << QStringList{u"p100"_s, u"p600"_s, u"p630"_s, u"p660"_s, u"r700"_s} << 1;
    // A release and a press with the same time stamp are read as a repeat, not as a new tap.
    QTest::newRow("held, release and press at the same time")
        << QStringList{u"p100"_s, u"r600"_s, u"p600"_s, u"r630"_s, u"p630"_s, u"r700"_s} << 1;
    QTest::newRow("two taps") << QStringList{u"p100"_s, u"r150"_s, u"p300"_s, u"r350"_s} << 2;
    // After the release at 650 the press at 900 is new, while the press at 1400 is a repeat of it.
    QTest::newRow("held twice") << QStringList{u"p100"_s, u"p600"_s, u"r650"_s, u"p900"_s, u"p1400"_s, u"r1450"_s} << 2;
    // The second press comes 4900 later with no release in between and is still taken as new.
    QTest::newRow("a lost release does not kill the key") << QStringList{u"p100"_s, u"p5000"_s} << 2;
    // The 32-bit time wraps: from 4294967290 to 20 is 20 + 4294967296 - 4294967290 = 26, so the
    // key counts as held.
    QTest::newRow("server clock wraps while held")
        << QStringList{u"p4294967200"_s, u"p4294967290"_s, u"p20"_s, u"r60"_s} << 1;
}

void TestHotKey::autoRepeatIgnored()
{
    QFETCH(QStringList, events);
    QFETCH(int, newPresses);
    KeyRepeat repeat;
    int taken = 0;
    for (const QString &event : std::as_const(events)) {
        // mid(1) drops the p or r. All the values fit in 32 bits.
        const auto time = std::uint32_t(event.mid(1).toULongLong());
        if (event.startsWith(u'p'))
            taken += repeat.isNewPress(74, time) ? 1 : 0;
        else
            repeat.released(74, time);
    }
    QCOMPARE(taken, newPresses);
}

QPA_TEST_MAIN(TestHotKey)
#include "tst_hotkey.moc"
