// Particle pools: particles taken and given back within the pool's size, copied into the tank
// with their colours saturated, the multipliers and render states of each draw, shared and
// missing textures, and the pool's properties in packages.
#include "Game/Engine/ParticleSystem/ParticlePool.h"

#include "Game/Graphics/OpenGraphics.h"
#include "Kits/RenderWare/RpPTank.h"
#include "Platform/Textures/PixelFormats.h"
#include "Support/AssertionCapture.h"
#include "Support/DataDrive.h"
#include "Support/DebugOutputCapture.h"
#include "Support/TextureFiles.h"
#include "TAV/Core/MemoryArchive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Checks TParticlePool through its public calls and through the RpPTank atomic behind it, so a
// wrong count, colour or size is seen where the kit would draw it. A test writes a small texture
// to the fixture's drive, has the factory create a pool, sets its properties, calls Initialize,
// and then takes, gives back or renders particles. Order matters: the pool size, texture path and
// angle are taken up by Initialize, while the multipliers are read at Render. Assertion and debug
// output captures count what the pool reports, because several tests demand one report and then
// silence.
class ParticlePoolTest : public OpenGraphicsWithFactories {
protected:
    // The texture cache lives as long as the test program: each test names textures of its own.
    void WriteTexture(const char* pName)
    {
        // One 4x4 level of opaque white is enough, since the tests compare texture pointers and
        // never texels. The file carries the .dds ending, while the path that MakePool hands to
        // the pool has none.
        TestSupport::WriteDdsFile(m_Drive, std::string("Data/") + pName + ".dds",
                                  {Platform::TextureFormat::A8R8G8B8, 1, {DdsWriter::SolidImage(4, 4, 0xFFFFFFFF)}});
    }

    // Gives back a pool that is ready for AllocateParticle. Every setter comes before Initialize,
    // which builds the tank for the size and fetches the texture by the path; a size set
    // afterwards would not be the one the tank was made with.
    TParticlePool* MakePool(const char* pTexture, int32_t nMaxPoolSize = 10)
    {
        auto* pPool = static_cast<TParticlePool*>(TParticlePool::GetFactory()->CreateInstance(0));
        pPool->SetMaxPoolSize(nMaxPoolSize);
        pPool->SetTexturePath((std::string("Data\\") + pTexture).c_str());
        pPool->Initialize(false);
        return pPool;
    }

    TestSupport::DataDrive m_Drive;
};

struct TankRecord {
    RwV3d position;
    RwRGBA color;
};

// The tank's first records as the last Render wrote them.
std::vector<TankRecord> TankRecords(RpAtomic* pTank, int32_t nCount)
{
    // Positions and colours are locked one by one, and each lock reports its own start and stride.
    // Stepping by stride keeps the reader right whether the tank stores its attributes interleaved
    // or in separate arrays.
    RpPTankLockStruct positions{};
    RpPTankLockStruct colors{};
    RpPTankAtomicLock(pTank, &positions, rpPTANKDFLAGPOSITION, rpPTANKLOCKREAD);
    RpPTankAtomicLock(pTank, &colors, rpPTANKDFLAGCOLOR, rpPTANKLOCKREAD);
    std::vector<TankRecord> records;
    for (int32_t i = 0; i < nCount; ++i)
        records.push_back({*reinterpret_cast<const RwV3d*>(positions.data + i * positions.stride),
                           *reinterpret_cast<const RwRGBA*>(colors.data + i * colors.stride)});
    // The records have been copied by value before this point, because the locked pointers must
    // not be read after the unlock.
    RpPTankAtomicUnlock(pTank);
    return records;
}

TEST_F(ParticlePoolTest, AFullPoolHandsOutNothingAndSaysSoOnce)
{
    WriteTexture("FullPool");
    // A pool made in code has no name.
    const struct {
        const char* pName;
        const char* pReport;
    } cases[] = {
        {"Sparks", "Particle pool Sparks is full: 2 particles live\n"},
        {nullptr, "Particle pool (null) is full: 2 particles live\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pReport);
        // With room for two, the first two allocations succeed and the third and fourth are
        // refused.
        TParticlePool* pPool = MakePool("FullPool", 2);
        if (c.pName != nullptr)
            pPool->SetName(c.pName);
        // Kept so that one particle can be given back later to make room.
        TBasicParticle* pFirst = pPool->AllocateParticle();
        ASSERT_NE(nullptr, pFirst);
        ASSERT_NE(nullptr, pPool->AllocateParticle());
        // Starts only after the pool is full, so the text compared below comes from the two
        // refused allocations alone.
        TestSupport::DebugOutputCapture output;
        EXPECT_EQ(nullptr, pPool->AllocateParticle());
        EXPECT_EQ(nullptr, pPool->AllocateParticle());
        EXPECT_EQ(2, pPool->GetParticleCount());
        EXPECT_EQ(2, RpPTankAtomicGetActiveParticlesCount(pPool->GetAtomic()));
        // Comparing the whole text, not searching it, is what proves that the second refusal added
        // nothing.
        EXPECT_EQ(c.pReport, output.Text());

        // The tank's active count has to follow at once, going from 2 to 1 and back to 2 without a
        // Render in between.
        pPool->ReleaseParticle(pFirst);
        EXPECT_EQ(1, RpPTankAtomicGetActiveParticlesCount(pPool->GetAtomic()));
        EXPECT_NE(nullptr, pPool->AllocateParticle()) << "room again after a release";
        EXPECT_EQ(2, RpPTankAtomicGetActiveParticlesCount(pPool->GetAtomic()));
    }
}

// A pool whose size the kit refuses for a tank says so once, by name, and then stands idle: it
// hands out no particles and draws nothing, without a word each frame.
TEST_F(ParticlePoolTest, APoolWithoutItsTankSaysSoOnceAndStandsIdle)
{
    WriteTexture("NoTank");
    TestSupport::ExpectAssertions kitRefusal; // the kit's own refusal of the size
    TestSupport::DebugOutputCapture output;
    auto* pPool = static_cast<TParticlePool*>(TParticlePool::GetFactory()->CreateInstance(0));
    pPool->SetName("BulletPool.Game");
    pPool->SetMaxPoolSize(-1);
    pPool->SetTexturePath("Data\\NoTank");
    pPool->Initialize(false);
    EXPECT_EQ(nullptr, pPool->GetAtomic());
    // Taken after Initialize, so it holds the refusals of the creation itself; the three frames
    // that follow must not add to it.
    const size_t nAssertions = kitRefusal.Count();
    for (int nFrame = 0; nFrame < 3; ++nFrame) {
        EXPECT_EQ(nullptr, pPool->AllocateParticle());
        pPool->Render();
    }
    EXPECT_EQ(nAssertions, kitRefusal.Count()) << kitRefusal.Expressions();
    const std::string sText = output.Text();
    const std::string sLine = "Particle pool BulletPool.Game has no particle tank for MaxPoolSize -1: it stands idle\n";
    // An assertion that stops the test, because the subtraction two checks further down is only
    // valid if the text is at least as long as the line.
    ASSERT_NE(std::string::npos, sText.find(sLine)) << sText;
    // The first and the last occurrence being the same means the line occurs exactly once,
    // whatever the kit printed before it.
    EXPECT_EQ(sText.find(sLine), sText.rfind(sLine)) << sText;
    EXPECT_EQ(sLine, sText.substr(sText.size() - sLine.size())) << "nothing after it:\n" << sText;
}

TEST_F(ParticlePoolTest, OnlyItsOwnParticlesGoBackToAPool)
{
    WriteTexture("OwnParticles");
    TParticlePool* pPool = MakePool("OwnParticles");
    TParticlePool* pOther = MakePool("OwnParticles");
    TBasicParticle* pForeign = pOther->AllocateParticle();
    // The pool gets a particle of its own, so its list is not empty when the foreign one is looked
    // up, and a wrongly removed particle would show as a count of 0.
    pPool->AllocateParticle();
    {
        TestSupport::ExpectAssertions expected;
        pPool->ReleaseParticle(nullptr);
        pPool->ReleaseParticle(pForeign);
        // Stops here if the count differs, as the next two lines index the captured assertions.
        ASSERT_EQ(2u, expected.Count());
        EXPECT_EQ("pParticle != NULL", expected.Captured()[0].sExpression);
        EXPECT_EQ("it != m_lParticles.end()", expected.Captured()[1].sExpression);
    }
    EXPECT_EQ(1, pPool->GetParticleCount());
    EXPECT_EQ(1, pOther->GetParticleCount());
}

TEST_F(ParticlePoolTest, RenderCopiesSaturatedColoursWithTheMultipliersAndRestoresTheStates)
{
    WriteTexture("RenderCopies");
    TParticlePool* pPool = MakePool("RenderCopies");
    pPool->SetSize(0.5f);
    // Both states get known values first, so a Render that left its own values behind would be
    // noticed, even when it had no particle to draw.
    GraphicsSetRenderState(59, 0);
    GraphicsSetRenderState(143, 1);
    pPool->Render();
    EXPECT_EQ(0u, GraphicsGetRenderState(59)) << "restored with no particle drawn";
    EXPECT_EQ(1u, GraphicsGetRenderState(143));

    // The opacity multiplier applies to alpha only, and before the saturation: alpha 1.0 x 0.5 x
    // 255 = 127.5 is cut to 127, while alpha 5.0 x 0.5 = 2.5 still saturates to 255. Red 0.5 also
    // gives 127, without the multiplier.
    const struct Case {
        const char* pName;
        float fRed, fGreen, fBlue, fAlpha;
        RwRGBA expected; // with an opacity multiplier of 0.5
    } cases[] = {
        {"within 0..1, truncated", 0.5f, 1.0f, 0.0f, 1.0f, {127, 255, 0, 127}},
        {"above 1 saturates", 2.0f, 1.5f, 1.01f, 5.0f, {255, 255, 255, 255}},
        {"below 0 saturates", -0.5f, -2.0f, -0.001f, -1.0f, {0, 0, 0, 0}},
    };
    std::vector<TBasicParticle*> particles;
    for (const Case& test : cases) {
        TBasicParticle* pParticle = pPool->AllocateParticle();
        *pParticle = {{1, 2, 3}, test.fAlpha, test.fRed, test.fGreen, test.fBlue};
        particles.push_back(pParticle);
    }
    pPool->SetOpacityMultiplier(0.5f);
    pPool->SetSizeMultiplier(3.0f);
    pPool->SetAngle(0.0f);
    pPool->Render();
    EXPECT_EQ(0u, GraphicsGetRenderState(59));
    EXPECT_EQ(1u, GraphicsGetRenderState(143));
    EXPECT_FLOAT_EQ(1.5f, RpPTankAtomicGetConstantSize(pPool->GetAtomic())->x) << "Size x SizeMultiplier";
    // The tank still holds 90 degrees in radians, the default angle, although SetAngle(0) was
    // called after Initialize.
    EXPECT_FLOAT_EQ(1.5707964f, RpPTankAtomicGetConstantRotate(pPool->GetAtomic())) << "Angle only at Initialize";
    // Records in the order of the particles' addresses.
    std::sort(particles.begin(), particles.end());
    const std::vector<TankRecord> records = TankRecords(pPool->GetAtomic(), 3);
    for (size_t i = 0; i < particles.size(); ++i) {
        // Sorting by address loses the link to the cases, so each is found again by its red value.
        // The three reds differ and were copied unchanged, which makes the exact comparison valid.
        const Case& test = cases[std::find_if(std::begin(cases), std::end(cases),
                                              [&](const Case& c) { return c.fRed == particles[i]->m_fRed; }) -
                                 std::begin(cases)];
        SCOPED_TRACE(test.pName);
        EXPECT_EQ(test.expected.red, records[i].color.red);
        EXPECT_EQ(test.expected.green, records[i].color.green);
        EXPECT_EQ(test.expected.blue, records[i].color.blue);
        EXPECT_EQ(test.expected.alpha, records[i].color.alpha);
        // Every particle was given the position (1, 2, 3), so any record must read z = 3.
        EXPECT_FLOAT_EQ(3.0f, records[i].position.z);
    }
}

TEST_F(ParticlePoolTest, PoolsShareTheirTextureAndAMissingOneIsReportedOnce)
{
    WriteTexture("Shared");
    TParticlePool* pFirst = MakePool("Shared");
    ASSERT_NE(nullptr, pFirst->GetTexture());
    // With the file gone, the second pool can only get its texture from the cache.
    std::filesystem::remove(m_Drive.HostFolder() + "/Data/Shared.dds");
    TParticlePool* pSecond = MakePool("Shared");
    EXPECT_EQ(pFirst->GetTexture(), pSecond->GetTexture()) << "read once, from the cache";
    EXPECT_EQ(pFirst->GetTexture(), RpPTankAtomicGetTexture(pSecond->GetAtomic()));

    TestSupport::ExpectAssertions expected;
    TParticlePool* pMissing = MakePool("Missing");
    TParticlePool* pAgain = MakePool("Missing");
    // The kit's reading error, then the pool's; the second pool reads and reports nothing.
    ASSERT_EQ(2u, expected.Count()) << expected.Expressions();
    EXPECT_NE(std::string::npos, expected.Captured()[0].sMessage.find("RwXboxDDSTextureRead"));
    EXPECT_EQ("m_pTexture != NULL", expected.Captured()[1].sExpression);
    EXPECT_EQ("Particle texture \"Data\\Missing\" does not load", expected.Captured()[1].sMessage);
    EXPECT_EQ(nullptr, pAgain->GetTexture());
    ASSERT_NE(nullptr, pMissing->AllocateParticle()) << "an untextured pool still works";
    pMissing->Render();
}

TEST_F(ParticlePoolTest, PropertiesReadAndWrittenByName)
{
    // Initialize is not called: reading and writing properties needs neither a tank nor a texture.
    auto* pPool = static_cast<TParticlePool*>(TParticlePool::GetFactory()->CreateInstance(0));
    TestSupport::ArchiveNode written;
    TestSupport::MemoryArchiveWriter writer(written);
    pPool->WriteProperties(&writer);
    const std::string sText = written.Text();
    const size_t nFirst = sText.find("MaxPoolSize=100\n");
    ASSERT_NE(std::string::npos, nFirst) << sText;
    // The seven properties must follow each other in this order, starting at the first match;
    // other text may stand before or after them.
    EXPECT_NE(std::string::npos,
              sText.find("MaxPoolSize=100\nSize=1\nAngle=90\nBlendMode=Multiply\nTexturePath=notset\n"
                         "SizeMultiplier=1\nOpacityMultiplier=1\n",
                         nFirst))
        << sText;

    using TestSupport::ArchiveNode;
    const ArchiveNode package = ArchiveNode::Group(
        "", {ArchiveNode::Value("MaxPoolSize", "7"), ArchiveNode::Value("Angle", "45"),
             ArchiveNode::Value("BlendMode", "Add"), ArchiveNode::Value("TexturePath", "data\\spark")});
    TestSupport::MemoryArchiveReader reader(package);
    pPool->ReadProperties(&reader);
    EXPECT_EQ(7, pPool->GetMaxPoolSize());
    // The archive holds the angle in degrees and the pool holds it in radians: 45 becomes
    // 0.7853982.
    EXPECT_NEAR(0.7853982f, pPool->GetAngle(), 1e-6f);
    EXPECT_EQ(EBlendMode_Add, pPool->GetBlendMode());
    EXPECT_STREQ("data\\spark", pPool->GetTexturePath());
    EXPECT_FLOAT_EQ(1.0f, pPool->GetSize()) << "an absent name keeps its value";

    // The same pool is used again because it now holds Add, not the default Multiply, so a refused
    // value that reset the mode would be caught.
    const ArchiveNode bad = ArchiveNode::Group("", {ArchiveNode::Value("BlendMode", "Screen")});
    TestSupport::MemoryArchiveReader badReader(bad);
    pPool->ReadProperties(&badReader);
    ASSERT_EQ(1u, badReader.m_Errors.size());
    EXPECT_EQ("\"Screen\" is not a valid enumeration value", badReader.m_Errors[0]);
    EXPECT_EQ(EBlendMode_Add, pPool->GetBlendMode());
}

} // namespace
