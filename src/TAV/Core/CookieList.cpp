/*
 * Appends in call order, so a member's index is its place among the additions.
 */
#include "TAV/Core/CookieList.h"

#include "TAV/Core/Assert.h"

void TCookieList::Add(IRefable* pMember)
{
    if (!TAV_ASSERT(m_nCount < MAX_COOKIES))
        return;
    m_apCookies[m_nCount++] = pMember;
}
