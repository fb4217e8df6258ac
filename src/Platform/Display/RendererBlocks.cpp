// The software renderer's blocks, served from a pool of their own. Mesa's llvmpipe bins each
// frame's triangles in blocks of 64 KiB and a small header, megabytes of them a frame, and
// frees them a frame later: from the C library's heap they left its resident memory rising frame
// by frame, or cost a stall every time the heap's free pages were handed back. The renderer's
// blocks come from no call of ours, so the program's malloc, free, calloc and realloc are
// replaced: a request of the blocks' size goes to a BlockPool, every other to the C library as
// before. malloc_usable_size is replaced too, since the C library's would read a pool block as
// its own; its other allocation calls (posix_memalign and the like) keep their blocks in its heap,
// which free hands back to it.
//
// Linked into the game program alone, and not in the sanitizer tree, whose runtime owns malloc.
#include "Platform/System/BlockPool.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <malloc.h>
#include <mutex>

extern "C" {
void* __libc_malloc(size_t nSize);
void __libc_free(void* pBlock);
void* __libc_calloc(size_t nCount, size_t nSize);
void* __libc_realloc(void* pBlock, size_t nSize);
}

namespace {

constexpr size_t PAGE_SIZE = 4096;
// The renderer asks for 64 KiB and its block's header; a slot of 68 KiB takes any request from
// 64 KiB up.
constexpr size_t LEAST_POOLED_SIZE = 64 * 1024;
constexpr size_t SLOT_SIZE = 17 * PAGE_SIZE;
// 136 MB of address space, several times what the busiest frame has needed; beyond it the C
// library serves.
constexpr size_t SLOT_COUNT = 2048;
// A slot empty for a second or two has its pages handed back.
constexpr uint64_t IDLE_MS = 1000;

constinit Platform::BlockPool g_Pool{SLOT_SIZE, SLOT_COUNT, IDLE_MS};
constinit std::mutex g_PoolLock;

bool IsPooledSize(size_t nSize) { return nSize >= LEAST_POOLED_SIZE && nSize <= SLOT_SIZE; }

uint64_t NowMs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

void* TakePooled()
{
    std::lock_guard lock(g_PoolLock);
    return g_Pool.Take(NowMs());
}

void GivePooled(void* pBlock)
{
    std::lock_guard lock(g_PoolLock);
    g_Pool.Give(pBlock, NowMs());
}

} // namespace

extern "C" {

void* malloc(size_t nSize)
{
    if (IsPooledSize(nSize)) {
        if (void* pBlock = TakePooled())
            return pBlock;
    }
    return __libc_malloc(nSize);
}

void free(void* pBlock)
{
    if (g_Pool.Owns(pBlock))
        GivePooled(pBlock);
    else
        __libc_free(pBlock);
}

void* calloc(size_t nCount, size_t nSize)
{
    size_t nTotal;
    if (!__builtin_mul_overflow(nCount, nSize, &nTotal) && IsPooledSize(nTotal)) {
        if (void* pBlock = TakePooled())
            return std::memset(pBlock, 0, nTotal);
    }
    return __libc_calloc(nCount, nSize);
}

void* realloc(void* pBlock, size_t nSize)
{
    if (pBlock == nullptr)
        return malloc(nSize);
    if (!g_Pool.Owns(pBlock))
        return __libc_realloc(pBlock, nSize);
    if (nSize == 0) {
        free(pBlock);
        return nullptr;
    }
    if (nSize <= SLOT_SIZE)
        return pBlock;
    void* pLarger = malloc(nSize);
    if (pLarger == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    std::memcpy(pLarger, pBlock, SLOT_SIZE);
    free(pBlock);
    return pLarger;
}

size_t malloc_usable_size(void* pBlock)
{
    if (g_Pool.Owns(pBlock))
        return SLOT_SIZE;
    using UsableSize = size_t (*)(void*);
    static const auto pLibraryUsableSize = reinterpret_cast<UsableSize>(dlsym(RTLD_NEXT, "malloc_usable_size"));
    return pLibraryUsableSize(pBlock);
}

} // extern "C"
