// Hands freed heap back to the system after a large release (a capture's pictures, the pages of
// a hidden window). The C library keeps what it freed for reuse, and keeps all of it when a small
// block still in use sits above it: a tray program that rests all day would go on holding the
// peak of its busiest moment.
#pragma once

namespace MemoryTrim {

// Returns what the allocator holds free, where the C library can do that (glibc); else nothing.
void giveBack();

} // namespace MemoryTrim
