// Which of two readings of a line the picture itself bears out, where they read a character
// differently: each reading's character is drawn in a sans and a serif Chinese font and compared with the
// picture's, the characters paired in the line's order.
// The Simplified and the Traditional data each read the other script's characters as their own,
// and as surely, so their confidences cannot tell 紙 from 纸; the strokes can. Needs a GUI
// application (fonts); without one, or without a Chinese font, it has no opinion.
#pragma once

#include "OcrModule.h"

#include <QImage>

namespace GlyphComparison {

// Above 0: the second reading's differing Chinese characters look more like the picture's than the
// first's; below 0 the other way; 0: no such characters, or no fonts. line: the picture the engine
// read (8-bit grey, dark on light), in whose pixels the symbols' boxes are.
double preference(const QImage &line, const OcrModule::Reading &first, const OcrModule::Reading &second);

// How alike two glyph pictures are (8-bit grey, dark on light), each cut to its ink and brought to
// one small size: -1 to 1; 0 when either holds no ink.
double likeness(const QImage &a, const QImage &b);

} // namespace GlyphComparison
