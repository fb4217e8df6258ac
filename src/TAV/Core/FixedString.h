#pragma once
// The framework's fixed-capacity text: a buffer of N characters (16, 256 and 512 are the usual
// sizes) behind a guard word that always holds 0xDEADCAFE and is checked when the string dies.
// A stored text has at most N - 1 characters: a longer one asserts and is cut to N - 1, so
// nothing is ever written past the buffer.
#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/Assert.h"

#include <cinttypes>
#include <cstddef>
#include <cstdint>

template <size_t N>
class TFixedString {
    static_assert(N > 0, "a fixed string holds at least its terminator");

public:
    static constexpr size_t MAX_LENGTH = N;

    TFixedString() { m_sText[0] = '\0'; }
    explicit TFixedString(const char* pSource) : TFixedString() { Assign(pSource); }
    ~TFixedString() { CheckEndMarker(); }

    // Copies the text; NULL asserts and leaves the string empty.
    TFixedString& Assign(const char* pSource)
    {
        if (!TAV_ASSERT(pSource != NULL)) {
            m_sText[0] = '\0';
            return *this;
        }
        TAV_ASSERT(rwstrlen(pSource) < MAX_LENGTH);
        rwstrcpy(m_sText, MAX_LENGTH, pSource);
        CheckEndMarker();
        return *this;
    }

    const char* GetString() const { return m_sText; }
    char* GetString() { return m_sText; }
    operator const char*() const { return m_sText; }

    bool IsEmpty() const { return m_sText[0] == '\0'; }

    bool CheckEndMarker() const
    {
        return TAV_ASSERT_MSG(m_EndMarker == 0xDEADCAFE,
                              FormatAssertMessage("End of string buffer at 0x%016" PRIXPTR " is corrupted!",
                                                  reinterpret_cast<uintptr_t>(this)));
    }

private:
    uint32_t m_EndMarker = 0xDEADCAFE;
    char m_sText[N];
};
