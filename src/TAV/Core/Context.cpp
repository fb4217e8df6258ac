/*
 * Holds the one current context number and tests instances against masks; a NULL instance asserts
 * and matches no mask.
 */
#include "TAV/Core/Context.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/Instance.h"

uint8_t g_nCurrentContext = 0;

uint8_t GetCurrentContext() { return g_nCurrentContext; }

bool MatchesContextMask(TContextMask nMask, const TInstance* pInstance)
{
    if (!TAV_ASSERT(pInstance != NULL))
        return false;
    return ContextInMask(nMask, pInstance->GetContext());
}
