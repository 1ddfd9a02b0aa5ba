// What a helper process of the program (qpa-ocr) does to itself before it reads its input: caps
// its own memory and processor time, so that a hostile or merely huge input ends it rather than the
// machine's patience, and ends with the program that started it. Its standard streams carry bytes.
#pragma once

#include <QtGlobal>

namespace HelperProcess {

// Caps this process at memoryBytes of address space and cpuSeconds of processor time (all its
// threads together), and has the system end it when its parent ends, where the system can. Whether
// the caps were set.
bool limitSelf(qint64 memoryBytes, int cpuSeconds);

// Standard input and output carry bytes untranslated (Windows turns "\n" into "\r\n" otherwise).
void useBinaryStandardStreams();

} // namespace HelperProcess
