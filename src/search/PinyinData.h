// The generated pinyin table (PinyinData.cpp, written by tools/pinyin/generate_pinyin_table.py).
// Constant data only: it is mapped with the program and costs nothing until first read.
#pragma once

#include <QtGlobal>

namespace PinyinData {

constexpr int kSyllableCount = 419;
// Longest syllable ("zhuang") plus its terminating NUL.
constexpr int kSyllableSize = 7;
constexpr char16_t kFirst = 0x3400;
constexpr char16_t kLast = 0x9FFF;
constexpr quint16 kMultiple = 0x8000;

extern const char kSyllables[kSyllableCount][kSyllableSize];
extern const quint16 kCodes[kLast - kFirst + 1];
extern const quint16 kLists[];

} // namespace PinyinData
