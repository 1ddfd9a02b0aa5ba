// The text of a data file as UTF-8, its encoding guessed from the bytes when nothing declares it.
#pragma once

#include <QByteArray>

namespace DataFileText {

struct Decoded
{
    QByteArray utf8;
    // Bytes that were not text in the encoding chosen, each shown as U+FFFD: the file's original
    // is worth keeping, and the user should hear of it.
    int replaced = 0;
    // Both UTF-8 and GB18030 read it without a fault, and the reading taken is a guess: the
    // original is worth keeping aside, and the user should hear of it.
    bool guessed = false;
};

// bytes as UTF-8 XML for the reader. A byte order mark or a declaration naming another encoding is
// left to the parser. Otherwise: zero bytes in every other place make UTF-16; UTF-8 that is valid
// apart from a few bytes stays UTF-8 (those bytes replaced); a file that is not near-valid UTF-8
// but decodes cleanly as GB18030 (the 8-bit files of the program this one replaces) is GB18030;
// anything else is UTF-8 with its bad bytes replaced. A short file that reads cleanly both ways is
// GB18030 (guessed) only when that reading is all common Chinese text and the UTF-8 one is not
// text of any one script (the "˭˵" of a GBK "谁说"). Characters XML cannot carry are cleaned by
// the rule of XmlText::cleanUtf8 and not counted.
Decoded toUtf8(const QByteArray &bytes);

} // namespace DataFileText
