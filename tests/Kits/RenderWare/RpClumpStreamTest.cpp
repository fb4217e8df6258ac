/*
 * Checks that clumps survive being written, read back and cloned, and that damaged data is
 * refused. The fixture builds a sample clump before each test, Written turns it into chunk bytes
 * in memory, and Read turns bytes back into a clump or null. ExpectSameClump numbers the frames of
 * both clumps in the same order, so links between objects are compared as indices instead of
 * addresses. For the damage tests, ChunkTree and OffsetOf locate a chunk in the written bytes so
 * that one word can be overwritten before reading. A test destroys the clumps it gets from Read or
 * RpClumpClone itself.
 */
#include "Kits/RenderWare/RpClumpStream.h"

#include "ClumpWriter.h"
#include "Kits/RenderWare/KitStreamFixtures.h"
#include "SampleClump.h"
#include "Support/KitMessages.h"
#include "Support/MatrixExpectations.h"
#include "Support/TempDrive.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TestSupport::KitMessages;

// Lists the frames depth first, a parent before its children and siblings in list order. The
// position in this list serves as the frame's number, so two clumps with the same hierarchy give
// matching numbers. The clump must have a root frame, as it is followed without a null check.
std::vector<RwFrame*> FramesOf(const RpClump* pClump)
{
    std::vector<RwFrame*> frames;
    std::vector<RwFrame*> pending{pClump->frame};
    while (!pending.empty()) {
        RwFrame* pFrame = pending.back();
        pending.pop_back();
        frames.push_back(pFrame);
        std::vector<RwFrame*> children;
        for (RwFrame* pChild = pFrame->child; pChild != nullptr; pChild = pChild->next)
            children.push_back(pChild);
        // The stack is popped from the back, so children go on in reverse to come off in sibling
        // order. With children A, B, C the stack ends in C, B, A, and A with its whole subtree is
        // listed before B.
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return frames;
}

// Gives -1 for a frame that is not in the list, including null. Two root frames whose parents are
// null therefore compare as equal, -1 against -1.
int32_t IndexIn(const std::vector<RwFrame*>& frames, const RwFrame* pFrame)
{
    auto it = std::find(frames.begin(), frames.end(), pFrame);
    return it == frames.end() ? -1 : static_cast<int32_t>(it - frames.begin());
}

// Two clumps hold the same frames, atomics, lights and cameras, on frames of the same positions.
void ExpectSameClump(const RpClump* pExpected, const RpClump* pActual, bool bLightsAndCameras = true)
{
    const std::vector<RwFrame*> expectedFrames = FramesOf(pExpected);
    const std::vector<RwFrame*> actualFrames = FramesOf(pActual);
    // The loops index both lists by one counter, so the sizes have to agree first. A failed ASSERT
    // leaves just this function; the calling test carries on.
    ASSERT_EQ(expectedFrames.size(), actualFrames.size());
    for (size_t i = 0; i < expectedFrames.size(); ++i) {
        SCOPED_TRACE(i);
        TestSupport::ExpectMatrixNear(expectedFrames[i]->modelling, actualFrames[i]->modelling, 1e-6f);
        // The world matrix is built up from the matrices of the parents, where rounding adds up,
        // hence a wider tolerance than for the local matrix.
        TestSupport::ExpectMatrixNear(*RwFrameGetLTM(expectedFrames[i]), *RwFrameGetLTM(actualFrames[i]), 1e-5f);
        EXPECT_EQ(IndexIn(expectedFrames, expectedFrames[i]->parent), IndexIn(actualFrames, actualFrames[i]->parent));
    }
    ASSERT_EQ(pExpected->atomics.size(), pActual->atomics.size());
    for (size_t i = 0; i < pExpected->atomics.size(); ++i) {
        SCOPED_TRACE(i);
        const RpAtomic& expected = *pExpected->atomics[i];
        const RpAtomic& actual = *pActual->atomics[i];
        EXPECT_EQ(IndexIn(expectedFrames, expected.frame), IndexIn(actualFrames, actual.frame));
        EXPECT_EQ(expected.flags, actual.flags);
        // The back pointer must name the clump being checked; a clone that still pointed to its
        // original would fail here.
        EXPECT_EQ(pActual, actual.clump);
        ASSERT_NE(nullptr, actual.geometry);
        EXPECT_EQ(expected.geometry->flags, actual.geometry->flags);
        EXPECT_EQ(expected.geometry->numVertices, actual.geometry->numVertices);
        EXPECT_EQ(expected.geometry->numTriangles, actual.geometry->numTriangles);
    }
    // With false the second clump must hold no lights or cameras at all, whatever the first one
    // has, and the comparison ends here.
    if (!bLightsAndCameras) {
        EXPECT_EQ(0, RpClumpGetNumLights(pActual) + RpClumpGetNumCameras(pActual));
        return;
    }
    ASSERT_EQ(pExpected->lights.size(), pActual->lights.size());
    for (size_t i = 0; i < pExpected->lights.size(); ++i) {
        const RpLight& expected = *pExpected->lights[i];
        const RpLight& actual = *pActual->lights[i];
        EXPECT_EQ(IndexIn(expectedFrames, expected.frame), IndexIn(actualFrames, actual.frame));
        EXPECT_EQ(expected.type, actual.type);
        EXPECT_EQ(expected.flags, actual.flags);
        EXPECT_FLOAT_EQ(expected.radius, actual.radius);
        EXPECT_NEAR(expected.coneAngle, actual.coneAngle, 1e-5f);
        EXPECT_FLOAT_EQ(expected.color.red, actual.color.red);
        EXPECT_FLOAT_EQ(expected.color.green, actual.color.green);
        EXPECT_FLOAT_EQ(expected.color.blue, actual.color.blue);
    }
    ASSERT_EQ(pExpected->cameras.size(), pActual->cameras.size());
    for (size_t i = 0; i < pExpected->cameras.size(); ++i) {
        const RwCamera& expected = *pExpected->cameras[i];
        const RwCamera& actual = *pActual->cameras[i];
        EXPECT_EQ(IndexIn(expectedFrames, expected.frame), IndexIn(actualFrames, actual.frame));
        EXPECT_EQ(expected.projection, actual.projection);
        EXPECT_FLOAT_EQ(expected.viewWindow.x, actual.viewWindow.x);
        EXPECT_FLOAT_EQ(expected.viewWindow.y, actual.viewWindow.y);
        EXPECT_FLOAT_EQ(expected.viewOffset.x, actual.viewOffset.x);
        EXPECT_FLOAT_EQ(expected.viewOffset.y, actual.viewOffset.y);
        EXPECT_FLOAT_EQ(expected.nearPlane, actual.nearPlane);
        EXPECT_FLOAT_EQ(expected.farPlane, actual.farPlane);
        EXPECT_FLOAT_EQ(expected.fogPlane, actual.fogPlane);
    }
}

class ClumpStream : public testing::Test {
protected:
    void SetUp() override
    {
        m_pSample = CreateSampleClump();
        ASSERT_NE(nullptr, m_pSample);
    }
    void TearDown() override { RpClumpDestroy(m_pSample); }

    // Serialises the sample for the given library version. With bGeometryList false the geometries
    // are not gathered in a list of their own but written with the atomics.
    std::vector<uint8_t> Written(uint32_t nVersion = rwLIBRARYCURRENTVERSION, bool bGeometryList = true)
    {
        ChunkWriter writer(nVersion);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns one.
        EXPECT_TRUE(WriteClump(writer, m_pSample, {.bGeometryList = bGeometryList}));
        return writer.Data();
    }

    // Null means either that no clump chunk was found or that its contents were refused. Otherwise
    // the caller owns the clump.
    static RpClump* Read(const std::vector<uint8_t>& data)
    {
        MemoryStream stream(data);
        // Finding the chunk takes the stream past its header, which is where RpClumpStreamRead
        // expects to start.
        if (!RwStreamFindChunk(stream, rwID_CLUMP, nullptr, nullptr))
            return nullptr;
        return RpClumpStreamRead(stream);
    }

    // TearDown destroys whatever this points to, so a test that destroys the sample has to put a
    // new one in its place.
    RpClump* m_pSample = nullptr;
};

TEST_F(ClumpStream, AWrittenClumpReadsBackEqual)
{
    RpClump* pClump = Read(Written());
    ASSERT_NE(nullptr, pClump);
    ExpectSameClump(m_pSample, pClump);
    // The two atomics that share a geometry share it after reading too.
    EXPECT_EQ(pClump->atomics[0]->geometry, pClump->atomics[1]->geometry);
    // One reference for each of the two atomics; reading must not leave an extra one behind, or
    // the geometry would outlive its clump.
    EXPECT_EQ(2, pClump->atomics[0]->geometry->refCount);
    // Frame 3 names frame 2 as its parent.
    const std::vector<RwFrame*> frames = FramesOf(pClump);
    EXPECT_EQ(frames[2], RwFrameGetParent(frames[3]));
    RpClumpDestroy(pClump);
}

TEST_F(ClumpStream, OldClumpsCountOnlyAtomicsAndAtomicsMayBringTheirOwnGeometry)
{
    KitMessages messages;
    // Written as version 0x33000, the clump comes back with its frames and atomics but without
    // lights and cameras, hence the false below.
    RpClump* pOld = Read(Written(0x33000));
    ASSERT_NE(nullptr, pOld);
    ExpectSameClump(m_pSample, pOld, false);
    RpClumpDestroy(pOld);

    RpClump* pOwn = Read(Written(rwLIBRARYCURRENTVERSION, false));
    ASSERT_NE(nullptr, pOwn);
    ExpectSameClump(m_pSample, pOwn);
    // Without a geometry list each atomic reads its own copy, so the sharing seen in the sample is
    // lost although the contents stay equal.
    EXPECT_NE(pOwn->atomics[0]->geometry, pOwn->atomics[1]->geometry);
    RpClumpDestroy(pOwn);
}

TEST_F(ClumpStream, ReadsAModelFileFromTheDataDrive)
{
    TestSupport::TempDrive drive;
    const std::vector<uint8_t> data = Written();
    drive.WriteFile("Data/Models/sample.dff", std::string(data.begin(), data.end()));
    // Written as Data/Models/sample.dff but opened with a drive letter, backslashes and other
    // letter case, so the path has to be mapped and matched regardless of case.
    RwStream* pStream = RwStreamOpen(rwSTREAMFILENAME, rwSTREAMREAD, "D:\\data\\models\\SAMPLE.DFF");
    ASSERT_NE(nullptr, pStream);
    ASSERT_TRUE(RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr));
    RpClump* pClump = RpClumpStreamRead(pStream);
    // Closed before the comparison, which shows that the finished clump no longer depends on its
    // stream.
    RwStreamClose(pStream, nullptr);
    ASSERT_NE(nullptr, pClump);
    ExpectSameClump(m_pSample, pClump);
    RpClumpDestroy(pClump);
}

TEST_F(ClumpStream, ClonesAreIndependentCopies)
{
    RpWorld* pWorld = nullptr;
    RpClump* pClone = RpClumpClone(m_pSample);
    ASSERT_NE(nullptr, pClone);
    ExpectSameClump(m_pSample, pClone);
    EXPECT_NE(m_pSample->frame, pClone->frame);
    // Frames are copied, but the geometry is shared between the original and the clone.
    EXPECT_EQ(m_pSample->atomics[0]->geometry, pClone->atomics[0]->geometry);
    // pWorld is null: the clone belongs to no world.
    EXPECT_EQ(pWorld, RpClumpGetWorld(pClone));

    // Moving or destroying the original leaves the clone as it was.
    const RwV3d up{0.0f, 1.0f, 0.0f};
    RwFrameTranslate(m_pSample->frame, &up, rwCOMBINEPOSTCONCAT);
    // The clone matched the original before the move, at height 1. The original is now at height
    // 2, so a clone tied to its frame would give 2 here.
    TestSupport::ExpectVectorNear({0, 1, 0}, RwFrameGetLTM(pClone->frame)->pos);
    // The clone must keep the shared geometry alive on its own. A fresh sample then serves as the
    // reference for the comparison and gives TearDown something to destroy.
    RpClumpDestroy(m_pSample);
    m_pSample = CreateSampleClump();
    ExpectSameClump(m_pSample, pClone);
    RpClumpDestroy(pClone);
}

// Offsets of a file's chunks in tree order, the payloads of containers walked into.
struct ChunkAt {
    uint32_t nType;
    size_t nOffset;
};

// Walks the chunks between two offsets. A header is 12 bytes: type, payload length and version,
// each a little-endian word. A container is listed before its contents, and the payload of any
// other type is skipped. Lengths are trusted as they stand, so this is for well-formed data.
std::vector<ChunkAt> ChunkTree(const std::vector<uint8_t>& data, size_t nBegin, size_t nEnd, bool bContainers)
{
    const uint32_t CONTAINERS[] = {rwID_CLUMP,    rwID_FRAMELIST, rwID_GEOMETRYLIST, rwID_GEOMETRY, rwID_MATLIST,
                                   rwID_MATERIAL, rwID_ATOMIC,    rwID_LIGHT,        rwID_CAMERA};
    std::vector<ChunkAt> chunks;
    for (size_t nOffset = nBegin; nOffset + 12 <= nEnd;) {
        // Three bytes of the word are enough for the types and sizes in these tests; the top byte
        // is ignored.
        const uint32_t nType = data[nOffset] | data[nOffset + 1] << 8 | data[nOffset + 2] << 16;
        const size_t nLength = data[nOffset + 4] | data[nOffset + 5] << 8 | data[nOffset + 6] << 16;
        chunks.push_back({nType, nOffset});
        if (bContainers && std::find(std::begin(CONTAINERS), std::end(CONTAINERS), nType) != std::end(CONTAINERS)) {
            std::vector<ChunkAt> inner = ChunkTree(data, nOffset + 12, nOffset + 12 + nLength, true);
            chunks.insert(chunks.end(), inner.begin(), inner.end());
        }
        // The length does not count the header: a chunk at 0 with 40 bytes of payload puts the
        // next one at 52.
        nOffset += 12 + nLength;
    }
    return chunks;
}

// The offset of the nth chunk of the type (in tree order), or of the nth struct that follows one.
size_t OffsetOf(const std::vector<uint8_t>& data, uint32_t nType, int nNth = 0)
{
    for (const ChunkAt& chunk : ChunkTree(data, 0, data.size(), true))
        if (chunk.nType == nType && nNth-- == 0)
            return chunk.nOffset;
    ADD_FAILURE() << "no chunk 0x" << std::hex << nType;
    return 0;
}

TEST_F(ClumpStream, EveryCutOfTheFileFailsCleanly)
{
    const std::vector<uint8_t> data = Written();
    // Tries each length from nothing up to one byte short of the file; the full length is left out
    // because it reads successfully.
    for (size_t nSize = 0; nSize < data.size(); ++nSize) {
        KitMessages messages;
        std::vector<uint8_t> cut(data.begin(), data.begin() + static_cast<ptrdiff_t>(nSize));
        EXPECT_EQ(nullptr, Read(cut)) << nSize;
    }
}

TEST_F(ClumpStream, MalformedClumpsFailWithTheKitsReason)
{
    struct Case {
        const char* pName;
        uint32_t nChunk; // the chunk whose payload is patched
        int nNth;
        // SIZE_MAX - 1 selects the header's version word in the same way.
        size_t nPayloadOffset; // from the payload's start; SIZE_MAX: the header's length word
        uint32_t nValue;
        const char* pMessageStart;
    };
    // In the frame list 4 + 56 + 48 skips the count, the 56-byte record of frame 0 and 48 bytes of
    // frame 1, which leads to frame 1's parent index. For atomics and lights the first 12 bytes of
    // the payload are the header of their inner struct, so 12 is an atomic's frame index and 16
    // its geometry index.
    const Case cases[] = {
        {"frame list longer than its clump", rwID_FRAMELIST, 0, SIZE_MAX, 100000,
         "_rwStreamReadChunkHeader: chunk 0xe at offset"},
        {"atomic count beyond the data", rwID_STRUCT, 0, 0, 1000, "_rwStreamCountFits: atomic count 1000"},
        {"negative light count", rwID_STRUCT, 0, 4, 0xFFFFFFFF, "_rwStreamCountFits: light count -1"},
        {"frame count beyond the data", rwID_STRUCT, 1, 0, 0x10000000, "_rwFrameListStreamRead: 268435456 frames"},
        {"parent after its child", rwID_STRUCT, 1, 4 + 56 + 48, 2, "_rwFrameListStreamRead: frame 1 names parent 2"},
        {"a second root", rwID_STRUCT, 1, 4 + 56 + 48, 0xFFFFFFFF, "_rwFrameListStreamRead: frame 1 names parent -1"},
        {"geometry count beyond the data", rwID_STRUCT, 2, 0, 500, "_rwStreamCountFits: geometry count 500"},
        {"atomic on a frame outside the list", rwID_ATOMIC, 0, 12, 4, "RpClumpStreamRead: frame index 4"},
        {"atomic of a geometry outside the list", rwID_ATOMIC, 1, 16, 7, "RpClumpStreamRead: geometry index 7"},
        {"light of no light type", rwID_LIGHT, 0, 12 + 20, 0, "RpLightCreate: no light of type 0x0"},
        {"clump of a newer version", rwID_CLUMP, 0, SIZE_MAX - 1, 0x1401FFFF, "RwStreamFindChunk: Version 0x35001"},
    };
    const std::vector<uint8_t> data = Written();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pName);
        std::vector<uint8_t> bad = data;
        // Searched in the intact data, so a patched length cannot mislead the walk.
        const size_t nChunk = OffsetOf(data, test.nChunk, test.nNth);
        const size_t nAt = test.nPayloadOffset == SIZE_MAX       ? nChunk + 4
                           : test.nPayloadOffset == SIZE_MAX - 1 ? nChunk + 8
                                                                 : nChunk + 12 + test.nPayloadOffset;
        PutU32(bad, nAt, test.nValue);
        KitMessages messages;
        EXPECT_EQ(nullptr, Read(bad));
        bool bFound = false;
        // The expected text must start one of the messages, not necessarily the first, as a
        // failure may be reported at more than one level.
        for (size_t i = 0; i < messages.Count(); ++i)
            bFound = bFound || messages.Text(i).rfind(test.pMessageStart, 0) == 0;
        EXPECT_TRUE(bFound) << "first message: " << messages.Text(0);
    }
}

} // namespace
