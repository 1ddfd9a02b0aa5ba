#include "MemoryTrim.h"

#include <malloc.h>

namespace MemoryTrim {

void giveBack()
{
    // Also releases the free pages inside the heap, not only its top (glibc 2.8 on).
    malloc_trim(0);
}

} // namespace MemoryTrim
