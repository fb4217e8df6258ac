// The shader plug-in's atomic pipelines, made when the graphics layer starts the kit, and the
// atomics prepared to draw through them.
#include "Game/Graphics/OpenGraphics.h"
#include "Game/Shader/Shader.h"
#include "Game/Shader/Xbox/ShaderXboxSkin.h"
#include "Kits/RenderWare/RpGeometryInstance.h"
#include "Support/AssertionCapture.h"

namespace {

using ShaderPipelines = OpenGraphics;

// Each pipeline must be marked with the plug-in's id and with a number telling which one it is: 1
// for the static pipeline and 2 for the skinned one.
TEST_F(ShaderPipelines, BothPipelinesCarryThePluginAndTheirSelector)
{
    RxPipeline* pStatic = RpNormMapGetAtomicPipeline(eShaderAtomicPipeline_Static);
    RxPipeline* pSkin = RpNormMapGetAtomicPipeline(eShaderAtomicPipeline_Skin);
    ASSERT_NE(nullptr, pStatic);
    ASSERT_NE(nullptr, pSkin);
    // A selector that names neither pipeline, such as 7, falls back to the static one instead of
    // giving null.
    EXPECT_EQ(pStatic, RpNormMapGetAtomicPipeline(static_cast<RpShaderAtomicPipeline>(7)));
    EXPECT_EQ(rwID_SHADER, pStatic->pluginId);
    EXPECT_EQ(1u, pStatic->pluginData);
    EXPECT_EQ(rwID_SHADER, pSkin->pluginId);
    EXPECT_EQ(2u, pSkin->pluginData);

    // The static node lights through the plug-in; the skinned one keeps the kit's callbacks.
    RxNodeDefinition* pAllInOne = RxNodeDefinitionGetXboxAtomicAllInOne();
    RxNodeDefinition* pSkinned = RxNodeDefinitionGetXboxSkinAtomicAllInOne();
    // The node is looked up by its definition's name, because the callbacks to be checked belong
    // to this pipeline's node, while the definition holds only the defaults.
    const RxPipelineNode* pNode = RxPipelineFindNodeByName(pStatic, pAllInOne->name, nullptr, nullptr);
    const RxPipelineNode* pSkinNode = RxPipelineFindNodeByName(pSkin, pSkinned->name, nullptr, nullptr);
    ASSERT_NE(nullptr, pNode);
    ASSERT_NE(nullptr, pSkinNode);
    EXPECT_NE(pAllInOne->defaultLightingCallBack, RxXboxAllInOneGetLightingCallBack(pNode));
    EXPECT_EQ(pSkinned->defaultLightingCallBack, RxXboxAllInOneGetLightingCallBack(pSkinNode));
    EXPECT_EQ(pSkinned->defaultRenderCallBack, RxXboxAllInOneGetRenderCallBack(pSkinNode));
}

// The first call must clear the stored pointers, because the second would otherwise destroy the
// same pipelines again. Both selectors then give null.
TEST_F(ShaderPipelines, DestroyingThePipelinesTwiceIsHarmless)
{
    ShaderDestroyPipelines();
    ShaderDestroyPipelines();
    EXPECT_EQ(nullptr, RpNormMapGetAtomicPipeline(eShaderAtomicPipeline_Static));
    EXPECT_EQ(nullptr, RpNormMapGetAtomicPipeline(eShaderAtomicPipeline_Skin));
}

// One geometry layout and the texture set from which its binormals are expected to be built.
struct AtomicCase {
    const char* pName;
    uint32_t nGeometryFlags; // the texture-coordinate sets in bits 16 to 23
    RpXboxVtxFmt nPreparedFormat; // 0: not prepared before
    int32_t nBinormalSet;         // -1: no binormals asked for
};

// Binormals are asked for only when the geometry has one or two texture sets, and then from the
// last of them: set 0 of one, set 1 of two. With no set or with five the format stays without
// them, yet the atomic still gets the static pipeline.
TEST_F(ShaderPipelines, NormalMapAtomicsAskForBinormalsAndGetTheStaticPipeline)
{
    // The count in "five sets" is written straight into bits 16 to 23, as 5 << 16, because the
    // kit's flags name only one and two sets.
    const AtomicCase aCases[] = {
        {"one set", rpGEOMETRYTEXTURED, 0, 0},
        {"two sets", rpGEOMETRYTEXTURED2, 0, 1},
        {"five sets", 5u << 16, 0, -1},
        {"no set", 0, 0, -1},
    };
    for (const AtomicCase& test : aCases) {
        SCOPED_TRACE(test.pName);
        RpGeometry* pGeometry = RpGeometryCreate(3, 1, test.nGeometryFlags);
        ASSERT_NE(nullptr, pGeometry);
        RpAtomic* pAtomic = RpAtomicCreate();
        RpAtomicSetGeometry(pAtomic, pGeometry, 0);
        EXPECT_FALSE(RpShaderAtomicIsInitialized(pAtomic));

        RpNormMapAtomicInitialize(pAtomic, eShaderAtomicPipeline_Static);
        EXPECT_TRUE(RpShaderAtomicIsInitialized(pAtomic));
        EXPECT_EQ(RpNormMapGetAtomicPipeline(eShaderAtomicPipeline_Static), RpAtomicGetPipeline(pAtomic));
        // The expected format is built from zero with the kit's own functions and the flags the
        // geometry reports, so the test does not depend on how the format's bits are laid out.
        RpXboxVtxFmt nExpected = 0;
        RpXboxVtxFmtInit(&nExpected, RpGeometryGetFlags(pGeometry), pGeometry->numTexCoordSets);
        if (test.nBinormalSet >= 0)
            RpXboxVtxFmtSetBinormalTangent(&nExpected, true, test.nBinormalSet);
        EXPECT_EQ(nExpected, *RpXboxGeometryGetVtxFmt(pGeometry));
        RpAtomicDestroy(pAtomic);
        // The test still holds the reference from creating the geometry. The atomic gave up its
        // own when it was destroyed, so this second call is needed.
        RpGeometryDestroy(pGeometry);
    }
}

// A format that is already filled in must not be rebuilt from the geometry. If it were, the
// texture coordinates left out here would reappear and the comparison would fail.
TEST_F(ShaderPipelines, PreparedFormatIsKeptAndOnlyTheBinormalsAreAdded)
{
    RpGeometry* pGeometry = RpGeometryCreate(3, 1, rpGEOMETRYTEXTURED);
    RpAtomic* pAtomic = RpAtomicCreate();
    RpAtomicSetGeometry(pAtomic, pGeometry, 0);
    // This points at the format stored with the geometry, so the change made by the initialisation
    // is seen through the same pointer.
    RpXboxVtxFmt* pFormat = RpXboxGeometryGetVtxFmt(pGeometry);
    RpXboxVtxFmtInit(pFormat, rpGEOMETRYPOSITIONS, 0); // fewer elements than the geometry has
    // The copy is taken before the initialisation changes the original. The geometry has one
    // texture set, so the binormals come from set 0.
    RpXboxVtxFmt nExpected = *pFormat;
    RpXboxVtxFmtSetBinormalTangent(&nExpected, true, 0);
    RpNormMapAtomicInitialize(pAtomic, eShaderAtomicPipeline_Static);
    EXPECT_EQ(nExpected, *pFormat);
    RpAtomicDestroy(pAtomic);
    RpGeometryDestroy(pGeometry);
}

// The skin selector is reported by an assertion but still honoured. The atomic has no geometry
// here, so this path must get by without one.
TEST_F(ShaderPipelines, SkinSelectorAssertsAndGetsTheSkinnedPipeline)
{
    RpAtomic* pAtomic = RpAtomicCreate();
    {
        TestSupport::ExpectAssertions assertions;
        RpNormMapAtomicInitialize(pAtomic, eShaderAtomicPipeline_Skin);
        // The count is a fatal check because the next line reads the first captured entry, which
        // must exist.
        ASSERT_EQ(1u, assertions.Count());
        EXPECT_EQ("pipeline == eShaderAtomicPipeline_Static", assertions.Captured()[0].sExpression);
    }
    EXPECT_EQ(RpNormMapGetAtomicPipeline(eShaderAtomicPipeline_Skin), RpAtomicGetPipeline(pAtomic));
    EXPECT_TRUE(RpShaderAtomicIsInitialized(pAtomic));
    RpAtomicDestroy(pAtomic);
}

} // namespace
