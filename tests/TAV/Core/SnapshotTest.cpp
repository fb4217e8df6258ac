// Snapshots over a running object model: values, full and partial round trips of instances that
// refer to each other and to each other's events, and snapshots that are cut short or corrupt.
#include "TAV/Core/Snapshot.h"

#include "EventTestClasses.h"
#include "ObjectModelFixture.h"
#include "Support/AssertionCapture.h"
#include "TAV/Core/FactoryRegistry.h"
#include "TAV/Core/GlobalInstance.h"
#include "TAV/Core/InstanceNames.h"
#include "TAV/Core/SnapshotReader.h"
#include "TAV/Core/SnapshotValues.h"
#include "TAV/Core/SnapshotWriter.h"
#include "TestClasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using TestSupport::ExpectAssertions;

using TBytes = std::vector<uint8_t>;

constexpr uint8_t CONTEXT_SAVED = 1;
constexpr TContextMask MASK_SAVED = 1u << CONTEXT_SAVED;

// The live nodes of a context, in creation order.
std::vector<TTestEventNode*> NodesIn(uint8_t nContext)
{
    std::vector<TTestEventNode*> aNodes;
    for (TInstance::TListIterator it(TTestEventNode::GetFactory()->GetInstanceList(1)); it.Next();)
        if (it.Get()->GetContext() == nContext)
            aNodes.push_back(static_cast<TTestEventNode*>(it.Get()));
    return aNodes;
}

// Builds a small net of nodes for each test and wraps saving and restoring. The members name the
// originals: a full restore destroys those in the saved context and makes new ones, so afterwards
// Alpha, Beta and Gamma must be looked up again by name, id or NodesIn. Outside lies in a context
// the mask leaves out and stays valid. A partial restore leaves all four in place.
class SnapshotTest : public ObjectModelTest {
protected:
    // Alpha (named), Beta and Gamma in the saved context refer to each other and handle each
    // other's events; Outside, in context 0, is referred to by Gamma.
    void SetUp() override
    {
        ObjectModelTest::SetUp();
        // Create places an instance in the current context, so the variable has to go back to 0
        // before Outside is made.
        g_nCurrentContext = CONTEXT_SAVED;
        m_pAlpha = CreateNamed<TTestEventNode>("Alpha");
        m_pBeta = Create<TTestEventNode>();
        m_pGamma = Create<TTestEventNode>();
        g_nCurrentContext = 0;
        m_pOutside = Create<TTestEventNode>();
        for (TTestEventNode* pNode : {m_pAlpha, m_pBeta, m_pGamma, m_pOutside})
            pNode->Initialize(true);

        // Alpha and Beta refer to each other, so whichever is read first names an instance whose
        // state is still to come.
        m_pAlpha->m_pPeer.Assign(m_pBeta);
        m_pBeta->m_pPeer.Assign(m_pAlpha);
        m_pGamma->m_pPeer.Assign(m_pOutside);
        // The order of these two calls matters to the tests: EventsOf lists the latest
        // subscription first, here Gamma's event and then Beta's.
        m_pAlpha->m_OnPing.Subscribe(&m_pBeta->m_PingEvent);
        m_pAlpha->m_OnPing.Subscribe(&m_pGamma->m_PingEvent);
        m_pBeta->m_OnPair.Subscribe(&m_pAlpha->m_PairEvent);
        m_pGamma->m_OnPing.Subscribe(&m_pOutside->m_PingEvent);
        m_pGamma->m_OnPair.Reset();

        m_pAlpha->m_nValue = -12345;
        m_pAlpha->m_nFlags = 0xCAFEF00D;
        m_pAlpha->m_fValue = 2.5f;
        m_pAlpha->m_vValue = {1.0f, -2.0f, 3.5f};
        m_pAlpha->m_bValue = true;
        std::strcpy(m_pAlpha->m_sText, "alpha text");
        m_pBeta->m_nValue = 7;
    }

    // A NULL selection saves the masked contexts in full, while a map makes the snapshot a partial
    // one of the instances in it. The buffer is cut to the bytes written; the truncation tests
    // rely on this, since dropping one byte must drop a byte of the snapshot. The check is an
    // EXPECT because an ASSERT cannot leave a function that returns a value.
    TBytes Save(TContextMask nMask, TInstanceMap* pSelection)
    {
        TBytes buffer(8192);
        TSnapshotWriter writer(buffer);
        EXPECT_TRUE(writer.Save(nMask, pSelection));
        buffer.resize(writer.GetSize());
        return buffer;
    }

    TBytes SaveAlphaAndBeta()
    {
        TInstanceMap selection(257);
        selection.Set(m_pAlpha->GetId(), m_pAlpha);
        selection.Set(m_pBeta->GetId(), m_pBeta);
        return Save(MASK_SAVED, &selection);
    }

    // Takes the buffer by value because the reader works on writable bytes; the caller's const
    // snapshot is copied and can be restored again.
    static bool Restore(TBytes buffer, TInstanceMap* pSelection = nullptr)
    {
        TSnapshotReader reader(buffer);
        return reader.Restore(pSelection);
    }

    TTestEventNode* m_pAlpha = nullptr;
    TTestEventNode* m_pBeta = nullptr;
    TTestEventNode* m_pGamma = nullptr;
    TTestEventNode* m_pOutside = nullptr;
};

TEST_F(SnapshotTest, ValuesRoundTrip)
{
    const std::string sLongest(TSnapshot::MAX_STRING_LENGTH, 'x');
    TBytes buffer(4096);
    TSnapshotWriter writer(buffer);
    SnapshotWrite(&writer, uint32_t{0xFFFFFFFF});
    SnapshotWrite(&writer, int32_t{-2});
    SnapshotWrite(&writer, 0.25f);
    SnapshotWrite(&writer, true);
    SnapshotWrite(&writer, RwV3d{1.0f, 2.0f, 3.0f});
    writer.WriteString("");
    writer.WriteString(sLongest.c_str());
    writer.WriteMarker();
    // The sizes in the order written: word 4, integer 4, float 4, bool 1, vector 12, then each
    // string as a 4-byte length and its characters without a terminator, so 4 for the empty one
    // and 4 + 1024 for the longest, and 4 for the marker: 1061 bytes.
    EXPECT_EQ(writer.GetSize(), 4u + 4 + 4 + 1 + 12 + 4 + 4 + 1024 + 4);
    EXPECT_FALSE(writer.HasFailed());

    TSnapshotReader reader(std::span(buffer.data(), writer.GetSize()));
    uint32_t nWord = 0;
    int32_t nInteger = 0;
    float fReal = 0.0f;
    bool bFlag = false;
    RwV3d vVector = {};
    char sText[TSnapshot::MAX_STRING_LENGTH + 1];
    SnapshotRead(&reader, nWord);
    SnapshotRead(&reader, nInteger);
    SnapshotRead(&reader, fReal);
    SnapshotRead(&reader, bFlag);
    SnapshotRead(&reader, vVector);
    EXPECT_EQ(nWord, 0xFFFFFFFFu);
    EXPECT_EQ(nInteger, -2);
    EXPECT_EQ(fReal, 0.25f);
    EXPECT_TRUE(bFlag);
    EXPECT_EQ(vVector.z, 3.0f);
    EXPECT_TRUE(reader.ReadString(sText));
    EXPECT_STREQ(sText, "");
    EXPECT_TRUE(reader.ReadString(sText));
    EXPECT_EQ(sText, sLongest);
    EXPECT_TRUE(reader.CheckMarker());
    EXPECT_EQ(reader.GetSize(), writer.GetSize());
    EXPECT_FALSE(reader.HasFailed());
}

TEST_F(SnapshotTest, StringsAreBoundedBothWays)
{
    const std::string sTooLong(TSnapshot::MAX_STRING_LENGTH + 1, 'x');
    TBytes buffer(4096);
    TSnapshotWriter writer(buffer);
    {
        ExpectAssertions expected;
        writer.WriteString(sTooLong.c_str());
        EXPECT_EQ(expected.Expressions(), "nLength <= MAX_STRING_LENGTH");
    }
    writer.WriteString("seven c");
    // What the writer refused went in as an empty text.
    TSnapshotReader reader(std::span(buffer.data(), writer.GetSize()));
    char sText[8];
    EXPECT_TRUE(reader.ReadString(sText));
    EXPECT_STREQ(sText, "");
    EXPECT_TRUE(reader.ReadString(sText));
    EXPECT_STREQ(sText, "seven c");

    // A stored length beyond the destination fails without writing past it.
    TSnapshotReader shortReader(std::span(buffer.data(), writer.GetSize()));
    // With its terminator the stored text needs 8 bytes, which sText had. Here its length 7 is not
    // less than the size 7, so the read is refused and leaves an empty text instead of a shortened
    // one.
    char sSmall[7];
    EXPECT_TRUE(shortReader.ReadString(sSmall));
    {
        ExpectAssertions expected;
        EXPECT_FALSE(shortReader.ReadString(sSmall));
        EXPECT_EQ(expected.Captured().at(0).sMessage, "The snapshot holds a string that is too long");
    }
    EXPECT_STREQ(sSmall, "");
    EXPECT_TRUE(shortReader.HasFailed());
}

TEST_F(SnapshotTest, ReadingPastTheEndFailsOnceAndReadsZeros)
{
    // One little-endian word of value 1, then two bytes where the next word needs four.
    const uint8_t aBytes[] = {1, 0, 0, 0, 2, 0};
    TSnapshotReader reader(std::span(const_cast<uint8_t*>(aBytes), sizeof(aBytes)));
    uint32_t nWord = 99;
    EXPECT_TRUE(reader.Read(nWord));
    EXPECT_EQ(nWord, 1u);
    {
        ExpectAssertions expected;
        EXPECT_FALSE(reader.Read(nWord));
        EXPECT_EQ(nWord, 0u);
        // Two bytes are still left, enough for this read, yet it fails: after the first failure
        // the reads answer zero or NULL, and only that first one asserts. Loading code can
        // therefore read on and check HasFailed at the end.
        uint8_t nByte = 9;
        EXPECT_FALSE(reader.Read(nByte));
        EXPECT_EQ(nByte, 0u);
        EXPECT_EQ(reader.ReadObject(), nullptr);
        EXPECT_EQ(reader.ReadMethod(), nullptr);
        EXPECT_EQ(expected.Expressions(), "nSize <= nLeft");
        EXPECT_EQ(expected.Captured().at(0).sMessage, "The snapshot ends too early");
    }
    EXPECT_TRUE(reader.HasFailed());
    EXPECT_EQ(reader.GetSize(), 4u);
}

TEST_F(SnapshotTest, FullSnapshotRestoresTheContextWithItsIds)
{
    const uint32_t nBetaId = m_pBeta->GetId();
    const uint32_t nGammaId = m_pGamma->GetId();
    const TBytes buffer = Save(MASK_SAVED, nullptr);

    // Changes after the snapshot are undone; an instance made since goes.
    m_pAlpha->m_nValue = 0;
    m_pBeta->m_OnPair.UnsubscribeAll();
    g_nCurrentContext = CONTEXT_SAVED;
    Create<TTestEventNode>()->Initialize(true);
    g_nCurrentContext = 0;
    // Read after the extra instance was made. The full restore brings back the saved ids, so it
    // draws no new ones from the counter, nor does it set the counter back to where it stood at
    // the save.
    const uint32_t nLastUniqueId = g_nLastUniqueId;

    ASSERT_TRUE(Restore(buffer));
    EXPECT_EQ(g_nLastUniqueId, nLastUniqueId);
    const std::vector<TTestEventNode*> aNodes = NodesIn(CONTEXT_SAVED);
    ASSERT_EQ(aNodes.size(), 3u);
    auto* pAlpha = static_cast<TTestEventNode*>(FindInstanceByName("Alpha"));
    auto* pBeta = static_cast<TTestEventNode*>(TInstance::FindInstance(nBetaId));
    auto* pGamma = static_cast<TTestEventNode*>(TInstance::FindInstance(nGammaId));
    ASSERT_NE(pAlpha, nullptr);
    ASSERT_NE(pBeta, nullptr);
    ASSERT_NE(pGamma, nullptr);
    for (TTestEventNode* pNode : {pAlpha, pBeta, pGamma}) {
        EXPECT_EQ(pNode->GetContext(), CONTEXT_SAVED);
        EXPECT_EQ(pNode->m_nInitializations, 1);
    }

    EXPECT_EQ(pAlpha->m_nValue, -12345);
    EXPECT_EQ(pAlpha->m_nFlags, 0xCAFEF00Du);
    EXPECT_EQ(pAlpha->m_fValue, 2.5f);
    EXPECT_EQ(pAlpha->m_vValue.y, -2.0f);
    EXPECT_TRUE(pAlpha->m_bValue);
    EXPECT_STREQ(pAlpha->m_sText, "alpha text");
    EXPECT_EQ(pBeta->m_nValue, 7);
    EXPECT_FALSE(pBeta->m_bValue);

    // References to instances, to instances outside the context, and to events.
    EXPECT_EQ(pAlpha->m_pPeer.GetPtr(), pBeta);
    EXPECT_EQ(pBeta->m_pPeer.GetPtr(), pAlpha);
    EXPECT_EQ(pGamma->m_pPeer.GetPtr(), m_pOutside);
    // Alpha subscribed to Beta's event before Gamma's, and the latest comes first. The restore has
    // to keep this order; subscribing again from front to back would reverse it.
    EXPECT_EQ(EventsOf(pAlpha->m_OnPing), (std::vector<TEventBase*>{&pGamma->m_PingEvent, &pBeta->m_PingEvent}));
    EXPECT_EQ(EventsOf(pBeta->m_OnPair), (std::vector<TEventBase*>{&pAlpha->m_PairEvent}));
    EXPECT_EQ(EventsOf(pGamma->m_OnPing), (std::vector<TEventBase*>{&m_pOutside->m_PingEvent}));
    EXPECT_FALSE(pGamma->m_OnPair.GetDelegate().IsBound());
    pAlpha->m_PairEvent.Fire(pAlpha, 3);
    EXPECT_EQ(pBeta->m_aPairs, (std::vector<std::pair<TTestEventNode*, int>>{{pAlpha, 3}}));
    TTestEventNode::s_aPingLog.clear();
    // The old Gamma handled this same live event, so a subscription it had left behind would show
    // up in the log beside the new Gamma's.
    m_pOutside->m_PingEvent.Fire(m_pOutside);
    EXPECT_EQ(TTestEventNode::s_aPingLog, std::vector<TTestEventNode*>{pGamma});
}

TEST_F(SnapshotTest, PartialSnapshotAddsNewInstancesBesideTheOriginals)
{
    m_pBeta->m_pPeer.Assign(m_pOutside);
    const TBytes buffer = SaveAlphaAndBeta();
    const uint32_t nLastUniqueId = g_nLastUniqueId;

    TInstanceMap selection(257);
    ASSERT_TRUE(Restore(buffer, &selection));
    std::vector<TTestEventNode*> aNodes = NodesIn(CONTEXT_SAVED);
    ASSERT_EQ(aNodes.size(), 5u);
    // The list runs in creation order: entries 0 to 2 are the originals, 3 and 4 the copies of
    // Alpha and Beta.
    TTestEventNode* pAlpha = aNodes[3];
    TTestEventNode* pBeta = aNodes[4];
    // New unnamed ids, in the selection.
    EXPECT_EQ(pAlpha->GetId(), 0x80000000u | (nLastUniqueId + 1));
    EXPECT_EQ(pBeta->GetId(), 0x80000000u | (nLastUniqueId + 2));
    // The originals still hold the saved ids and the name, so the copies cannot take them: each
    // gets the next count with the top bit set, and the copy of Alpha goes unnamed.
    EXPECT_EQ(pAlpha->GetName(), nullptr);
    EXPECT_EQ(selection.Find(pAlpha->GetId())->Value, pAlpha);
    EXPECT_EQ(selection.Find(pBeta->GetId())->Value, pBeta);
    EXPECT_EQ(pAlpha->m_nInitializations, 1);
    EXPECT_EQ(pAlpha->m_nValue, -12345);

    // Inside the snapshot references lead to the new instances, outside to the live ones.
    EXPECT_EQ(pAlpha->m_pPeer.GetPtr(), pBeta);
    EXPECT_EQ(pBeta->m_pPeer.GetPtr(), m_pOutside);
    EXPECT_EQ(EventsOf(pAlpha->m_OnPing), (std::vector<TEventBase*>{&m_pGamma->m_PingEvent, &pBeta->m_PingEvent}));
    EXPECT_EQ(EventsOf(pBeta->m_OnPair), (std::vector<TEventBase*>{&pAlpha->m_PairEvent}));
    // The originals are as they were.
    EXPECT_EQ(m_pAlpha->m_pPeer.GetPtr(), m_pBeta);
    EXPECT_EQ(EventsOf(m_pBeta->m_OnPair), (std::vector<TEventBase*>{&m_pAlpha->m_PairEvent}));
}

TEST_F(SnapshotTest, ReferenceToAnInstanceThatDiedSinceTheSnapshot)
{
    // A partial snapshot reads a missing target as NULL without complaint. A full one asserts,
    // though its restore still succeeds and the reference is NULL as well.
    const struct {
        const char* pName;
        bool bPartial;
        std::string sAssertions;
    } cases[] = {
        {"partial", true, ""},
        {"full", false, "pObject != NULL || nCookie == NULL || IsPartial()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        g_nCurrentContext = CONTEXT_SAVED;
        TTestEventNode* pNode = Create<TTestEventNode>();
        g_nCurrentContext = 0;
        TTestEventNode* pVictim = Create<TTestEventNode>();
        pNode->Initialize(true);
        pVictim->Initialize(true);
        pNode->m_pPeer.Assign(pVictim);
        TInstanceMap selection(257);
        selection.Set(pNode->GetId(), pNode);
        const TBytes buffer = Save(MASK_SAVED, c.bPartial ? &selection : nullptr);
        // The reference is taken back before the victim dies, so that no live pointer turns into
        // the marker and the buffer alone still names the victim.
        pNode->m_pPeer.Reset();
        pVictim->Destroy();

        ExpectAssertions expected;
        ASSERT_TRUE(Restore(buffer));
        EXPECT_EQ(expected.Expressions(), c.sAssertions);
        const std::vector<TTestEventNode*> aNodes = NodesIn(CONTEXT_SAVED);
        // In the second round the nodes of the first are still in the context. The node just
        // restored is the last one either way: a partial copy goes behind its original, and a full
        // restore keeps pNode's place at the end.
        EXPECT_EQ(aNodes.back()->m_pPeer.GetPtr(), nullptr);
        EXPECT_EQ(aNodes.back()->m_pPeer.GetInstance(), nullptr);
    }
}

TEST_F(SnapshotTest, NullAndDanglingReferencesReadBackAsNull)
{
    TTestEventNode* pGone = Create<TTestEventNode>();
    m_pBeta->m_pPeer.Assign(pGone);
    m_pBeta->m_OnPing.Reset();
    // Beta now holds the marker of a dead target, while Alpha's pointer is emptied below; the two
    // must come back alike.
    pGone->Destroy();
    m_pAlpha->m_pPeer.Reset();
    // Both snapshots are taken before the first restore, because the full one destroys the
    // instances that m_pAlpha and m_pBeta name.
    const TBytes full = Save(MASK_SAVED, nullptr);
    const TBytes partial = SaveAlphaAndBeta();
    for (const TBytes* pBuffer : {&full, &partial}) {
        ASSERT_TRUE(Restore(*pBuffer));
        const std::vector<TTestEventNode*> aNodes = NodesIn(CONTEXT_SAVED);
        // After the full restore there are 3 nodes, with Alpha at 3 - 3 = 0 and Beta at 1. The
        // partial one adds two more, so among 5 nodes the copies are at 5 - 2 = 3 and 4.
        auto* pAlpha = aNodes[aNodes.size() - (pBuffer == &full ? 3 : 2)];
        auto* pBeta = aNodes[aNodes.size() - (pBuffer == &full ? 2 : 1)];
        EXPECT_EQ(pAlpha->m_pPeer.GetPtr(), nullptr);
        EXPECT_EQ(pBeta->m_pPeer.GetPtr(), nullptr);
        EXPECT_FALSE(pBeta->m_OnPing.GetDelegate().IsBound());
        EXPECT_TRUE(pBeta->m_OnPing.GetSubscriptions().IsEmpty());
    }
}

TEST_F(SnapshotTest, ExternalObjectsAreNamedByTheirOrder)
{
    TEvent<TTestEventNode*> externalEvent;
    TTestEventNode* pExternalNode = m_pOutside;
    m_pAlpha->m_OnPing.Subscribe(&externalEvent);
    TBytes buffer(8192);
    TSnapshotWriter writer(buffer);
    // The event is a local that belongs to no instance and so has no id to be saved by. It is
    // stored as its place in this list, which is why the reader below must add the same objects in
    // the same order.
    writer.AddExternalRefableObject(pExternalNode);
    writer.AddExternalRefableObject(&externalEvent);
    ASSERT_TRUE(writer.Save(MASK_SAVED, nullptr));
    buffer.resize(writer.GetSize());
    m_pAlpha->m_OnPing.UnsubscribeAll();

    {
        // The reader knows one object less: nothing changes.
        TSnapshotReader reader(buffer);
        reader.AddExternalRefableObject(pExternalNode);
        ExpectAssertions expected;
        EXPECT_FALSE(reader.Restore(nullptr));
        EXPECT_EQ(expected.Expressions(), "numObjects == m_aExternalRefableObjects.GetLength()");
        EXPECT_EQ(NodesIn(CONTEXT_SAVED).front(), m_pAlpha);
    }
    TSnapshotReader reader(buffer);
    reader.AddExternalRefableObject(pExternalNode);
    reader.AddExternalRefableObject(&externalEvent);
    ASSERT_TRUE(reader.Restore(nullptr));
    auto* pAlpha = static_cast<TTestEventNode*>(FindInstanceByName("Alpha"));
    EXPECT_EQ(EventsOf(pAlpha->m_OnPing).front(), &externalEvent);
    TTestEventNode::s_aPingLog.clear();
    externalEvent.Fire(pExternalNode);
    EXPECT_EQ(TTestEventNode::s_aPingLog, std::vector<TTestEventNode*>{pAlpha});
}

TEST_F(SnapshotTest, GlobalInstancesAreReusedAndJoinPartialSelections)
{
    constexpr TContextMask MASK_GLOBAL = 1u << 2;
    CreateGlobalInstances(MASK_GLOBAL, 0);
    InitializeGlobalInstances(MASK_GLOBAL, false);
    TFactory* pGlobals = TTestGlobal::GetFactory();
    const TBytes buffer = Save(MASK_SAVED | MASK_GLOBAL, nullptr);
    // The global instance already exists when its state is read. The restore uses that one; a
    // second would show in the count over all lists and contexts.
    ASSERT_TRUE(Restore(buffer));
    EXPECT_EQ(pGlobals->CountInstances(INSTANCE_LISTS_ALL, ALL_CONTEXTS), 1);

    TInstanceMap selection(257);
    // The selection goes in empty, and the save itself puts the global instance into it, although
    // the mask names just the saved context. The nodes of that context do not join.
    Save(MASK_SAVED, &selection);
    int nSelected = 0;
    for (TInstanceMap::TIterator it(&selection); it.Next();) {
        EXPECT_EQ(it.Get()->Value->GetInstanceFactory(), pGlobals);
        ++nSelected;
    }
    EXPECT_EQ(nSelected, 1);
}

TEST_F(SnapshotTest, TooSmallABufferFailsEveryWrite)
{
    const size_t nSize = Save(MASK_SAVED, nullptr).size();
    // The capacities run from nothing to one byte short of the full size, so the buffer runs out
    // at different stages. After the first failed write the others fail silently, hence a single
    // assertion whatever the capacity.
    for (size_t nCapacity : {size_t{0}, size_t{3}, size_t{4}, size_t{40}, nSize / 2, nSize - 1}) {
        SCOPED_TRACE(nCapacity);
        TBytes buffer(nCapacity);
        TSnapshotWriter writer(buffer);
        ExpectAssertions expected;
        EXPECT_FALSE(writer.Save(MASK_SAVED, nullptr));
        EXPECT_EQ(expected.Expressions(), "nSize <= nLeft");
        EXPECT_EQ(expected.Captured().at(0).sMessage, "The snapshot buffer is too small");
        EXPECT_LE(writer.GetSize(), nCapacity);
    }
}

TEST_F(SnapshotTest, TruncatedPartialSnapshotsChangeNothing)
{
    const TBytes buffer = SaveAlphaAndBeta();
    // Each possible cut is tried, from an empty buffer to one lacking just the last byte.
    // Instances made before the reader hits the end are taken back, and the selection is left
    // empty.
    for (size_t nLength = 0; nLength < buffer.size(); ++nLength) {
        SCOPED_TRACE(nLength);
        TInstanceMap selection(257);
        ExpectAssertions expected;
        EXPECT_FALSE(Restore(TBytes(buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(nLength)), &selection));
        EXPECT_EQ(expected.Expressions(), "nSize <= nLeft");
        EXPECT_EQ(NodesIn(CONTEXT_SAVED).size(), 3u);
        EXPECT_EQ(TInstanceMap::TIterator(&selection).Next(), false);
    }
    // The originals still hold their subscriptions: the abandoned instances took only theirs.
    EXPECT_EQ(EventsOf(m_pAlpha->m_OnPing), (std::vector<TEventBase*>{&m_pGamma->m_PingEvent, &m_pBeta->m_PingEvent}));
    EXPECT_FALSE(m_pGamma->m_PairEvent.HasSubscriptions());
}

TEST_F(SnapshotTest, TruncatedFullSnapshotFailsBeforeOrAfterReplacingTheContext)
{
    const TBytes buffer = Save(MASK_SAVED, nullptr);
    const std::vector<TTestEventNode*> aBefore = NodesIn(CONTEXT_SAVED);
    // Cut in the factory table: nothing has changed yet.
    {
        ExpectAssertions expected;
        EXPECT_FALSE(Restore(TBytes(buffer.begin(), buffer.begin() + 40)));
        EXPECT_EQ(NodesIn(CONTEXT_SAVED), aBefore);
    }
    // Cut in the last instance's state: the context was replaced, and what was read is gone again.
    {
        ExpectAssertions expected;
        EXPECT_FALSE(Restore(TBytes(buffer.begin(), buffer.end() - 1)));
        EXPECT_EQ(expected.Expressions(), "nSize <= nLeft");
        EXPECT_TRUE(NodesIn(CONTEXT_SAVED).empty());
        // The abandoned Gamma may have subscribed to this live event before the cut was reached;
        // discarding it must take the subscription out too, or the event would keep a link to a
        // dead handler.
        EXPECT_EQ(m_pOutside->m_PingEvent.HasSubscriptions(), false);
    }
    ASSERT_TRUE(Restore(buffer));
    EXPECT_EQ(NodesIn(CONTEXT_SAVED).size(), 3u);
}

// Positions of every occurrence of a byte pattern.
std::vector<size_t> Find(const TBytes& buffer, const void* pPattern, size_t nSize)
{
    std::vector<size_t> aPositions;
    for (size_t i = 0; i + nSize <= buffer.size(); ++i)
        if (std::memcmp(buffer.data() + i, pPattern, nSize) == 0)
            aPositions.push_back(i);
    return aPositions;
}

// Copies the bytes because a word in a snapshot need not be aligned, such as the one at offset 5.
// The caller makes sure that 4 bytes lie at nPosition.
void PutWord(TBytes& buffer, size_t nPosition, uint32_t nWord) { std::memcpy(buffer.data() + nPosition, &nWord, 4); }

TEST_F(SnapshotTest, CorruptSnapshotsFailCleanly)
{
    const TBytes original = SaveAlphaAndBeta();
    const uint32_t nMarker = SNAPSHOT_MARKER;
    // The search finds any matching bytes, so the exact count below also shows that no stored
    // value looks like a marker; otherwise the indices would lead to the wrong places.
    const std::vector<size_t> aMarkers = Find(original, &nMarker, 4);
    // Header, factory table, and one before each of the two instances' states.
    ASSERT_EQ(aMarkers.size(), 4u);
    const char* const pClass = "TTestEventNode";
    // The first occurrence is the class name in the factory table, with its length in the 4 bytes
    // before it.
    const size_t nClassName = Find(original, pClass, std::strlen(pClass)).at(0);

    // Each row gives the first assertion its damage leads to. The partial flag is the byte at
    // offset 4 and the number of external objects the word at 5; the number of factories follows
    // the header marker, its low byte at aMarkers[0] + 4. Damage to aMarkers[3] is met only after
    // the first instance's state was read, so that instance has to be taken back as well.
    const struct {
        const char* pName;
        std::function<void(TBytes&)> fnCorrupt;
        const char* pAssertion;
    } cases[] = {
        {"header marker", [&](TBytes& b) { b[aMarkers[0]] ^= 1; }, "temp==nMarker"},
        {"table marker", [&](TBytes& b) { b[aMarkers[1]] ^= 1; }, "temp==nMarker"},
        {"state marker", [&](TBytes& b) { b[aMarkers[3]] ^= 1; }, "temp==nMarker"},
        {"unknown class", [&](TBytes& b) { b[nClassName] = 'X'; }, "pFactory != NULL"},
        {"class name longer than a string may be", [&](TBytes& b) { PutWord(b, nClassName - 4, 5000); },
         "nLength <= MAX_STRING_LENGTH && nLength < text.size()"},
        {"class name longer than the snapshot",
         [&](TBytes& b) {
             // Cut first: how much follows the name grows with the classes the program links.
             b.resize(nClassName + 100);
             // 1000 is within the limit of 1024 characters, so the length passes and the read
             // fails on the 100 bytes that are left.
             PutWord(b, nClassName - 4, 1000);
         },
         "nSize <= nLeft"},
        {"partial flag without a table", [&](TBytes& b) { b.resize(5); }, "nSize <= nLeft"},
        {"more external objects than the reader has", [&](TBytes& b) { PutWord(b, 5, 0xFFFFFFFF); },
         "numObjects == m_aExternalRefableObjects.GetLength()"},
        {"one factory more than the table holds: the marker is read as a name's length",
         [&](TBytes& b) { ++b[aMarkers[0] + 4]; }, "nLength <= MAX_STRING_LENGTH && nLength < text.size()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pName);
        TBytes buffer = original;
        c.fnCorrupt(buffer);
        TInstanceMap selection(257);
        ExpectAssertions expected;
        EXPECT_FALSE(Restore(buffer, &selection));
        // One corrupt value may set off further assertions behind the first, so the number is left
        // open and only the first is compared.
        ASSERT_GE(expected.Count(), 1u);
        EXPECT_EQ(expected.Captured().front().sExpression, c.pAssertion);
        EXPECT_EQ(NodesIn(CONTEXT_SAVED).size(), 3u);
    }
}

} // namespace
