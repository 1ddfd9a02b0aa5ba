// The keys a hot key may use: their Windows virtual-key codes and display names.
#pragma once

#include <QMap>
#include <QString>

// Windows virtual-key code and display name of a key the hot key may use.
struct KeyName
{
    int virtualKey = 0;
    QString displayName;
};

namespace KeyNames {

// Fills the table (once); the program does it at start, before a hot key is read or registered.
void init();
// The table entry of a Qt key code, or null when the key may not be used.
const KeyName *find(int qtKey);
// The whole table, ordered by Qt key code.
const QMap<int, KeyName> &all();

} // namespace KeyNames
