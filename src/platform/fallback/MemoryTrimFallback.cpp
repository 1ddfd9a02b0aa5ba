// C libraries without malloc_trim (the Windows CRT gives freed large blocks back by itself).
#include "MemoryTrim.h"

namespace MemoryTrim {

void giveBack() {}

} // namespace MemoryTrim
