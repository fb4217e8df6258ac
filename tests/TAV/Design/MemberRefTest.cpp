// The texts of class, method and field references, over a running object model.
#include "TAV/Design/FactoryRef.h"
#include "TAV/Design/FieldRef.h"
#include "TAV/Design/IdProperty.h"
#include "TAV/Design/MethodRef.h"

#include "TAV/Core/ObjectModelFixture.h"
#include "TAV/Core/TestClasses.h"

#include <string>

namespace {

// The cast turns the handler class's own member pointer type into the common one, so that it can
// be compared with what ParseMethod stores.
const TMethod ON_PING = static_cast<TMethod>(&TTestHandlers::OnPing);

// Gives each test two live instances that the texts can name: "Pinger", whose class has the
// handler and the event field, and "Thing", whose class has neither and serves for the refused
// cases.
class MemberRefTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        // Has to come first, as the instances below are created in the object model it sets up.
        ObjectModelTest::SetUp();
        m_pPinger = CreateNamed<TTestHandlers>("Pinger");
        m_pThing = CreateNamed<TTestDerivedThing>("Thing");
    }

    TTestHandlers* m_pPinger = nullptr;
    TTestDerivedThing* m_pThing = nullptr;
};

TEST_F(MemberRefTest, ClassTexts)
{
    // The name ends at the first character that can't belong to it, and the rest is handed back:
    // "TTestDerivedThing.x" leaves ".x". Nothing is skipped in front, so a leading space is
    // refused. "NULL" is read successfully as no class, which callers must tell apart from a
    // failure by the return value and not by the pointer.
    const struct {
        const char* pText;
        bool bRead;
        TFactory* pFactory;
        const char* pRest;
    } cases[] = {
        {"TTestThing", true, TTestThing::GetFactory(), ""},
        {"TTestDerivedThing.x", true, TTestDerivedThing::GetFactory(), ".x"},
        {"NULL", true, nullptr, ""},
        {"null;", true, nullptr, ";"},
        // A class name in any letter case, as package elements name classes.
        {"ttestthing", true, TTestThing::GetFactory(), ""},
        {"TNoSuchClass", false, nullptr, nullptr},
        {" TTestThing", false, nullptr, nullptr},
        {"", false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.pText + "'");
        // Starts as a class that no row expects, so an unchanged value after a refusal and a value
        // set by a successful reading can both be seen.
        TFactory* pFactory = TTestActor::GetFactory();
        const char* pEnd = nullptr;
        ASSERT_EQ(c.bRead, ParseFactory(c.pText, pFactory, &pEnd));
        if (!c.bRead) {
            EXPECT_EQ(TTestActor::GetFactory(), pFactory);
            continue;
        }
        EXPECT_EQ(c.pFactory, pFactory);
        EXPECT_STREQ(c.pRest, pEnd);
        char sText[256];
        FormatFactory(pFactory, sText);
        // The text comes from the class and not from what was read: "ttestthing" is written back
        // in the class's own spelling.
        EXPECT_STREQ(pFactory != nullptr ? pFactory->GetName() : "NULL", sText);
    }
}

TEST_F(MemberRefTest, MethodTexts)
{
    // The class is matched in any letter case but the method exactly, so "ttesthandlers.OnPing"
    // reads and "TTestHandlers.onping" doesn't. The dot must follow the class name directly, with
    // no space before it.
    const struct {
        const char* pText;
        bool bRead;
        TMethod pMethod;
        const char* pRest;
    } cases[] = {
        {"TTestHandlers.OnPing", true, ON_PING, ""},
        {"TTestHandlers.OnPing rest", true, ON_PING, " rest"},
        {"NULL", true, nullptr, ""},
        {"ttesthandlers.OnPing", true, ON_PING, ""},
        {"TTestHandlers.onping", false, nullptr, nullptr},
        {"TTestHandlers .OnPing", false, nullptr, nullptr},
        {"TTestHandlers.", false, nullptr, nullptr},
        {"TTestHandlers", false, nullptr, nullptr},
        {"TTestThing.OnPing", false, nullptr, nullptr},
        {"TNoSuchClass.OnPing", false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.pText + "'");
        TMethod pMethod = ON_PING;
        // No accepted row yields this class, so the check below shows that reading set it: to the
        // handlers' class for a method, to null for "NULL".
        TFactory* pClass = TTestThing::GetFactory();
        const char* pEnd = nullptr;
        ASSERT_EQ(c.bRead, ParseMethod(c.pText, pMethod, pClass, &pEnd));
        EXPECT_TRUE(pMethod == (c.bRead ? c.pMethod : ON_PING));
        if (c.bRead) {
            EXPECT_EQ(pClass, c.pMethod != nullptr ? TTestHandlers::GetFactory() : nullptr);
            EXPECT_STREQ(c.pRest, pEnd);
        }
    }

    // A method is named through the instance it is bound on.
    const struct {
        const TInstance* pObject;
        TMethod pMethod;
        const char* pText;
    } formats[] = {
        {m_pPinger, ON_PING, "TTestHandlers.OnPing"},
        {m_pPinger, nullptr, "NULL"},
        {m_pThing, ON_PING, "NULL"},
        {nullptr, ON_PING, "NULL"},
        {m_pPinger, static_cast<TMethod>(&TInstance::OnPropertiesChanged), "NULL"},
    };
    for (const auto& c : formats) {
        SCOPED_TRACE(c.pText);
        char sText[256];
        // What can't be named is written as NULL, just like a null method: no instance, an
        // instance whose class lacks the method, or a method without a name to give. Such a text
        // reads back as no method.
        FormatMethod(c.pObject, c.pMethod, sText);
        EXPECT_STREQ(c.pText, sText);
    }
}

TEST_F(MemberRefTest, FieldsAreWrittenWithTheirInstanceAndClass)
{
    // Lives on the stack, outside the memory of any instance, so no owner can be found for its
    // address.
    int nLocal = 0;
    // A field is known by its address alone. The writer has to find the instance around that
    // address and then an entry for it in the class; when either is missing the text is NULL. The
    // name in the text is the entry's, "PingEvent", not that of the C++ member.
    const struct {
        const char* pName;
        const void* pField;
        const char* pNamed;
    } cases[] = {
        {"event field", &m_pPinger->m_nPingEvent, "REF:Pinger;TTestHandlers.PingEvent"},
        {"field without an entry", &m_pPinger->m_nPings, "NULL"},
        {"no instance's memory", &nLocal, "NULL"},
        {"no field", nullptr, "NULL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        char sText[256];
        // This global chooses between names and numbers for instances. It is set back right after
        // the call, before the check, so that later tests find it as they expect.
        g_bWriteIdsAsNumbers = false;
        FormatFieldRef(c.pField, sText);
        g_bWriteIdsAsNumbers = true;
        EXPECT_STREQ(c.pNamed, sText);
    }
}

TEST_F(MemberRefTest, FieldTexts)
{
    // The instance part is lenient: "REF:" may be left out, letter case is ignored, and spaces
    // around the semicolon and at the end are skipped. The separators are strict: a space can't
    // stand for the semicolon, nor a second semicolon for the dot. "NULL" is accepted alone as no
    // field but not as the class of one.
    const struct {
        const char* pText;
        bool bRead;
        void* pField;
        const char* pRest;
    } cases[] = {
        {"REF:Pinger;TTestHandlers.PingEvent", true, &m_pPinger->m_nPingEvent, ""},
        {"pinger ;  TTestHandlers.PingEvent  ", true, &m_pPinger->m_nPingEvent, ""},
        {"NULL", true, nullptr, ""},
        {"REF:Pinger;TTestHandlers.PingEvent;next", true, &m_pPinger->m_nPingEvent, ";next"},
        {"REF:Nobody;TTestHandlers.PingEvent", false, nullptr, nullptr},
        {"REF:Pinger TTestHandlers.PingEvent", false, nullptr, nullptr},
        {"REF:Pinger;TTestHandlers.Pings", false, nullptr, nullptr},
        {"REF:Pinger;TTestHandlers;PingEvent", false, nullptr, nullptr},
        {"REF:Pinger;NULL.PingEvent", false, nullptr, nullptr},
        {"REF:Pinger;ttesthandlers.PingEvent", true, &m_pPinger->m_nPingEvent, ""},
        // The class must be the instance's own or a base class: the offset means nothing elsewhere.
        {"REF:Thing;TTestHandlers.PingEvent", false, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text '") + c.pText + "'");
        // Starts at a field that no text names, so a refused reading can be seen to leave the
        // pointer alone, and "NULL" can be seen to clear it.
        void* pField = &m_pPinger->m_nPings;
        const char* pEnd = nullptr;
        ASSERT_EQ(c.bRead, ParseFieldRef(c.pText, pField, &pEnd));
        EXPECT_EQ(c.bRead ? c.pField : &m_pPinger->m_nPings, pField);
        if (c.bRead) {
            EXPECT_STREQ(c.pRest, pEnd);
        }
    }
}

TEST_F(MemberRefTest, WrittenFieldsReadBackInBothForms)
{
    for (const bool bNumeric : {true, false}) {
        g_bWriteIdsAsNumbers = bNumeric;
        char sText[256];
        FormatFieldRef(&m_pPinger->m_nPingEvent, sText);
        // Restored before the ASSERT below, which leaves the function on failure and would
        // otherwise carry the names form into later tests.
        g_bWriteIdsAsNumbers = true;
        SCOPED_TRACE(sText);
        void* pField = nullptr;
        const char* pEnd = nullptr;
        ASSERT_TRUE(ParseFieldRef(sText, pField, &pEnd));
        EXPECT_EQ(&m_pPinger->m_nPingEvent, pField);
    }
}

} // namespace
