#include "TAV/Core/StaticId.h"

namespace {
// Constant-initialised, so it is valid before the first static initialiser registers.
TStaticIdNode* g_pStaticIds = nullptr;
}

TStaticIdNode* RegisterStaticId(TStaticIdNode* pNode, const char* pName, uint32_t nId)
{
    pNode->m_pName = pName;
    pNode->m_nId = nId;
    pNode->m_pNext = g_pStaticIds;
    g_pStaticIds = pNode;
    return pNode;
}

const TStaticIdNode* GetStaticIds() { return g_pStaticIds; }
