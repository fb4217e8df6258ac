// HUD bodies: the render states and the tint each atomic draws with, the material's own colour
// afterwards, the texture shift applied at the draw (and not while hidden), bodies of one model
// keeping their own shifts, a model of more materials than the display draws, and the package form.
#include "Game/Main/SceneElements/SceneHUDBody.h"

#include "ClumpWriter.h"
#include "Game/Engine/Scene/SceneRoot.h"
#include "Game/Graphics/ClumpAsset.h"
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Shader/ShaderRenderState.h"
#include "Kits/RenderWare/ModelFixtures.h"
#include "Kits/RenderWare/RwStream.h"
#include "Platform/Device/DeviceTypes.h"
#include "Support/DebugOutputCapture.h"
#include "TAV/ActivityFramework/ActivityFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace RS = Platform::RenderState;

// What the model's own render callback saw when the body handed it an atomic.
struct TDraw {
    const RpAtomic* pAtomic;
    std::vector<uint32_t> aStates; // in the order of STATES_AT_DRAW
    RpShaderRenderingMode eMode;
    RwRGBA color;
    std::vector<int> aEveryColor; // every material's red, green, blue and alpha
    uint32_t nGeometryFlags;
    std::vector<float> aU;
};

const uint32_t STATES_AT_DRAW[] = {RS::ALPHA_BLEND_ENABLE, RS::BLEND_OP, RS::SRC_BLEND, RS::DEST_BLEND,
                                   RS::Z_ENABLE,           RS::CULL_MODE, RS::FOG_ENABLE};
const std::vector<uint32_t> HUD_STATES = {1, Platform::BLEND_OP_ADD, Platform::BLEND_SRC_ALPHA, Platform::BLEND_ONE,
                                          0, Platform::CULL_NONE,    0};

std::vector<TDraw> s_aHudDraws;

RpAtomic* RecordHudDraw(RpAtomic* pAtomic)
{
    TDraw draw{pAtomic, {}, RpShaderGetRenderingMode(), {}, {}, 0, {}};
    for (uint32_t nState : STATES_AT_DRAW)
        draw.aStates.push_back(GraphicsGetRenderState(nState));
    RpGeometry* pGeometry = RpAtomicGetGeometry(pAtomic);
    draw.color = RpGeometryGetMaterial(pGeometry, 0)->color;
    for (int32_t i = 0; i < RpGeometryGetNumMaterials(pGeometry); ++i) {
        const RwRGBA& c = RpGeometryGetMaterial(pGeometry, i)->color;
        draw.aEveryColor.insert(draw.aEveryColor.end(), {c.red, c.green, c.blue, c.alpha});
    }
    draw.nGeometryFlags = RpGeometryGetFlags(pGeometry);
    for (const RwTexCoords& uv : pGeometry->texCoords[0])
        draw.aU.push_back(uv.u);
    s_aHudDraws.push_back(draw);
    return pAtomic;
}

constexpr std::array<RwTexCoords, 4> BAR_UV{{{0.5f, 0}, {0, 0}, {0, 1}, {0.5f, 1}}};
const std::vector<float> MODEL_U = {0.5f, 0, 0, 0.5f};

std::vector<float> Shifted(float fShift)
{
    std::vector<float> aU;
    for (float fU : MODEL_U)
        aU.push_back(fU + fShift);
    return aU;
}

class SceneHUDBodyTest : public OpenGraphicsWithFactories {
protected:
    void SetUp() override
    {
        OpenGraphicsWithFactories::SetUp();
        s_aHudDraws.clear();
        m_pRoot = Create<TSceneRoot>();
        m_pRoot->Initialize(false);
    }

    // A model of two atomics that share one quad geometry with nMaterials materials (the first
    // coloured 200, 100, 50, 255, the others 20, 40, 60, 255), each drawn by the recording callback.
    TClumpAsset* MakeAsset(int nMaterials = 1)
    {
        RpClump* pClump = RpClumpCreate();
        RwFrame* pFrame = RwFrameCreate();
        RpClumpSetFrame(pClump, pFrame);
        RpMaterial* pMaterial = RpMaterialCreate();
        pMaterial->color = {200, 100, 50, 255};
        RpGeometry* pGeometry = CreateQuadGeometry(rpGEOMETRYPOSITIONS | rpGEOMETRYTEXTURED, BAR_UV, pMaterial);
        for (int i = 1; i < nMaterials; ++i) {
            RpMaterial* pOther = RpMaterialCreate();
            pOther->color = {20, 40, 60, 255};
            _rpMaterialListAppendMaterial(&pGeometry->matList, pOther);
            RpMaterialDestroy(pOther);
        }
        for (int i = 0; i < 2; ++i) {
            RpAtomic* pAtomic = RpAtomicCreate();
            RpAtomicSetFrame(pAtomic, pFrame);
            RpAtomicSetGeometry(pAtomic, pGeometry, 0);
            RpClumpAddAtomic(pClump, pAtomic);
        }
        RpGeometryDestroy(pGeometry);
        RpMaterialDestroy(pMaterial);
        ChunkWriter writer;
        EXPECT_TRUE(WriteClump(writer, pClump));
        RpClumpDestroy(pClump);

        auto* pAsset = Create<TClumpAsset>();
        pAsset->SetUseShaderPlugin(false);
        std::vector<uint8_t> bytes = writer.Data();
        RwMemory memory{bytes.data(), static_cast<uint32_t>(bytes.size())};
        RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMREAD, &memory);
        RwStreamFindChunk(pStream, rwID_CLUMP, nullptr, nullptr);
        pAsset->ReadFromStream(pStream);
        RwStreamClose(pStream, nullptr);
        for (RpAtomic* pAtomic : pAsset->GetRpClump()->atomics)
            RpAtomicSetRenderCallBack(pAtomic, RecordHudDraw);
        return pAsset;
    }

    TSceneHUDBody* MakeBody(TClumpAsset* pAsset)
    {
        auto* pBody = Create<TSceneHUDBody>();
        pBody->SetRoot(m_pRoot);
        pBody->SetClumpAsset(pAsset);
        pBody->Initialize(false);
        return pBody;
    }

    // Draws every atomic of the body's clone once, as the display's world render does.
    static std::vector<TDraw> Draw(TSceneHUDBody* pBody)
    {
        s_aHudDraws.clear();
        for (RpAtomic* pAtomic : pBody->GetRpClump()->atomics)
            EXPECT_EQ(pAtomic, RpAtomicRender(pAtomic));
        return s_aHudDraws;
    }

    TSceneRoot* m_pRoot = nullptr;
};

// Each atomic draws once through the model's own callback, in the plain mode, blended additively
// without depth, culling or fog, its material tinted (each factor kept within 0..1); afterwards
// the material has its own colour again and the geometry keeps the modulate flag.
TEST_F(SceneHUDBodyTest, EachAtomicDrawsAddedAndTintedAndTheMaterialKeepsItsColour)
{
    struct Case {
        const char* pName;
        RwRGBAReal blend;
        RwRGBA tinted;
    };
    const Case aCases[] = {
        {"white leaves the colour", {1, 1, 1, 1}, {200, 100, 50, 255}},
        {"factors cut towards zero", {0.5f, 1, 0, 0.25f}, {100, 100, 0, 63}},
        {"factors outside 0..1 are kept inside", {2, -1, 1, 1.5f}, {200, 0, 50, 255}},
    };
    TClumpAsset* pAsset = MakeAsset();
    TSceneHUDBody* pBody = MakeBody(pAsset);
    RpMaterial* pMaterial = RpGeometryGetMaterial(RpAtomicGetGeometry(pBody->GetRpClump()->atomics[0]), 0);
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        GraphicsSetRenderState(RS::ALPHA_BLEND_ENABLE, 0);
        GraphicsSetRenderState(RS::Z_ENABLE, 1);
        GraphicsSetRenderState(RS::FOG_ENABLE, 1);
        RpShaderSetRenderingMode(eShaderRenderingMode_Base);
        pBody->SetBlendColor(c.blend);
        const std::vector<TDraw> aDraws = Draw(pBody);
        ASSERT_EQ(2u, aDraws.size());
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(pBody->GetRpClump()->atomics[i], aDraws[i].pAtomic);
            EXPECT_EQ(HUD_STATES, aDraws[i].aStates);
            EXPECT_EQ(eShaderRenderingMode_Disabled, aDraws[i].eMode);
            EXPECT_EQ((std::vector<int>{c.tinted.red, c.tinted.green, c.tinted.blue, c.tinted.alpha}),
                      (std::vector<int>{aDraws[i].color.red, aDraws[i].color.green, aDraws[i].color.blue,
                                        aDraws[i].color.alpha}));
            EXPECT_NE(0u, aDraws[i].nGeometryFlags & rpGEOMETRYMODULATEMATERIALCOLOR);
        }
        EXPECT_EQ((std::vector<int>{200, 100, 50, 255}),
                  (std::vector<int>{pMaterial->color.red, pMaterial->color.green, pMaterial->color.blue,
                                    pMaterial->color.alpha}));
    }
    EXPECT_EQ(0u, RpGeometryGetFlags(RpAtomicGetGeometry(pAsset->GetRpClump()->atomics[0])) &
                      rpGEOMETRYMODULATEMATERIALCOLOR)
        << "the model's own geometry is not touched";
}

// The shift is an absolute offset of the model's u coordinates, applied when the body draws: a
// hidden body draws and shifts nothing, and shows the whole shift when it draws again.
TEST_F(SceneHUDBodyTest, TheTextureShiftReachesTheCoordinatesWhenTheBodyDraws)
{
    TSceneHUDBody* pBody = MakeBody(MakeAsset());
    std::vector<TDraw> aDraws = Draw(pBody);
    ASSERT_EQ(2u, aDraws.size());
    EXPECT_EQ(MODEL_U, aDraws[0].aU);

    pBody->SetTextureShift(0.2f);
    aDraws = Draw(pBody);
    ASSERT_EQ(2u, aDraws.size());
    EXPECT_EQ(Shifted(0.2f), aDraws[0].aU);
    EXPECT_EQ(Shifted(0.2f), aDraws[1].aU) << "every atomic of the body";

    pBody->SetTextureShift(0.0f);
    EXPECT_EQ(MODEL_U, Draw(pBody)[1].aU) << "back where the model had them";

    pBody->SetVisible(false);
    pBody->SetTextureShift(0.1f);
    pBody->SetTextureShift(0.35f);
    EXPECT_TRUE(Draw(pBody).empty());
    EXPECT_EQ(MODEL_U[0], pBody->GetRpClump()->atomics[0]->geometry->texCoords[0][0].u);
    pBody->SetVisible(true);
    EXPECT_EQ(Shifted(0.35f), Draw(pBody)[0].aU);

    // Many small steps land where one step would.
    for (int i = 1; i <= 1000; ++i) {
        pBody->SetTextureShift(0.5f * static_cast<float>(i % 7) / 7.0f);
        Draw(pBody);
    }
    pBody->SetTextureShift(0.25f);
    EXPECT_EQ(Shifted(0.25f), Draw(pBody)[0].aU);
}

// Two bars of one model show their own fills; the model's geometry keeps its coordinates.
TEST_F(SceneHUDBodyTest, BodiesOfOneModelKeepTheirOwnShifts)
{
    TClumpAsset* pAsset = MakeAsset();
    TSceneHUDBody* pFirst = MakeBody(pAsset);
    TSceneHUDBody* pSecond = MakeBody(pAsset);
    pFirst->SetTextureShift(0.1f);
    pSecond->SetTextureShift(0.4f);
    for (int nFrame = 0; nFrame < 2; ++nFrame) {
        SCOPED_TRACE(nFrame);
        EXPECT_EQ(Shifted(0.1f), Draw(pFirst)[1].aU);
        EXPECT_EQ(Shifted(0.4f), Draw(pSecond)[1].aU);
    }
    EXPECT_NE(RpAtomicGetGeometry(pFirst->GetRpClump()->atomics[0]),
              RpAtomicGetGeometry(pFirst->GetRpClump()->atomics[1]));
    std::vector<float> aModel;
    for (const RwTexCoords& uv : RpAtomicGetGeometry(pAsset->GetRpClump()->atomics[0])->texCoords[0])
        aModel.push_back(uv.u);
    EXPECT_EQ(MODEL_U, aModel);

    // Initialised again, a body keeps its atomics and draws each once.
    pFirst->Initialize(false);
    EXPECT_EQ(2u, Draw(pFirst).size());
}

// The display draws one material a part; a model with more is named once, in one line, however
// many bodies show it, and drawn with each material tinted.
TEST_F(SceneHUDBodyTest, AModelWithAPartOfManyMaterialsIsNamedOnceAndDrawnTinted)
{
    TClumpAsset* pAsset = MakeAsset(2);
    pAsset->SetPath("D:\\Data\\Game\\HUD\\TwoMaterialsOnce.dff");
    const TestSupport::DebugOutputCapture output;
    TSceneHUDBody* bodies[] = {MakeBody(pAsset), MakeBody(pAsset)};
    for (TSceneHUDBody* pBody : bodies) {
        pBody->SetBlendColor({0.5f, 0.5f, 0.5f, 0.5f});
        for (int nFrame = 0; nFrame < 2; ++nFrame) {
            const std::vector<TDraw> aDraws = Draw(pBody);
            ASSERT_EQ(2u, aDraws.size());
            EXPECT_EQ((std::vector<int>{100, 50, 25, 127, 10, 20, 30, 127}), aDraws[0].aEveryColor);
        }
        const RpGeometry* pGeometry = RpAtomicGetGeometry(pBody->GetRpClump()->atomics[0]);
        EXPECT_EQ(200, RpGeometryGetMaterial(pGeometry, 0)->color.red);
        EXPECT_EQ(20, RpGeometryGetMaterial(pGeometry, 1)->color.red);
    }
    EXPECT_EQ("HUD: the model D:\\Data\\Game\\HUD\\TwoMaterialsOnce.dff has a part of 2 materials where the "
              "display draws one; the part is drawn with each material tinted\n",
              output.Text());
}

// A package sets both values after the body's; the defaults are white and no shift.
TEST_F(SceneHUDBodyTest, APackageSetsTheBlendColourAndTheShift)
{
    auto* pBody = Create<TSceneHUDBody>();
    EXPECT_EQ("Parent=NULL\nRoot=NULL\nLocalTransform=identity\nClumpFilename=notset\nClumpAsset=NULL\nVisible=true\n"
              "BlendColor=100% 100% 100% 100%\nTextureShift=0\n",
              WrittenProperties(pBody));
    EXPECT_TRUE(ReadProperties(pBody, {TestSupport::ArchiveNode::Value("BlendColor", "50% 25% 0% 100%"),
                                       TestSupport::ArchiveNode::Value("TextureShift", "0.375")})
                    .empty());
    EXPECT_EQ(0.25f, pBody->GetBlendColor().green);
    EXPECT_EQ(0.375f, pBody->GetTextureShift());
}

} // namespace
