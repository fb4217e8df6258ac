// The value texts of ids and instance pointers, over a running object model.
#include "TAV/Design/IdProperty.h"
#include "TAV/Design/PointerProperty.h"

#include "TAV/Core/IdMap.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "TAV/Core/TestClasses.h"

#include <string>

namespace {

// Ids written by name for the life of the scope, as a document save does.
class TIdsAsNames {
public:
    // The earlier value is saved and put back, not assumed to be true, so the guard also works
    // where names are already in use.
    TIdsAsNames() : m_bSaved(g_bWriteIdsAsNumbers) { g_bWriteIdsAsNumbers = false; }
    ~TIdsAsNames() { g_bWriteIdsAsNumbers = m_bSaved; }

private:
    bool m_bSaved;
};

// The instance map of a load or save for the life of the scope.
class TInstanceMapScope {
public:
    // The global points at this object's own map, so the scope must outlive every read or write
    // that uses it. The destructor sets null instead of an earlier map, so scopes must not be
    // nested.
    TInstanceMapScope() : m_Map(257) { g_pInstanceMap = &m_Map; }
    ~TInstanceMapScope() { g_pInstanceMap = nullptr; }

    TInstanceMap m_Map;
};

// Supplies a named instance, one with an id but no name, and one without an id, along with helpers
// that return the formatted text as a string.
class IdPointerPropertyTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        m_pFighter = CreateNamed<TTestThing>("Fighter");
        m_pUnnamed = Create<TTestThing>();
        // Initialising gives the instance an id but no name, so its id can be written only as a
        // number.
        m_pUnnamed->Initialize(false);
        m_pWithoutId = Create<TTestThing>();
    }

    std::string FormatIdText(uint32_t nId, bool bNumeric)
    {
        char sText[256];
        FormatId(nId, sText, bNumeric);
        return sText;
    }

    std::string FormatPointerText(const TInstance* pInstance)
    {
        char sText[256];
        FormatPointer(pInstance, sText);
        return sText;
    }

    TTestThing* m_pFighter = nullptr;
    TTestThing* m_pUnnamed = nullptr;
    // Created, not yet initialised: its id is still 0.
    TTestThing* m_pWithoutId = nullptr;
};

TEST_F(IdPointerPropertyTest, IdsAreWrittenAsNumbersUnlessAsked)
{
    EXPECT_TRUE(GetNumericIdMode());
    const uint32_t nFighter = m_pFighter->GetId();
    EXPECT_EQ("$0000002A", FormatIdText(0x2A, true));
    char sExpected[16];
    std::snprintf(sExpected, sizeof(sExpected), "$%08X", nFighter);
    EXPECT_EQ(sExpected, FormatIdText(nFighter, true));
    // The argument decides, not the global mode: the name is written although number mode is on.
    EXPECT_EQ("Fighter", FormatIdText(nFighter, false));
    EXPECT_EQ("NULL", FormatIdText(0, false));
    std::snprintf(sExpected, sizeof(sExpected), "$%08X", m_pUnnamed->GetId());
    // With no name to write, the id falls back to its number even when a name is asked for.
    EXPECT_EQ(sExpected, FormatIdText(m_pUnnamed->GetId(), false));
}

TEST_F(IdPointerPropertyTest, NamesWrittenDuringASaveAreRecordedOnce)
{
    // The map must be in place before the ids are formatted, as names are recorded while they are
    // written.
    TInstanceMapScope scope;
    FormatIdText(m_pFighter->GetId(), false);
    FormatIdText(m_pFighter->GetId(), false);
    // Neither this id nor the next is written as a name, so neither is recorded; with Fighter
    // written twice, one entry remains.
    FormatIdText(m_pUnnamed->GetId(), false);
    FormatIdText(0x2A, true);
    int nEntries = 0;
    for (TInstanceMap::TIterator it(&scope.m_Map); it.Next();)
        ++nEntries;
    EXPECT_EQ(1, nEntries);
    const TInstanceMap::TEntry* pEntry = scope.m_Map.Find(m_pFighter->GetId());
    ASSERT_NE(nullptr, pEntry);
    EXPECT_EQ(m_pFighter, pEntry->Value);
}

TEST_F(IdPointerPropertyTest, IdTexts)
{
    const uint32_t nFighter = m_pFighter->GetId();
    const std::string sLong(300, 'F');
    // The prefixes REF:, DEF: and ID: may be left out but must keep this order, so "DEF:REF:$2A"
    // fails. Reading stops at a semicolon and skips blanks before it. "$100000000" has nine digits
    // and exceeds 32 bits.
    const struct {
        std::string sText;
        bool bRead;
        uint32_t nId;
        const char* pRest;
    } cases[] = {
        {"ref:$0000002A", true, 0x2A, ""},
        {"REF:DEF:ID:$2A", true, 0x2A, ""},
        {"$2a", true, 0x2A, ""},
        {"ID:$FFFFFFFF;x", true, 0xFFFFFFFF, ";x"},
        {"Fighter", true, nFighter, ""},
        {"REF:fIGHTER ; rest", true, nFighter, "; rest"},
        {"NULL", true, 0, ""},
        {"DEF:REF:$2A", false, 0, nullptr},
        {"$", false, 0, nullptr},
        {"$xyz", false, 0, nullptr},
        {"$100000000", false, 0, nullptr},
        {"Nobody", false, 0, nullptr},
        {"", false, 0, nullptr},
        {sLong, false, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text '" + c.sText + "'");
        // The odd starting value shows that a failed read leaves the id untouched, and the end
        // pointer with it.
        uint32_t nId = 0x12345678;
        const char* pEnd = nullptr;
        ASSERT_EQ(c.bRead, ParseId(c.sText.c_str(), nId, &pEnd));
        if (!c.bRead) {
            EXPECT_EQ(0x12345678u, nId);
            EXPECT_EQ(nullptr, pEnd);
            continue;
        }
        EXPECT_EQ(c.nId, nId);
        EXPECT_STREQ(c.pRest, pEnd);
    }
}

TEST_F(IdPointerPropertyTest, PointerTexts)
{
    // This name begins with the null text, so a reader that matched only the first four letters
    // would take it for a null pointer.
    TTestThing* pNullNamed = CreateNamed<TTestThing>("NULLx");
    char sNumeric[16];
    std::snprintf(sNumeric, sizeof(sNumeric), "$%08X", m_pUnnamed->GetId());
    // NULL by itself is a valid null pointer, but after REF: an instance is required, so
    // "REF:NULL" and "REF:$00000000" fail. "REF:$12345678" is a well-formed id that belongs to no
    // instance.
    const struct {
        std::string sText;
        bool bRead;
        TInstance* pInstance;
    } cases[] = {
        {"NULL", true, nullptr},
        {"null", true, nullptr},
        {"REF:Fighter", true, m_pFighter},
        {"fighter", true, m_pFighter},
        {std::string("REF:") + sNumeric, true, m_pUnnamed},
        {"NULLx", true, pNullNamed},
        {"REF:Nobody", false, nullptr},
        {"REF:$12345678", false, nullptr},
        {"REF:NULL", false, nullptr},
        {"REF:$00000000", false, nullptr},
        {"", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text '" + c.sText + "'");
        // Starting from Fighter tells a null that was read from a pointer that was never written.
        TInstance* pInstance = m_pFighter;
        const char* pEnd = nullptr;
        ASSERT_EQ(c.bRead, ParsePointer(c.sText.c_str(), pInstance, &pEnd));
        EXPECT_EQ(c.bRead ? c.pInstance : m_pFighter, pInstance);
    }
}

TEST_F(IdPointerPropertyTest, WrittenPointersReadBackInBothForms)
{
    // The unnamed instance is written as a number in both rounds, so it reads back in name mode
    // too.
    for (const bool bNames : {false, true}) {
        SCOPED_TRACE(bNames ? "names" : "numbers");
        g_bWriteIdsAsNumbers = !bNames;
        for (TInstance* pInstance : {static_cast<TInstance*>(m_pFighter), static_cast<TInstance*>(m_pUnnamed), static_cast<TInstance*>(nullptr)}) {
            const std::string sText = FormatPointerText(pInstance);
            SCOPED_TRACE(sText);
            TInstance* pRead = m_pFighter;
            const char* pEnd = nullptr;
            ASSERT_TRUE(ParsePointer(sText.c_str(), pRead, &pEnd));
            EXPECT_EQ(pInstance, pRead);
            EXPECT_STREQ("", pEnd);
        }
    }
    // The last round left name mode on. Without this line the guard below would save that state
    // and restore it for later tests.
    g_bWriteIdsAsNumbers = true;
    TIdsAsNames names;
    EXPECT_EQ("REF:Fighter", FormatPointerText(m_pFighter));
    EXPECT_EQ("NULL", FormatPointerText(nullptr));
}

TEST_F(IdPointerPropertyTest, DuringALoadPointersFindOnlyTheLoadsInstances)
{
    TInstanceMapScope scope;
    TInstance* pRead = nullptr;
    const char* pEnd = nullptr;
    // Fighter is alive and has a name, yet it is not found, because while a map is set only its
    // entries count.
    EXPECT_FALSE(ParsePointer("REF:Fighter", pRead, &pEnd));
    // The entry is keyed by id, and the same text, which gives a name, now finds it.
    scope.m_Map.Set(m_pFighter->GetId(), m_pFighter);
    EXPECT_TRUE(ParsePointer("REF:Fighter", pRead, &pEnd));
    EXPECT_EQ(m_pFighter, pRead);
}

} // namespace
