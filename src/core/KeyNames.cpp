/*
 * Builds one process-wide map from Qt key codes to a Windows virtual-key code and a display name
 * the first time init runs. find and all only read that map, so before init it is empty and find
 * returns null for every key. Function keys, digits and letters are filled by offset from their
 * first code, and the other keys come from a fixed list.
 */
#include "KeyNames.h"

#include "VirtualKeys.h"

#include <Qt>

using namespace Qt::StringLiterals;

namespace {

QMap<int, KeyName> &table()
{
    static QMap<int, KeyName> keys;
    return keys;
}

} // namespace

void KeyNames::init()
{
    QMap<int, KeyName> &table = ::table();
    // A filled table means init already ran, so a second call changes nothing.
    if (!table.isEmpty())
        return;

    // Function keys, digits and letters map to consecutive Windows virtual-key codes.
    for (int i = 0; i < 12; ++i)
        table.insert(Qt::Key_F1 + i, KeyName{VirtualKey::F1 + i, u"F"_s + QString::number(i + 1)});
    // For i = 7 this maps Qt::Key_0 + 7 to the name "7"; for letters, i = 2 gives the name "C".
    for (int i = 0; i < 10; ++i)
        table.insert(Qt::Key_0 + i, KeyName{VirtualKey::Digit0 + i, QString::number(i)});
    for (int i = 0; i < 26; ++i)
        table.insert(Qt::Key_A + i, KeyName{VirtualKey::A + i, QString(QChar(u'A' + i))});

    const struct
    {
        int qtKey;
        int virtualKey;
        const char16_t *name;
    } singles[] = {
        {Qt::Key_Insert, VirtualKey::Insert, u"Insert"},
        {Qt::Key_Left, VirtualKey::Left, u"Left"},
        {Qt::Key_Up, VirtualKey::Up, u"Up"},
        {Qt::Key_Right, VirtualKey::Right, u"Right"},
        {Qt::Key_Down, VirtualKey::Down, u"Down"},
        {Qt::Key_PageDown, VirtualKey::PageDown, u"PageDown"},
        {Qt::Key_PageUp, VirtualKey::PageUp, u"PageUp"},
        {Qt::Key_Home, VirtualKey::Home, u"Home"},
        {Qt::Key_End, VirtualKey::End, u"End"},
        {Qt::Key_CapsLock, VirtualKey::CapsLock, u"CapsLock"},
        {Qt::Key_QuoteLeft, VirtualKey::Grave, u"`"},
        {Qt::Key_Minus, VirtualKey::Minus, u"-"},
        {Qt::Key_Equal, VirtualKey::Equal, u"="},
        {Qt::Key_BracketLeft, VirtualKey::BracketLeft, u"["},
        {Qt::Key_BracketRight, VirtualKey::BracketRight, u"]"},
        {Qt::Key_Backslash, VirtualKey::Backslash, u"\\"},
        {Qt::Key_Semicolon, VirtualKey::Semicolon, u";"},
        {Qt::Key_Apostrophe, VirtualKey::Apostrophe, u"'"},
        {Qt::Key_Comma, VirtualKey::Comma, u","},
        {Qt::Key_Period, VirtualKey::Period, u"."},
        {Qt::Key_Slash, VirtualKey::Slash, u"/"},
    };
    // QMap::insert replaces an entry with the same Qt key, so the last row for a key wins.
    for (const auto &entry : singles)
        table.insert(entry.qtKey, KeyName{entry.virtualKey, QString::fromUtf16(entry.name)});
}

const QMap<int, KeyName> &KeyNames::all()
{
    return table();
}

const KeyName *KeyNames::find(int qtKey)
{
    const auto it = all().constFind(qtKey);
    // Points into the static table, which only init fills, once, so the pointer stays valid
    // afterwards.
    return it == all().constEnd() ? nullptr : &it.value();
}
