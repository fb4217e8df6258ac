#include "Platform/System/HeapUsage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

// The C library's own allocation, which the address sanitizer leaves to the C library's heap.
extern "C" void* __libc_malloc(size_t nSize);
extern "C" void __libc_free(void* pBlock);

namespace {

struct HeapCase {
    const char* pWhat;
    void* (*pfnAllocate)(size_t);
    void (*pfnFree)(void*);
    size_t nSize;
};

// What the program holds, not the memory of the process: a block allocated moves the count by its
// size although none of its pages has been touched (so none is resident), and freed it moves the
// count back although the heap may keep its memory. A small block comes from an arena, a large
// one is mapped on its own; blocks of the program's heap (the sanitizer's, in its build) and of
// the C library's both count.
TEST(HeapUsage, ABlockAllocatedAndFreedMovesTheCountByItsSize)
{
    const HeapCase cases[] = {
        {"a small block", std::malloc, std::free, size_t{48} << 10},
        {"a large block", std::malloc, std::free, size_t{24} << 20},
        {"a small block of the C library's heap", __libc_malloc, __libc_free, size_t{48} << 10},
        {"a large block of the C library's heap", __libc_malloc, __libc_free, size_t{24} << 20},
    };
    for (const HeapCase& test : cases) {
        SCOPED_TRACE(test.pWhat);
        // The heap's own bookkeeping: a block's header, a mapping's page rounding.
        const double fSlack = 8192;
        const uint64_t nBefore = Platform::HeapBytesInUse();
        void* volatile pBlock = test.pfnAllocate(test.nSize);
        ASSERT_NE(nullptr, pBlock);
        const uint64_t nHolding = Platform::HeapBytesInUse();
        test.pfnFree(pBlock);
        const uint64_t nAfter = Platform::HeapBytesInUse();
        EXPECT_NEAR(static_cast<double>(test.nSize), static_cast<double>(nHolding) - static_cast<double>(nBefore),
                    fSlack);
        EXPECT_NEAR(static_cast<double>(nBefore), static_cast<double>(nAfter), fSlack);
    }
}

} // namespace
