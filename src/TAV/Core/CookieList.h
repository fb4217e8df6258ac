#pragma once
// The members of an instance that references may point at (its events, for example), as
// TInstance::CollectCookies lists them: a fixed order per class, at most MAX_COOKIES.
#include <cstdint>

class IRefable;

class TCookieList {
public:
    static constexpr int MAX_COOKIES = 256;

    // Asserts and drops the member when the list is full.
    void Add(IRefable* pMember);

    int GetCount() const { return m_nCount; }
    IRefable* Get(int i) const { return m_apCookies[i]; }

private:
    int m_nCount = 0;
    IRefable* m_apCookies[MAX_COOKIES];
};
