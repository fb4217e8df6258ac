/*
 * Moves raw values, strings, markers and references through one cursor over the caller's buffer.
 * Reads and writes all end in ReadBytes or WriteBytes, which ask HasRoom first, so one failure
 * stops everything that follows. References pass through two separate sets of tables: the writing
 * side turns objects and methods into numbers, and the reading side looks up what was mapped to
 * those numbers beforehand.
 */
#include "TAV/Core/Snapshot.h"

#include "TAV/Core/Assert.h"

#include <cstring>

TSnapshot::TSnapshot(std::span<uint8_t> buffer) : m_pData(buffer.data()), m_pBuffer(buffer.data()), m_nMaxSize(buffer.size())
{
}

bool TSnapshot::HasRoom(size_t nSize, bool bWriting)
{
    if (m_bFailed)
        return false;
    // The cursor never passes the end, so this cannot wrap; comparing with what is left also
    // avoids an overflow that adding a huge nSize to the position could cause.
    const size_t nLeft = m_nMaxSize - GetSize();
    if (bWriting ? TAV_ASSERT_MSG(nSize <= nLeft, "The snapshot buffer is too small")
                 : TAV_ASSERT_MSG(nSize <= nLeft, "The snapshot ends too early"))
        return true;
    return Fail();
}

bool TSnapshot::Fail()
{
    m_bFailed = true;
    return false;
}

void TSnapshot::WriteBytes(const void* pData, size_t nSize)
{
    if (!HasRoom(nSize, true))
        return;
    std::memcpy(m_pData, pData, nSize);
    m_pData += nSize;
}

bool TSnapshot::ReadBytes(void* pData, size_t nSize)
{
    if (!HasRoom(nSize, false)) {
        // Callers may ignore the result, so the destination is given a defined value even on
        // failure.
        std::memset(pData, 0, nSize);
        return false;
    }
    std::memcpy(pData, m_pData, nSize);
    m_pData += nSize;
    return true;
}

void TSnapshot::Write(uint32_t nWord) { WriteBytes(&nWord, sizeof(nWord)); }

void TSnapshot::Write(uint8_t nByte) { WriteBytes(&nByte, sizeof(nByte)); }

bool TSnapshot::Read(uint32_t& rWord) { return ReadBytes(&rWord, sizeof(rWord)); }

bool TSnapshot::Read(uint8_t& rByte) { return ReadBytes(&rByte, sizeof(rByte)); }

void TSnapshot::WriteString(const char* pText)
{
    const size_t nLength = pText != nullptr ? std::strlen(pText) : 0;
    // The length word is still written, so the reader finds a well-formed empty string and stays
    // in step.
    if (!TAV_ASSERT(nLength <= MAX_STRING_LENGTH)) {
        Write(uint32_t{0});
        return;
    }
    Write(static_cast<uint32_t>(nLength));
    WriteBytes(pText, nLength);
}

bool TSnapshot::ReadString(std::span<char> text)
{
    if (text.empty())
        return Fail();
    // Set before the first read, so that a failed length leaves an empty text.
    text[0] = '\0';
    uint32_t nLength = 0;
    if (!Read(nLength))
        return false;
    // The strict comparison keeps a place for the NUL: a destination of 16 takes at most 15
    // characters.
    if (!TAV_ASSERT_MSG(nLength <= MAX_STRING_LENGTH && nLength < text.size(), "The snapshot holds a string that is too long"))
        return Fail();
    if (!ReadBytes(text.data(), nLength))
        return false;
    text[nLength] = '\0';
    return true;
}

void TSnapshot::WriteMarker() { Write(SNAPSHOT_MARKER); }

bool TSnapshot::CheckMarker(uint32_t nMarker)
{
    uint32_t temp = 0;
    if (!Read(temp))
        return false;
    if (!TAV_ASSERT(temp==nMarker))
        return Fail();
    return true;
}

void TSnapshot::WriteObject(const IRefable* pObject) { Write(GiveCookie(pObject)); }

// The assertions below name the cookie of no object NULL, as cookies were addresses once.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpointer-arith"

IRefable* TSnapshot::ReadObject()
{
    uint32_t nCookie = 0;
    Read(nCookie);
    const auto* pEntry = nCookie != 0 ? m_CookieObjects.Find(nCookie) : nullptr;
    IRefable* pObject = pEntry != nullptr ? pEntry->Value : nullptr;
    // Only asserts: the snapshot does not count as failed, and the caller goes on with NULL.
    TAV_ASSERT(pObject != NULL || nCookie == NULL || IsPartial());
    return pObject;
}

void TSnapshot::WriteMethod(TMethod pMethod) { Write(GiveCookie(pMethod)); }

TMethod TSnapshot::ReadMethod()
{
    uint32_t nCookie = 0;
    Read(nCookie);
    const auto* pEntry = nCookie != 0 ? m_CookieMethods.Find(nCookie) : nullptr;
    TMethod pMethod = pEntry != nullptr ? pEntry->Value : nullptr;
    // Unlike for objects, a partial snapshot gets no exception here.
    TAV_ASSERT(pMethod != NULL || nCookie == NULL);
    return pMethod;
}

#pragma GCC diagnostic pop

void TSnapshot::AddExternalRefableObject(IRefable* pObject) { m_aExternalRefableObjects.Add(pObject); }

uint32_t TSnapshot::GiveCookie(const void* pObject)
{
    if (pObject == nullptr)
        return 0;
    if (const auto* pEntry = m_ObjectCookies.Find(pObject))
        return pEntry->Value;
    // The stored and the returned number are the same; the counter moves on afterwards, so the
    // first object gets 1.
    m_ObjectCookies.Set(pObject, m_nNextCookie);
    return m_nNextCookie++;
}

uint32_t TSnapshot::GiveCookie(TMethod pMethod)
{
    if (pMethod == nullptr)
        return 0;
    // The position in the array is the cookie less one: the third method added has index 2 and
    // cookie 3. Entries must therefore never be removed or reordered.
    for (int i = 0; i < m_aMethodCookies.GetLength(); ++i)
        if (m_aMethodCookies[i] == pMethod)
            return static_cast<uint32_t>(i + 1);
    return static_cast<uint32_t>(m_aMethodCookies.Add(pMethod) + 1);
}

void TSnapshot::MapCookie(uint32_t nCookie, IRefable* pObject)
{
    // Cookie 0 is kept for NULL, so nothing may be mapped to it.
    if (nCookie != 0)
        m_CookieObjects.Set(nCookie, pObject);
}

void TSnapshot::MapMethodCookie(uint32_t nCookie, TMethod pMethod)
{
    if (nCookie != 0)
        m_CookieMethods.Set(nCookie, pMethod);
}
