// Windows: a value under the user's Run key starts the program at login, unless the user switched
// it off in Task Manager (StartupApproved\Run), which Windows honours over the Run value.
#include "AutoStart.h"

#include <QDir>
#include <QSettings>

#include <windows.h>

namespace {

const QString kRunKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
// Where Task Manager keeps whether each Run entry is switched on.
const QString kApprovedKey = QStringLiteral(
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run");
constexpr wchar_t kApprovedSubKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
const QString kValueName = QStringLiteral("QuorvikPcAssist");

// Task Manager writes 12 bytes: a state (2 or 6 on, 3 or 7 off: the low bit says "off") and the
// time it was switched off. QSettings would read binary values as text, so the raw call.
bool switchedOffInTaskManager()
{
    BYTE state[16] = {};
    DWORD size = sizeof(state);
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, kApprovedSubKey,
                                        reinterpret_cast<LPCWSTR>(kValueName.utf16()), RRF_RT_REG_BINARY, nullptr,
                                        state, &size);
    // Missing, another type or longer than Task Manager writes: Windows starts the program.
    return status == ERROR_SUCCESS && size > 0 && (state[0] & 1) != 0;
}

} // namespace

namespace AutoStart {

bool isSupported()
{
    return true;
}

bool isEnabled()
{
    const QSettings run(kRunKey, QSettings::NativeFormat);
    return !run.value(kValueName).toString().trimmed().isEmpty() && !switchedOffInTaskManager();
}

bool setEnabled(bool enabled, const QString &program)
{
    QSettings run(kRunKey, QSettings::NativeFormat);
    if (enabled) {
        run.setValue(kValueName, u'"' + QDir::toNativeSeparators(program) + u'"');
        // Without Task Manager's entry Windows starts the program: ticking the box switches it
        // on there too.
        QSettings approved(kApprovedKey, QSettings::NativeFormat);
        approved.remove(kValueName);
        approved.sync();
    } else {
        run.remove(kValueName);
    }
    run.sync();
    return run.status() == QSettings::NoError && isEnabled() == enabled;
}

} // namespace AutoStart
