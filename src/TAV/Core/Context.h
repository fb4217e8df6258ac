#pragma once
// Instance contexts: each instance carries a context number (0 to 31) that groups it for loading
// and unloading, and a context mask selects instances by it: bit n selects context n.
#include "TAV/Core/ScopedValue.h"

#include <cstdint>

class TInstance;

using TContextMask = uint32_t;

inline constexpr TContextMask ALL_CONTEXTS = 0xFFFFFFFF;

// The context that new instances take: 0, or the context of the package element being created.
extern uint8_t g_nCurrentContext;

uint8_t GetCurrentContext();

// True when the mask selects the context. Contexts are 0 to 31; a larger number wraps, as the
// console's shift did, so that the mask of all contexts still selects it.
constexpr bool ContextInMask(TContextMask nMask, uint8_t nContext) { return ((nMask >> (nContext & 31)) & 1) != 0; }

bool MatchesContextMask(TContextMask nMask, const TInstance* pInstance);

// Makes a context current for the life of a scope, so that the instances created meanwhile take it.
class TScopedContext : public TScopedValue<uint8_t> {
public:
    explicit TScopedContext(uint8_t nContext) : TScopedValue(g_nCurrentContext, nContext) {}
};
