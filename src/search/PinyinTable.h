// The toneless pinyin readings of Chinese characters, for matching names by what the user types.
#pragma once

#include <QLatin1StringView>

namespace PinyinTable {

// The readings of one character as syllable indexes, the most usual first.
struct Readings
{
    const quint16 *indexes = nullptr;
    int count = 0;
};

// The readings of c (重 → zhong, chong); none for anything outside the table.
Readings readingsOf(char16_t c);
// The syllable of an index from Readings, lower case without tone ("zhong"; ü is written v).
QLatin1StringView syllable(quint16 index);

} // namespace PinyinTable
