/*
 * Answers every hot-key question from the key-name table through keyName. A key missing from it is
 * unusable, has virtual key 0, an empty display text and desktop trigger, and matches no press.
 * Modifiers follow one rule: a function key, judged by its virtual key, goes alone, and every
 * other key takes Ctrl+Shift. displayText builds on modifiersFor, while desktopTrigger names keys
 * by their Qt codes with its own map.
 */
#include "ShowHideHotKey.h"

#include "GlobalHotKey.h"
#include "KeyNames.h"
#include "VirtualKeys.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {
const KeyName *keyName(int qtKey)
{
    return KeyNames::find(qtKey);
}
} // namespace

bool ShowHideHotKey::isUsable(int qtKey)
{
    return keyName(qtKey) != nullptr;
}

int ShowHideHotKey::virtualKey(int qtKey)
{
    const KeyName *name = keyName(qtKey);
    return name ? name->virtualKey : 0;
}

int ShowHideHotKey::modifiersFor(int qtKey)
{
    const KeyName *name = keyName(qtKey);
    // A key outside the table also gets Ctrl+Shift here, so callers that need a real key check
    // isUsable first.
    return name && VirtualKey::isFunctionKey(name->virtualKey) ? GlobalHotKey::NoModifier
                                                               : GlobalHotKey::Control | GlobalHotKey::Shift;
}

QString ShowHideHotKey::displayText(int qtKey)
{
    const KeyName *name = keyName(qtKey);
    if (!name)
        return QString();
    return modifiersFor(qtKey) == GlobalHotKey::NoModifier ? name->displayName
                                                           : u"Shift + Ctrl + "_s + name->displayName;
}

bool ShowHideHotKey::matches(int qtKey, int virtualKey, int modifiers)
{
    const KeyName *name = keyName(qtKey);
    // Modifiers must be equal, not merely included, so Ctrl+Shift+Alt on the right key fails; a
    // function key pressed with Ctrl+Shift still matches, although it is registered alone.
    if (!name || name->virtualKey != virtualKey)
        return false;
    // A function key alone, or any key of the table with exactly Ctrl+Shift.
    return (modifiers == GlobalHotKey::NoModifier && VirtualKey::isFunctionKey(virtualKey))
        || modifiers == (GlobalHotKey::Control | GlobalHotKey::Shift);
}

QString ShowHideHotKey::desktopTrigger(int qtKey)
{
    if (!isUsable(qtKey))
        return QString();
    QString name;
    // Worked from the Qt code rather than the table's virtual key: Qt::Key_F5 gives Key_F5 -
    // Key_F1 + 1 = 5, so "F5".
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return QStringLiteral("F%1").arg(qtKey - Qt::Key_F1 + 1);
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        // Qt codes of letters and digits equal their upper-case characters, so Qt::Key_A becomes
        // "a", the lower-case X key name; digits stay as they are.
        name = QChar(qtKey).toLower();
    } else {
        // A usable key missing from this map returns an empty trigger. PageDown and PageUp take
        // the X names Next and Prior.
        static const QHash<int, const char *> names{{Qt::Key_Insert, "Insert"},
                                                    {Qt::Key_Left, "Left"},
                                                    {Qt::Key_Up, "Up"},
                                                    {Qt::Key_Right, "Right"},
                                                    {Qt::Key_Down, "Down"},
                                                    {Qt::Key_PageDown, "Next"},
                                                    {Qt::Key_PageUp, "Prior"},
                                                    {Qt::Key_Home, "Home"},
                                                    {Qt::Key_End, "End"},
                                                    {Qt::Key_CapsLock, "Caps_Lock"},
                                                    {Qt::Key_QuoteLeft, "grave"},
                                                    {Qt::Key_Minus, "minus"},
                                                    {Qt::Key_Equal, "equal"},
                                                    {Qt::Key_BracketLeft, "bracketleft"},
                                                    {Qt::Key_BracketRight, "bracketright"},
                                                    {Qt::Key_Backslash, "backslash"},
                                                    {Qt::Key_Semicolon, "semicolon"},
                                                    {Qt::Key_Apostrophe, "apostrophe"},
                                                    {Qt::Key_Comma, "comma"},
                                                    {Qt::Key_Period, "period"},
                                                    {Qt::Key_Slash, "slash"}};
        const char *known = names.value(qtKey);
        if (!known)
            return QString();
        name = QLatin1String(known);
    }
    // Every key but F1 to F12 gets the Ctrl+Shift prefix, as modifiersFor registers it, so
    // Qt::Key_Minus gives CTRL+SHIFT+minus.
    return QStringLiteral("CTRL+SHIFT+") + name;
}
