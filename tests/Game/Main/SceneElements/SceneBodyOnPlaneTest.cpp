// Bodies on the plane: the near rule, the chain to each atomic's own previous render callback
// (also when a clump is hooked twice), what a near draw leaves behind, and the package form.
#include "Game/Main/SceneElements/SceneBodyOnPlane.h"

#include "Game/Engine/Scene/SceneFixture.h"
#include "Game/Shader/Shader.h"
#include "Game/Shader/Xbox/ShaderXboxGlow.h"
#include "Kits/RenderWare/RwEngine.h"
#include "Support/DataDrive.h"
#include "TAV/Core/Cast.h"
#include "TAV/Xml/XmlArchive.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace {

// What the recording callbacks saw, in order: "<callback><atomic index>", with "+glow" when the
// glow flag was up during the draw.
std::vector<std::string> s_aDraws;
RpClump* s_pDrawnClump = nullptr;

std::string AtomicIndex(RpAtomic* pAtomic)
{
    for (size_t i = 0; s_pDrawnClump != nullptr && i < s_pDrawnClump->atomics.size(); ++i)
        if (s_pDrawnClump->atomics[i] == pAtomic)
            return std::to_string(i);
    return "?";
}

template <char NAME>
RpAtomic* RecordDraw(RpAtomic* pAtomic)
{
    // Appended one by one: GCC 12 warns falsely (-Wrestrict) on a sum of temporary strings.
    std::string sDraw(1, NAME);
    sDraw += AtomicIndex(pAtomic);
    if (ShaderIsGlowEnabled())
        sDraw += "+glow";
    s_aDraws.push_back(sDraw);
    return pAtomic;
}

class SceneBodyOnPlaneTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ASSERT_TRUE(RwEngineInit(nullptr, 0, 0));
        ASSERT_TRUE(RpShaderPluginAttach());
        s_aDraws.clear();
        m_pRoot = MakeRoot();
        // The model's three atomics draw through callbacks of their own: A, B, A.
        m_pAsset = MakeAsset();
        RpClump* pModel = m_pAsset->GetRpClump();
        RpAtomicSetRenderCallBack(pModel->atomics[0], RecordDraw<'A'>);
        RpAtomicSetRenderCallBack(pModel->atomics[1], RecordDraw<'B'>);
        RpAtomicSetRenderCallBack(pModel->atomics[2], RecordDraw<'A'>);
    }

    void TearDown() override
    {
        SceneTest::TearDown();
        s_pDrawnClump = nullptr;
        ShaderEndGlow();
        ShaderSetGlowIntensity(0);
        RwEngineTerm();
    }

    TSceneBodyOnPlane* MakeBodyOnPlane()
    {
        auto* pBody = Create<TSceneBodyOnPlane>();
        pBody->SetRoot(m_pRoot);
        pBody->SetClumpAsset(m_pAsset);
        pBody->Initialize(false);
        return pBody;
    }

    // Renders every atomic of the body's clone once, as a render pass does.
    static std::vector<std::string> DrawAll(TSceneBodyOnPlane* pBody)
    {
        s_aDraws.clear();
        s_pDrawnClump = pBody->GetRpClump();
        for (RpAtomic* pAtomic : s_pDrawnClump->atomics)
            EXPECT_EQ(pAtomic, RpAtomicRender(pAtomic));
        return s_aDraws;
    }

    TSceneRoot* m_pRoot = nullptr;
    TClumpAsset* m_pAsset = nullptr;
};

const std::vector<std::string> EACH_ONCE_BY_ITS_OWN = {"A0", "B1", "A2"};

TEST_F(SceneBodyOnPlaneTest, EachAtomicIsDrawnOnceByTheCallbackItHadBefore)
{
    TSceneBodyOnPlane* pBody = MakeBodyOnPlane();
    for (RpAtomic* pAtomic : pBody->GetRpClump()->atomics)
        EXPECT_EQ(&TSceneBodyOnPlane::AtomicRenderCallBack, RpAtomicGetRenderCallBack(pAtomic));
    EXPECT_EQ(EACH_ONCE_BY_ITS_OWN, DrawAll(pBody));
    pBody->SetRelativeDistanceToPlane(0.5f);
    EXPECT_EQ(EACH_ONCE_BY_ITS_OWN, DrawAll(pBody)) << "near, after the glow flag is lowered";

    // Hooked a second time, the atomics still reach their own callbacks, once.
    pBody->Initialize(false);
    EXPECT_EQ(EACH_ONCE_BY_ITS_OWN, DrawAll(pBody));
    pBody->SetRelativeDistanceToPlane(FLT_MAX);
    EXPECT_EQ(EACH_ONCE_BY_ITS_OWN, DrawAll(pBody));

    // A second body of the same model draws its own clone the same way.
    TSceneBodyOnPlane* pOther = MakeBodyOnPlane();
    EXPECT_EQ(EACH_ONCE_BY_ITS_OWN, DrawAll(pOther));
    EXPECT_EQ(EACH_ONCE_BY_ITS_OWN, DrawAll(pBody));
}

TEST_F(SceneBodyOnPlaneTest, ABodyIsNearThePlaneWithinOneActivationDistance)
{
    struct Case {
        float fDistance;
        bool bNear;
    };
    const Case aCases[] = {
        {FLT_MAX, false}, {1.0f, true},   {-1.0f, true},       {0.0f, true},        {-0.25f, true},
        {1.0000001f, false}, {-1.0000001f, false}, {-FLT_MAX, false},
    };
    TSceneBodyOnPlane* pBody = MakeBodyOnPlane();
    RwMatrix* pAtomicMatrix = RwFrameGetMatrix(RpAtomicGetFrame(pBody->GetRpClump()->atomics[1]));
    for (const Case& test : aCases) {
        SCOPED_TRACE(test.fDistance);
        pBody->SetRelativeDistanceToPlane(test.fDistance);
        EXPECT_EQ(test.bNear, pBody->IsNearPlane());
        // Leftovers of an earlier glow draw, and a matrix whose kind nobody knows.
        ShaderSetGlowIntensity(200);
        pAtomicMatrix->flags = 0;
        EXPECT_EQ(EACH_ONCE_BY_ITS_OWN, DrawAll(pBody));
        EXPECT_FALSE(ShaderIsGlowEnabled());
        // Near, the intensity is left at 0 and the frame's matrix marked orthonormal.
        EXPECT_EQ(test.bNear ? 0x80000000u : 0x80643CA0u, ShaderGetGlowColor());
        EXPECT_EQ(test.bNear ? rwMATRIXTYPEORTHONORMAL : 0u, pAtomicMatrix->flags);
    }
}

TEST_F(SceneBodyOnPlaneTest, APackageSetsTheDistanceAndTheCollisionRadius)
{
    TSceneBodyOnPlane* pDefault = MakeBodyOnPlane();
    EXPECT_EQ(FLT_MAX, pDefault->GetRelativeDistanceToPlane());
    EXPECT_EQ(10.0f, pDefault->GetCollisionSphereRadius());

    TestSupport::DataDrive drive;
    drive.WriteFile("Data/Model.dff", SampleModel());
    // A context of its own, so that the load leaves the fixture's scene alone.
    drive.WriteFile("Data/Body.xmp", R"(<tavPackage ContextMask="0x00000002">
	<SearchPaths><Path>Data\</Path></SearchPaths>
	<TClumpAsset ID="$00000010"><Path>Model</Path></TClumpAsset>
	<TSceneRoot ID="$00000012"></TSceneRoot>
	<TSceneBodyOnPlane ID="$00000011">
		<Root>REF:$00000012</Root>
		<ClumpAsset>REF:$00000010</ClumpAsset>
		<RelativeDistanceToPlane>-0.5</RelativeDistanceToPlane>
		<CollisionSphereRadius>2.5</CollisionSphereRadius>
	</TSceneBodyOnPlane>
</tavPackage>
)");
    TXmlArchive archive;
    archive.LoadFromFile("Data\\Body.xmp", ELoadMode::LOAD_AUTO);
    auto* pBody = Cast<TSceneBodyOnPlane>(TInstance::FindInstance(0x11));
    ASSERT_NE(nullptr, pBody);
    EXPECT_EQ(-0.5f, pBody->GetRelativeDistanceToPlane());
    EXPECT_EQ(2.5f, pBody->GetCollisionSphereRadius());
    ASSERT_NE(nullptr, pBody->GetRpClump());
    EXPECT_TRUE(pBody->IsNearPlane());
    for (RpAtomic* pAtomic : pBody->GetRpClump()->atomics)
        EXPECT_EQ(&TSceneBodyOnPlane::AtomicRenderCallBack, RpAtomicGetRenderCallBack(pAtomic));
}

} // namespace
