/*
 * Sets up and takes down the world of the animation tests and makes their data. Key frames built
 * in memory go through a file on the test drive into an asset, and from there into an animation
 * that reports to the shared log.
 */
#include "AnimationFixture.h"

#include "Kits/RenderWare/RpPluginAttach.h"
#include "Kits/RenderWare/RwEngine.h"

#include <cmath>

bool TMessageLog::HandleMessage(const TMessage& message)
{
    m_Messages.push_back(message);
    return false;
}

std::vector<uint32_t> TMessageLog::Ids() const
{
    std::vector<uint32_t> ids;
    for (const TMessage& message : m_Messages)
        ids.push_back(message.nId);
    return ids;
}

void AnimationTest::SetUp()
{
    ActivityTest::SetUp();
    ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
    ASSERT_TRUE(RpHAnimPluginAttach());
    ASSERT_TRUE(RpSkinPluginAttach());
    m_pDrive = std::make_unique<TestSupport::DataDrive>();
}

void AnimationTest::TearDown()
{
    // The clump goes while the kit still runs. The kit is shut down last, after the base class and
    // the drive have let go of their things.
    if (m_pClump != nullptr)
        RpClumpDestroy(m_pClump);
    m_pClump = nullptr;
    ActivityTest::TearDown();
    m_pDrive.reset();
    RwEngineTerm();
}

TAnimationAsset* AnimationTest::MakeAsset(const char* pName, RtAnimAnimation* pAnimation, int32_t nTiming,
                                          bool bIsDelta)
{
    ChunkWriter writer;
    WriteAnimation(writer, pAnimation);
    RtAnimAnimationDestroy(pAnimation);
    const std::string sPath = std::string("Data/") + pName + ".anm";
    m_pDrive->WriteFile(sPath, std::string(writer.Data().begin(), writer.Data().end()));
    auto* pAsset = CreateNamed<TAnimationAsset>(pName);
    pAsset->SetFilename(sPath.c_str());
    // Timing and delta flag are set before Load(), since a delta's keys are made relative to the
    // first or the middle pose, depending on the timing.
    pAsset->SetTiming(nTiming);
    pAsset->SetIsDelta(bIsDelta);
    pAsset->Load();
    return pAsset;
}

TAnimation* AnimationTest::MakeAnimation(TAnimationAsset* pAsset, RpClump* pClump, int32_t nLoopCount, bool bPingPong)
{
    auto* pAnimation = Create<TAnimation>();
    pAnimation->SetClump(pClump);
    pAnimation->SetAnimationAsset(pAsset);
    pAnimation->SetLoopCount(nLoopCount);
    pAnimation->SetPingPong(bPingPong);
    pAnimation->SetMessageReceiver(&m_Log);
    // Initialize() binds the asset, so it comes after the setters.
    pAnimation->Initialize(false);
    return pAnimation;
}

void AnimationTest::Run(TActivity* pActivity, int nSteps, float fFrameTime)
{
    for (int i = 0; i < nSteps; ++i)
        pActivity->Update(fFrameTime);
}

RtAnimAnimation* CreateTurnAnimation(float fDuration, float fAngle, float fDistance)
{
    RtAnimAnimation* pAnimation = RtAnimAnimationCreate(rpHANIMSTDKEYFRAMETYPEID, 4, 0, fDuration);
    auto* pFrames = static_cast<RpHAnimKeyFrame*>(pAnimation->pFrames);
    const RwV3d z{0.0f, 0.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        RpHAnimKeyFrame& frame = pFrames[i];
        // Keys are sorted by time, then node: 0 and 1 start nodes 0 and 1, 2 and 3 end them. Only
        // key 3 gets the angle and distance, and prevFrame links it to key 1.
        const bool bEnd = i >= 2;
        const bool bMoving = i % 2 == 1;
        frame.time = bEnd ? fDuration : 0.0f;
        RtQuatRotate(&frame.q, &z, bEnd && bMoving ? fAngle : 0.0f);
        frame.t = {bEnd && bMoving ? fDistance : 0.0f, 0.0f, 0.0f};
        frame.prevFrame = bEnd ? &pFrames[i - 2] : nullptr;
    }
    return pAnimation;
}

// For z = real = 0.7071 atan2 gives 45 degrees, doubled to 90.
float AngleAboutZ(const RtQuat& q) { return 2.0f * std::atan2(q.imag.z, q.real) * 180.0f / 3.14159265f; }
