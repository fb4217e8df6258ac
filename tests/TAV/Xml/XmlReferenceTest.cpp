// References as a package gives them: one to an instance of a class the property does not take
// is refused at its line, naming both classes; a reference or text the class cannot work without
// (TAV_REQUIRED_PROPERTY) that the package leaves unset is named once at load, at the line of
// its value or else of its instance.
#include "ArchiveFixture.h"

#include "TAV/Core/Assert.h"
#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/FixedString.h"
#include "TAV/Core/IdMap.h"
#include "TAV/Core/RawPtr.h"
#include "TAV/Design/FieldExchange.h"
#include "TAV/Design/PropertyBlock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// What the holder refers to, a class derived from it, and a class it does not take.
class TReferredRecord : public TInstance {
    TAV_DECLARE_CLASS(TReferredRecord);
};
class TDerivedReferredRecord : public TReferredRecord {
    TAV_DECLARE_CLASS(TDerivedReferredRecord);
};
class TUnrelatedRecord : public TInstance {
    TAV_DECLARE_CLASS(TUnrelatedRecord);
};

// A target and a file it cannot work without, a spare reference it can, and a list of references.
class TReferringRecord : public TInstance {
    TAV_DECLARE_CLASS(TReferringRecord);
    TAV_DECLARE_FIELDS();

public:
    TReferredRecord* GetTarget() const { return m_pTarget.GetLivePtr(); }
    TReferredRecord* GetSpare() const { return m_pSpare.GetLivePtr(); }
    const char* GetFile() const { return m_sFile.GetString(); }

    TRawPtr<TReferredRecord> m_pTarget;
    TRawPtr<TReferredRecord> m_pSpare;
    TFixedString<64> m_sFile;
    std::vector<TReferredRecord*> m_Items;
};

// Its requirements come with it.
class TDerivedReferringRecord : public TReferringRecord {
    TAV_DECLARE_CLASS(TDerivedReferringRecord);
};

// Uses its target as it is initialised, and says so when it has none.
class TEagerReferringRecord : public TReferringRecord {
    TAV_DECLARE_CLASS(TEagerReferringRecord);

public:
    void Initialize(bool bPropertiesRead) override
    {
        TReferringRecord::Initialize(bPropertiesRead);
        TAV_ASSERT_MSG(GetTarget() != nullptr, "initialised without a target");
    }
};

TAV_IMPLEMENT_CLASS(TReferredRecord, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_CLASS(TDerivedReferredRecord, TReferredRecord, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_CLASS(TUnrelatedRecord, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_CLASS(TReferringRecord, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS(TReferringRecord, TInstance);
TAV_IMPLEMENT_CLASS(TDerivedReferringRecord, TReferringRecord, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_CLASS(TEagerReferringRecord, TReferringRecord, FACTORY_PRIORITY_DATA, 1);

TAV_PROPERTIES(TReferringRecord) {
    TAV_REQUIRED_PROPERTY(POINTER, "Target", GetTarget);
    TAV_PROPERTY(POINTER, "Spare", GetSpare);
    TAV_REQUIRED_PROPERTY(STRING, "File", GetFile);
}

template <class TArchive>
void TReferringRecord::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Target", m_pTarget);
    ExchangeNamedValue(pArchive, "Spare", m_pSpare);
    ExchangeNamedValue(pArchive, "File", m_sFile);
    ExchangeNamedValue(pArchive, "Items", "Item", m_Items);
}

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class XmlReference : public ArchiveTest {
protected:
    // A package of line 2: the names; lines 3 to 5: T (taken), D (of a derived class, taken) and O
    // (of a class not taken); line 6: the holder H of the class, its property lines after it.
    std::vector<std::string> LoadHolder(const std::string& sProperties, const char* pClass = "TReferringRecord")
    {
        return Load(std::string("<tavPackage ContextMask='1'>\n") +
                    "<tavIdName Name='T' Value='$00000201'/><tavIdName Name='D' Value='$00000202'/>"
                    "<tavIdName Name='O' Value='$00000203'/><tavIdName Name='H' Value='$00000204'/>\n"
                    "<TReferredRecord ID='T'></TReferredRecord>\n"
                    "<TDerivedReferredRecord ID='D'></TDerivedReferredRecord>\n"
                    "<TUnrelatedRecord ID='O'></TUnrelatedRecord>\n"
                    "<" + pClass + " ID='H'>\n" + sProperties + "</" + pClass + ">\n</tavPackage>\n");
    }

    static TReferringRecord* Holder()
    {
        auto* pHolder = static_cast<TReferringRecord*>(GetIdMap().GetInstance(0x204));
        EXPECT_NE(pHolder, nullptr);
        return pHolder;
    }

    static TInstance* Named(uint32_t nId) { return GetIdMap().GetInstance(nId); }
};

TEST_F(XmlReference, AReferenceToAClassThePropertyDoesNotTakeIsRefusedAtItsLine)
{
    const std::string sRequired = "<Target>REF:T</Target>\n<File>a.dff</File>\n";
    const std::vector<std::string> reports = LoadHolder(sRequired + "<Spare>REF:O</Spare>\n");
    EXPECT_THAT(reports, ElementsAre("(9): H: Spare: REF:O names a TUnrelatedRecord; it takes a TReferredRecord: the "
                                     "reference is refused"));
    EXPECT_EQ(Holder()->GetSpare(), nullptr);
    EXPECT_EQ(Holder()->GetTarget(), Named(0x201));
    DestroyInstances(ALL_CONTEXTS);

    // An instance of a derived class is one the property takes.
    EXPECT_THAT(LoadHolder(sRequired + "<Spare>REF:D</Spare>\n"), IsEmpty());
    EXPECT_EQ(Holder()->GetSpare(), Named(0x202));
}

// A list keeps the items after a refused one (of a class the list does not take, or emptied),
// which stands as no item.
TEST_F(XmlReference, ARefusedListItemStandsAsNoItem)
{
    const struct {
        const char* pItem;
        const char* pReport;
    } cases[] = {
        {"<Item>REF:O</Item>", "(10): H: Items: REF:O names a TUnrelatedRecord; it takes a TReferredRecord: the "
                               "reference is refused"},
        {"<Item></Item>", "(10): H: Items: the item is empty: it names no instance"},
        {"<Item/>", "(10): H: Items: the item is empty: it names no instance"},
        {"<Item> </Item>", "(10): H: Items: the item is empty: it names no instance"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pItem);
        const std::vector<std::string> reports =
            LoadHolder("<Target>REF:T</Target><File>a.dff</File>\n<Items>\n<Item>REF:T</Item>\n" +
                       std::string(c.pItem) + "\n<Item>REF:D</Item>\n</Items>\n");
        EXPECT_THAT(reports, ElementsAre(c.pReport));
        EXPECT_THAT(Holder()->m_Items, ElementsAre(Named(0x201), nullptr, Named(0x202)));
        DestroyInstances(ALL_CONTEXTS);
    }
}

TEST_F(XmlReference, ARequiredPropertyLeftUnsetIsNamedOnceAtItsLine)
{
    struct Case {
        const char* pProperties;
        const char* pClass;
        std::vector<std::string> reports;
    };
    const Case aCases[] = {
        {"<Target>REF:D</Target>\n<File>a.dff</File>\n", "TReferringRecord", {}},
        // Missing: the instance's line.
        {"<File>a.dff</File>\n", "TReferringRecord", {"(6): H: Target is not set"}},
        {"", "TDerivedReferringRecord", {"(6): H: Target is not set", "(6): H: File is not set"}},
        // Empty, NULL or blank: the value's line.
        {"<File>a.dff</File>\n<Target></Target>\n", "TReferringRecord", {"(8): H: Target is not set"}},
        {"<File>a.dff</File>\n<Target>NULL</Target>\n", "TReferringRecord", {"(8): H: Target is not set"}},
        {"<Target>REF:T</Target>\n<File>  </File>\n", "TReferringRecord", {"(8): H: File is not set"}},
        // A reference that the reader refused is named once, by the reader.
        {"<File>a.dff</File>\n<Target>REF:Nobody</Target>\n", "TReferringRecord",
         {"(8): H: Target: REF:Nobody names no instance"}},
        {"<File>a.dff</File>\n<Target>REF:O</Target>\n", "TDerivedReferringRecord",
         {"(8): H: Target: REF:O names a TUnrelatedRecord; it takes a TReferredRecord: the reference is refused"}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pProperties);
        EXPECT_EQ(LoadHolder(c.pProperties, c.pClass), c.reports);
        DestroyInstances(ALL_CONTEXTS);
    }
}

// What an instance lacks is named before its class is initialised and first uses it, in the
// order the class declares it, under the ID its element gives it in full and partial loads alike.
TEST_F(XmlReference, AnUnsetRequiredPropertyIsNamedBeforeTheInstanceIsInitialised)
{
    const struct {
        const char* pRoot;
        const char* pEnd;
    } cases[] = {{"<tavPackage ContextMask='1'>", "</tavPackage>"},
                 {"<tavDocument Partial='true' ContextMask='1'>", "</tavDocument>"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pRoot);
        EXPECT_THAT(Load(std::string(c.pRoot) + "\n<TEagerReferringRecord ID='$00000777'>\n</TEagerReferringRecord>\n" +
                         c.pEnd + "\n"),
                    ElementsAre("(2): $00000777: Target is not set", "(2): $00000777: File is not set",
                                "[GetTarget() != nullptr] initialised without a target"));
        DestroyInstances(ALL_CONTEXTS);
    }
}

} // namespace
