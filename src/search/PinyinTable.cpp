/*
 * Answers pinyin lookups from the generated constant tables. Results point into static data
 * (kEachIndex or kLists), so they stay valid for the whole run and nothing is copied.
 */
#include "PinyinTable.h"

#include "PinyinData.h"

#include <array>
#include <cstring>

namespace PinyinTable {
namespace {

// Single readings are stored inline; this gives them an address like the lists have.
constexpr std::array<quint16, PinyinData::kSyllableCount> kEachIndex = [] {
    std::array<quint16, PinyinData::kSyllableCount> indexes{};
    for (int i = 0; i < PinyinData::kSyllableCount; ++i)
        indexes[i] = quint16(i);
    return indexes;
}();

} // namespace

Readings readingsOf(char16_t c)
{
    if (c < PinyinData::kFirst || c > PinyinData::kLast)
        return {};
    const quint16 code = PinyinData::kCodes[c - PinyinData::kFirst];
    if (code == 0)
        return {};
    // Without the kMultiple bit, code is the syllable index plus one, so that 0 can mean no
    // reading: code 5 is index 4. With the bit set, the rest is an offset into kLists, whose first
    // word is the count and the indexes follow.
    if (!(code & PinyinData::kMultiple))
        return {&kEachIndex[code - 1], 1};
    const quint16 *list = &PinyinData::kLists[code & ~PinyinData::kMultiple];
    return {list + 1, int(*list)};
}

QLatin1StringView syllable(quint16 index)
{
    if (index >= PinyinData::kSyllableCount)
        return {};
    const char *text = PinyinData::kSyllables[index];
    return QLatin1StringView(text, qsizetype(std::strlen(text)));
}

} // namespace PinyinTable
