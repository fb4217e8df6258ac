/*
 * Keeps the current rendering mode and a table of four-float values in file-level variables, which
 * setters and getters copy in and out. Nothing here locks them, so callers on several threads
 * would have to take turns.
 */
#include "Game/Shader/ShaderRenderState.h"

#include "TAV/Core/Assert.h"

#include <algorithm>

namespace {

RpShaderRenderingMode g_eRenderingMode = eShaderRenderingMode_Base;
float _aShaderRS[eShaderRS_Last][4] = {};

} // namespace

bool RpShaderSetRenderingMode(RpShaderRenderingMode mode)
{
    g_eRenderingMode = mode;
    return true;
}

RpShaderRenderingMode RpShaderGetRenderingMode() { return g_eRenderingMode; }

// Copies four floats unconditionally, so pValues must point to at least four. RpShaderRS is
// unsigned, so the single upper-bound test also catches negative values cast to it.
bool RpShaderSetRS(RpShaderRS aRS, const float* pValues)
{
    if (!TAV_ASSERT(aRS < eShaderRS_Last))
        return false;
    std::copy_n(pValues, 4, _aShaderRS[aRS]);
    return true;
}

bool RpShaderSetRSV3d(RpShaderRS aRS, const RwV3d* pValue)
{
    if (!TAV_ASSERT(aRS < eShaderRS_Last))
        return false;
    const float aValues[4] = {pValue->x, pValue->y, pValue->z, 1.0f};
    std::copy_n(aValues, 4, _aShaderRS[aRS]);
    return true;
}

bool RpShaderGetRS(RpShaderRS aRS, float* pValues)
{
    if (!TAV_ASSERT(aRS < eShaderRS_Last))
        return false;
    std::copy_n(_aShaderRS[aRS], 4, pValues);
    return true;
}

bool RpShaderGetRSV3d(RpShaderRS aRS, RwV3d* pValue)
{
    if (!TAV_ASSERT(aRS < eShaderRS_Last))
        return false;
    *pValue = {_aShaderRS[aRS][0], _aShaderRS[aRS][1], _aShaderRS[aRS][2]};
    return true;
}
