#pragma once
// The pages of freed heap memory, handed back to the system. The C library keeps what is freed
// in its main heap resident, to hand it out again: memory taken and freed in bulk every frame
// then keeps the process's resident memory at the most that any frame so far needed, and raises
// it whenever a frame needs more than any before, or finds the holes of the frames before it
// split by smaller blocks that outlived them. A page handed back costs a page fault when it is
// used again.
namespace Platform {

void ReleaseFreeHeapPages();

} // namespace Platform
