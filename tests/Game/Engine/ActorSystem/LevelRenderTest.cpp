// The level's passes over its parts and the scene's bodies, recorded by the atomics' render
// callbacks: which pass each model is drawn in, and the light constants a light's pass sees.
#include "Game/Engine/ActorSystem/Level.h"

#include "ClumpWriter.h"
#include "Game/Engine/ActorSystem/LevelFiles.h"
#include "Game/Engine/Scene/SceneBody.h"
#include "Game/Engine/Scene/SceneLight.h"
#include "Game/Engine/Scene/SceneView.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Kits/RenderWare/RpAtomic.h"
#include "Kits/RenderWare/RwMatrix.h"
#include "SampleClump.h"
#include "Support/DataDrive.h"
#include "Support/SceneCamera.h"
#include "TAV/Core/Garbage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace LevelFiles;

// What the render callbacks saw: "pass:model" once per run of atomics, and the light position
// constant of each light pass.
std::map<const RpClump*, std::string> g_ClumpNames;
std::vector<std::string> g_Draws;
std::vector<std::vector<float>> g_LightConstants;

// Stands in for drawing: the atomic is only noted under the shader mode in force. Repeats of the
// last entry are dropped, so a clump's atomics drawn in a row count once per pass. With two lights
// the sequence 3:part, 3:shaded, 3:part keeps all three entries, because the models alternate.
RpAtomic* RecordDraw(RpAtomic* pAtomic)
{
    const std::string sDraw =
        std::to_string(RpShaderGetRenderingMode()) + ":" + g_ClumpNames[RpAtomicGetClump(pAtomic)];
    if (!g_Draws.empty() && g_Draws.back() == sDraw)
        return pAtomic;
    g_Draws.push_back(sDraw);
    if (RpShaderGetRenderingMode() == eShaderRenderingMode_PointLight) {
        std::vector<float> position(4);
        RpShaderGetRS(eShaderRS_LightPosition, position.data());
        g_LightConstants.push_back(position);
    }
    return pAtomic;
}

// Call this after loading, since names are looked up by clump pointer. Each atomic of the clump
// gets the callback; one left out would go unrecorded.
void Record(RpClump* pClump, const char* pName)
{
    g_ClumpNames[pClump] = pName;
    for (RpAtomic* pAtomic : pClump->atomics)
        RpAtomicSetRenderCallBack(pAtomic, RecordDraw);
}

template <class T>
T* Make()
{
    return static_cast<T*>(T::GetFactory()->CreateInstance(0));
}

class LevelRenderTest : public OpenGraphicsWithFactories {
protected:
    void SetUp() override
    {
        OpenGraphicsWithFactories::SetUp();
        // The records are globals and outlive a test, so a name from an earlier clump at the same
        // address could otherwise turn up here.
        g_ClumpNames.clear();
        g_Draws.clear();
        g_LightConstants.clear();
        m_pRoot = Make<TSceneRoot>();
        m_pRoot->Initialize(false);
        auto* pView = Make<TSceneView>();
        pView->Initialize(false);
        m_pCamera = TestSupport::MakeSceneCamera(m_pRoot, m_pRoot, pView);

        // One part, a square 5 units ahead of the camera.
        m_Drive.WriteFile("Data/Level.zel", LevelChunk({PartBytes(OneLeafPart({Square(-1, -1, 1, 1, 5)}))}));
        m_pLevel = Make<TLevel>();
        m_pLevel->SetSceneRoot(m_pRoot);
        m_pLevel->SetSceneCamera(m_pCamera);
        m_pLevel->Initialize(false);
        ASSERT_TRUE(m_pLevel->Load("D:\\Data\\Level.zel"));
        Record(m_pLevel->GetParts()[0].GetClumpAsset()->GetRpClump(), "part");

        // "shaded" goes through the shader passes, "plain" only through mode 0 after them, and
        // "hidden", though it uses shaders, must appear in no list.
        Record(AddBody(true, true)->GetRpClump(), "shaded");
        Record(AddBody(false, true)->GetRpClump(), "plain");
        Record(AddBody(true, false)->GetRpClump(), "hidden");
        // Lights that never add a pass: a directional light and a point light behind the camera.
        AddLight(LIGHTTYPE_Directional, {0, 0, 5}, 100.0f);
        AddLight(LIGHTTYPE_Point, {0, 0, -300}, 1.0f);
    }

    // Takes the sample clump through the file format: it is written to bytes, and the asset reads
    // its own clump back from them. The clump in the scene is therefore the asset's, not the one
    // created here, which is destroyed as soon as it is written.
    TSceneBody* AddBody(bool bUseShaders, bool bVisible)
    {
        RpClump* pClump = CreateSampleClump();
        ChunkWriter writer;
        WriteClump(writer, pClump);
        RpClumpDestroy(pClump);
        // The stream reads straight from this vector, so it has to live until the stream is
        // closed.
        std::vector<uint8_t> bytes = writer.Data();
        RwMemory memory{bytes.data(), static_cast<uint32_t>(bytes.size())};
        RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
        // Moves past the clump's chunk header, leaving the stream at the contents the asset reads.
        RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr);
        auto* pAsset = Make<TClumpAsset>();
        pAsset->SetUseShaders(bUseShaders);
        pAsset->ReadFromStream(pStream);
        RwStreamClose(pStream, nullptr);

        auto* pBody = Make<TSceneBody>();
        pBody->SetRoot(m_pRoot);
        pBody->SetParent(m_pRoot);
        pBody->SetClumpAsset(pAsset);
        pBody->SetVisible(bVisible);
        pBody->Initialize(false);
        return pBody;
    }

    void AddLight(ELIGHTTYPE eType, RwV3d vPosition, float fRadius)
    {
        auto* pLight = Make<TSceneLight>();
        pLight->SetRoot(m_pRoot);
        pLight->SetParent(m_pRoot);
        pLight->SetLightType(eType);
        pLight->SetLightRadius(fRadius);
        pLight->SetInfluencesWorld(true);
        RwMatrix matrix;
        RwMatrixTranslate(RwMatrixSetIdentity(&matrix), &vPosition, rwCOMBINEREPLACE);
        pLight->SetLocalTransform(&matrix);
        pLight->Initialize(false);
    }

    TestSupport::DataDrive m_Drive;
    TSceneRoot* m_pRoot = nullptr;
    TSceneCamera* m_pCamera = nullptr;
    TLevel* m_pLevel = nullptr;
};

// The lights add up over the rounds, so the last round has both. It expects 1:part, 1:shaded, then
// twice the pair 3:part, 3:shaded, and finally 2:part, 2:shaded, 0:plain: nine entries.
TEST_F(LevelRenderTest, EachVisiblePointLightAddsItsPassBetweenDepthAndBase)
{
    const std::vector<std::string> depth = {"1:part", "1:shaded"};
    const std::vector<std::string> light = {"3:part", "3:shaded"};
    const std::vector<std::string> baseAndPlain = {"2:part", "2:shaded", "0:plain"};
    const RwV3d aLights[] = {{0, 0, 5}, {2, 0, 8}};
    for (int nLights = 0; nLights <= 2; ++nLights) {
        SCOPED_TRACE(std::to_string(nLights) + " visible point lights");
        if (nLights > 0)
            AddLight(LIGHTTYPE_Point, aLights[nLights - 1], 50.0f);
        g_Draws.clear();
        g_LightConstants.clear();
        m_pLevel->RenderAll();

        std::vector<std::string> expected = depth;
        for (int i = 0; i < nLights; ++i)
            expected.insert(expected.end(), light.begin(), light.end());
        expected.insert(expected.end(), baseAndPlain.begin(), baseAndPlain.end());
        EXPECT_EQ(expected, g_Draws);
        ASSERT_EQ(static_cast<size_t>(2 * nLights), g_LightConstants.size());
        for (int i = 0; i < nLights; ++i) {
            // Each light leaves two constants, one for the part and one for the shaded body, so
            // light i starts at 2 * i; the second light's are entries 2 and 3. The fourth
            // component is the reciprocal of the radius, 1 / 50 = 0.02.
            EXPECT_FLOAT_EQ(aLights[i].x, g_LightConstants[2 * i][0]);
            EXPECT_FLOAT_EQ(aLights[i].z, g_LightConstants[2 * i][2]);
            EXPECT_FLOAT_EQ(1.0f / 50.0f, g_LightConstants[2 * i][3]);
        }
        EXPECT_EQ(eShaderRenderingMode_Disabled, RpShaderGetRenderingMode());
        EXPECT_EQ(0x900u, GraphicsGetRenderState(147));
    }
}

TEST_F(LevelRenderTest, PartsOutsideTheViewOrTheLightAreNotDrawn)
{
    // A light beyond the part's reach lights neither it nor the bodies at the origin.
    AddLight(LIGHTTYPE_Point, {0, 0, 20}, 3.0f);
    // The light spans z = 17 to 23 and the part lies at z = 5, so no entry of mode 3 is due.
    m_pLevel->RenderAll();
    EXPECT_EQ((std::vector<std::string>{"1:part", "1:shaded", "2:part", "2:shaded", "0:plain"}), g_Draws);

    // The camera turned round: the part lies behind it; bodies are not culled.
    RwMatrix matrix;
    const RwV3d vUp{0, 1, 0};
    RwMatrixRotate(RwMatrixSetIdentity(&matrix), &vUp, 180.0f, rwCOMBINEREPLACE);
    m_pCamera->SetLocalTransform(&matrix);
    g_Draws.clear();
    m_pLevel->RenderAll();
    // The part is gone from both of its passes. The light at z = -300 is now ahead of the camera,
    // but with radius 1 it reaches no model and still adds no pass.
    EXPECT_EQ((std::vector<std::string>{"1:shaded", "2:shaded", "0:plain"}), g_Draws);
}

} // namespace
