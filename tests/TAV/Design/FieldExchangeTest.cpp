// A class's field lists: one list that serves packages and snapshots, or a second list for
// snapshots, with typed values, texts and lists in both media.
#include "TAV/Design/FieldExchange.h"

#include "TAV/Core/ClassMacros.h"
#include "TAV/Core/MemoryArchive.h"
#include "TAV/Core/ObjectModelFixture.h"
#include "TAV/Core/SnapshotReader.h"
#include "TAV/Core/SnapshotWriter.h"

#include <vector>

// A record whose package holds a heading and a name, and whose snapshot holds them, a list of
// times and a count of the frames it has seen.
class TTwoListRecord : public TInstance {
    TAV_DECLARE_CLASS(TTwoListRecord);
    TAV_DECLARE_FIELDS_WITH_SNAPSHOT();

public:
    float m_fHeading = 0;
    TFixedString<8> m_sName;
    std::vector<float> m_aTimes;
    int32_t m_nFramesSeen = 0;
};

TAV_IMPLEMENT_CLASS(TTwoListRecord, TInstance, FACTORY_PRIORITY_DATA, 1);
TAV_IMPLEMENT_FIELDS_WITH_SNAPSHOT(TTwoListRecord, TInstance);

template <class TArchive>
void TTwoListRecord::ExchangeProperties(TArchive* pArchive)
{
    ExchangeNamedValue(pArchive, "Heading", AsAngle(m_fHeading));
    ExchangeNamedValue(pArchive, "Name", m_sName);
}

template <class TArchive>
void TTwoListRecord::ExchangeSnapshot(TArchive* pArchive)
{
    ExchangeProperties(pArchive);
    ExchangeNamedValue(pArchive, "Times", "Time", m_aTimes);
    ExchangeNamedValue(pArchive, "FramesSeen", m_nFramesSeen);
}

namespace {

using TestSupport::ArchiveNode;
using TestSupport::MemoryArchiveWriter;

class FieldExchangeTest : public ObjectModelTest {
protected:
    TTwoListRecord* MakeRecord()
    {
        TTwoListRecord* pRecord = Create<TTwoListRecord>();
        pRecord->m_fHeading = 1.5f;
        pRecord->m_sName.Assign("Kestrel");
        pRecord->m_aTimes = {0.5f, 2.0f};
        pRecord->m_nFramesSeen = 7;
        return pRecord;
    }
};

TEST_F(FieldExchangeTest, APackageHoldsOnlyThePackageList)
{
    ArchiveNode root;
    MemoryArchiveWriter writer(root);
    MakeRecord()->WriteProperties(&writer);
    ASSERT_EQ(2u, root.children.size());
    EXPECT_EQ("Heading", root.children[0].sName);
    EXPECT_EQ("Name", root.children[1].sName);
    EXPECT_EQ("Kestrel", root.children[1].text);
}

TEST_F(FieldExchangeTest, ASnapshotHoldsTheSnapshotListAndReadsBack)
{
    std::vector<uint8_t> buffer(256);
    TSnapshotWriter writer(buffer);
    MakeRecord()->WriteSnapshot(&writer);
    // Heading, name (length and text), two times and their count, the frame count.
    EXPECT_EQ(4u + 4 + 7 + 4 + 8 + 4, writer.GetSize());

    TTwoListRecord* pCopy = Create<TTwoListRecord>();
    pCopy->m_aTimes = {9.0f};
    TSnapshotReader reader(std::span(buffer.data(), writer.GetSize()));
    pCopy->ReadSnapshot(&reader);
    EXPECT_FALSE(reader.HasFailed());
    EXPECT_EQ(1.5f, pCopy->m_fHeading);
    EXPECT_STREQ("Kestrel", pCopy->m_sName);
    EXPECT_EQ((std::vector<float>{0.5f, 2.0f}), pCopy->m_aTimes);
    EXPECT_EQ(7, pCopy->m_nFramesSeen);
}

} // namespace
