#pragma once
// The kit's assertions: a failed precondition is a debug message of the assertion type naming the
// function and the failed expression; it does not stop the caller. The macro is an expression
// with the truth of the check, so that a caller can leave where carrying on would do harm:
//     if (!RWASSERT("RpShaderMaterialGetNormMap", material != NULL)) return NULL;
#include "Kits/RenderWare/RwDebug.h"

#include <cstddef> // NULL, which the checked expressions name

inline bool _rwAssertFailed(const char* pFunction, const char* pExpression)
{
    RwDebugSendMessage(rwDEBUGASSERT, pFunction, "%s", pExpression);
    return false;
}

#define RWASSERT(pFunction, expression) \
    (static_cast<bool>(expression) ? true : _rwAssertFailed(pFunction, #expression))
