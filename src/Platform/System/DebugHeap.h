#pragma once
// The runtime's debug heap: every block carries its block type and the source file and line
// that allocated it, and the live blocks can be counted and listed for leak reports.
#include <cstddef>
#include <cstdint>

namespace Platform {

void* DebugAlloc(size_t nSize, uint32_t nBlockType, const char* pFile, int nLine);
// Grows or shrinks a block, keeping its type; a NULL block allocates a new one.
void* DebugRealloc(void* pBlock, size_t nSize, uint32_t nBlockType, const char* pFile, int nLine);
void DebugFree(void* pBlock);

size_t DebugHeapLiveBlocks(uint32_t nBlockType);
size_t DebugHeapLiveBlocks();

// Prints one line per live block ("file (line): N bytes, type 0x...") to the debugger output
// and answers the number of blocks listed.
size_t DebugHeapReportLeaks();

} // namespace Platform
